// ctrlconfig.cpp -- the controller file: its image, defaults, named-entry
// access, loading into the device and binding tables, and writing it back.
#include "ctrlconfig.h"

#include "input.h"
#include "gamestate.h"
#include "misc.h"

#include "plat.h"

#include <stdio.h>
#include <string.h>

uint8_t ControllerConfig[CONTROLLER_CONFIG_BYTES];
int32_t BindingTables[BINDING_TABLE_COUNT][BINDING_SLOTS];

const char *const DeviceEntryNames[BINDING_TABLE_COUNT] = {"Keyboard", "Mouse", "Joy1", "Joy2", "Joy3", "Joy4"};
const char *const PlayerEntryNames[4] = {"Player1", "Player2", "Player3", "Player4"};

static const int32_t keyboardDefaults[BINDING_SLOTS] = {203, 205, 200, 208, 30, 44, 46, 57, 32, 25, 31, 45, 0, 0};
static const int32_t mouseDefaults[BINDING_SLOTS] = {4000, 4001, 4002, 4003, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
static const int32_t joystickDefaults[BINDING_SLOTS] = {4000, 4001, 4002, 4003, 1001, 1000, 1003, 1005, 1004, 1009, 1006, 1007, 1008, 1005};

const int32_t RestoreDefaultBindings[3][BINDING_SLOTS] = {
    {203, 205, 200, 208, 30, 44, 46, 57, 32, 25, 31, 45, 0, 0},
    {4000, 4001, 4002, 4003, 1000, 1001, 1003, 1005, 1004, 1009, 1006, 1007, 1008, 1005},
    {4000, 4001, 4002, 4003, 1001, 1000, 1003, 1005, 1004, 1009, 1006, 1007, 1008, 1005},
};

const int32_t MouseFallbackKeys[BINDING_SLOTS - 4] = {30, 44, 24, 38, 23, 25, 22, 45, 0, 0};
const int32_t JoystickFallbackKeys[BINDING_SLOTS - 4] = {30, 44, 46, 57, 32, 25, 31, 45, 0, 0};

// The image's entries in order: name offset, value count, default values.
struct ConfigEntry {
    const char *name;
    int offset;
    int count;
    const int32_t *defaults;
};

static const int32_t playerDefaults[4] = {1, 2, 3, 4};
static const int32_t videoDefault[1] = {1};

static const ConfigEntry configEntries[] = {
    {"Player1", 0, 1, &playerDefaults[0]},
    {"Player2", 36, 1, &playerDefaults[1]},
    {"Player3", 72, 1, &playerDefaults[2]},
    {"Player4", 108, 1, &playerDefaults[3]},
    {"Keyboard", 144, BINDING_SLOTS, keyboardDefaults},
    {"Mouse", 232, BINDING_SLOTS, mouseDefaults},
    {"Joy1", 320, BINDING_SLOTS, joystickDefaults},
    {"Joy2", 408, BINDING_SLOTS, joystickDefaults},
    {"Joy3", 496, BINDING_SLOTS, joystickDefaults},
    {"Joy4", 584, BINDING_SLOTS, joystickDefaults},
    {"Video", 672, 1, videoDefault},
};

static void PutInt32(uint8_t *at, int32_t value)
{
    uint32_t v = (uint32_t)value;
    at[0] = (uint8_t)v;
    at[1] = (uint8_t)(v >> 8);
    at[2] = (uint8_t)(v >> 16);
    at[3] = (uint8_t)(v >> 24);
}

static int32_t GetInt32(const uint8_t *at)
{
    return (int32_t)((uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24);
}

void ControllerConfigDefaults(uint8_t image[CONTROLLER_CONFIG_BYTES])
{
    memset(image, 0, CONTROLLER_CONFIG_BYTES);
    for (const ConfigEntry &e : configEntries) {
        memcpy(image + e.offset, e.name, strlen(e.name));
        for (int k = 0; k < e.count; k++)
            PutInt32(image + e.offset + CONFIG_NAME_BYTES + 4 * k, e.defaults[k]);
    }
    image[CONFIG_TERMINATOR_OFFSET] = '#';
}

// Offset of value k of the named entry, or -1. The scan walks 4-byte cells up
// to the terminator; a name must end inside the image, and the value must lie
// wholly before the terminator. An empty name names nothing.
static int ValueOffset(const char *name, int32_t k)
{
    if (!name || !name[0] || k < 0 || k >= BINDING_SLOTS)
        return -1;
    size_t length = strlen(name) + 1;
    for (int cell = 0; cell < CONFIG_TERMINATOR_OFFSET; cell += 4) {
        if (cell + length > CONFIG_TERMINATOR_OFFSET)
            return -1;
        if (memcmp(ControllerConfig + cell, name, length) != 0)
            continue;
        int at = cell + CONFIG_NAME_BYTES + 4 * k;
        return at + 4 <= CONFIG_TERMINATOR_OFFSET ? at : -1;
    }
    return -1;
}

int32_t ControllerConfigGet(const char *name, int32_t k)
{
    int at = ValueOffset(name, k);
    return at < 0 ? 0 : GetInt32(ControllerConfig + at);
}

void ControllerConfigSet(const char *name, int32_t k, int32_t value)
{
    int at = ValueOffset(name, k);
    if (at >= 0)
        PutInt32(ControllerConfig + at, value);
}

int BindingValueInRange(int32_t value)
{
    return (value >= 0 && value <= BINDING_KEY_MAX) ||
           (value >= BINDING_BUTTON && value <= BINDING_BUTTON_LAST) ||
           (value >= BINDING_STICK_LEFT && value <= BINDING_STICK_DOWN);
}

void ValidateJoystickBindings(void)
{
    for (int t = BINDING_TABLE_MOUSE; t < BINDING_TABLE_COUNT; t++) {
        int buttons = t == BINDING_TABLE_MOUSE ? PLAT_MOUSE_BUTTONS : JoystickButtonCount[t - BINDING_TABLE_JOY1];
        const int32_t *fallback = t == BINDING_TABLE_MOUSE ? MouseFallbackKeys : JoystickFallbackKeys;
        for (int slot = 4; slot < BINDING_SLOTS; slot++) {
            int32_t value = BindingTables[t][slot];
            if (value >= BINDING_BUTTON && value - BINDING_BUTTON >= buttons)
                BindingTables[t][slot] = fallback[slot - 4];
        }
    }
}

// TargetFolder/controller.ini; 0 without a folder of generated files (the
// file is never written outside the folders the command line names).
static int ConfigPath(char *path, int size)
{
    if (!TargetFolder[0]) {
        DebugPrintf("controller.ini: no folder of generated files (-T): the settings stay in memory\n");
        return 0;
    }
    return PlatPathJoin(path, size, TargetFolder, "controller.ini");
}

int32_t WriteBufferToFile(const char *path, const char *mode, const void *buffer, int32_t size)
{
    if (!path || !mode || (!buffer && size) || size < 0)
        return 0;
    if (mode[0] == 'w')
        return PlatFileWriteWhole(path, buffer, size);
    FILE *f = PlatFileOpen(path, mode);
    if (!f)
        return 0;
    int ok = size == 0 || fwrite(buffer, 1, (size_t)size, f) == (size_t)size;
    if (fclose(f) != 0)
        ok = 0;
    return ok;
}

int32_t WriteControllerConfig(void)
{
    char path[FOLDER_BYTES + 32];
    if (!ConfigPath(path, sizeof(path)))
        return 0;
    return WriteBufferToFile(path, "wb", ControllerConfig, CONTROLLER_CONFIG_BYTES);
}

enum { CONFIG_READ = 1, CONFIG_NONE = 0, CONFIG_FOREIGN = 2, CONFIG_LEAVE = -1 };

// Reads the file into the image: its first 712 bytes. CONFIG_READ; CONFIG_NONE
// for a missing or empty file (nothing to keep); CONFIG_FOREIGN for a file
// that cannot be read, is shorter than the image or has no player entries
// (not a controller file: random bytes of the right size would leave every
// player without a device), whose bytes are kept aside when the defaults
// replace it; CONFIG_LEAVE for a name that is not a regular file or cannot
// be examined (never opened so that it could wait, and not written over).
// Anything after the image, and the terminator cell itself, are left as the
// player's file has them: the entry scan stops at the terminator's offset
// whatever it holds.
static int ReadConfigFile(const char *path)
{
    int kind = PlatFileKind(path);
    if (kind == PLAT_FILE_MISSING) {
        DebugPrintf("controller.ini not found: writing the defaults\n");
        return CONFIG_NONE;
    }
    if (kind == PLAT_FILE_UNKNOWN) {
        DebugPrintf("%s cannot be examined (%s): using the defaults, the file is left as it is\n", path, PlatFileError());
        return CONFIG_LEAVE;
    }
    if (kind != PLAT_FILE_REGULAR) {
        DebugPrintf("controller.ini is not a regular file: using the defaults\n");
        return CONFIG_LEAVE;
    }
    FILE *f = PlatFileOpenRegular(path);
    if (!f) {
        DebugPrintf("%s cannot be read (%s): using the defaults\n", path, PlatFileError());
        return CONFIG_FOREIGN;
    }
    uint8_t image[CONTROLLER_CONFIG_BYTES];
    size_t got = fread(image, 1, sizeof(image), f);
    int failed = ferror(f);
    fclose(f);
    if (failed) {
        DebugPrintf("%s cannot be read (a read error): using the defaults\n", path);
        return CONFIG_FOREIGN;
    }
    if (got == 0) {
        DebugPrintf("controller.ini is empty: writing the defaults\n");
        return CONFIG_NONE;
    }
    if (got != CONTROLLER_CONFIG_BYTES) {
        DebugPrintf("controller.ini is shorter than %d bytes: using the defaults\n", CONTROLLER_CONFIG_BYTES);
        return CONFIG_FOREIGN;
    }
    static uint8_t kept[CONTROLLER_CONFIG_BYTES];
    memcpy(kept, ControllerConfig, sizeof(kept));
    memcpy(ControllerConfig, image, CONTROLLER_CONFIG_BYTES);
    for (const char *name : PlayerEntryNames) {
        if (ValueOffset(name, 0) < 0) {
            memcpy(ControllerConfig, kept, sizeof(kept));
            DebugPrintf("controller.ini holds no %s entry: not a controller file, using the defaults\n", name);
            return CONFIG_FOREIGN;
        }
    }
    return CONFIG_READ;
}

// Writes the defaults over a file that is not a controller file, its bytes
// kept beside it as controller.ini.bad (one copy, the next one replaces it;
// a file the game wrote itself is not kept, and leaves the copy as it is).
static void ReplaceForeignConfig(const char *path)
{
    char kept[1100];
    if (!PlatFileWriteWholeKeeping(path, ControllerConfig, CONTROLLER_CONFIG_BYTES, ".bad", kept, sizeof(kept)))
        DebugPrintf("controller.ini: the replaced file cannot be kept (%s): not written over\n", PlatFileError());
    else if (kept[0])
        DebugPrintf("controller.ini: the defaults written, the replaced file kept as %s\n", kept);
    else
        DebugPrintf("controller.ini: the defaults written over the game's own file\n");
}

// What an unusable binding value reads as: the fallback key of an action slot
// (for the keyboard its default key), the default of a direction slot.
static int32_t BindingFallback(int table, int slot)
{
    if (slot >= 4)
        return table == BINDING_TABLE_MOUSE ? MouseFallbackKeys[slot - 4] : JoystickFallbackKeys[slot - 4];
    if (table == BINDING_TABLE_KEYBOARD)
        return keyboardDefaults[slot];
    return table == BINDING_TABLE_MOUSE ? mouseDefaults[slot] : joystickDefaults[slot];
}

// Set once the file has been read in this run.
static int configFileRead;

void ControllerConfigClearState(void) { configFileRead = 0; }

// Maps the image into the device and binding tables, with the pads open now.
static int32_t ApplyControllerConfig(void)
{
    for (int p = 0; p < HUMAN_PLAYERS; p++) {
        int64_t v = ControllerConfigGet(PlayerEntryNames[p], 0);
        PlayerDevice *device = &PlayerDeviceTable[p];
        device->slot = 0;
        if (v >= 0 && v < 3)
            device->kind = (int32_t)v;
        else if (v >= 3 && v - 2 <= JoystickCount) {
            device->kind = INPUT_DEVICE_JOYSTICK;
            device->slot = (int32_t)(v - 3);
        } else {
            device->kind = INPUT_DEVICE_KEYBOARD;
        }
    }
    for (int t = 0; t < BINDING_TABLE_COUNT; t++)
        for (int k = 0; k < BINDING_SLOTS; k++) {
            int32_t value = ControllerConfigGet(DeviceEntryNames[t], k);
            BindingTables[t][k] = BindingValueInRange(value) ? value : BindingFallback(t, k);
        }
    ValidateJoystickBindings();
    InputDeviceCount = JoystickCount + 2;
    // taken as it stands: the video start-up maps it, and falls back to the
    // first full-screen mode only when the kit refuses what it names
    int32_t video = ControllerConfigGet("Video", 0);
    VideoModeIndex = video;
    return video;
}

int32_t LoadControllerConfig(void)
{
    char path[FOLDER_BYTES + 32];
    int named = ConfigPath(path, sizeof(path));
    int read = named ? ReadConfigFile(path) : CONFIG_NONE;
    if (read != CONFIG_READ) {
        ControllerConfigDefaults(ControllerConfig);
        if (named && read == CONFIG_NONE)
            WriteBufferToFile(path, "wb", ControllerConfig, CONTROLLER_CONFIG_BYTES);
        else if (named && read == CONFIG_FOREIGN)
            ReplaceForeignConfig(path);
    }
    configFileRead = 1;
    return ApplyControllerConfig();
}

int32_t LoadControllerConfigOnce(void)
{
    // what the game wrote since is in the image too: the dialogs write it whole
    return configFileRead ? ApplyControllerConfig() : LoadControllerConfig();
}
