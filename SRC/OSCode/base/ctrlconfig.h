// ctrlconfig.h -- the controller file "controller.ini": a 712-byte image of
// named entries (each player's device, each device's fourteen bindings, the
// video mode), its defaults, the binding tables read from it and the whole-
// buffer file writer.
#ifndef CTRLCONFIG_H
#define CTRLCONFIG_H

#include <stdint.h>

enum {
    CONTROLLER_CONFIG_BYTES = 712,
    CONFIG_TERMINATOR_OFFSET = 708,
    CONFIG_NAME_BYTES = 32,
    BINDING_SLOTS = 14,
    BINDING_TABLE_COUNT = 6,
};

// Binding tables, by device index of the dialogs.
enum {
    BINDING_TABLE_KEYBOARD = 0, BINDING_TABLE_MOUSE = 1,
    BINDING_TABLE_JOY1 = 2, BINDING_TABLE_JOY2, BINDING_TABLE_JOY3, BINDING_TABLE_JOY4,
};

// Binding values: 0 none, 1..255 a key, 1000 + n button n of the table's device,
// 4000..4003 the stick directions (shown only).
enum {
    BINDING_NONE = 0,
    BINDING_KEY_MAX = 255,
    BINDING_BUTTON = 1000,
    BINDING_BUTTON_LAST = 1127,
    BINDING_STICK_LEFT = 4000, BINDING_STICK_RIGHT, BINDING_STICK_UP, BINDING_STICK_DOWN,
};

// Restore-defaults tables of the key-binding dialog.
enum { RESTORE_KEYBOARD = 0, RESTORE_MOUSE = 1, RESTORE_JOYSTICK = 2 };

extern uint8_t ControllerConfig[CONTROLLER_CONFIG_BYTES];
extern int32_t BindingTables[BINDING_TABLE_COUNT][BINDING_SLOTS];
extern const int32_t RestoreDefaultBindings[3][BINDING_SLOTS];
extern const int32_t MouseFallbackKeys[BINDING_SLOTS - 4];
extern const int32_t JoystickFallbackKeys[BINDING_SLOTS - 4];
// Entry names of the devices by device index: "Keyboard", "Mouse", "Joy1".."Joy4".
extern const char *const DeviceEntryNames[BINDING_TABLE_COUNT];
extern const char *const PlayerEntryNames[4];

// The built-in image, also written when the file is missing or unusable.
void ControllerConfigDefaults(uint8_t image[CONTROLLER_CONFIG_BYTES]);

// Reads TargetFolder/controller.ini (the defaults when it is missing, short
// or without the player entries, and then writes them; the defaults unwritten
// when the name is not a regular file, which is never waited on), fills
// PlayerDeviceTable and the binding tables, validates the button bindings and
// sets InputDeviceCount and VideoModeIndex. Returns the "Video" value.
int32_t LoadControllerConfig(void);
// The start-ups' load (game start-up's and every input start-up's): reads
// the file the first time in a run, as LoadControllerConfig does; later calls
// map the image in memory again (with the pads open then), so a start reads
// the file once. The set-up dialogs read it afresh as they open, to show what
// it holds. Returns the "Video" value.
int32_t LoadControllerConfigOnce(void);
// Forgets that the file was read: the next load reads it (a new run).
void ControllerConfigClearState(void);

// Value k of the named entry of the image; 0 (Get) or no change (Set) when the
// name is not in the image or the value would not lie before the terminator.
int32_t ControllerConfigGet(const char *name, int32_t k);
void ControllerConfigSet(const char *name, int32_t k, int32_t value);

// Button bindings of slots 4 to 13 that name a button the device lacks become
// the slot's fallback key (in memory only).
void ValidateJoystickBindings(void);

// 1 when a value read from the file is a binding value at all.
int BindingValueInRange(int32_t value);

// Writes size bytes to path; "w" modes write the whole file through the
// platform's writer (a temporary file and a rename), others append. 1 when
// everything was written.
int32_t WriteBufferToFile(const char *path, const char *mode, const void *buffer, int32_t size);
// The image to TargetFolder/controller.ini. 1 or 0 (also without a folder of
// generated files: the file is never written outside it).
int32_t WriteControllerConfig(void);

#endif
