// Control records from the devices: keys for all players and for record 0,
// the keyboard, mouse and pad mappings, dead zones, rumble, the platform's
// axis and hat conversions and the input script.
#include "input_fixture.h"

#include "base/debughud.h"

#include <string.h>

namespace {

// Tests on this fixture start from an initialised input system and then replace the player table.
// Except for the held-fire test, which runs the full update, they write raw device state by hand
// and call the mapping directly, so no polling gets in between.
struct Mapping : InputFixture {
    void SetUp() override
    {
        InputFixture::SetUp();
        // Initialisation assigns devices to players itself, so it has to run before a test calls
        // Players. A fatal failure here keeps the test body from running.
        ASSERT_EQ(InputInit(0, 0), 0);
    }
    // Gives each player a device kind, always in slot 0. A test that needs another slot must
    // change it after this call.
    void Players(int k0, int k1, int k2, int k3)
    {
        int kinds[4] = {k0, k1, k2, k3};
        for (int p = 0; p < 4; p++)
            PlayerDeviceTable[p] = {kinds[p], 0};
    }
    void MapAll()
    {
        for (int p = 0; p < 4; p++)
            MapPlayerControls(p);
    }
};

// One held key set is mapped for four different device kinds, which separates three groups: keys
// that reach every record, Return, which needs a keyboard player, and debug and menu keys that
// reach record 0 only.
TEST_F(Mapping, KeysForEveryPlayerAndForRecordZero)
{
    Players(INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_MOUSE, INPUT_DEVICE_JOYSTICK, INPUT_DEVICE_NONE);
    // The high bit marks a key as held, as in DirectInput's keyboard state.
    KeyboardState[PLAT_DIK_P] = KeyboardState[PLAT_DIK_ESCAPE] = KeyboardState[PLAT_DIK_RETURN] = 0x80;
    KeyboardState[PLAT_DIK_F1] = KeyboardState[PLAT_DIK_F2] = KeyboardState[PLAT_DIK_F3] = 0x80;
    KeyboardState[PLAT_DIK_Y] = KeyboardState[PLAT_DIK_H] = 0x80;
    MapAll();
    for (int p = 0; p < 4; p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(ControlRecords[p].pause, 1);
        EXPECT_EQ(ControlRecords[p].back, 1);
        EXPECT_EQ(ControlRecords[p].confirm, p == 0 ? 1 : 0);   // Return only for keyboard players
        int first = p == 0;
        EXPECT_EQ(ControlRecords[p].debugKey1, first);
        EXPECT_EQ(ControlRecords[p].debugKey2, first);
        EXPECT_EQ(ControlRecords[p].debugKey3, first);
        EXPECT_EQ(ControlRecords[p].menuUp, first);
        EXPECT_EQ(ControlRecords[p].menuDown, first);
    }
}

// The computer drivers of racers 4..7 write their own records between frames:
// a fire they hold is a new press in the first frame only, and every frame's
// copy is the record of the frame before.
TEST_F(Mapping, AHeldFireIsNewOnceForEveryRacer)
{
    Players(INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    for (int frame = 0; frame < 3; frame++) {
        // The snapshot must be taken before InputUpdate, which overwrites the previous records
        // with the current ones.
        ControlRecord before[8];
        memcpy(before, ControlRecords, sizeof(before));
        InputUpdate();
        for (int r = 4; r < 8; r++) {
            EXPECT_EQ(memcmp(&PreviousControlRecords[r], &before[r], sizeof(ControlRecord)), 0) << r;
            ControlRecords[r].fire = 255;   // the driver holds fire
            // Left goes 0, 10, 20, so a previous record that is one frame too old would differ
            // from the snapshot.
            ControlRecords[r].left = (uint8_t)(frame * 10);
            // In frame 0 the previous fire is 0 and the current one 255, so the press is new. From
            // frame 1 on the update has copied 255 into the previous record, and the same value no
            // longer counts.
            EXPECT_EQ(CONTROL_NEW(r, fire) != 0, frame == 0) << "racer " << r << " frame " << frame;
        }
    }
}

// The same held keys are mapped twice, first in a menu and then outside it. The left key moves
// from menuLeft to left, while accelerate, brake and the second action are at 255 even in the
// menu.
TEST_F(Mapping, KeyboardBindingsInAndOutOfMenus)
{
    Players(INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    KeyboardState[PLAT_DIK_LEFT] = KeyboardState[PLAT_DIK_A] = KeyboardState[PLAT_DIK_Z] = 0x80;
    KeyboardState[PLAT_DIK_SPACE] = KeyboardState[0x2E] = KeyboardState[0x1F] = 0x80;   // C, S
    MenuState = 5;
    MapPlayerControls(0);
    ControlRecord *r = &ControlRecords[0];
    EXPECT_EQ(r->menuLeft, 1);
    EXPECT_EQ(r->left, 0);
    // Return is not held here, so confirm in a menu also comes from a bound key.
    EXPECT_EQ(r->confirm, 1);
    EXPECT_EQ(r->accelerate, 255);
    EXPECT_EQ(r->secondAction, 255);
    EXPECT_EQ(r->brake, 255);
    EXPECT_EQ(r->fire, 1);
    EXPECT_EQ(r->camera, 1);
    EXPECT_EQ(r->back, 0);
    EXPECT_EQ(r->showPositionIcons, 1);
    // The keys stay down, so any change in the record comes from the menu state alone.
    MenuState = 0;
    MapPlayerControls(0);
    EXPECT_EQ(r->menuLeft, 0);
    EXPECT_EQ(r->left, 255);
    EXPECT_EQ(PreviousControlRecords[0].menuLeft, 1);   // the copy taken before mapping
}

// Each of the four fog tuning flags can be held from the keyboard or from a pad. The order of the
// pad buttons puts type third, so button 6 has to raise that flag and no other.
TEST_F(Mapping, FogTuneKeysAndButtons)
{
    Players(INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    KeyboardState[PLAT_DIK_1] = KeyboardState[PLAT_DIK_3] = 0x80;
    MapPlayerControls(0);
    EXPECT_EQ(FogTuneDensityHeld, 1);
    EXPECT_EQ(FogTuneTypeHeld, 0);
    EXPECT_EQ(FogTuneStartHeld, 1);
    EXPECT_EQ(FogTuneFarClipHeld, 0);
    // pad buttons 4..7: density, start, type, far clip
    FogTuneDensityHeld = FogTuneStartHeld = 0;
    // The keys are released before the switch to the pad so that a flag seen afterwards can only
    // come from the button.
    KeyboardState[PLAT_DIK_1] = KeyboardState[PLAT_DIK_3] = 0;
    PlayerDeviceTable[0] = {INPUT_DEVICE_JOYSTICK, 0};
    JoystickStates[0].buttons[6] = 0x80;
    MapPlayerControls(0);
    EXPECT_EQ(FogTuneTypeHeld, 1);
    // A sum of zero shows in one check that the other three flags stayed down.
    EXPECT_EQ(FogTuneDensityHeld + FogTuneStartHeld + FogTuneFarClipHeld, 0);
}

// Mouse motion is relative, so it is gathered in an accumulator that acts like a stick: it is
// pushed by movement and falls back towards zero when the mouse rests.
TEST_F(Mapping, MouseAccumulatorOutsideMenus)
{
    Players(INPUT_DEVICE_MOUSE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    MouseState.x = 10;
    MapPlayerControls(0);
    // Sideways motion counts twice: 10 gives 20.
    EXPECT_EQ(ControlRecords[0].right, 20);
    MouseState.x = 0;
    // With no further motion the push of 20 loses 2 in each of these frames and never tips over
    // into left.
    const int decay[] = {18, 16, 14};
    for (int expected : decay) {
        MapPlayerControls(0);
        EXPECT_EQ(ControlRecords[0].right, expected);
        EXPECT_EQ(ControlRecords[0].left, 0);
    }
    // upward motion counts three times and sets up
    MouseState.y = -5;
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].up, 15);
    // The watch value keeps the sign of the motion, -5 times 3, whereas the record holds the size
    // 15 in its up field.
    EXPECT_FLOAT_EQ(DebugTuningValues[DEBUG_WATCH_MOUSE_Y], -15.0f);
    // a huge push is clamped to 255
    MouseState.x = -100000;
    MouseState.y = 0;
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].left, 255);
    // The accumulator itself is clamped, not just the byte in the record. Otherwise a single wild
    // movement would take a very long time to decay.
    EXPECT_EQ(MouseAccumulatorX, -255);
}

// In menus the accumulated push becomes single steps: once it passes 127 one step is reported and
// the accumulator is emptied, so steady motion repeats at intervals instead of in every frame.
TEST_F(Mapping, MouseAccumulatorInMenus)
{
    Players(INPUT_DEVICE_MOUSE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    MenuState = 5;
    MouseState.x = 30;   // +60 a frame
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].menuRight, 0);
    EXPECT_EQ(ControlRecords[0].right, 0);
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].menuRight, 0);   // 120, short of 127
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].menuRight, 1);   // 180: one step, then the push restarts
    EXPECT_EQ(MouseAccumulatorX, 0);
    // The push has restarted from 0 and stands at 60, so no second step follows directly.
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].menuRight, 0);
}

