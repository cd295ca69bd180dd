// hud.cpp -- the race head-up display of one player and the start countdown.
#include "hud.h"
#include "menus.h"
#include "minimap.h"

#include "digits.h"
#include "panels.h"
#include "present.h"
#include "presentframe.h"
#include "results.h"
#include "splithud.h"

#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "course/course.h"
#include "course/laps.h"
#include "course/positions.h"
#include "effects/spritestore.h"
#include "effects/sunflare.h"
#include "racers/grid.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/text.h"

#include <math.h>
#include <stdio.h>

// Steps the start countdown and draws the race overlay, with DrawHud as the entry for each frame.
// DrawHud picks between the results, the single-player panels and the split-screen overlay. Places
// are given on a 640 x 480 or 512 x 448 virtual screen and converted to fractions for the digits
// font or to pixels for quads. Panels are drawn at once while digits are only queued, so
// FlushDigits has to follow in the same frame and puts them on top. Some drawing functions also
// move state on, such as flash alphas and score timers, so they count on being called once a
// frame.
static int IsDemoType(int type) { return type == 28 || type == 48 || type == 68 || type == 88; }

// A start counter held up during the countdown: 1 to 1999 is a boost (and
// counts double), 0 nothing, above 2000 a stall; 2000 itself changes nothing.
static void RateStart(int32_t *counter, int32_t *result)
{
    // A counter of 700 becomes 1400 with result 1, and 2500 stays as it is with result 2. A
    // negative counter, like 2000, leaves the earlier result standing.
    if (*counter >= 1 && *counter <= 1999) {
        *result = 1;
        *counter *= 2;
    } else if (*counter == 0) {
        *result = 0;
    } else if (*counter > 2000) {
        *result = 2;
    }
}

// While ticks remain, every call freezes the racers and resets their start state. The first call
// that finds none left rates the starts and releases them. RacersFrozen is the latch that makes
// this happen once, which matters because RateStart doubles a counter each time it runs.
void UpdateRaceCountdown(void)
{
    // The demo types skip the countdown: with no menu open it is set to zero and the menu is
    // started, and the release below can follow in this same call.
    if (IsDemoType(GameType) && MenuState == 0) {
        RaceCountdownTicks = 0;
        InitiateSingleMultiOptionsMenu();
    }
    if (RaceCountdownTicks == 0) {
        if (RacersFrozen) {
            for (int i = 0; i < RACER_COUNT_MAX; i++) {
                RateStart(&Vehicles[i].startCounter, &Vehicles[i].startResult);
                RateStart(&Ants[i].startCounter, &Ants[i].startResult);
            }
            RacersFrozen = 0;
        }
        return;
    }
    RaceOverTime = 0;
    RacersFrozen = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        // The start times are stamped anew on every countdown step, so at the release they hold
        // the tick of the last step and not of the first.
        Vehicles[i].trackState.startTime = Ants[i].trackState.startTime = LastFrameTick;
        // the wheels' two counters that drive the start boost and the spin
        for (WheelRecord &wheel : Vehicles[i].wheels)
            wheel.lockCounter = wheel.spinRate = 0;
        ClearCarRaceState(&Ants[i]);
    }
    for (GhostSlot &slot : GhostSlots)
        slot.stepCount = 0;
    if (RaceCountdownTicks < 3000)
        RaceSoundState = 2;
    // The countdown runs at one and a half times FrameTime, so a FrameTime of 16 takes off 24. It
    // is stopped at exactly 0 because the release tests for equality.
    int32_t next = RaceCountdownTicks - FrameTime * 12 / 8;
    if (next < 0)
        next = 0;
    // An open menu holds the countdown still, while the freeze and the resets above go on.
    if (MenuState == 0)
        RaceCountdownTicks = next;
}

// ---------------------------------------------------------------- layout helpers

