// ctrldialogs.cpp -- what the set-up dialogs do: their layouts, the device and
// key pictures, and the handling of opening, clicks, list choice and the
// key-capture timer over a dialog record.
#include "ctrldialogs.h"

#include "base/ctrlconfig.h"
#include "base/input.h"
#include "base/gamestate.h"

#include "plat_input.h"

#include <stdio.h>
#include <string.h>

// Runs four set-up dialogs over one plain ControllerDialog record, without drawing anything
// itself. CtrlDialogOpen builds the record from a fixed layout and then runs that dialog's own
// open handler. CtrlDialogCommand, CtrlDialogTimer and CtrlDialogListSelect change it afterwards,
// and they do nothing unless it is running. The device choices, ConfigDevice, the binding tables
// and the capture variables are globals, so they outlive the record: the device picked in the
// reconfigure dialog is the one whose table the key-binding dialog edits. A tick button copies the
// choices into the controller configuration and writes it out.
int32_t PlayerDeviceChoice[4];
// BindingCaptureRow holds the control id of the row's button, such as 1053, not an index into
// bindingRows.
int32_t BindingCaptureActive, BindingCaptureRow, BindingBlinkOn, BindingBlinkCounter;

// Device pictures by device index: keyboard, mouse, joysticks 1 to 4.
const int32_t DevicePictures[6] = {119, 120, 122, 123, 132, 133};

enum { PICTURE_TICK = 125, PICTURE_CROSS = 124, PICTURE_ARROW_LEFT = 127, PICTURE_ARROW_RIGHT = 128, PICTURE_RESTORE = 371 };

// What the dialogs' own pictures show where the bitmaps are not available.
struct PictureName {
    int32_t picture;
    const char *name;
};
// Searched by picture number, so the order of the rows is free. Pictures 357, 355, 356 and 354
// stand for the numerals 1 to 4 in that order, which is not numeric.
static const PictureName pictureNames[] = {
    {119, "Keyboard"}, {120, "Mouse"}, {122, "Joystick 1"}, {123, "Joystick 2"}, {132, "Joystick 3"}, {133, "Joystick 4"},
    {357, "1"}, {355, "2"}, {356, "3"}, {354, "4"},
    {PICTURE_ARROW_LEFT, "<"}, {PICTURE_ARROW_RIGHT, ">"},
    {PICTURE_TICK, "OK"}, {PICTURE_CROSS, "Cancel"}, {PICTURE_RESTORE, "Defaults"},
};

