// A pad there when input opens drives the player the controller file gives
// it, and reads as released once it is pulled out.
#include "input_fixture.h"

namespace {

TEST_F(InputFixture, PadAtOpeningDrivesItsPlayer)
{
    PlatInputInject("pad0", "connect", PLAT_PADBUTTON_COUNT);
    ASSERT_EQ(InputInit(0, 0), 0);
    EXPECT_EQ(JoystickCount, 1);
    EXPECT_EQ(InputDeviceCount, 3);
    ASSERT_EQ(PlayerDeviceTable[2].kind, INPUT_DEVICE_JOYSTICK);   // the default file's player 3
    PlatInputInject("pad0", "x", 0);
    PlatInputInject("pad0", "button1", 1);   // the classic pad's button 1: accelerate
    InputUpdate();
    EXPECT_EQ(ControlRecords[2].left, 254);
    EXPECT_EQ(ControlRecords[2].accelerate, 255);
    PlatInputInject("pad0", "connect", 0);
    InputUpdate();
    EXPECT_EQ(ControlRecords[2].left, 0);
    EXPECT_EQ(ControlRecords[2].accelerate, 0);
}

}  // namespace
