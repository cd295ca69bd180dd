// plat_dialog.cpp -- message boxes through SDL, and the logic side of modal
// dialogs: controls, items, timers, commands and the automatic answers.
#include "plat_dialog.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <unistd.h>

// While a message box shows: the process whose helpers must end with it. The
// X11 message box runs in a process of its own, forked for it; killed, the
// program would leave that box on the screen.
static pid_t boxParent;

// In a process forked while a box shows: it dies with the program (and ends
// at once if the program is gone already).
static void HelperEndsWithParent(void)
{
    // The fork handler stays registered for the life of the program, so this test lets forks made
    // outside a message box pass untouched.
    if (!boxParent)
        return;
    // The death signal must be asked for before the parent is checked. If the program dies before
    // this call no signal will come, but getppid() then gives another pid and the check below ends
    // the process. If it dies after, the signal does it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxParent)
        _exit(1);
}

// Shared by message boxes and dialogs, so one answer list serves both in the order they appear.
static int answersTaken;
static char *answersSeen;   // the setting the count is of: a new one starts again at its first

// With "yes,no,3" successive calls give "yes", "no", "3", "3" and so on.
int PlatNextAnswer(char *answer, int size)
{
    const char *all = PlatSetting("ANSWER");
    if (!all || !answer || size <= 0)
        return 0;
    // The texts are compared, not the pointers, so reading the same setting again keeps the count.
    if (!answersSeen || strcmp(answersSeen, all) != 0) {
        free(answersSeen);
        answersSeen = strdup(all);
        answersTaken = 0;
    }
    // the answer numbered answersTaken, or the last one when there are fewer
    const char *start = all;
    // With "yes,no" and five answers taken, the first round moves start to "no", and the second
    // finds no comma and stops there.
    for (int n = 0; n < answersTaken; n++) {
        const char *comma = strchr(start, ',');
        if (!comma)
            break;
        start = comma + 1;
    }
    answersTaken++;
    int length = 0;
    while (start[length] && start[length] != ',')
        length++;
    // An answer too long for the buffer is cut: "default" into 4 bytes becomes "def". An empty
    // answer between two commas still counts as one and is returned as "".
    if (length >= size)
        length = size - 1;
    memcpy(answer, start, length);
    answer[length] = 0;
    return 1;
}

int PlatMessageBox(const char *title, const char *text, int buttons, int defaultYes)
{
    char answer[32];
    // Taken before anything else is decided, so a box with only OK uses up an answer too; a list
    // of answers must allow for it.
    int answered = PlatNextAnswer(answer, sizeof(answer));
    int fallback = buttons == PLAT_MB_YESNO ? (defaultYes ? PLAT_ANSWER_YES : PLAT_ANSWER_NO) : PLAT_ANSWER_OK;
    // a test run never waits for a person: TARNWICK_FRAMES takes the default
    if (answered || PlatHeadless() || PlatSetting("FRAMES")) {
        fprintf(stderr, "message box: %s: %s\n", title, text);
        // answer is filled only when answered is set, so this test has to come before the
        // comparisons.
        if (!answered || buttons != PLAT_MB_YESNO)
            return fallback;
        if (strcmp(answer, "yes") == 0)
            return PLAT_ANSWER_YES;
        if (strcmp(answer, "no") == 0)
            return PLAT_ANSWER_NO;
        return fallback;
    }
    // The button ids are the PLAT_ANSWER values themselves, so what SDL reports as pressed can be
    // returned without translation.
    SDL_MessageBoxButtonData yesNo[2] = {
        {defaultYes ? (Uint32)SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0u, PLAT_ANSWER_YES, "Yes"},
        {defaultYes ? 0u : (Uint32)SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_ANSWER_NO, "No"},
    };
    SDL_MessageBoxButtonData ok[1] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_ANSWER_OK, "OK"}};
    SDL_MessageBoxData data;
    SDL_zero(data);
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = (SDL_Window *)PlatWindowHandle();
    data.title = title;
    data.message = text;
    data.numbuttons = buttons == PLAT_MB_YESNO ? 2 : 1;
    data.buttons = buttons == PLAT_MB_YESNO ? yesNo : ok;
    // A fork handler cannot be taken out again, so it is registered once; if that fails, the next
    // box tries again.
    static int forkWatched;
    if (!forkWatched)
        forkWatched = pthread_atfork(nullptr, nullptr, HelperEndsWithParent) == 0;
    int pressed = fallback;
    // Set before SDL may fork, because the child gets its own copy of the value at that moment and
    // compares it with its parent's pid.
    boxParent = getpid();
    int failed = SDL_ShowMessageBox(&data, &pressed) != 0;
    boxParent = 0;
    // SDL reports -1 when the box is closed without a button; that counts as the preselected
    // answer.
    if (failed || pressed < 0)
        return fallback;
    return pressed;
}