const RwRGBA HudYellow = {240, 255, 160, 255};
// The alpha of each colour is its state: 0 means no flash. DrawSlalomHud raises it on an event and
// lets it fade.
RwRGBA SlalomMissFlash = {255, 32, 32, 0}, SlalomGateFlash = {32, 255, 32, 0};
// The window gate of the previous draw shows when the window has moved on. The streak counts gates
// touched in a row and returns to 0 on a miss.
int32_t SlalomLastWindowGate, SlalomGateStreak;

static const RwRGBA hudWhite = {255, 255, 255, 255}, hudRed = {255, 32, 32, 255};

static int IsTimeTrialType(int type) { return type == 10 || type == 30 || type == 50 || type == 70; }

// A point of the virtual screen as the digits font takes it.
static float DigitX(float x) { return x / 640.0f; }
// The font measures from the bottom, so y is turned over: 120 becomes 1 - 120 / 480 = 0.75.
static float DigitY(float y) { return 1.0f - y / 480.0f; }

// The lap times end at the first 0 or at the end of the array. The count is also the index just
// past the last finished lap, which LapTimeRow uses; pass null when it is not wanted.
uint32_t CompletedLapSum(const TrackState *track, int *count)
{
    uint32_t sum = 0;
    int n = 0;
    for (int i = 0; i < TRACK_LAP_TIMES && track->lapTimes[i] != 0; i++, n++)
        sum += track->lapTimes[i];
    if (count)
        *count = n;
    return sum;
}

uint32_t AverageLapTime(const TrackState *track)
{
    int n;
    uint32_t sum = CompletedLapSum(track, &n);
    // With no finished lap the sum is 0 and is returned as it is, which avoids dividing by zero.
    return n > 0 ? sum / (uint32_t)n : sum;
}

uint32_t BestLapTime(const TrackState *track)
{
    // Doubles as the starting maximum and as the answer when no lap is finished, so it has to be
    // larger than a real lap time.
    uint32_t best = HUD_NO_BEST_LAP;
    for (int i = 0; i < TRACK_LAP_TIMES && track->lapTimes[i] != 0; i++)
        if (track->lapTimes[i] < best)
            best = track->lapTimes[i];
    return best;
}

int LapTimeRow(const TrackState *track, uint32_t raceTime, int32_t animFrame, uint32_t *shown)
{
    int n;
    uint32_t current = raceTime - CompletedLapSum(track, &n);
    *shown = current;
    // At the start of a new lap the row shows the lap just finished, blinking. The mask is zero
    // for 4 frames in every 16, so the time shows for 12 and hides for 4. During the first lap
    // there is nothing earlier to show and the running time stays up.
    if (current < HUD_LAP_BLINK_TICKS && n > 0) {
        *shown = track->lapTimes[n - 1];
        return (animFrame & 12) != 0;
    }
    return 1;
}

// Laps are kept to a single digit from 1 to 9: 0 shows as 1 and 12 as 9.
int HudLapDigit(int lap) { return lap < 1 ? 1 : (lap > 9 ? 9 : lap); }

void GaugeNeedleTip(float value, float scale, float *dx, float *dy)
{
    // One unit of value is 8 degrees, and 0.01745 turns degrees into radians. At scale 1, value 0
    // gives (-30, 30), down and to the left since y grows downward. Value 11.25 is 90 degrees and
    // gives about (-30, -30), so the needle turns clockwise.
    float a = value * 8.0f * 0.01745f;
    *dx = -30.0f * scale * (cosf(a) + sinf(a));
    *dy = 30.0f * scale * (cosf(a) - sinf(a));
}

// The count matches what DrawTimePanel writes for these types. Type 10 has race time, lap and
// target, so 3. Type 76 has no lap row but adds the penalty, also 3. Type 70 has race time and
// target, so 2.
int TimePanelRows(int gameType)
{
    return gameType == 10 || gameType == 30 || gameType == 36 || gameType == 50 || gameType == 76 ? 3 : 2;
}

int TimePanelHasLapRow(int gameType) { return gameType < 70 || gameType > 89; }

