// The menu engine and the frame over the views, in process: the title page
// opening over the demo and moving through its states, walking the menus
// with the keys' control bytes and their cues, the stack's pushes and pops
// (a pop with nothing under the top refused), the greyed items, the choices'
// bounds, the multiplayer ready rule, volumes and gamma, the pause in a race,
// the transition clocks, slides and fades (drawn as quads whose states are
// put back), the idle demo cycle, the challenge pictures and the portraits.
#include <gtest/gtest.h>

#include "frontend/challengetables.h"
#include "frontend/loadscreen.h"
#include "frontend/menus.h"
#include "frontend/menutable.h"
#include "frontend/present.h"
#include "frontend/presentframe.h"
#include "frontend/trackpics.h"
#include "racers/antmodels.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/soundcontrol.h"

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"

#include "effects_fixture.h"

#include "playable_fixture.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::vector<int> demosStarted;
std::vector<float> gammas;

void DemoSpy(int n) { demosStarted.push_back(n); }
int GammaSpy(float gamma, float brightness)
{
    EXPECT_EQ(brightness, 1.0f);
    gammas.push_back(gamma);
    return 1;
}

struct Menus : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        ScreenWidth = 640;
        ScreenHeight = 480;
        ScreenScaleX = ScreenScaleY = 1.0f;
        RecordingBackendSelect();
        demosStarted.clear();
        gammas.clear();
        MenuHooks = {DemoSpy, GammaSpy, nullptr};
        MainState = MAIN_RUNNING;
        PlayerCount = 1;
        InputDeviceCount = 2;
        FrameTime = 50;
        FrameTicks = 50000;
        FrameSeconds = 1.0f / 60.0f;
        MenuIdleLimit = 75.0f;
        MusicVolume = EffectsVolume = 127;
    }
    void TearDown() override
    {
        KitBackendSelect(nullptr);
        MenuHooks = {nullptr, nullptr, nullptr};
    }

    // A control byte pressed this frame (held: also in the previous frame).
    static void Press(uint8_t ControlRecord::*field, int player = 0, bool held = false)
    {
        ControlRecords[player].*field = 1;
        PreviousControlRecords[player].*field = held ? 1 : 0;
    }
    // One frame of the overlay as the main loop runs it, then the keys let go.
    static void Frame()
    {
        PresentFrame();
        if (MenuState == 5)
            MenuUpdate(FrameTime);
        if (MenuState != 0)
            MenuSeconds += FrameSeconds;
        memcpy(PreviousControlRecords, ControlRecords, sizeof(ControlRecords));
        memset(ControlRecords, 0, sizeof(ControlRecords));
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            Frame();
    }
    // A key's frame: pressed, then the cue it asked for (cleared, as the sound does).
    static int Key(uint8_t ControlRecord::*field, int player = 0)
    {
        MenuSoundCue = 0;
        Press(field, player);
        Frame();
        int cue = MenuSoundCue;
        MenuSoundCue = 0;
        return cue;
    }
    static void OpenTitle()
    {
        InitiateSingleMultiOptionsMenu();
        Frames(16);
        ASSERT_EQ(MenuState, 5);
    }
};

TEST_F(Menus, TitlePageOpensOverTheDemoAndLeadsToQuit)
{
    testing::internal::CaptureStderr();
    InitiateSingleMultiOptionsMenu();
    EXPECT_EQ(MenuState, 1);
    EXPECT_EQ(MenuOnTop(), MENU_TITLE);
    EXPECT_EQ(MenuRowSlide[0], -640);
    Frame();
    EXPECT_EQ(MenuState, 2);
    EXPECT_EQ(TitlePageShown, 1);   // the demo goes on racing under the title
    Frames(14);
    EXPECT_EQ(MenuState, 2);
    Frame();
    EXPECT_EQ(MenuState, 5);        // sixteen frames of 50 ticks
    EXPECT_EQ(MenuOpenClock, 801);
    // any of player 0's buttons selects the one item: the main menu
    EXPECT_EQ(Key(&ControlRecord::camera), 5);
    EXPECT_EQ(MenuOnTop(), MENU_MAIN);
    EXPECT_EQ(MenuOpenClock, MENU_CLOCK_END);
    EXPECT_EQ(MenuCloseClock, 0);
    EXPECT_EQ(MenuSlideClock, 1);
    EXPECT_EQ(MenuTransitionRow, 1);
    EXPECT_EQ(MenuSeconds, FrameSeconds);   // restarted by the opening, then this frame's
    Frames(20);
    EXPECT_EQ(TitlePageShown, 0);   // the race stands still under the main menu
    EXPECT_EQ(Key(&ControlRecord::menuDown), 2);
    EXPECT_EQ(Key(&ControlRecord::menuDown), 2);
    EXPECT_EQ(Key(&ControlRecord::menuDown), 2);
    EXPECT_EQ(MenuRows[0].highlight, 3);
    EXPECT_EQ(Key(&ControlRecord::confirm), 5);
    EXPECT_EQ(MenuOnTop(), 45);
    EXPECT_EQ(MenuRows[0].highlight, 1);   // the question opens on "no"
    EXPECT_EQ(Key(&ControlRecord::menuUp), 1);
    EXPECT_EQ(MenuRows[0].highlight, 0);
    EXPECT_EQ(QuitRequested, 0);
    EXPECT_EQ(Key(&ControlRecord::confirm), 5);
    EXPECT_EQ(QuitRequested, 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("initiating singlemultioptionsmenu\n"), std::string::npos);
}

