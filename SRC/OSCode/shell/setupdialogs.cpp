// setupdialogs.cpp -- the set-up dialogs before play. The controller and
// video-mode dialogs: each layout of ctrldialogs becomes a dialog-layer
// template, and one procedure turns the layer's messages into calls of the
// dialogs' logic and shows what the logic's record then holds.
#include "setupdialogs.h"

#include "ctrldialogs.h"
#include "base/dialogtexts.h"
#include "engine.h"
#include "base/misc.h"

#include "plat.h"

#include <stdio.h>
#include <string.h>

// ---------------------------------------------------------------- controller dialogs

// A controller dialog: what the layer shows, and the record its logic keeps.
struct SetupDialog {
    int id;
    int okId, cancelId;   // the tick and the cross: what the answers "yes" and "no" press
    int titleRole;        // the localised text that names the window
    PlatDialog window;
    ControllerDialog record;
    int timerOn;          // the capture timer runs in the layer
    int beepsHeard;       // the record's beeps already sounded
};

static SetupDialog setupDialogs[] = {
    {DIALOG_CONTROLLERS, 1029, 1030, DIALOG_TEXT_CONTROLLERS_TITLE, {}, {}, 0, 0},
    {DIALOG_RECONFIGURE, 1042, 1043, DIALOG_TEXT_RECONFIGURE_TITLE, {}, {}, 0, 0},
    {DIALOG_KEY_BINDING, 1045, 1044, DIALOG_TEXT_RECONFIGURE_TITLE, {}, {}, 0, 0},
    {DIALOG_VIDEO_MODE, 1042, 1043, DIALOG_TEXT_VIDEO_TITLE, {}, {}, 0, 0},
};

// The layer's control type of each DialogControlKind (the list drops down).
static const int controlTypes[] = {PLAT_CONTROL_PICTURE, PLAT_CONTROL_STATIC, PLAT_CONTROL_BUTTON, PLAT_CONTROL_COMBO};

static SetupDialog *SetupDialogOf(int dialogId)
{
    for (SetupDialog &s : setupDialogs)
        if (s.id == dialogId)
            return &s;
    return nullptr;
}

static SetupDialog *SetupDialogOfWindow(const PlatDialog *dialog)
{
    for (SetupDialog &s : setupDialogs)
        if (&s.window == dialog)
            return &s;
    return nullptr;
}

PlatDialog *SetupDialogCreate(int dialogId)
{
    SetupDialog *s = SetupDialogOf(dialogId);
    const DialogTemplate *layout = DialogLayout(dialogId);
    if (!s || !layout)
        return nullptr;
    // the layer's controls in the layout's order, so that control i is the record's control i
    PlatControlTemplate controls[DIALOG_CONTROLS_MAX];
    int count = layout->count;
    if (count > DIALOG_CONTROLS_MAX)
        count = DIALOG_CONTROLS_MAX;
    for (int i = 0; i < count; i++) {
        const DialogControlTemplate *t = &layout->controls[i];
        int flags = t->kind == DIALOG_TEXT ? PLAT_CONTROL_CENTRED : 0;
        controls[i] = {controlTypes[t->kind], t->id, t->text, t->x, t->y, t->width, t->height, flags};
    }
    const PlatDialogTemplate dialogTemplate = {
        dialogId, DialogTexts[s->titleRole], layout->width, layout->height, controls, count, s->okId, s->cancelId,
    };
    memset(&s->record, 0, sizeof(s->record));
    s->timerOn = 0;
    s->beepsHeard = 0;
    if (!PlatDialogCreate(&s->window, &dialogTemplate, SetupDialogProc))
        return nullptr;
    return &s->window;
}

