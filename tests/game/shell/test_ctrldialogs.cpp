// The set-up dialogs without drawing: device swaps and wraps, the binding
// capture rules and pictures, and what confirm and cancel write.
#include "ctrldialog_cases.h"
#include "input_fixture.h"

#include "shell/ctrldialogs.h"

namespace {

struct Dialogs : InputFixture {
    ControllerDialog d;

    int Picture(int id) { return CtrlDialogControl(&d, id)->picture; }
    int Enabled(int id) { return CtrlDialogControl(&d, id)->enabled; }
    int Visible(int id) { return CtrlDialogControl(&d, id)->visible; }
    // Players' devices as the controller file gave them.
    void Players(int k0, int k1, int k2, int k3)
    {
        int kinds[4] = {k0, k1, k2, k3};
        for (int p = 0; p < 4; p++)
            PlayerDeviceTable[p] = {kinds[p], 0};
    }
    // Ticks until the capture ends or the limit runs out; the ticks taken.
    int TickUntilTaken(int limit)
    {
        for (int i = 1; i <= limit; i++) {
            CtrlDialogTimer(&d);
            if (!d.timerRunning)
                return i;
        }
        return -1;
    }
};

TEST_F(Dialogs, ControllersWithoutPadsSwapKeyboardAndMouse)
{
    LoadControllerConfig();   // players 1 keyboard, 2 mouse, 3 and 4 keyboard (no pads)
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_CONTROLLERS, nullptr, nullptr));
    EXPECT_EQ(d.deviceCount, 2);
    for (int id : {1010, 1013, 1011, 1014})
        EXPECT_EQ(Enabled(id), 0) << id;
    EXPECT_EQ(Picture(1033), PICTURE_BLANK);
    EXPECT_EQ(Picture(1034), PICTURE_BLANK);
    EXPECT_EQ(Picture(1031), 119);
    EXPECT_EQ(Picture(1032), 120);
    CtrlDialogCommand(&d, 1013);   // a disabled arrow: nothing
    EXPECT_EQ(PlayerDeviceChoice[2], 0);
    CtrlDialogCommand(&d, 1007);   // player 1 right: keyboard -> mouse
    EXPECT_EQ(PlayerDeviceChoice[0], 1);
    EXPECT_EQ(PlayerDeviceChoice[1], 0);
    EXPECT_EQ(Picture(1031), 120);
    EXPECT_EQ(Picture(1032), 119);
    CtrlDialogCommand(&d, 1009);   // player 2 left from the keyboard wraps to the mouse
    EXPECT_EQ(PlayerDeviceChoice[1], 1);
    EXPECT_EQ(PlayerDeviceChoice[0], 0);
    // the tick writes the players moved; 3 and 4 keep the file's pads
    CtrlDialogCommand(&d, 1007);
    CtrlDialogCommand(&d, 1029);
    EXPECT_FALSE(d.running);
    EXPECT_EQ(d.result, 1);
    const int32_t written[4] = {2, 1, 3, 4};
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(FileValue(32 + 36 * p), written[p]) << p;
}

// The tick writes only the players moved by an arrow or a swap: a player on a
// pad that is not plugged in (shown blank, or on the keyboard it falls back
// to) keeps the file's value.
TEST_F(Dialogs, ControllersTickKeepsThePadsItCannotShow)
{
    struct Case {
        int joysticks;
        int32_t file[4];
        int click;               // an arrow before the tick, or 0
        int32_t written[4];
    };
    static const Case cases[] = {
        {0, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        {0, {1, 2, 3, 4}, 1007, {2, 1, 3, 4}},     // players 1 and 2 swap
        {1, {1, 2, 5, 4}, 0, {1, 2, 5, 4}},        // player 3 on the keyboard for pad 3
        {1, {1, 2, 5, 4}, 1013, {1, 1, 2, 4}},     // player 3 takes the mouse, 2 the keyboard
        {2, {3, 1, 2, 6}, 0, {3, 1, 2, 6}},        // player 4 on the keyboard for pad 4
        {2, {3, 1, 2, 6}, 1014, {3, 1, 1, 2}},     // player 4 takes the mouse, 3 the keyboard
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.joysticks << " pads, click " << c.click);
        uint8_t image[712];
        ControllerConfigDefaults(image);
        for (int p = 0; p < 4; p++)
            PutAt(image, 32 + 36 * p, c.file[p]);
        WriteFile(image, sizeof(image));
        JoystickCount = c.joysticks;
        LoadControllerConfig();
        ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_CONTROLLERS, nullptr, nullptr));
        if (c.click)
            CtrlDialogCommand(&d, c.click);
        CtrlDialogCommand(&d, 1029);
        ASSERT_EQ(d.result, 1);
        for (int p = 0; p < 4; p++)
            PutAt(image, 32 + 36 * p, c.written[p]);
        EXPECT_EQ(FileBytes(), std::string((const char *)image, sizeof(image)));
    }
    JoystickCount = 0;
}