TEST_F(Menus, TheTitleSelectsItselfAfterTheIdleLimitAndTheMainMenuCyclesDemos)
{
    OpenTitle();
    MenuSeconds = 75.0f;
    Frame();
    EXPECT_EQ(MenuOnTop(), MENU_TITLE);
    Frame();   // past the limit
    EXPECT_EQ(MenuOnTop(), MENU_MAIN);
    for (int k = 0; k < 5; k++) {
        MenuSeconds = 75.5f;
        Frame();
    }
    EXPECT_EQ(demosStarted, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(MenuSeconds, FrameSeconds);
}

TEST_F(Menus, PushesPopsAndRefusedPops)
{
    OpenTitle();
    // nothing under the title: the pop is refused and the title stays, no exit
    testing::internal::CaptureStderr();
    EXPECT_EQ(MenuBack(), 0);
    EXPECT_EQ(MenuOnTop(), MENU_TITLE);
    InitiateMenu(MENU_MAIN);
    InitiateMenu(MENU_OPTIONS);
    InitiateMenu(57);
    EXPECT_EQ(MenuOnTop(), 57);
    EXPECT_EQ(Key(&ControlRecord::back), 5);
    EXPECT_EQ(MenuOnTop(), MENU_OPTIONS);
    EXPECT_EQ(MenuTransitionRow, MENU_POPPED_ROW);
    EXPECT_EQ(MenuRows[MENU_POPPED_ROW].script, &MenuTable[57]);
    InitiateMenu(-1);   // pushes nothing
    EXPECT_EQ(MenuOnTop(), MENU_OPTIONS);
    InitiateMenu(99);   // no such menu
    EXPECT_EQ(MenuOnTop(), MENU_OPTIONS);
    InitiateMenu(-2);
    EXPECT_EQ(MenuOnTop(), MENU_MAIN);
    InitiateMenu(MENU_OPTIONS);
    InitiateMenu(57);
    MenuBackTo(MENU_TITLE);
    EXPECT_EQ(MenuOnTop(), MENU_TITLE);
    // a menu not on the stack: the pops stop at the bottom
    InitiateMenu(MENU_MAIN);
    MenuBackTo(30);
    EXPECT_EQ(MenuOnTop(), MENU_TITLE);
    // the stack keeps 12 rows: the deepest falls off
    for (int k = 0; k < 14; k++)
        InitiateMenu(MENU_MAIN);
    EXPECT_EQ(MenuRows[MENU_ROWS - 1].script, &MenuTable[MENU_MAIN]);
    // a frame while the popped row is shown parses it without a fault
    MenuBack();
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("There is no menu 99"), std::string::npos) << log;
}

TEST_F(Menus, APopBackIntoTheCharacterChoiceTakesTheConfirmedCharactersTable)
{
    OpenTitle();
    testing::internal::CaptureStderr();
    InitiateMenu(MENU_CHARACTER);
    InitiateMenu(MENU_CHALLENGE);
    ConfirmedCharacter = 2;
    CurrentChallengeTable = DemoChallengeTable;   // as a demo leaves it
    MenuBack();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(MenuOnTop(), MENU_CHARACTER);
    EXPECT_EQ(CurrentChallengeTable, CharacterChallengeTable(2));
    EXPECT_EQ(PlayerCharacters[0], 2);
}