// The meaning of a mouse button depends on the state. Button 0 confirms in a menu but accelerates
// in a race, and button 2 goes back in a menu but works the camera in a race.
TEST_F(Mapping, MouseButtonsDependOnMenuAndRace)
{
    Players(INPUT_DEVICE_MOUSE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    MouseState.buttons[0] = 0x80;   // slot 4
    MouseState.buttons[2] = 0x80;   // slot 6 (camera) in the file's defaults
    // Game types 30 and 49 are both flying and 50 is not, which pins the upper edge of that range.
    // Outside it button 0 also raises up to 255.
    struct Case { int menu, gameType; int confirm, accelerate, up, camera, back; } cases[] = {
        {5, 10, 1, 0, 0, 0, 1},
        {0, 10, 0, 255, 255, 1, 0},
        {0, 30, 0, 255, 0, 1, 0},   // flying races keep up free
        {0, 49, 0, 255, 0, 1, 0},
        {0, 50, 0, 255, 255, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameType);
        MenuState = c.menu;
        GameType = c.gameType;
        MapPlayerControls(0);
        const ControlRecord *r = &ControlRecords[0];
        EXPECT_EQ(r->confirm, c.confirm);
        EXPECT_EQ(r->accelerate, c.accelerate);
        EXPECT_EQ(r->up, c.up);
        EXPECT_EQ(r->camera, c.camera);
        EXPECT_EQ(r->back, c.back);
    }
    MouseState.buttons[0] = MouseState.buttons[2] = 0;
    // One button fills two fields, brake and the second action.
    MouseState.buttons[1] = 0x80;   // slot 5
    MenuState = 0;
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].brake, 255);
    EXPECT_EQ(ControlRecords[0].secondAction, 255);
}