// The kit's full-screen modes for the dialog's list (dialog 373), as the
// logic takes them; the layer's list then shows the same entries.
static int ListVideoModes(PlatDialog *dialog, DialogList *modes)
{
    memset(modes, 0, sizeof(*modes));
    for (int i = 0; i < dialog->controlCount; i++) {
        const PlatDialogControl *c = &dialog->controls[i];
        if (c->type != PLAT_CONTROL_COMBO)
            continue;
        FillVideoModeCombo(dialog, c->id, 1);
        int count = PlatDialogItemCount(dialog, c->id);
        for (int k = 0; k < count; k++)
            DialogListAdd(modes, PlatDialogItemText(dialog, c->id, k), PlatDialogItemData(dialog, c->id, k));
        PlatDialogClearItems(dialog, c->id);
        for (int k = 0; k < modes->count; k++)
            PlatDialogAddItem(dialog, c->id, modes->texts[k], modes->data[k]);
        return c->id;
    }
    return 0;
}

// Shows the record: each control's picture, name or text, state and the list
// choice; the focus, the capture timer and its keys, the beeps; runs a child
// dialog the record asks for; ends the dialog when the logic has.
static void ShowRecord(SetupDialog *s)
{
    PlatDialog *w = &s->window;
    ControllerDialog *d = &s->record;
    for (int i = 0; i < d->controlCount && i < w->controlCount; i++) {
        const DialogControl *c = &d->controls[i];
        PlatDialogControl *shown = &w->controls[i];
        shown->picture = c->picture;
        snprintf(shown->text, sizeof(shown->text), "%s", c->text ? c->text : "");
        shown->flags &= ~(PLAT_CONTROL_DISABLED | PLAT_CONTROL_HIDDEN);
        shown->flags |= (c->enabled ? 0 : PLAT_CONTROL_DISABLED) | (c->visible ? 0 : PLAT_CONTROL_HIDDEN);
        if (c->kind == DIALOG_LIST)
            PlatDialogSetSelection(w, c->id, d->list.selected);
    }
    if (d->focus && d->focus != w->focusId)
        PlatDialogSetFocus(w, d->focus);
    w->keysCaptured = d->timerRunning;   // Return and Escape may be the key being bound
    if (d->timerRunning != s->timerOn) {
        if (d->timerRunning)
            PlatDialogSetTimer(w, BINDING_TIMER_ID, BINDING_TIMER_MS);
        else
            PlatDialogKillTimer(w, BINDING_TIMER_ID);
        s->timerOn = d->timerRunning;
    }
    for (; s->beepsHeard < d->beeps; s->beepsHeard++)
        PlatBeep();
    if (d->childDialog) {
        int child = d->childDialog;
        d->childDialog = 0;
        PlatDialog *childWindow = SetupDialogCreate(child);
        if (childWindow)
            PlatDialogRun(childWindow);
    }
    if (!d->running && !w->ended)
        PlatDialogEnd(w, d->result);
}

int SetupDialogProc(PlatDialog *dialog, int message, int id, int value)
{
    SetupDialog *s = SetupDialogOfWindow(dialog);
    if (!s)
        return 0;
    ControllerDialog *d = &s->record;
    if (message == PLAT_DLG_INIT) {
        DialogList modes;
        ListVideoModes(dialog, &modes);
        if (!CtrlDialogOpen(d, s->id, DialogTexts, &modes)) {
            PlatDialogEnd(dialog, 0);
            return 1;
        }
    } else if (message == PLAT_DLG_COMMAND && value == PLAT_NOTIFY_CLICKED) {
        CtrlDialogCommand(d, id);
    } else if (message == PLAT_DLG_COMMAND && value == PLAT_NOTIFY_SELCHANGE) {
        CtrlDialogListSelect(d, PlatDialogGetSelection(dialog, id));
    } else if (message == PLAT_DLG_TIMER && id == BINDING_TIMER_ID) {
        CtrlDialogTimer(d);
    } else {
        return 0;   // the close box presses the cross
    }
    ShowRecord(s);
    return 1;
}

static int RunSetupDialog(int dialogId)
{
    PlatDialog *dialog = SetupDialogCreate(dialogId);
    return dialog ? PlatDialogRun(dialog) : 0;
}

int RunControllerSelectDialog(void) { return RunSetupDialog(DIALOG_CONTROLLERS); }
int RunReconfigureDialog(void) { return RunSetupDialog(DIALOG_RECONFIGURE); }
int RunVideoModeOnlyDialog(void) { return RunSetupDialog(DIALOG_VIDEO_MODE); }
