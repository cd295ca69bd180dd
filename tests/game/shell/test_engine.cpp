// Engine start-up: the start dialog, the video-mode
// mapping, the dialog texts, the gamma ramp and the run modes of the program.
#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include "base/ctrlconfig.h"
#include "base/dialogtexts.h"
#include "shell/engine.h"
#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "base/registry.h"
#include "base/rendertools.h"

#include "kit.h"
#include "plat.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// ---------------------------------------------------------------- start dialog

// The built-in null display: mode 0 the 1920 x 1080 window, then 1920 x 1080,
// 1280 x 1024, 1024 x 768 x 32 / 16, 800 x 600 x 32 / 16, 640 x 480 x 32 / 16.
struct EngineOpen : ::testing::Test {
    // Takes the kit through init and open but not start, the state in which its modes can be
    // listed and set. A failed assertion here skips the test body, though TearDown still runs.
    void SetUp() override
    {
        setenv("TARNWICK_VIDEO", "null", 1);
        unsetenv("TARNWICK_ANSWER");
        InitGameTables();
        // These are globals that earlier tests may have changed. BoxesToggleTheirFlags counts on
        // finding these two at 0 and the vertical sync at 1.
        SelectControllersRequested = ReconfigureRequested = 0;
        VSyncEnabled = 1;
        ASSERT_TRUE(RwEngineInit());
        RwEngineOpenParams params = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&params));
        SubSystemCount = RwEngineGetNumSubSystems();
        ASSERT_EQ(SubSystemCount, 1);
        ASSERT_TRUE(RwEngineGetSubSystemInfo(&SubSystemInfos[0], 0));
        CurrentSubSystem = 0;
    }
    void TearDown() override
    {
        TerminateRenderKit();
        // The mode lists given to Reopen are locals of the test body, gone by now. Dropping them
        // brings back the built-in null display that the next SetUp expects.
        PlatDisplaySetFixed(nullptr, nullptr, 0);
    }
    // Closes the kit, swaps the display under it and opens it again, so that mode 0 becomes a
    // window of the new desktop's size. The assertions leave only this helper: after a failure the
    // calling test still goes on.
    void Reopen(const PlatDisplayMode &desktop, const PlatDisplayMode *modes, int count)
    {
        TerminateRenderKit();
        PlatDisplaySetFixed(&desktop, modes, count);
        ASSERT_TRUE(RwEngineInit());
        RwEngineOpenParams params = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&params));
    }
    // RunMode has to be set before the dialog is created, since it decides what the dialog does:
    // with 0 it stays open, with 2 to 5 it has already ended when this returns. All calls share
    // the one global StartDialog.
    void OpenStartDialog(int runMode)
    {
        RunMode = runMode;
        ASSERT_TRUE(PlatDialogCreate(&StartDialog, &StartDialogTemplate, VideoModeDialogProc));
        PlatDialogStart(&StartDialog);
    }
};

TEST_F(EngineOpen, KitListsWindowThenFullScreenModes)
{
    // One window and eight full-screen modes, so the valid numbers run from 0 to 8.
    ASSERT_EQ(RwEngineGetNumVideoModes(), 9);
    RwVideoMode mode;
    ASSERT_TRUE(RwEngineGetVideoModeInfo(&mode, 0));
    EXPECT_EQ(mode.flags & rwVIDEOMODEEXCLUSIVE, 0);
    ASSERT_TRUE(RwEngineGetVideoModeInfo(&mode, 8));
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.depth, 16);
    EXPECT_TRUE(mode.flags & rwVIDEOMODEEXCLUSIVE);
    // A number just past either end gives null, and setting it is refused.
    EXPECT_EQ(RwEngineGetVideoModeInfo(&mode, 9), nullptr);
    EXPECT_EQ(RwEngineGetVideoModeInfo(&mode, -1), nullptr);
    EXPECT_FALSE(RwEngineSetVideoMode(9));
    EXPECT_FALSE(RwEngineSetVideoMode(-1));
    // SetUp found a single subsystem, number 0, so 1 is already out of range.
    EXPECT_FALSE(RwEngineSetSubSystem(1));
    EXPECT_TRUE(RwEngineSetVideoMode(5));
    EXPECT_EQ(RwEngineGetCurrentVideoMode(), 5);
}