TEST_F(Dialogs, ControllersWrapAndDisableByDeviceCount)
{
    LoadControllerConfig();
    for (const DeviceCountCase &c : deviceCountCases) {
        SCOPED_TRACE(c.joysticks);
        JoystickCount = c.joysticks;
        Players(INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_MOUSE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
        memset(PlayerDeviceChoice, 0, sizeof(PlayerDeviceChoice));
        PlayerDeviceChoice[2] = 2;
        ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_CONTROLLERS, nullptr, nullptr));
        EXPECT_EQ(Enabled(1010), c.player3);
        EXPECT_EQ(Enabled(1011), c.player4);
        EXPECT_EQ(Picture(1033), 122);   // no device: the layout's picture stays
        CtrlDialogCommand(&d, 1008);
        EXPECT_EQ(PlayerDeviceChoice[0], c.leftOfKeyboard);
        EXPECT_EQ(Picture(1031), DevicePictures[c.leftOfKeyboard]);
        CtrlDialogCommand(&d, 1030);   // cross: ends with 0
        EXPECT_EQ(d.result, 0);
    }
    EXPECT_EQ(FileValue(32), 1);   // nothing written by the cross
    JoystickCount = 0;
}

TEST_F(Dialogs, ReconfigureStepsDevicesAndOpensBinding)
{
    JoystickCount = 1;
    ConfigDevice = 2;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_RECONFIGURE, nullptr, nullptr));
    EXPECT_EQ(ConfigDevice, 0);
    CtrlDialogCommand(&d, 1040);
    EXPECT_EQ(ConfigDevice, 2);
    EXPECT_EQ(Picture(1036), 122);
    CtrlDialogCommand(&d, 1041);
    EXPECT_EQ(ConfigDevice, 0);
    EXPECT_EQ(Picture(1036), 119);
    CtrlDialogCommand(&d, 1042);
    EXPECT_EQ(d.childDialog, DIALOG_KEY_BINDING);
    EXPECT_TRUE(d.running);
    CtrlDialogCommand(&d, 1043);
    EXPECT_FALSE(d.running);
    EXPECT_EQ(d.result, 0);
    JoystickCount = 0;
}

TEST_F(Dialogs, TextsComeFromTheLanguage)
{
    const char *texts[DIALOG_TEXT_COUNT] = {};
    texts[DIALOG_TEXT_RECONFIGURE_TITLE] = "Neu konfigurieren";
    texts[DIALOG_TEXT_FIRE] = "Feuer";
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, texts, nullptr));
    EXPECT_STREQ(CtrlDialogControl(&d, 1024)->text, "Neu konfigurieren");
    EXPECT_STREQ(CtrlDialogControl(&d, 1035)->text, "Feuer");
    EXPECT_STREQ(CtrlDialogControl(&d, 1036)->text, "Camera View");   // no text given: the layout's
    EXPECT_FALSE(CtrlDialogOpen(&d, 999, nullptr, nullptr));
}

TEST_F(Dialogs, KeyPictures)
{
    for (const KeyPictureCase &c : keyPictureCases) {
        ConfigDevice = c.device;
        EXPECT_EQ(KeyPictureId(c.value), c.picture) << c.device << " " << c.value;
        if (c.picture == PICTURE_NONE || c.name) {
            EXPECT_STREQ(KeyPictureName(c.value), c.name) << c.value;
        }
    }
    // 77 scan codes have pictures, each its own
    ConfigDevice = 0;
    int seen[400] = {};
    int count = 0;
    for (int code = 0; code < 256; code++) {
        int picture = KeyPictureId(code);
        if (picture == PICTURE_NONE)
            continue;
        count++;
        ASSERT_TRUE((picture >= 147 && picture <= 223) || picture == 375) << code;
        EXPECT_EQ(seen[picture]++, 0) << picture;
        EXPECT_NE(KeyPictureName(code), nullptr) << code;
    }
    EXPECT_EQ(count, 77);
}

