// Cases the controller-dialog tests share, for the logic alone and for the
// dialogs shown through the dialog layer.
#ifndef CTRLDIALOG_CASES_H
#define CTRLDIALOG_CASES_H

#include "shell/ctrldialogs.h"

#include <stdint.h>

// Dialog 109 by the number of pads: the device left of the keyboard (the wrap)
// and whether the arrows of players 3 and 4 work.
struct DeviceCountCase {
    int joysticks;
    int leftOfKeyboard;
    int player3, player4;
};
static const DeviceCountCase deviceCountCases[] = {
    {1, 2, 1, 0},
    {2, 3, 1, 1},
    {4, 5, 1, 1},
};

// A binding value shown for the device ConfigDevice: its picture, and the
// name in its place (null: no name, or not checked when there is a picture).
struct KeyPictureCase {
    int device;
    int32_t value;
    int32_t picture;
    const char *name;
};
static const KeyPictureCase keyPictureCases[] = {
    {0, 30, 147, "A"}, {0, 57, 375, "Space"}, {0, 28, 176, "Return"}, {0, 203, 148, "Left"},
    {0, 205, 149, "Right"}, {0, 200, 150, "Up"}, {0, 208, 151, "Down"},
    {0, 1, PICTURE_NONE, nullptr}, {0, 59, PICTURE_NONE, nullptr}, {0, 42, PICTURE_NONE, nullptr},
    {0, 1002, PICTURE_NONE, nullptr}, {0, 4000, PICTURE_NONE, nullptr}, {0, 0, PICTURE_NONE, nullptr},
    {1, 4000, 224, "Stick Left"}, {1, 4001, 225, nullptr}, {1, 4002, 227, nullptr}, {1, 4003, 226, nullptr},
    {1, 1000, 228, "B1"}, {1, 1002, 232, "B3"}, {1, 1009, 230, "B10"},
    {3, 1010, PICTURE_NONE, nullptr}, {3, 1127, PICTURE_NONE, nullptr}, {3, 999, PICTURE_NONE, nullptr},
    {3, 30, 147, "A"}, {3, -5, PICTURE_NONE, nullptr},
};

#endif
