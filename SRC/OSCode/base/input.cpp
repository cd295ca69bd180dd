// input.cpp -- devices to control records: opening and polling the keyboard,
// mouse and pads, mapping each player's device into that player's record,
// the dead-zone pass and the rumble requests.
#include "input.h"

#include "ctrlconfig.h"
#include "debughud.h"
#include "gamestate.h"
#include "misc.h"
#include "racers.h"

#include <string.h>

// Turns raw device state into one control record a player, once a frame. InputInit opens the
// devices; InputUpdate then polls them into the shared keyboard, mouse and pad states, and
// MapPlayerControls saves each player's record as the previous one before rebuilding it through
// the binding tables. Presses are found by comparing the two copies, so the copy must come before
// the rebuild. Rumble runs the other way: SetControllerRumble leaves a request in a record and
// InputRumbleOutput sends it to the pad. PadApplyDeadZones is a separate pass that rewrites the
// mapped records in place.
ControlRecord ControlRecords[CONTROL_RECORD_COUNT];
ControlRecord PreviousControlRecords[CONTROL_RECORD_COUNT];
int32_t InputDeviceCount;

uint8_t KeyboardState[PLAT_KEY_CODES];
MouseStateRecord MouseState;
JoystickState JoystickStates[JOYSTICK_SLOTS];
int32_t JoystickCount;
int32_t JoysticksFound;
int32_t MouseButtonCount;
int32_t JoystickButtonCount[JOYSTICK_SLOTS];
int32_t JoystickPovCount[JOYSTICK_SLOTS];
int32_t InputOwnWindow;
int32_t KeyboardOpen, MouseOpen;
PlayerDevice PlayerDeviceTable[HUMAN_PLAYERS];
int32_t MouseAccumulatorX, MouseAccumulatorY;
int32_t FogTuneDensityHeld, FogTuneTypeHeld, FogTuneStartHeld, FogTuneFarClipHeld;
int32_t ConfigDevice;

// Rumble output: request kinds to pad motor strength (0..255) and length.
enum { RUMBLE_BUMP_SCALE = 16, RUMBLE_BUMP_MS = 120, RUMBLE_ENGINE_MS = 100 };

// Pads can't simply be zeroed: MapJoystick takes 256 as the centre of an axis, so a zero x and y
// would read as a hard push left and up.
static void ReleasedPads(void)
{
    for (int s = 0; s < JOYSTICK_SLOTS; s++)
        PlatInputReadPad(-1, &JoystickStates[s]);   // an empty slot reads as released
}

// The rumble words go too, so SetControllerRumble ignores requests until rumbleAllowed is set
// again. The device table, the open flags and the pad count stay.
void InputClearState(void)
{
    memset(ControlRecords, 0, sizeof(ControlRecords));
    memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
    memset(KeyboardState, 0, sizeof(KeyboardState));
    memset(&MouseState, 0, sizeof(MouseState));
    ReleasedPads();
    MouseAccumulatorX = MouseAccumulatorY = 0;
    FogTuneDensityHeld = FogTuneTypeHeld = FogTuneStartHeld = FogTuneFarClipHeld = 0;
    // The 2 stands for the keyboard and the mouse.
    InputDeviceCount = 2 + JoystickCount;
}

int32_t InputInit(int32_t, int32_t window)
{
    // A dialog's window, or no window at all, gives 0, and the platform layer is then opened with
    // 0 even when the game runs full screen.
    InputOwnWindow = window != 0 && window == MainWindow;
    if (!PlatInputOpen(InputOwnWindow && !Windowed)) {
        DebugPrintf("Input devices could not be opened\n");
        return 1;
    }
    KeyboardOpen = MouseOpen = 1;
    MouseButtonCount = PLAT_MOUSE_BUTTONS;
    JoystickCount = PlatInputPadCount();
    if (JoystickCount > JOYSTICK_SLOTS)
        JoystickCount = JOYSTICK_SLOTS;
    JoysticksFound = JoystickCount > 0;
    // Slots without a pad get zero counts, and reported counts are clamped to what a pad state can
    // hold, because MapJoystick uses the hat count as a loop limit.
    for (int s = 0; s < JOYSTICK_SLOTS; s++) {
        int buttons = s < JoystickCount ? PlatInputPadButtonCount(s) : 0;
        int povs = s < JoystickCount ? PlatInputPadPovCount(s) : 0;
        JoystickButtonCount[s] = buttons < 0 ? 0 : buttons > PLAT_PAD_BUTTONS ? PLAT_PAD_BUTTONS : buttons;
        JoystickPovCount[s] = povs < 0 ? 0 : povs > PLAT_PAD_POVS ? PLAT_PAD_POVS : povs;
    }
    ReleasedPads();
    LoadControllerConfigOnce();
    return 0;
}