TEST_F(Menus, OptionStates)
{
    struct Case {
        int menu, devices, players, unlocked;   // unlocked: bit k sets UnlockFlags[k]
        std::vector<int> enabled;               // of the first five items
    };
    const std::vector<Case> cases = {
        {MENU_PLAYER_COUNT, 2, 1, 0, {1, 0, 0, 1, 1}},
        {MENU_PLAYER_COUNT, 3, 1, 0, {1, 1, 0, 1, 1}},
        {MENU_PLAYER_COUNT, 6, 1, 0, {1, 1, 1, 1, 1}},
        {MENU_OPTIONS, 2, 1, 0, {1, 1, 0, 1, 1}},
        {MENU_OPTIONS, 2, 1, 1 << 4, {1, 1, 1, 1, 1}},
        {MENU_NEXT_CHALLENGE, 2, 1, 0, {1, 1, 1, 1, 1}},
        {MENU_NEXT_CHALLENGE, 2, 2, 0, {1, 0, 1, 0, 1}},
        {MENU_EXTRAS, 2, 1, 0, {0, 0, 0, 0, 0}},
        {MENU_EXTRAS, 2, 1, 1 << 5, {1, 0, 0, 0, 0}},
        {MENU_EXTRAS, 2, 1, 1 << 3 | 1 << 1, {0, 1, 0, 0, 1}},
        {MENU_EXTRAS, 2, 1, 1 << 4 | 1 << 0 | 1 << 2, {0, 0, 1, 1, 0}},
        {MENU_LOAD_SLOT, 2, 1, 0, {0, 0, 0, 0, 0}},   // no save block has a name
    };
    for (const Case &c : cases) {
        InputDeviceCount = c.devices;
        PlayerCount = c.players;
        for (int k = 0; k < UNLOCK_FLAG_COUNT; k++)
            UnlockFlags[k] = c.unlocked >> k & 1;
        memset(&MenuRows[0], 0, sizeof(MenuRows[0]));
        MenuRows[0].script = &MenuTable[c.menu];
        MenuRows[0].highlight = 2;
        MenuSetUpRow(0);
        std::vector<int> enabled(MenuRows[0].enabled, MenuRows[0].enabled + 5);
        EXPECT_EQ(enabled, c.enabled) << "menu " << c.menu << " devices " << c.devices << " unlocked " << c.unlocked;
        if (c.menu == MENU_PLAYER_COUNT && c.devices == 2) {
            EXPECT_EQ(MenuRows[0].highlight, 0);
            EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 0);
        }
        if (c.menu == MENU_PLAYER_COUNT && c.devices == 3) {
            EXPECT_EQ(MenuRows[0].highlight, 1);
        }
    }
}

TEST_F(Menus, HighlightSkipsGreyedItemsAndRefusesThem)
{
    OpenTitle();
    InitiateMenu(MENU_EXTRAS);
    Frames(16);   // the change has settled: the frame greys the top menu's items
    // all greyed: moving leaves the highlight at 0, activating is refused
    for (int k = 0; k < 3; k++)
        Key(&ControlRecord::menuDown);
    EXPECT_EQ(MenuRows[0].highlight, 0);
    testing::internal::CaptureStderr();
    MenuActivateOption();
    EXPECT_EQ(MenuSoundCue, 6);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Option is greyed out returning\n"), std::string::npos);
    EXPECT_EQ(MenuOnTop(), MENU_EXTRAS);
    // items 1 and 4 open: moving visits only them, both ways round
    UnlockFlags[3] = UnlockFlags[1] = 1;
    std::vector<int> seen;
    for (int k = 0; k < 3; k++) {
        Key(&ControlRecord::menuDown);
        seen.push_back(MenuRows[0].highlight);
    }
    Key(&ControlRecord::menuUp);
    seen.push_back(MenuRows[0].highlight);
    EXPECT_EQ(seen, (std::vector<int>{1, 4, 1, 4}));
    // a highlight beyond the item count selects nothing
    MenuRows[0].highlight = 7;
    MenuSoundCue = 0;
    testing::internal::CaptureStderr();
    MenuActivateOption();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(MenuSoundCue, 6);
    // a menu without items or choices: moves and choice steps leave it alone
    static uint32_t empty[] = {MENUITEMS, 0, MENUBINDINGS, MENUIFUP, MENUMOVEUP, MENUIFLEFT, MENUCHOICELEFT,
                               MENUBINDINGSEND, MENUEND};
    static MenuScript emptyScript = {empty, (int32_t)(sizeof(empty) / sizeof(empty[0]))};
    MenuRows[0].script = &emptyScript;
    MenuRows[0].highlight = 0;
    Press(&ControlRecord::menuUp);
    Press(&ControlRecord::menuLeft);
    MenuUpdate(50);
    EXPECT_EQ(MenuRows[0].highlight, 0);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 0);
}

