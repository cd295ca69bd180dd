// input.h -- the control records the players and the computer drivers fill,
// and the polling of the input devices into them.
#ifndef INPUT_H
#define INPUT_H

#include <stdint.h>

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
    int32_t rumbleKind;
    int32_t rumbleExtra;
    uint8_t showPositionIcons;
    uint8_t pad2[7];
};
static_assert(sizeof(ControlRecord) == 48, "control record layout");

enum { CONTROL_RECORD_COUNT = 16 };

extern ControlRecord ControlRecords[CONTROL_RECORD_COUNT];
extern ControlRecord PreviousControlRecords[CONTROL_RECORD_COUNT];
extern int32_t InputDeviceCount;

// Newly pressed this frame: set now, clear in the previous frame's copy.
#define CONTROL_NEW(racer, field) (ControlRecords[racer].field && !PreviousControlRecords[racer].field)

void InputUpdate(void);
void PadApplyDeadZones(void);
void RequestQuit(void);
void InputClearState(void);

#endif
