// raceend.cpp -- the race end rules, run in order once per frame.
#include "raceend.h"

#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include "coursescripts/slalom.h"
#include "frontend/present.h"
#include "base/racers.h"
#include "racers/views.h"

#include <string.h>

enum { FINALE_LINE_POLYGON = 200, FINALE_CLOSE_POLYGONS = 12 };
static const float LAST_LAP_SHARE = 75.0f;

static void EndRace(void)
{
    InitiateEndOfRaceActions();
}

static const ChallengeRecord *CurrentRecord(void)
{
    return &CurrentChallengeTable[CurrentChallengeIndex & (CHALLENGE_TABLE_SIZE - 1)];
}

static int HumanRacers(void)
{
    int count = RacersInRace();
    return PlayerCount < 0 ? 0 : (PlayerCount < count ? (int)PlayerCount : count);
}

// A finished racer is handed to the computer driver.
static void Finish(TrackState *track, AIDriverState *driver, uint32_t time)
{
    track->finished = 1;
    track->finishTime = time;
    driver->enabled = 1;
}

// 1: a human racer whose race time reaches the time-out finishes with it.
static void RuleTimeOut(void)
{
    if (RaceCountdownTicks != 0)
        return;
    for (int i = 0; i < HumanRacers(); i++) {
        if (Ants[i].inVehicle) {
            TrackState *track = &Vehicles[i].trackState;
            if (track->finished || track->raceTime < RACE_TIME_OUT)
                continue;
            DebugPrintf("Ending Race due to car %d time out (%d)\n", i, (int)track->raceTime);
            Finish(track, &Vehicles[i].aiDriver, RACE_TIME_OUT);
            EndRace();
        } else {
            TrackState *track = &Ants[i].trackState;
            if (track->finished || track->raceTime < RACE_TIME_OUT)
                continue;
            DebugPrintf("Ending Race due to ant %d time out (%d)\n", i, (int)track->raceTime);
            // an ant's race is scored before its finish is recorded, so a run
            // on foot that timed out scores as unfinished: no place and no time
            EndRace();
            Finish(track, &Ants[i].aiDriver, RACE_TIME_OUT);
        }
    }
}

// 2: the collect race ends once the kart's time passes the record's target.
static void RuleCollect(void)
{
    uint32_t target = (uint32_t)CurrentRecord()->targetTime;
    for (int i = 0; i < HumanRacers(); i++) {
        if (Vehicles[i].trackState.raceTime <= target)
            continue;
        DebugPrintf("collect em up timing out\n");
        TrackState *track = &Ants[i].trackState;
        track->finished = 1;
        track->finishTime = track->raceTime;
        EndRace();
    }
}

// 3: the grand finale ends at its line; an opponent's finish ends it only
// while racer 0 is not close to the line itself.
static void RuleFinale(void)
{
    int racers = RacersInRace() < 2 ? RacersInRace() : 2;
    for (int i = 0; i < racers; i++) {
        TrackState *track = &Ants[i].trackState;
        if (!track->finished && track->currentPolygon >= FINALE_LINE_POLYGON)
            Finish(track, &Ants[i].aiDriver, track->raceTime);
    }
    if (Ants[0].trackState.finished)
        EndRace();
    if (racers > 1 && Ants[0].trackState.currentPolygon < FINALE_LINE_POLYGON - FINALE_CLOSE_POLYGONS &&
        Ants[1].trackState.finished)
        EndRace();
}

// 5: the slalom's fifth missed gate disqualifies racer 0.
static void RuleSlalom(void)
{
    Ant *ant = &Ants[0];
    if (SlalomGetGatesMissed() >= 5)
        Finish(&ant->trackState, &ant->aiDriver, RACE_NO_TIME);
    if (ant->trackState.finished)
        memset(ant->velocity, 0, sizeof(ant->velocity));
}

// 6 and 7: in a position race that every opponent has finished, racer 0 is
// timed out while it has more than a lap to go.
static void RulePositionRace(int onFoot)
{
    TrackState *own = onFoot ? &Ants[0].trackState : &Vehicles[0].trackState;
    if (own->finished)
        EndRace();
    int count = RacersInRace(), finished = 0;
    for (int i = 1; i < count; i++)
        finished += (onFoot ? Ants[i].trackState.finished : Vehicles[i].trackState.finished) ? 1 : 0;
    int recordLaps = CurrentRecord()->laps;
    if (!onFoot) {
        DebugTuningValues[6] = (float)own->laps;
        DebugTuningValues[7] = (float)recordLaps;
    }
    if (count > 0 && finished == count - 1 && own->laps < recordLaps - 1) {
        Finish(own, onFoot ? &Ants[0].aiDriver : &Vehicles[0].aiDriver, RACE_TIME_OUT);
        EndRace();
    }
}

