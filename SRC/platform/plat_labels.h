// plat_labels.h -- a fixed window showing a picture with text labels drawn
// over it (the launcher's start window). The caller keeps every label's
// state (caption, colour, size, whether it shows) and its own hit-testing;
// this layer draws what it is given with Dear ImGui over GL and reports the
// pointer in pixels of the picture. With TARNWICK_VIDEO=null there is no
// window: nothing is drawn and only the close posted by TARNWICK_FRAMES
// arrives. Each drawn frame is kept for TARNWICK_SCREENSHOT.
#ifndef PLAT_LABELS_H
#define PLAT_LABELS_H

struct PlatLabel {
    int x, y, width, height;        // the label's box in pixels
    const char *text;               // UTF-8, centred in the box (made smaller when too wide)
    unsigned char red, green, blue;
    int pixels;                     // font size in pixels
};

enum {
    PLAT_POINTER_NONE = 0,
    PLAT_POINTER_MOVE,     // x, y: the pointer moved over the window
    PLAT_POINTER_DOWN,     // button (0 left) pressed at x, y
    PLAT_POINTER_UP,       // button released at x, y
    PLAT_POINTER_CLOSE,    // the window's close box, or the close a test posted
};

struct PlatPointerEvent {
    int type;
    int x, y;
    int button;
};

// Opens the window (hidden) sized to the picture: width x height RGB bytes,
// top row first, copied. title is the window's caption. Returns 1 or 0; with
// TARNWICK_VIDEO=null it returns 1 without a window on a display.
int PlatLabelWindowOpen(const char *title, const unsigned char *rgb, int width, int height);
void PlatLabelWindowClose(void);
void PlatLabelWindowShow(int shown);
// The next event; 0 when none waits.
int PlatLabelWindowPoll(PlatPointerEvent *event);
// Draws the picture and the labels, in order, and shows the frame.
void PlatLabelWindowDraw(const PlatLabel *labels, int count);

#endif
