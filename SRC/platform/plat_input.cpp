// plat_input.cpp -- keyboard, mouse and game pads over SDL2, and the timed
// input script of TARNWICK_INPUT.
#include "plat_input.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <SDL.h>
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

// ---------------------------------------------------------------------------
// Scan codes

struct KeyEntry {
    uint8_t code;
    SDL_Scancode scancode;
    const char *name;
};

// Searched from the top by code and by name, and walked at each poll to turn SDL's key states into
// codes. Each code and name must appear once, since a search stops at the first match.
static const KeyEntry keyTable[] = {
    {0x01, SDL_SCANCODE_ESCAPE, "Escape"},
    {0x02, SDL_SCANCODE_1, "1"}, {0x03, SDL_SCANCODE_2, "2"}, {0x04, SDL_SCANCODE_3, "3"},
    {0x05, SDL_SCANCODE_4, "4"}, {0x06, SDL_SCANCODE_5, "5"}, {0x07, SDL_SCANCODE_6, "6"},
    {0x08, SDL_SCANCODE_7, "7"}, {0x09, SDL_SCANCODE_8, "8"}, {0x0A, SDL_SCANCODE_9, "9"},
    {0x0B, SDL_SCANCODE_0, "0"}, {0x0C, SDL_SCANCODE_MINUS, "Minus"}, {0x0D, SDL_SCANCODE_EQUALS, "Equals"},
    {0x0E, SDL_SCANCODE_BACKSPACE, "Backspace"}, {0x0F, SDL_SCANCODE_TAB, "Tab"},
    {0x10, SDL_SCANCODE_Q, "Q"}, {0x11, SDL_SCANCODE_W, "W"}, {0x12, SDL_SCANCODE_E, "E"},
    {0x13, SDL_SCANCODE_R, "R"}, {0x14, SDL_SCANCODE_T, "T"}, {0x15, SDL_SCANCODE_Y, "Y"},
    {0x16, SDL_SCANCODE_U, "U"}, {0x17, SDL_SCANCODE_I, "I"}, {0x18, SDL_SCANCODE_O, "O"},
    {0x19, SDL_SCANCODE_P, "P"}, {0x1A, SDL_SCANCODE_LEFTBRACKET, "["}, {0x1B, SDL_SCANCODE_RIGHTBRACKET, "]"},
    {0x1C, SDL_SCANCODE_RETURN, "Return"}, {0x1D, SDL_SCANCODE_LCTRL, "Left Ctrl"},
    {0x1E, SDL_SCANCODE_A, "A"}, {0x1F, SDL_SCANCODE_S, "S"}, {0x20, SDL_SCANCODE_D, "D"},
    {0x21, SDL_SCANCODE_F, "F"}, {0x22, SDL_SCANCODE_G, "G"}, {0x23, SDL_SCANCODE_H, "H"},
    {0x24, SDL_SCANCODE_J, "J"}, {0x25, SDL_SCANCODE_K, "K"}, {0x26, SDL_SCANCODE_L, "L"},
    {0x27, SDL_SCANCODE_SEMICOLON, ";"}, {0x28, SDL_SCANCODE_APOSTROPHE, "'"}, {0x29, SDL_SCANCODE_GRAVE, "`"},
    {0x2A, SDL_SCANCODE_LSHIFT, "Left Shift"}, {0x2B, SDL_SCANCODE_BACKSLASH, "\\"},
    {0x2C, SDL_SCANCODE_Z, "Z"}, {0x2D, SDL_SCANCODE_X, "X"}, {0x2E, SDL_SCANCODE_C, "C"},
    {0x2F, SDL_SCANCODE_V, "V"}, {0x30, SDL_SCANCODE_B, "B"}, {0x31, SDL_SCANCODE_N, "N"},
    {0x32, SDL_SCANCODE_M, "M"}, {0x33, SDL_SCANCODE_COMMA, ","}, {0x34, SDL_SCANCODE_PERIOD, "."},
    {0x35, SDL_SCANCODE_SLASH, "/"}, {0x36, SDL_SCANCODE_RSHIFT, "Right Shift"},
    {0x37, SDL_SCANCODE_KP_MULTIPLY, "Num *"}, {0x38, SDL_SCANCODE_LALT, "Left Alt"},
    {0x39, SDL_SCANCODE_SPACE, "Space"}, {0x3A, SDL_SCANCODE_CAPSLOCK, "Caps Lock"},
    {0x3B, SDL_SCANCODE_F1, "F1"}, {0x3C, SDL_SCANCODE_F2, "F2"}, {0x3D, SDL_SCANCODE_F3, "F3"},
    {0x3E, SDL_SCANCODE_F4, "F4"}, {0x3F, SDL_SCANCODE_F5, "F5"}, {0x40, SDL_SCANCODE_F6, "F6"},
    {0x41, SDL_SCANCODE_F7, "F7"}, {0x42, SDL_SCANCODE_F8, "F8"}, {0x43, SDL_SCANCODE_F9, "F9"},
    {0x44, SDL_SCANCODE_F10, "F10"}, {0x45, SDL_SCANCODE_NUMLOCKCLEAR, "Num Lock"},
    {0x46, SDL_SCANCODE_SCROLLLOCK, "Scroll Lock"},
    {0x47, SDL_SCANCODE_KP_7, "Num 7"}, {0x48, SDL_SCANCODE_KP_8, "Num 8"}, {0x49, SDL_SCANCODE_KP_9, "Num 9"},
    {0x4A, SDL_SCANCODE_KP_MINUS, "Num -"}, {0x4B, SDL_SCANCODE_KP_4, "Num 4"}, {0x4C, SDL_SCANCODE_KP_5, "Num 5"},
    {0x4D, SDL_SCANCODE_KP_6, "Num 6"}, {0x4E, SDL_SCANCODE_KP_PLUS, "Num +"}, {0x4F, SDL_SCANCODE_KP_1, "Num 1"},
    {0x50, SDL_SCANCODE_KP_2, "Num 2"}, {0x51, SDL_SCANCODE_KP_3, "Num 3"}, {0x52, SDL_SCANCODE_KP_0, "Num 0"},
    {0x53, SDL_SCANCODE_KP_PERIOD, "Num ."}, {0x56, SDL_SCANCODE_NONUSBACKSLASH, "<>"},
    {0x57, SDL_SCANCODE_F11, "F11"}, {0x58, SDL_SCANCODE_F12, "F12"},
    {0x64, SDL_SCANCODE_F13, "F13"}, {0x65, SDL_SCANCODE_F14, "F14"}, {0x66, SDL_SCANCODE_F15, "F15"},
    {0x8D, SDL_SCANCODE_KP_EQUALS, "Num ="}, {0x9C, SDL_SCANCODE_KP_ENTER, "Num Enter"},
    {0x9D, SDL_SCANCODE_RCTRL, "Right Ctrl"}, {0xB5, SDL_SCANCODE_KP_DIVIDE, "Num /"},
    {0xB7, SDL_SCANCODE_PRINTSCREEN, "Print Screen"}, {0xB8, SDL_SCANCODE_RALT, "Right Alt"},
    {0xC5, SDL_SCANCODE_PAUSE, "Pause"}, {0xC7, SDL_SCANCODE_HOME, "Home"}, {0xC8, SDL_SCANCODE_UP, "Up"},
    {0xC9, SDL_SCANCODE_PAGEUP, "Page Up"}, {0xCB, SDL_SCANCODE_LEFT, "Left"}, {0xCD, SDL_SCANCODE_RIGHT, "Right"},
    {0xCF, SDL_SCANCODE_END, "End"}, {0xD0, SDL_SCANCODE_DOWN, "Down"}, {0xD1, SDL_SCANCODE_PAGEDOWN, "Page Down"},
    {0xD2, SDL_SCANCODE_INSERT, "Insert"}, {0xD3, SDL_SCANCODE_DELETE, "Delete"},
    {0xDB, SDL_SCANCODE_LGUI, "Left Win"}, {0xDC, SDL_SCANCODE_RGUI, "Right Win"},
    {0xDD, SDL_SCANCODE_APPLICATION, "Menu"},
};
enum { KEY_TABLE_COUNT = (int)(sizeof(keyTable) / sizeof(keyTable[0])) };

