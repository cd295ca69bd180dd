// TARNWICK_CHALLENGE: the record a value makes and the values refused, and
// real headless runs of the game that race the chosen challenge after the
// first load instead of the attract demo: a kart time trial timed out by the
// race rules, the ants' demo row and an on-foot position race in which the
// computer ants complete their laps.
#include <gtest/gtest.h>

#include "frontend/present.h"
#include "shell/gamemain.h"

#include "challengerun_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

TEST(ChallengeSetting, BuildsTheRecordFromTheValueAndTheDemoOfItsBlock)
{
    const struct {
        const char *value;
        int course, route, gameType, opponents, laps, finaleVariant;
        uint8_t vehicles[8];
        const char *racers;
        int32_t targetTime;
    } cases[] = {
        {"2,0,10", 2, 0, 10, 7, 3, 255, {21, 21, 18, 5, 22, 21, 18, 4}, "02314567", 0},
        {"12,0,68", 12, 0, 68, 7, 3, 255, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0},
        {"15,2,31,4,12,11", 15, 2, 31, 3, 1, 255, {12, 11, 11, 12, 11, 12, 11, 12}, "03524167", 360000000},
        {"27,1,76,1", 27, 1, 76, 0, 1, 255, {17, 3, 3, 3, 3, 3, 3, 3}, "03214567", 1020750000},
        {"34,0,57,2", 34, 0, 57, 1, 3, 0, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0},
        // in the grand finale the field after the racers is the variant
        {"34,0,57,2,5", 34, 0, 57, 1, 3, 5, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0},
        {"34,0,57,8,0", 34, 0, 57, 7, 3, 0, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0},
        {"6,3,11,6,1,2,3,4,5,6,7,8", 6, 3, 11, 5, 3, 255, {1, 2, 3, 4, 5, 6, 7, 8}, "02314567", 0},
    };
    InitGameTables();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ChallengeRecord r;
        memset(&r, 0xAB, sizeof(r));
        char why[160] = "";
        ASSERT_EQ(ChallengeFromSetting(c.value, &r, why, sizeof(why)), 1) << why;
        EXPECT_EQ(r.course, c.course);
        EXPECT_EQ(r.route, c.route);
        EXPECT_EQ(r.gameType, c.gameType);
        EXPECT_EQ(r.opponents, c.opponents);
        EXPECT_EQ(r.laps, c.laps);
        EXPECT_EQ(r.finaleVariant, c.finaleVariant);
        EXPECT_EQ(memcmp(r.slotVehicles, c.vehicles, 8), 0);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(r.slotRacers[k], c.racers[k] - '0') << k;
        EXPECT_EQ(r.targetTime, c.targetTime);
        // the layout's fixed bytes and the computer drivers of every table row (slot 0's neutral)
        EXPECT_EQ(r.reserved0, 0);
        EXPECT_EQ(r.reserved1[0], 255);
        EXPECT_EQ(r.reserved2[0], 255);
        EXPECT_EQ(r.pointsWon, 0);
        EXPECT_EQ(memcmp(r.racerEntries, DemoChallengeTable[0].racerEntries, sizeof(r.racerEntries)), 0);
        EXPECT_EQ(r.racerEntries[0].traits[4], 128);
        EXPECT_EQ(r.racerEntries[0].progressRules[0], 0);
    }
}