TEST_F(EngineOpen, AskModeKeepsTheDialogOpenWithItsModes)
{
    OpenStartDialog(0);
    ASSERT_FALSE(StartDialog.ended);
    EXPECT_EQ(StartDialog.focusId, START_ADAPTER_LIST);
    EXPECT_EQ(PlatDialogItemCount(&StartDialog, START_ADAPTER_LIST), 1);
    EXPECT_STREQ(PlatDialogItemText(&StartDialog, START_ADAPTER_LIST, 0), "Null display");
    EXPECT_EQ(PlatDialogGetSelection(&StartDialog, START_ADAPTER_LIST), 0);
    // 640 to 1279 wide, windowed and full screen: kit modes 3 to 8
    ASSERT_EQ(PlatDialogItemCount(&StartDialog, START_MODE_LIST), 6);
    // The trailing space is part of the item's text, and the comparison is exact.
    EXPECT_STREQ(PlatDialogItemText(&StartDialog, START_MODE_LIST, 0), "1024 x 768 x 32 ");
    EXPECT_STREQ(PlatDialogItemText(&StartDialog, START_MODE_LIST, 5), "640 x 480 x 16 ");
    // An item carries its kit mode number as data, here row + 3, because the 1920 and 1280 wide
    // modes and the window are left out. A row number must therefore not be used as a mode number.
    EXPECT_EQ(PlatDialogItemData(&StartDialog, START_MODE_LIST, 0), 3);
    EXPECT_EQ(PlatDialogItemData(&StartDialog, START_MODE_LIST, 5), 8);
    // the current mode is the window, which the list does not offer
    EXPECT_EQ(VideoModeIndex, 0);
    // No row carries 0 as its data, so nothing is selected until the player chooses.
    EXPECT_EQ(PlatDialogGetSelection(&StartDialog, START_MODE_LIST), -1);
    EXPECT_EQ(PlatDialogGetValue(&StartDialog, START_VSYNC), 1);
    EXPECT_EQ(PlatDialogGetValue(&StartDialog, START_FOG), 0);

    // Row 2 carries kit mode 3 + 2 = 5, the 800 x 600 x 32 one.
    ASSERT_TRUE(PlatDialogChoose(&StartDialog, START_MODE_LIST, 2));
    EXPECT_EQ(VideoModeIndex, 5);
    // the adapter list's focus notice changes nothing in the ask mode
    PlatDialogSetFocus(&StartDialog, START_ADAPTER_LIST);
    EXPECT_FALSE(StartDialog.ended);
    EXPECT_EQ(VideoModeIndex, 5);
    EXPECT_EQ(SelectControllersRequested, 0);
}

TEST_F(EngineOpen, BoxesToggleTheirFlags)
{
    OpenStartDialog(0);
    // Ties a check box to the global it toggles and to the value that global has when the dialog
    // opens.
    struct Box {
        int id;
        int32_t *flag;
        int start;
    };
    const Box boxes[] = {
        {START_VSYNC, &VSyncEnabled, 1},        {START_SELECT_CONTROLLERS, &SelectControllersRequested, 0},
        {START_RECONFIGURE, &ReconfigureRequested, 0}, {START_LOW_DETAIL, &LowDetail, 0},
        {START_FOG, &FogEnabled, 0},            {START_PLAY_VIDEO, &PlayVideo, 0},
    };
    for (const Box &box : boxes) {
        EXPECT_EQ(*box.flag, box.start) << box.id;
        // Two clicks take a flag from 0 to 1 and back, or the vertical sync from 1 to 0 and back.
        // The flag and the box are compared after both, so neither can run ahead of the other, and
        // the globals end as they began.
        ASSERT_TRUE(PlatDialogClick(&StartDialog, box.id));
        EXPECT_EQ(*box.flag, !box.start) << box.id;
        EXPECT_EQ(PlatDialogGetValue(&StartDialog, box.id), !box.start) << box.id;
        ASSERT_TRUE(PlatDialogClick(&StartDialog, box.id));
        EXPECT_EQ(*box.flag, box.start) << box.id;
        EXPECT_EQ(PlatDialogGetValue(&StartDialog, box.id), box.start) << box.id;
    }
    EXPECT_FALSE(StartDialog.ended);
}