TEST_F(Menus, CharacterChoiceStopsAtItsEnds)
{
    OpenTitle();
    GameInProgress = 0;
    InitiateMenu(MENU_CHARACTER);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 3);   // a new game starts on the first character
    struct Step {
        int locked, from;
        uint8_t ControlRecord::*key;
        int to, cue;
    };
    const Step steps[] = {
        {0, 0, &ControlRecord::menuLeft, 0, 3},  {0, 1, &ControlRecord::menuLeft, 0, 3},
        {1, 1, &ControlRecord::menuLeft, 1, 3},  {1, 2, &ControlRecord::menuLeft, 1, 3},
        {0, 5, &ControlRecord::menuRight, 5, 4}, {0, 4, &ControlRecord::menuRight, 5, 4},
    };
    for (const Step &s : steps) {
        CharacterLocks[4] = s.locked;
        MenuRows[0].dataoptionhighlighted[0] = s.from;
        EXPECT_EQ(Key(s.key), s.cue);
        EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], s.to) << "from " << s.from << " locked " << s.locked;
    }
    // the shown name follows the highlighted position, or says the character is locked
    MenuRows[0].dataoptionhighlighted[0] = 3;   // character 0
    CharacterLocks[0] = 0;
    ReloadChangedAssets();
    EXPECT_EQ(FullScreenMenuShown, 1);
    EXPECT_EQ(*MenuFindItemText(&MenuTable[MENU_CHARACTER]), 429u);
    MenuRows[0].dataoptionhighlighted[0] = 0;   // character 4
    CharacterLocks[4] = 1;
    ReloadChangedAssets();
    EXPECT_EQ(*MenuFindItemText(&MenuTable[MENU_CHARACTER]), 507u);
}

TEST_F(Menus, MultiplayerSelectNeedsEveryPlayerReadyOnDifferentCharacters)
{
    PlayerCount = 2;
    OpenTitle();
    InitiateMenu(MENU_MULTI_CHARACTER);
    EXPECT_EQ(PlayerSlot[1], -1);
    MenuRows[0].dataoptionhighlighted[0] = MenuRows[0].dataoptionhighlighted[1] = 2;
    EXPECT_EQ(Key(&ControlRecord::confirm, 0), 5);
    EXPECT_EQ(PlayerReady[0], 3);
    // the second player on the same character is refused
    EXPECT_EQ(Key(&ControlRecord::confirm, 1), 6);
    EXPECT_EQ(PlayerReady[1], 0);
    // it moves on (held right), which does not wrap, and then is taken
    for (int k = 0; k < 5; k++) {
        Press(&ControlRecord::menuRight, 1);
        Frame();
    }
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[1], 5);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 2);
    EXPECT_EQ(Key(&ControlRecord::confirm, 1), 5);
    EXPECT_EQ(PlayerReady[1], 6);
    // a ready player holding back is no longer ready
    Press(&ControlRecord::back, 0);
    Frame();
    EXPECT_EQ(PlayerReady[0], 0);
    EXPECT_EQ(PlayerSlot[0], -1);
    EXPECT_EQ(MenuOnTop(), MENU_MULTI_CHARACTER);
}

