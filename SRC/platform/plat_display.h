// plat_display.h -- the displays and their full-screen modes as the system
// reports them. With TARNWICK_VIDEO=null one fixed display stands in (a test
// may put its own list of modes there).
#ifndef PLAT_DISPLAY_H
#define PLAT_DISPLAY_H

enum { PLAT_DISPLAY_NAME_BYTES = 80, PLAT_DISPLAY_MODES_MAX = 64 };

struct PlatDisplayMode {
    int width;
    int height;
    int depth;          // bits per pixel
    int refreshRate;    // Hz, 0 when unknown
};

// Number of displays (0 when the video system is not running).
int PlatDisplayCount(void);
// The display's name into name (size bytes). Returns 1 or 0.
int PlatDisplayName(int display, char *name, int size);
// The desktop's mode of the display. Returns 1 or 0.
int PlatDisplayDesktopMode(int display, PlatDisplayMode *mode);
// The display's full-screen modes, largest first, one entry per size and
// depth, at most PLAT_DISPLAY_MODES_MAX. Returns the count written to modes.
int PlatDisplayModes(int display, PlatDisplayMode *modes, int capacity);

// Replaces the fixed display used with TARNWICK_VIDEO=null: desktop mode and
// full-screen modes (count at most PLAT_DISPLAY_MODES_MAX). A null desktop
// puts the built-in list back.
void PlatDisplaySetFixed(const PlatDisplayMode *desktop, const PlatDisplayMode *modes, int count);

#endif