const char *PlatKeyName(int code)
{
    for (int i = 0; i < KEY_TABLE_COUNT; i++)
        if (keyTable[i].code == code)
            return keyTable[i].name;
    return nullptr;
}

// Reads a whole decimal number in [low, high]. 1 or 0.
static int ParseNumber(const char *text, long low, long high, long *out)
{
    // Empty text is refused here because strtol would read it as 0 with nothing left over.
    if (!text || !*text)
        return 0;
    // strtol reports overflow only through errno and does not clear it, so an old error would
    // otherwise refuse a good number. Text after the digits ("12x") fails on *end, and out is
    // written only on success.
    errno = 0;
    char *end = nullptr;
    long v = strtol(text, &end, 10);
    if (errno || *end || v < low || v > high)
        return 0;
    *out = v;
    return 1;
}

int PlatKeyFromName(const char *name)
{
    if (!name || !*name)
        return 0;
    long number;
    // Numbers are tried before names, so "57" is code 57 (0x39, Space). A number need not be in
    // keyTable, which lets a script press a code that no table row has. The upper limit matters
    // because ApplyEvent indexes virtualKeys with the result unchecked.
    if (ParseNumber(name, 1, 255, &number))
        return (int)number;
    for (int i = 0; i < KEY_TABLE_COUNT; i++)
        if (strcasecmp(keyTable[i].name, name) == 0)
            return keyTable[i].code;
    // names with a blank may be written with an underscore in scripts ("Num_7")
    char spaced[32];
    int n = 0;
    // Cut at 31 characters. Every name in the table is shorter, so a cut name cannot match by
    // accident.
    for (; name[n] && n < (int)sizeof(spaced) - 1; n++)
        spaced[n] = name[n] == '_' ? ' ' : name[n];
    spaced[n] = 0;
    for (int i = 0; i < KEY_TABLE_COUNT; i++)
        if (strcasecmp(keyTable[i].name, spaced) == 0)
            return keyTable[i].code;
    return 0;
}

// ---------------------------------------------------------------------------
// State

enum { SLOT_EMPTY = 0, SLOT_CONTROLLER, SLOT_JOYSTICK, SLOT_SCRIPTED };
enum { REFUSED_MAX = 16, PAD_NAME_BYTES = 64 };

// One pad position, real or scripted. An all-zero slot is an empty one, because SLOT_EMPTY is 0,
// but its state must still go through PadReleased before it is read, as zero is not the resting
// place of a stick.
struct PadSlot {
    int kind;
    SDL_GameController *controller;
    // For a mapped controller this handle belongs to controller and is only borrowed, so it must
    // not be closed by itself.
    SDL_Joystick *joystick;
    // SDL's number for this connection of the device, which stays the same while device indexes
    // shift. It means something only for real pads.
    SDL_JoystickID instance;
    int buttonCount;
    int povCount;
    PlatPadState state;        // the snapshot; for a scripted pad its held state
    char name[PAD_NAME_BYTES];
    // The last request after clamping, kept for PlatInputPadLastRumble whether or not a device
    // took it.
    int rumbleLow, rumbleHigh, rumbleMs;
};