TEST_F(Menus, VolumesAndGamma)
{
    const struct {
        int value;
        float gamma;
    } table[] = {{0, 0.5f}, {32, 0.75f}, {64, 1.0f}, {65, 1.078125f}, {127, 5.921875f}};
    for (const auto &row : table)
        EXPECT_FLOAT_EQ(MenuGamma(row.value), row.gamma) << row.value;
    EXPECT_EQ(MenuGammaValue, MENU_GAMMA_DEFAULT);
    OpenTitle();
    InitiateMenu(57);
    Press(&ControlRecord::menuRight, 0, true);
    Frame();
    Press(&ControlRecord::menuRight, 0, true);
    Frame();
    EXPECT_EQ(MenuGammaValue, 66);
    ASSERT_EQ(gammas.size(), 2u);
    EXPECT_FLOAT_EQ(gammas[0], 1.078125f);
    MenuGammaValue = 0;
    Press(&ControlRecord::menuLeft, 0, true);
    Frame();
    EXPECT_EQ(MenuGammaValue, 0);
    // the audio menu: held keys move the highlighted volume within 0..127; back restores both
    SavedMusicVolume = 100;
    SavedEffectsVolume = 90;
    InitiateMenu(MENU_AUDIO);
    Press(&ControlRecord::menuRight, 0, true);
    Frame();
    EXPECT_EQ(MusicVolume, 127);
    Press(&ControlRecord::menuLeft, 0, true);
    Frame();
    Press(&ControlRecord::menuLeft, 0, true);
    Frame();
    EXPECT_EQ(MusicVolume, 125);
    Key(&ControlRecord::menuDown);
    Press(&ControlRecord::menuLeft, 0, true);
    Frame();
    EXPECT_EQ(EffectsVolume, 126);
    EXPECT_EQ(Key(&ControlRecord::back), 5);
    EXPECT_EQ(MusicVolume, 100);
    EXPECT_EQ(EffectsVolume, 90);
    EXPECT_EQ(MenuOnTop(), 57);
}

// The pause key opens the pause menu once (a held key does not reopen it),
// never in a demo, a pending challenge or the end sequence; the race's
// clocks and the simulation stand still and the ambience is silent until
// the menu has closed again.
TEST_F(Menus, PauseInARace)
{
    struct Case {
        int gameType, pending;
        float endGame;
        int opens;
    };
    const Case cases[] = {{10, 0, 0.0f, 1}, {50, 0, 0.0f, 1}, {28, 0, 0.0f, 0}, {48, 0, 0.0f, 0},
                          {68, 0, 0.0f, 0}, {88, 0, 0.0f, 0}, {10, 1, 0.0f, 0}, {10, 0, 1.0f, 0}};
    for (const Case &c : cases) {
        MenuState = 0;
        GameType = c.gameType;
        ChallengePending = c.pending;
        EndGameSeconds = c.endGame;
        Press(&ControlRecord::pause);
        Frame();
        EXPECT_EQ(MenuState != 0, c.opens != 0) << c.gameType;
    }
    ChallengePending = 0;
    EndGameSeconds = 0.0f;
    GameType = 10;
    MenuState = 0;
    RacersFrozen = 0;
    uint32_t paused = Vehicles[3].trackState.pausedTicks;
    Press(&ControlRecord::pause);
    Frame();
    EXPECT_EQ(MenuOnTop(), MENU_PAUSE);
    for (int k = 0; k < 30; k++) {
        Press(&ControlRecord::pause, 0, true);
        Frame();
    }
    EXPECT_EQ(MenuState, 5);
    EXPECT_EQ(AmbienceSilenced, 1);
    EXPECT_EQ(MenuOnTop(), MENU_PAUSE);
    // pause again: the menu closes in 52 frames
    Press(&ControlRecord::pause);
    Frame();
    EXPECT_EQ(MenuState, 3);
    Frames(51);
    EXPECT_EQ(MenuState, 4);
    Frame();
    EXPECT_EQ(MenuState, 0);
    EXPECT_EQ(AmbienceSilenced, 0);
    // every frame with the menu up was left out of the race clock, once
    EXPECT_EQ(Vehicles[3].trackState.pausedTicks - paused, (uint32_t)(1 + 30 + 1 + 52) * 50000u);
    EXPECT_EQ(Ants[3].trackState.pausedTicks, Vehicles[3].trackState.pausedTicks);
}

