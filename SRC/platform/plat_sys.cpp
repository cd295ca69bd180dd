// plat_sys.cpp -- SDL start-up, test settings, the counter, debug output and exit.
#include "plat_sys.h"
#include "plat_audio.h"
#include "plat_image.h"

#include <SDL.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int sysStarted;
static int counterOverridden;
static int fixedClockOwn;   // the override is the platform's own fixed clock, not a test's
static uint64_t counterValue;
static uint64_t counterFrequency = 1000000000ull;

static char lastError[256];

const char *PlatLastError(void) { return lastError; }

void PlatSetLastError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(lastError, sizeof(lastError), format, args);
    va_end(args);
    fprintf(stderr, "platform: %s\n", lastError);
}

const char *PlatSetting(const char *name)
{
    char full[96];
    snprintf(full, sizeof(full), "TARNWICK_%s", name);
    const char *value = getenv(full);
    if (!value || !value[0])
        return nullptr;
    return value;
}

int PlatHeadless(void)
{
    const char *video = PlatSetting("VIDEO");
    return video && strcmp(video, "null") == 0;
}

int PlatClockFixed(void)
{
    const char *clock = PlatSetting("CLOCK");
    return clock && strcmp(clock, "fixed") == 0;
}

// The fixed clock runs while TARNWICK_CLOCK=fixed is set: it starts at 0 (3
// MHz) when first wanted, unless a test has put the counter somewhere, and
// ends when the setting goes, so a program (or a test) that changes the
// setting never finds the counter standing still.
static void FollowClockSetting(void)
{
    int fixed = PlatClockFixed();
    if (fixed && !counterOverridden) {
        counterOverridden = 1;
        counterValue = 0;
        counterFrequency = 3000000;
        fixedClockOwn = 1;
    } else if (!fixed && fixedClockOwn) {
        counterOverridden = 0;
        fixedClockOwn = 0;
    }
}

// The software GL driver allocates its frame buffers and tile bins afresh
// each frame and frees them at the frame's end. With glibc's default
// thresholds those big blocks are mmap'd and unmapped (or trimmed off the
// heap top) every frame, so the next frame faults every page back in
// (some 300 faults a frame, a sixth of the demo race's time in the
// kernel). Keeping blocks up
// to 32 MB on the heap and trimming only past 64 MB of free top costs a
// couple of megabytes held and takes the faults away. Done once, before
// the first big allocation.
static void KeepFrameMemory(void)
{
    static int done;
    if (done)
        return;
    done = 1;
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

int PlatInit(void)
{
    if (sysStarted)
        return 1;
    KeepFrameMemory();
    if (PlatHeadless())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        PlatSetLastError("SDL could not start: %s", SDL_GetError());
        return 0;
    }
    FollowClockSetting();
    sysStarted = 1;
    return 1;
}

void PlatShutdown(void)
{
    if (!sysStarted)
        return;
    PlatAudioShutdown();
    SDL_Quit();
    sysStarted = 0;
    // the platform's fixed clock ends with the start that began it: the next
    // start begins it again at 0
    if (fixedClockOwn)
        counterOverridden = 0;
    fixedClockOwn = 0;
}

void PlatCounterOverride(int enabled, uint64_t value, uint64_t frequency)
{
    counterOverridden = enabled;
    fixedClockOwn = 0;
    counterValue = value;
    if (frequency)
        counterFrequency = frequency;
}

// Called by the pump: the fixed clock moves one sixtieth of a second.
void PlatCounterStep(void)
{
    FollowClockSetting();
    if (counterOverridden && PlatClockFixed())
        counterValue += counterFrequency / 60;
}

uint64_t PlatCounterRead(void)
{
    FollowClockSetting();
    if (counterOverridden)
        return counterValue;
    return SDL_GetPerformanceCounter();
}

uint64_t PlatCounterFrequency(void)
{
    FollowClockSetting();
    if (counterOverridden)
        return counterFrequency;
    return SDL_GetPerformanceFrequency();
}

static int debugQuiet;

void PlatDebugQuiet(int quiet) { debugQuiet = quiet; }

void PlatDebugOutput(const char *text)
{
    if (!debugQuiet)
        fputs(text, stderr);
}

void PlatDebugVPrintf(const char *format, va_list args)
{
    char line[256];
    vsnprintf(line, sizeof(line), format, args);
    PlatDebugOutput(line);
}

void PlatStdOut(const char *text)
{
    fputs(text, stdout);
    fflush(stdout);
}

void PlatExit(int code)
{
    PlatScreenshotWrite();
    PlatAudioCaptureFinish();
    fflush(stdout);
    fflush(stderr);
    _exit(code & 0xff);
}

void PlatSleep(int milliseconds)
{
    if (milliseconds > 0)
        SDL_Delay((Uint32)milliseconds);
}
