// Real headless runs of the slalom and collect challenges on the sample: the
// anthill's slalom built once a load, kept over the restart and freed at the
// end; the slaloms run to their end by a runner nobody steers; the flying city's collect challenge with a scripted throttle, its
// pick-ups set up and freed, the same twice. Each course reads its own
// route's AI data before its computer drivers are set up.
#include <gtest/gtest.h>

#include "challengerun_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// Runs with an input script written into the root.
struct SlalomCollectRun : ChallengeRunRoot {
    ProgramRun RunWithInput(const char *challenge, int frames, const char *script)
    {
        std::string file = root + "/input.txt";
        EXPECT_TRUE(WriteTextFile(file, script));
        return Run(challenge, frames, {"TARNWICK_INPUT=" + file});
    }
};

size_t Count(const std::string &text, const std::string &line)
{
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        n++;
    return n;
}

TEST_F(SlalomCollectRun, TheAnthillBuildsItsSlalomOnceALoad)
{
    ProgramRun run = Run("29,2,76,1", 1500);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = {
        "Loading course number 29\n", "Initialising course number 29\n",
        "Loading AI data file [kivo_art\\tracks\\shared\\downhill_2.aid]\n", "Number of AI polygons is 40\n",
        "INITIALISED SLALOM\n", "Setting up ai data for course 29\n", "Challenge initialised\n",
        "Current level restarted\n", "QUITTING KIVO RACING\n", "DESTROYED SLALOM\n"};
    EXPECT_EQ(FirstOutOfOrder(run.output, lines), -1) << run.output;
    EXPECT_EQ(Count(run.output, "INITIALISED SLALOM\n"), 1u);
    EXPECT_EQ(Count(run.output, "DESTROYED SLALOM\n"), 1u);
}

// The simple control's courses run down a slope: a runner nobody steers
// slides down the fall line from the grid to the last node of the open lap
// and ends the race by finishing, long before the time-out.
TEST_F(SlalomCollectRun, AnIdleRunnerSlidesDownTheSimpleControlsCoursesToTheEnd)
{
    for (const char *challenge : {"27,0,76,1", "28,0,76,1", "29,2,76,1"}) {
        SCOPED_TRACE(challenge);
        ProgramRun run = Run(challenge, 2400);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("initiating end of race actions\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("time out"), std::string::npos);
    }
}

TEST_F(SlalomCollectRun, TheFlyingCitysCollectChallengeRunsTheSameTwice)
{
    const char *throttle = "10 key A 1\n11 key A 0\n40 key A 1\n";
    ProgramRun first = RunWithInput("31,1,36,1", 1500, throttle);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<std::string> lines = {
        "Loading course number 31\n", "Initialising course number 31\n",
        "Loading AI data file [kivo_art\\tracks\\shared\\loop_1.aid]\n", "INITIALISED COLLECT\n",
        "Setting up ai data for course 31\n", "Current level restarted\n", "QUITTING KIVO RACING\n",
        "DESTROYED COLLECT\n"};
    EXPECT_EQ(FirstOutOfOrder(first.output, lines), -1) << first.output;
    EXPECT_EQ(Count(first.output, "INITIALISED COLLECT\n"), 1u);
    ProgramRun second = RunWithInput("31,1,36,1", 1500, throttle);
    EXPECT_EQ(second.output, AsLaterRun(first.output));
}

} // namespace
