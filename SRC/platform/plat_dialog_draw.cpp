// plat_dialog_draw.cpp -- draws a dialog with Dear ImGui in a window of its
// own (SDL window, GL context, ImGui context) and turns clicks, choices, the
// close box, Escape and Return into the dialog's commands. The dialog's logic
// stays in its procedure.
#include "plat_dialog.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <SDL.h>
#include <stdio.h>

#ifdef PLAT_HAVE_IMGUI
#include <SDL_opengl.h>
#include "imgui.h"
#include "backends/imgui_impl_opengl2.h"
#include "backends/imgui_impl_sdl.h"

// Dialog units to pixels.
static const float unitX = 2.0f, unitY = 2.0f;
static const char *const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum { ACTION_NONE = 0, ACTION_CLICK, ACTION_CHOOSE, ACTION_CLOSE };

// What one turn of the dialog's loop asks for. Only ACTION_CHOOSE uses index, the row picked; a
// click needs the control's id alone, and a close needs neither.
struct DialogAction {
    int kind;
    int id;
    int index;
};

// The window an event is meant for, 0 when it has none.
static Uint32 EventWindow(const SDL_Event *e)
{
    // Event types not listed here yield 0, which the dialog's loop lets through to ImGui rather
    // than treating as another window's.
    switch (e->type) {
    case SDL_WINDOWEVENT: return e->window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e->key.windowID;
    case SDL_TEXTINPUT: return e->text.windowID;
    case SDL_MOUSEMOTION: return e->motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e->button.windowID;
    case SDL_MOUSEWHEEL: return e->wheel.windowID;
    default: return 0;
    }
}

// ImGui shows only what stands before "##" but builds the control's identity from the whole label,
// so two buttons with the same text stay apart. Text "OK" with id 1 gives "OK##1" and shows "OK";
// no text, picture 120 and id 5 give "#120##5" and show "#120".
static const char *ButtonLabel(const PlatDialogControl *c, char *buffer, int size)
{
    if (c->text[0])
        snprintf(buffer, size, "%s##%d", c->text, c->id);
    else if (c->picture)
        snprintf(buffer, size, "#%d##%d", c->picture, c->id);
    else
        snprintf(buffer, size, "##%d", c->id);
    return buffer;
}

