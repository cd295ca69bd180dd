// hud.h -- the race head-up display of one player (position ordinal, lap
// counter, the time panel, the speed gauge, the slalom and collect extras,
// the wrong-way warning, the attract prompt and the floating trick scores),
// the start countdown it runs, and the lap-time walks and layouts it draws
// from. Two to four players get the split-screen display (splithud.h); the
// finished race the results page (results.h).
#ifndef HUD_H
#define HUD_H

#include <stdint.h>

#include "kit.h"

struct TrackState;

enum {
    HUD_NO_BEST_LAP = 1919970000,   // 639.99 s: the best lap before any lap is complete
    HUD_LAP_BLINK_TICKS = 15000000, // 5 s of the last lap's time after each lap
    HUD_WARNING_FRAMES = 15,        // the warning shows above this count
    SLALOM_FLASH_START = 248,
};

extern const RwRGBA HudYellow;
// The slalom's message flashes (alpha is what is left of each) and its gate state.
extern RwRGBA SlalomMissFlash, SlalomGateFlash;
extern int32_t SlalomLastWindowGate, SlalomGateStreak;

// The start countdown of one frame: holds the racers and their clocks while it
// runs, counts it down by 1.5 times the frame unless a menu is open, and rates
// every racer's start when it reaches 0. Demos skip it.
void UpdateRaceCountdown(void);

// The head-up display of the frame.
void DrawHud(void);

// Parts of the display, each as the frame draws it.
void DrawRaceHud(int racer);
void DrawTimePanel(void);
void DrawPanelFrame(RwTexture *texture, float left, float top, float width, float rowHeight, RwRGBA colour, int rows);
void DrawSpeedGauge(int racer);
void DrawRingGauge(float value, float x, float y);
void DrawGaugeStrip(const float a[2], const float b[2], const float halfWidth[2], int piece);
void DrawSlalomHud(void);
void DrawCollectHud(void);
// The wrong-way warning over a view, for the racer the view follows.
void DrawRacerWarning(int view);
void DrawAttractDemoPrompt(void);
void DrawFloatingScore(float x, float y, float value, float timer);

// Walks over a racer's completed lap times, never past the list's 30 entries:
// their sum and count; the average (0 with none); the least (HUD_NO_BEST_LAP
// with none).
uint32_t CompletedLapSum(const TrackState *track, int *count);
uint32_t AverageLapTime(const TrackState *track);
uint32_t BestLapTime(const TrackState *track);
// The lap-time row at a race time: 1 with the time to show, 0 when it blinks off.
int LapTimeRow(const TrackState *track, uint32_t raceTime, int32_t animFrame, uint32_t *shown);
// A lap number as the display shows it: 1..9.
int HudLapDigit(int lap);
// The tip of the gauge needle from the centre, in pixels, at value (speed / 360) and scale.
void GaugeNeedleTip(float value, float scale, float *dx, float *dy);
// Rows of the time panel for a game type (2 or 3), and whether it has a lap row.
int TimePanelRows(int gameType);
int TimePanelHasLapRow(int gameType);
// The pulsing grey of a phase: 191 + trunc(64 sin), the index taken unsigned.
uint8_t PulseGrey(uint32_t phase);
// The floating score's alpha at a timer.
int FloatingScoreAlpha(float timer);
// The progress a racer races with: its vehicle's while its ant rides it, else
// the ant's; null outside 0..7.
const TrackState *HudRacerTrack(int racer);
// The view's followed racer when it shows a warning, else -1.
int RacerWarningShown(int view);

#endif
