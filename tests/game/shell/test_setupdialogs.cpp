// The controller and video-mode dialogs as the dialog layer runs them: each
// dialog's procedure driven by clicks, choices, timer messages and answers,
// what the controls then show, and what confirm and cancel leave in
// controller.ini; and the set-up run modes of the real program.
#include "ctrldialog_cases.h"
#include "input_fixture.h"
#include "testutil.h"

#include "base/dialogtexts.h"
#include "shell/engine.h"
#include "shell/setupdialogs.h"

#include <string>
#include <vector>

namespace {

// Offsets in the controller file.
enum { PLAYER3_DEVICE = 104, KEYBOARD_BINDINGS = 176, MOUSE_BINDINGS = 264, DEVICE_ENTRY_BYTES = 88, VIDEO = 704 };

struct Layer : InputFixture {
    PlatDialog *w = nullptr;

    void Open(int dialogId)
    {
        w = SetupDialogCreate(dialogId);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(PlatDialogStart(w));
    }
    std::string Text(int id)
    {
        const char *text = PlatDialogGetText(w, id);
        return text ? text : "<no control>";
    }
    int Picture(int id) { return PlatDialogFind(w, id)->picture; }
    bool Shown(int id) { return !(PlatDialogFind(w, id)->flags & PLAT_CONTROL_HIDDEN); }
    bool Usable(int id) { return !(PlatDialogFind(w, id)->flags & (PLAT_CONTROL_HIDDEN | PLAT_CONTROL_DISABLED)); }
    bool TimerOn()
    {
        for (const PlatDialogTimer &t : w->timers)
            if (t.id == BINDING_TIMER_ID)
                return t.period == BINDING_TIMER_MS;
        return false;
    }
    // Sends the capture timer's messages as the layer would while it runs;
    // the ticks until the capture ended, -1 when it still runs after limit.
    int TickUntilTaken(int limit)
    {
        for (int i = 1; i <= limit && TimerOn(); i++) {
            PlatDialogSend(w, PLAT_DLG_TIMER, BINDING_TIMER_ID, 0);
            if (!TimerOn())
                return i;
        }
        return -1;
    }
    void WriteDefaultsWith(int offset, int32_t value)
    {
        uint8_t image[CONTROLLER_CONFIG_BYTES];
        DefaultsWith(image, offset, value);
        WriteFile(image, sizeof(image));
    }
};

TEST_F(Layer, ControllersShowDeviceNamesSwapAndConfirm)
{
    LoadControllerConfig();   // no pads: players 1 keyboard, 2 mouse, 3 and 4 keyboard
    Open(DIALOG_CONTROLLERS);
    EXPECT_STREQ(w->caption, "Player Controllers");
    EXPECT_EQ(Text(1024), "Player Controllers");
    EXPECT_EQ(Text(1025), "1");
    EXPECT_EQ(Text(1031), "Keyboard");
    EXPECT_EQ(Picture(1031), 119);
    EXPECT_EQ(Text(1032), "Mouse");
    EXPECT_EQ(Picture(1033), PICTURE_BLANK);
    EXPECT_EQ(Text(1033), "");
    EXPECT_EQ(Text(1008), "<");
    EXPECT_EQ(Text(1007), ">");
    EXPECT_EQ(Text(1029), "OK");
    for (int id : {1010, 1013, 1011, 1014})
        EXPECT_FALSE(PlatDialogClick(w, id)) << id;
    ASSERT_TRUE(PlatDialogClick(w, 1007));   // player 1 takes the mouse, player 2 the keyboard
    EXPECT_EQ(Text(1031), "Mouse");
    EXPECT_EQ(Text(1032), "Keyboard");
    ASSERT_TRUE(PlatDialogClick(w, 1009));   // player 2 left of the keyboard wraps to the mouse
    EXPECT_EQ(Text(1032), "Mouse");
    EXPECT_EQ(Text(1031), "Keyboard");
    ASSERT_TRUE(PlatDialogClick(w, 1007));
    EXPECT_FALSE(w->ended);
    EXPECT_EQ(FileValue(32), 1);
    ASSERT_TRUE(PlatDialogClick(w, 1029));
    EXPECT_TRUE(w->ended);
    EXPECT_EQ(w->result, 1);
    const int32_t written[4] = {2, 1, 3, 4};   // players 3 and 4 keep their pads
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(FileValue(32 + 36 * p), written[p]) << p;
    EXPECT_EQ(FileSize(), CONTROLLER_CONFIG_BYTES);

    // the cross writes nothing
    Open(DIALOG_CONTROLLERS);
    ASSERT_TRUE(PlatDialogClick(w, 1007));
    EXPECT_EQ(PlatDialogAnswer(w, "no"), 0);
    EXPECT_EQ(FileValue(32), 2);
    EXPECT_EQ(FileValue(68), 1);
}

TEST_F(Layer, ControllersByPadCount)
{
    LoadControllerConfig();
    for (const DeviceCountCase &c : deviceCountCases) {
        SCOPED_TRACE(c.joysticks);
        JoystickCount = c.joysticks;
        PlayerDeviceTable[0] = {INPUT_DEVICE_KEYBOARD, 0};
        PlayerDeviceTable[1] = {INPUT_DEVICE_MOUSE, 0};
        PlayerDeviceTable[2] = PlayerDeviceTable[3] = {INPUT_DEVICE_NONE, 0};
        memset(PlayerDeviceChoice, 0, sizeof(PlayerDeviceChoice));
        Open(DIALOG_CONTROLLERS);
        EXPECT_EQ(Usable(1010), c.player3 != 0);
        EXPECT_EQ(Usable(1013), c.player3 != 0);
        EXPECT_EQ(Usable(1011), c.player4 != 0);
        EXPECT_EQ(Text(1033), "Joystick 1");   // no device: the layout's picture
        ASSERT_TRUE(PlatDialogClick(w, 1008));
        EXPECT_EQ(Text(1031), DialogPictureName(DevicePictures[c.leftOfKeyboard]));
        PlatDialogCloseBox(w);                // the close box is the cross
        EXPECT_TRUE(w->ended);
        EXPECT_EQ(w->result, 0);
    }
    EXPECT_EQ(FileValue(32), 1);
}

TEST_F(Layer, TextsOfTheLanguage)
{
    DialogTexts = DialogTextsForLanguage("7");
    ConfigDevice = 0;
    Open(DIALOG_KEY_BINDING);
    EXPECT_STREQ(w->caption, "Neu konfigurieren");
    EXPECT_EQ(Text(1024), "Neu konfigurieren");
    EXPECT_EQ(Text(1025), "Aktion");
    EXPECT_EQ(Text(1028), "Taste");
    EXPECT_EQ(Text(1035), "Feuer");
    DialogTexts = DialogTextsForLanguage("9");
}

TEST_F(Layer, BindingsShowTheKeyNameInPlaceOfThePicture)
{
    // the Left row (slot 0) of each device, read from the file as the dialog opens
    for (const KeyPictureCase &c : keyPictureCases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.value);
        if (!BindingValueInRange(c.value))
            continue;   // the file cannot hold it: it reads as the slot's fallback
        WriteDefaultsWith(KEYBOARD_BINDINGS + DEVICE_ENTRY_BYTES * c.device, c.value);
        ConfigDevice = c.device;
        Open(DIALOG_KEY_BINDING);
        EXPECT_EQ(Picture(1053), c.picture);
        if (c.picture == PICTURE_NONE || c.name) {
            EXPECT_EQ(Text(1053), c.name ? c.name : "");
        }
        EXPECT_EQ(PlatDialogAnswer(w, "no"), 0);
    }
}