TEST_F(Menus, ClocksSlidesAndDimming)
{
    struct Slide {
        int clock, item, opening, closing;
    };
    const Slide slides[] = {
        {1, 0, -640, 0},       {301, 0, -386, 0},    {451, 0, -220, 0},   {901, 0, 19, 0},    {1301, 0, -1, 0},
        {1701, 0, -9, 0},      {2101, 0, 0, 0},      {2501, 0, 0, -640},  {3501, 0, 0, -640}, {1, 2, -640, 0},
        {301, 2, -640, 0},     {451, 2, -640, 0},    {901, 2, -172, 0},   {1301, 2, 19, 0},   {1701, 2, -1, 0},
        {2101, 2, -9, 0},      {2501, 2, 0, 0},      {3501, 2, 0, -640},  {1701, 7, -386, 0}, {2101, 7, -29, 0},
        {2501, 7, 8, 0},       {3501, 7, 0, 0},
    };
    for (const Slide &s : slides)
        EXPECT_EQ(MenuOpeningSlide(s.clock, s.item), s.opening) << s.clock << " item " << s.item;
    const int closing[][2] = {{401, 14}, {801, 18}, {1201, -447}, {1601, -640}};
    for (const auto &c : closing)
        EXPECT_EQ(MenuClosingSlide(c[0], 0), c[1]) << c[0];
    // the dimming stays full to 2200 ticks of closing and is gone at 2600
    OpenTitle();
    MenuRequestClose();
    const struct {
        int dt;
        float alpha;
        int state;
    } steps[] = {{2199, 1.0f, 4}, {201, 0.4975f, 4}, {199, 0.0f, 0}};
    for (const auto &s : steps) {
        PresentMenusAndHud(s.dt);
        EXPECT_EQ(MenuState, s.state);
        if (s.state) {
            EXPECT_NEAR(MenuFadeAlpha, s.alpha, 0.001f) << MenuCloseClock;
        }
    }
    // a menu change blends the backdrop over 800 ticks; the title colour switches at its end
    OpenTitle();
    InitiateMenu(MENU_MAIN);
    PresentMenusAndHud(399);   // slide clock 400: halfway
    RwRGBA from = MenuColour(0), to = MenuColour(0x7F40FFFF);
    EXPECT_EQ(ShownBackdropColours[0].green, (uint8_t)(to.green * 0.5f + from.green * 0.5f));
    EXPECT_EQ(ShownBackdropColours[0].alpha, (uint8_t)(to.alpha * 0.5f));
    EXPECT_EQ(ShownTitleColour.red, 255);   // still the title page's white
    PresentMenusAndHud(400);
    EXPECT_EQ(ShownBackdropColours[0].green, to.green);
    EXPECT_EQ(ShownTitleColour.blue, 0x60);   // 0xFF60DFDF: red in the lowest byte
}

TEST_F(Menus, FadesAreQuadsOverTheWholeScreen)
{
    const struct {
        int frames, alpha;
    } levels[] = {{1, 3}, {10, 33}, {38, 126}, {76, 253}, {77, 255}, {90, 255}};
    for (const auto &l : levels) {
        StartFadeOut();
        for (int k = 0; k < l.frames; k++)
            UpdateScreenFade(0, 50);
        EXPECT_EQ(FadeTimer / 3000, l.alpha) << l.frames;
        EXPECT_EQ(Recorded.vertices[0].emissiveColor >> 24, (RwUInt32)l.alpha);
    }
    // frames of no time or more than 180 ticks count as 50; the other layer leaves the fade alone
    StartFadeOut();
    UpdateScreenFade(0, 0);
    UpdateScreenFade(0, 181);
    EXPECT_EQ(FadeTimer, 20000);
    Recorded.calls = 0;
    UpdateScreenFade(1, 50);
    EXPECT_EQ(FadeTimer, 20000);
    EXPECT_EQ(Recorded.calls, 0);
    StartFadeInOverMenus();
    UpdateScreenFade(1, 50);
    EXPECT_EQ(FadeTimer, FADE_LEVEL_BLACK - 10000);
    // the quad: the screen's corners, triangles (0, 1, 3) and (0, 2, 3), drawn
    // from both sides; the states it changed are put back
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    DrawScreenFade(RwRGBA{10, 20, 30, 40});
    const float corners[4][2] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(Recorded.vertices[k].x, corners[k][0]);
        EXPECT_EQ(Recorded.vertices[k].y, corners[k][1]);
        EXPECT_EQ(Recorded.vertices[k].z, 0.0f);
        EXPECT_EQ(Recorded.vertices[k].rhw, 0.0f);
        EXPECT_EQ(Recorded.vertices[k].emissiveColor, 0x280A141Eu);
    }
    EXPECT_EQ(std::vector<int>(Recorded.indices, Recorded.indices + 6), (std::vector<int>{0, 1, 3, 0, 2, 3}));
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.zTest, 0);
    EXPECT_EQ(Recorded.states.vertexAlpha, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->shadeMode, rwSHADEMODEGOURAUD);
}

