// A character's season through the test setting TARNWICK_SEASON: the real
// program, headless on the fixed clock, races every challenge of the
// character's table with the computer in every seat and prints a table of the
// races. Every race ends by its kind's rules, each race's points are what the
// scoring rules give for its result, the totals add up, and a second run
// prints the same -- byte for byte. The winners and times are not pinned: the
// rules are checked, whatever the drivers did.
#include <gtest/gtest.h>

#include "frontend/challengetables.h"
#include "shell/raceend.h"
#include "shell/season.h"

#include "challengerun_fixture.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct Row {
    int index, course, route, type, racers, laps;
    char kind[32], ending[32], as[16];
    int winner, place, done;
    uint32_t time;
    float seconds;
    int target, missed;
    char collected[24];
    int points, total;
};

struct Season {
    ProgramRun run;
    std::vector<Row> rows;
    int total = -1, ranking = -1;
};

struct SeasonRun : ChallengeRunRoot {
    Season Race(int character)
    {
        Season season;
        // the longest season ends every race by the time-out well within this
        season.run = RunGame(root, target, 400000, {"TARNWICK_SEASON=" + std::to_string(character)});
        const std::string &out = season.run.output;
        size_t at = out.find("season of ");
        if (at == std::string::npos)
            return season;
        at = out.find('\n', out.find('\n', at) + 1) + 1;   // past the title and the heading
        while (at < out.size() && out.compare(at, 13, "season total ") != 0) {
            Row r{};
            if (sscanf(out.c_str() + at, "%d %d %d %d %31s %d %d %31s %d %15s %d %d %u %f %d %d %23s %d %d", &r.index,
                       &r.course, &r.route, &r.type, r.kind, &r.racers, &r.laps, r.ending, &r.winner, r.as, &r.place,
                       &r.done, &r.time, &r.seconds, &r.target, &r.missed, r.collected, &r.points, &r.total) != 19)
                break;
            season.rows.push_back(r);
            at = out.find('\n', at) + 1;
        }
        sscanf(out.c_str() + at, "season total %d points, ranking points %d", &season.total, &season.ranking);
        return season;
    }
};

bool Is(const Row &r, const char *ending) { return strcmp(r.ending, ending) == 0; }

// The points the scoring rules give for a row's result.
int RulePoints(const ChallengeRecord &c, const Row &r)
{
    int range = c.maxPoints - c.minPoints;
    switch (r.type) {
    case 11: case 31: case 51: case 71: {
        int p = Is(r, "finished") ? r.place : 0;
        if (p < 1 || p >= r.racers)
            return 0;
        return p == 1 ? c.maxPoints : c.minPoints + (r.racers - p) * (range / (r.racers - 1));
    }
    case 10: case 30: case 50: case 70: case 76: {
        if (Is(r, "disqualified") || !Is(r, "finished"))
            return c.minPoints;
        int32_t t = (int32_t)(r.time + 6000000u * (uint32_t)r.missed);
        if (t <= c.targetTime)
            return c.maxPoints;
        float over = (float)(t - c.targetTime) / 3000000.0f;
        return c.minPoints + (int32_t)((float)range * (4.0f - (over > 4.0f ? 4.0f : over)) / 4.0f);
    }
    case 36: {
        int count = 0, total = 0;
        sscanf(r.collected, "%d/%d", &count, &total);
        if (r.time > (uint32_t)c.targetTime || count < c.targetCount || total <= 0)
            return 0;
        return (int)((int64_t)count * range / total);
    }
    case 57:
        return r.place == 1 ? c.maxPoints : 0;
    default:
        return 0;
    }
}

