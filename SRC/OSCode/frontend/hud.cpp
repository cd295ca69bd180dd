// hud.cpp -- the race head-up display: the start countdown. Nothing is drawn yet.
#include "hud.h"

#include "present.h"

#include "course/laps.h"
#include "racers/grid.h"
#include "racers/racers.h"
#include "racers/views.h"
#include "shell/gamestate.h"
#include "shell/misc.h"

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

// ---------------------------------------------------------------- race positions

// laps x 100 + the lap share; a share past half a lap with at most 49 % of
// the lap's nodes passed is still the lap before (the start line not yet crossed).
static float PositionScore(const TrackState *t)
{
    float share = t->lapPercent;
    int nodes = CountLapNodes(0), passed = 0;
    for (int i = 0; i < TRACK_NODES; i++)
        passed += t->visited[i] != 0;
    if (share > 50.0f && nodes > 0 && passed * 100 / nodes <= 49)
        share -= 100.0f;
    return (float)t->laps * 100.0f + share;
}

static int ComparedRacers(int vehicles)
{
    int count = RacersInRace();
    if (GameType == (vehicles ? 10 : 50) || GameType == (vehicles ? 30 : 70))
        count = count < 2 ? count : 2;
    return count;
}

static int PositionAmong(int racer, const TrackState *(*trackOf)(int), int count)
{
    float own = PositionScore(trackOf(racer));
    int ahead = 0;
    for (int j = 0; j < count; j++) {
        if (j == racer)
            continue;
        float other = PositionScore(trackOf(j));
        ahead += GameType == 71 ? other != 0.0f : other > own;
    }
    return ahead;
}

static const TrackState *VehicleTrack(int i) { return &Vehicles[i].trackState; }
static const TrackState *AntTrack(int i) { return &Ants[i].trackState; }

int VehicleRacePosition(const Vehicle *vehicle)
{
    int racer = vehicle->racerIndex & (RACER_COUNT_MAX - 1);
    return PositionAmong(racer, VehicleTrack, ComparedRacers(1));
}

int AntRacePosition(const Ant *ant)
{
    int racer = ant->racerIndex & (RACER_COUNT_MAX - 1);
    if (ant->inVehicle)
        return VehicleRacePosition(&Vehicles[racer]);
    return PositionAmong(racer, AntTrack, ComparedRacers(0));
}
