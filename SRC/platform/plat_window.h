// plat_window.h -- the one main window, its events and its GL context.
#ifndef PLAT_WINDOW_H
#define PLAT_WINDOW_H

// Window events as the game sees them.
enum PlatEventType {
    PLAT_EVENT_NONE = 0,
    PLAT_EVENT_CLOSE,      // the player closed the window (or a test asked it to close)
    PLAT_EVENT_KEYDOWN,    // key = ASCII for printable keys, else a PLAT_KEY_* code
    PLAT_EVENT_KEYUP,
    PLAT_EVENT_FOCUS,      // value 1 gained, 0 lost
};

enum PlatKeyCode {
    PLAT_KEY_RETURN = 13,
    PLAT_KEY_ESCAPE = 27,
    PLAT_KEY_SPACE = 32,
    PLAT_KEY_TAB = 9,
    PLAT_KEY_ALT = 0x112,
    PLAT_KEY_CTRL = 0x111,
    PLAT_KEY_F1 = 0x201,   // F1..F12 follow in order
};

struct PlatEvent {
    int type;
    int key;       // for key events
    int mods;      // PLAT_MOD_* held while the key event happened
    int value;
};

enum { PLAT_MOD_ALT = 1, PLAT_MOD_CTRL = 2, PLAT_MOD_SHIFT = 4 };

// The window procedure: the game's handler of the window's events, given when
// the window is made and called by PlatDispatchEvents.
typedef void (*PlatWindowProc)(const PlatEvent *event);

// Creates the main window hidden, with a client area of width x height; proc
// (null for none) receives its events.
int PlatWindowCreate(const char *title, int width, int height, PlatWindowProc proc);
void PlatWindowDestroy(void);
int PlatWindowExists(void);
void PlatWindowShow(int show);
// Sets the client size and full screen or windowed. Returns 1 or 0. In full
// screen the window holds the keyboard (the desktop's own keys come to it).
int PlatWindowSetMode(int width, int height, int fullscreen);
void PlatWindowGetSize(int *width, int *height);
// The SDL window (void * keeps SDL out of the callers).
void *PlatWindowHandle(void);

// Marks the start of one message pump: the fixed clock steps here, the sound
// mixer runs here and the TARNWICK_FRAMES count runs here. Returns the number
// of pumps so far.
int PlatPumpBegin(void);
// The number of message pumps so far.
int PlatPumpCount(void);
// The TARNWICK_FRAMES count alone (a dialog's frames count, the clock stays):
// past N frames each frame posts a close. Returns how many frames past N this
// one is (0 before, or without the setting).
int PlatCountFrame(void);
// Takes the next pending event. Returns 1 with *event filled, 0 when none waits.
int PlatPollEvent(PlatEvent *event);
// The input poll pumped SDL's events just now: PlatPollEvent takes the events
// that wait without pumping them again, until none waits.
void PlatEventsPumped(void);
// Takes every pending event and hands it to the window procedure.
void PlatDispatchEvents(void);
// Puts a close event in the queue (as the window's close box does).
void PlatPostClose(void);
// Puts a key press (down 1) or release (down 0) in the queue, as the keyboard
// does; key is an ASCII code such as PLAT_KEY_SPACE.
void PlatPostKey(int key, int down);

// GL context on the main window (compatibility profile). Returns 1 or 0.
int PlatGLCreate(int vsync);
void PlatGLDestroy(void);
int PlatGLSetSwapInterval(int vsync);
void PlatGLSwap(void);
void *PlatGLGetProcAddress(const char *name);

// Shows or hides the mouse cursor over the windows.
void PlatWindowShowCursor(int show);

// Gamma ramp of the window: three tables of 256 16-bit values. Returns 1 or 0.
int PlatWindowSetGammaRamp(const unsigned short *red, const unsigned short *green, const unsigned short *blue);

#endif