TEST_F(EngineOpen, StartAndExitEndTheDialog)
{
    OpenStartDialog(0);
    PlatDialogClick(&StartDialog, START_GAME);
    EXPECT_TRUE(StartDialog.ended);
    // The result tells the caller which way the dialog ended: 1 to go on into the game, 0 to
    // leave.
    EXPECT_EQ(StartDialog.result, 1);
    OpenStartDialog(0);
    PlatDialogClick(&StartDialog, START_EXIT);
    EXPECT_TRUE(StartDialog.ended);
    EXPECT_EQ(StartDialog.result, 0);
    // the close box leaves as "Exit Game" does
    OpenStartDialog(0);
    PlatDialogCloseBox(&StartDialog);
    EXPECT_TRUE(StartDialog.ended);
    EXPECT_EQ(StartDialog.result, 0);
}

TEST_F(EngineOpen, SetUpRunModesPassTheDialogAtOnce)
{
    struct Case {
        int runMode;
        int selectControllers;
        int reconfigure;
    };
    // Run modes 3 and 4 raise one request each, as if its box had been ticked, while 2 and 5 raise
    // none. All four end with result 1, the same as "Start Game".
    const Case cases[] = {{2, 0, 0}, {3, 1, 0}, {4, 0, 1}, {5, 0, 0}};
    for (const Case &c : cases) {
        // Cleared on each round, or the request raised by mode 3 would still be set when mode 4 is
        // checked.
        SelectControllersRequested = ReconfigureRequested = 0;
        OpenStartDialog(c.runMode);
        EXPECT_TRUE(StartDialog.ended) << c.runMode;
        EXPECT_EQ(StartDialog.result, 1) << c.runMode;
        EXPECT_EQ(SelectControllersRequested, c.selectControllers) << c.runMode;
        EXPECT_EQ(ReconfigureRequested, c.reconfigure) << c.runMode;
        // only the ask mode fills the mode list
        EXPECT_EQ(PlatDialogItemCount(&StartDialog, START_MODE_LIST), 0) << c.runMode;
    }
}

TEST_F(EngineOpen, AnotherAdapterRefillsTheModes)
{
    OpenStartDialog(0);
    PlatDialogChoose(&StartDialog, START_MODE_LIST, 3);
    // Row 3 carries kit mode 6. This makes the index differ from 0, so the reset below can be
    // seen.
    ASSERT_EQ(VideoModeIndex, 6);
    // The null display has one adapter, so a second is added by hand. Its data, 1, is what ends up
    // in CurrentSubSystem.
    PlatDialogAddItem(&StartDialog, START_ADAPTER_LIST, "Second display", 1);
    ASSERT_TRUE(PlatDialogChoose(&StartDialog, START_ADAPTER_LIST, 1));
    EXPECT_EQ(CurrentSubSystem, 1);
    EXPECT_EQ(VideoModeIndex, 0);
    // Still 6 and not 12: the old rows are gone before the new ones are added.
    EXPECT_EQ(PlatDialogItemCount(&StartDialog, START_MODE_LIST), 6);
    EXPECT_EQ(PlatDialogGetSelection(&StartDialog, START_MODE_LIST), 0);
}

TEST_F(EngineOpen, ControllerNumberMapsToFullScreenModes)
{
    // A number as the player's configuration gives it, counted from 1, and the kit mode it should
    // become. Number 1 is the first mode in the width range, kit mode 3, and number 6 the last,
    // kit mode 8. The two integer limits are there because even subtracting 1 from INT_MIN would
    // overflow.
    struct Case {
        int number;
        int mode;
    };
    // positions count the full-screen modes 640 to 1279 wide: kit modes 3 to 8;
    // numbers that match none stay as read, for the kit to refuse
    const Case cases[] = {{1, 3}, {2, 4}, {6, 8}, {0, 0}, {-5, -5}, {100, 100}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const Case &c : cases)
        EXPECT_EQ(MapVideoModeNumber(c.number), c.mode) << c.number;

    testing::internal::CaptureStderr();
    // The log line gives the kit's number, not the one passed in: 2 is reported as 4, with that
    // mode's size.
    MapVideoModeNumber(2);
    std::string chosen = testing::internal::GetCapturedStderr();
    EXPECT_NE(chosen.find("SETTING VIDEO MODE NUMBER 4,1024,768"), std::string::npos) << chosen;
}

