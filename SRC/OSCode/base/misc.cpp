// misc.cpp -- clock, frame timing, logs, fatal exit, showing a frame, message
// pump, strings.
#include "misc.h"

#include "gamestate.h"

#include "kit.h"
#include "plat.h"

#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns the platform's counter into a 32-bit tick clock and cuts the time between frames into
// whole simulation steps. EndFrameTiming runs UpdateFrameTimer first and then trims FrameTime; one
// remainder keeps the clock ticks too few for a sim tick, the other the sim ticks too few for a
// step, so rounding loses no time. AddDebugLine and FatalExitReason store text that FatalExit
// later shows and prints before it ends the program. The string helpers share FindNth, which
// reports a missing match as the text's length.
int64_t TimerFrequency;
uint32_t LastFrameTick;
int32_t FrameTicks;
int32_t FrameTime;
float FrameSeconds;
float ClockSeconds;
float MenuSeconds;
float MenuIdleLimit;
int32_t FrameCount;
int32_t AnimFrameCount;
int32_t FramesThisSecond;
int32_t FramesPerSecond;
uint32_t FpsLatchTick;
int32_t FastGameEnabled;
int32_t HomingShotsOption;
int32_t NightLookOption;
char LoadLog[LOAD_LOG_LINES][LOAD_LOG_LINE_BYTES];

static uint32_t tickRemainder;    // clock ticks below one sim tick
static int32_t stepRemainder;     // sim ticks below one step

void MiscClearState(void)
{
    LastFrameTick = 0;
    FrameTicks = FrameTime = 0;
    FrameSeconds = ClockSeconds = MenuSeconds = MenuIdleLimit = 0.0f;
    FrameCount = AnimFrameCount = FramesThisSecond = FramesPerSecond = 0;
    FpsLatchTick = 0;
    FastGameEnabled = HomingShotsOption = NightLookOption = 0;
    tickRemainder = 0;
    stepRemainder = 0;
    memset(LoadLog, 0, sizeof(LoadLog));
}

int TimerInit(void)
{
    TimerFrequency = (int64_t)PlatCounterFrequency();
    return TimerFrequency > 0;
}

// The result wraps about every 1431 seconds, so two readings must be compared by unsigned
// subtraction. Returns 0 when the platform gives no frequency.
uint32_t TimerRead(void)
{
    uint64_t counter = PlatCounterRead();
    uint64_t frequency = TimerFrequency > 0 ? (uint64_t)TimerFrequency : PlatCounterFrequency();
    if (!frequency)
        return 0;
    // split so the product never overflows, however long the machine has run
    uint64_t ticks = (counter / frequency) * CLOCK_TICKS_PER_SECOND + (counter % frequency) * CLOCK_TICKS_PER_SECOND / frequency;
    return (uint32_t)ticks;
}

void UpdateFrameTimer(void)
{
    // The remainder is carried on top of the measured time; the clock
    // reading itself is kept as it is, so short frames add up to steps.
    uint32_t now = TimerRead();
    FrameTicks = (int32_t)(now - LastFrameTick + tickRemainder);
    tickRemainder = 0;
    // Scaled in 64 bits because the tick count is not yet capped here: 40,000 ticks become 60,000.
    if (MenuState == 0 && FastGameEnabled)
        FrameTicks = (int32_t)((int64_t)FrameTicks * 3 / 2);
    // A gap longer than half the clock's range turns negative in the cast. INT32_MIN is handled
    // apart because negating it would overflow.
    if (FrameTicks < 0)
        FrameTicks = FrameTicks == INT32_MIN ? FRAME_TICKS_MAX : -FrameTicks;
    // A long stall counts as at most 200 sim ticks, four steps; the time beyond that is dropped.
    if (FrameTicks > FRAME_TICKS_MAX)
        FrameTicks = FRAME_TICKS_MAX;
    // With 50,500 ticks FrameTime is 50 and 500 ticks stay over for the next frame.
    FrameTime = FrameTicks / 1000;
    tickRemainder += (uint32_t)(FrameTicks - 1000 * FrameTime);
    FrameSeconds = FrameTime / 3000.0f;
    ClockSeconds = now / 3000000.0f;
    LastFrameTick = now;
    // measured across the wrap of the clock
    if ((uint32_t)(now - FpsLatchTick) > (uint32_t)CLOCK_TICKS_PER_SECOND) {
        FramesPerSecond = FramesThisSecond;
        FramesThisSecond = 0;
        FpsLatchTick = now;
    }
}

void EndFrameTiming(void)
{
    UpdateFrameTimer();
    // With FrameTime 16 and 40 left over, t is 56: one step runs, 6 stay over and FrameTime
    // becomes 50. A short frame can yield no step and a FrameTime of 0.
    int32_t t = FrameTime + stepRemainder;
    int32_t steps = t / STEP_TICKS;
    stepRemainder = t - steps * STEP_TICKS;
    FrameTime = steps * STEP_TICKS;
    // Worked out again because UpdateFrameTimer set it from the untrimmed time; one step gives
    // 1/60 s.
    FrameSeconds = FrameTime / 3000.0f;
    if (MenuState != 0)
        MenuSeconds += FrameSeconds;
    FrameCount += 1;
    if (MenuState == 0)
        AnimFrameCount += 1;
    if (TitlePageShown)
        AnimFrameCount += 1;
}

void DebugPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PlatDebugVPrintf(format, args);
    va_end(args);
}

void AddDebugLine(const char *text)
{
    memmove(LoadLog[1], LoadLog[0], (LOAD_LOG_LINES - 1) * LOAD_LOG_LINE_BYTES);
    snprintf(LoadLog[0], LOAD_LOG_LINE_BYTES, "%s", text ? text : "");
}

static char fatalReason[256];

// Only stores the text, cut to 255 characters; a later call replaces it.
void FatalExitReason(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(fatalReason, sizeof(fatalReason), format, args);
    va_end(args);
}

void FatalExit(int code)
{
    char line[128];
    snprintf(line, sizeof(line), "exiting kivo racing with exit(%d)\n", code);
    PlatDebugOutput(line);
    // Failures before the camera exists skip the screen and still reach the text output.
    if (MainCamera) {
        RwRGBA green = {0, 255, 0, 255};
        RwCameraClear(MainCamera, &green, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        if (RwCameraBeginUpdate(MainCamera)) {
            if (DebugCharset) {
                RtCharsetPrint(DebugCharset, line, 30, 40);
                for (int i = 0; i < 20; i++)
                    RtCharsetPrint(DebugCharset, LoadLog[i], 30, 420 - 12 * i);
            }
            RwCameraEndUpdate(MainCamera);
        }
        ShowCameraRaster(MainCamera);
    }
    // Goes from old to new, so the output reads in the order things happened.
    for (int i = 19; i >= 0; i--)
        if (LoadLog[i][0]) {
            PlatDebugOutput(LoadLog[i]);
            // The line is known not to be empty here, so the index cannot fall below 0.
            if (LoadLog[i][strlen(LoadLog[i]) - 1] != '\n')
                PlatDebugOutput("\n");
        }
    // the log's lines come first, so a player reading the end of the output
    // finds what failed
    if (fatalReason[0])
        fprintf(stderr, "tarnwick: %s\n", fatalReason);
    else
        fprintf(stderr, "tarnwick: stopped on fatal error %d (the log above says where)\n", code);
    PlatExit(code);
}

RwCamera *ShowCameraRaster(RwCamera *camera)
{
    return RwCameraShowRaster(camera, nullptr, (VSyncEnabled == 1 && Windowed == 0) ? rwRASTERFLIPWAITVSYNC : 0);
}

void PrintError(const char *text)
{
    char line[512];
    snprintf(line, sizeof(line), "ERROR:\n%s\n\n", text);
    PlatStdOut(line);
}

void PumpMessages(void)
{
    PlatPumpBegin();
    PlatDispatchEvents();   // to the window procedure given when the window was made
}

char *StrUpper(char *text)
{
    for (char *s = text; *s; s++)
        if (*s >= 'a' && *s <= 'z')
            *s -= 32;
    return text;
}

// A text that ends before the pattern does is no match. The casts keep toupper within the range it
// is defined for when char is signed.
static int MatchAt(const char *text, const char *pattern, int caseFlag)
{
    for (; *pattern; text++, pattern++) {
        if (!*text)
            return 0;
        char a = *text, b = *pattern;
        if (!caseFlag) {
            a = (char)toupper((unsigned char)a);
            b = (char)toupper((unsigned char)b);
        }
        if (a != b)
            return 0;
    }
    return 1;
}

// Returns the text's length when there is no n-th match, for an empty pattern and for n below 1.
// Matches may overlap: "aa" occurs twice in "aaa", at 0 and 1.
static int FindNth(const char *text, const char *pattern, int n, int caseFlag)
{
    int length = (int)strlen(text);
    if (!pattern[0] || n < 1)
        return length;
    int found = 0;
    for (int i = 0; i < length; i++)
        if (MatchAt(text + i, pattern, caseFlag) && ++found == n)
            return i;
    return length;
}

int StrFindNth(const char *text, const char *pattern, int n)
{
    return FindNth(text, pattern, n, 1);
}

int StrReplace(char *destination, int capacity, const char *source, const char *pattern,
               const char *replacement, int n, int caseFlag)
{
    if (destination == source) {
        DebugPrintf("ERROR : StrReplace() can not have same src and destination ");
        return 0;
    }
    int length = (int)strlen(source);
    int at = FindNth(source, pattern, n, caseFlag);
    if (at >= length || !pattern[0])
        return 0;
    int patternLength = (int)strlen(pattern);
    int replacementLength = (int)strlen(replacement);
    int total = length - patternLength + replacementLength;
    // The terminator needs a byte too: a result of 10 characters takes a capacity of 11. All
    // checks come before the first copy, so a failure leaves destination untouched.
    if (capacity <= total)
        return 0;
    memcpy(destination, source, at);
    memcpy(destination + at, replacement, replacementLength);
    memcpy(destination + at + replacementLength, source + at + patternLength, length - at - patternLength + 1);
    if (!caseFlag)
        StrUpper(destination);
    return 1;
}
