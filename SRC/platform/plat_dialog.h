// plat_dialog.h -- message boxes and modal dialogs.
// A dialog is a description (controls with ids, kinds, texts, values) plus a
// dialog procedure that gets its messages: the procedure holds all of the
// dialog's logic and works on the description through the calls below; the
// drawing layer only shows the controls and turns clicks into commands, so a
// test drives a dialog by the same calls. TARNWICK_ANSWER answers message
// boxes and dialogs without a person: "yes", "no", "default" or a control id,
// several answers separated by commas for one prompt after another (the last
// one repeats). With TARNWICK_VIDEO=null no dialog opens a window: without an
// answer the default button is pressed. An answered dialog first gets the
// messages of the timers it keeps running, at once, before the button.
#ifndef PLAT_DIALOG_H
#define PLAT_DIALOG_H

enum { PLAT_MB_OK = 0, PLAT_MB_YESNO = 1 };
enum { PLAT_ANSWER_OK = 1, PLAT_ANSWER_YES = 6, PLAT_ANSWER_NO = 7 };

// Shows a modal message box. defaultYes picks the preselected button of a
// yes/no box. Returns a PLAT_ANSWER_*.
int PlatMessageBox(const char *title, const char *text, int buttons, int defaultYes);

// The next answer of TARNWICK_ANSWER into answer (size bytes); 0 when unset.
// A setting other than the last one read starts again at its first answer.
int PlatNextAnswer(char *answer, int size);

enum PlatControlType {
    PLAT_CONTROL_STATIC = 0,   // text
    PLAT_CONTROL_BUTTON,       // push button: a click sends a command
    PLAT_CONTROL_CHECKBOX,     // shows value 0/1; the procedure sets the value
    PLAT_CONTROL_COMBO,        // drop-down list of items
    PLAT_CONTROL_LIST,         // list of items
    PLAT_CONTROL_PROGRESS,     // bar: value of range
    PLAT_CONTROL_GROUP,        // frame with a title
    PLAT_CONTROL_PICTURE,      // a bitmap resource (picture number)
};

enum {
    PLAT_CONTROL_DEFAULT = 1,    // the default push button (Return presses it)
    PLAT_CONTROL_DISABLED = 2,
    PLAT_CONTROL_HIDDEN = 4,
    PLAT_CONTROL_CENTRED = 8,    // a text centred in its box
};

// Messages to a dialog procedure.
enum {
    PLAT_DLG_INIT = 1,       // once, before the dialog is shown
    PLAT_DLG_COMMAND = 2,    // id = control, value = PLAT_NOTIFY_*
    PLAT_DLG_TIMER = 3,      // id = timer
    PLAT_DLG_CLOSE = 4,      // the window's close box or Escape
};
enum { PLAT_NOTIFY_CLICKED = 0, PLAT_NOTIFY_SELCHANGE = 1, PLAT_NOTIFY_SETFOCUS = 3 };

enum {
    PLAT_DIALOG_CONTROLS = 48,
    PLAT_DIALOG_LISTS = 4,
    PLAT_DIALOG_ITEMS = 128,
    PLAT_DIALOG_TEXT_BYTES = 96,
    PLAT_DIALOG_ITEM_BYTES = 64,
    PLAT_DIALOG_TIMERS = 4,
};

struct PlatDialog;
// Returns 1 when it handled the message, else 0.
typedef int (*PlatDialogProc)(PlatDialog *dialog, int message, int id, int value);

// Templates (positions and sizes in dialog units).
struct PlatControlTemplate {
    int type;
    int id;
    const char *text;
    int x, y, width, height;
    int flags;
};

struct PlatDialogTemplate {
    int resource;
    const char *caption;
    int width, height;
    const PlatControlTemplate *controls;
    int controlCount;
    int okId;        // the button "yes" presses
    int cancelId;    // the button "no", Escape and the close box press
};

struct PlatDialogItem {
    char text[PLAT_DIALOG_ITEM_BYTES];
    int data;
};

struct PlatDialogList {
    int count;
    PlatDialogItem items[PLAT_DIALOG_ITEMS];
};

struct PlatDialogControl {
    int type;
    int id;
    int x, y, width, height;
    int flags;
    char text[PLAT_DIALOG_TEXT_BYTES];
    int value;       // check mark, selected item (-1 none) or bar position
    int range;       // bar range
    int picture;     // bitmap resource shown (0 none)
    int list;        // index into lists for combos and lists, else -1
};

