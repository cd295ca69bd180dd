// scoring.cpp -- ranking points and the end-of-race scoring. Only a finished
// racer 0 can win: one that timed out or was left behind when the race ended
// takes the time-out time and the place after the last. Every division is
// guarded and the ghost's slot is never taken as a racer of the field.
#include "scoring.h"

#include "challengetables.h"
#include "menus.h"
#include "present.h"
#include "results.h"

#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "racers/antmodels.h"
#include "racers/grid.h"
#include "racers/vehicle.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"

const int32_t RankTable[RANK_PAIRS * 2 + 1] = {
    0, 10000000, 50, 7500000, 100, 6000000, 200, 5000000, 300, 4000000, 400, 3000000,
    500, 2000000, 1000, 1000000, 2000, 750000, 3000, 600000, 5000, 400000, 10000, 100000,
    20000, 50000, 30000, 30000, 50000, 10000, 100000, 3000, 150000, 2000, 200000, 1000,
    300000, 500, 400000, 200, 500000, 100, 600000, 50, 700000, 25, 800000, 10,
    900000, 5, 1000000, 1, -1,
};
int32_t PointsAwarded;

int32_t RankForPoints(int32_t points)
{
    int k = 0;
    while (RankTable[2 * k] != -1 && RankTable[2 * k] < points)
        k++;
    if (k == 0)
        return RankTable[1];
    if (RankTable[2 * k] == -1)
        return RankTable[2 * k - 1];
    int32_t p0 = RankTable[2 * k - 2], r0 = RankTable[2 * k - 1];
    int32_t p1 = RankTable[2 * k], r1 = RankTable[2 * k + 1];
    // single precision on purpose: the ranks shown are those of a float
    volatile float f = (float)(points - p0) / (float)(p1 - p0);
    volatile float drop = (float)(r0 - r1) * f;
    return r0 - (int32_t)drop;
}

void ResetChallengeProgress(void)
{
    for (int c = 0; c < CHARACTERS; c++) {
        RankingPoints[c] = 0;
        for (int k = 0; k < CHALLENGE_TABLE_SIZE; k++) {
            ChallengeRecord *r = &CharacterChallengeTables[c][k];
            r->pointsWon = 0;
            r->beaten = 0;
            r->bestTime = BEST_TIME_RESET;
            r->bestPosition = BEST_POSITION_RESET;
        }
    }
    PlayerRank = RankForPoints(0);
}

// The track state that counts for racer i: the kart's while it rides.
static const TrackState *ActiveTrack(int racer)
{
    return Ants[racer].inVehicle ? &Vehicles[racer].trackState : &Ants[racer].trackState;
}

int FinishingPosition(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX || !ActiveTrack(racer)->finished)
        return 0;
    uint32_t time = ActiveTrack(racer)->finishTime;
    if (time >= (uint32_t)TIME_NOT_FINISHED)
        return RacerCount + 1;
    int ahead = 0;
    for (int i = 0; i < RacersInRace(); i++) {
        const TrackState *t = ActiveTrack(i);
        if (i != racer && t->finished && t->finishTime < time)
            ahead++;
    }
    return ahead + 1;
}

int PlayerOneCharacter(void)
{
    const AntModel *model = Ants[0].model;
    if (model >= AntModels && model < AntModels + CHARACTERS)
        return (int)(model - AntModels);
    int c = PlayerCharacters[0];
    return c >= 0 && c < CHARACTERS ? c : 0;
}

// Only an improvement counts: the character's ranking points grow by the
// difference and the record keeps the better total.
static int RaisePoints(ChallengeRecord *record, int32_t points)
{
    if (points <= record->pointsWon)
        return 0;
    int c = PlayerOneCharacter();
    RankingPoints[c] += points - record->pointsWon;
    record->pointsWon = points;
    PlayerRank = RankForPoints(RankingPoints[c]);
    return 1;
}