TEST_F(Menus, PortraitsDrawFromBothSidesAndOnlyForKnownCharacters)
{
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexture *mug = KitSampleTexture("gosselmug", rwRASTERFORMAT8888, 0, 4, 4, 1);
    RwTexDictionaryAddTexture(PermTexDictionary, mug);
    AntModel model = {};
    model.type = 3;
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    DrawMug(&model, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.textureRaster, mug->raster);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_FLOAT_EQ(Recorded.vertices[0].x, 64.0f);
    EXPECT_FLOAT_EQ(Recorded.vertices[2].y, 192.0f);
    // in a menu it waits for the change to settle, then slides in
    MenuState = 5;
    MenuSlideClock = 700;
    DrawMug(&model, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Recorded.calls, 1);
    MenuSlideClock = 1000;
    DrawMug(&model, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Recorded.calls, 2);
    EXPECT_FLOAT_EQ(Recorded.vertices[0].x, 64.0f - 156.0f);
    // characters outside 0..5 and winners outside the players draw nothing
    MenuState = 0;
    model.type = 7;
    DrawMug(&model, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Recorded.calls, 2);
    RaceOver = 1;
    PlayerCount = 2;
    WinningPlayer = 5;
    DrawRaceMugs();
    EXPECT_EQ(Recorded.calls, 2);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

TEST_F(Menus, ChallengePicturesKeepAtMost24AndNoStaleEntry)
{
    RwTexDictionary *many = RwTexDictionaryCreate();
    for (int k = 0; k < 30; k++) {
        char name[16];
        snprintf(name, sizeof(name), "tile%d", k);
        RwTexDictionaryAddTexture(many, KitSampleTexture(name, rwRASTERFORMAT8888, 0, 2, 2, 1));
    }
    testing::internal::CaptureStderr();
    TrackPicturesTake(many);
    std::string log = testing::internal::GetCapturedStderr();
    for (int k = 0; k < TRACK_PIC_TEXTURES; k++)
        EXPECT_NE(TrackPicTextures[k], nullptr) << k;
    EXPECT_NE(log.find("Setting up track pic texture 23\n"), std::string::npos);
    EXPECT_EQ(log.find("Setting up track pic texture 24\n"), std::string::npos);
    // a smaller dictionary leaves no entry of the old one
    RwTexDictionary *few = RwTexDictionaryCreate();
    for (int k = 0; k < 3; k++)
        RwTexDictionaryAddTexture(few, KitSampleTexture("few", rwRASTERFORMAT8888, 0, 2, 2, 1));
    testing::internal::CaptureStderr();
    TrackPicturesTake(few);
    TrackPicturesTake(nullptr);
    TrackPicturesTake(few);
    testing::internal::GetCapturedStderr();
    for (int k = 0; k < TRACK_PIC_TEXTURES; k++)
        EXPECT_EQ(TrackPicTextures[k] != nullptr, k < 3) << k;
    // destroying the loaded dictionary empties every entry; a load that fails leaves them empty
    trackPicDic = few;
    testing::internal::CaptureStderr();
    TrackPicturesDestroy();
    snprintf(TargetFolder, sizeof(TargetFolder), "/nonexistent-folder");
    EXPECT_EQ(TrackPicturesLoad(0), 0);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Destroying trackPicDic\n"), std::string::npos);
    EXPECT_NE(log.find("p_tracks.txd"), std::string::npos);
    EXPECT_EQ(trackPicDic, nullptr);
    for (RwTexture *entry : TrackPicTextures)
        EXPECT_EQ(entry, nullptr);
    RwTexDictionaryDestroy(many);
}

}  // namespace

namespace {

// The sample data's challenge pictures: one dictionary a character and one
// for multiplayer, each texture at the place of its line in the list.
struct ChallengePictures : PlayableViews {
    void TearDown() override
    {
        TrackPicturesDestroy();
        PlayableViews::TearDown();
    }
};

TEST_F(ChallengePictures, EachCharactersPicturesLoadInChallengeOrder)
{
    const struct {
        int character;
        const char *prefix;
        int count;
    } cases[] = {{0, "p_track", 8}, {1, "r_track", 9}, {3, "g_track", 10}, {5, "h_track", 10},
                 {TRACK_PICS_MULTI, "multi", 16}};
    for (const auto &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(TrackPicturesLoad(c.character), 1) << c.character;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Loaded texture dictionary: "), std::string::npos) << log;
        EXPECT_EQ(TrackPicCount, c.count) << c.character;
        for (int k = 0; k < TRACK_PIC_TEXTURES; k++) {
            if (k >= c.count) {
                EXPECT_EQ(TrackPicTextures[k], nullptr) << c.character << " " << k;
                continue;
            }
            ASSERT_NE(TrackPicTextures[k], nullptr) << c.character << " " << k;
            EXPECT_EQ(std::string(TrackPicTextures[k]->name), c.prefix + std::to_string(k));
        }
    }
}

}  // namespace