TEST_F(Dialogs, MouseCaptureBeepsOnDirectionsAndBindsButtons)
{
    ConfigDevice = 1;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    EXPECT_EQ(Picture(1053), 224);               // Left shows the stick
    CtrlDialogCommand(&d, 1053);
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(BindingCaptureActive, 0);
    EXPECT_FALSE(d.timerRunning);
    CtrlDialogCommand(&d, 1048);                 // Fire
    EXPECT_EQ(BindingCaptureActive, 1);
    EXPECT_TRUE(d.timerRunning);
    CtrlDialogTimer(&d);                         // the first tick hides the row
    EXPECT_EQ(Visible(1048), 0);
    for (int i = 0; i < 31; i++)
        CtrlDialogTimer(&d);
    EXPECT_EQ(Visible(1048), 0);
    CtrlDialogTimer(&d);                         // 32 ticks later it shows again
    EXPECT_EQ(Visible(1048), 1);
    PlatInputInject("mouse", "button2", 1);
    EXPECT_EQ(TickUntilTaken(3), 1);
    EXPECT_EQ(BindingTables[BINDING_TABLE_MOUSE][7], 1002);
    EXPECT_EQ(Picture(1048), 232);
    EXPECT_STREQ(CtrlDialogControl(&d, 1048)->text, "B3");
    EXPECT_EQ(BindingCaptureActive, 0);
    EXPECT_EQ(Visible(1048), 1);
    EXPECT_EQ(d.focus, 1045);
}

TEST_F(Dialogs, KeyCaptureTakesTheLowestKeyWithAPicture)
{
    ConfigDevice = 0;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    CtrlDialogCommand(&d, 1053);                 // Left, for the keyboard: allowed
    EXPECT_EQ(d.beeps, 0);
    PlatInputInject("key", "F1", 1);             // no picture: nothing taken
    EXPECT_EQ(TickUntilTaken(5), -1);
    PlatInputInject("key", "F1", 0);
    CtrlDialogCommand(&d, 1048);                 // another row: the first shows again
    EXPECT_EQ(Visible(1053), 1);
    EXPECT_EQ(BindingCaptureRow, 1048);
    PlatInputInject("key", "Escape", 1);         // Escape (1) blocks every key
    PlatInputInject("key", "A", 1);
    EXPECT_EQ(TickUntilTaken(5), -1);
    PlatInputInject("key", "Escape", 0);
    PlatInputInject("key", "Left_Shift", 1);     // 42 is above A (30): A is taken
    EXPECT_EQ(TickUntilTaken(5), 1);
    EXPECT_EQ(BindingTables[BINDING_TABLE_KEYBOARD][7], 30);
    EXPECT_EQ(Picture(1048), 147);
}

TEST_F(Dialogs, PadCaptureTakesButtonsWithAPictureOnly)
{
    PlatInputInject("pad0", "connect", 16);
    ConfigDevice = 2;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    EXPECT_EQ(JoystickCount, 1);
    CtrlDialogCommand(&d, 1050);                 // Pause
    PlatInputInject("pad0", "button12", 1);      // beyond the pictured ten: not taken
    EXPECT_EQ(TickUntilTaken(3), -1);
    PlatInputInject("pad0", "button3", 1);
    EXPECT_EQ(TickUntilTaken(3), 1);
    EXPECT_EQ(BindingTables[BINDING_TABLE_JOY1][9], 1003);
    EXPECT_EQ(Picture(1050), 233);
}