// Cuts the text to size - 1 characters and always terminates it; a null text becomes "".
static void CopyText(char *to, int size, const char *text)
{
    snprintf(to, size, "%s", text ? text : "");
}

int PlatDialogCreate(PlatDialog *dialog, const PlatDialogTemplate *dialogTemplate, PlatDialogProc proc)
{
    if (!dialog || !dialogTemplate)
        return 0;
    // Zero is a meaningful start here: timers with id 0 are free, lists are empty and no flag is
    // set.
    memset(dialog, 0, sizeof(*dialog));
    if (dialogTemplate->controlCount < 0 || dialogTemplate->controlCount > PLAT_DIALOG_CONTROLS) {
        fprintf(stderr, "dialog %d: too many controls\n", dialogTemplate->resource);
        return 0;
    }
    dialog->resource = dialogTemplate->resource;
    CopyText(dialog->caption, sizeof(dialog->caption), dialogTemplate->caption);
    dialog->width = dialogTemplate->width;
    dialog->height = dialogTemplate->height;
    dialog->okId = dialogTemplate->okId;
    dialog->cancelId = dialogTemplate->cancelId;
    dialog->proc = proc;
    dialog->focusId = -1;
    for (int i = 0; i < dialogTemplate->controlCount; i++) {
        const PlatControlTemplate *t = &dialogTemplate->controls[i];
        PlatDialogControl *c = &dialog->controls[i];
        c->type = t->type;
        c->id = t->id;
        c->x = t->x;
        c->y = t->y;
        c->width = t->width;
        c->height = t->height;
        c->flags = t->flags;
        CopyText(c->text, sizeof(c->text), t->text);
        c->value = 0;
        c->range = 100;
        // -1 marks a control without items; the item calls test for it before they index lists.
        c->list = -1;
        if (c->type == PLAT_CONTROL_COMBO || c->type == PLAT_CONTROL_LIST) {
            if (dialog->listCount >= PLAT_DIALOG_LISTS) {
                fprintf(stderr, "dialog %d: too many lists\n", dialogTemplate->resource);
                return 0;
            }
            // Lists are handed out in control order: a combo, a button and a list get 0, -1 and 1.
            c->list = dialog->listCount++;
            c->value = -1;
        }
    }
    // Set last, so a template refused halfway leaves a dialog in which no control can be found.
    dialog->controlCount = dialogTemplate->controlCount;
    return 1;
}

// Without a procedure the answer is 0, the same as a message not handled, so callers go on to
// their default action.
int PlatDialogSend(PlatDialog *dialog, int message, int id, int value)
{
    if (!dialog || !dialog->proc)
        return 0;
    return dialog->proc(dialog, message, id, value);
}

int PlatDialogStart(PlatDialog *dialog)
{
    if (!dialog)
        return 0;
    // Cleared before PLAT_DLG_INIT, because the procedure may end the dialog in that very message
    // and its result must survive.
    dialog->ended = 0;
    dialog->result = 0;
    PlatDialogSend(dialog, PLAT_DLG_INIT, 0, 0);
    return !dialog->ended;
}

// Only marks the dialog; the running loops stop when they next look at ended. A second call
// replaces the result.
void PlatDialogEnd(PlatDialog *dialog, int result)
{
    if (!dialog)
        return;
    dialog->ended = 1;
    dialog->result = result;
}

static int Usable(const PlatDialogControl *c)
{
    return c && !(c->flags & (PLAT_CONTROL_DISABLED | PLAT_CONTROL_HIDDEN));
}

// 1 means that the command was sent, not that the procedure handled it.
int PlatDialogClick(PlatDialog *dialog, int id)
{
    if (!Usable(PlatDialogFind(dialog, id)))
        return 0;
    PlatDialogSend(dialog, PLAT_DLG_COMMAND, id, PLAT_NOTIFY_CLICKED);
    return 1;
}

int PlatDialogChoose(PlatDialog *dialog, int id, int index)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (!Usable(c) || c->list < 0 || index < 0 || index >= dialog->lists[c->list].count)
        return 0;
    // Stored before the message, so the procedure already reads the new selection when it is told
    // of the change.
    c->value = index;
    PlatDialogSend(dialog, PLAT_DLG_COMMAND, id, PLAT_NOTIFY_SELCHANGE);
    return 1;
}

void PlatDialogCloseBox(PlatDialog *dialog)
{
    if (!dialog || PlatDialogSend(dialog, PLAT_DLG_CLOSE, 0, 0))
        return;
    // Sent directly rather than through PlatDialogClick, so the command arrives even when the
    // cancel button is hidden or disabled. A cancelId of 0 means there is none.
    if (dialog->cancelId && PlatDialogFind(dialog, dialog->cancelId))
        PlatDialogSend(dialog, PLAT_DLG_COMMAND, dialog->cancelId, PLAT_NOTIFY_CLICKED);
}