// Draws one control inside the current ImGui window and writes to action only when the control is
// used, so the caller must set it to ACTION_NONE first. If two controls reported in one frame, the
// one drawn later would win.
static void DrawControl(PlatDialog *dialog, PlatDialogControl *c, DialogAction *action)
{
    ImVec2 at(c->x * unitX, c->y * unitY);
    ImVec2 size(c->width * unitX, c->height * unitY);
    // SetCursorPos counts from the window's corner but the draw list takes screen coordinates, so
    // shapes drawn through it need origin added.
    ImVec2 origin = ImGui::GetWindowPos();
    ImDrawList *draw = ImGui::GetWindowDrawList();
    // The 16 bytes beyond the text hold "##", the longest int (11 characters) and the ending zero.
    char label[PLAT_DIALOG_TEXT_BYTES + 16];
    ImGui::SetCursorPos(at);
    // Paired with EndDisabled after the switch: a case must leave by break, since a return would
    // unbalance ImGui's stack.
    ImGui::BeginDisabled((c->flags & PLAT_CONTROL_DISABLED) != 0);
    switch (c->type) {
    case PLAT_CONTROL_STATIC: {
        ImVec2 textSize = ImGui::CalcTextSize(c->text);
        // Text is centred only when it fits on one line: 60 pixels in a width of 100 start 20 in.
        // Wider text would start left of the control, so it falls through to wrapping at the right
        // edge.
        if ((c->flags & PLAT_CONTROL_CENTRED) && textSize.x <= size.x) {
            ImGui::SetCursorPos(ImVec2(at.x + (size.x - textSize.x) * 0.5f, at.y));
            ImGui::TextUnformatted(c->text);
            break;
        }
        ImGui::PushTextWrapPos(at.x + size.x);
        ImGui::TextUnformatted(c->text);
        ImGui::PopTextWrapPos();
        break;
    }
    case PLAT_CONTROL_GROUP: {
        // The frame's top edge sits 6 pixels down while the caption starts 2 pixels above the
        // control, so the caption lies across the line.
        ImVec2 a(origin.x + at.x, origin.y + at.y + 6.0f), b(origin.x + at.x + size.x, origin.y + at.y + size.y);
        draw->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border));
        if (c->text[0]) {
            ImGui::SetCursorPos(ImVec2(at.x + 8.0f, at.y - 2.0f));
            ImGui::TextUnformatted(c->text);
        }
        break;
    }
    case PLAT_CONTROL_PICTURE: {
        ImVec2 a(origin.x + at.x, origin.y + at.y), b(a.x + size.x, a.y + size.y);
        draw->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_FrameBg));
        if (c->text[0]) {
            // the picture's name, centred where the bitmap would be
            ImVec2 textSize = ImGui::CalcTextSize(c->text);
            ImGui::SetCursorPos(ImVec2(at.x + (size.x - textSize.x) * 0.5f, at.y + (size.y - textSize.y) * 0.5f));
            ImGui::TextUnformatted(c->text);
        }
        break;
    }
    case PLAT_CONTROL_BUTTON: {
        int isDefault = (c->flags & PLAT_CONTROL_DEFAULT) != 0;
        // The default button wears the hover colour all the time, to mark the one Return presses.
        // Push and pop hang on the same flag, which keeps the style stack even.
        if (isDefault)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
        if (ImGui::Button(ButtonLabel(c, label, sizeof(label)), size))
            *action = {ACTION_CLICK, c->id, 0};
        if (isDefault)
            ImGui::PopStyleColor();
        break;
    }
    case PLAT_CONTROL_CHECKBOX: {
        bool checked = c->value != 0;   // the procedure sets the mark, not the click
        snprintf(label, sizeof(label), "%s##%d", c->text, c->id);
        if (ImGui::Checkbox(label, &checked))
            *action = {ACTION_CLICK, c->id, 0};
        break;
    }
    case PLAT_CONTROL_COMBO:
    case PLAT_CONTROL_LIST: {
        PlatDialogList *list = &dialog->lists[c->list];
        // A value outside 0 to count - 1, such as -1 for no choice, shows an empty box instead of
        // reading past the items.
        const char *shown = c->value >= 0 && c->value < list->count ? list->items[c->value].text : "";
        snprintf(label, sizeof(label), "##list%d", c->id);
        ImGui::SetNextItemWidth(size.x);
        // ImGui wants the matching End call only when Begin returned true, so both End calls stay
        // inside the if.
        int open = c->type == PLAT_CONTROL_COMBO ? ImGui::BeginCombo(label, shown) : ImGui::BeginListBox(label, size);
        if (open) {
            for (int i = 0; i < list->count; i++) {
                // The row number goes into the identity, so rows with equal text can still be
                // picked separately.
                ImGui::PushID(i);
                // Clicking the row that is already chosen reports a choice too. The new value
                // shows only once the dialog's own value changes.
                if (ImGui::Selectable(list->items[i].text, i == c->value))
                    *action = {ACTION_CHOOSE, c->id, i};
                ImGui::PopID();
            }
            if (c->type == PLAT_CONTROL_COMBO)
                ImGui::EndCombo();
            else
                ImGui::EndListBox();
        }
        break;
    }
    case PLAT_CONTROL_PROGRESS:
        // A range of 0 draws an empty bar instead of dividing by zero; value 30 of 120 fills a
        // quarter. The empty string keeps ImGui from writing its own percentage on the bar.
        ImGui::ProgressBar(c->range > 0 ? (float)c->value / (float)c->range : 0.0f, size, "");
        break;
    default:
        break;
    }
    ImGui::EndDisabled();
}

