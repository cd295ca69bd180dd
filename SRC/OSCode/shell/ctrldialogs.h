// ctrldialogs.h -- the set-up dialogs before play: controller selection (109),
// reconfiguration (138), key binding (140) and the video mode (373). Each is a
// layout of controls by id and the logic of what opening, each click, the
// list and the capture timer do to the controls, the binding tables and the
// controller file. The drawing layer shows a dialog record and feeds it
// clicks; where a picture is not available it shows the control's text.
#ifndef CTRLDIALOGS_H
#define CTRLDIALOGS_H

#include <stdint.h>

#include "base/dialogtexts.h"

enum { DIALOG_CONTROLLERS = 109, DIALOG_RECONFIGURE = 138, DIALOG_KEY_BINDING = 140, DIALOG_VIDEO_MODE = 373 };

enum DialogControlKind { DIALOG_PICTURE = 0, DIALOG_TEXT, DIALOG_BUTTON, DIALOG_LIST };

enum {
    DIALOG_CONTROLS_MAX = 40,
    DIALOG_LIST_MAX = 64,
    DIALOG_LIST_TEXT_BYTES = 48,
    PICTURE_NONE = 0,
    PICTURE_BLANK = 365,
    BINDING_TIMER_ID = 4000,
    BINDING_TIMER_MS = 20,   // the capture timer's period
    BINDING_ROWS = 11,
    DIALOG_TEXT_NONE = -1,   // a control whose text no localised text replaces
};

// A control of a dialog's layout, in dialog units.
struct DialogControlTemplate {
    int16_t id;            // -1 for a background picture
    int16_t kind;          // DialogControlKind
    int16_t x, y, width, height;
    int16_t picture;       // bitmap resource, or PICTURE_NONE
    int16_t textRole;      // DialogTextRole replacing the text at opening
    const char *text;      // the layout's own (English) text
};

struct DialogTemplate {
    int16_t id;
    int16_t width, height;
    const DialogControlTemplate *controls;
    int16_t count;
};

// A control as the dialog shows it now.
struct DialogControl {
    int32_t id;
    int32_t kind;
    int32_t picture;       // bitmap resource, or PICTURE_NONE
    int32_t enabled;
    int32_t visible;
    const char *text;      // label, or the name shown in place of the picture
};

struct DialogList {
    int32_t count;
    int32_t selected;      // position, or -1
    int32_t data[DIALOG_LIST_MAX];
    char texts[DIALOG_LIST_MAX][DIALOG_LIST_TEXT_BYTES];
};

struct ControllerDialog {
    const DialogTemplate *layout;
    DialogControl controls[DIALOG_CONTROLS_MAX];
    int32_t controlCount;
    const char *const *texts;   // DIALOG_TEXT_COUNT localised texts, or null for the layout's
    int32_t running;       // 1 until the dialog ends
    int32_t result;
    int32_t focus;         // id of the control with the keyboard focus, 0 none
    int32_t timerRunning;  // the capture timer BINDING_TIMER_ID (BINDING_TIMER_MS)
    int32_t beeps;         // warning beeps asked for
    int32_t childDialog;   // a dialog to run modally now (138 asks for 140); the host clears it
    int32_t deviceCount;   // devices offered: JoystickCount + 2
    DialogList list;       // the video-mode list of dialog 373
};

// The dialogs' lasting state.
extern int32_t PlayerDeviceChoice[4];
extern int32_t BindingCaptureActive, BindingCaptureRow, BindingBlinkOn, BindingBlinkCounter;
extern const int32_t DevicePictures[6];

const DialogTemplate *DialogLayout(int dialogId);

// Opens a dialog: its controls from the layout, then the dialog's opening
// steps. texts may be null. list gives dialog 373 its entries (text and the
// kit's mode number). Returns 1, or 0 for an unknown dialog.
int CtrlDialogOpen(ControllerDialog *d, int dialogId, const char *const *texts, const DialogList *list);
// A click on a control (ignored when the dialog has ended, the control is
// unknown, disabled or hidden).
void CtrlDialogCommand(ControllerDialog *d, int controlId);
// A new selection in the list (dialog 373).
void CtrlDialogListSelect(ControllerDialog *d, int position);
// One tick of the capture timer (dialog 140), while timerRunning.
void CtrlDialogTimer(ControllerDialog *d);
DialogControl *CtrlDialogControl(ControllerDialog *d, int controlId);

// Adds an entry to a list. 1, or 0 when it is full.
int DialogListAdd(DialogList *list, const char *text, int32_t data);

// The picture of a binding value for the device ConfigDevice, or PICTURE_NONE.
int32_t KeyPictureId(int32_t value);
// The name shown where that picture is not available, or null when it has none.
const char *KeyPictureName(int32_t value);
// The name shown in place of one of the dialogs' own pictures (devices,
// player numbers, arrows, tick, cross, restore), or null.
const char *DialogPictureName(int32_t picture);
// The row buttons of dialog 140 show the bindings of ConfigDevice.
void ShowBindingPictures(ControllerDialog *d);

#endif