namespace {

// The vehicle choice moves on to a vehicle the challenge permits and shows
// it; with none permitted it gives up after one turn of the list.
TEST_F(Menus, VehicleChoiceFindsAPermittedVehicleOrStopsAfterOneTurn)
{
    static ChallengeRecord table[CHALLENGE_TABLE_SIZE];
    memset(table, 0, sizeof(table));
    CurrentChallengeTable = table;
    CurrentChallengeIndex = 0;
    memset(table[0].allowedVehicles, 255, 8);
    table[0].allowedVehicles[3] = 9;
    OpenTitle();
    InitiateMenu(MENU_VEHICLE);
    MenuRows[0].dataoptionhighlighted[0] = 4;
    testing::internal::CaptureStderr();
    ReloadChangedAssets();
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 9);
    EXPECT_EQ(MenuFindAction(&MenuTable[MENU_VEHICLE], 0)[1], 9u);
    EXPECT_EQ(FullScreenMenuShown, 1);
    memset(table[0].allowedVehicles, 255, 8);
    ReloadChangedAssets();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("count = 5\n"), std::string::npos);
    EXPECT_NE(log.find("count = 15\n"), std::string::npos);
    EXPECT_EQ(log.find("count = 16\n"), std::string::npos);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 9);   // back where it was
}

// The multiplayer panels pulse while a player chooses, for any frame count.
TEST_F(Menus, SelectPanelsPulseWhileChoosing)
{
    PlayerReady[1] = 0;
    for (int32_t frame : {0, 8, 24, 0x7FFFFFFF, (int32_t)0x80000000}) {
        RwRGBA c = SelectPanelColour(1, frame);
        EXPECT_GE(c.red, 127) << frame;
        EXPECT_EQ(c.green, 64);
        EXPECT_EQ(c.blue, 64);
    }
    EXPECT_EQ(SelectPanelColour(1, 8).red, 255);    // the crest of the pulse
    EXPECT_EQ(SelectPanelColour(1, 24).red, 127);   // and its trough
    PlayerReady[2] = 1;
    RwRGBA ready = SelectPanelColour(2, 8);
    EXPECT_EQ(ready.red, 64);
    EXPECT_EQ(ready.green, 255);
}

}  // namespace

namespace {

// The vehicle choice's preview on the sample data: a loaded kart of the
// chosen type turns at the preview place; a type no car slot holds has car
// slot 4 rebuilt with it.
using VehiclePreview = ChallengePictures;

TEST_F(VehiclePreview, TheChosenKartTurnsAtThePreviewPlaceOrSlotFourIsRebuilt)
{
    static ChallengeRecord table[CHALLENGE_TABLE_SIZE];
    memset(table, 0, sizeof(table));
    memset(table[0].allowedVehicles, 255, 8);
    table[0].allowedVehicles[0] = 4;
    table[0].allowedVehicles[1] = 12;
    CurrentChallengeTable = table;
    CurrentChallengeIndex = 0;
    PlayerCount = RacerCount = 1;
    testing::internal::CaptureStderr();
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Vehicles[i].vehicleType = VEHICLE_NONE;
    ASSERT_EQ(VehicleLoad(2, 4), 1);
    InitiateSingleMultiOptionsMenu();
    InitiateMenu(MENU_VEHICLE);
    MenuState = 5;
    MenuRows[0].dataoptionhighlighted[0] = 4;
    FrameCount = 64;   // the swing's middle: the kart stands square to the camera
    ReloadChangedAssets();
    EXPECT_EQ(Vehicles[2].previewWord, 1);
    const RwMatrix *m = RwFrameGetMatrix(Vehicles[2].rootFrame);
    EXPECT_NEAR(m->pos.x, -38.0f, 1e-4f);
    EXPECT_NEAR(m->pos.z, -26.0f, 1e-4f);
    EXPECT_NEAR(m->right.z, -1.0f, 1e-3f);   // turned 90 degrees about the vertical
    MenuRows[0].dataoptionhighlighted[0] = 12;
    ReloadChangedAssets();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\nDestroying car[4] which is of type "), std::string::npos) << log;
    EXPECT_NE(log.find("Destroyed Car 4, reloading car 4 with car vehicle type 12\n"), std::string::npos) << log;
    EXPECT_EQ(Vehicles[4].vehicleType, 12);
    MenuState = 0;
}

}  // namespace
