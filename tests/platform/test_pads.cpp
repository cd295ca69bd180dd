// Pads through SDL itself, with SDL's virtual joysticks standing in for
// hardware: a mapped controller's buttons, stick and d-pad, a raw joystick,
// pads plugged in and pulled out while they are read, and a pad already
// there when input opens.
#include <gtest/gtest.h>

#include "plat.h"

#include <SDL.h>
#include <stdlib.h>

namespace {

// Each test attaches a virtual device, sets its controls on the SDL side, and checks what
// PlatInputReadPad gives for slot 0. Values set on a virtual joystick take effect only at the next
// SDL update, so the tests poll between setting and reading. The fixture opens input before each
// test and closes it after, and the tests detach their own devices.
struct SdlPads : ::testing::Test {
    void SetUp() override
    {
        setenv("TARNWICK_VIDEO", "null", 1);
        // test_inputscript.cpp names its script file in this variable; an inherited one must not
        // take part here.
        unsetenv("TARNWICK_INPUT");
        PlatInputReset();
        ASSERT_EQ(PlatInputOpen(0), 1);
    }
    void TearDown() override
    {
        PlatInputClose();
        PlatInputReset();
    }
    static int Attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        SDL_VirtualJoystickDesc desc;
        // The callbacks and masks left unset must be null or zero; stack garbage there would be
        // called or read by SDL.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = (Uint16)type;
        desc.naxes = (Uint16)axes;
        desc.nbuttons = (Uint16)buttons;
        desc.nhats = (Uint16)hats;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    // SDL finds only joysticks that are already open, so a non-null result also proves that the
    // platform layer opened the device. No reference is taken, so there is nothing to close.
    static SDL_Joystick *Opened(int deviceIndex)
    {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    }
};

TEST_F(SdlPads, MappedControllerReadsAsTheClassicPad)
{
    // With every axis and button present, the SDL_CONTROLLER_ constants serve directly as the
    // virtual device's own numbers.
    int index = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    PlatInputPoll();
    ASSERT_TRUE(PlatInputPadAttached(0));
    EXPECT_EQ(PlatInputPadButtonCount(0), PLAT_PADBUTTON_COUNT);
    SDL_Joystick *j = Opened(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    PlatInputPoll();
    PlatPadState s;
    ASSERT_EQ(PlatInputReadPad(0, &s), 1);
    // SDL's signed range is moved to start at 0: -32768 reads as 0, and the untouched y axis as
    // the centre.
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, PLAT_AXIS_CENTRE);
    EXPECT_EQ(s.rz, PLAT_AXIS_MAX);
    EXPECT_NE(s.buttons[PLAT_PADBUTTON_SOUTH], 0);
    EXPECT_NE(s.buttons[PLAT_PADBUTTON_START], 0);
    // The trigger is an axis in SDL, yet it must show both as rz and as a button.
    EXPECT_NE(s.buttons[PLAT_PADBUTTON_RIGHTTRIGGER], 0);
    EXPECT_EQ(s.buttons[PLAT_PADBUTTON_WEST], 0);
    // Hundredths of a degree clockwise from up: right is 90 degrees, so 9000.
    EXPECT_EQ(s.pov[0], 9000u);
    EXPECT_EQ(s.pov[1], PLAT_POV_CENTRED);
    PlatInputPadRumble(0, 1000, 70000, 50);   // the virtual pad may or may not rumble
    int low, high, ms;
    PlatInputPadLastRumble(0, &low, &high, &ms);
    EXPECT_EQ(low, 1000);
    // 70000 is cut to 65535, the most a 16-bit motor strength holds.
    EXPECT_EQ(high, 65535);
    EXPECT_EQ(ms, 50);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(SdlPads, RawJoystickAndHotPlug)
{
    int index = Attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 20, 2);
    ASSERT_GE(index, 0) << SDL_GetError();
    PlatInputPoll();
    ASSERT_TRUE(PlatInputPadAttached(0));
    EXPECT_EQ(PlatInputPadButtonCount(0), 20);
    EXPECT_EQ(PlatInputPadPovCount(0), 2);
    SDL_Joystick *j = Opened(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, 1, 32767);
    SDL_JoystickSetVirtualButton(j, 17, 1);
    SDL_JoystickSetVirtualHat(j, 1, SDL_HAT_LEFTDOWN);
    PlatInputPoll();
    PlatPadState s;
    ASSERT_EQ(PlatInputReadPad(0, &s), 1);
    EXPECT_EQ(s.y, PLAT_AXIS_MAX);
    EXPECT_NE(s.buttons[17], 0);
    // Left and down lie at 270 and 180 degrees; halfway is 225, so 22500.
    EXPECT_EQ(s.pov[1], 22500u);
    // pulled out while held: the slot reads as released
    SDL_JoystickDetachVirtual(index);
    PlatInputPoll();
    EXPECT_FALSE(PlatInputPadAttached(0));
    // The failed read still fills s, which held the pressed button and full axis until now.
    EXPECT_EQ(PlatInputReadPad(0, &s), 0);
    EXPECT_EQ(s.buttons[17], 0);
    EXPECT_EQ(s.y, PLAT_AXIS_CENTRE);
    // plugged in again: it takes the free slot
    index = Attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 20, 2);
    ASSERT_GE(index, 0);
    PlatInputPoll();
    EXPECT_TRUE(PlatInputPadAttached(0));
    SDL_JoystickDetachVirtual(index);
}

TEST_F(SdlPads, PadThereAtOpeningIsFound)
{
    PlatInputClose();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);   // keeps the virtual pad alive across the reopen
    int index = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_EQ(PlatInputOpen(0), 1);
    // No poll comes first: the open itself must find the pad.
    EXPECT_EQ(PlatInputPadCount(), 1);
    SDL_Joystick *j = Opened(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    PlatInputPoll();
    PlatPadState s;
    ASSERT_EQ(PlatInputReadPad(0, &s), 1);
    EXPECT_EQ(s.x, 0);
    EXPECT_NE(s.buttons[PLAT_PADBUTTON_SOUTH], 0);
    SDL_JoystickDetachVirtual(index);
    PlatInputPoll();
    EXPECT_FALSE(PlatInputPadAttached(0));
    // Balances the SDL_InitSubSystem above, as SDL counts the starts of a subsystem.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