static int inputOpen;
static int subsystemsStarted;
// One past the highest filled slot when input was opened. It stays fixed while pads come and go,
// so the count callers see does not change under them.
static int padCountAtOpen;
// Counts polls and is the clock that script events are timed by.
static int frameNumber;
static PadSlot pads[PLAT_PAD_SLOTS];
static SDL_JoystickID refused[REFUSED_MAX];
static int refusedCount;

// What readers get. It is rebuilt at each poll, so all reads between two polls agree.
static uint8_t keyboardSnapshot[PLAT_KEY_CODES];
// Keys held down by the script or by PlatInputInject. They stay down until another event releases
// them or PlatInputReset clears them.
static uint8_t virtualKeys[PLAT_KEY_CODES];
static PlatMouseState mouseSnapshot;
static uint8_t virtualMouseButtons[PLAT_MOUSE_BUTTONS];
static int32_t pendingMouse[3];        // scripted deltas waiting for the next poll
// Wheel notches counted by WheelWatch since the last poll.
static int32_t wheelAccumulated;

static void PadReleased(PlatPadState *state)
{
    memset(state, 0, sizeof(*state));
    state->x = state->y = state->rx = state->ry = PLAT_AXIS_CENTRE;
    for (int i = 0; i < PLAT_PAD_POVS; i++)
        state->pov[i] = PLAT_POV_CENTRED;
}

// ---------------------------------------------------------------------------
// Converting SDL readings

// A stick axis (-32768..32767) to 0..511 with the dead zone round 256.
int32_t PlatInputScaleStick(int value)
{
    // Raising -32768 to -32767 gives both directions the same magnitude, so the scaling below is
    // symmetric.
    if (value < -32767)
        value = -32767;
    int magnitude = value < 0 ? -value : value;
    int dead = 32767 * PLAT_AXIS_DEAD_ZONE / 10000;
    if (magnitude <= dead)
        return PLAT_AXIS_CENTRE;
    // Travel beyond the dead zone is stretched over the whole half range, so the value starts from
    // the centre without a jump at the zone's edge. Adding half the divisor rounds to the nearest.
    // At 32767 scaled is 256, which gives 256 + 256 = 512 and is cut to 511 below; at -32767 it
    // gives 0.
    int scaled = (int)(((int64_t)(magnitude - dead) * 256 + (32767 - dead) / 2) / (32767 - dead));
    int out = value < 0 ? PLAT_AXIS_CENTRE - scaled : PLAT_AXIS_CENTRE + scaled;
    if (out < 0)
        out = 0;
    if (out > PLAT_AXIS_MAX)
        out = PLAT_AXIS_MAX;
    return out;
}

// A trigger (0..32767) to 0..511.
static int32_t TriggerAxis(int value)
{
    if (value <= 0)
        return 0;
    // Full pull gives 511, and 16384 gives 255, as the division rounds down.
    return (int32_t)((int64_t)value * PLAT_AXIS_MAX / 32767);
}

// Directions to hundredths of a degree clockwise from up.
static uint32_t PovFromDirections(int up, int right, int down, int left)
{
    static const uint32_t table[3][3] = {
        // x = -1, 0, 1 ; rows y = 1 (up), 0, -1 (down)
        {31500, 0, 4500},
        {27000, PLAT_POV_CENTRED, 9000},
        {22500, 18000, 13500},
    };
    // Opposite directions cancel, so left and right together count as neither. Up with right gives
    // x = 1 and y = 1, which picks table[0][2], 4500.
    int x = (right ? 1 : 0) - (left ? 1 : 0);
    int y = (up ? 1 : 0) - (down ? 1 : 0);
    return table[1 - y][x + 1];
}

uint32_t PlatInputHatToPov(int hat)
{
    return PovFromDirections(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT);
}

// Indexed by this program's pad button number, so the order here decides which button a caller
// sees. The two invalid entries must stay at the trigger positions, which ReadController fills
// from the axes.
static const SDL_GameControllerButton controllerButtons[PLAT_PADBUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_BUTTON_INVALID,   // the triggers, read as axes
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_MISC1,
};
// In SDL's raw units, about a quarter of the full pull of 32767.
enum { TRIGGER_BUTTON_THRESHOLD = 8000 };

static void ReadController(PadSlot *slot)
{
    SDL_GameController *c = slot->controller;
    PlatPadState *s = &slot->state;
    // Starting from the released state clears buttons let go since the last poll, as the code
    // below only ever sets them.
    PadReleased(s);
    s->x = PlatInputScaleStick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    s->y = PlatInputScaleStick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    s->rx = PlatInputScaleStick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    s->ry = PlatInputScaleStick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    int left = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    int right = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s->z = TriggerAxis(left);
    s->rz = TriggerAxis(right);
    for (int b = 0; b < PLAT_PADBUTTON_COUNT; b++)
        if (controllerButtons[b] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, controllerButtons[b]))
            s->buttons[b] = 0x80;
    // A trigger is reported twice, as an axis in z or rz and as a button once it is pulled past
    // the threshold.
    if (left > TRIGGER_BUTTON_THRESHOLD)
        s->buttons[PLAT_PADBUTTON_LEFTTRIGGER] = 0x80;
    if (right > TRIGGER_BUTTON_THRESHOLD)
        s->buttons[PLAT_PADBUTTON_RIGHTTRIGGER] = 0x80;
    s->pov[0] = PovFromDirections(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP),
                                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                                  SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
}

