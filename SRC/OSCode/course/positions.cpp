// positions.cpp -- race positions from the racers' progress along the lap path.
#include "positions.h"

#include "course.h"
#include "laps.h"

#include "base/gamestate.h"
#include "base/racers.h"

static int32_t FinishPositions[RACER_COUNT_MAX];

// laps x 100 + the lap share, less a lap while the share is past half but at
// most 49 % of the lap's nodes were passed (the start line not yet crossed).
// *nodes is the lap's node count, counted on first need (-1 until then).
static float RaceScore(const TrackState *t, int *nodes)
{
    float share = t->lapPercent;
    if (share > 50.0f && CurrentCourse) {
        if (*nodes < 0)
            *nodes = CountLapNodes(0);
        if (*nodes > 0 && t->visitedCount * 100 / *nodes <= 49)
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
    int nodes = -1;
    float own = RaceScore(track(racer), &nodes);
    int position = 0;
    for (int i = 0; i < count; i++) {
        if (i == racer)
            continue;
        float other = RaceScore(track(i), &nodes);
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