TEST_F(Dialogs, ConfirmWritesTheDeviceAndCancelWritesNothing)
{
    uint8_t image[712];
    DefaultsWith(image, 176 + 13 * 4, 45);       // keyboard slot 13 (no row)
    WriteFile(image, sizeof(image));
    ConfigDevice = 0;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    CtrlDialogCommand(&d, 1048);
    PlatInputInject("key", "Q", 1);
    ASSERT_EQ(TickUntilTaken(2), 1);
    PlatInputInject("key", "Q", 0);
    CtrlDialogCommand(&d, 1044);                 // cross
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(FileValue(176 + 7 * 4), 57);       // the file is unchanged
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    EXPECT_EQ(BindingTables[BINDING_TABLE_KEYBOARD][7], 57);   // read afresh: the capture is gone
    EXPECT_EQ(Picture(1048), 375);
    // a capture, then the tick: all fourteen slots written, other devices as read
    ControllerConfigSet("Mouse", 6, 1001);       // another entry changed in memory only
    CtrlDialogCommand(&d, 1047);                 // Brake
    PlatInputInject("key", "B", 1);
    ASSERT_EQ(TickUntilTaken(2), 1);
    BindingTables[BINDING_TABLE_KEYBOARD][12] = 3;
    CtrlDialogCommand(&d, 1045);
    EXPECT_EQ(d.result, 1);
    EXPECT_FALSE(d.timerRunning);
    EXPECT_EQ(FileValue(176 + 5 * 4), 0x30);     // B
    EXPECT_EQ(FileValue(176 + 12 * 4), 3);
    EXPECT_EQ(FileValue(176 + 13 * 4), 45);
    EXPECT_EQ(FileValue(264 + 6 * 4), 1001);     // the in-memory image goes out whole
    EXPECT_EQ(FileValue(264 + 7 * 4), 1003);
}

TEST_F(Dialogs, RestoreDefaultsValidatesAndWritesNothing)
{
    ConfigDevice = 1;
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_KEY_BINDING, nullptr, nullptr));
    for (int k = 0; k < BINDING_SLOTS; k++)
        BindingTables[BINDING_TABLE_MOUSE][k] = 0;
    CtrlDialogCommand(&d, 1052);
    // the restore table, then buttons 4 and up give way to the mouse's fallback keys
    const int32_t restored[14] = {4000, 4001, 4002, 4003, 1000, 1001, 1003, 38, 23, 25, 22, 45, 0, 0};
    for (int k = 0; k < 14; k++)
        EXPECT_EQ(BindingTables[BINDING_TABLE_MOUSE][k], restored[k]) << k;
    EXPECT_EQ(Picture(1049), 233);               // camera: "B4"
    EXPECT_EQ(Picture(1048), KeyPictureId(38));  // fire: key L
    EXPECT_STREQ(CtrlDialogControl(&d, 1048)->text, "L");
    EXPECT_EQ(FileValue(264 + 6 * 4), 1002);      // the file still has the old table
}

TEST_F(Dialogs, VideoModeLoadsTheFileBeforePreselecting)
{
    uint8_t image[712];
    DefaultsWith(image, 704, 2);
    WriteFile(image, sizeof(image));
    DialogList modes;
    memset(&modes, 0, sizeof(modes));
    EXPECT_EQ(DialogListAdd(&modes, "640 x 480 x 32 ", 4), 1);
    DialogListAdd(&modes, "800 x 600 x 32 ", 7);
    DialogListAdd(&modes, "1024 x 768 x 32 ", 9);
    VideoModeIndex = 7;   // a kit mode number, not a list position
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_VIDEO_MODE, nullptr, &modes));
    EXPECT_EQ(d.list.selected, 1);
    CtrlDialogListSelect(&d, 2);
    EXPECT_EQ(ControllerConfigGet("Video", 0), 3);
    EXPECT_EQ(VideoModeIndex, 9);
    CtrlDialogListSelect(&d, 3);                 // no such entry
    EXPECT_EQ(d.list.selected, 2);
    CtrlDialogCommand(&d, 1043);                 // cross: nothing written
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(FileValue(704), 2);
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_VIDEO_MODE, nullptr, &modes));
    CtrlDialogListSelect(&d, 2);
    CtrlDialogCommand(&d, 1042);                 // tick: written, ends with 0
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(FileValue(704), 3);
    // a position beyond the list preselects the first entry
    DefaultsWith(image, 704, 40);
    WriteFile(image, sizeof(image));
    ASSERT_TRUE(CtrlDialogOpen(&d, DIALOG_VIDEO_MODE, nullptr, &modes));
    EXPECT_EQ(d.list.selected, 0);
}

}  // namespace