TEST_F(Layer, KeyCaptureRunsOnTheTimerAndTheTickWritesTheDevice)
{
    WriteDefaultsWith(KEYBOARD_BINDINGS + 12 * 4, 300);   // out of range: read as unbound
    ConfigDevice = 0;
    Open(DIALOG_KEY_BINDING);
    EXPECT_EQ(Text(1048), "Space");
    EXPECT_EQ(Text(1049), "C");
    EXPECT_EQ(Text(1052), "Defaults");
    EXPECT_FALSE(TimerOn());
    ASSERT_TRUE(PlatDialogClick(w, 1048));   // Fire
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(w->keysCaptured);             // Return and Escape may be bound, not press buttons
    PlatDialogSend(w, PLAT_DLG_TIMER, BINDING_TIMER_ID, 0);
    EXPECT_FALSE(Shown(1048));                // the first tick hides the row
    EXPECT_FALSE(PlatDialogClick(w, 1048));
    PlatInputInject("key", "F1", 1);          // no picture: nothing taken
    EXPECT_EQ(TickUntilTaken(4), -1);
    PlatInputInject("key", "F1", 0);
    ASSERT_TRUE(PlatDialogClick(w, 1049));   // another row: the first shows again
    EXPECT_TRUE(Shown(1048));
    PlatInputInject("key", "Escape", 1);      // Escape blocks every key
    PlatInputInject("key", "A", 1);
    EXPECT_EQ(TickUntilTaken(4), -1);
    EXPECT_FALSE(w->ended);
    PlatInputInject("key", "Escape", 0);
    PlatInputInject("key", "Left_Shift", 1);  // A (30) lies below Left Shift (42)
    EXPECT_EQ(TickUntilTaken(4), 1);
    PlatInputInject("key", "Left_Shift", 0);
    PlatInputInject("key", "A", 0);
    EXPECT_EQ(Text(1049), "A");
    EXPECT_EQ(Picture(1049), 147);
    EXPECT_TRUE(Shown(1049));
    EXPECT_FALSE(w->keysCaptured);
    EXPECT_EQ(w->focusId, 1045);
    EXPECT_EQ(FileValue(KEYBOARD_BINDINGS + 6 * 4), 46);   // nothing written yet
    ASSERT_TRUE(PlatDialogClick(w, 1045));
    EXPECT_TRUE(w->ended);
    EXPECT_EQ(w->result, 1);
    EXPECT_EQ(FileValue(KEYBOARD_BINDINGS + 6 * 4), 30);
    EXPECT_EQ(FileValue(KEYBOARD_BINDINGS + 12 * 4), 0);
    EXPECT_EQ(FileValue(KEYBOARD_BINDINGS + 7 * 4), 57);
}