static void ScoreTimeTrial(ChallengeRecord *record, int type, int32_t range)
{
    int missed = SlalomGetGatesMissed();
    if (type == 76 && missed >= 5)
        return;
    const TrackState *track = ActiveTrack(0);
    int finished = track->finished != 0 && track->finishTime < (uint32_t)TIME_NOT_FINISHED;
    int64_t time = TIME_NOT_FINISHED;
    if (finished)
        time = type == 76 ? (int64_t)track->raceTime + 6000000LL * missed : (int64_t)track->finishTime;
    if (time > TIME_NOT_FINISHED) {
        time = TIME_NOT_FINISHED;
        finished = 0;
    }
    int32_t t = (int32_t)time;
    int32_t points;
    if (finished && t <= record->targetTime) {
        points = record->maxPoints;
    } else {
        float over = (float)(t - record->targetTime) / (float)TICKS_PER_SECOND;
        if (over > 4.0f)
            over = 4.0f;
        points = record->minPoints + (int32_t)((float)range * (4.0f - over) / 4.0f);
        if (!finished)
            points = record->minPoints;
    }
    PointsAwarded = points;
    if (RaisePoints(record, points))
        record->bestTime = t;
    // the ghost keeps a better finished run (the ghost's slot may lie outside the field)
    if (finished)
        GhostKeepRecording((uint32_t)t);
    if (finished && t <= record->targetTime) {
        RaceResultMedal = 1;
        record->beaten = 1;
        if (t < record->bestTime)
            record->bestTime = t;
    }
}

static void ScorePositionRace(ChallengeRecord *record, int32_t range)
{
    int p = FinishingPosition(0);
    if (p == 0)
        p = RacerCount + 1;
    if (p >= 1 && p < RacerCount) {
        RaceResultMedal = p;
        int32_t step = RacerCount > 1 ? range / (RacerCount - 1) : 0;
        int32_t points = p == 1 ? record->maxPoints : record->minPoints + (RacerCount - p) * step;
        RaisePoints(record, points);
        record->beaten = 1;
        PointsAwarded = points;
    }
    // the best place: a racer who finished in time keeps its place, shared on
    // a tie; one out of time keeps the place the results page shows it at,
    // after those who finished in time and never past the last; a racer who
    // never finished has no place to keep
    int kept = p <= RacerCount ? p : PositionResultPlace(0);
    if (kept > 0 && kept < record->bestPosition)
        record->bestPosition = kept;
}

static void ScoreCollect(ChallengeRecord *record, int32_t range)
{
    // the collect race ends by the time limit on either track state
    const TrackState *track = Vehicles[0].trackState.finished ? &Vehicles[0].trackState : &Ants[0].trackState;
    if (!track->finished || track->finishTime > (uint32_t)record->targetTime || CollectCount() < record->targetCount)
        return;
    RaceResultMedal = 1;
    record->beaten = 1;
    if (CollectTotal() <= 0)
        return;
    int32_t points = (int32_t)((int64_t)CollectCount() * range / CollectTotal());
    PointsAwarded = points;
    if (RaisePoints(record, points))
        record->bestCount = CollectCount();
}

// The first win of a character's grand finale opens the next character.
static void UnlockAfterFinale(int c)
{
    int open = -1;
    if (c == 0 || c == 1)
        open = CharacterLocks[2] ? 2 : 3;
    else if (c == 2 || c == 3)
        open = CharacterLocks[3] ? 3 : (CharacterLocks[5] ? 5 : 4);
    else if (c == 5 && CharacterLocks[4])
        open = 4;
    if (open >= 0)
        CharacterLocks[open] = 0;
}

static void ScoreFinale(ChallengeRecord *record)
{
    if (FinishingPosition(0) != 1) {
        record->pointsWon = 0;
        return;
    }
    RaceResultMedal = 1;
    int c = PlayerOneCharacter();
    if (!record->beaten)
        UnlockAfterFinale(c);
    record->beaten = 1;
    PointsAwarded = record->maxPoints;
    RankingPoints[c] += record->maxPoints - record->pointsWon;
    record->pointsWon = record->maxPoints;
    PlayerRank = RankForPoints(RankingPoints[c]);
}

void ScoreChallenge(int racer)
{
    int type = GameType;
    DebugPrintf("Scoring challenge %d of game type %d for racer %d\n", CurrentChallengeIndex, type, racer);
    PointsAwarded = 0;
    RaceResultMedal = 0;
    if (!CurrentChallengeTable)
        return;
    ChallengeRecord *record = &CurrentChallengeTable[ChallengeIndexClamp(CurrentChallengeIndex)];
    int32_t range = record->maxPoints - record->minPoints;
    switch (type) {
    case 10: case 30: case 50: case 70: case 76: ScoreTimeTrial(record, type, range); break;
    case 11: case 31: case 51: case 71: ScorePositionRace(record, range); break;
    case 36: ScoreCollect(record, range); break;
    case 57: ScoreFinale(record); break;
    default: break;
    }
}