// Stick and hat write the same four direction fields. The stick's travel is measured from the
// centre pair 255 and 256, so y 100 gives up 155 and y 300 gives down 44.
TEST_F(Mapping, JoystickAxesAndHats)
{
    Players(INPUT_DEVICE_JOYSTICK, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    JoystickPovCount[0] = 1;
    // A stick at either end of x gives 254 while a hat direction gives 255, so the expected value
    // also tells which of the two produced it.
    struct Case { int x, y; uint32_t pov; int left, right, up, down; } cases[] = {
        {0, 256, PLAT_POV_CENTRED, 254, 0, 0, 0},
        {511, 256, PLAT_POV_CENTRED, 0, 254, 0, 0},
        {256, 256, PLAT_POV_CENTRED, 0, 0, 0, 0},
        {255, 256, PLAT_POV_CENTRED, 0, 0, 0, 0},
        {256, 100, PLAT_POV_CENTRED, 0, 0, 155, 0},
        {256, 300, PLAT_POV_CENTRED, 0, 0, 0, 44},
        {256, 256, 4500, 0, 0, 0, 0},   // a diagonal does nothing
        {256, 256, 27000, 255, 0, 0, 0},
        {256, 256, 9000, 0, 255, 0, 0},
        {256, 256, 0, 0, 0, 255, 0},
        {256, 256, 18000, 0, 0, 0, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " pov " << c.pov);
        JoystickStates[0].x = c.x;
        JoystickStates[0].y = c.y;
        JoystickStates[0].pov[0] = c.pov;
        MapPlayerControls(0);
        EXPECT_EQ(ControlRecords[0].left, c.left);
        EXPECT_EQ(ControlRecords[0].right, c.right);
        EXPECT_EQ(ControlRecords[0].up, c.up);
        EXPECT_EQ(ControlRecords[0].down, c.down);
    }
    // in a menu the stick steps the menu; hats beyond the pad's count are not read
    MenuState = 5;
    JoystickStates[0].x = 0;
    JoystickStates[0].pov[0] = PLAT_POV_CENTRED;
    // The second hat points right but the pad reports one hat, so menuRight must stay 0.
    JoystickStates[0].pov[1] = 9000;
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].menuLeft, 1);
    EXPECT_EQ(ControlRecords[0].menuRight, 0);
    EXPECT_EQ(ControlRecords[0].left, 0);
}

