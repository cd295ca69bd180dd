// input.h -- the control records the players and the computer drivers fill,
// the input devices behind them, and the once-a-frame turn of each player's
// device into that player's record (keys, mouse, pad axes, hats and buttons),
// the dead-zone pass and the rumble requests. The controller file and the
// binding tables are in ctrlconfig.h.
#ifndef INPUT_H
#define INPUT_H

#include <stdint.h>

#include "plat_input.h"

// One racer's controls for one frame (48 bytes). Bytes 8 to 17 (fire to
// reverseCamera) are read by index by the menus and the power-ups.
struct ControlRecord {
    uint8_t left;             // 0 released .. 255 full
    uint8_t right;
    uint8_t up;
    uint8_t down;
    uint8_t accelerate;
    uint8_t brake;
    uint8_t secondAction;     // 255 while held
    uint8_t pad0;
    uint8_t fire;             // byte 8
    uint8_t pause;            // 9
    uint8_t confirm;          // 10
    uint8_t back;             // 11
    uint8_t menuLeft;         // 12
    uint8_t menuRight;        // 13
    uint8_t menuUp;           // 14
    uint8_t menuDown;         // 15
    uint8_t camera;           // 16
    uint8_t reverseCamera;    // 17
    uint8_t debugKey1;        // record 0 only: F1, F2, F3 held
    uint8_t debugKey2;
    uint8_t debugKey3;
    uint8_t pad1[3];
    int32_t rumbleAllowed;
    int32_t rumbleStrength;
    int32_t rumbleKind;       // 0 no request; the pad output takes a request and clears it
    int32_t rumbleExtra;
    uint8_t showPositionIcons;
    uint8_t pad2[7];
};
static_assert(sizeof(ControlRecord) == 48, "control record layout");

enum { CONTROL_RECORD_COUNT = 16, HUMAN_PLAYERS = 4, JOYSTICK_SLOTS = PLAT_PAD_SLOTS };

// Device kinds of PlayerDeviceTable.
enum InputDeviceKind { INPUT_DEVICE_NONE = 0, INPUT_DEVICE_KEYBOARD = 1, INPUT_DEVICE_MOUSE = 2, INPUT_DEVICE_JOYSTICK = 3 };

struct PlayerDevice {
    int32_t kind;             // InputDeviceKind
    int32_t slot;             // joystick slot 0..3; 0 for the other kinds
};

typedef PlatMouseState MouseStateRecord;
typedef PlatPadState JoystickState;

extern ControlRecord ControlRecords[CONTROL_RECORD_COUNT];
extern ControlRecord PreviousControlRecords[CONTROL_RECORD_COUNT];
extern int32_t InputDeviceCount;      // 2 + JoystickCount

extern uint8_t KeyboardState[PLAT_KEY_CODES];
extern MouseStateRecord MouseState;
extern JoystickState JoystickStates[JOYSTICK_SLOTS];
extern int32_t JoystickCount;
extern int32_t JoysticksFound;
extern int32_t MouseButtonCount;
extern int32_t JoystickButtonCount[JOYSTICK_SLOTS];
extern int32_t JoystickPovCount[JOYSTICK_SLOTS];
extern int32_t InputOwnWindow;
extern int32_t KeyboardOpen, MouseOpen;
extern PlayerDevice PlayerDeviceTable[HUMAN_PLAYERS];
extern int32_t MouseAccumulatorX, MouseAccumulatorY;
extern int32_t FogTuneDensityHeld, FogTuneTypeHeld, FogTuneStartHeld, FogTuneFarClipHeld;

// Debug overlay entries the input code watches.
enum { DEBUG_WATCH_MOUSE_Y = 12, DEBUG_WATCH_POV = 18 };

// Newly pressed this frame: set now, clear in the previous frame's copy.
#define CONTROL_NEW(racer, field) (ControlRecords[racer].field && !PreviousControlRecords[racer].field)

// Opens the keyboard, the mouse and the pads for a window (MainWindow or a
// dialog's) and reads the controller file. 0, or 1 when the input layer could
// not start.
int32_t InputInit(int32_t instance, int32_t window);
// Closes every device; JoystickCount becomes 0. Returns 0.
int32_t InputShutDown(void);
// Once a frame: poll, clear the fog-tuning flags, map players 0 to 3, then
// hand the rumble requests of pad players to their pads.
void InputUpdate(void);
void InputPollDevices(void);
void MapPlayerControls(int p);
// Dead zones and trigger rescale over racer records 0 to 7.
void PadApplyDeadZones(void);
void SetControllerRumble(int32_t kind, int32_t strength, int32_t extra, int32_t racer);
// Sends the pending rumble requests of the joystick players to their pads.
void InputRumbleOutput(void);
void RequestQuit(void);
// The records and device state zeroed (part of the game-state area).
void InputClearState(void);

// The device the key-binding dialog edits: 0 keyboard, 1 mouse, 2..5 joysticks 1 to 4.
extern int32_t ConfigDevice;
// The dialogs' capture read: the keyboard, and the mouse or pad ConfigDevice names.
void InputPollConfigDevice(void);

// 1 while a binding value is held for a device's table. buttons (count bytes)
// are the table's own device buttons, or null for the keyboard.
int BindingHeld(int32_t value, const uint8_t *buttons, int count);

#endif