// With the flags and counts at zero, later calls of InputPollDevices skip the device reads and
// InputRumbleOutput finds no valid slot.
int32_t InputShutDown(void)
{
    PlatInputClose();
    KeyboardOpen = MouseOpen = 0;
    JoystickCount = 0;
    JoysticksFound = 0;
    return 0;
}

void InputPollDevices(void)
{
    PlatInputPoll();
    if (KeyboardOpen)
        PlatInputReadKeyboard(KeyboardState);
    if (MouseOpen)
        PlatInputReadMouse(&MouseState);
    if (!JoysticksFound)
        return;
    // Only pads assigned to a player are read; the state of an unassigned pad keeps its last
    // contents.
    for (int p = 0; p < HUMAN_PLAYERS; p++) {
        int slot = PlayerDeviceTable[p].slot;
        if (PlayerDeviceTable[p].kind == INPUT_DEVICE_JOYSTICK && slot >= 0 && slot < JoystickCount)
            PlatInputReadPad(slot, &JoystickStates[slot]);
    }
}

void InputPollConfigDevice(void)
{
    PlatInputPoll();
    PlatInputReadKeyboard(KeyboardState);
    // Pads start at 2 in this numbering, so ConfigDevice 3 reads slot 1.
    if (ConfigDevice == 1)
        PlatInputReadMouse(&MouseState);
    else if (ConfigDevice >= 2 && ConfigDevice < 2 + JOYSTICK_SLOTS)
        PlatInputReadPad(ConfigDevice - 2, &JoystickStates[ConfigDevice - 2]);
}

// One number names either a key or a device button. Values from 1 to BINDING_KEY_MAX index the
// keyboard whatever the device, so a pad's table may also name keys; values from BINDING_BUTTON up
// index the given buttons, BINDING_BUTTON + 2 being buttons[2]. Whatever falls outside both
// ranges, or beyond count, reads as not held.
int BindingHeld(int32_t value, const uint8_t *buttons, int count)
{
    if (value >= 1 && value <= BINDING_KEY_MAX)
        return KeyboardState[value] != 0;
    int n = value - BINDING_BUTTON;
    if (buttons && value >= BINDING_BUTTON && n < count && n < PLAT_PAD_BUTTONS)
        return buttons[n] != 0;
    return 0;
}

// The four directions of a record, and their menu forms.
static uint8_t ControlRecord::*const directionFields[4] = {
    &ControlRecord::left, &ControlRecord::right, &ControlRecord::up, &ControlRecord::down};
// The order must match directionFields, the DIR_ values and binding slots 0 to 3, since one index
// is used for them all.
static uint8_t ControlRecord::*const menuFields[4] = {
    &ControlRecord::menuLeft, &ControlRecord::menuRight, &ControlRecord::menuUp, &ControlRecord::menuDown};
enum { DIR_LEFT = 0, DIR_RIGHT, DIR_UP, DIR_DOWN };

// A direction pushed: the menu direction in a menu, else the full value.
static void PushDirection(ControlRecord *r, int direction, int menu, int value)
{
    // In a menu the driving direction stays 0, so the same push can't also steer. A later push in
    // the same direction replaces an earlier one.
    if (menu)
        r->*menuFields[direction] = 1;
    else
        r->*directionFields[direction] = (uint8_t)value;
}

// The binding slots that act the same on every device.
static void MapCommonBindings(ControlRecord *r, const int32_t *table, const uint8_t *buttons, int count, int menu)
{
    if (BindingHeld(table[6], buttons, count)) {
        // Null buttons mark the keyboard, whose players keep the camera action even in a menu;
        // their way back is Escape, handled in MapPlayerControls.
        if (menu && buttons)
            r->back = 1;        // mouse and pad players leave menus with the camera button
        else
            r->camera = 1;
    }
    if (BindingHeld(table[7], buttons, count))
        r->fire = 1;
    if (BindingHeld(table[8], buttons, count))
        r->reverseCamera = 1;
    if (BindingHeld(table[9], buttons, count))
        r->pause = 1;
    if (BindingHeld(table[10], buttons, count))
        r->showPositionIcons = 1;
}