TEST_F(Layer, MouseDirectionsAreFixedAndButtonsBind)
{
    ConfigDevice = 1;
    Open(DIALOG_KEY_BINDING);
    EXPECT_EQ(Text(1053), "Stick Left");
    ASSERT_TRUE(PlatDialogClick(w, 1053));   // a warning, no capture
    EXPECT_FALSE(TimerOn());
    ASSERT_TRUE(PlatDialogClick(w, 1048));
    PlatInputInject("mouse", "button2", 1);
    EXPECT_EQ(TickUntilTaken(3), 1);
    EXPECT_EQ(Text(1048), "B3");
    EXPECT_EQ(Picture(1048), 232);
    EXPECT_EQ(BindingTables[BINDING_TABLE_MOUSE][7], 1002);
    ASSERT_TRUE(PlatDialogClick(w, 1052));   // restore defaults: shown, not written
    EXPECT_EQ(Text(1048), "L");
    EXPECT_EQ(PlatDialogAnswer(w, "no"), 0);
    EXPECT_EQ(FileValue(MOUSE_BINDINGS + 7 * 4), 1003);
}

TEST_F(Layer, ReconfigureRunsKeyBindingForTheChosenDevice)
{
    setenv("TARNWICK_ANSWER", "yes,no", 1);   // the two key-binding dialogs: tick, then cross
    WriteDefaultsWith(MOUSE_BINDINGS + 12 * 4, 1004);   // the mouse has no fifth button
    Open(DIALOG_RECONFIGURE);
    EXPECT_EQ(Text(1024), "Reconfigure");
    EXPECT_EQ(Text(1036), "Keyboard");
    ASSERT_TRUE(PlatDialogClick(w, 1041));
    EXPECT_EQ(Text(1036), "Mouse");
    ASSERT_TRUE(PlatDialogClick(w, 1042));   // dialog 140 runs and confirms
    EXPECT_FALSE(w->ended);
    EXPECT_EQ(FileValue(MOUSE_BINDINGS + 12 * 4), 0);   // the fallback key of slot 12
    WriteDefaultsWith(MOUSE_BINDINGS + 12 * 4, 1004);
    ASSERT_TRUE(PlatDialogClick(w, 1042));   // again, cancelled
    EXPECT_EQ(FileValue(MOUSE_BINDINGS + 12 * 4), 1004);
    ASSERT_TRUE(PlatDialogClick(w, 1043));
    EXPECT_TRUE(w->ended);
    EXPECT_EQ(w->result, 0);
    unsetenv("TARNWICK_ANSWER");
}