static void ReadJoystick(PadSlot *slot)
{
    SDL_Joystick *j = slot->joystick;
    PlatPadState *s = &slot->state;
    PadReleased(s);
    // Raw axes are taken in the device's own order, since SDL has no mapping for them. Axes past
    // the eighth are ignored, and those the device lacks keep their released value.
    int32_t *axes[8] = {&s->x, &s->y, &s->z, &s->rx, &s->ry, &s->rz, &s->sliders[0], &s->sliders[1]};
    int axisCount = SDL_JoystickNumAxes(j);
    for (int a = 0; a < axisCount && a < 8; a++)
        *axes[a] = PlatInputScaleStick(SDL_JoystickGetAxis(j, a));
    // OpenPad has already limited povCount and buttonCount to the sizes of these arrays.
    for (int h = 0; h < slot->povCount; h++)
        s->pov[h] = PlatInputHatToPov(SDL_JoystickGetHat(j, h));
    for (int b = 0; b < slot->buttonCount; b++)
        if (SDL_JoystickGetButton(j, b))
            s->buttons[b] = 0x80;
}

// ---------------------------------------------------------------------------
// Pads coming and going

static void ClosePad(int index)
{
    PadSlot *slot = &pads[index];
    // Closing the controller also ends its borrowed joystick handle, hence the else: closing both
    // would release the joystick twice.
    if (slot->controller)
        SDL_GameControllerClose(slot->controller);
    else if (slot->joystick)
        SDL_JoystickClose(slot->joystick);
    memset(slot, 0, sizeof(*slot));
    PadReleased(&slot->state);
}

static int SlotOfInstance(SDL_JoystickID instance)
{
    // The kind is tested first because empty and scripted slots hold instance 0, which can also be
    // a real pad's number.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if ((pads[i].kind == SLOT_CONTROLLER || pads[i].kind == SLOT_JOYSTICK) && pads[i].instance == instance)
            return i;
    return -1;
}

static int FreeSlot(void)
{
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if (pads[i].kind == SLOT_EMPTY)
            return i;
    return -1;
}

static int WasRefused(SDL_JoystickID instance)
{
    for (int i = 0; i < refusedCount; i++)
        if (refused[i] == instance)
            return 1;
    return 0;
}

// Devices that would not open are not tried again each frame; the list is a
// ring, so the oldest refusal is forgotten first.
static void Refuse(SDL_JoystickID instance)
{
    static int next;
    refused[next] = instance;
    next = (next + 1) % REFUSED_MAX;
    if (refusedCount < REFUSED_MAX)
        refusedCount++;
}

// Opens device index into a free slot: as a mapped controller when SDL knows
// it, else as a raw joystick.
static void OpenPad(int deviceIndex)
{
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // NoticePads offers every device at each poll, so this is where pads already open, and those
    // that failed before, are passed over.
    if (instance < 0 || SlotOfInstance(instance) >= 0 || WasRefused(instance))
        return;
    int index = FreeSlot();
    if (index < 0)
        return;
    PadSlot *slot = &pads[index];
    memset(slot, 0, sizeof(*slot));
    if (SDL_IsGameController(deviceIndex)) {
        slot->controller = SDL_GameControllerOpen(deviceIndex);
        if (slot->controller) {
            slot->kind = SLOT_CONTROLLER;
            // Keeping the joystick handle lets NoticePads ask both kinds of real pad in the same
            // way whether they are still attached.
            slot->joystick = SDL_GameControllerGetJoystick(slot->controller);
            slot->buttonCount = PLAT_PADBUTTON_COUNT;
            slot->povCount = 1;
            const char *name = SDL_GameControllerName(slot->controller);
            snprintf(slot->name, sizeof(slot->name), "%s", name ? name : "controller");
        }
    }
    // Reached for a device without a mapping and also when opening a mapped one failed, so such a
    // pad still gets a second chance as a raw joystick.
    if (!slot->kind) {
        slot->joystick = SDL_JoystickOpen(deviceIndex);
        if (slot->joystick) {
            slot->kind = SLOT_JOYSTICK;
            int buttons = SDL_JoystickNumButtons(slot->joystick);
            int hats = SDL_JoystickNumHats(slot->joystick);
            // Limited at both ends: SDL gives a negative count on error, and a larger count would
            // make ReadJoystick write past the state arrays.
            slot->buttonCount = buttons < 0 ? 0 : buttons > PLAT_PAD_BUTTONS ? PLAT_PAD_BUTTONS : buttons;
            slot->povCount = hats < 0 ? 0 : hats > PLAT_PAD_POVS ? PLAT_PAD_POVS : hats;
            const char *name = SDL_JoystickName(slot->joystick);
            snprintf(slot->name, sizeof(slot->name), "%s", name ? name : "joystick");
        }
    }
    if (!slot->kind) {
        fprintf(stderr, "input: pad %d could not be opened: %s\n", (int)instance, SDL_GetError());
        // Remembering the failure keeps the message from being printed again at every poll. The
        // slot is then put back to empty for the next device.
        Refuse(instance);
        memset(slot, 0, sizeof(*slot));
        PadReleased(&slot->state);
        return;
    }
    slot->instance = instance;
    PadReleased(&slot->state);
    fprintf(stderr, "input: pad slot %d: %s (%s, %d buttons, %d hats)\n", index, slot->name,
            slot->kind == SLOT_CONTROLLER ? "mapped" : "raw", slot->buttonCount, slot->povCount);
}