// Each race ended by a rule of its kind, and its row holds what that rule leaves.
void ExpectEndedByItsRules(const ChallengeRecord &c, const Row &r)
{
    const uint32_t timeOut = RACE_TIME_OUT;
    if (Is(r, "timed-out")) {   // every kind: racer 0's clock reached the time-out
        EXPECT_EQ(r.time, timeOut);
        EXPECT_EQ(r.place, r.racers + 1);
        return;
    }
    switch (r.type) {
    case 11: case 31: case 51: case 71:
        if (Is(r, "left-behind")) {   // everybody else home, racer 0 more than a lap behind
            EXPECT_EQ(r.time, timeOut);
            EXPECT_LT(r.done, r.laps - 1);
            return;
        }
        break;
    case 76:
        if (Is(r, "disqualified")) {
            EXPECT_GE(r.missed, 5);
            EXPECT_EQ(r.time, (uint32_t)RACE_NO_TIME);
            return;
        }
        break;
    case 36:
        if (Is(r, "time-limit")) {   // the clock ran past the target: the race is over
            EXPECT_GT(r.time, (uint32_t)c.targetTime);
            return;
        }
        break;
    case 57:
        if (Is(r, "beaten")) {   // the opponent crossed the line first
            EXPECT_EQ(r.winner, 1);
            EXPECT_NE(r.place, 1);
            return;
        }
        EXPECT_TRUE(Is(r, "finished"));
        EXPECT_EQ(r.place, 1);   // the finale ends when racer 0 crosses the line
        EXPECT_EQ(r.winner, 0);
        return;
    default:
        break;
    }
    ASSERT_TRUE(Is(r, "finished")) << r.ending;
    EXPECT_EQ(r.done, r.laps);
    EXPECT_LT(r.time, timeOut);
    EXPECT_GE(r.place, 1);
    EXPECT_LE(r.place, r.racers);
    EXPECT_EQ(r.winner == 0, r.place == 1);
}

void ExpectSeasonByTheRules(int character, const Season &season)
{
    const std::string &out = season.run.output;
    ASSERT_EQ(season.run.status, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    ChallengeTablesFill();
    const ChallengeRecord *table = CharacterChallengeTables[character];
    ASSERT_EQ((int)season.rows.size(), CharacterChallengeCount[character]) << out.substr(out.find("season of "));
    int total = 0;
    for (int n = 0; n < (int)season.rows.size(); n++) {
        const Row &r = season.rows[n];
        const ChallengeRecord &c = table[n];
        SCOPED_TRACE("challenge " + std::to_string(n) + " " + r.kind + " " + r.ending);
        EXPECT_EQ(r.index, n);
        EXPECT_EQ(r.course, c.course);
        EXPECT_EQ(r.route, c.route);
        EXPECT_EQ(r.type, c.gameType);
        EXPECT_EQ(r.racers, c.opponents + 1);
        EXPECT_EQ(r.laps, c.laps);
        EXPECT_EQ(r.target, c.targetTime);
        ExpectEndedByItsRules(c, r);
        EXPECT_EQ(r.points, RulePoints(c, r));
        total += r.points;
        EXPECT_EQ(r.total, total);
    }
    EXPECT_EQ(season.total, total);
    EXPECT_EQ(season.ranking, total);   // each challenge raced once, from no progress
}

// Velkor's table holds the kart race and time trial, the flying race, the
// on-foot race, the slalom and the grand finale.
TEST_F(SeasonRun, VelkorsSeasonEndsEveryRaceByItsRulesAndRepeats)
{
    Season first = Race(4);
    ExpectSeasonByTheRules(4, first);
    printf("%s", first.run.output.substr(first.run.output.find("season of ")).c_str());
    Season second = Race(4);
    EXPECT_TRUE(AsLaterRun(first.run.output) == second.run.output) << "the second run differs";
}

// Hanrik's holds the collect race, the race in the dark and the on-foot time
// trial besides.
TEST_F(SeasonRun, HanriksSeasonCollectsAndRacesInTheDarkByTheRules)
{
    Season season = Race(5);
    ExpectSeasonByTheRules(5, season);
    // the races in the dark run down their slopes: every runner finishes,
    // long before the time-out
    for (const Row &r : season.rows)
        if (r.type >= 70 && r.type <= 89) {
            EXPECT_TRUE(Is(r, "finished")) << r.index << " " << r.ending;
            EXPECT_LT(r.time, RACE_TIME_OUT / 5) << r.index;
        }
    printf("%s", season.run.output.substr(season.run.output.find("season of ")).c_str());
}

TEST(SeasonSetting, CharacterByNumberOrName)
{
    const struct {
        const char *value;
        int character;
    } cases[] = {{"0", 0}, {"5", 5}, {"Hanrik", 5}, {"pell", 0}, {"VELKOR", 4}, {"6", -1}, {"-1", -1},
                 {"05", -1}, {"", -1}, {"Hanrik2", -1}, {"Han", -1}};
    for (const auto &k : cases)
        EXPECT_EQ(SeasonCharacterOfValue(k.value), k.character) << '"' << k.value << '"';
    EXPECT_EQ(SeasonCharacterOfValue(nullptr), -1);
}

}  // namespace
