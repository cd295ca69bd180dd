// input.cpp -- control records. The devices are read here.
#include "input.h"

#include "mainloop.h"

#include <string.h>

// Keeps the control records of this frame and a copy of the frame before: InputUpdate overwrites
// the copy with the current records, and CONTROL_NEW compares the two to find a fresh press.
ControlRecord ControlRecords[CONTROL_RECORD_COUNT];
ControlRecord PreviousControlRecords[CONTROL_RECORD_COUNT];
int32_t InputDeviceCount;

void InputClearState(void)
{
    memset(ControlRecords, 0, sizeof(ControlRecords));
    memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
    InputDeviceCount = 1;
}

void InputUpdate(void)
{
    memcpy(PreviousControlRecords, ControlRecords, sizeof(ControlRecords));
}

void PadApplyDeadZones(void) {}

void RequestQuit(void)
{
    QuitRequested = 1;
}