static void NoticePads(void)
{
    if (!subsystemsStarted)
        return;
    // Removed pads are closed before new ones are looked for, so a slot freed here can be filled
    // in the same pass.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++) {
        if (pads[i].kind != SLOT_CONTROLLER && pads[i].kind != SLOT_JOYSTICK)
            continue;
        if (!SDL_JoystickGetAttached(pads[i].joystick)) {
            fprintf(stderr, "input: pad slot %d removed\n", i);
            ClosePad(i);
        }
    }
    int count = SDL_NumJoysticks();
    // Ends early once the slots are full, since OpenPad could do nothing with the other devices.
    for (int d = 0; d < count && FreeSlot() >= 0; d++)
        OpenPad(d);
}

// SDL calls this for each event as it enters the queue, so notches are counted without taking the
// event from other readers. SDL ignores the value returned by a watch.
static int WheelWatch(void *, SDL_Event *event)
{
    if (event->type == SDL_MOUSEWHEEL)
        wheelAccumulated += event->wheel.y;
    return 0;
}

// ---------------------------------------------------------------------------
// Script and injected events

enum { DEVICE_KEY = 0, DEVICE_MOUSE, DEVICE_PAD };
// The first three double as indexes into pendingMouse, so they must stay 0 to 2. Mouse button 1 is
// control 4.
enum { MOUSE_X = 0, MOUSE_Y, MOUSE_Z, MOUSE_BUTTON };                 // MOUSE_BUTTON + n
// The ranges must not overlap, and ApplyPadEvent tests them from the highest down. Control 10 is
// pov1, and control 13 is button0.
enum { PAD_CONNECT = 0, PAD_AXIS = 1, PAD_POV = 9, PAD_BUTTON = 13 };  // axes 0..7, povs 0..3, buttons 0..127
enum { SCRIPT_EVENTS_MAX = 8192, SCRIPT_LINE_BYTES = 256 };

// One change of one control, from the script or injected. What control means depends on device: a
// key code, a MOUSE_ number or a PAD_ number; pad is used only for DEVICE_PAD.
struct InputEvent {
    int32_t frame;
    uint8_t device;
    uint8_t pad;
    int16_t control;
    int32_t value;
};

static InputEvent *scriptEvents;     // allocated once when a script is loaded
static int scriptCount;
// The next event to play. Everything before it has been applied, so it only moves forward until a
// load or a reset.
static int scriptNext;
// Set once the INPUT setting has been dealt with, so opening input again does not start the script
// over.
static int scriptTried;

// The order must match the axes arrays in ReadJoystick and ApplyPadEvent, because a place in this
// list is used as the axis number. The mouse uses the first three.
static const char *const axisNames[8] = {"x", "y", "z", "rx", "ry", "rz", "slider0", "slider1"};

// "name" followed by a number in [0, limit): the number, else -1.
static int IndexedName(const char *text, const char *name, int limit)
{
    // "button12" with the name "button" leaves "12" for ParseNumber. A bare "button" leaves
    // nothing and gives -1, as does a number at or above the limit.
    size_t n = strlen(name);
    if (strncasecmp(text, name, n) != 0)
        return -1;
    long index;
    if (!ParseNumber(text + n, 0, limit - 1, &index))
        return -1;
    return (int)index;
}

// Turns the two words into the event's device, pad and control, leaving frame and value to the
// caller. On 0 the event may be partly filled and must be dropped.
static int ParseControl(const char *device, const char *control, InputEvent *event)
{
    if (!device || !control)
        return 0;
    if (strcasecmp(device, "key") == 0) {
        int code = PlatKeyFromName(control);
        if (!code)
            return 0;
        event->device = DEVICE_KEY;
        event->control = (int16_t)code;
        return 1;
    }
    if (strcasecmp(device, "mouse") == 0) {
        event->device = DEVICE_MOUSE;
        for (int a = 0; a < 3; a++)
            if (strcasecmp(control, axisNames[a]) == 0) {
                event->control = (int16_t)(MOUSE_X + a);
                return 1;
            }
        int b = IndexedName(control, "button", PLAT_MOUSE_BUTTONS);
        if (b < 0)
            return 0;
        event->control = (int16_t)(MOUSE_BUTTON + b);
        return 1;
    }
    int pad = IndexedName(device, "pad", PLAT_PAD_SLOTS);
    if (pad < 0)
        return 0;
    event->device = DEVICE_PAD;
    event->pad = (uint8_t)pad;
    if (strcasecmp(control, "connect") == 0) {
        event->control = PAD_CONNECT;
        return 1;
    }
    for (int a = 0; a < 8; a++)
        if (strcasecmp(control, axisNames[a]) == 0) {
            event->control = (int16_t)(PAD_AXIS + a);
            return 1;
        }
    int pov = IndexedName(control, "pov", PLAT_PAD_POVS);
    if (pov >= 0) {
        event->control = (int16_t)(PAD_POV + pov);
        return 1;
    }
    int button = IndexedName(control, "button", PLAT_PAD_BUTTONS);
    if (button < 0)
        return 0;
    event->control = (int16_t)(PAD_BUTTON + button);
    return 1;
}

static int32_t Clamp(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : v > high ? high : v;
}