// A second player on the second pad has to use that pad's own slot and binding table. In a menu
// accelerate doubles as confirm and the camera button as back, yet accelerate still reads 255,
// unlike with the mouse.
TEST_F(Mapping, JoystickButtonsAndPovWatch)
{
    Players(INPUT_DEVICE_NONE, INPUT_DEVICE_JOYSTICK, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    // Players put everyone in slot 0, so the slot is moved afterwards.
    PlayerDeviceTable[1].slot = 1;
    // The second pad's table is filled with the joystick defaults so that buttons 1 and 3 have
    // known meanings.
    for (int k = 0; k < BINDING_SLOTS; k++)
        BindingTables[BINDING_TABLE_JOY2][k] = RestoreDefaultBindings[RESTORE_JOYSTICK][k];
    JoystickStates[1].buttons[1] = 0x80;   // accelerate
    JoystickStates[1].buttons[3] = 0x80;   // camera
    JoystickStates[1].pov[0] = 4500;
    MenuState = 5;
    MapPlayerControls(1);
    EXPECT_EQ(ControlRecords[1].confirm, 1);
    EXPECT_EQ(ControlRecords[1].accelerate, 255);
    EXPECT_EQ(ControlRecords[1].secondAction, 255);
    EXPECT_EQ(ControlRecords[1].back, 1);
    EXPECT_EQ(ControlRecords[1].camera, 0);
    // The watch shows the raw hat angle, even for a diagonal that steers nothing.
    EXPECT_FLOAT_EQ(DebugTuningValues[DEBUG_WATCH_POV], 4500.0f);
}

// Mapping rebuilds a player's record from the devices, but the rumble fields are requests
// travelling the other way and must come through unchanged. The last argument of
// SetControllerRumble is the racer.
TEST_F(Mapping, RumbleWordsSurviveMapping)
{
    Players(INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE, INPUT_DEVICE_NONE);
    SetControllerRumble(1, 10, 1, 0);
    EXPECT_EQ(ControlRecords[0].rumbleKind, 0);   // not allowed: nothing stored
    ControlRecords[0].rumbleAllowed = 1;
    SetControllerRumble(2, 200, 2, 0);
    SetControllerRumble(2, 200, 2, 99);            // no such racer: ignored
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].rumbleAllowed, 1);
    EXPECT_EQ(ControlRecords[0].rumbleKind, 2);
    EXPECT_EQ(ControlRecords[0].rumbleStrength, 200);
    EXPECT_EQ(ControlRecords[0].rumbleExtra, 2);
}