TEST_F(EngineOpen, StartVideoModeOnEachDesktop)
{
    const PlatDisplayMode modes[] = {
        {1920, 1080, 32, 60}, {1280, 1024, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 60},
        {800, 600, 32, 60},   {800, 600, 16, 60},   {640, 480, 32, 60},  {640, 480, 16, 60},
    };
    // In the table, number 5 is the fifth mode in the width range, kit mode 7, 640 x 480 x 32. On
    // a 640 x 480 desktop that is the window's own size, so it steps back to 6. In the same way
    // number 1 is kit mode 3, but gives 2 on a 1024 x 768 desktop. Number 9 is past the six
    // positions and past the last kit mode, so the kit refuses it and mode 3 is used.
    struct Case {
        int width, height;
        int number;
        int mode;       // what the kit runs in
        int fellBack;   // the number named no mode of the display
    };
    // kit mode 0 is the desktop window, 1 to 8 the list above
    const Case cases[] = {
        {640, 480, 0, 0, 0},   {640, 480, 1, 3, 0},   {640, 480, 5, 6, 0},   {640, 480, 9, 3, 1},
        {1024, 768, 0, 0, 0},  {1024, 768, 1, 2, 0},  {1024, 768, 5, 7, 0},  {1024, 768, 9, 3, 1},
        {1280, 1024, 0, 0, 0}, {1280, 1024, 1, 3, 0}, {1280, 1024, 5, 7, 0}, {1280, 1024, 9, 3, 1},
    };
    RunMode = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " video " << c.number);
        const PlatDisplayMode desktop = {c.width, c.height, 32, 60};
        // The kit is reopened for each case because mode 0 takes its size from the desktop.
        Reopen(desktop, modes, 8);
        // VideoModeIndex is both input and output here: it goes in as the configured number and
        // comes back as the kit mode in use.
        VideoModeIndex = c.number;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(SetStartVideoMode());
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(VideoModeIndex, c.mode);
        EXPECT_EQ(RwEngineGetCurrentVideoMode(), c.mode);
        // Checked in both directions: the message has to appear when the number was refused and
        // must be absent when it was merely mapped or stepped back.
        EXPECT_EQ(log.find("is not available: using mode 3") != std::string::npos, c.fellBack != 0) << log;
    }
}

TEST_F(EngineOpen, ModeOfTheDesktopSizeStepsBack)
{
    // the window is 800 x 600: the full-screen 800 x 600 gives the mode before it
    const PlatDisplayMode desktop = {800, 600, 32, 60};
    const PlatDisplayMode modes[] = {{1024, 768, 32, 60}, {800, 600, 32, 60}, {640, 480, 32, 60}};
    Reopen(desktop, modes, 3);
    // Numbers 1 and 2 both end at 1024 x 768. Stepping back changes the result for the matching
    // size but not the counting, so number 3 is still kit mode 3.
    EXPECT_EQ(MapVideoModeNumber(1), 1);
    EXPECT_EQ(MapVideoModeNumber(2), 1);
    EXPECT_EQ(MapVideoModeNumber(3), 3);
}

TEST_F(EngineOpen, NoUsableModeFallsBackToTheWindow)
{
    const PlatDisplayMode desktop = {2560, 1440, 32, 60};
    const PlatDisplayMode modes[] = {{2560, 1440, 32, 60}, {1920, 1080, 32, 60}};
    Reopen(desktop, modes, 2);
    // Both full-screen modes are wider than 1279, so number 1 has no position to match. The result
    // is mode 0, which the kit accepts.
    EXPECT_EQ(MapVideoModeNumber(1), 0);
    EXPECT_TRUE(RwEngineSetVideoMode(MapVideoModeNumber(1)));
}