static void ApplyPadEvent(const InputEvent *event)
{
    PadSlot *slot = &pads[event->pad];
    if (event->control == PAD_CONNECT) {
        // A slot taken by hardware is left alone: overwriting it would lose the SDL handle without
        // closing it.
        if (slot->kind == SLOT_CONTROLLER || slot->kind == SLOT_JOYSTICK) {
            fprintf(stderr, "input script: pad%d is a real pad\n", event->pad);
            return;
        }
        // Any connect event starts from a clean slot, so connecting twice also lets go of
        // everything held. The value is the number of buttons: 12 makes a pad with 12, while 0 or
        // less unplugs it.
        memset(slot, 0, sizeof(*slot));
        PadReleased(&slot->state);
        if (event->value > 0) {
            slot->kind = SLOT_SCRIPTED;
            slot->buttonCount = Clamp(event->value, 0, PLAT_PAD_BUTTONS);
            slot->povCount = 1;
            snprintf(slot->name, sizeof(slot->name), "scripted pad %d", event->pad);
        }
        return;
    }
    // Scripted changes reach only a pad that was connected by script. A real pad's state is
    // rebuilt from the hardware at each poll anyway.
    if (slot->kind != SLOT_SCRIPTED)
        return;
    PlatPadState *s = &slot->state;
    if (event->control >= PAD_BUTTON) {
        s->buttons[event->control - PAD_BUTTON] = event->value ? 0x80 : 0;
    } else if (event->control >= PAD_POV) {
        // Any negative value centres the hat. Others are an angle in hundredths of a degree, at
        // most 35999, one step short of a full turn.
        uint32_t pov = event->value < 0 ? PLAT_POV_CENTRED : (uint32_t)Clamp(event->value, 0, 35999);
        s->pov[event->control - PAD_POV] = pov;
    } else {
        int32_t *axes[8] = {&s->x, &s->y, &s->z, &s->rx, &s->ry, &s->rz, &s->sliders[0], &s->sliders[1]};
        *axes[event->control - PAD_AXIS] = Clamp(event->value, 0, PLAT_AXIS_MAX);
    }
}

static void ApplyEvent(const InputEvent *event)
{
    switch (event->device) {
    case DEVICE_KEY:
        virtualKeys[event->control] = event->value ? 0x80 : 0;
        break;
    case DEVICE_MOUSE:
        // Buttons are held until changed, but movement is added up: two x events of 5 within one
        // poll move the mouse by 10. Clamping each event keeps the sum small.
        if (event->control >= MOUSE_BUTTON)
            virtualMouseButtons[event->control - MOUSE_BUTTON] = event->value ? 0x80 : 0;
        else
            pendingMouse[event->control] += Clamp(event->value, -100000, 100000);
        break;
    case DEVICE_PAD:
        ApplyPadEvent(event);
        break;
    default:
        break;
    }
}

// Takes the same way as a script line, but at once. A scripted pad shows the change to the next
// read, while keys and the mouse show it only after the next poll copies them into the snapshots.
int PlatInputInject(const char *device, const char *control, int value)
{
    InputEvent event;
    memset(&event, 0, sizeof(event));
    if (!ParseControl(device, control, &event))
        return 0;
    event.value = value;
    ApplyEvent(&event);
    return 1;
}

static void ScriptError(const char *path, int line, const char *what)
{
    fprintf(stderr, "input script: %s line %d: %s\n", path, line, what);
}

// Replaces the loaded events with those of the file and gives their number, or -1 when it cannot
// be read. A bad line is reported and skipped, so one mistake does not lose the rest of the
// script.
int PlatInputScriptLoad(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "input script: cannot read %s\n", path);
        return -1;
    }
    // The buffer has its full size from the start and is used again by later loads, so reading
    // needs no growth, only the count check below.
    if (!scriptEvents)
        scriptEvents = (InputEvent *)malloc(sizeof(InputEvent) * SCRIPT_EVENTS_MAX);
    if (!scriptEvents) {
        fclose(f);
        return -1;
    }
    // Done only after the file is open and the buffer exists, so a failed load leaves the earlier
    // script in place.
    scriptCount = scriptNext = 0;
    char text[SCRIPT_LINE_BYTES];
    int line = 0;
    int32_t lastFrame = 0;
    while (fgets(text, sizeof(text), f)) {
        line++;
        size_t length = strlen(text);
        // A full buffer without a line end means that fgets stopped in the middle of a line. The
        // rest is read away, as it would otherwise be taken for a line of its own.
        if (length == sizeof(text) - 1 && text[length - 1] != '\n') {
            ScriptError(path, line, "line too long");
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {}
            continue;
        }
        char *hash = strchr(text, '#');
        if (hash)
            *hash = 0;
        // One more than the four wanted, so that a surplus word is seen: "10 key Space 1 x" counts
        // 5 and is refused instead of losing its end silently.
        char *words[5];
        int count = 0;
        for (char *w = strtok(text, " \t\r\n"); w && count < 5; w = strtok(nullptr, " \t\r\n"))
            words[count++] = w;
        if (count == 0)
            continue;
        InputEvent event;
        memset(&event, 0, sizeof(event));
        long frame, value;
        if (count != 4) {
            ScriptError(path, line, "want FRAME DEVICE CONTROL VALUE");
            continue;
        }
        // Frames may repeat but not go back, because PlayScriptUpTo stops at the first event that
        // lies ahead. Only accepted lines move lastFrame, so a refused line cannot shut out those
        // after it.
        if (!ParseNumber(words[0], 0, 100000000, &frame) || frame < lastFrame) {
            ScriptError(path, line, "frame not a number or before the line above");
            continue;
        }
        if (!ParseControl(words[1], words[2], &event)) {
            ScriptError(path, line, "unknown device or control");
            continue;
        }
        if (!ParseNumber(words[3], -1000000, 1000000, &value)) {
            ScriptError(path, line, "value not a number");
            continue;
        }
        if (scriptCount >= SCRIPT_EVENTS_MAX) {
            ScriptError(path, line, "too many events; the rest are ignored");
            break;
        }
        event.frame = (int32_t)frame;
        event.value = (int32_t)value;
        lastFrame = event.frame;
        scriptEvents[scriptCount++] = event;
    }
    fclose(f);
    return scriptCount;
}

