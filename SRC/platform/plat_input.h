// plat_input.h -- keyboard, mouse and up to four game pads, read once a frame.
// Keys are numbered by the classic PC scan codes (PLAT_DIK_*), the mouse gives
// deltas and four buttons, and a pad gives a fixed 272-byte state: axes scaled
// 0..511 with a ten per cent dead zone round the centre (256), POV hats in
// hundredths of a degree clockwise from up (PLAT_POV_CENTRED when centred) and
// 128 button bytes. Pads come through SDL's game-controller mapping database
// when they are known to it (buttons then numbered as PLAT_PADBUTTON_*), as raw
// joysticks otherwise. Pads may come and go at any time.
//
// TARNWICK_INPUT=FILE plays a script of timed events into the same state
// (see PlatInputScriptLoad for the line format).
#ifndef PLAT_INPUT_H
#define PLAT_INPUT_H

#include <stdint.h>

enum {
    PLAT_KEY_CODES = 256,
    PLAT_MOUSE_BUTTONS = 4,
    PLAT_PAD_SLOTS = 4,
    PLAT_PAD_BUTTONS = 128,
    PLAT_PAD_POVS = 4,
    PLAT_AXIS_MAX = 511,
    PLAT_AXIS_CENTRE = 256,
    PLAT_AXIS_DEAD_ZONE = 1000,   // in 1/10000 of the half range
};
#define PLAT_POV_CENTRED 0xFFFFFFFFu

// Button numbers of a mapped game controller, laid out as on the classic
// twelve-button PC pads: four face buttons, shoulders, triggers, back, start.
enum {
    PLAT_PADBUTTON_WEST = 0, PLAT_PADBUTTON_SOUTH, PLAT_PADBUTTON_EAST, PLAT_PADBUTTON_NORTH,
    PLAT_PADBUTTON_LEFTSHOULDER, PLAT_PADBUTTON_RIGHTSHOULDER,
    PLAT_PADBUTTON_LEFTTRIGGER, PLAT_PADBUTTON_RIGHTTRIGGER,
    PLAT_PADBUTTON_BACK, PLAT_PADBUTTON_START,
    PLAT_PADBUTTON_LEFTSTICK, PLAT_PADBUTTON_RIGHTSTICK,
    PLAT_PADBUTTON_GUIDE, PLAT_PADBUTTON_MISC,
    PLAT_PADBUTTON_COUNT
};

// Scan codes the game names.
enum {
    PLAT_DIK_ESCAPE = 0x01, PLAT_DIK_1 = 0x02, PLAT_DIK_2 = 0x03, PLAT_DIK_3 = 0x04, PLAT_DIK_4 = 0x05,
    PLAT_DIK_P = 0x19, PLAT_DIK_RETURN = 0x1C, PLAT_DIK_Y = 0x15, PLAT_DIK_A = 0x1E, PLAT_DIK_H = 0x23,
    PLAT_DIK_LSHIFT = 0x2A, PLAT_DIK_Z = 0x2C, PLAT_DIK_X = 0x2D, PLAT_DIK_SPACE = 0x39,
    PLAT_DIK_F1 = 0x3B, PLAT_DIK_F2 = 0x3C, PLAT_DIK_F3 = 0x3D,
    PLAT_DIK_UP = 0xC8, PLAT_DIK_LEFT = 0xCB, PLAT_DIK_RIGHT = 0xCD, PLAT_DIK_DOWN = 0xD0,
};

// The standard mouse state: deltas since the last read, then the buttons
// (left, right, middle, first extra).
struct PlatMouseState {
    int32_t x, y, z;
    uint8_t buttons[PLAT_MOUSE_BUTTONS];
};
static_assert(sizeof(PlatMouseState) == 16, "mouse state layout");

// The extended joystick state. Mapped controllers: x, y the left stick, rx, ry
// the right stick, z and rz the triggers (0 released .. 511), POV 0 the d-pad.
struct PlatPadState {
    int32_t x, y, z, rx, ry, rz;
    int32_t sliders[2];
    uint32_t pov[PLAT_PAD_POVS];
    uint8_t buttons[PLAT_PAD_BUTTONS];
    int32_t vx, vy, vz, vrx, vry, vrz;
    int32_t vsliders[2];
    int32_t ax, ay, az, arx, ary, arz;
    int32_t asliders[2];
    int32_t fx, fy, fz, frx, fry, frz;
    int32_t fsliders[2];
};
static_assert(sizeof(PlatPadState) == 272, "pad state layout");

// Opens the devices: starts SDL's joystick, game-controller and haptic parts
// and puts the pads found into slots 0 up. grabMouse keeps the pointer in the
// main window (relative mode) when that window is full screen. Loads the TARNWICK_INPUT script the first time.
// Returns 1, or 0 when the input layer cannot start.
int PlatInputOpen(int grabMouse);
// Closes every pad and lets the mouse go. The script position is kept.
void PlatInputClose(void);
int PlatInputIsOpen(void);

// Once a frame, after the window's events were pumped: plays the script lines
// of this frame, notices pads that came or went, and takes a new snapshot.
// Returns the frame number (1 for the first poll).
int PlatInputPoll(void);

// Copies the last snapshot out. 1, or 0 when the layer is not open.
int PlatInputReadKeyboard(uint8_t state[PLAT_KEY_CODES]);
// The mouse deltas are handed out once: a second read in the same frame gives 0.
int PlatInputReadMouse(PlatMouseState *state);
// A pad slot: 1 with the state, or 0 with a released state (axes centred, hats
// centred, no buttons) when no pad is in the slot.
int PlatInputReadPad(int slot, PlatPadState *state);

// One more than the highest slot holding a pad when the layer was opened (an
// empty slot below reads as released; later arrivals fill free slots but do
// not change this count).
int PlatInputPadCount(void);
int PlatInputPadAttached(int slot);
int PlatInputPadButtonCount(int slot);
int PlatInputPadPovCount(int slot);
// The pad's name, or "" for an empty slot.
const char *PlatInputPadName(int slot);

// Rumble of the pad in a slot: low and high frequency motors 0..65535 for
// milliseconds. 1 when the pad took it.
int PlatInputPadRumble(int slot, int low, int high, int milliseconds);
// The last rumble asked of a slot (for tests): intensities and length.
void PlatInputPadLastRumble(int slot, int *low, int *high, int *milliseconds);

// A stick reading (-32768..32767) as 0..511 with the dead zone; a hat's
// direction bits (SDL's: 1 up, 2 right, 4 down, 8 left) as a POV reading.
int32_t PlatInputScaleStick(int value);
uint32_t PlatInputHatToPov(int hat);

// The name of a scan code ("A", "Left", "Num 7", ...), or null when it has none.
const char *PlatKeyName(int code);
// The scan code of a name (case ignored) or of a decimal number 1..255; 0 when unknown.
int PlatKeyFromName(const char *name);

// One event into the input state, as a script line gives it: device "key",
// "mouse" or "pad0".."pad3", a control and a value. Returns 1, or 0 when the
// device or control is unknown. Held states stay until changed; mouse deltas
// count once at the next poll. Tests feed the layer through this.
int PlatInputInject(const char *device, const char *control, int value);

// Reads a script: one event a line, "FRAME DEVICE CONTROL VALUE", frames in
// rising order; '#' starts a comment. Lines of frame 0 act when the layer opens.
// Returns the number of events taken, or -1 when the file cannot be read.
int PlatInputScriptLoad(const char *path);
// Drops the virtual state, the script and the frame count (tests).
void PlatInputReset(void);

#endif
