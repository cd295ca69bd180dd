// misc.h -- the game's clock and frame timing, the debug log, the load log,
// the fatal exit, showing a finished frame, the message pump and a few string
// helpers.
#ifndef MISC_H
#define MISC_H

#include <stdint.h>

struct RwCamera;

// Clock ticks are 1/3,000,000 s; sim ticks 1/3000 s; a step is 50 sim ticks.
enum { CLOCK_TICKS_PER_SECOND = 3000000, SIM_TICKS_PER_SECOND = 3000, STEP_TICKS = 50, FRAME_TICKS_MAX = 200000 };
enum { LOAD_LOG_LINES = 30, LOAD_LOG_LINE_BYTES = 64 };

extern int64_t TimerFrequency;
extern uint32_t LastFrameTick;
extern int32_t FrameTicks;
extern int32_t FrameTime;
extern float FrameSeconds;
extern float ClockSeconds;
extern float MenuSeconds;
extern float MenuIdleLimit;
extern int32_t FrameCount;
extern int32_t AnimFrameCount;
extern int32_t FramesThisSecond;
extern int32_t FramesPerSecond;
extern uint32_t FpsLatchTick;
extern int32_t FastGameEnabled;     // the fast-game switch of the option flags
extern int32_t HomingShotsOption;   // the homing-shots switch of the option flags: shots steer to a target
extern int32_t NightLookOption;     // the night-look switch: dark course and karts, no wheel dust
extern char LoadLog[LOAD_LOG_LINES][LOAD_LOG_LINE_BYTES];

int TimerInit(void);
uint32_t TimerRead(void);
void UpdateFrameTimer(void);
void EndFrameTiming(void);
// Clears the timing state and the load log (part of the game-state area).
void MiscClearState(void);

void DebugPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void AddDebugLine(const char *text);
// Shows the error screen, logs the exit line and the load log, then ends the
// program with the code. Its last line on standard error, as every failure's,
// starts with "tarnwick:": what FatalExitReason said, else the code and where
// to look.
[[noreturn]] void FatalExit(int code);
// What the next fatal exit's last line says to the player (after "tarnwick: ").
void FatalExitReason(const char *format, ...) __attribute__((format(printf, 1, 2)));
void PrintError(const char *text);
// Shows the camera's raster, waiting for the vertical blank only in full screen with VSyncEnabled 1.
RwCamera *ShowCameraRaster(RwCamera *camera);
// One message pump: every pending window event goes to the window procedure.
void PumpMessages(void);

char *StrUpper(char *text);
int StrFindNth(const char *text, const char *pattern, int n);
// Writes source into destination (capacity bytes) with the n-th occurrence of
// pattern replaced. 1, or 0 when the pattern occurs fewer than n times, when
// destination is source, or when the result does not fit. With caseFlag 0 the
// comparison ignores case and the result is upper case.
int StrReplace(char *destination, int capacity, const char *source, const char *pattern,
               const char *replacement, int n, int caseFlag);

#endif