static void PlayScriptUpTo(int frame)
{
    // Plays all events due, not just those of this very frame, so events of frames already past
    // when the script was loaded are still applied in order.
    while (scriptNext < scriptCount && scriptEvents[scriptNext].frame <= frame)
        ApplyEvent(&scriptEvents[scriptNext++]);
}

void PlatInputReset(void)
{
    memset(virtualKeys, 0, sizeof(virtualKeys));
    memset(virtualMouseButtons, 0, sizeof(virtualMouseButtons));
    memset(pendingMouse, 0, sizeof(pendingMouse));
    memset(keyboardSnapshot, 0, sizeof(keyboardSnapshot));
    memset(&mouseSnapshot, 0, sizeof(mouseSnapshot));
    // Real pads keep their slots and open handles; only scripted and empty slots are cleared.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if (pads[i].kind == SLOT_SCRIPTED || pads[i].kind == SLOT_EMPTY) {
            memset(&pads[i], 0, sizeof(pads[i]));
            PadReleased(&pads[i].state);
        }
    scriptCount = scriptNext = 0;
    // Counts as tried, so the next PlatInputOpen does not load the script of the INPUT setting
    // after a reset.
    scriptTried = 1;
    frameNumber = 0;
}

// ---------------------------------------------------------------------------
// Open, poll, read

int PlatInputOpen(int grabMouse)
{
    if (!PlatInit())
        return 0;
    if (!scriptTried) {
        scriptTried = 1;
        // Gives empty slots their centred sticks before a script or a reader can reach them.
        for (int i = 0; i < PLAT_PAD_SLOTS; i++)
            if (pads[i].kind == SLOT_EMPTY)
                PadReleased(&pads[i].state);
        const char *script = PlatSetting("INPUT");
        if (script && PlatInputScriptLoad(script) >= 0)
            fprintf(stderr, "input: playing %d events from %s\n", scriptCount, script);
    }
    if (inputOpen)
        return 1;
    // Both hints are given before the joystick subsystem starts, so that it runs under them from
    // its first event.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // the pads are updated by PlatInputPoll itself (UpdatePads), not by every pump
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Pads are optional: on failure the keyboard, the mouse and scripted pads still work, and the
    // open succeeds. subsystemsStarted then keeps the pad code from calling SDL.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
        subsystemsStarted = 1;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
            fprintf(stderr, "input: no force feedback: %s\n", SDL_GetError());
    } else {
        fprintf(stderr, "input: no game pads: %s\n", SDL_GetError());
    }
    SDL_AddEventWatch(WheelWatch, nullptr);
    SDL_Window *window = (SDL_Window *)PlatWindowHandle();
    if (grabMouse && !PlatHeadless() && window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetRelativeMouseMode(SDL_TRUE);
    int discard;
    // Reading the relative state also clears it, so movement from before the open does not show up
    // in the first poll.
    SDL_GetRelativeMouseState(&discard, &discard);
    wheelAccumulated = 0;
    inputOpen = 1;
    // Events already due come before the look for hardware, so a pad the script connects at frame
    // 0 gets its slot first, and real pads take those left.
    PlayScriptUpTo(frameNumber);
    NoticePads();
    padCountAtOpen = 0;
    // Holes count too: with slots 0 and 2 filled the result is 3, so a caller going through the
    // count reaches every pad.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if (pads[i].kind != SLOT_EMPTY)
            padCountAtOpen = i + 1;
    return 1;
}

void PlatInputClose(void)
{
    if (!inputOpen)
        return;
    // Pad handles must be closed before their subsystem is shut down. Scripted pads, held virtual
    // keys and the frame number outlive a close, so a later open goes on from there.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if (pads[i].kind == SLOT_CONTROLLER || pads[i].kind == SLOT_JOYSTICK)
            ClosePad(i);
    SDL_DelEventWatch(WheelWatch, nullptr);
    if (!PlatHeadless())
        SDL_SetRelativeMouseMode(SDL_FALSE);
    if (subsystemsStarted)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    subsystemsStarted = 0;
    refusedCount = 0;
    padCountAtOpen = 0;
    inputOpen = 0;
}

int PlatInputIsOpen(void) { return inputOpen; }

// SDL's look for pads plugged in or out costs a system call or two a look.
// With a window, or with a pad open, it looks at every poll; headless with
// no pad, once a second of frames (a pad plugged in then is still noticed).
static void UpdatePads(void)
{
    enum { HEADLESS_LOOK_EVERY = 60 };
    if (!subsystemsStarted)
        return;
    int anyOpen = 0;
    for (int i = 0; i < PLAT_PAD_SLOTS; i++)
        if (pads[i].kind == SLOT_CONTROLLER || pads[i].kind == SLOT_JOYSTICK)
            anyOpen = 1;
    // Headless with no pad, this looks at frames 1, 61, 121 and so on. The remainder is 1, not 0,
    // so that the first poll after the start already looks.
    if (anyOpen || !PlatHeadless() || frameNumber % HEADLESS_LOOK_EVERY == 1)
        SDL_JoystickUpdate();
}