TEST(ChallengeSetting, RefusesWhatTheGameDoesNotKnow)
{
    const char *format = "expected COURSE,ROUTE,GAMETYPE[,RACERS[,TYPE0,...,TYPE7]]";
    const struct {
        const char *value, *why;
    } cases[] = {
        {"", format},
        {"2,0", format},
        {"2,,10", format},
        {"2,0,10,", format},
        {"2,0,x", format},
        {"2,0,10 ", format},
        {"2,0,10,8,1,1,1,1,1,1,1,1,1", format},
        {"99999999999,0,10", format},
        {"0,0,10", "there is no course 0"},
        {"10,0,10", "there is no course 10"},
        {"35,0,10", "there is no course 35"},
        {"2,4,10", "there is no route 4 (routes are 0 to 3)"},
        {"2,-1,10", "there is no route -1 (routes are 0 to 3)"},
        {"2,0,13", "there is no game type 13"},
        {"2,0,255", "there is no game type 255"},
        {"2,0,10,0", "0 racers (a race has 1 to 8)"},
        {"2,0,10,9", "9 racers (a race has 1 to 8)"},
        {"2,0,10,8,15", "there is no vehicle type 15"},
        {"2,0,10,8,4,4,27", "there is no vehicle type 27"},
        {"34,0,57,2,6", "there is no grand finale variant 6 (variants are 0 to 5)"},
        {"34,0,57,2,-1", "there is no grand finale variant -1 (variants are 0 to 5)"},
        {"34,0,57,2,1,1", "expected COURSE,ROUTE,57[,RACERS[,VARIANT]]"},
    };
    for (const auto &c : cases) {
        ChallengeRecord r;
        char why[160] = "";
        EXPECT_EQ(ChallengeFromSetting(c.value, &r, why, sizeof(why)), 0) << c.value;
        EXPECT_STREQ(why, c.why) << c.value;
    }
    // the fuzz target's seeds: all taken but the one named refused
    for (const char *seed : {"kart", "onfoot", "types", "refused", "finale"}) {
        std::string value = ReadWholeFile(std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/challenge/" + seed + ".txt");
        ASSERT_FALSE(value.empty()) << seed;
        ChallengeRecord r;
        EXPECT_EQ(ChallengeFromSetting(value.c_str(), &r, nullptr, 0), strcmp(seed, "refused") != 0) << seed;
    }
    // a value longer than any good one, and no room for the reason
    std::string longValue(300, '1');
    ChallengeRecord r;
    EXPECT_EQ(ChallengeFromSetting(longValue.c_str(), &r, nullptr, 0), 0);
}

// A list separated by ';': each value as the single form reads it, in
// order; a bad one refused with its place in the list.
TEST(ChallengeSetting, AListIsReadInOrderAndABadEntryIsNamed)
{
    InitGameTables();
    const struct {
        const char *value;
        int count;
        const char *why;
        uint8_t courses[3], types[3];
    } cases[] = {
        {"2,0,10;34,0,57,2,5;12,1,51,2", 3, "", {2, 34, 12}, {10, 57, 51}},
        {"6,0,11;6,0,11", 2, "", {6, 6, 0}, {11, 11, 0}},
        {"2,0,10;", 0, "challenge 2 of the list: expected COURSE,ROUTE,GAMETYPE[,RACERS[,TYPE0,...,TYPE7]]", {}, {}},
        {";2,0,10", 0, "challenge 1 of the list: expected COURSE,ROUTE,GAMETYPE[,RACERS[,TYPE0,...,TYPE7]]", {}, {}},
        {"2,0,10;8,3,52", 0, "challenge 2 of the list: there is no game type 52", {}, {}},
        {"2,0,10;2,0,10;2,0,10;2,0,10", 0, "a list holds at most 3 challenges", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ChallengeRecord records[3];
        char why[160] = "";
        ASSERT_EQ(ChallengeListFromSetting(c.value, records, 3, why, sizeof(why)), c.count);
        EXPECT_STREQ(why, c.why);
        for (int k = 0; k < c.count; k++) {
            EXPECT_EQ(records[k].course, c.courses[k]) << k;
            EXPECT_EQ(records[k].gameType, c.types[k]) << k;
        }
    }
}

// The setting's list is handed out one challenge at a time into the test
// table, and a fresh read starts it again.
TEST(ChallengeSetting, TheNextChallengeOfTheListTakesRecordZero)
{
    InitGameTables();
    char why[160];
    setenv("TARNWICK_CHALLENGE", "2,0,10;12,1,51,2;31,1,36,1", 1);
    for (int pass = 0; pass < 2; pass++) {
        ASSERT_EQ(ReadChallengeSetting(why, sizeof(why)), 1);
        EXPECT_EQ(SettingChallengeTable[0].course, 2);
        ASSERT_EQ(NextSettingChallenge(), 1);
        EXPECT_EQ(SettingChallengeTable[0].course, 12);
        EXPECT_EQ(SettingChallengeTable[0].opponents, 1);
        ASSERT_EQ(NextSettingChallenge(), 1);
        EXPECT_EQ(SettingChallengeTable[0].gameType, 36);
        EXPECT_EQ(NextSettingChallenge(), 0);
        EXPECT_EQ(SettingChallengeTable[0].gameType, 36) << "the last stays";
    }
    setenv("TARNWICK_CHALLENGE", "2,0,10", 1);   // the single form has no next
    ASSERT_EQ(ReadChallengeSetting(why, sizeof(why)), 1);
    EXPECT_EQ(NextSettingChallenge(), 0);
    unsetenv("TARNWICK_CHALLENGE");
    EXPECT_EQ(ReadChallengeSetting(why, sizeof(why)), 0);
    EXPECT_EQ(NextSettingChallenge(), 0);
}

TEST(ChallengeSetting, ReadFromTheEnvironmentIntoTheTestTable)
{
    InitGameTables();
    char why[160];
    unsetenv("TARNWICK_CHALLENGE");
    EXPECT_EQ(ReadChallengeSetting(why, sizeof(why)), 0);
    setenv("TARNWICK_CHALLENGE", "8,3,51,5", 1);
    EXPECT_EQ(ReadChallengeSetting(why, sizeof(why)), 1);
    EXPECT_EQ(SettingChallengeTable[0].course, 8);
    EXPECT_EQ(SettingChallengeTable[0].route, 3);
    EXPECT_EQ(SettingChallengeTable[0].gameType, 51);
    EXPECT_EQ(SettingChallengeTable[0].opponents, 4);
    setenv("TARNWICK_CHALLENGE", "8,3,52", 1);
    EXPECT_EQ(ReadChallengeSetting(why, sizeof(why)), -1);
    EXPECT_STREQ(why, "there is no game type 52");
    unsetenv("TARNWICK_CHALLENGE");
}

// ---- real runs of the game ----

using SettingRun = ChallengeRunRoot;

const char *const shutdownLines[] = {"QUITTING KIVO RACING\n", "Game has finshed. Goodbye.\n"};

// The first load, then the challenge's own load and start.
std::vector<std::string> StartLines(const char *course)
{
    return {"Loading course number 6\n", "\nGame playing...\n\n", course, "\nGame playing...\n\n",
            "Initiating a challenge from challenge data\n", "Challenge initialised\n\n", "Current level restarted\n"};
}

// 2,0,10: the time trial on course 2 after a line-up of 1.5 s and the 5 s
// countdown; with nobody pressing a key the player's kart stands until the
// race rules time it out at 539 s, and the program ends when its frames run
// out. (About 8 s: the mixer plays eight karts' engines for nine minutes.)
TEST_F(SettingRun, AKartTimeTrialIsTimedOutByTheRaceRules)
{
    ProgramRun run = Run("2,0,10", 34000);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines = StartLines("Loading course number 2\n");
    lines.insert(lines.end(), {"Ending Race due to car 0 time out (", "initiating end of race actions\n",
                               "Scoring challenge 0 of game type 10 for racer 0\n"});
    lines.insert(lines.end(), std::begin(shutdownLines), std::end(shutdownLines));
    EXPECT_EQ(FirstOutOfOrder(run.output, lines), -1) << run.output;
    EXPECT_EQ(run.output.find("demo"), std::string::npos) << "no attract demo runs";
    // logged in the frame the race clock reached the limit
    size_t at = run.output.find("time out (");
    ASSERT_NE(at, std::string::npos);
    unsigned long raceTime = strtoul(run.output.c_str() + at + strlen("time out ("), nullptr, 10);
    EXPECT_GE(raceTime, 1617000000ul);
    EXPECT_LT(raceTime, 1617000000ul + 50000ul);
    // one race: the kart's time-out and its finish both end it, in the same frame
    EXPECT_EQ(run.output.find("Ending Race"), run.output.rfind("Ending Race"));
}

// 12,0,68, the attract demo's row of ants on foot: every racer is a computer
// ant. The time-out rule watches racer 0 for the whole run: it never fires, as
// racer 0 completes its three laps well within 539 s. Twice the same.
TEST_F(SettingRun, TheAntsOfTheDemoRowRunTheirLapsOnFoot)
{
    ProgramRun first = Run("12,0,68", 34000);
    ASSERT_EQ(first.status, 0) << first.output;
    std::vector<std::string> lines = StartLines("Loading course number 12\n");
    lines.insert(lines.begin() + 5, "Initialising demo ant challenge\n");
    lines.insert(lines.end(), std::begin(shutdownLines), std::end(shutdownLines));
    EXPECT_EQ(FirstOutOfOrder(first.output, lines), -1) << first.output;
    EXPECT_NE(first.output.find("Opening VCL file vehicles/empty.vcl"), std::string::npos) << "on foot: no karts";
    EXPECT_EQ(first.output.find("time out"), std::string::npos) << first.output;
    ProgramRun second = Run("12,0,68", 34000);
    EXPECT_EQ(second.output, AsLaterRun(first.output));
}

// 12,0,51, an on-foot position race: the player stands on the grid while
// seven computer ants run their three laps; once they have all finished, the
// race rules end the race with the player more than a lap behind.
TEST_F(SettingRun, ComputerAntsFinishingAPositionRaceEndIt)
{
    ProgramRun run = Run("12,0,51", 24000);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines = StartLines("Loading course number 12\n");
    lines.insert(lines.end(), {"initiating end of race actions\n", "Scoring challenge 0 of game type 51 for racer 0\n"});
    lines.insert(lines.end(), std::begin(shutdownLines), std::end(shutdownLines));
    EXPECT_EQ(FirstOutOfOrder(run.output, lines), -1) << run.output;
    EXPECT_EQ(run.output.find("time out"), std::string::npos) << run.output;
}

// 34,0,57,2: the grand finale from node 43 of its 240-node route; the
// player stands while racer 1 runs to the line at node 200, which ends the
// race (about 2,700 frames).
TEST_F(SettingRun, TheGrandFinaleEndsAtItsLine)
{
    ProgramRun run = Run("34,0,57,2", 3000);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines = StartLines("Loading course number 34\n");
    lines.insert(lines.begin() + 3, {"Initialising course number 34\n",
                                     "Loading AI data file [kivo_art\\tracks\\shared\\finale\\finale_0.aid]\n",
                                     "Number of AI polygons is 240\n"});
    lines.insert(lines.end(), {"initiating end of race actions\n", "Scoring challenge 0 of game type 57 for racer 0\n"});
    lines.insert(lines.end(), std::begin(shutdownLines), std::end(shutdownLines));
    EXPECT_EQ(FirstOutOfOrder(run.output, lines), -1) << run.output;
    // the restart for the race prepares no AI data again
    size_t first = run.output.find("finale_0.aid]");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(run.output.find("finale_0.aid]", first + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("time out"), std::string::npos) << run.output;
}

// A bad value of either test setting ends the program before anything starts.
TEST(ChallengeSettingRun, ABadValueEndsTheProgramWithStatus2)
{
    const struct {
        const char *setting, *line;
    } cases[] = {
        {"TARNWICK_CHALLENGE=2,0,13", "tarnwick: TARNWICK_CHALLENGE=2,0,13: there is no game type 13\n"},
        {"TARNWICK_SEASON=Bob", "tarnwick: TARNWICK_SEASON=Bob: expected a character, 0 to 5 or a name"},
    };
    for (const auto &k : cases) {
        std::string root = MakeScratchFolder("badchallenge");
        ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-C2"},
                                    {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                     "TARNWICK_FRAMES=100", "TARNWICK_REGISTRY=" + root + "/registry.reg", k.setting});
        EXPECT_EQ(run.status, 2) << k.setting;
        EXPECT_NE(run.output.find(k.line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Loading"), std::string::npos) << run.output;
        RemoveFolder(root);
    }
}

}  // namespace