// The dialog must not be null. A hidden or disabled default button is still returned;
// PlatDialogClick is what refuses it.
int PlatDialogDefaultButton(PlatDialog *dialog)
{
    for (int i = 0; i < dialog->controlCount; i++)
        if (dialog->controls[i].type == PLAT_CONTROL_BUTTON && (dialog->controls[i].flags & PLAT_CONTROL_DEFAULT))
            return dialog->controls[i].id;
    return dialog->okId;
}

int PlatDialogAnswer(PlatDialog *dialog, const char *answer)
{
    if (!dialog)
        return 0;
    if (dialog->ended)
        return dialog->result;
    // Stays the choice for a null answer, "default" or an unknown word; "12" presses control 12.
    int id = PlatDialogDefaultButton(dialog);
    if (answer && strcmp(answer, "yes") == 0)
        id = dialog->okId;
    else if (answer && strcmp(answer, "no") == 0)
        id = dialog->cancelId;
    else if (answer && ((answer[0] >= '0' && answer[0] <= '9') || answer[0] == '-'))
        id = atoi(answer);
    fprintf(stderr, "dialog %d: %s: answered %s, pressing %d\n", dialog->resource, dialog->caption,
            answer ? answer : "default", id);
    PlatDialogClick(dialog, id);
    // a dialog that stays open after the button is closed as by its close box
    if (!dialog->ended)
        PlatDialogCloseBox(dialog);
    // Last resort when neither the button nor the close box ended it, so an answered dialog cannot
    // stay open.
    if (!dialog->ended)
        PlatDialogEnd(dialog, 0);
    return dialog->result;
}

// Without a person the dialog's timers run first, at once, as long as the
// dialog keeps them running (a bounded number of rounds).
static void RunTimersAtOnce(PlatDialog *dialog)
{
    // Periods are ignored. 64 rounds over 4 timers bound this to 256 messages, even if the
    // procedure never kills a timer.
    for (int round = 0; round < 64 && !dialog->ended; round++) {
        int running = 0;
        // Each id is read afresh, since the procedure may kill or set timers, or end the dialog,
        // while handling one.
        for (int i = 0; i < PLAT_DIALOG_TIMERS && !dialog->ended; i++) {
            if (dialog->timers[i].id) {
                running = 1;
                PlatDialogSend(dialog, PLAT_DLG_TIMER, dialog->timers[i].id, 0);
            }
        }
        if (!running)
            break;
    }
}

int PlatDialogRun(PlatDialog *dialog)
{
    if (!PlatDialogStart(dialog))
        return dialog ? dialog->result : 0;
    // The window is tried only with no answer set and a display in use; if it cannot be opened,
    // the dialog is answered as in a test run.
    if (!PlatSetting("ANSWER") && !PlatHeadless() && PlatDialogWindowRun(dialog))
        return dialog->result;
    RunTimersAtOnce(dialog);
    // A dialog ended by its timers takes no answer, which leaves the next one for the following
    // prompt.
    if (dialog->ended)
        return dialog->result;
    char answer[32];
    int answered = PlatNextAnswer(answer, sizeof(answer));
    return PlatDialogAnswer(dialog, answered ? answer : "default");
}

// With duplicate ids only the first control can be reached. The pointer leads into the dialog
// itself, so changes through it take effect directly.
PlatDialogControl *PlatDialogFind(PlatDialog *dialog, int id)
{
    if (!dialog)
        return nullptr;
    for (int i = 0; i < dialog->controlCount; i++)
        if (dialog->controls[i].id == id)
            return &dialog->controls[i];
    return nullptr;
}

void PlatDialogSetText(PlatDialog *dialog, int id, const char *text)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (c)
        CopyText(c->text, sizeof(c->text), text);
}

const char *PlatDialogGetText(PlatDialog *dialog, int id)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    return c ? c->text : nullptr;
}

void PlatDialogSetValue(PlatDialog *dialog, int id, int value)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (!c)
        return;
    // Only bars are clamped: with range 100, a value of 130 becomes 100 and -5 becomes 0.
    if (c->type == PLAT_CONTROL_PROGRESS)
        value = value < 0 ? 0 : value > c->range ? c->range : value;
    c->value = value;
}

int PlatDialogGetValue(PlatDialog *dialog, int id)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    return c ? c->value : 0;
}

// Call this before setting a larger value, which is clamped to the range of that moment. A range
// of zero or less is ignored.
void PlatDialogSetRange(PlatDialog *dialog, int id, int range)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (c && range > 0)
        c->range = range;
}

