// The race end rules: each row sets the racers' records and the race globals,
// calls CheckRaceEnd once and reads the records and the log it wrote.
#include <gtest/gtest.h>

#include "coursescripts/slalom.h"
#include "frontend/present.h"
#include "base/racers.h"
#include "racers/views.h"
#include "base/debughud.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "shell/raceend.h"

#include "testutil.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives CheckRaceEnd through a table of situations: a lambda builds the state, one call runs with
// stderr captured, and the log, RaceOver and the racers' records are compared with what the row
// expects. The state is global, so RaceUnderWay rebuilds it for each row, which then changes just
// what its rule needs. Two further tests cover what a single call at one moment can't show: the
// slalom needs a second call to end, and the demo camera changes with MenuSeconds.
ChallengeRecord table[CHALLENGE_TABLE_SIZE];

// A race under way: running, no menu, the countdown over; one human racer in
// its kart, and a record of three laps with a target time of 1000.
void RaceUnderWay(int gameType, int racers, int players)
{
    // Rows leave values such as RaceCountdownTicks = 1 or RaceOver = 1 behind and no later row
    // clears them itself, so a fresh start rests on this call. It comes first so that the values
    // set below are the ones the check sees.
    InitGameTables();
    memset(table, 0, sizeof(table));
    table[0].laps = 3;
    table[0].targetTime = 1000;
    // The game gets a pointer to the array, which is why the array lives at file level and not
    // inside this function.
    CurrentChallengeTable = table;
    CurrentChallengeIndex = 0;
    MainState = MAIN_RUNNING;
    SimulationRunning = 1;
    GameType = gameType;
    RacerCount = racers;
    PlayerCount = players;
    ViewCount = players;
    RaceLaps = 3;
    // Every slot is set, not just the first RacerCount. Types below 50 seat everybody, so 11, 29
    // and 36 are driven, while 51, 57, 69, 71, 76 and 89 are on foot and their rows work on the
    // Ants records.
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Ants[i].inVehicle = gameType < 50;
}

// Makes a racer that is already home before the check runs. Its raceTime, laps and lapPercent stay
// as they were, so a rule that reads those needs them set separately.
void Finished(TrackState *track, uint32_t time)
{
    track->finished = 1;
    track->finishTime = time;
}

// The search restarts one character after the last hit, so overlapping matches would count too:
// "aa" in "aaa" gives 2. The line searched for here can't overlap itself, so the result is how
// often it was logged.
int Count(const std::string &text, const std::string &line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        n++;
    return n;
}

struct Rule {
    // Not just a label: the loop compares it with "the race is already over" to choose the
    // expected RaceOver, so renaming that row changes what is expected of it.
    const char *name;
    std::function<void()> set;
    int ends;                           // end-of-race calls in this one check
    std::vector<std::string> lines;     // in this order
    // May be nullptr when the log and RaceOver say enough.
    std::function<void()> check;
};