// Dead zones are applied in place to the finished records. The stick is judged by the length of
// its combined deflection, the triggers each on their own.
TEST(DeadZones, StickAndTriggers)
{
    // Trigger values up to 48 become 0 and the rest is stretched over the full range: 100 gives
    // (100 - 48) * 255 / 207, about 64, and 255 stays 255.
    struct Case { uint8_t in[6]; uint8_t out[6]; } cases[] = {
        // left right up down accelerate brake
        {{40, 0, 20, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},        // 44.7: dropped
        {{40, 0, 40, 0, 0, 0}, {40, 0, 40, 0, 0, 0}},      // 56.6: kept
        {{30, 0, 0, 90, 0, 0}, {0, 0, 0, 0, 0, 0}},        // down 90 does not count
        {{30, 0, 0, 97, 0, 0}, {30, 0, 0, 97, 0, 0}},      // down 97 does
        {{30, 255, 0, 0, 0, 0}, {0, 255, 0, 0, 0, 0}},     // digital: small ones dropped
        {{0, 0, 0, 0, 48, 49}, {0, 0, 0, 0, 0, 1}},
        {{0, 0, 0, 0, 100, 255}, {0, 0, 0, 0, 64, 255}},
    };
    for (const Case &c : cases) {
        // All nine records are refilled for each case, because the call changes them in place and
        // would otherwise work on its own earlier results.
        for (int racer = 0; racer < 9; racer++) {
            ControlRecord *r = &ControlRecords[racer];
            r->left = c.in[0]; r->right = c.in[1]; r->up = c.in[2]; r->down = c.in[3];
            r->accelerate = c.in[4]; r->brake = c.in[5];
        }
        PadApplyDeadZones();
        // Racer 7 is the last one the dead zones reach, so checking it covers the upper end of the
        // loop.
        ControlRecord *r = &ControlRecords[7];
        uint8_t got[6] = {r->left, r->right, r->up, r->down, r->accelerate, r->brake};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(got[i], c.out[i]) << "field " << i << " of case " << (&c - cases);
        EXPECT_EQ(ControlRecords[8].accelerate, c.in[4]);   // racers 8 up are left alone
    }
}

TEST(PlatformInput, StickScaleAndHats)
{
    // Signed stick values map to 0..511 with 256 as rest, and small deflections such as 3000 also
    // read as rest. Travel counts from the edge of that zone, which is why half deflection moves
    // 114 steps and not 128.
    struct Axis { int in, out; } axes[] = {
        {-32768, 0}, {32767, 511}, {0, 256}, {3000, 256}, {-3276, 256}, {16384, 256 + 114}, {-16384, 256 - 114},
    };
    for (const Axis &a : axes)
        EXPECT_EQ(PlatInputScaleStick(a.in), a.out) << a.in;
    // The bits are 1 up, 2 right, 4 down and 8 left, and the angle runs clockwise from up in
    // hundredths of a degree. Down plus left, 12, gives 22500; up plus down, 5, contradict each
    // other and read as centred.
    struct Hat { int bits; uint32_t pov; } hats[] = {
        {0, PLAT_POV_CENTRED}, {1, 0}, {3, 4500}, {2, 9000}, {6, 13500}, {4, 18000}, {12, 22500}, {8, 27000},
        {9, 31500}, {5, PLAT_POV_CENTRED},
    };
    for (const Hat &h : hats)
        EXPECT_EQ(PlatInputHatToPov(h.bits), h.pov) << h.bits;
}

// Names are matched without regard to case, and a plain number is taken as the key code itself.
// Code 0 means no key, so unknown names and numbers too big for the 256 codes, such as 256, return
// it.
TEST(PlatformInput, KeyNames)
{
    EXPECT_EQ(PlatKeyFromName("f1"), PLAT_DIK_F1);
    EXPECT_EQ(PlatKeyFromName("Left"), PLAT_DIK_LEFT);
    EXPECT_EQ(PlatKeyFromName("num_7"), 0x47);
    EXPECT_EQ(PlatKeyFromName("44"), 44);
    EXPECT_EQ(PlatKeyFromName("256"), 0);
    EXPECT_EQ(PlatKeyFromName("nosuchkey"), 0);
    EXPECT_STREQ(PlatKeyName(PLAT_DIK_SPACE), "Space");
    EXPECT_EQ(PlatKeyName(0), nullptr);
}

// The whole path: injected events -> poll -> records, and the pad's rumble.
TEST_F(InputFixture, InjectedEventsReachTheRecords)
{
    // The pad is connected before InputInit so that initialisation finds it; the value is its
    // number of buttons.
    ASSERT_EQ(PlatInputInject("pad0", "connect", 12), 1);
    ASSERT_EQ(InputInit(0, 0), 0);
    EXPECT_EQ(JoystickCount, 1);
    // Keyboard, mouse and the one pad.
    EXPECT_EQ(InputDeviceCount, 3);
    EXPECT_EQ(JoystickButtonCount[0], 12);
    // default file: player 3 is joystick 1, player 4 (joystick 2, missing) the keyboard
    EXPECT_EQ(PlayerDeviceTable[2].kind, INPUT_DEVICE_JOYSTICK);
    EXPECT_EQ(PlayerDeviceTable[3].kind, INPUT_DEVICE_KEYBOARD);
    EXPECT_EQ(PlatInputInject("key", "A", 1), 1);
    EXPECT_EQ(PlatInputInject("pad0", "x", 0), 1);
    EXPECT_EQ(PlatInputInject("pad0", "button1", 1), 1);
    EXPECT_EQ(PlatInputInject("mouse", "x", 10), 1);
    // Injection returns 0 for a device or control that does not exist, and 1 when the event is
    // accepted.
    EXPECT_EQ(PlatInputInject("pad9", "x", 0), 0);
    EXPECT_EQ(PlatInputInject("mouse", "button4", 1), 0);
    InputUpdate();
    EXPECT_EQ(ControlRecords[0].accelerate, 255);     // keyboard player 1
    EXPECT_EQ(ControlRecords[1].right, 20);           // mouse player 2
    EXPECT_EQ(ControlRecords[2].left, 254);           // pad player 3
    EXPECT_EQ(ControlRecords[2].accelerate, 255);
    EXPECT_EQ(ControlRecords[3].accelerate, 255);     // player 4 on the keyboard too
    // the pad player's rumble request goes to the pad once
    ControlRecords[2].rumbleAllowed = 1;
    SetControllerRumble(2, 128, 2, 2);
    InputUpdate();
    int low, high, ms;
    PlatInputPadLastRumble(0, &low, &high, &ms);
    // Multiplying by 257 spreads a byte over 16 bits exactly, since 255 * 257 is 65535.
    EXPECT_EQ(low, 128 * 257);
    EXPECT_EQ(ms, 100);
    // Sending the request clears it, so the next update does not start the rumble again.
    EXPECT_EQ(ControlRecords[2].rumbleKind, 0);
    // unplugged: the slot reads as released, nothing stays held
    PlatInputInject("pad0", "connect", 0);
    InputUpdate();
    EXPECT_EQ(ControlRecords[2].left, 0);
    EXPECT_EQ(ControlRecords[2].accelerate, 0);
    // The mouse moved once, before the first update. The two updates since then took 20 to 18 and
    // then 16.
    EXPECT_EQ(ControlRecords[1].right, 16);
}

// A script line names the frame it acts in: frame 0 at InputInit, frame n at the nth InputUpdate
// after it. Frame numbers may not go backwards.
TEST_F(InputFixture, ScriptPlaysEventsByFrame)
{
    std::string path = std::string(folder) + "/script.txt";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("# a comment\n"
          "0 pad1 connect 10\n"
          "2 key F1 1   # trailing comment\n"
          "3 key F1 0\n"
          "3 nosuch thing 1\n"        // refused
          "1 key A 1\n"               // before the line above: refused
          "4 key Left\n"              // too few words: refused
          "4 pad1 pov0 9000\n",
          f);
    fclose(f);
    // Four lines are accepted: the pad's connection, the press and release of F1, and the hat.
    // Comments and refused lines do not count, and a refused line does not stop the rest from
    // loading.
    ASSERT_EQ(PlatInputScriptLoad(path.c_str()), 4);
    ASSERT_EQ(InputInit(0, 0), 0);
    // The count reaches up to the highest connected slot, so pad 1 alone gives 2.
    EXPECT_EQ(JoystickCount, 2);   // frame 0 lines act at opening
    // Indexed by frame number from 1, so element 0 stays unused.
    int f1[5];
    for (int frame = 1; frame <= 4; frame++) {
        InputUpdate();
        f1[frame] = ControlRecords[0].debugKey1;
    }
    EXPECT_EQ(f1[1], 0);
    EXPECT_EQ(f1[2], 1);
    EXPECT_EQ(f1[3], 0);
    // player 4 (joystick 2 in the default file) has the scripted pad; slot 0 is a hole
    EXPECT_EQ(PlayerDeviceTable[3].kind, INPUT_DEVICE_JOYSTICK);
    EXPECT_EQ(JoystickStates[1].pov[0], 9000u);
    EXPECT_EQ(ControlRecords[3].right, 255);
    JoystickState state;
    // Reading an empty slot reports failure but still fills in a resting state, so the caller gets
    // a centred stick and not leftovers.
    EXPECT_EQ(PlatInputReadPad(0, &state), 0);
    EXPECT_EQ(state.x, PLAT_AXIS_CENTRE);
    // A file that cannot be opened gives -1, which keeps it distinct from a count of accepted
    // lines.
    EXPECT_EQ(PlatInputScriptLoad("/nonexistent/script"), -1);
}

}  // namespace