const char *DialogPictureName(int32_t picture)
{
    for (const PictureName &p : pictureNames)
        if (p.picture == picture)
            return p.name;
    // Pictures with no row here give null, so a control showing one ends up with no text of its
    // own.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Layouts

static const DialogControlTemplate controllersControls[] = {
    {1023, DIALOG_PICTURE, 7, 3, 172, 171, 353, DIALOG_TEXT_NONE, nullptr},
    {1024, DIALOG_TEXT, 40, 7, 106, 22, PICTURE_NONE, DIALOG_TEXT_CONTROLLERS_TITLE, "Player Controllers"},
    {1025, DIALOG_PICTURE, 15, 32, 28, 26, 357, DIALOG_TEXT_NONE, nullptr},
    {1026, DIALOG_PICTURE, 15, 57, 28, 26, 355, DIALOG_TEXT_NONE, nullptr},
    {1027, DIALOG_PICTURE, 15, 82, 28, 26, 356, DIALOG_TEXT_NONE, nullptr},
    {1028, DIALOG_PICTURE, 15, 107, 28, 26, 354, DIALOG_TEXT_NONE, nullptr},
    {1008, DIALOG_BUTTON, 57, 35, 22, 20, PICTURE_ARROW_LEFT, DIALOG_TEXT_NONE, nullptr},
    {1009, DIALOG_BUTTON, 57, 60, 22, 20, PICTURE_ARROW_LEFT, DIALOG_TEXT_NONE, nullptr},
    {1010, DIALOG_BUTTON, 57, 85, 22, 20, PICTURE_ARROW_LEFT, DIALOG_TEXT_NONE, nullptr},
    {1011, DIALOG_BUTTON, 57, 111, 22, 20, PICTURE_ARROW_LEFT, DIALOG_TEXT_NONE, nullptr},
    {1031, DIALOG_PICTURE, 85, 32, 49, 26, 119, DIALOG_TEXT_NONE, nullptr},
    {1032, DIALOG_PICTURE, 85, 58, 49, 26, 120, DIALOG_TEXT_NONE, nullptr},
    {1033, DIALOG_PICTURE, 85, 83, 49, 26, 122, DIALOG_TEXT_NONE, nullptr},
    {1034, DIALOG_PICTURE, 85, 108, 49, 26, 123, DIALOG_TEXT_NONE, nullptr},
    {1007, DIALOG_BUTTON, 141, 35, 22, 20, PICTURE_ARROW_RIGHT, DIALOG_TEXT_NONE, nullptr},
    {1012, DIALOG_BUTTON, 141, 60, 22, 20, PICTURE_ARROW_RIGHT, DIALOG_TEXT_NONE, nullptr},
    {1013, DIALOG_BUTTON, 141, 85, 22, 20, PICTURE_ARROW_RIGHT, DIALOG_TEXT_NONE, nullptr},
    {1014, DIALOG_BUTTON, 141, 111, 22, 20, PICTURE_ARROW_RIGHT, DIALOG_TEXT_NONE, nullptr},
    {1029, DIALOG_BUTTON, 44, 138, 42, 27, PICTURE_TICK, DIALOG_TEXT_NONE, nullptr},
    {1030, DIALOG_BUTTON, 105, 138, 42, 27, PICTURE_CROSS, DIALOG_TEXT_NONE, nullptr},
};

// Rows with id -1 are backdrops that no handler can look up. The command handler tests these same
// ids as literals, so a renumbered control must be changed there too.
static const DialogControlTemplate reconfigureControls[] = {
    {-1, DIALOG_PICTURE, 7, 7, 172, 80, 364, DIALOG_TEXT_NONE, nullptr},
    {1024, DIALOG_TEXT, 39, 7, 106, 22, PICTURE_NONE, DIALOG_TEXT_RECONFIGURE_TITLE, "Reconfigure"},
    {1040, DIALOG_BUTTON, 36, 34, 22, 21, PICTURE_ARROW_LEFT, DIALOG_TEXT_NONE, nullptr},
    {1041, DIALOG_BUTTON, 129, 34, 22, 20, PICTURE_ARROW_RIGHT, DIALOG_TEXT_NONE, nullptr},
    {1036, DIALOG_PICTURE, 69, 32, 49, 26, 119, DIALOG_TEXT_NONE, nullptr},
    {1042, DIALOG_BUTTON, 38, 60, 40, 27, PICTURE_TICK, DIALOG_TEXT_NONE, nullptr},
    {1043, DIALOG_BUTTON, 110, 60, 40, 27, PICTURE_CROSS, DIALOG_TEXT_NONE, nullptr},
};

// Ids are unique only within one layout: 1029 is a label here but the tick in the controllers
// dialog, and 1042 is a row button here but the tick in two others. The row buttons start without
// picture or text; ShowBindingPictures fills them when the dialog opens.
static const DialogControlTemplate keyBindingControls[] = {
    {-1, DIALOG_PICTURE, 7, 7, 367, 213, 370, DIALOG_TEXT_NONE, nullptr},
    {1024, DIALOG_TEXT, 125, 7, 132, 18, PICTURE_NONE, DIALOG_TEXT_RECONFIGURE_TITLE, "Reconfigure"},
    {1025, DIALOG_TEXT, 7, 25, 114, 16, PICTURE_NONE, DIALOG_TEXT_ACTION_HEADER, "Action"},
    {1026, DIALOG_TEXT, 122, 25, 70, 16, PICTURE_NONE, DIALOG_TEXT_KEY_HEADER, "Key/Button"},
    {1027, DIALOG_TEXT, 193, 25, 114, 16, PICTURE_NONE, DIALOG_TEXT_ACTION_HEADER, "Action"},
    {1028, DIALOG_TEXT, 309, 25, 65, 16, PICTURE_NONE, DIALOG_TEXT_KEY_HEADER, "Key/Button"},
    {1029, DIALOG_TEXT, 7, 44, 114, 23, PICTURE_NONE, DIALOG_TEXT_LEFT, "Left"},
    {1053, DIALOG_BUTTON, 145, 46, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1030, DIALOG_TEXT, 7, 68, 114, 23, PICTURE_NONE, DIALOG_TEXT_RIGHT, "Right"},
    {1041, DIALOG_BUTTON, 145, 70, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1031, DIALOG_TEXT, 7, 92, 114, 23, PICTURE_NONE, DIALOG_TEXT_UP, "Up"},
    {1042, DIALOG_BUTTON, 145, 94, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1032, DIALOG_TEXT, 7, 116, 114, 23, PICTURE_NONE, DIALOG_TEXT_DOWN, "Down"},
    {1043, DIALOG_BUTTON, 145, 118, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1033, DIALOG_TEXT, 7, 140, 114, 23, PICTURE_NONE, DIALOG_TEXT_ACCELERATE, "Accelerate/Confirm"},
    {1046, DIALOG_BUTTON, 145, 142, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1039, DIALOG_TEXT, 7, 164, 114, 23, PICTURE_NONE, DIALOG_TEXT_POSITION_ICONS, "Show Position Icons"},
    {1054, DIALOG_BUTTON, 145, 166, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1035, DIALOG_TEXT, 193, 47, 114, 23, PICTURE_NONE, DIALOG_TEXT_FIRE, "Fire"},
    {1048, DIALOG_BUTTON, 333, 47, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1036, DIALOG_TEXT, 193, 71, 114, 23, PICTURE_NONE, DIALOG_TEXT_CAMERA, "Camera View"},
    {1049, DIALOG_BUTTON, 333, 71, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1037, DIALOG_TEXT, 193, 95, 114, 23, PICTURE_NONE, DIALOG_TEXT_PAUSE, "Pause"},
    {1050, DIALOG_BUTTON, 333, 95, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1038, DIALOG_TEXT, 193, 119, 114, 23, PICTURE_NONE, DIALOG_TEXT_REVERSE_CAMERA, "Reverse Camera"},
    {1051, DIALOG_BUTTON, 333, 119, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1034, DIALOG_TEXT, 193, 143, 114, 23, PICTURE_NONE, DIALOG_TEXT_BRAKE, "Brake"},
    {1047, DIALOG_BUTTON, 333, 143, 24, 22, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1045, DIALOG_BUTTON, 97, 193, 40, 25, PICTURE_TICK, DIALOG_TEXT_NONE, nullptr},
    {1052, DIALOG_BUTTON, 182, 193, 40, 25, PICTURE_RESTORE, DIALOG_TEXT_NONE, nullptr},
    {1044, DIALOG_BUTTON, 267, 192, 40, 26, PICTURE_CROSS, DIALOG_TEXT_NONE, nullptr},
};

static const DialogControlTemplate videoModeControls[] = {
    {1024, DIALOG_TEXT, 25, 15, 128, 8, PICTURE_NONE, DIALOG_TEXT_VIDEO_TITLE, "Choose A Video Mode"},
    {-1, DIALOG_PICTURE, 5, 7, 169, 78, 364, DIALOG_TEXT_NONE, nullptr},
    {1001, DIALOG_LIST, 23, 25, 132, 74, PICTURE_NONE, DIALOG_TEXT_NONE, nullptr},
    {1042, DIALOG_BUTTON, 37, 50, 40, 27, PICTURE_TICK, DIALOG_TEXT_NONE, nullptr},
    {1043, DIALOG_BUTTON, 109, 49, 40, 27, PICTURE_CROSS, DIALOG_TEXT_NONE, nullptr},
};

// The count comes from sizeof, so controls must be the array itself; a pointer would compile and
// give a wrong count.
#define LAYOUT(id, w, h, controls) {id, w, h, controls, (int16_t)(sizeof(controls) / sizeof(controls[0]))}
static const DialogTemplate dialogLayouts[] = {
    LAYOUT(DIALOG_CONTROLLERS, 185, 174, controllersControls),
    LAYOUT(DIALOG_RECONFIGURE, 186, 94, reconfigureControls),
    LAYOUT(DIALOG_KEY_BINDING, 382, 227, keyBindingControls),
    LAYOUT(DIALOG_VIDEO_MODE, 182, 91, videoModeControls),
};

// Null for an id without a layout, which is how CtrlDialogOpen finds out that it cannot open a
// dialog.
const DialogTemplate *DialogLayout(int dialogId)
{
    for (const DialogTemplate &t : dialogLayouts)
        if (t.id == dialogId)
            return &t;
    return nullptr;
}

// The rows of dialog 140: binding slot and row button.
struct BindingRow {
    int slot;
    int button;
};
// Rows follow the screen, left column first, not the slot numbers: button 1054 is the sixth row
// but edits slot 10. Slots 0 to 10 each appear once. Slots 0 to 3 are the directions, which
// KeyBindingCommand refuses to rebind for anything but the keyboard.
static const BindingRow bindingRows[BINDING_ROWS] = {
    {0, 1053}, {1, 1041}, {2, 1042}, {3, 1043}, {4, 1046}, {10, 1054},
    {7, 1048}, {6, 1049}, {9, 1050}, {8, 1051}, {5, 1047},
};

// Null tells KeyBindingCommand that the button is not a binding row but one of the tick, cross and
// restore buttons.
static const BindingRow *RowOfButton(int button)
{
    for (const BindingRow &row : bindingRows)
        if (row.button == button)
            return &row;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pictures of binding values

// Key-cap pictures: the scan code at position i has picture 147 + i; the
// space bar has its own picture.
static const uint8_t keyPictureCodes[] = {
    30, 203, 205, 200, 208,
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
    55, 69, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
    86, 156, 181, 199, 201, 207, 209, 210, 211,
};
enum { KEY_PICTURE_FIRST = 147, KEY_PICTURE_SPACE = 375, STICK_PICTURE_COUNT = 4, BUTTON_PICTURE_COUNT = 10 };
// Indexed by the value's distance from BINDING_STICK_LEFT, in the same order as stickNames. The
// last two pictures are not in numeric order: index 2, up, is 227 and index 3, down, is 226.
static const int32_t stickPictures[STICK_PICTURE_COUNT] = {224, 225, 227, 226};
// Not a plain run either: the first button is 228, the second jumps to 231, and the ninth and
// tenth go back to 229 and 230.
static const int32_t buttonPictures[BUTTON_PICTURE_COUNT] = {228, 231, 232, 233, 234, 235, 236, 237, 229, 230};
static const char *const stickNames[STICK_PICTURE_COUNT] = {"Stick Left", "Stick Right", "Stick Up", "Stick Down"};
static const char *const buttonNames[BUTTON_PICTURE_COUNT] = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"};

// Also decides which keys can be bound at all: CapturedValue refuses a key for which this gives
// PICTURE_NONE.
static int KeyPictureOfCode(int32_t code)
{
    if (code == PLAT_DIK_SPACE)
        return KEY_PICTURE_SPACE;
    // The position makes the picture number, so a code inserted in the middle would shift every
    // later key to the wrong picture. Code 203 stands at position 1 and gives 148; code 2 stands
    // at position 5 and gives 152.
    for (int i = 0; i < (int)sizeof(keyPictureCodes); i++)
        if (keyPictureCodes[i] == code)
            return KEY_PICTURE_FIRST + i;
    return PICTURE_NONE;
}

// What a value shows as: a stick direction, a button (0..9) or a key; -1 none.
enum { SHOWN_NONE = -1, SHOWN_STICK, SHOWN_BUTTON, SHOWN_KEY };
// Sorts a binding value once for both KeyPictureId and KeyPictureName, so that picture and name
// cannot disagree. index counts from 0 for sticks and buttons but is the scan code itself for a
// key.
static int ShownAs(int32_t value, int *index)
{
    *index = 0;
    // Stick and button values mean something only for the mouse and the joysticks. With the
    // keyboard being configured they fall through to the key test.
    if (ConfigDevice != 0) {
        if (value >= BINDING_STICK_LEFT && value <= BINDING_STICK_DOWN) {
            *index = value - BINDING_STICK_LEFT;
            return SHOWN_STICK;
        }
        if (value >= BINDING_BUTTON && value < BINDING_BUTTON + BUTTON_PICTURE_COUNT) {
            *index = value - BINDING_BUTTON;
            return SHOWN_BUTTON;
        }
    }
    // Reached for every device, since a mouse or joystick action may also be bound to a key. A key
    // without a picture counts as nothing to show.
    if (value >= 1 && value <= BINDING_KEY_MAX && KeyPictureOfCode(value) != PICTURE_NONE) {
        *index = value;
        return SHOWN_KEY;
    }
    return SHOWN_NONE;
}

int32_t KeyPictureId(int32_t value)
{
    int index;
    switch (ShownAs(value, &index)) {
    case SHOWN_STICK: return stickPictures[index];
    case SHOWN_BUTTON: return buttonPictures[index];
    case SHOWN_KEY: return KeyPictureOfCode(index);
    default: return PICTURE_NONE;
    }
}

const char *KeyPictureName(int32_t value)
{
    int index;
    switch (ShownAs(value, &index)) {
    case SHOWN_STICK: return stickNames[index];
    case SHOWN_BUTTON: return buttonNames[index];
    case SHOWN_KEY: return PlatKeyName(index);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Shared control handling

DialogControl *CtrlDialogControl(ControllerDialog *d, int controlId)
{
    // The first match wins. Id -1 is shared by the backdrops and so never matches, which keeps a
    // handler from changing one by accident.
    for (int i = 0; i < d->controlCount; i++)
        if (d->controls[i].id == controlId && controlId != -1)
            return &d->controls[i];
    return nullptr;
}

// Sets the text along with the picture, so that the fallback name follows it; a picture without a
// name clears the text. An id the dialog lacks is ignored, as in SetEnabled and SetVisible.
static void SetPicture(ControllerDialog *d, int controlId, int picture)
{
    DialogControl *c = CtrlDialogControl(d, controlId);
    if (c) {
        c->picture = picture;
        c->text = DialogPictureName(picture);
    }
}

static void SetEnabled(ControllerDialog *d, int controlId, int enabled)
{
    DialogControl *c = CtrlDialogControl(d, controlId);
    if (c)
        c->enabled = enabled;
}

static void SetVisible(ControllerDialog *d, int controlId, int visible)
{
    DialogControl *c = CtrlDialogControl(d, controlId);
    if (c)
        c->visible = visible;
}

// Only marks the record as finished; the layout and controls stay readable. Clearing running makes
// later clicks, ticks and list choices do nothing.
static void EndDialog(ControllerDialog *d, int result)
{
    d->running = 0;
    d->result = result;
    d->timerRunning = 0;
}

// Steps an index by -1 or +1, wrapping within 0 .. count - 1.
static int WrapIndex(int index, int step, int count)
{
    // Guards the wrap below, which would otherwise turn a step down in an empty range into -1.
    if (count <= 0)
        return 0;
    // With count 4, stepping up from 3 gives 4 and wraps to 0, and stepping down from 0 gives -1
    // and wraps to 3. An index already past the end, such as 5 with count 2, also comes back to 0.
    index += step;
    if (index < 0)
        index = count - 1;
    if (index >= count)
        index = 0;
    return index;
}

// Returns 0 and leaves the list as it was once it holds DIALOG_LIST_MAX entries. The text is
// copied and cut to fit, with null taken as empty; data is the number that CtrlDialogListSelect
// later puts in VideoModeIndex.
int DialogListAdd(DialogList *list, const char *text, int32_t data)
{
    if (list->count >= DIALOG_LIST_MAX)
        return 0;
    snprintf(list->texts[list->count], DIALOG_LIST_TEXT_BYTES, "%s", text ? text : "");
    list->data[list->count++] = data;
    return 1;
}

// ---------------------------------------------------------------------------
// Controller selection (109)

static const int playerLeftArrows[4] = {1008, 1009, 1010, 1011};
// Player p's right arrow, matched by position with the left arrows and the device pictures. The
// ids are not consecutive: 1007 is followed by 1012.
static const int playerRightArrows[4] = {1007, 1012, 1013, 1014};
static const int playerDevicePictures[4] = {1031, 1032, 1033, 1034};

// Players whose device this opening of the dialog changed, by their own
// arrows or by a swap. Only they are written by the tick: a player shown on
// the keyboard because the pad the file names is not plugged in (or shown
// blank, with no device to pick) keeps the file's value, so the pad is theirs
// again once it is back.
static int playerChosen[4];

// Any index outside the six devices shows as the keyboard, so a stale choice cannot read past
// DevicePictures.
static int IndexPicture(int index)
{
    return index > 0 && index < 6 ? DevicePictures[index] : DevicePictures[0];
}

static void ControllersOpen(ControllerDialog *d)
{
    // Must be cleared on each opening, or a choice made and cancelled earlier would be written by
    // the next tick.
    memset(playerChosen, 0, sizeof(playerChosen));
    for (int p = 0; p < 4; p++) {
        const PlayerDevice *device = &PlayerDeviceTable[p];
        int index = -1;
        if (device->kind == INPUT_DEVICE_KEYBOARD)
            index = 0;
        else if (device->kind == INPUT_DEVICE_MOUSE)
            index = 1;
        else if (device->kind == INPUT_DEVICE_JOYSTICK && device->slot >= 0 && device->slot < JOYSTICK_SLOTS)
            index = device->slot + 2;
        // Slot 0 gives index 2, the first joystick. A device that fits none of the cases leaves
        // the player's earlier choice and the layout's picture alone.
        if (index >= 0) {
            PlayerDeviceChoice[p] = index;
            SetPicture(d, playerDevicePictures[p], DevicePictures[index]);
        }
    }
    // Goes down from player 4 and stops at the first player who has a device. With three devices p
    // = 3 is blanked and p = 2 ends the loop; players 1 and 2 are never blanked.
    for (int p = 3; p >= 2 && d->deviceCount < p + 1; p--) {
        // players 4 (fewer than 4 devices) and 3 (only 2) have no device to pick
        SetEnabled(d, playerLeftArrows[p], 0);
        SetEnabled(d, playerRightArrows[p], 0);
        SetPicture(d, playerDevicePictures[p], PICTURE_BLANK);
    }
}

// Moves player p to the next device and gives the old one to whoever held the new one, so two
// players do not end up sharing it. If player 1 steps from 0 to 1 while player 2 has 1, player 2
// gets 0.
static void ControllersStep(ControllerDialog *d, int p, int step)
{
    int old = PlayerDeviceChoice[p];
    int index = WrapIndex(old, step, d->deviceCount);
    PlayerDeviceChoice[p] = index;
    playerChosen[p] = 1;
    // Only players with a device to pick can be swapped; those blanked by ControllersOpen keep
    // their value.
    int players = d->deviceCount < 4 ? d->deviceCount : 4;
    // Without a swap this stays 0, and the last line merely redraws player 1 with the device
    // already chosen.
    int swapped = 0;
    for (int q = 0; q < players; q++)
        if (q != p && PlayerDeviceChoice[q] == index) {
            PlayerDeviceChoice[q] = old;
            playerChosen[q] = 1;
            swapped = q;
        }
    SetPicture(d, playerDevicePictures[p], IndexPicture(index));
    SetPicture(d, playerDevicePictures[swapped], IndexPicture(PlayerDeviceChoice[swapped]));
}

static void ControllersCommand(ControllerDialog *d, int id)
{
    for (int p = 0; p < 4; p++) {
        if (id == playerLeftArrows[p])
            return ControllersStep(d, p, -1);
        if (id == playerRightArrows[p])
            return ControllersStep(d, p, 1);
    }
    // The configuration numbers devices from 1, so the keyboard is saved as 1 and the first
    // joystick as 3. Nothing reaches it before the tick, so the cross has only to close the
    // dialog.
    if (id == 1029) {
        for (int p = 0; p < 4; p++)
            if (playerChosen[p])
                ControllerConfigSet(PlayerEntryNames[p], 0, PlayerDeviceChoice[p] + 1);
        WriteControllerConfig();
        EndDialog(d, 1);
    } else if (id == 1030) {
        EndDialog(d, 0);
    }
}

// ---------------------------------------------------------------------------
// Reconfiguration (138)

static void ReconfigureOpen(ControllerDialog *)
{
    // Starts at the keyboard, matching picture 119 in the layout; the two must agree because no
    // picture is set here.
    ConfigDevice = 0;
}

static void ReconfigureCommand(ControllerDialog *d, int id)
{
    if (id == 1040 || id == 1041) {
        ConfigDevice = WrapIndex(ConfigDevice, id == 1040 ? -1 : 1, d->deviceCount);
        SetPicture(d, 1036, DevicePictures[ConfigDevice >= 0 && ConfigDevice < 6 ? ConfigDevice : 0]);
    } else if (id == 1042) {
        // Only asks for the key-binding dialog by leaving its id in childDialog. This dialog keeps
        // running, and ConfigDevice carries the choice over.
        d->childDialog = DIALOG_KEY_BINDING;
    } else if (id == 1043) {
        EndDialog(d, 0);
    }
}

// ---------------------------------------------------------------------------
// Key binding (140)

static int32_t *EditedTable(void)
{
    // A device outside the tables falls back to the first table, so the result always points at a
    // real one. The pointer leads into BindingTables itself, so writes through it take effect at
    // once.
    int device = ConfigDevice >= 0 && ConfigDevice < BINDING_TABLE_COUNT ? ConfigDevice : 0;
    return BindingTables[device];
}

// A row button shows a binding value: its picture, and the key's name in its place.
static void ShowBinding(ControllerDialog *d, int button, int32_t value)
{
    DialogControl *c = CtrlDialogControl(d, button);
    if (!c)
        return;
    c->picture = KeyPictureId(value);
    c->text = KeyPictureName(value);
}

void ShowBindingPictures(ControllerDialog *d)
{
    const int32_t *table = EditedTable();
    for (const BindingRow &row : bindingRows)
        ShowBinding(d, row.button, table[row.slot]);
}

static void KeyBindingOpen(ControllerDialog *d)
{
    // The capture variables are global, so a capture cut short in an earlier dialog could
    // otherwise still look active.
    BindingCaptureActive = 0;
    BindingBlinkOn = 1;
    // The order matters: the devices are closed before they are opened again, and the file is
    // loaded before the pictures are drawn from its values.
    InputShutDown();
    InputInit(0, 0);          // the dialog's own window: the devices are reopened
    LoadControllerConfig();   // and the file read afresh, to show what it holds
    ShowBindingPictures(d);
}

static void StopCapture(ControllerDialog *d)
{
    d->timerRunning = 0;
}

static void KeyBindingCommand(ControllerDialog *d, int id)
{
    const BindingRow *row = RowOfButton(id);
    if (row) {
        // Slots 0 to 3 are the directions. The refused click is only counted in beeps, and a
        // capture already running on another row goes on.
        if (row->slot < 4 && ConfigDevice != 0) {
            d->beeps++;   // stick directions are fixed for the mouse and the pads
            return;
        }
        // Choosing another row during a capture moves the capture there. The old button is shown
        // again first, since it may be in the hidden half of its blink and nothing else would
        // bring it back.
        if (BindingCaptureActive) {
            SetVisible(d, BindingCaptureRow, 1);
        } else {
            BindingCaptureActive = 1;
            d->timerRunning = 1;
        }
        BindingCaptureRow = id;
        BindingBlinkOn = 1;
        // Starting at the limit makes the very next timer tick hide the button, so the click gets
        // an immediate answer.
        BindingBlinkCounter = 31;
        return;
    }
    int32_t *table = EditedTable();
    if (id == 1045) {
        // Captures and restores have changed only the table in memory. This copies each slot into
        // the configuration under the device's entry name, and the write after it saves them.
        for (int k = 0; k < BINDING_SLOTS; k++)
            ControllerConfigSet(DeviceEntryNames[ConfigDevice], k, table[k]);
        WriteControllerConfig();
        StopCapture(d);
        EndDialog(d, 1);
    } else if (id == 1044) {
        StopCapture(d);
        EndDialog(d, 0);
    } else if (id == 1052) {
        // All the joysticks share one set of defaults, while the keyboard and the mouse have their
        // own. The validation comes before the redraw, so the pictures show the table as it stands
        // after it.
        int which = ConfigDevice == 0 ? RESTORE_KEYBOARD : ConfigDevice == 1 ? RESTORE_MOUSE : RESTORE_JOYSTICK;
        memcpy(table, RestoreDefaultBindings[which], sizeof(RestoreDefaultBindings[which]));
        ValidateJoystickBindings();
        ShowBindingPictures(d);
    }
}

// The first pressed button of count, as a binding value, or 0.
static int32_t FirstButton(const uint8_t *buttons, int count)
{
    for (int n = 0; n < count; n++)
        if (buttons[n])
            return BINDING_BUTTON + n;
    return BINDING_NONE;
}

// The value a capture takes this tick, or 0.
static int32_t CapturedValue(void)
{
    int32_t value = BINDING_NONE;
    // The device's own buttons are tried before the keyboard, so a button wins over a key held in
    // the same tick. Device 2 is joystick state 0. Only as many joystick buttons are read as there
    // are pictures for.
    if (ConfigDevice == 1)
        value = FirstButton(MouseState.buttons, PLAT_MOUSE_BUTTONS);
    else if (ConfigDevice >= 2 && ConfigDevice < 2 + JOYSTICK_SLOTS)
        value = FirstButton(JoystickStates[ConfigDevice - 2].buttons, BUTTON_PICTURE_COUNT);
    if (value)
        return value;
    // Takes the lowest scan code held down. If that key has no picture nothing is captured this
    // tick, even when a higher key that could be bound is held too.
    for (int code = 0; code < PLAT_KEY_CODES; code++)
        if (KeyboardState[code])
            return KeyPictureOfCode(code) != PICTURE_NONE ? code : BINDING_NONE;
    return BINDING_NONE;
}

// One tick of a running capture: blinks the chosen button and takes the first input it finds.
// Until then it returns early and the capture goes on, with no time limit.
void CtrlDialogTimer(ControllerDialog *d)
{
    if (!d->running || !d->timerRunning || !d->layout || d->layout->id != DIALOG_KEY_BINDING)
        return;
    // Toggles every 32 ticks: one tick resets the counter to 0, the next 31 bring it back to 31,
    // and the one after toggles again.
    if (BindingBlinkCounter == 31) {
        BindingBlinkCounter = 0;
        BindingBlinkOn = !BindingBlinkOn;
        SetVisible(d, BindingCaptureRow, BindingBlinkOn);
    } else {
        BindingBlinkCounter++;
    }
    // The poll must come before the read, because CapturedValue looks only at the stored device
    // states.
    InputPollConfigDevice();
    int32_t value = CapturedValue();
    if (!value)
        return;
    const BindingRow *row = RowOfButton(BindingCaptureRow);
    if (row) {
        // Written straight into the device's table; other slots holding the same value are left as
        // they are.
        EditedTable()[row->slot] = value;
        ShowBinding(d, row->button, value);
    }
    BindingBlinkOn = 1;
    BindingCaptureActive = 0;
    // Moves the focus to the tick button, ready to confirm.
    d->focus = 1045;
    // The capture may end in the hidden half of the blink, and CtrlDialogCommand ignores hidden
    // buttons, so the row could never be clicked again.
    SetVisible(d, BindingCaptureRow, 1);
    StopCapture(d);
}

// ---------------------------------------------------------------------------
// Video mode (373)

static void VideoModeOpen(ControllerDialog *d)
{
    // the file first, so that the entry preselected is the one it names
    if (RunMode != 2)
        LoadControllerConfig();
    // The saved number counts from 1 and list positions from 0: a saved 3 preselects position 2.
    int position = ControllerConfigGet("Video", 0) - 1;
    if (position < 0 || position >= d->list.count) {
        // a number this display has no entry for: the first entry is shown,
        // and it is what a confirmation saves
        position = d->list.count > 0 ? 0 : -1;
        if (position == 0)
            ControllerConfigSet("Video", 0, 1);
    }
    d->list.selected = position;
}

void CtrlDialogListSelect(ControllerDialog *d, int position)
{
    if (!d->running || !d->layout || d->layout->id != DIALOG_VIDEO_MODE)
        return;
    // Positions outside the list are ignored, and so is the entry already selected, so
    // VideoModeIndex changes only when the selection really moves.
    if (position < 0 || position >= d->list.count || position == d->list.selected)
        return;
    d->list.selected = position;
    // Two different numbers are kept: VideoModeIndex takes the entry's data, while the
    // configuration takes its place in the list counted from 1. Position 2 is saved as 3 whatever
    // its data is.
    VideoModeIndex = d->list.data[position];
    ControllerConfigSet("Video", 0, position + 1);
}

static void VideoModeCommand(ControllerDialog *d, int id)
{
    if (id == 1042) {
        // The choice is already in the configuration, put there by VideoModeOpen or
        // CtrlDialogListSelect, so the tick only has to write it out.
        WriteControllerConfig();
        EndDialog(d, 0);
    } else if (id == 1043) {
        EndDialog(d, 0);
    }
}

// ---------------------------------------------------------------------------
// Dispatch

struct DialogHandlers {
    int id;
    void (*open)(ControllerDialog *d);
    void (*command)(ControllerDialog *d, int id);
};

// Each id in dialogLayouts needs a row here, because CtrlDialogOpen and CtrlDialogCommand use the
// result of HandlersOf without testing it for null.
static const DialogHandlers dialogHandlers[] = {
    {DIALOG_CONTROLLERS, ControllersOpen, ControllersCommand},
    {DIALOG_RECONFIGURE, ReconfigureOpen, ReconfigureCommand},
    {DIALOG_KEY_BINDING, KeyBindingOpen, KeyBindingCommand},
    {DIALOG_VIDEO_MODE, VideoModeOpen, VideoModeCommand},
};

static const DialogHandlers *HandlersOf(const ControllerDialog *d)
{
    if (!d->layout)
        return nullptr;
    for (const DialogHandlers &h : dialogHandlers)
        if (h.id == d->layout->id)
            return &h;
    return nullptr;
}

// Returns 0 for an unknown dialog, leaving the record zeroed and so not running. The texts are
// kept as pointers, not copied, so they must outlive the dialog, whereas the list is copied.
int CtrlDialogOpen(ControllerDialog *d, int dialogId, const char *const *texts, const DialogList *list)
{
    // Wipes whatever the record held before, childDialog and beeps included, so a record can be
    // used again for another dialog.
    memset(d, 0, sizeof(*d));
    d->layout = DialogLayout(dialogId);
    if (!d->layout)
        return 0;
    d->texts = texts;
    d->list.selected = -1;
    if (list && dialogId == DIALOG_VIDEO_MODE) {
        d->list = *list;
        // A count out of range would let later code index past the entries, so such a list is
        // treated as empty.
        if (d->list.count < 0 || d->list.count > DIALOG_LIST_MAX)
            d->list.count = 0;
    }
    for (int i = 0; i < d->layout->count && i < DIALOG_CONTROLS_MAX; i++) {
        const DialogControlTemplate *t = &d->layout->controls[i];
        DialogControl *c = &d->controls[d->controlCount++];
        c->id = t->id;
        c->kind = t->kind;
        c->picture = t->picture;
        c->enabled = 1;
        c->visible = 1;
        // The layout's text comes first, or the picture's name if it has none. A text the caller
        // supplies for the control's role then replaces either; a null entry in texts keeps the
        // built-in one.
        c->text = t->text ? t->text : DialogPictureName(t->picture);
        if (texts && t->textRole >= 0 && t->textRole < DIALOG_TEXT_COUNT && texts[t->textRole])
            c->text = texts[t->textRole];
    }
    d->running = 1;
    // Keyboard and mouse are always counted, so two joysticks make four devices. It must be set
    // before the open handler runs, since ControllersOpen uses it to decide which players are
    // blanked.
    d->deviceCount = JoystickCount + 2;
    HandlersOf(d)->open(d);
    return 1;
}

void CtrlDialogCommand(ControllerDialog *d, int controlId)
{
    if (!d->running)
        return;
    const DialogControl *c = CtrlDialogControl(d, controlId);
    // Labels, pictures and disabled or hidden buttons are dropped here, so the handlers need not
    // check. This also means a click on the blinking row is lost while it is hidden.
    if (!c || c->kind != DIALOG_BUTTON || !c->enabled || !c->visible)
        return;
    HandlersOf(d)->command(d, controlId);
}