TEST(RaceEnd, EveryRuleOnItsRecords)
{
    TrackState *kart0 = &Vehicles[0].trackState, *ant0 = &Ants[0].trackState;
    TrackState *kart1 = &Vehicles[1].trackState, *ant1 = &Ants[1].trackState;
    const Rule rules[] = {
        // the position race's rule ends it again for racer 0's finish: scored once
        {"a kart reaches the time-out", [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1617000000u; }, 1,
         {"Ending Race due to car 0 time out (1617000000)\n", "initiating end of race actions\n"},
         [&] {
             // The limit is inclusive: 1617000000 ends the race here, while 1616999999 in the next
             // row does not.
             EXPECT_EQ(kart0->finished, 1);
             EXPECT_EQ(kart0->finishTime, 1617000000u);
             EXPECT_EQ(Vehicles[0].aiDriver.enabled, 1);
         }},
        {"one tick short of it", [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1616999999u; }, 0, {}, nullptr},
        {"during the countdown",
         [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1700000000u; RaceCountdownTicks = 1; }, 0, {}, nullptr},
        {"a time trial's time-out", [&] { RaceUnderWay(10, 2, 1); kart0->raceTime = 1617000000u; }, 1,
         {"Ending Race due to car 0 time out (1617000000)\n"}, nullptr},
        {"a demo's time-out", [&] { RaceUnderWay(28, 5, 1); kart0->raceTime = 1617000000u; }, 1,
         {"Ending Race due to car 0 time out (1617000000)\n"}, nullptr},
        // scored before the finish is recorded: no place, though nobody else finished
        {"an ant reaches the time-out", [&] { RaceUnderWay(51, 2, 1); ant0->raceTime = 1617000001u; }, 1,
         {"Ending Race due to ant 0 time out (1617000001)\n", "initiating end of race actions\n"},
         [&] {
             EXPECT_EQ(RaceResultMedal, 0);
             EXPECT_EQ(ant0->finished, 1);
             // The recorded time is the limit itself, not the clock, which stood one higher at
             // 1617000001.
             EXPECT_EQ(ant0->finishTime, 1617000000u);
             EXPECT_EQ(Ants[0].aiDriver.enabled, 1);
         }},
        {"the collect race passes its target",
         [&] { RaceUnderWay(36, 1, 1); kart0->raceTime = 1001; ant0->raceTime = 777; }, 1,
         {"collect em up timing out\n", "initiating end of race actions\n"},
         [&] {
             // The clock that runs out is the kart's, 1001 against a target of 1000, but the
             // finish goes into the ant's record with the ant's own time, 777. The next row shows
             // that exactly 1000 is still in time.
             EXPECT_EQ(ant0->finished, 1);
             EXPECT_EQ(ant0->finishTime, 777u);
             EXPECT_EQ(kart0->finished, 0);
         }},
        {"the collect race at its target", [&] { RaceUnderWay(36, 1, 1); kart0->raceTime = 1000; }, 0, {}, nullptr},
        {"the finale opponent crosses while racer 0 is close",
         [&] {
             // The gap decides: 200 against 190 is 10 polygons and the race goes on, while 201
             // against 187 in the next row is 14 and ends it.
             RaceUnderWay(57, 2, 1);
             ant1->currentPolygon = 200;
             ant1->raceTime = 555;
             ant0->currentPolygon = 190;
         },
         0, {},
         [&] {
             EXPECT_EQ(ant1->finished, 1);
             EXPECT_EQ(ant1->finishTime, 555u);
             EXPECT_EQ(Ants[1].aiDriver.enabled, 1);
         }},
        {"the finale opponent crosses while racer 0 is far",
         [&] { RaceUnderWay(57, 2, 1); ant1->currentPolygon = 201; ant0->currentPolygon = 187; }, 1, {}, nullptr},
        {"racer 0 crosses the finale line", [&] { RaceUnderWay(57, 2, 1); ant0->currentPolygon = 200; }, 1, {},
         nullptr},
        // a finished record left from an earlier race does not count without a second racer
        {"a lone finale racer",
         [&] { RaceUnderWay(57, 1, 1); Finished(ant1, 5); ant1->currentPolygon = 250; ant0->currentPolygon = 3; }, 0,
         {}, nullptr},
        {"the fifth missed slalom gate",
         [&] {
             RaceUnderWay(76, 1, 1);
             SlalomMissedCount = 5;
             // A speed other than zero makes the stop visible; starting from 0 the comparison
             // below would pass even if nothing touched the velocity.
             Ants[0].velocity[0] = 3.0f;
         },
         0, {},
         [&] {
             EXPECT_EQ(ant0->finished, 1);
             EXPECT_EQ(ant0->finishTime, 1799970000u);
             EXPECT_EQ(Ants[0].aiDriver.enabled, 1);
             EXPECT_EQ(Ants[0].velocity[0], 0.0f);
         }},
        {"everybody else finished, racer 0 more than a lap behind",
         [&] {
             RaceUnderWay(11, 4, 1);
             for (int i = 1; i < 4; i++)
                 Finished(&Vehicles[i].trackState, 100);
             // One lap done is less than 3 - 1 = 2, so racer 0 is cut off. With two laps, as in
             // the next row, 2 < 2 fails and it may finish.
             kart0->laps = 1;
         },
         1, {},
         [&] {
             EXPECT_EQ(kart0->finished, 1);
             EXPECT_EQ(kart0->finishTime, 1617000000u);
             // This slot follows racer 0's laps: 1 here, 2 in the next row.
             EXPECT_EQ(DebugTuningValues[6], 1.0f);
             EXPECT_EQ(DebugTuningValues[7], 3.0f);
         }},
        {"everybody else finished, racer 0 on its last lap",
         [&] {
             RaceUnderWay(11, 4, 1);
             for (int i = 1; i < 4; i++)
                 Finished(&Vehicles[i].trackState, 100);
             kart0->laps = 2;
         },
         0, {}, [&] { EXPECT_EQ(DebugTuningValues[6], 2.0f); }},
        {"an on-foot position race",
         [&] { RaceUnderWay(71, 2, 1); Finished(ant1, 100); ant0->laps = 0; }, 1, {},
         [&] { EXPECT_EQ(ant0->finishTime, 1617000000u); }},
        {"two karts, the last one not three quarters into its last lap",
         [&] {
             RaceUnderWay(29, 2, 2);
             Finished(kart0, 100);
             kart1->laps = 2;
             kart1->lapPercent = 74.9f;
         },
         1, {},
         [&] {
             // The straggler is given the time-out as its finish time, which is why it scores
             // nothing below.
             EXPECT_EQ(kart1->finishTime, 1617000000u);
             EXPECT_EQ(MultiplayerPoints[0], 1);
             EXPECT_EQ(MultiplayerPoints[1], 0);
         }},
        {"two karts, the last one three quarters into its last lap",
         [&] {
             RaceUnderWay(29, 2, 2);
             Finished(kart0, 100);
             kart1->laps = 2;
             // The bound itself counts as far enough: 74.9 ends the race, 75.0 lets the second
             // player drive on.
             kart1->lapPercent = 75.0f;
         },
         0, {},
         [&] {
             EXPECT_EQ(kart1->finished, 0);
             EXPECT_EQ(Views[0].mode, 4);   // the finished player watches from behind
         }},
        {"two ants wait for each other", [&] { RaceUnderWay(69, 2, 2); Finished(ant0, 100); }, 0, {},
         [&] { EXPECT_EQ(ant1->finished, 0); }},
        {"three players, a tie and a time-out",
         [&] {
             RaceUnderWay(29, 3, 3);
             Finished(kart0, 100);
             Finished(kart1, 100);
         },
         1, {},
         [&] {
             // Equal times share the better place, so both players take the 3 - 1 = 2 points of a
             // winner.
             EXPECT_EQ(MultiplayerPoints[0], 2);
             EXPECT_EQ(MultiplayerPoints[1], 2);
             EXPECT_EQ(MultiplayerPoints[2], 0);
         }},
        {"every kart timed out",
         [&] { RaceUnderWay(29, 2, 2); Finished(kart0, 1617000000u); Finished(kart1, 1700000000u); }, 1,
         {"initiating end of race actions\n", "all cars have time out for a draw\n"},
         [&] { EXPECT_EQ(MultiplayerPoints[0] + MultiplayerPoints[1], 0); }},
        {"every ant timed out",
         [&] { RaceUnderWay(89, 2, 2); Finished(ant0, 1617000000u); Finished(ant1, 1617000000u); }, 1,
         {"all ants have time out for a draw\n"}, nullptr},
        // four players among six racers: a player finishing sixth scores nothing
        {"a place past the fourth",
         [&] {
             RaceUnderWay(29, 6, 4);
             // Racer 0 gets 600 and the others 100 to 500, so players 0 to 3 come in sixth, first,
             // second and third.
             for (int i = 0; i < 6; i++)
                 Finished(&Vehicles[i].trackState, i ? 100u * i : 600u);
         },
         1, {},
         [&] {
             // Four players less the place gives 3, 2 and 1; for sixth place that would be -2, and
             // the score stays at 0 instead.
             const int32_t points[4] = {0, 3, 2, 1};
             for (int p = 0; p < 4; p++)
                 EXPECT_EQ(MultiplayerPoints[p], points[p]) << p;
         }},
        {"the race is already over", [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1617000000u; RaceOver = 1; },
         0, {}, [&] { EXPECT_EQ(kart0->finished, 0); }},
        {"the simulation is paused",
         [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1617000000u; SimulationRunning = 0; }, 0, {}, nullptr},
        {"the line-up", [&] { RaceUnderWay(11, 2, 1); kart0->raceTime = 1617000000u; MainState = MAIN_LINE_UP; }, 0,
         {}, nullptr},
    };
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.name);
        // Runs before the capture starts, so whatever the set-up logs can't be mistaken for output
        // of the check.
        rule.set();
        testing::internal::CaptureStderr();
        CheckRaceEnd();
        std::string log = testing::internal::GetCapturedStderr();
        // Counting over the whole log catches a second end in the same call, as when a time-out
        // and the position rule both apply.
        EXPECT_EQ(Count(log, "initiating end of race actions\n"), rule.ends) << log;
        // One row starts with RaceOver at 1 and must keep it although its own count of ends is 0.
        EXPECT_EQ(RaceOver, rule.ends ? 1 : (rule.name == std::string("the race is already over") ? 1 : 0));
        EXPECT_EQ(FirstOutOfOrder(log, rule.lines), -1) << log;
        // A std::function made from nullptr is empty, and calling it would throw.
        if (rule.check)
            rule.check();
    }
}