struct PlatDialogTimer {
    int id;          // 0: free
    int period;      // milliseconds
    unsigned next;   // tick of the next message
};

struct PlatDialog {
    int resource;
    char caption[PLAT_DIALOG_TEXT_BYTES];
    int width, height;
    int okId, cancelId;
    PlatDialogProc proc;
    PlatDialogControl controls[PLAT_DIALOG_CONTROLS];
    int controlCount;
    PlatDialogList lists[PLAT_DIALOG_LISTS];
    int listCount;
    PlatDialogTimer timers[PLAT_DIALOG_TIMERS];
    int focusId;
    int ended;
    int result;
    int keysCaptured;   // set by the procedure: Return and Escape press no button (it reads the keys itself)
};

// Fills a dialog from its template. Returns 1, or 0 when the template has
// more controls or lists than a dialog holds.
int PlatDialogCreate(PlatDialog *dialog, const PlatDialogTemplate *dialogTemplate, PlatDialogProc proc);
// Runs the dialog modally (its own window, or answered) and returns its result.
int PlatDialogRun(PlatDialog *dialog);

// The logic, also for tests: Start sends PLAT_DLG_INIT (returns 1 while the
// dialog stays open); Send hands one message to the procedure; Click and
// Choose are what a person does (both ignored on a hidden or disabled control);
// Answer presses what an answer names and returns the result.
int PlatDialogStart(PlatDialog *dialog);
int PlatDialogSend(PlatDialog *dialog, int message, int id, int value);
int PlatDialogClick(PlatDialog *dialog, int id);
int PlatDialogChoose(PlatDialog *dialog, int id, int index);
int PlatDialogAnswer(PlatDialog *dialog, const char *answer);
// Closes as the close box does: the procedure's PLAT_DLG_CLOSE, else the cancel button.
void PlatDialogCloseBox(PlatDialog *dialog);
// The button Return and "default" press: the first default push button, else okId.
int PlatDialogDefaultButton(PlatDialog *dialog);
// Ends the dialog with a result (the procedure calls this).
void PlatDialogEnd(PlatDialog *dialog, int result);

// Controls (the first control with the id).
PlatDialogControl *PlatDialogFind(PlatDialog *dialog, int id);
void PlatDialogSetText(PlatDialog *dialog, int id, const char *text);
const char *PlatDialogGetText(PlatDialog *dialog, int id);
void PlatDialogSetValue(PlatDialog *dialog, int id, int value);
int PlatDialogGetValue(PlatDialog *dialog, int id);
void PlatDialogSetRange(PlatDialog *dialog, int id, int range);
void PlatDialogSetPicture(PlatDialog *dialog, int id, int picture);
void PlatDialogEnable(PlatDialog *dialog, int id, int enabled);
void PlatDialogShow(PlatDialog *dialog, int id, int shown);
// Moves the keyboard focus; a combo or list tells its procedure (PLAT_NOTIFY_SETFOCUS).
void PlatDialogSetFocus(PlatDialog *dialog, int id);

// Items of combos and lists. AddItem returns the item's index or -1.
int PlatDialogAddItem(PlatDialog *dialog, int id, const char *text, int data);
void PlatDialogClearItems(PlatDialog *dialog, int id);
int PlatDialogItemCount(PlatDialog *dialog, int id);
int PlatDialogItemData(PlatDialog *dialog, int id, int index);       // -1 when out of range
const char *PlatDialogItemText(PlatDialog *dialog, int id, int index);  // null when out of range
// Selects an item without telling the procedure (-1 selects none).
void PlatDialogSetSelection(PlatDialog *dialog, int id, int index);
int PlatDialogGetSelection(PlatDialog *dialog, int id);

// A short warning to the person (the focused window flashes).
void PlatBeep(void);

// Timers: PLAT_DLG_TIMER with the id every period milliseconds while the dialog runs.
int PlatDialogSetTimer(PlatDialog *dialog, int timerId, int period);
void PlatDialogKillTimer(PlatDialog *dialog, int timerId);

// The drawing layer (plat_dialog_draw.cpp): runs the dialog in a window of
// its own until it ends. Returns 0 when no window can be opened.
int PlatDialogWindowRun(PlatDialog *dialog);
// Draws the dialog's window once more now, for a procedure that works long
// inside one message (no window: nothing).
void PlatDialogRedraw(PlatDialog *dialog);

#endif