static void MapKeyboard(ControlRecord *r, int menu)
{
    const int32_t *table = BindingTables[BINDING_TABLE_KEYBOARD];
    for (int d = 0; d < 4; d++)
        if (BindingHeld(table[d], nullptr, 0))
            PushDirection(r, d, menu, 255);
    // Confirm and accelerate are set together, in a menu or not, so a key held through a change of
    // menu state carries over into the other use.
    if (BindingHeld(table[4], nullptr, 0)) {
        r->confirm = 1;
        r->accelerate = 255;
        r->secondAction = 255;
    }
    if (BindingHeld(table[5], nullptr, 0))
        r->brake = 255;
    MapCommonBindings(r, table, nullptr, 0, menu);
    // The fog flags are only ever raised while mapping; InputUpdate lowers them once before the
    // first player, so one player's mapping can't undo another's.
    if (KeyboardState[PLAT_DIK_1])
        FogTuneDensityHeld = 1;
    if (KeyboardState[PLAT_DIK_2])
        FogTuneTypeHeld = 1;
    if (KeyboardState[PLAT_DIK_3])
        FogTuneStartHeld = 1;
    if (KeyboardState[PLAT_DIK_4])
        FogTuneFarClipHeld = 1;
}

// One mouse axis: accumulate, decay when still, then drive the negative or
// positive direction (or step the menu once the push is large enough).
static void MouseAxis(ControlRecord *r, int32_t *accumulator, int32_t delta, int scale,
                      int negative, int positive, int menu)
{
    // The sum is made in 64 bits so that a large delta can't overflow before the clamp. At scale
    // 2, a delta of 10 on top of 250 gives 270, held at 255.
    int64_t a = (int64_t)*accumulator + (int64_t)delta * scale;
    if (a < -255)
        a = -255;
    if (a > 255)
        a = 255;
    // A still mouse drifts back by 2 a call. Values of 1 and -1 are left alone, because a step of
    // 2 would flip them from side to side for ever: 255 comes down to 1 after 127 still calls.
    if (delta == 0 && (a > 1 || a < -1))
        a += a > 0 ? -2 : 2;
    *accumulator = (int32_t)a;
    if (a < 0) {
        if (menu) {
            // Emptying the accumulator makes each menu step cost a fresh push. At scale 2, 64
            // counts in one direction give 128 and so one step.
            if (a <= -127) {
                r->*menuFields[negative] = 1;
                r->*menuFields[positive] = 0;
                *accumulator = 0;
            }
        } else {
            r->*directionFields[positive] = 0;
            // The clamp to -255 is what lets the negated value fit the byte.
            r->*directionFields[negative] = (uint8_t)-a;
        }
    } else if (a > 0) {
        if (menu) {
            if (a >= 127) {
                r->*menuFields[positive] = 1;
                r->*menuFields[negative] = 0;
                *accumulator = 0;
            }
        } else {
            r->*directionFields[negative] = 0;
            r->*directionFields[positive] = (uint8_t)a;
        }
    }
}

static int IsFlyingRace(int gameType) { return gameType >= 30 && gameType <= 49; }

static void MapMouse(ControlRecord *r, int menu)
{
    // Vertical movement is scaled higher: full deflection takes 85 counts up or down but 128
    // sideways. The accumulators are shared, so two players mapped to the mouse would both move
    // them.
    MouseAxis(r, &MouseAccumulatorX, MouseState.x, 2, DIR_LEFT, DIR_RIGHT, menu);
    MouseAxis(r, &MouseAccumulatorY, MouseState.y, 3, DIR_UP, DIR_DOWN, menu);
    DebugTuningValues[DEBUG_WATCH_MOUSE_Y] = (float)MouseAccumulatorY;
    const int32_t *table = BindingTables[BINDING_TABLE_MOUSE];
    const uint8_t *buttons = MouseState.buttons;
    if (BindingHeld(table[4], buttons, PLAT_MOUSE_BUTTONS)) {
        if (menu) {
            r->confirm = 1;
        } else {
            r->accelerate = 255;
            // Outside game types 30 to 49 the accelerate button also pushes fully up. This has to
            // follow the vertical MouseAxis call, which would otherwise overwrite it.
            if (!IsFlyingRace(GameType))
                r->up = 255;
        }
    }
    if (BindingHeld(table[5], buttons, PLAT_MOUSE_BUTTONS)) {
        r->secondAction = 255;
        r->brake = 255;
    }
    MapCommonBindings(r, table, buttons, PLAT_MOUSE_BUTTONS, menu);
}

