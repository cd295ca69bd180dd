// plat_window.cpp -- the main window, the event queue and the GL context over SDL2.
#include "plat_window.h"
#include "plat_audio.h"
#include "plat_sys.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

// Keeps one SDL window and one GL context in file-level state and turns SDL's event queue into
// PlatEvents for a single handler. The window must exist before the context can be made, and is
// destroyed after it. A pump begins with PlatPumpBegin, which moves the clock, the sound and the
// frame count; PlatDispatchEvents then drains the queue into the handler. Posted closes and keys
// go through SDL's own queue, so they meet the same translation as real ones.
void PlatCounterStep(void);

static SDL_Window *mainWindow;
static SDL_GLContext glContext;
static int pumpCount;
static PlatWindowProc windowProc;

int PlatWindowCreate(const char *title, int width, int height, PlatWindowProc proc)
{
    // Stored before the early return, so a second call swaps the handler while the existing window
    // keeps its title and size.
    windowProc = proc;
    if (mainWindow)
        return 1;
    if (!PlatInit())
        return 0;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!PlatHeadless()) {
        flags |= SDL_WINDOW_OPENGL;
        // SDL chooses the window's pixel format from these attributes, so they have to be set
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    mainWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (!mainWindow) {
        PlatSetLastError("the window could not be made: %s", SDL_GetError());
        return 0;
    }
    return 1;
}

void PlatWindowDestroy(void)
{
    // The context goes first, while the window it was made on still exists.
    PlatGLDestroy();
    if (mainWindow)
        SDL_DestroyWindow(mainWindow);
    mainWindow = nullptr;
    windowProc = nullptr;
}

int PlatWindowExists(void) { return mainWindow != nullptr; }

void PlatWindowShow(int show)
{
    if (!mainWindow)
        return;
    if (show)
        SDL_ShowWindow(mainWindow);
    else
        SDL_HideWindow(mainWindow);
}

// In full screen the window holds the keyboard, so the task-switch and close
// keys (Alt+Tab, Alt+Esc, Alt+F4, Ctrl+Esc) come to the game, whose filter
// swallows them, instead of the desktop switching away or closing the game;
// in a window the desktop keeps them.
int PlatWindowSetMode(int width, int height, int fullscreen)
{
    if (!mainWindow)
        return 0;
    // The grab is dropped and the window made windowed before anything else, so a failed switch to
    // full screen returns 0 with a window of the new size that does not hold the keyboard.
    SDL_SetWindowKeyboardGrab(mainWindow, SDL_FALSE);
    SDL_SetWindowFullscreen(mainWindow, 0);
    SDL_SetWindowSize(mainWindow, width, height);
    if (fullscreen) {
        SDL_DisplayMode mode;
        // Starts from the window's present mode so that only the size changes; pixel format and
        // refresh rate carry over.
        if (SDL_GetWindowDisplayMode(mainWindow, &mode) == 0) {
            mode.w = width;
            mode.h = height;
            SDL_SetWindowDisplayMode(mainWindow, &mode);
        }
        if (SDL_SetWindowFullscreen(mainWindow, SDL_WINDOW_FULLSCREEN) != 0)
            return 0;
        SDL_SetWindowKeyboardGrab(mainWindow, SDL_TRUE);
    }
    return 1;
}

void PlatWindowGetSize(int *width, int *height)
{
    int w = 640, h = 480;
    if (mainWindow)
        SDL_GetWindowSize(mainWindow, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void *PlatWindowHandle(void) { return mainWindow; }

int PlatCountFrame(void)
{
    pumpCount++;
    // past the count every frame asks again: a dialog that takes the close
    // ends, and the game behind it gets the next one
    const char *frames = PlatSetting("FRAMES");
    // With FRAMES at 600, count 600 gives 0 and posts nothing, while 601 gives 1 and posts a
    // close. Text that is not a number reads as 0, so the first frame is already past.
    int past = frames ? pumpCount - atoi(frames) : 0;
    if (past <= 0)
        return 0;
    PlatPostClose();
    return past;
}

int PlatPumpCount(void) { return pumpCount; }

int PlatPumpBegin(void)
{
    PlatCounterStep();
    PlatAudioPump();   // mixes the time the clock just moved
    PlatCountFrame();
    return pumpCount;
}

static int TranslateKey(SDL_Keycode key)
{
    // SDL's codes for F1 to F12 are consecutive, so the offset from F1 carries over: F3 is 2 past
    // F1 and becomes 0x203.
    if (key >= SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_F1) && key <= SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_F12))
        return PLAT_KEY_F1 + (key - SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_F1));
    if (key == SDLK_LALT || key == SDLK_RALT)
        return PLAT_KEY_ALT;
    if (key == SDLK_LCTRL || key == SDLK_RCTRL)
        return PLAT_KEY_CTRL;
    // SDL's codes below 128 are ASCII, with letters in lower case whatever Shift does. Any other
    // key becomes 0, and its event is still delivered.
    if (key < 128)
        return (int)key;
    return 0;
}