TEST_F(EngineOpen, FillVideoModeComboFullScreenOnly)
{
    const PlatDisplayMode desktop = {1024, 768, 32, 60};
    const PlatDisplayMode modes[] = {{1280, 720, 32, 60}, {1024, 768, 32, 60}, {640, 480, 16, 60}, {320, 240, 16, 60}};
    Reopen(desktop, modes, 4);
    // Run mode 5 leaves the mode list empty, so the counts below come from the direct calls alone.
    OpenStartDialog(5);
    // With 0 as the last argument the window counts too. Of the five kit modes, 1280 x 720 is one
    // pixel too wide and 320 x 240 too narrow, which leaves 0, 2 and 3. Full-screen 1024 x 768
    // stays listed although the window has the same size.
    FillVideoModeCombo(&StartDialog, START_MODE_LIST, 0);
    ASSERT_EQ(PlatDialogItemCount(&StartDialog, START_MODE_LIST), 3);   // the window too
    EXPECT_EQ(PlatDialogItemData(&StartDialog, START_MODE_LIST, 0), 0);
    // Emptied by hand, so that the two rows counted next can only be those of the second fill.
    PlatDialogClearItems(&StartDialog, START_MODE_LIST);
    FillVideoModeCombo(&StartDialog, START_MODE_LIST, 1);
    ASSERT_EQ(PlatDialogItemCount(&StartDialog, START_MODE_LIST), 2);
    EXPECT_EQ(PlatDialogItemData(&StartDialog, START_MODE_LIST, 0), 2);
    EXPECT_EQ(PlatDialogItemData(&StartDialog, START_MODE_LIST, 1), 3);
}

TEST_F(EngineOpen, KitThatCannotStartIsAFault)
{
    // the kit is open already: its initialisation refuses
    RunMode = 2;
    testing::internal::CaptureStderr();
    // False alone does not tell a fault from a player who chose to leave. StartUpExitStatus makes
    // the difference: EXIT_START_UP here, 0 in ExitGameIsNoFault.
    EXPECT_FALSE(StartRenderKit(0));
    EXPECT_EQ(StartUpExitStatus(), EXIT_START_UP);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not start"), std::string::npos) << err;
}

TEST(EngineStart, ExitGameIsNoFault)
{
    setenv("TARNWICK_VIDEO", "null", 1);
    // The single answer serves both questions: no to building the dictionaries, then no to the
    // start dialog, which means leaving.
    setenv("TARNWICK_ANSWER", "no", 1);
    InitGameTables();
    RunMode = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartRenderKit(0));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(StartUpExitStatus(), 0);
    EXPECT_NE(err.find("Do You Want To Create Texture Dictionaries?"), std::string::npos) << err;
    EXPECT_EQ(err.find("**RWENGINESTART**"), std::string::npos) << err;
    EXPECT_FALSE(RwEngineIsStarted());
    // the kit is back at rest: a second start-up can begin
    setenv("TARNWICK_ANSWER", "no,1", 1);
    // The answers are used in order: no to the build, then 1 to the start dialog, which this time
    // goes on into the game.
    EXPECT_TRUE(StartRenderKit(0));
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenHeight, 480);
    // There is no fixture here to close the kit, and leaving it open would make the init of a
    // later test refuse.
    TerminateRenderKit();
    unsetenv("TARNWICK_ANSWER");
}

// ---------------------------------------------------------------- texts

// Every text is well-formed UTF-8 (no code-page bytes left over).
int ValidUtf8(const char *text)
{
    // Read as unsigned bytes: where char is signed, bytes from 0x80 up would be negative and pass
    // the first test as plain ASCII.
    const unsigned char *p = (const unsigned char *)text;
    while (*p) {
        // The lead byte gives the number of bytes that must follow: 0xC3 gives 1, 0xE2 gives 2. A
        // byte from 0x80 to 0xBF cannot lead and gives -1. A Latin-1 e acute, 0xE9, claims two
        // followers, so the plain letter after it shows it up.
        int follow = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
        // 0xC0 and 0xC1 could only encode characters that already fit in one byte, which UTF-8
        // forbids.
        if (follow < 0 || (follow == 1 && *p < 0xC2))
            return 0;
        p++;
        // A sequence cut short by the end of the text stops here: the terminating 0 is no
        // continuation byte, so the loop returns before reading past it.
        for (int i = 0; i < follow; i++, p++)
            if ((*p & 0xC0) != 0x80)
                return 0;
    }
    return 1;
}