TEST_F(Layer, VideoModeListsTheKitsFullScreenModes)
{
    ASSERT_TRUE(RwEngineInit());
    RwEngineOpenParams params = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&params));
    RunMode = 5;
    WriteDefaultsWith(VIDEO, 2);
    Open(DIALOG_VIDEO_MODE);
    EXPECT_EQ(Text(1024), "Choose A Video Mode");
    // the null display's full-screen modes 640 to 1279 wide: kit modes 3 to 8
    ASSERT_EQ(PlatDialogItemCount(w, 1001), 6);
    EXPECT_STREQ(PlatDialogItemText(w, 1001, 0), "1024 x 768 x 32 ");
    EXPECT_EQ(PlatDialogItemData(w, 1001, 5), 8);
    EXPECT_EQ(PlatDialogGetSelection(w, 1001), 1);
    ASSERT_TRUE(PlatDialogChoose(w, 1001, 2));
    EXPECT_EQ(VideoModeIndex, 5);
    EXPECT_EQ(ControllerConfigGet("Video", 0), 3);
    EXPECT_EQ(PlatDialogAnswer(w, "no"), 0);
    EXPECT_EQ(FileValue(VIDEO), 2);
    Open(DIALOG_VIDEO_MODE);                  // the file is read afresh
    EXPECT_EQ(PlatDialogGetSelection(w, 1001), 1);
    ASSERT_TRUE(PlatDialogChoose(w, 1001, 2));
    EXPECT_EQ(PlatDialogAnswer(w, "yes"), 0);
    EXPECT_EQ(FileValue(VIDEO), 3);
    TerminateRenderKit();
}

// ---------------------------------------------------------------- the program

TEST(SetupRun, SetUpModesLeaveAValidControllerFile)
{
    struct Case {
        const char *runMode;
        const char *answer;
        int offset;
        int32_t before;   // -1: no file
        int32_t after;
        const char *logged;
    };
    const Case cases[] = {
        // player 3's pad 4 is not plugged in: OK keeps it in the file
        {"-C3", "yes", PLAYER3_DEVICE, 6, 6, "dialog 109: Player Controllers: answered yes, pressing 1029"},
        {"-C3", "no", PLAYER3_DEVICE, 6, 6, "pressing 1030"},
        {"-C4", "yes,yes", KEYBOARD_BINDINGS + 12 * 4, 300, 0, "dialog 140: Reconfigure: answered yes, pressing 1045"},
        {"-C4", "yes,no", KEYBOARD_BINDINGS + 12 * 4, 300, 300, "dialog 140: Reconfigure: answered no, pressing 1044"},
        {"-C5", "yes", VIDEO, 300, 1, "dialog 373: Choose A Video Mode: answered yes, pressing 1042"},
        {"-C5", "no", VIDEO, 300, 300, "pressing 1043"},
        {"-C5", "default", VIDEO, -1, 1, "controller.ini not found: writing the defaults"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.runMode << " " << c.answer);
        std::string root = MakeScratchFolder("setup");
        ASSERT_FALSE(root.empty());
        std::string path = root + "/controller.ini";
        if (c.before >= 0) {
            uint8_t image[CONTROLLER_CONFIG_BYTES];
            InputFixture::DefaultsWith(image, c.offset, c.before);
            ASSERT_TRUE(WriteTextFile(path, std::string((const char *)image, sizeof(image))));
        }
        ProgramRun run = RunProgram(TARNWICK_BIN, {c.runMode, "-S" + root, "-T" + root},
                                    {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                     "TARNWICK_REGISTRY=" + root + "/registry.reg", std::string("TARNWICK_ANSWER=") + c.answer});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Game playing"), std::string::npos) << run.output;   // the program ends after the dialog

        std::string bytes = ReadWholeFile(path);
        ASSERT_EQ(bytes.size(), (size_t)CONTROLLER_CONFIG_BYTES);
        EXPECT_EQ(bytes.substr(CONFIG_TERMINATOR_OFFSET), std::string("#\0\0\0", 4));
        uint32_t value = 0;
        for (int i = 0; i < 4; i++)
            value |= (uint32_t)(uint8_t)bytes[c.offset + i] << (8 * i);
        EXPECT_EQ((int32_t)value, c.after);
        EXPECT_TRUE(RemoveFolder(root));
    }
}

}  // namespace