// Points by finishing place for two, three and four human players.
static const int32_t placePoints[3][4] = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 1, 0}};

// 8 and 9: multiplayer. Finished players watch from the rear camera; the last
// one left on the course is timed out unless it is three quarters through its
// last lap (on foot only with three players or more); when all are in the
// human players score by their places.
static void RuleMultiplayer(int onFoot)
{
    int count = RacersInRace(), finished = 0;
    TrackState *tracks[RACER_COUNT_MAX];
    for (int i = 0; i < count; i++) {
        tracks[i] = onFoot ? &Ants[i].trackState : &Vehicles[i].trackState;
        if (!tracks[i]->finished)
            continue;
        finished++;
        if (i < ViewCount && i < VIEW_COUNT_MAX)
            Views[i].mode = 4;
    }
    if (PlayerCount > (onFoot ? 2 : 1) && count > 0 && finished == count - 1) {
        int last = count - 1;
        while (last > 0 && tracks[last]->finished)
            last--;
        TrackState *track = tracks[last];
        if (!(track->laps >= RaceLaps - 1 && track->lapPercent >= LAST_LAP_SHARE)) {
            Finish(track, onFoot ? &Ants[last].aiDriver : &Vehicles[last].aiDriver, RACE_TIME_OUT);
            finished = count;
        }
    }
    if (count == 0 || finished != count)
        return;
    EndRace();
    int humans = HumanRacers(), timedOut = 0;
    for (int p = 0; p < humans; p++)
        timedOut += tracks[p]->finishTime >= RACE_TIME_OUT ? 1 : 0;
    if (timedOut == humans) {
        DebugPrintf(onFoot ? "all ants have time out for a draw\n" : "all cars have time out for a draw\n");
        return;
    }
    // points only for two to four players; a place past the fourth scores nothing
    if (PlayerCount < 2 || PlayerCount > 4)
        return;
    for (int p = 0; p < humans; p++) {
        if (tracks[p]->finishTime >= RACE_TIME_OUT)
            continue;
        int place = 0;
        for (int j = 0; j < count; j++)
            if (j != p && tracks[j]->finished && (int32_t)tracks[j]->finishTime < (int32_t)tracks[p]->finishTime)
                place++;
        if (place < 4)
            MultiplayerPoints[p] += placePoints[PlayerCount - 2][place];
    }
}

// 10: the attract demos' camera script for view 0, by the seconds since the
// title menu opened.
struct DemoCameraRow {
    float below;
    int32_t mode;
    int32_t racer;             // -1 keeps the followed racer
};
static const DemoCameraRow demoCameraRows[] = {
    {10, 5, -1}, {20, 4, -1}, {30, 5, -1}, {40, 1, 1}, {50, 0, -1}, {60, 5, -1}, {75, 0, 2},
    {90, 4, -1}, {105, 5, -1}, {120, 1, -1}, {135, 0, -1}, {150, 5, -1}, {165, 0, -1},
};

static void RuleDemoCamera(void)
{
    for (const DemoCameraRow &row : demoCameraRows) {
        if (!(MenuSeconds < row.below))
            continue;
        Views[0].mode = row.mode;
        if (row.racer >= 0)
            Views[0].followedRacer = row.racer;
        break;
    }
    if (GameType == 88 && Views[0].mode == 5)
        Views[0].mode = 0;
}

void CheckRaceEnd(void)
{
    if (RaceOver == 1 || SimulationRunning == 0 || MainState == MAIN_LINE_UP)
        return;
    int type = GameType;
    RuleTimeOut();
    if (type == 36)
        RuleCollect();
    if (type == 57)
        RuleFinale();
    if ((type >= 14 && type <= 16) || type == 10 || type == 30 || type == 36)
        if (Vehicles[0].trackState.finished)
            EndRace();
    if (type == 50 || type == 70 || type == 76) {
        if (Ants[0].trackState.finished)
            EndRace();
        if (type == 76)
            RuleSlalom();
    }
    if (type == 11 || type == 31)
        RulePositionRace(0);
    if (type == 51 || type == 71)
        RulePositionRace(1);
    if (type == 29 || type == 49)
        RuleMultiplayer(0);
    if (type == 69 || type == 89)
        RuleMultiplayer(1);
    if (type == 28 || type == 48 || type == 68 || type == 88)
        RuleDemoCamera();
}