void PlatDialogSetPicture(PlatDialog *dialog, int id, int picture)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (c)
        c->picture = picture;
}

static void SetFlag(PlatDialog *dialog, int id, int flag, int on)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (c)
        c->flags = on ? (c->flags | flag) : (c->flags & ~flag);
}

// The flag records the disabled state, hence the inversion.
void PlatDialogEnable(PlatDialog *dialog, int id, int enabled) { SetFlag(dialog, id, PLAT_CONTROL_DISABLED, !enabled); }

void PlatDialogShow(PlatDialog *dialog, int id, int shown) { SetFlag(dialog, id, PLAT_CONTROL_HIDDEN, !shown); }

void PlatDialogSetFocus(PlatDialog *dialog, int id)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    if (!c)
        return;
    // Set before the message, so the procedure sees the new focus and may move it again.
    dialog->focusId = id;
    if (c->list >= 0)
        PlatDialogSend(dialog, PLAT_DLG_COMMAND, id, PLAT_NOTIFY_SETFOCUS);
}

static PlatDialogList *ListOf(PlatDialog *dialog, int id)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    return c && c->list >= 0 ? &dialog->lists[c->list] : nullptr;
}

int PlatDialogAddItem(PlatDialog *dialog, int id, const char *text, int data)
{
    PlatDialogList *list = ListOf(dialog, id);
    if (!list || list->count >= PLAT_DIALOG_ITEMS)
        return -1;
    PlatDialogItem *item = &list->items[list->count];
    CopyText(item->text, sizeof(item->text), text);
    item->data = data;
    // The old count is the new item's index; adding leaves the selection as it was.
    return list->count++;
}

void PlatDialogClearItems(PlatDialog *dialog, int id)
{
    PlatDialogList *list = ListOf(dialog, id);
    if (!list)
        return;
    list->count = 0;
    // The selection goes with the items, or it would point past the end of the empty list. The
    // control is known to exist, since ListOf found it.
    PlatDialogFind(dialog, id)->value = -1;
}

int PlatDialogItemCount(PlatDialog *dialog, int id)
{
    PlatDialogList *list = ListOf(dialog, id);
    return list ? list->count : 0;
}

// An item may itself hold -1, so compare the index with the item count where the difference
// matters.
int PlatDialogItemData(PlatDialog *dialog, int id, int index)
{
    PlatDialogList *list = ListOf(dialog, id);
    if (!list || index < 0 || index >= list->count)
        return -1;
    return list->items[index].data;
}

const char *PlatDialogItemText(PlatDialog *dialog, int id, int index)
{
    PlatDialogList *list = ListOf(dialog, id);
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    return list->items[index].text;
}

void PlatDialogSetSelection(PlatDialog *dialog, int id, int index)
{
    PlatDialogList *list = ListOf(dialog, id);
    if (!list)
        return;
    PlatDialogFind(dialog, id)->value = (index >= 0 && index < list->count) ? index : -1;
}

// Checks for a list first, because in other controls value is a check mark or bar position, not an
// index.
int PlatDialogGetSelection(PlatDialog *dialog, int id)
{
    PlatDialogControl *c = PlatDialogFind(dialog, id);
    return c && c->list >= 0 ? c->value : -1;
}

int PlatDialogSetTimer(PlatDialog *dialog, int timerId, int period)
{
    if (!dialog || timerId == 0 || period <= 0)
        return 0;
    // The whole table is searched for the same id before a free slot is taken. Otherwise, with
    // slots 0 and 7, setting timer 7 again would fill the first slot and leave two timers of one
    // id.
    PlatDialogTimer *slot = nullptr;
    for (int i = 0; i < PLAT_DIALOG_TIMERS && !slot; i++)
        if (dialog->timers[i].id == timerId)
            slot = &dialog->timers[i];
    for (int i = 0; i < PLAT_DIALOG_TIMERS && !slot; i++)
        if (dialog->timers[i].id == 0)
            slot = &dialog->timers[i];
    if (!slot)
        return 0;
    slot->id = timerId;
    slot->period = period;
    slot->next = SDL_GetTicks() + (unsigned)period;
    return 1;
}

// Clearing the id is enough to free the slot; the other fields are rewritten when it is used
// again.
void PlatDialogKillTimer(PlatDialog *dialog, int timerId)
{
    if (!dialog)
        return;
    for (int i = 0; i < PLAT_DIALOG_TIMERS; i++)
        if (dialog->timers[i].id == timerId)
            dialog->timers[i].id = 0;
}

void PlatBeep(void)
{
    if (PlatHeadless())
        return;
    SDL_Window *window = SDL_GetKeyboardFocus();
    if (window)
        SDL_FlashWindow(window, SDL_FLASH_BRIEFLY);
}