int PlatInputPoll(void)
{
    // Time and script go on while input is closed, so script frames keep counting polls whether or
    // not the devices are open.
    frameNumber++;
    PlayScriptUpTo(frameNumber);
    if (!inputOpen)
        return frameNumber;
    // The order matters: pumping brings in keys, mouse and wheel, UpdatePads refreshes what SDL
    // knows of the pads, and NoticePads then opens or closes them before their state is read
    // below.
    SDL_PumpEvents();
    PlatEventsPumped();
    UpdatePads();
    NoticePads();
    int count = 0;
    const Uint8 *keys = SDL_GetKeyboardState(&count);
    // Held virtual keys are laid down first and real ones added on top, so a key counts as pressed
    // when either source holds it. A real release does not undo a scripted press.
    for (int i = 0; i < PLAT_KEY_CODES; i++)
        keyboardSnapshot[i] = virtualKeys[i];
    for (int i = 0; i < KEY_TABLE_COUNT; i++)
        if (keys && (int)keyTable[i].scancode < count && keys[keyTable[i].scancode])
            keyboardSnapshot[keyTable[i].code] = 0x80;
    int dx = 0, dy = 0;
    // Gives the movement since the last call and starts again from zero.
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    mouseSnapshot.x = dx + pendingMouse[0];
    mouseSnapshot.y = dy + pendingMouse[1];
    // A notch counts 120, the Windows wheel unit, so two notches up give 240. Scripted z values
    // are added as they stand and must already be in that unit.
    mouseSnapshot.z = wheelAccumulated * 120 + pendingMouse[2];
    wheelAccumulated = 0;
    // Movement is used up by one poll, unlike virtual keys and buttons, which stay held.
    memset(pendingMouse, 0, sizeof(pendingMouse));
    // The order sets the button numbers: left 0, right 1, middle 2, and the first extra button 3.
    static const Uint32 masks[PLAT_MOUSE_BUTTONS] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int b = 0; b < PLAT_MOUSE_BUTTONS; b++)
        mouseSnapshot.buttons[b] = ((buttons & masks[b]) || virtualMouseButtons[b]) ? 0x80 : 0;
    // Scripted pads are passed over because their state is itself the held one; clearing it here
    // would let go of all their controls.
    for (int i = 0; i < PLAT_PAD_SLOTS; i++) {
        if (pads[i].kind == SLOT_CONTROLLER)
            ReadController(&pads[i]);
        else if (pads[i].kind == SLOT_JOYSTICK)
            ReadJoystick(&pads[i]);
    }
    return frameNumber;
}

int PlatInputReadKeyboard(uint8_t state[PLAT_KEY_CODES])
{
    if (!inputOpen)
        return 0;
    memcpy(state, keyboardSnapshot, PLAT_KEY_CODES);
    return 1;
}

int PlatInputReadMouse(PlatMouseState *state)
{
    if (!inputOpen)
        return 0;
    *state = mouseSnapshot;
    // Movement is handed out once: a second read before the next poll gets the same buttons but no
    // motion. Movement nobody read is replaced by the next poll, not added to it.
    mouseSnapshot.x = mouseSnapshot.y = mouseSnapshot.z = 0;
    return 1;
}

static int ValidSlot(int slot) { return slot >= 0 && slot < PLAT_PAD_SLOTS; }

int PlatInputReadPad(int slot, PlatPadState *state)
{
    if (!ValidSlot(slot) || !inputOpen || pads[slot].kind == SLOT_EMPTY) {
        // The caller gets a centred pad even on failure, so it can use state without testing the
        // result. The keyboard and mouse reads leave theirs untouched instead.
        PadReleased(state);
        return 0;
    }
    *state = pads[slot].state;
    return 1;
}

int PlatInputPadCount(void) { return inputOpen ? padCountAtOpen : 0; }

// Does not ask whether input is open, so a scripted pad still counts as attached after a close.
int PlatInputPadAttached(int slot) { return ValidSlot(slot) && pads[slot].kind != SLOT_EMPTY; }

int PlatInputPadButtonCount(int slot) { return PlatInputPadAttached(slot) ? pads[slot].buttonCount : 0; }

int PlatInputPadPovCount(int slot) { return PlatInputPadAttached(slot) ? pads[slot].povCount : 0; }

const char *PlatInputPadName(int slot) { return PlatInputPadAttached(slot) ? pads[slot].name : ""; }

int PlatInputPadRumble(int slot, int low, int high, int milliseconds)
{
    if (!PlatInputPadAttached(slot))
        return 0;
    PadSlot *p = &pads[slot];
    // Strengths are limited to 16 bits so that the casts below cannot wrap, and the time to ten
    // seconds. 70000 is stored and sent as 65535.
    p->rumbleLow = Clamp(low, 0, 65535);
    p->rumbleHigh = Clamp(high, 0, 65535);
    p->rumbleMs = Clamp(milliseconds, 0, 10000);
    if (p->kind == SLOT_CONTROLLER)
        return SDL_GameControllerRumble(p->controller, (Uint16)p->rumbleLow, (Uint16)p->rumbleHigh, (Uint32)p->rumbleMs) == 0;
    if (p->kind == SLOT_JOYSTICK)
        return SDL_JoystickRumble(p->joystick, (Uint16)p->rumbleLow, (Uint16)p->rumbleHigh, (Uint32)p->rumbleMs) == 0;
    // A scripted pad has no motor, so the request counts as done, and a test can read it back with
    // PlatInputPadLastRumble.
    return 1;
}

void PlatInputPadLastRumble(int slot, int *low, int *high, int *milliseconds)
{
    int l = 0, h = 0, ms = 0;
    // A bad slot number gives zeros. So does a slot emptied since, as unplugging clears the stored
    // request with the rest. Each result pointer may be null.
    if (ValidSlot(slot)) {
        l = pads[slot].rumbleLow;
        h = pads[slot].rumbleHigh;
        ms = pads[slot].rumbleMs;
    }
    if (low)
        *low = l;
    if (high)
        *high = h;
    if (milliseconds)
        *milliseconds = ms;
}