TEST(DialogTexts, EachLanguageHasItsTexts)
{
    struct Case {
        const char *language;
        int role;
        const char *text;
    };
    // The last four rows, an unknown number, an empty string, a null and a path, must all give the
    // English texts. The Spanish "gr\xC3\xA1" "fico" is split in two because a hex escape takes in
    // every hex digit that follows, and the f would become part of it.
    const Case cases[] = {
        {"1036", DIALOG_TEXT_BUILD_TITLE, "Traitement des Textures"},
        {"1036", DIALOG_TEXT_ACCELERATE, "Acc\xC3\xA9l\xC3\xA9rer/confirmer"},
        {"1036", DIALOG_TEXT_VIDEO_TITLE, "Choisir un mode vid\xC3\xA9o"},
        {"7", DIALOG_TEXT_CONTROLLERS_TITLE, "Controller w\xC3\xA4hlen"},
        {"7", DIALOG_TEXT_ACCELERATE, "Beschleunigen/Best\xC3\xA4tigen"},
        {"7", DIALOG_TEXT_KEY_HEADER2, "Taste"},
        {"10", DIALOG_TEXT_KEY_HEADER, "Tecla / Bot\xC3\xB3n"},
        {"10", DIALOG_TEXT_VIDEO_TITLE, "Selecciona un modo gr\xC3\xA1" "fico"},
        {"16", DIALOG_TEXT_DOWN, "Gi\xC3\xB9"},
        {"16", DIALOG_TEXT_VIDEO_TITLE, "Scegli una modalit\xC3\xA0 video"},
        {"9", DIALOG_TEXT_BUILD_TITLE, "Processing Textures"},
        {"9", DIALOG_TEXT_VIDEO_TITLE, "Choose A Video Mode"},
        {"9999", DIALOG_TEXT_POSITION_ICONS, "Show Position Icons"},
        {"", DIALOG_TEXT_REVERSE_CAMERA, "Reverse Camera"},
        {nullptr, DIALOG_TEXT_PAUSE, "Pause"},
        {"c:\\kivo", DIALOG_TEXT_ACTION_HEADER, "Action"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(DialogTextsForLanguage(c.language)[c.role], c.text) << (c.language ? c.language : "null");
    const char *languages[] = {"1036", "7", "10", "16", "9"};
    for (const char *language : languages)
        for (int i = 0; i < DIALOG_TEXT_COUNT; i++)
            EXPECT_TRUE(ValidUtf8(DialogTextsForLanguage(language)[i])) << language << " " << i;
}

TEST(DialogTexts, LoadedFromTheLauncherLanguage)
{
    std::string folder = MakeScratchFolder("texts");
    std::string registry = folder + "/registry.reg";
    setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
    // The scratch registry has no language value yet, so this load must settle on English.
    LoadDialogTexts();
    EXPECT_STREQ(DialogTexts[DIALOG_TEXT_BUILD_TITLE], "Processing Textures");
    std::string key = std::string(HKEY_LOCAL_MACHINE) + "\\" + GAME_REGISTRY_BASE + "\\" + GAME_REGISTRY_SUB;
    ASSERT_TRUE(PlatRegWriteString(key.c_str(), "language", "16"));
    // The language is looked up at the time of the load, so the new value takes effect only when
    // the texts are loaded again.
    LoadDialogTexts();
    EXPECT_STREQ(DialogTexts[DIALOG_TEXT_RECONFIGURE_TITLE], "Riconfigura");
    DialogTexts = DialogTextsForLanguage("9");   // the tests after read the English texts
    unsetenv("TARNWICK_REGISTRY");
    EXPECT_TRUE(RemoveFolder(folder));
}

// ---------------------------------------------------------------- gamma

TEST(Gamma, RampValues)
{
    struct Case {
        float gamma, brightness;
        // An entry is 65535 * (i / 255) ^ (1 / gamma) * brightness, cut down to a whole number.
        // With both at 1 that is 257 * i, so entry 64 is 16448. With gamma 0.5 the exponent is 2
        // and entry 128 is 16512. With brightness 1.5 entry 1 is 385.5, stored as 385, and entry
        // 200 would be 77100, so it is held at 65535.
        uint16_t at[7];   // entries 0, 1, 64, 128, 200, 254, 255
    };
    const Case cases[] = {
        {1.0f, 1.0f, {0, 257, 16448, 32896, 51400, 65278, 65535}},
        {2.2f, 1.0f, {0, 5279, 34960, 47908, 58683, 65418, 65535}},
        {0.5f, 1.0f, {0, 1, 4128, 16512, 40313, 65022, 65535}},
        // a bright ramp is held at the top instead of wrapping round
        {1.0f, 1.5f, {0, 385, 24672, 49344, 65535, 65535, 65535}},
        {1.0f, -1.0f, {0, 0, 0, 0, 0, 0, 0}},
    };
    const int index[7] = {0, 1, 64, 128, 200, 254, 255};
    for (const Case &c : cases) {
        uint16_t ramp[256];
        ASSERT_TRUE(GammaRampCompute(c.gamma, c.brightness, ramp));
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(ramp[index[i]], c.at[i]) << c.gamma << " " << c.brightness << " entry " << index[i];
        // Covers the entries between the seven samples: a value that wrapped round 16 bits would
        // show as a drop.
        for (int i = 1; i < 256; i++)
            EXPECT_GE(ramp[i], ramp[i - 1]);
    }
}

TEST(Gamma, ZeroOrLessIsRefused)
{
    uint16_t ramp[256];
    // A known pattern, so that a refused call which still wrote to the start of the ramp would be
    // noticed.
    memset(ramp, 0xAB, sizeof(ramp));
    // NAN fails every ordered comparison, so a plain test for zero or less would let it through.
    // INFINITY would make the exponent 1 / gamma zero and flatten the ramp.
    const float bad[] = {0.0f, -0.0f, -1.0f, NAN, INFINITY};
    for (float gamma : bad) {
        EXPECT_FALSE(GammaRampCompute(gamma, 1.0f, ramp)) << gamma;
        EXPECT_FALSE(SetGamma(gamma, 1.0f)) << gamma;
    }
    EXPECT_EQ(ramp[0], 0xABAB);   // untouched
}

// ---------------------------------------------------------------- the program

struct Program : ::testing::Test {
    std::string folder;
    // The output of the latest Run. The next one replaces it, so a run's log has to be checked
    // before another is started.
    std::string err;
    // Each test gets its own data folder and dictionaries, so a deleted dictionary or a written
    // controller.ini does not reach the other tests.
    void SetUp() override
    {
        folder = MakeScratchFolder("run");
        ASSERT_TRUE(WritePlayableRoot(folder, folder + "/generated"));
    }
    void TearDown() override { EXPECT_TRUE(RemoveFolder(folder)); }
    // Runs the game on the sample data with the start-up dictionaries;
    // returns its exit status. The window closes after 30 frames: past the
    // title logo, so a game that starts plays.
    int Run(const char *runMode, const char *answer)
    {
        // The registry file lies in the scratch folder too, which keeps the run away from the
        // user's own settings. A null answer is passed as an empty one.
        ProgramRun run = RunProgram(TARNWICK_BIN, {runMode, "-S" + folder, "-T" + folder + "/generated"},
                                    {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                     "TARNWICK_FRAMES=30", "TARNWICK_REGISTRY=" + folder + "/registry.reg",
                                     std::string("TARNWICK_ANSWER=") + (answer ? answer : "")});
        err = run.output;
        return run.status;
    }
    bool Logged(const char *text) const { return err.find(text) != std::string::npos; }
};

TEST_F(Program, SetUpModesRunTheirDialogAndEnd)
{
    struct Case {
        const char *runMode;
        const char *answer;
        const char *dialog;
    };
    const Case cases[] = {
        {"-C3", "yes", "dialog 109"},
        {"-C4", "no", "dialog 138"},
        {"-C5", "default", "dialog 373"},
    };
    for (const Case &c : cases) {
        // The three answers differ on purpose: whether its dialog is accepted, declined or left at
        // its default, a set-up mode ends with status 0.
        EXPECT_EQ(Run(c.runMode, c.answer), 0) << c.runMode << err;
        EXPECT_TRUE(Logged(c.dialog)) << c.runMode << err;
        // the start dialog passes at once: it is never answered
        EXPECT_FALSE(Logged("dialog 101")) << c.runMode << err;
        EXPECT_FALSE(Logged("Game playing")) << c.runMode << err;
        EXPECT_FALSE(Logged("Do You Want")) << c.runMode << err;
        // the plug-ins attach between the engine's init and its open
        size_t init = err.find("**RWENGINEINIT**\n"), reached = err.find("REACHED "), open = err.find("**RWENGINEOPEN**\n");
        // A missing text gives npos, the largest size_t. The two comparisons therefore fail if the
        // first or second text is absent, but a missing third would pass them, hence the last
        // check.
        EXPECT_TRUE(init < reached && reached < open && open != std::string::npos) << c.runMode << err;
    }
}

TEST_F(Program, AskModeAsksAndTheAnswerDecides)
{
    // No: no build; the start dialog answered "no" is "Exit Game"
    EXPECT_EQ(Run("-C0", "no"), 0) << err;
    EXPECT_TRUE(Logged("message box: Message: Do You Want To Create Texture Dictionaries?")) << err;
    EXPECT_FALSE(Logged("dialog 372")) << err;
    EXPECT_TRUE(Logged("dialog 101: Brightforge Presents:: answered no, pressing 1002")) << err;
    EXPECT_FALSE(Logged("**RWENGINESTART**")) << err;
    // Yes builds, then "Exit Game"
    EXPECT_EQ(Run("-C0", "yes,1002"), 0) << err;
    // The first answer goes to the message box and the second names a button by its number. 1002
    // is the button that "no" pressed in the run above.
    EXPECT_TRUE(Logged("Texture dictionaries built: ")) << err;
    EXPECT_TRUE(Logged("pressing 1002")) << err;
    // No, then "Start Game": the game plays in a window
    EXPECT_EQ(Run("-C0", "no,yes"), 0) << err;
    EXPECT_TRUE(Logged("**RWENGINESTART**\n")) << err;
    EXPECT_TRUE(Logged("SCREEN 640 480\n")) << err;
    EXPECT_TRUE(Logged("Game playing")) << err;
}

TEST_F(Program, BuildModeEndsWithoutTheStartDialog)
{
    // No answer is supplied because this mode must ask nothing.
    EXPECT_EQ(Run("-C1", nullptr), 0) << err;
    EXPECT_FALSE(Logged("Do You Want")) << err;
    EXPECT_TRUE(Logged("Texture dictionaries built: ")) << err;
    EXPECT_FALSE(Logged("dialog 101")) << err;
    EXPECT_FALSE(Logged("SCREEN ")) << err;
    EXPECT_FALSE(Logged("Game playing")) << err;
}

TEST_F(Program, MissingPermanentDictionaryEndsTheGame)
{
    // The deletion itself is asserted: were the file still there, the run would simply play and
    // the failure would point to the wrong place.
    ASSERT_EQ(unlink((folder + "/generated/effectstextures.txd").c_str()), 0);
    // Missing data ends with status 1, unlike a player's own exit, which gives 0.
    EXPECT_EQ(Run("-C2", nullptr), 1) << err;
    EXPECT_TRUE(Logged(("tarnwick: the texture dictionaries are missing from " + folder +
                        "/generated: build them with -C1 (scripts/play builds them before it plays)\n")
                           .c_str()))
        << err;
    EXPECT_FALSE(Logged("Game playing")) << err;
}

TEST_F(Program, PlayModeFallsBackToAUsableVideoMode)
{
    // no controller.ini: the defaults name the first full-screen mode
    EXPECT_EQ(Run("-C2", nullptr), 0) << err;
    EXPECT_TRUE(Logged("controller.ini not found: writing the defaults")) << err;
    // The default number 1 has been mapped to kit mode 3 by the time it is logged.
    EXPECT_TRUE(Logged("SETTING VIDEO MODE NUMBER 3,1024,768")) << err;
    EXPECT_TRUE(Logged("SCREEN 1024 768\n")) << err;
    // a video number that names no full-screen mode
    uint8_t image[CONTROLLER_CONFIG_BYTES];
    ControllerConfigDefaults(image);
    // Byte 704 holds the video number, as the message checked below shows. The rest of the image
    // keeps its defaults, so nothing else differs from the first run.
    image[704] = 100;
    std::string target = folder + "/generated";
    // Replaces the file that the first run wrote with its defaults.
    FILE *file = fopen((target + "/controller.ini").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fwrite(image, 1, sizeof(image), file), sizeof(image));
    // Closed before the game starts, since bytes still in the stream's buffer would not be seen by
    // the other process.
    fclose(file);
    EXPECT_EQ(Run("-C2", nullptr), 0) << err;
    // 100 matches no position and stays 100, the kit refuses it, and the game goes on in mode 3
    // with status 0 instead of ending as a start-up fault.
    EXPECT_TRUE(Logged("Video mode 100 of controller.ini is not available: using mode 3\n")) << err;
    EXPECT_TRUE(Logged("SCREEN 1024 768\n")) << err;
    EXPECT_FALSE(Logged("could not start")) << err;
}

}  // namespace