static int TranslateMods(Uint16 mods)
{
    int out = 0;
    if (mods & KMOD_ALT)
        out |= PLAT_MOD_ALT;
    if (mods & KMOD_CTRL)
        out |= PLAT_MOD_CTRL;
    if (mods & KMOD_SHIFT)
        out |= PLAT_MOD_SHIFT;
    return out;
}

// Set when the input poll has just pumped SDL's events: the next look at the
// queue takes what waits without pumping again (a pump asks the system for
// new devices, which costs system calls), until the queue is empty.
static int eventsPumped;

void PlatEventsPumped(void) { eventsPumped = 1; }

static int NextEvent(SDL_Event *e)
{
    if (eventsPumped && SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return 1;
    // The pumped events have run out: clearing the flag ends this drain, and the next call goes
    // back to SDL_PollEvent, which pumps.
    if (eventsPumped) {
        eventsPumped = 0;
        return 0;
    }
    return SDL_PollEvent(e);
}

int PlatPollEvent(PlatEvent *event)
{
    SDL_Event e;
    while (NextEvent(&e)) {
        // Reset on each turn, because an event of no interest loops round to the next one instead
        // of returning.
        event->type = PLAT_EVENT_NONE;
        event->key = 0;
        event->mods = 0;
        event->value = 0;
        switch (e.type) {
        case SDL_QUIT:
            event->type = PLAT_EVENT_CLOSE;
            return 1;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                event->type = PLAT_EVENT_CLOSE;
                return 1;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                event->type = PLAT_EVENT_FOCUS;
                event->value = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                return 1;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event->type = e.type == SDL_KEYDOWN ? PLAT_EVENT_KEYDOWN : PLAT_EVENT_KEYUP;
            event->key = TranslateKey(e.key.keysym.sym);
            event->mods = TranslateMods(e.key.keysym.mod);
            return 1;
        default:
            break;
        }
    }
    return 0;
}

void PlatDispatchEvents(void)
{
    PlatEvent event;
    // The handler is looked up afresh for each event: if it destroys the window, the remaining
    // events are taken and dropped. An event it posts is handled in this same loop.
    while (PlatPollEvent(&event))
        if (windowProc)
            windowProc(&event);
}

void PlatPostClose(void)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&e);
}

void PlatPostKey(int key, int down)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // TranslateKey sees this as an SDL key code, so only values below 128 come out unchanged; the
    // modifiers stay 0.
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

int PlatGLCreate(int vsync)
{
    if (PlatHeadless() || !mainWindow)
        return 0;
    // The context is made once; a later call only makes it current again and applies the new
    // vsync.
    if (!glContext) {
        glContext = SDL_GL_CreateContext(mainWindow);
        if (!glContext) {
            PlatSetLastError("no OpenGL context: %s", SDL_GetError());
            return 0;
        }
    }
    SDL_GL_MakeCurrent(mainWindow, glContext);
    // Acts on the current context, hence after SDL_GL_MakeCurrent. A refused interval does not
    // fail the creation.
    PlatGLSetSwapInterval(vsync);
    return 1;
}

void PlatGLDestroy(void)
{
    if (glContext)
        SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
}

int PlatGLSetSwapInterval(int vsync)
{
    if (!glContext)
        return 0;
    return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
}

void PlatGLSwap(void)
{
    if (glContext && mainWindow)
        SDL_GL_SwapWindow(mainWindow);
}

void *PlatGLGetProcAddress(const char *name)
{
    return SDL_GL_GetProcAddress(name);
}

int PlatWindowSetGammaRamp(const unsigned short *red, const unsigned short *green, const unsigned short *blue)
{
    if (!mainWindow)
        return 0;
    return SDL_SetWindowGammaRamp(mainWindow, red, green, blue) == 0;
}

void PlatWindowShowCursor(int show)
{
    if (!PlatHeadless())
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