static void DrawDialog(PlatDialog *dialog, DialogAction *action)
{
    ImGuiIO &io = ImGui::GetIO();
    // One ImGui window covers the whole SDL window, so a control's position in it is also its
    // pixel position in the dialog.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // pictures first: the other controls lie on them
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < dialog->controlCount; i++) {
            PlatDialogControl *c = &dialog->controls[i];
            if ((c->flags & PLAT_CONTROL_HIDDEN) || (c->type == PLAT_CONTROL_PICTURE) != (pass == 0))
                continue;
            // The place in the array joins the identity, which keeps controls that share an id
            // apart.
            ImGui::PushID(i);
            DrawControl(dialog, c, action);
            ImGui::PopID();
        }
    }
    ImGui::End();
}

// The dialog shown in a window right now, for PlatDialogRedraw.
static struct {
    // Null while no dialog runs. PlatDialogWindowRun saves the whole record and puts it back at
    // its end, so a dialog opened from another returns the place to the outer one.
    PlatDialog *dialog;
    SDL_Window *window;
    SDL_GLContext gl;
    ImGuiContext *context;
} showing;

// One frame of the dialog; returns what the person did in it.
static DialogAction DrawFrame(PlatDialog *dialog, SDL_Window *window)
{
    ImGuiIO &io = ImGui::GetIO();
    // Needs the dialog's GL and ImGui contexts current. The backends go first because the SDL one
    // sets the display size and frame time that ImGui::NewFrame reads.
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DialogAction drawn = {ACTION_NONE, 0, 0};
    DrawDialog(dialog, &drawn);
    ImGui::Render();
    glViewport(0, 0, (int)io.DisplaySize.x, (int)io.DisplaySize.y);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window);
    return drawn;
}

// Draws one frame outside the dialog's own loop, for the innermost running dialog only; for
// another dialog or null it does nothing. What the frame reports is dropped, so no command starts
// from here.
void PlatDialogRedraw(PlatDialog *dialog)
{
    if (!dialog || dialog != showing.dialog)
        return;
    SDL_Window *previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousGL = SDL_GL_GetCurrentContext();
    ImGuiContext *previousImGui = ImGui::GetCurrentContext();
    SDL_GL_MakeCurrent(showing.window, showing.gl);
    ImGui::SetCurrentContext(showing.context);
    // Gathers waiting events without removing them; the dialog's loop still finds them in the
    // queue.
    SDL_PumpEvents();
    DrawFrame(dialog, showing.window);
    ImGui::SetCurrentContext(previousImGui);
    if (previousWindow && previousWindow != showing.window)
        SDL_GL_MakeCurrent(previousWindow, previousGL);
}

static void RunTimers(PlatDialog *dialog)
{
    Uint32 now = SDL_GetTicks();
    // Stops as soon as a timer's procedure ends the dialog, so the remaining timers send nothing
    // to an ended dialog.
    for (int i = 0; i < PLAT_DIALOG_TIMERS && !dialog->ended; i++) {
        PlatDialogTimer *t = &dialog->timers[i];
        // The sign of the difference decides, which still works when the tick counter wraps to 0.
        // At tick 1000 a timer set for 990 gives 10 and is due; one set for 1010 gives -10 and
        // waits.
        if (t->id && (int)(now - t->next) >= 0) {
            // Counted from now, so a timer late by several periods fires once instead of catching
            // up. It is set before the send, so a change the procedure makes to its timer is not
            // overwritten.
            t->next = now + (Uint32)t->period;
            PlatDialogSend(dialog, PLAT_DLG_TIMER, t->id, 0);
        }
    }
}

static void PerformAction(PlatDialog *dialog, const DialogAction *action)
{
    if (action->kind == ACTION_CLICK)
        PlatDialogClick(dialog, action->id);
    else if (action->kind == ACTION_CHOOSE)
        PlatDialogChoose(dialog, action->id, action->index);
    else if (action->kind == ACTION_CLOSE)
        PlatDialogCloseBox(dialog);
}