// A sine between -1 and 1 gives greys from 127 to 255. The peak of 191 + 64 just fits the byte; a
// wider swing would wrap to black.
uint8_t PulseGrey(uint32_t phase) { return (uint8_t)(191 + (int)(64.0f * SineTable[phase % SINE_TABLE_SIZE])); }

// Opaque until the last 1000 of the timer, then fading in proportion: 500 gives 127.
int FloatingScoreAlpha(float timer) { return timer < 1000.0f ? (int)(timer / 1000.0f * 255.0f) : 255; }

// The state that counts is the vehicle's while the ant rides and the ant's own on foot. Null is
// returned only for an index out of range.
const TrackState *HudRacerTrack(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return nullptr;
    return Ants[racer].inVehicle ? &Vehicles[racer].trackState : &Ants[racer].trackState;
}

// Returns the followed racer or -1. Racer 0 is a valid answer, so callers must test for below 0.
// The index is checked before HudRacerTrack is used, so its result cannot be null here.
int RacerWarningShown(int view)
{
    if (view < 0 || view >= VIEW_COUNT_MAX || MenuState != 0)
        return -1;
    int racer = Views[view].followedRacer;
    if (racer < 0 || racer >= RACER_COUNT_MAX || Ants[racer].mode == 1)
        return -1;
    return HudRacerTrack(racer)->wrongWayFrames > HUD_WARNING_FRAMES ? racer : -1;
}

// ---------------------------------------------------------------- one player

void DrawRaceHud(int racer)
{
    if (CountLapNodes(0) <= 0 || racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float bx = 16.0f, by = 16.0f;
    // An open menu moves the block left by 640 plus the slide, so a slide of -640 brings it back
    // to its normal place.
    if (MenuState != 0)
        bx -= 640.0f + (float)MenuRowSlide[2];
    // Positions count from 0 here, and the drawing below adds 1.
    int p = 0;
    switch (GameType) {
    case 10: case 30: p = VehicleRacePosition(&Vehicles[0]); break;
    case 50: case 70: p = AntRacePosition(&Ants[0]); break;
    case 11: case 31: p = VehicleRacePosition(&Vehicles[racer]); break;
    case 51: case 71: case 57: p = AntRacePosition(&Ants[racer]); break;
    default: break;
    }
    float x = bx + 35.0f, y = by + 64.0f;
    // In a time trial the position needs a recorded ghost to race against; with an empty ghost
    // slot a text takes its place.
    if (IsTimeTrialType(GameType)) {
        if (GhostSlots[GHOST_SLOT_GHOST].length == 0)
            DrawTextId(507, x + 20.0f, y, TEXT_ALIGN_LEFT, HudYellow, 2.5f, -1.0f);
        else
            DrawPositionOrdinal(DigitX(x), DigitY(y), p + 1, &HudYellow);
    } else if (GameType != 36 && GameType != 76) {
        DrawPositionOrdinal(DigitX(x), DigitY(y), p + 1, &HudYellow);
    }
    // The laps field counts finished laps, so 1 is added for the lap being driven.
    int lap = p;
    if (GameType >= 10 && GameType <= 49)
        lap = Vehicles[0].trackState.laps + 1;
    else if (GameType >= 50 && GameType <= 69)
        lap = Ants[0].trackState.laps + 1;
    lap = HudLapDigit(lap);
    x = bx + 50.0f;
    y = by + 104.0f;
    if (GameType == 36 || (GameType >= 70 && GameType <= 89 && GameType != 76))
        return;
    if (GameType == 76) {
        // Gates made are the window gate less those missed: window 7 with 2 missed shows 5 over 7.
        // Both numbers are kept from going below 0.
        int window = SlalomGetWindowGate(), made = window - SlalomGetGatesMissed();
        DrawFraction(DigitX(x + 32.0f), DigitY(y - 20.0f), made > 0 ? made : 0, window > 0 ? window : 0, &HudYellow);
        return;
    }
    DrawFraction(DigitX(x), DigitY(y), lap, HudLapDigit(RaceLaps), &HudYellow);
}

void DrawPanelFrame(RwTexture *texture, float left, float top, float width, float rowHeight, RwRGBA colour, int rows)
{
    // At least a top and a bottom row are needed. The cap of 16 bounds the vertex buffer use at 17
    // quads, or 68 vertices, with the extra quad below.
    if (rows < 2)
        rows = 2;
    if (rows > 16)
        rows = 16;
    float z = RwIm2DGetNearScreenZ();
    RwUInt32 argb = ColourArgb(colour);
    int quads = 0;
    for (int row = 0; row < rows; row++) {
        // The left half of the texture holds the border in bands of a quarter: the top row takes 0
        // to 0.25, the middle rows repeat 0.25 to 0.5, and the bottom row takes 0.5 to 0.75.
        float v0 = row == 0 ? 0.0f : (row == rows - 1 ? 0.5f : 0.25f);
        float y = top + rowHeight * (float)row;
        SpriteStoreQuad(&SpriteVertexBuffer[4 * quads++], left, y, left + width, y + rowHeight, z, 1.0f, argb, 0.0f,
                        v0, 0.5f, v0 + 0.25f);
    }
    // This backs the block that DrawRaceHud fills at the upper left. Types 36 and 76 draw no
    // position there, so they leave it out.
    if (GameType != 36 && GameType != 76) {
        float bx = 32.0f * ScreenWidth / 512.0f, by = 24.0f * ScreenHeight / 448.0f;
        SpriteStoreQuad(&SpriteVertexBuffer[4 * quads++], bx, by, bx + 64.0f * ScreenWidth / 512.0f,
                        by + 96.0f * ScreenHeight / 448.0f, z, 1.0f, argb, 0.5f, 0.0f, 1.0f, 0.5f);
    }
    Saved2DStates saved = PanelStatesBegin(texture ? texture->raster : nullptr);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, SpriteVertexBuffer, 4 * quads, QuadIndices, 6 * quads);
    End2DStates(saved);
}

