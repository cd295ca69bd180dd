// plat_display.cpp -- displays and display modes over SDL2, and the fixed
// display of the null video setting.
#include "plat_display.h"
#include "plat_sys.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

// Answers questions about displays from one of two sources: SDL, or a fixed single display when
// the platform is headless. The queries check the display number against PlatDisplayCount, which
// is 0 while SDL video is not running, so they fail then without asking SDL for details. The fixed
// display starts as the built-in one and can be swapped by PlatDisplaySetFixed, which changes
// nothing for SDL's displays.
static const PlatDisplayMode builtInDesktop = {1920, 1080, 32, 60};
static const PlatDisplayMode builtInModes[] = {
    {1920, 1080, 32, 60}, {1280, 1024, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 60},
    {800, 600, 32, 60},   {800, 600, 16, 60},   {640, 480, 32, 60},  {640, 480, 16, 60},
};

static PlatDisplayMode fixedDesktop = builtInDesktop;
static PlatDisplayMode fixedModes[PLAT_DISPLAY_MODES_MAX];
// 0 differs from -1: it is a replaced list that holds no modes.
static int fixedCount = -1;   // -1: the built-in list

void PlatDisplaySetFixed(const PlatDisplayMode *desktop, const PlatDisplayMode *modes, int count)
{
    if (!desktop || count < 0) {
        fixedDesktop = builtInDesktop;
        fixedCount = -1;
        return;
    }
    if (count > PLAT_DISPLAY_MODES_MAX)
        count = PLAT_DISPLAY_MODES_MAX;
    fixedDesktop = *desktop;
    // With a count of 0 modes is not read and may be null.
    if (count)
        memcpy(fixedModes, modes, count * sizeof(PlatDisplayMode));
    fixedCount = count;
}

static int VideoRunning(void)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

int PlatDisplayCount(void)
{
    if (PlatHeadless())
        return 1;
    if (!VideoRunning())
        return 0;
    int count = SDL_GetNumVideoDisplays();
    // SDL reports failure as a negative number, which becomes no displays.
    return count > 0 ? count : 0;
}

int PlatDisplayName(int display, char *name, int size)
{
    if (!name || size <= 0 || display < 0 || display >= PlatDisplayCount())
        return 0;
    const char *text = PlatHeadless() ? "Null display" : SDL_GetDisplayName(display);
    snprintf(name, size, "%s", text ? text : "Display");
    return 1;
}

// Goes by bytes per pixel first: a format with 24 colour bits in 4 bytes gives 32, while a 16-bit
// format in 2 bytes gives 16.
static int DepthOf(Uint32 format)
{
    // 24-bit colour in 32-bit pixels counts as 32, as the desktop calls it
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : (int)SDL_BITSPERPIXEL(format);
}

int PlatDisplayDesktopMode(int display, PlatDisplayMode *mode)
{
    if (!mode || display < 0 || display >= PlatDisplayCount())
        return 0;
    if (PlatHeadless()) {
        *mode = fixedDesktop;
        return 1;
    }
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(display, &m) != 0)
        return 0;
    mode->width = m.w;
    mode->height = m.h;
    mode->depth = DepthOf(m.format);
    mode->refreshRate = m.refresh_rate;
    return 1;
}

int PlatDisplayModes(int display, PlatDisplayMode *modes, int capacity)
{
    if (!modes || capacity <= 0 || display < 0 || display >= PlatDisplayCount())
        return 0;
    if (PlatHeadless()) {
        const PlatDisplayMode *list = fixedCount < 0 ? builtInModes : fixedModes;
        int count = fixedCount < 0 ? (int)(sizeof(builtInModes) / sizeof(builtInModes[0])) : fixedCount;
        if (count > capacity)
            count = capacity;
        memcpy(modes, list, count * sizeof(PlatDisplayMode));
        return count;
    }
    // Negative on failure, in which case the loop does not run and 0 is returned.
    int total = SDL_GetNumDisplayModes(display);
    int count = 0;
    for (int i = 0; i < total && count < capacity; i++) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0)
            continue;
        PlatDisplayMode mode = {m.w, m.h, DepthOf(m.format), m.refresh_rate};
        // SDL lists each refresh rate apart, the fastest first: keep the first
        int seen = 0;
        // Compares with the modes already kept, so a repeat that differs only in refresh rate
        // takes up none of the capacity.
        for (int k = 0; k < count && !seen; k++)
            seen = modes[k].width == mode.width && modes[k].height == mode.height && modes[k].depth == mode.depth;
        if (!seen)
            modes[count++] = mode;
    }
    return count;
}
