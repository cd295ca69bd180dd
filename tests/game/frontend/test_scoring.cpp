// Ranking points and the scoring of a race: the rank of a points total, the
// built-in tables, the reset of progress and the end-of-race scoring of each
// kind of challenge, run on records set up here.
#include <gtest/gtest.h>

#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/results.h"
#include "frontend/scoring.h"
#include "racers/antmodels.h"
#include "racers/grid.h"
#include "racers/vehicle.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/racers.h"

#include <string.h>

#include <functional>
#include <string>

namespace {

// Between two table entries the rank falls on a straight line: 0 points give 10000000 and 50 give
// 7500000, so 25 give 8750000. At 39 exact arithmetic would give 8050000; the expected 8050001
// pins the single-precision rounding, so a switch to double or integer maths fails here.
TEST(RankForPoints, FollowsTheTableInSinglePrecision)
{
    // The first and last rows cover both ends: a negative total ranks as 0 does, and a total above
    // 1000000 stays at rank 1.
    const struct {
        int32_t points, rank;
    } cases[] = {
        {-5, 10000000}, {0, 10000000}, {25, 8750000}, {39, 8050001}, {50, 7500000}, {150, 5500000},
        {999, 1002000}, {950000, 3}, {999999, 2}, {1000000, 1}, {2000000000, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RankForPoints(c.points), c.rank) << c.points;
    // every pair's own points give its own rank
    for (int k = 0; RankTable[2 * k] != -1; k++)
        EXPECT_EQ(RankForPoints(RankTable[2 * k]), RankTable[2 * k + 1]) << RankTable[2 * k];
}

// CharacterChallengeCount must agree with the table contents: record n - 1 is the last real one
// and record n, still inside the table, is empty.
TEST(ChallengeTables, HoldTheCharactersRecordsAndNothingPastThem)
{
    InitGameTables();
    for (int c = 0; c < CHARACTERS; c++) {
        int n = CharacterChallengeCount[c];
        EXPECT_NE(CharacterChallengeTables[c][n - 1].course, 0) << c;
        EXPECT_EQ(CharacterChallengeTables[c][n - 1].gameType, 57) << c;   // the grand finale closes each
        EXPECT_EQ(CharacterChallengeTables[c][n].gameType, 0) << c;
        // This runs over the whole table, not just the n real records, so the unused ones must
        // hold the same reset values.
        for (int k = 0; k < CHALLENGE_TABLE_SIZE; k++) {
            EXPECT_EQ(CharacterChallengeTables[c][k].pointsWon, 0);
            EXPECT_EQ(CharacterChallengeTables[c][k].bestTime, BEST_TIME_RESET);
            EXPECT_EQ(CharacterChallengeTables[c][k].bestPosition, BEST_POSITION_RESET);
        }
    }
    const ChallengeRecord &pell0 = CharacterChallengeTables[0][0];
    EXPECT_EQ(pell0.course, 6);
    EXPECT_EQ(pell0.gameType, 11);
    EXPECT_EQ(pell0.maxPoints, 1000);
    EXPECT_EQ(pell0.rankToEnter, 10000000);
    const uint8_t pellVehicles[8] = {4, 21, 18, 5, 26, 26, 26, 26};
    EXPECT_EQ(memcmp(pell0.slotVehicles, pellVehicles, 8), 0);
    EXPECT_EQ(CharacterChallengeTables[5][4].targetCount, 200);
    EXPECT_EQ(CharacterChallengeTables[4][9].finaleVariant, 5);
    // 22.5 has an exact float form, so plain equality is enough here.
    EXPECT_EQ(MultiplayerChallengeTable[4].targetValue, 22.5f);
    EXPECT_EQ(MultiplayerChallengeTable[5].reserved4[1], 99750000);
    EXPECT_EQ(MultiplayerChallengeTable[6].reserved4[1], 0);
    // Times count 3000000 units to the second, which makes this 340.25 s.
    EXPECT_EQ(DemoChallengeTable[3].targetTime, 1020750000);
    // The same rank that RankForPoints gives for 0 points.
    EXPECT_EQ(PlayerRank, 10000000);
}

// A race just ended: the current record is record 2 of Pell's table, made into
// the game type with racers; racer 0 rides (or runs) as Pell.
ChallengeRecord *RaceOf(int type, int racers, int32_t maxPoints, int32_t minPoints, int32_t target = 0)
{
    InitGameTables();
    CurrentChallengeTable = CharacterChallengeTables[0];
    CurrentChallengeIndex = 2;
    ChallengeRecord *r = &CurrentChallengeTable[2];
    r->gameType = (uint8_t)type;
    r->maxPoints = maxPoints;
    r->minPoints = minPoints;
    r->targetTime = target;
    // The type is set both here and in the record, so that the two agree.
    GameType = type;
    RacerCount = racers;
    PlayerCount = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        // Types below 50 are ridden, the rest are run on foot. This decides which track state
        // Finish writes.
        Ants[i].inVehicle = type < 50;
        // The model picks the character whose RankingPoints are credited: racer 0 gets model 0, so
        // its points go to RankingPoints[0].
        Ants[i].model = &AntModels[i];
    }
    return r;
}

// Reads inVehicle, so it gives the right state only after RaceOf has set the race type.
TrackState *Track(int racer) { return Ants[racer].inVehicle ? &Vehicles[racer].trackState : &Ants[racer].trackState; }

// Passing TIME_NOT_FINISHED as the time still sets the finished flag; that is how a racer whose
// time ran out is set up, as opposed to one that never finished.
void Finish(int racer, uint32_t time)
{
    Track(racer)->finished = 1;
    Track(racer)->finishTime = time;
}

// A time trial with minPoints 0 loses a quarter of maxPoints for each second over: 2.5 s over
// gives 1000 - 625 = 375. A position race pays maxPoints * (racers - place) / (racers - 1), cut to
// a whole number, so second of four gets 1000 * 2 / 3 = 666. A slalom takes its time from
// raceTime: 38 s plus 4 s for two misses is 2 s over 40, hence 500. Five misses score nothing even
// at 10 + 10 = 20 s.
TEST(ScoreChallenge, ScoresEachKindOfRace)
{
    // One second in race time units.
    const uint32_t S = 3000000;
    const struct Case {
        const char *name;
        // Held back as a function because every case writes the same globals; it has to run right
        // before its own scoring.
        std::function<void()> race;
        // A position race can be beaten without being won: third of four has result 3 and beaten
        // 1. A late time trial can earn points and still have result 0 and beaten 0.
        int32_t points, result, beaten;
    } cases[] = {
        {"time trial on target", [&] { RaceOf(10, 2, 1000, 0, 30 * S); Finish(0, 30 * S); }, 1000, 1, 1},
        {"time trial 2 s over", [&] { RaceOf(10, 2, 1000, 0, 30 * S); Finish(0, 32 * S); }, 500, 0, 0},
        {"time trial 2.5 s over", [&] { RaceOf(50, 2, 1000, 0, 30 * S); Finish(0, 32 * S + S / 2); }, 375, 0, 0},
        {"time trial 4 s over", [&] { RaceOf(30, 2, 1000, 100, 30 * S); Finish(0, 34 * S); }, 100, 0, 0},
        {"time trial 9 s over", [&] { RaceOf(70, 2, 1000, 100, 30 * S); Finish(0, 39 * S); }, 100, 0, 0},
        // racer 0 left unfinished by the race's end is no winner (its time would read 0)
        {"time trial unfinished", [&] { RaceOf(10, 2, 1000, 0, 30 * S); }, 0, 0, 0},
        {"time trial timed out", [&] { RaceOf(10, 2, 1000, 0, 30 * S); Finish(0, TIME_NOT_FINISHED); }, 0, 0, 0},
        // each missed gate adds 2 s
        {"slalom, two misses on target",
         [&] { RaceOf(76, 1, 1000, 0, 40 * S); Finish(0, 0); Ants[0].trackState.raceTime = 28 * S; SlalomMissedCount = 2; },
         1000, 1, 1},
        {"slalom, two misses past it",
         [&] { RaceOf(76, 1, 1000, 0, 40 * S); Finish(0, 0); Ants[0].trackState.raceTime = 38 * S; SlalomMissedCount = 2; },
         500, 0, 0},
        {"slalom, five misses",
         [&] { RaceOf(76, 1, 1000, 0, 40 * S); Finish(0, 0); Ants[0].trackState.raceTime = 10 * S; SlalomMissedCount = 5; },
         0, 0, 0},
        {"4 racers, 1st", [&] { RaceOf(11, 4, 1000, 0); for (int i = 0; i < 4; i++) Finish(i, 100 + i); }, 1000, 1, 1},
        {"4 racers, 2nd", [&] { RaceOf(31, 4, 1000, 0); for (int i = 0; i < 4; i++) Finish(i, 101 - (i == 1)); }, 666, 2, 1},
        {"4 racers, 3rd", [&] { RaceOf(51, 4, 1000, 0); Finish(0, 300); Finish(1, 100); Finish(2, 200); }, 333, 3, 1},
        {"4 racers, 4th", [&] { RaceOf(71, 4, 1000, 0); for (int i = 0; i < 4; i++) Finish(i, 400 - i); }, 0, 0, 0},
        {"a tie shares the better place",
         [&] { RaceOf(11, 4, 1000, 0); Finish(0, 200); Finish(1, 100); Finish(2, 200); }, 666, 2, 1},
        // racer 0 unfinished while the others are: FinishingPosition 0 must not read as first
        {"position race unfinished", [&] { RaceOf(11, 6, 10000, 0); for (int i = 1; i < 6; i++) Finish(i, 100); }, 0, 0, 0},
        {"position race timed out",
         [&] { RaceOf(11, 3, 1000, 0); Finish(0, TIME_NOT_FINISHED); Finish(1, 100); }, 0, 0, 0},
        {"one racer alone", [&] { RaceOf(11, 1, 1000, 0); Finish(0, 100); }, 0, 0, 0},
        {"collect, all taken", [&] { RaceOf(36, 1, 30000, 0, 120 * S); Finish(0, 100 * S); CollectCollected = 150; CollectTotalPickups = 200;
                                      // Set after RaceOf, which reloads the record. Reaching 150
                                      // meets the target, and the points follow the share of all
                                      // pick-ups: 30000 * 150 / 200 = 22500.
                                      CurrentChallengeTable[2].targetCount = 150; }, 22500, 1, 1},
        {"collect, too few", [&] { RaceOf(36, 1, 30000, 0, 120 * S); Finish(0, 100 * S); CollectCollected = 10; CollectTotalPickups = 200;
                                    // Short of the target the share pays nothing, not 30000 * 10 /
                                    // 200 = 1500.
                                    CurrentChallengeTable[2].targetCount = 150; }, 0, 0, 0},
        {"collect, no pick-ups placed", [&] { RaceOf(36, 1, 30000, 0, 120 * S); Finish(0, 100 * S); CollectCollected = 0; CollectTotalPickups = 0; },
         0, 1, 1},
        {"finale won", [&] { RaceOf(57, 2, 100000, 0); Finish(0, 100); }, 100000, 1, 1},
        {"finale with racer 0 unfinished", [&] { RaceOf(57, 2, 100000, 0); Finish(1, 100); }, 0, 0, 0},
        {"a multiplayer race", [&] { RaceOf(29, 2, 1000, 0); Finish(0, 100); }, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.race();
        ChallengeRecord *r = &CurrentChallengeTable[2];
        ScoreChallenge(0);
        EXPECT_EQ(PointsAwarded, c.points);
        EXPECT_EQ(RaceResultMedal, c.result);
        EXPECT_EQ(r->beaten, c.beaten);
        EXPECT_EQ(r->pointsWon, c.points > 0 ? c.points : 0);
        // Each case starts from a cleared total, so one race's points make up the whole of it.
        EXPECT_EQ(RankingPoints[0], r->pointsWon);
        EXPECT_EQ(PlayerRank, RankForPoints(RankingPoints[0]));
    }
}

// The ranking total grows by the gain over the record's earlier points, not by the full award:
// going from 250 to 500 lifts it from 300 to 550.
TEST(ScoreChallenge, OnlyImprovementsCount)
{
    const uint32_t S = 3000000;
    ChallengeRecord *r = RaceOf(10, 2, 1000, 0, 30 * S);
    // Has to follow RaceOf, which starts the totals afresh.
    RankingPoints[0] = 50;   // from other challenges
    const struct {
        uint32_t time;
        int32_t pointsWon, ranking, bestTime;
    } runs[] = {
        {33 * S, 250, 300, 33 * (int32_t)S},
        {32 * S, 500, 550, 32 * (int32_t)S},
        {34 * S, 500, 550, 32 * (int32_t)S},   // worse: nothing lost
        {29 * S, 1000, 1050, 29 * (int32_t)S},
        {31 * S, 1000, 1050, 29 * (int32_t)S},
    };
    for (const auto &run : runs) {
        Finish(0, run.time);
        ScoreChallenge(0);
        EXPECT_EQ(r->pointsWon, run.pointsWon) << run.time;
        EXPECT_EQ(RankingPoints[0], run.ranking) << run.time;
        EXPECT_EQ(r->bestTime, run.bestTime) << run.time;
    }
    // The last run, at 31 s, missed the target, yet the mark earned at 29 s stays.
    EXPECT_EQ(r->beaten, 1);

    // Starts again from cleared progress, so the 1050 points above do not carry into the totals
    // below.
    r = RaceOf(11, 4, 1000, 0);
    const struct {
        int place;
        int32_t pointsWon, bestPosition;
    } places[] = {{3, 333, 3}, {4, 333, 3}, {1, 1000, 1}, {2, 1000, 1}};
    for (const auto &p : places) {
        // Puts racer 0 at the wanted place and the others around it in order. For place 3 the
        // times of racers 0 to 3 are 120, 100, 110 and 130.
        for (int i = 0; i < 4; i++)
            Finish(i, 100 + (uint32_t)(i == 0 ? p.place - 1 : (i < p.place ? i - 1 : i)) * 10);
        ScoreChallenge(0);
        EXPECT_EQ(r->pointsWon, p.pointsWon) << p.place;
        EXPECT_EQ(RankingPoints[0], p.pointsWon) << p.place;
        EXPECT_EQ(r->bestPosition, p.bestPosition) << p.place;
    }
}

// The best place kept is the place the results page shows racer 0 at: a tie
// (two racers crossing in one frame) shares the better place and both stand
// on the page; a racer whose time ran out stands after those who finished,
// not past the last place; one with no row on the page keeps what was kept.
TEST(ScoreChallenge, TheBestPlaceIsThePlaceTheResultsShowed)
{
    // A timed-out racer gets a place but no points: behind one finisher of four it stands second,
    // where a finisher would have had 666.
    const struct {
        const char *name;
        std::function<void()> race;
        int32_t bestPosition, points;
    } cases[] = {
        {"tie for first", [] { RaceOf(11, 4, 1000, 0); Finish(0, 100); Finish(1, 100); Finish(2, 200); Finish(3, 300); },
         1, 1000},
        {"tie for first, racer 0 the later", [] { RaceOf(11, 3, 1000, 0); Finish(0, 100); Finish(2, 100); }, 1, 1000},
        {"tie for second", [] { RaceOf(31, 4, 1000, 0); Finish(0, 200); Finish(1, 100); Finish(3, 200); }, 2, 666},
        {"timed out behind three", [] { RaceOf(11, 4, 1000, 0); Finish(0, TIME_NOT_FINISHED);
                                        for (int i = 1; i < 4; i++) Finish(i, 100 * i); }, 4, 0},
        {"timed out behind one of four", [] { RaceOf(51, 4, 1000, 0); Finish(0, TIME_NOT_FINISHED); Finish(2, 100); },
         2, 0},
        {"timed out with another", [] { RaceOf(11, 4, 1000, 0); Finish(0, TIME_NOT_FINISHED);
                                        // Racers 0 and 1 both ran out of time, so they share the
                                        // place after the one finisher.
                                        Finish(1, TIME_NOT_FINISHED); Finish(2, 100); }, 2, 0},
        {"never finished", [] { RaceOf(11, 4, 1000, 0); for (int i = 1; i < 4; i++) Finish(i, 100 * i); },
         BEST_POSITION_RESET, 0},
        {"third", [] { RaceOf(31, 4, 1000, 0); Finish(0, 300); Finish(1, 100); Finish(2, 200); Finish(3, 400); }, 3, 333},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.race();
        ScoreChallenge(0);
        EXPECT_EQ(CurrentChallengeTable[2].bestPosition, c.bestPosition);
        EXPECT_EQ(PointsAwarded, c.points);
        // Beaten goes with the points, not the place: a timed-out second leaves it at 0.
        EXPECT_EQ(CurrentChallengeTable[2].beaten, c.points > 0);
        // the results page shows racer 0 at that place
        EXPECT_EQ(PositionResultPlace(0), c.bestPosition == BEST_POSITION_RESET ? 0 : c.bestPosition);
    }
}

// The lock opened depends on which are still shut, taken in the order 2, 3, 5, 4, and not on the
// winner alone: characters 1 and 2 both open 3 from the same locks, while character 2 opens 4 once
// that is the last one shut. In the final row character 4 wins and 5 stays locked.
TEST(ScoreChallenge, TheFirstFinaleWinUnlocksTheNextCharacter)
{
    const struct {
        int character;
        int32_t locksBefore[6], locksAfter[6];
    } cases[] = {
        {0, {0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {1, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 1, 1}},
        {2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 1, 1}},
        {3, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 0}},
        {2, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
        {5, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
        {4, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.character);
        ChallengeRecord *r = RaceOf(57, 2, 100000, 0);
        // Replaces the model RaceOf gave racer 0, so the points go to this character although the
        // record is still in the first table.
        Ants[0].model = &AntModels[c.character];
        memcpy(CharacterLocks, c.locksBefore, sizeof(CharacterLocks));
        Finish(0, 100);
        Finish(1, 200);
        ScoreChallenge(0);
        EXPECT_EQ(memcmp(CharacterLocks, c.locksAfter, sizeof(CharacterLocks)), 0);
        EXPECT_EQ(RankingPoints[c.character], 100000);
        // a second win unlocks nothing and adds nothing
        memcpy(CharacterLocks, c.locksBefore, sizeof(CharacterLocks));
        // The record already holds 100000 points, so the gain is 0. The locks were put back first
        // so that a second unlock would show.
        ScoreChallenge(0);
        EXPECT_EQ(memcmp(CharacterLocks, c.locksBefore, sizeof(CharacterLocks)), 0);
        EXPECT_EQ(RankingPoints[c.character], 100000);
        // a loss clears the record's points, the ranking points stay
        Finish(1, 50);
        ScoreChallenge(0);
        // Unlike the time trials and position races above, where a worse run keeps the record's
        // best points.
        EXPECT_EQ(r->pointsWon, 0);
        EXPECT_EQ(RaceResultMedal, 0);
        EXPECT_EQ(RankingPoints[c.character], 100000);
    }
}

TEST(ScoreChallenge, AnOutOfRangeIndexStaysInTheTable)
{
    RaceOf(11, 2, 1000, 0);
    CurrentChallengeIndex = 17;   // unbounded, record 1 of the next character's table
    Finish(0, 100);
    Finish(1, 200);
    ScoreChallenge(0);
    EXPECT_EQ(CharacterChallengeTables[1][1].beaten, 0);
    EXPECT_EQ(CharacterChallengeTables[1][1].bestPosition, BEST_POSITION_RESET);
    // Index 17 is brought down to 15, the last record of the current table, and the first place
    // lands there.
    EXPECT_EQ(CharacterChallengeTables[0][15].bestPosition, 1);
}

TEST(ResetChallengeProgress, ClearsEveryCharactersProgress)
{
    InitGameTables();
    for (int c = 0; c < CHARACTERS; c++) {
        RankingPoints[c] = 77;
        // Zeroes the record, so the reset best time and place checked below must come from
        // ResetChallengeProgress and cannot be left over from InitGameTables.
        CharacterChallengeTables[c][3] = {};
        CharacterChallengeTables[c][3].pointsWon = 5;
        CharacterChallengeTables[c][3].beaten = 1;
        CharacterChallengeTables[c][3].bestCount = 9;
    }
    PlayerRank = 3;
    ResetChallengeProgress();
    for (int c = 0; c < CHARACTERS; c++) {
        const ChallengeRecord &r = CharacterChallengeTables[c][3];
        EXPECT_EQ(RankingPoints[c], 0);
        EXPECT_EQ(r.pointsWon, 0);
        EXPECT_EQ(r.beaten, 0);
        // 599.99 s at 3000000 units to the second.
        EXPECT_EQ(r.bestTime, 1799970000);
        EXPECT_EQ(r.bestPosition, 8);
        // The best count is not part of the reset and keeps its value.
        EXPECT_EQ(r.bestCount, 9);
    }
    // The rank is brought back in line with the cleared totals, from the 3 set above.
    EXPECT_EQ(PlayerRank, 10000000);
}

}  // namespace
