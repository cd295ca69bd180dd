// hud.cpp -- the race head-up display: the start countdown. Nothing is drawn yet.
#include "hud.h"
#include "menus.h"

#include "present.h"

#include "course/course.h"
#include "course/laps.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/misc.h"

static int32_t FinishPositions[RACER_COUNT_MAX];

// laps x 100 + the lap share, less a lap while the share is past half but at
// most 49 % of the lap's nodes were passed (the start line not yet crossed)
static float RaceScore(const TrackState *t)
{
    float share = t->lapPercent;
    if (share > 50.0f && CurrentCourse) {
        int nodes = CountLapNodes(0), passed = 0;
        for (uint8_t v : t->visited)
            passed += v != 0;
        if (nodes > 0 && passed * 100 / nodes <= 49)
            share -= 100.0f;
    }
    return (float)t->laps * 100.0f + share;
}

static int PositionAmong(int racer, const TrackState *tracks, size_t stride, int onFoot, int finished)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    int count = RacersInRace();
    int trial = onFoot ? (GameType == 50 || GameType == 70) : (GameType == 10 || GameType == 30);
    if (trial && count > 2)
        count = 2;
    auto track = [&](int i) { return (const TrackState *)((const char *)tracks + stride * (size_t)i); };
    float own = RaceScore(track(racer));
    int position = 0;
    for (int i = 0; i < count; i++) {
        if (i == racer)
            continue;
        float other = RaceScore(track(i));
        position += onFoot && GameType == 71 ? other != 0.0f : other > own;
    }
    if (PlayerCount >= 2) {
        if (finished)
            return FinishPositions[racer];
        FinishPositions[racer] = position;
    }
    return position;
}

int VehicleRacePosition(const Vehicle *vehicle)
{
    if (!vehicle)
        return 0;
    return PositionAmong(vehicle->racerIndex, &Vehicles[0].trackState, sizeof(Vehicle), 0,
                         vehicle->trackState.finished);
}

int AntRacePosition(const Ant *ant)
{
    if (!ant)
        return 0;
    if (ant->inVehicle && ant->racerIndex >= 0 && ant->racerIndex < RACER_COUNT_MAX)
        return VehicleRacePosition(&Vehicles[ant->racerIndex]);
    return PositionAmong(ant->racerIndex, &Ants[0].trackState, sizeof(Ant), 1, ant->trackState.finished);
}

int RacerPosition(const Ant *ant)
{
    if (!ant || ant->racerIndex < 0 || ant->racerIndex >= RACER_COUNT_MAX)
        return -1;
    const TrackState *t = ant->inVehicle ? &Vehicles[ant->racerIndex].trackState : &ant->trackState;
    if (RaceCountdownTicks != 0 || t->currentPolygon < 1 || t->finished || t->laps == -1)
        return -1;
    return AntRacePosition(ant);
}

static int IsDemoType(int type) { return type == 28 || type == 48 || type == 68 || type == 88; }

// A start counter held up during the countdown: 1 to 1999 is a boost (and
// counts double), 0 nothing, above 2000 a stall; 2000 itself changes nothing.
static void RateStart(int32_t *counter, int32_t *result)
{
    if (*counter >= 1 && *counter <= 1999) {
        *result = 1;
        *counter *= 2;
    } else if (*counter == 0) {
        *result = 0;
    } else if (*counter > 2000) {
        *result = 2;
    }
}

void UpdateRaceCountdown(void)
{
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
    int32_t next = RaceCountdownTicks - FrameTime * 12 / 8;
    if (next < 0)
        next = 0;
    if (MenuState == 0)
        RaceCountdownTicks = next;
}

void DrawHud(void)
{
    if (Views[0].mode == 3 || Views[0].mode == 6 || EndGameActive)
        return;
    if (MainState == MAIN_RUNNING && SimulationRunning)
        UpdateRaceCountdown();
}