TEST(RaceEnd, TheSlalomEndsTheFrameAfterItsFifthMiss)
{
    RaceUnderWay(76, 1, 1);
    SlalomMissedCount = 5;
    // The first call records the disqualification but leaves the race running; the second finds
    // racer 0 finished and ends it.
    CheckRaceEnd();
    EXPECT_EQ(RaceOver, 0);
    CheckRaceEnd();
    EXPECT_EQ(RaceOver, 1);
}

TEST(RaceEnd, TheDemoCameraFollowsItsScript)
{
    const struct {
        int gameType;
        float seconds;
        int mode, racer;
    } cases[] = {
        {28, 0.0f, 5, 0}, {28, 35.0f, 1, 1}, {28, 74.9f, 0, 2}, {28, 75.0f, 4, 0}, {68, 164.9f, 0, 0},
        {88, 5.0f, 0, 0},    // this demo never shows the TV camera
        {48, 165.0f, 3, 0},  // past the script nothing changes
    };
    for (const auto &c : cases) {
        RaceUnderWay(c.gameType, 4, 1);
        // A starting mode that no scripted row expects, so the row at 165 seconds, which still
        // reads 3, proves that nothing was written.
        Views[0].mode = 3;
        Views[0].followedRacer = 0;
        MenuSeconds = c.seconds;
        CheckRaceEnd();
        EXPECT_EQ(Views[0].mode, c.mode) << c.gameType << " at " << c.seconds;
        EXPECT_EQ(Views[0].followedRacer, c.racer) << c.gameType << " at " << c.seconds;
    }
    // RaceUnderWay does not set this clock itself, and the last row leaves it at 165.
    MenuSeconds = 0.0f;
}

}  // namespace