static void MapJoystick(ControlRecord *r, int slot, int menu)
{
    const JoystickState *js = &JoystickStates[slot];
    int x = js->x, y = js->y;
    // Distance from the centre becomes the strength: x = 100 gives left 155, and x = 512 gives
    // right 256, cut to 254. The cap matters because StickDeadZone takes a 255 as the sign of a
    // digital direction.
    if (x < 256)
        PushDirection(r, DIR_LEFT, menu, 255 - x > 254 ? 254 : 255 - x);
    else if (x > 256)
        PushDirection(r, DIR_RIGHT, menu, x - 256 > 254 ? 254 : x - 256);
    if (y < 256)
        PushDirection(r, DIR_UP, menu, 255 - y > 254 ? 254 : 255 - y);
    else if (y > 256)
        PushDirection(r, DIR_DOWN, menu, y - 256 > 254 ? 254 : y - 256);
    int povs = JoystickPovCount[slot];
    for (int h = 0; h < povs && h < PLAT_PAD_POVS; h++) {
        // Angles run clockwise from up in hundredths of a degree, and only the four exact quarter
        // turns count. Coming after the stick, a hat push replaces the stick's value with 255.
        switch (js->pov[h]) {
        case 27000: PushDirection(r, DIR_LEFT, menu, 255); break;
        case 9000: PushDirection(r, DIR_RIGHT, menu, 255); break;
        case 0: PushDirection(r, DIR_UP, menu, 255); break;
        case 18000: PushDirection(r, DIR_DOWN, menu, 255); break;
        default: break;
        }
    }
    const int32_t *table = BindingTables[BINDING_TABLE_JOY1 + slot];
    if (BindingHeld(table[4], js->buttons, PLAT_PAD_BUTTONS)) {
        r->confirm = 1;
        r->accelerate = 255;
        r->secondAction = 255;
    }
    if (BindingHeld(table[5], js->buttons, PLAT_PAD_BUTTONS))
        r->brake = 255;
    MapCommonBindings(r, table, js->buttons, PLAT_PAD_BUTTONS, menu);
    // These four buttons are fixed, not bound, so they raise the fog flags whatever else the table
    // assigns to them.
    if (js->buttons[4])
        FogTuneDensityHeld = 1;
    if (js->buttons[5])
        FogTuneStartHeld = 1;
    if (js->buttons[6])
        FogTuneTypeHeld = 1;
    if (js->buttons[7])
        FogTuneFarClipHeld = 1;
    DebugTuningValues[DEBUG_WATCH_POV] = (float)JoystickStates[1].pov[0];
}

void MapPlayerControls(int p)
{
    if (p < 0 || p >= HUMAN_PLAYERS)
        return;
    ControlRecord *r = &ControlRecords[p];
    // CONTROL_NEW needs last frame's values, so the copy has to be taken before the record is
    // cleared. Mapping a player twice in a frame would make held buttons look old at once.
    PreviousControlRecords[p] = *r;
    // every byte field cleared; the rumble words stay
    int32_t allowed = r->rumbleAllowed, strength = r->rumbleStrength, kind = r->rumbleKind, extra = r->rumbleExtra;
    memset(r, 0, sizeof(*r));
    // A request made since the last update is still waiting here, as InputRumbleOutput runs after
    // the mapping; clearing it would lose the rumble, and clearing rumbleAllowed would block later
    // ones.
    r->rumbleAllowed = allowed;
    r->rumbleStrength = strength;
    r->rumbleKind = kind;
    r->rumbleExtra = extra;

    const PlayerDevice *device = &PlayerDeviceTable[p];
    // The debug keys, and Y and H as menu up and down, go to record 0 whichever player is being
    // mapped.
    ControlRecord *first = &ControlRecords[0];
    if (KeyboardState[PLAT_DIK_F1])
        first->debugKey1 = 1;
    if (KeyboardState[PLAT_DIK_F2])
        first->debugKey2 = 1;
    if (KeyboardState[PLAT_DIK_F3])
        first->debugKey3 = 1;
    if (KeyboardState[PLAT_DIK_Y])
        first->menuUp = 1;
    if (KeyboardState[PLAT_DIK_H])
        first->menuDown = 1;
    // P and Escape work for every player whatever the device, while Return confirms only for those
    // on the keyboard.
    if (KeyboardState[PLAT_DIK_P])
        r->pause = 1;
    if (KeyboardState[PLAT_DIK_ESCAPE])
        r->back = 1;
    if (KeyboardState[PLAT_DIK_RETURN] && device->kind == INPUT_DEVICE_KEYBOARD)
        r->confirm = 1;

    int menu = MenuState != 0;
    switch (device->kind) {
    case INPUT_DEVICE_KEYBOARD:
        MapKeyboard(r, menu);
        break;
    case INPUT_DEVICE_MOUSE:
        MapMouse(r, menu);
        break;
    case INPUT_DEVICE_JOYSTICK:
        // The check is against the array size, not the pads present; a slot without a pad relies
        // on having been set to released.
        if (device->slot >= 0 && device->slot < JOYSTICK_SLOTS)
            MapJoystick(r, device->slot, menu);
        break;
    default:
        break;
    }
}

