// plat_sys.cpp -- SDL start-up, test settings, the counter, debug output and exit.
#include "plat_sys.h"
#include "plat_audio.h"
#include "plat_image.h"

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int sysStarted;
static int counterOverridden;
static int counterFixedByInit;   // the override is the fixed clock PlatInit started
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

int PlatInit(void)
{
    if (sysStarted)
        return 1;
    if (PlatHeadless())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        PlatSetLastError("SDL could not start: %s", SDL_GetError());
        return 0;
    }
    if (PlatClockFixed() && !counterOverridden) {
        counterOverridden = 1;
        counterValue = 0;
        counterFrequency = 3000000;
        counterFixedByInit = 1;
    }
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
    // the fixed clock ends with the start that began it: a later start may
    // run on the real one
    if (counterFixedByInit)
        counterOverridden = 0;
    counterFixedByInit = 0;
}

void PlatCounterOverride(int enabled, uint64_t value, uint64_t frequency)
{
    counterOverridden = enabled;
    counterValue = value;
    if (frequency)
        counterFrequency = frequency;
}

// Called by the pump: the fixed clock moves one sixtieth of a second.
void PlatCounterStep(void)
{
    if (counterOverridden && PlatClockFixed())
        counterValue += counterFrequency / 60;
}

uint64_t PlatCounterRead(void)
{
    if (counterOverridden || PlatClockFixed())
        return counterValue;
    return SDL_GetPerformanceCounter();
}

uint64_t PlatCounterFrequency(void)
{
    if (counterOverridden || PlatClockFixed())
        return counterFrequency;
    return SDL_GetPerformanceFrequency();
}

void PlatDebugOutput(const char *text)
{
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