// Blocks until the dialog has ended and returns 1. It returns 0, with the dialog not run, when
// dialog is null, the platform is headless, or no window or GL context can be made.
int PlatDialogWindowRun(PlatDialog *dialog)
{
    if (!dialog || PlatHeadless())
        return 0;
    // The dialog may be opened while another window is drawing, so the current window and both
    // contexts are noted here and made current again at the end.
    SDL_Window *previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousGL = SDL_GL_GetCurrentContext();
    ImGuiContext *previousImGui = ImGui::GetCurrentContext();

    int width = (int)(dialog->width * unitX), height = (int)(dialog->height * unitY);
    SDL_Window *window = SDL_CreateWindow(dialog->caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        fprintf(stderr, "dialog %d: no window: %s\n", dialog->resource, SDL_GetError());
        return 0;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        fprintf(stderr, "dialog %d: no GL context: %s\n", dialog->resource, SDL_GetError());
        SDL_DestroyWindow(window);
        if (previousWindow)
            SDL_GL_MakeCurrent(previousWindow, previousGL);
        return 0;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    ImGuiContext *context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO &io = ImGui::GetIO();
    // Keeps ImGui from writing its imgui.ini settings file.
    io.IniFilename = nullptr;
    // Tried first because ImGui asserts on a font file it cannot load; without the file its
    // built-in font is used.
    FILE *font = fopen(fontPath, "rb");
    if (font) {
        fclose(font);
        io.Fonts->AddFontFromFileTTF(fontPath, 15.0f);
    }
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL2_Init();
    Uint32 windowId = SDL_GetWindowID(window);
    auto shownBefore = showing;
    showing = {dialog, window, gl, context};

    while (!dialog->ended) {
        // A turn carries out one command at most: a later key or close event in the same batch
        // replaces an earlier one.
        DialogAction action = {ACTION_NONE, 0, 0};
        // TARNWICK_FRAMES closes a dialog nobody answers; one that ignores
        // its close box ends a frame later all the same
        int framesPast = PlatCountFrame();
        if (framesPast > 1) {
            PlatDialogEnd(dialog, 0);
            break;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Uint32 target = EventWindow(&e);
            if (e.type == SDL_QUIT) {
                action.kind = ACTION_CLOSE;
                continue;
            }
            if (target && target != windowId)
                continue;   // the main window waits while the dialog runs
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
                action.kind = ACTION_CLOSE;
            // A held key counts once. Keys are left alone while the dialog captures them, and
            // while a popup such as an open combo list needs Escape and Return for itself.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && !dialog->keysCaptured &&
                !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
                if (e.key.keysym.sym == SDLK_ESCAPE)
                    action.kind = ACTION_CLOSE;
                else if (e.key.keysym.sym == SDLK_RETURN)
                    action = {ACTION_CLICK, PlatDialogDefaultButton(dialog), 0};
            }
            ImGui_ImplSDL2_ProcessEvent(&e);
        }
        RunTimers(dialog);
        // A timer may have ended the dialog; leaving here skips the frame and drops any command
        // waiting from the events.
        if (dialog->ended)
            break;
        SDL_GL_MakeCurrent(window, gl);   // a timer's work may have drawn elsewhere
        DialogAction drawn = DrawFrame(dialog, window);
        // A key or the close box beats a control used in the same frame: Escape together with a
        // click on a button only closes.
        if (action.kind == ACTION_NONE)
            action = drawn;
        // the command runs after the frame: it may open another dialog
        PerformAction(dialog, &action);
        // Keeps the loop from spinning where the buffer swap does not wait for the display.
        SDL_Delay(1);
    }

    showing = shownBefore;
    // The backends shut down while their contexts still exist, as they free textures and data held
    // there. DestroyContext leaves no ImGui context current, so the previous one is set after it.
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previousImGui);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    if (previousWindow)
        SDL_GL_MakeCurrent(previousWindow, previousGL);
    return 1;
}

#else

void PlatDialogRedraw(PlatDialog *) {}

int PlatDialogWindowRun(PlatDialog *)
{
    return 0;   // built without ImGui: the caller answers with the default button
}

#endif