void DrawTimePanel(void)
{
    const TrackState *track;
    if (GameType >= 10 && GameType <= 49)
        track = &Vehicles[0].trackState;
    else if (GameType >= 50 && GameType <= 89)
        track = &Ants[0].trackState;
    else
        return;
    float bx = 403.2f;   // the rows stand at their own heights
    if (MenuState != 0)
        bx += 640.0f + (float)MenuRowSlide[2];
    MenuFadeAlpha = 1.0f;
    float w = (float)ScreenWidth, h = (float)ScreenHeight;
    DrawPanelFrame(InGameTexture, (bx + 8.0f) * w / 512.0f, 25.0f * h / 448.0f, 72.0f * w / 512.0f, 38.0f * h / 448.0f,
                   RwRGBA{204, 204, 204, 255}, TimePanelRows(GameType));
    const ChallengeRecord *record = CurrentChallengeTable ? &CurrentChallengeTable[CurrentChallengeIndex] : nullptr;
    uint32_t target = record ? (uint32_t)record->targetTime : 0;
    uint32_t t = track->raceTime;
    // Type 36 counts down from the target. At 3,000,000 ticks a second, the last ten seconds also
    // show the whole seconds left in large red digits: 7,500,000 ticks shows 2.
    if (GameType == 36) {
        t = target - track->raceTime;
        if (t < 30000000u)
            PrintNumberAt((int32_t)(t / 3000000u), 320.0f, 80.0f, TEXT_ALIGN_CENTRE, hudRed, 5.0f, -1);
    }
    float x = bx + 126.0f, y = 59.0f;
    DrawRaceTime(DigitX(x), DigitY(y), t, &HudYellow);
    if (TimePanelHasLapRow(GameType)) {
        // The height moves down whether or not the lap time is visible, so the rows below do not
        // jump while it blinks.
        y = 93.0f;
        uint32_t shown;
        if (LapTimeRow(track, track->raceTime, AnimFrameCount, &shown))
            DrawRaceTime(DigitX(x), DigitY(y), shown, &HudYellow);
    }
    y += 36.0f;
    switch (GameType) {
    case 10: case 30: case 36: case 50: case 70:
        DrawRaceTime(DigitX(x), DigitY(y), target, &HudYellow);
        break;
    case 15:
    case 16:
        DrawRaceTime(DigitX(x), DigitY(y), GameType == 15 ? AverageLapTime(track) : BestLapTime(track), &HudYellow);
        DrawRaceTime(DigitX(x), DigitY(y + 40.0f), target, &HudYellow);
        break;
    case 76: {
        DrawRaceTime(DigitX(x), DigitY(y), target, &HudYellow);
        // Each missed gate costs 6,000,000 ticks, or 2 seconds, so 3 misses show 0:06:00. The row
        // turns red once there is a penalty.
        uint32_t penalty = (uint32_t)SlalomGetGatesMissed() * 6000000u;
        static const RwRGBA penaltyRed = {255, 64, 64, 255};
        DrawRaceTime(DigitX(x), DigitY(y + 40.0f), penalty, penalty ? &penaltyRed : &HudYellow);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- gauge

void DrawGaugeStrip(const float a[2], const float b[2], const float w[2], int piece)
{
    // Draws a quad from a to b, where w is half the width as a vector. Corner k takes row k of the
    // chosen piece, so the corner order below and these rows must change together. Texture and
    // render states are the caller's job.
    static const float uv[3][4][2] = {
        {{1.0f, 0.75f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.75f}},
        {{0.5f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.75f}},
        {{0.75f, 0.75f}, {0.75f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.75f}},
    };
    static RwImVertexIndex indices[6] = {0, 1, 2, 0, 2, 3};
    if (piece < 0 || piece > 2)
        return;
    float z = RwIm2DGetNearScreenZ();
    RwUInt32 white = 0xFFFFFFFFu;
    const float corners[4][2] = {{a[0] - w[0], a[1] - w[1]}, {a[0] + w[0], a[1] + w[1]},
                                 {b[0] + w[0], b[1] + w[1]}, {b[0] - w[0], b[1] - w[1]}};
    RwIm2DVertex v[4];
    for (int k = 0; k < 4; k++)
        v[k] = {corners[k][0], corners[k][1], z, 1.0f, white, uv[piece][k][0], uv[piece][k][1]};
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
}

void DrawRingGauge(float value, float x, float y)
{
    Saved2DStates saved = PanelStatesBegin(InGameTexture ? InGameTexture->raster : nullptr);
    // Flat shading is set here by hand and returned to Gouraud at the end, separately from the
    // saved states.
    Set2DState(rwRENDERSTATESHADEMODE, rwSHADEMODEFLAT);
    if (MenuState != 0)
        x += (float)MenuRowSlide[2] + 640.0f;
    // The gauge is half size with two players; the hub keeps its size.
    float s = PlayerCount == 2 ? 0.5f : 1.0f;
    const float hubA[2] = {x, y + 5.0f}, hubB[2] = {x, y - 5.0f}, hubW[2] = {5.0f, 0.0f};
    DrawGaugeStrip(hubA, hubB, hubW, 2);
    float dx, dy;
    GaugeNeedleTip(value, s, &dx, &dy);
    float a = value * 8.0f * 0.01745f, b = a + 1.5705f;
    const float centre[2] = {x, y}, tip[2] = {x + dx, y + dy};
    // Angle b is a quarter turn past a, which makes this vector perpendicular to the needle. The
    // factor 0.125 makes the half width an eighth of the needle's length.
    const float needleW[2] = {0.125f * 30.0f * s * (sinf(b) + cosf(b)), 0.125f * 30.0f * s * (sinf(b) - cosf(b))};
    DrawGaugeStrip(centre, tip, needleW, 0);
    // Eight ticks, 5 units or 40 degrees apart, use the same direction formula as the needle, so a
    // tick lines up with the value it stands for.
    for (int k = 0; k < 40; k += 5) {
        a = (float)k * 8.0f * 0.01745f;
        b = a + 1.5705f;
        float ux = -(cosf(a) + sinf(a)), uy = cosf(a) - sinf(a);
        const float from[2] = {x + 32.0f * s * ux, y + 32.0f * s * uy}, to[2] = {x + 40.0f * s * ux, y + 40.0f * s * uy};
        const float tickW[2] = {4.0f * s * (cosf(b) + sinf(b)), 4.0f * s * (sinf(b) - cosf(b))};
        DrawGaugeStrip(from, to, tickW, 1);
    }
    End2DStates(saved);
    Set2DState(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
}

void DrawSpeedGauge(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float speed = Ants[racer].inVehicle ? Vehicles[racer].speed : Ants[racer].speed;
    // Dividing by 360 gives the gauge's unit of 8 degrees: a speed of 3600 is value 10 and turns
    // the needle 80 degrees.
    DrawRingGauge(speed / 360.0f, 540.0f * ScreenScaleX, 400.0f * ScreenScaleY);
}

// ---------------------------------------------------------------- slalom and collect

void DrawSlalomHud(void)
{
    const TrackState *track = &Ants[0].trackState;
    float size = CurrentLanguage == 0 ? 2.5f : 1.0f;
    float x = 44.0f;
    if (MenuState != 0)
        x -= 640.0f + (float)MenuRowSlide[2];
    float w = (float)ScreenWidth, h = (float)ScreenHeight;
    DrawPanelFrame(InGameTexture, (x + 8.0f) * w / 512.0f, 25.0f * h / 448.0f, 92.0f * w / 512.0f, 38.0f * h / 448.0f,
                   hudWhite, 2);
    int window = SlalomGetWindowGate(), lastMissed = SlalomGetLastGateMissed(), touched = SlalomGetTouchedGate();
    // The events below need a change of polygon, so a racer standing still does not set them off
    // again every frame.
    int moved = track->currentPolygon != track->previousPolygon;
    // The miss text gives way while the gate text is showing. It is drawn before the test below,
    // so a new miss appears from the next frame.
    if (track->currentPolygon > 0 && SlalomGateFlash.alpha == 0 && SlalomMissFlash.alpha > 0)
        DrawTextId(496, 320.0f, 80.0f, TEXT_ALIGN_CENTRE, SlalomMissFlash, size, -1.0f);
    if (window != SlalomLastWindowGate && lastMissed > 0 && moved && lastMissed == window) {
        SlalomMissFlash.alpha = SLALOM_FLASH_START;
        SoundPlay(0, 14, 0, MusicVolume, MusicVolume, MusicVolume, 52);
        SlalomGateStreak = 0;
    }
    // More than five gates since the last miss earns the other text: gate 9 after a miss at 3 is
    // 6, so 499.
    if (track->currentPolygon > 0 && SlalomGateFlash.alpha > 0)
        DrawTextId(touched - lastMissed > 5 ? 499 : 498, 320.0f, 80.0f, TEXT_ALIGN_CENTRE, SlalomGateFlash, size, -1.0f);
    // Must come after the miss test, which relies on the old value to see that the window moved.
    SlalomLastWindowGate = window;
    if (window > 0 && moved && touched == window) {
        SlalomGateFlash.alpha = SLALOM_FLASH_START;
        int volume = MusicVolume > 20 ? MusicVolume - 20 : 0;
        // The streak is read before it is raised, so the first two gates in a row play sound 40
        // and the third and later ones 41.
        SoundPlay(0, 2, 0, volume, volume, volume, SlalomGateStreak > 1 ? 41 : 40);
        SlalomGateStreak++;
    }
    RwRGBA *flashes[2] = {&SlalomMissFlash, &SlalomGateFlash};
    // The test against 4 stops the byte at 0; plain subtraction from 3 would wrap round and light
    // the flash again.
    for (RwRGBA *flash : flashes)
        if (flash->alpha > 0)
            flash->alpha = (RwUInt8)(flash->alpha > 4 ? flash->alpha - 4 : 0);
    int n = SlalomGetGatesMissed();
    if (n > 32)
        n = 32;
    RwRGBA colour = hudWhite;
    // At exactly 4 misses the crosses pulse, eight times as fast as the attract prompt.
    if (n == 4) {
        uint8_t grey = PulseGrey((uint32_t)AnimFrameCount * 64u);
        colour = {grey, grey, grey, 255};
    }
    float cw = 16.0f * w / 512.0f, ch = 16.0f * h / 448.0f;
    // The first cross is centred on 76, 48 of the 512 x 448 screen, and each further one stands a
    // cross width to the right.
    for (int i = 0; i < n; i++)
        DrawRasterQuad(SlalomCrossTexture, 76.0f * w / 512.0f - cw / 2.0f + cw * (float)i, 48.0f * h / 448.0f - ch / 2.0f,
                       cw, ch, colour);
}

void DrawCollectHud(void)
{
    RpClump *model = CurrentCourse ? CurrentCourse->collectModel : nullptr;
    RwFrame *frame = model ? model->frame : nullptr;
    RwFrame *cameraFrame = MainCamera ? RwCameraGetFrame(MainCamera) : nullptr;
    if (frame && cameraFrame) {
        static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, yAxis = {0.0f, 1.0f, 0.0f};
        RwMatrix *cam = RwFrameGetLTM(cameraFrame);
        RwV3d scale = {0.2f, 0.2f, 0.2f};
        // The frame is rebuilt on every draw, starting from the scale, which discards the old
        // matrix. Each later step applies after the one before: sway about x, spin of one degree a
        // frame, the camera's own matrix, and last the shift.
        RwFrameScale(frame, &scale, rwCOMBINEREPLACE);
        RwFrameRotate(frame, &xAxis, 7.5f - 15.0f * SineTable[(uint32_t)FrameCount % SINE_TABLE_SIZE], rwCOMBINEPOSTCONCAT);
        RwFrameRotate(frame, &yAxis, (float)FrameCount, rwCOMBINEPOSTCONCAT);
        RwFrameTransform(frame, cam, rwCOMBINEPOSTCONCAT);
        RwV3d shift;
        // The shift is made of the camera's axes in world space: 1.5 ahead, 0.38 up and 0.5333
        // along its right vector. That keeps the model at one spot of the screen wherever the
        // camera looks.
        for (int k = 0; k < 3; k++)
            (&shift.x)[k] = 1.5f * (&cam->at.x)[k] + 0.38f * (&cam->up.x)[k] + 0.5333f * (&cam->right.x)[k];
        RwFrameTranslate(frame, &shift, rwCOMBINEPOSTCONCAT);
        // A solid model needs the depth test to sort its own faces; both states go off again for
        // the flat drawing that follows.
        Set2DState(rwRENDERSTATEZTESTENABLE, 1);
        Set2DState(rwRENDERSTATEZWRITEENABLE, 1);
        RpClumpRender(model);
        Set2DState(rwRENDERSTATEZTESTENABLE, 0);
        Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    }
    PrintNumberAt(CollectCount(), 86.0f, 108.0f, TEXT_ALIGN_CENTRE, HudYellow, 2.5f, -1);
}

// ---------------------------------------------------------------- warnings, prompt, scores

void DrawRacerWarning(int view)
{
    if (RacerWarningShown(view) < 0 || ScreenWidth <= 0 || ScreenHeight <= 0)
        return;
    // The view rectangle is in pixels and the text wants 640 x 480 units. A full view of 1280 x
    // 720 has its centre at 640, 360, which becomes 320, 240.
    const int32_t *r = Views[view].rect;
    float x = ((float)r[0] + (float)r[2] / 2.0f) * 640.0f / ScreenWidth;
    float y = ((float)r[1] + (float)r[3] / 2.0f) * 480.0f / ScreenHeight;
    DrawTextId(425, x, y, TEXT_ALIGN_CENTRE, hudWhite, 3.0f, -1.0f);
}

void DrawAttractDemoPrompt(void)
{
    if (MenuState != 0)
        return;
    uint8_t grey = PulseGrey((uint32_t)AnimFrameCount * 8u);
    DrawTextId(264, 320.0f, 400.0f, TEXT_ALIGN_CENTRE, RwRGBA{grey, grey, grey, 255}, 2.5f, -1.0f);
}

void DrawFloatingScore(float x, float y, float value, float timer)
{
    char text[16];
    // Written as a negated range so that a NaN is caught too and becomes 1e9. The longest text,
    // "-1000000000", then fits the buffer.
    if (!(value > -1e9f && value < 1e9f))
        value = value < 0.0f ? -1e9f : 1e9f;   // keeps the number to ten digits
    snprintf(text, sizeof(text), "%.0f", value);
    RwRGBA colour = {255, 255, 255, (RwUInt8)FloatingScoreAlpha(timer)};
    DrawTextAligned(2, &colour, text, x / 640.0f, 1.0f - y / 480.0f, TEXT_ALIGN_CENTRE, 1.0f);
}

// ---------------------------------------------------------------- the frame

static void DrawFloatingScores(void)
{
    for (int i = 0; i < PlayerCount && i < VIEW_COUNT_MAX; i++) {
        Ant *ant = &Ants[i];
        // No score is carried into a line-up or a countdown.
        if (MainState == MAIN_LINE_UP || RacersFrozen)
            ant->trickDisplayTicks = 0.0f;
        if (ant->trickDisplayTicks == 0.0f || ScreenWidth <= 0 || ScreenHeight <= 0)
            continue;
        const int32_t *r = Views[i].rect;
        float x = ((float)r[0] + (float)r[2] / 2.0f) * 640.0f / ScreenWidth;
        // Centred across the view and a quarter of the way down, so it stays clear of the warning
        // in the middle.
        float y = ((float)r[1] + (float)r[3] / 4.0f) * 480.0f / ScreenHeight;
        DrawFloatingScore(x, y, ant->trickValue, ant->trickDisplayTicks);
        ant->trickDisplayTicks -= (float)FrameTime;
        // Stopped at exactly 0, the value that marks the score as off in the test above.
        if (ant->trickDisplayTicks < 0.0f)
            ant->trickDisplayTicks = 0.0f;
    }
}

void DrawHud(void)
{
    if (Views[0].mode == 3 || Views[0].mode == 6 || EndGameActive)
        return;
    // The countdown moves only while the race is running and simulated, and it is stepped before
    // the results branch can return.
    if (MainState == MAIN_RUNNING && SimulationRunning)
        UpdateRaceCountdown();
    if (RaceOver) {
        DrawRaceResults();
        return;
    }
    // Held at 0 for as long as the race is on, so the results find it at 0 when they first appear.
    ResultsReveal = 0;
    if (PlayerCount < 2) {
        if (MenuState == 0) {
            if (GameType == 76)
                DrawSlalomHud();
            DrawTimePanel();
            DrawRaceHud(Views[0].followedRacer);
            DrawSpeedGauge(0);
            if (GameType == 36)
                DrawCollectHud();
            // The queued digits are drawn here, over the panels and below the warning text.
            FlushDigits();
            DrawRacerWarning(0);
        }
    } else {
        DrawSplitScreenHud();
        DrawSplitScreenMugs();
        for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
            DrawRacerWarning(v);
        FlushDigits();
    }
    // the attract prompt goes with the minimap, over it
    if (MainState == MAIN_RUNNING && CurrentCourse && CurrentCourse->miniMapAvailable) {
        DrawMinimap();
        if (IsDemoType(GameType))
            DrawAttractDemoPrompt();
    }
    DrawFloatingScores();
}
