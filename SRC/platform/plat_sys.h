// plat_sys.h -- start and stop of the platform, test settings, clock, debug output, exit.
#ifndef PLAT_SYS_H
#define PLAT_SYS_H

#include <stdarg.h>
#include <stdint.h>

// Starts SDL for video and events (the dummy video driver when TARNWICK_VIDEO=null).
// Returns 1 or 0.
int PlatInit(void);
void PlatShutdown(void);

// Why the last platform start-up step failed (SDL, the window, the GL
// context), as one short text; empty when none failed.
const char *PlatLastError(void);
// Records that text (printf-style) and writes it as a debug line.
void PlatSetLastError(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A test setting from the environment ("TARNWICK_" + name), or null when unset or empty.
const char *PlatSetting(const char *name);
// 1 when TARNWICK_VIDEO=null: no window on a display, no GL.
int PlatHeadless(void);

// 1 when TARNWICK_CLOCK=fixed.
int PlatClockFixed(void);
// The high-resolution counter and its frequency (ticks a second). With
// TARNWICK_CLOCK=fixed the counter (at 3 MHz, from 0 at the platform's start
// or when the setting appears) stands still and moves 1/60 s at each pump;
// without it the real counter runs.
uint64_t PlatCounterRead(void);
uint64_t PlatCounterFrequency(void);
// 1 when TARNWICK_CLOCK=fixed.
int PlatClockFixed(void);
// Lets a test put the counter where it wants (any mode).
void PlatCounterOverride(int enabled, uint64_t value, uint64_t frequency);

// One line of debug text to standard error (nowhere while quiet).
void PlatDebugOutput(const char *text);
// Debug text on (0) or dropped (1), for programs whose output is a report.
void PlatDebugQuiet(int quiet);
// Formats one debug line (at most 255 characters; longer output is cut) and writes it.
void PlatDebugVPrintf(const char *format, va_list args);
// A line to standard output.
void PlatStdOut(const char *text);

// Ends the process with the code. Linux keeps the low 8 bits of the code.
[[noreturn]] void PlatExit(int code);

// Sleeps a number of milliseconds.
void PlatSleep(int milliseconds);

#endif