// The order matters: fresh device state first, then the flags lowered, then the mapping that
// raises them, and rumble last.
void InputUpdate(void)
{
    InputPollDevices();
    FogTuneDensityHeld = FogTuneTypeHeld = FogTuneStartHeld = FogTuneFarClipHeld = 0;
    for (int p = 0; p < HUMAN_PLAYERS; p++)
        MapPlayerControls(p);
    // the computer drivers' records (racers 4..7) keep last frame's copy too,
    // so a fire button they hold is a new press once, not every step
    for (int p = HUMAN_PLAYERS; p < RACER_COUNT_MAX; p++)
        PreviousControlRecords[p] = ControlRecords[p];
    InputRumbleOutput();
}

// A stick that reads 255 somewhere is digital (keys, hats): only its small
// values are dropped. An analogue one is dropped whole inside a circle of 48.
static void StickDeadZone(ControlRecord *r)
{
    int digital = r->left == 255 || r->right == 255 || r->up == 255 || r->down == 255;
    if (digital) {
        for (int d = 0; d < 4; d++)
            if (r->*directionFields[d] < 48)
                r->*directionFields[d] = 0;
        return;
    }
    // The larger sideways value stands for the horizontal axis. Down counts only above 96 and
    // above up, so a lone down of 60 leaves v at 0 and the whole stick is dropped.
    int h = r->left > r->right ? r->left : r->right;
    int v = r->up;
    if (r->down > 96 && r->down > r->up)
        v = r->down;
    // Comparing squares avoids a root. Values of 40 and 30 give 2500, over 2304, and are kept
    // although each alone is below 48.
    if (h * h + v * v < 48 * 48)
        r->left = r->right = r->up = r->down = 0;
}

// Stretches 49..255 over 1..255 so that full travel is still reached: 48 gives 0, 152 gives 128
// and 255 stays 255.
static uint8_t TriggerDeadZone(uint8_t value)
{
    return value > 48 ? (uint8_t)((value - 48) * 255 / 207) : 0;
}

// Run this once per mapping: a second pass would shrink the triggers again, taking 152 to 128 and
// then to 98.
void PadApplyDeadZones(void)
{
    for (int i = 0; i < 8; i++) {
        ControlRecord *r = &ControlRecords[i];
        StickDeadZone(r);
        r->accelerate = TriggerDeadZone(r->accelerate);
        r->brake = TriggerDeadZone(r->brake);
    }
}

// A record holds one request, so a newer one replaces any not yet sent. Records from HUMAN_PLAYERS
// up accept requests too, but InputRumbleOutput doesn't send them.
void SetControllerRumble(int32_t kind, int32_t strength, int32_t extra, int32_t racer)
{
    if (racer < 0 || racer >= CONTROL_RECORD_COUNT)
        return;
    ControlRecord *r = &ControlRecords[racer];
    if (!r->rumbleAllowed)
        return;
    r->rumbleKind = kind;
    r->rumbleStrength = strength;
    r->rumbleExtra = extra;
}

void InputRumbleOutput(void)
{
    for (int p = 0; p < HUMAN_PLAYERS; p++) {
        const PlayerDevice *device = &PlayerDeviceTable[p];
        ControlRecord *r = &ControlRecords[p];
        if (device->kind != INPUT_DEVICE_JOYSTICK || device->slot < 0 || device->slot >= JoystickCount)
            continue;
        if (!r->rumbleKind || !r->rumbleAllowed)
            continue;
        int strength = r->rumbleStrength < 0 ? 0 : r->rumbleStrength;
        int ms = RUMBLE_ENGINE_MS;
        if (r->rumbleKind == 1) {
            // The limit is tested before multiplying, which also rules out overflow: 15 gives 240,
            // and 16 or more gives 255.
            strength = strength > 255 / RUMBLE_BUMP_SCALE ? 255 : strength * RUMBLE_BUMP_SCALE;
            ms = RUMBLE_BUMP_MS;
        } else if (strength > 255) {
            strength = 255;
        }
        // Multiplying by 257 spreads 0..255 exactly over 0..65535, and both motors get the same
        // strength.
        PlatInputPadRumble(device->slot, strength * 257, strength * 257, ms);
        // Each request is sent once; a longer rumble needs a new request before the pulse runs
        // out.
        r->rumbleKind = 0;
    }
}

// Nothing is closed here; the flag is only raised, and GameStateClear lowers it again.
void RequestQuit(void)
{
    QuitRequested = 1;
}
