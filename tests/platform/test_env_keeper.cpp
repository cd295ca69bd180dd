// The environment keeper of the test programs: tests run one after another
// in one process each find the environment the process had, with what CTest
// gives a test (TARNWICK_VIDEO=null but in the display suites,
// SDL_AUDIODRIVER=dummy) when the process has none of its own.
#include <gtest/gtest.h>

#include "testutil.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

const char *Shown(const char *name)
{
    const char *value = getenv(name);
    return value ? value : "(none)";
}

// The three below say what they find; on their own they check nothing, run
// together by the last test they show what one leaves the next.
TEST(KeptEnvironment, AChangeMadeHere)
{
    printf("keeper: first: VIDEO=%s AUDIO=%s\n", Shown("TARNWICK_VIDEO"), Shown("SDL_AUDIODRIVER"));
    setenv("TARNWICK_ANSWER", "left by an earlier test", 1);
    setenv("TARNWICK_VIDEO", "changed", 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(KeptEnvironment, IsGoneInTheNextTest)
{
    printf("keeper: next: VIDEO=%s AUDIO=%s ANSWER=%s\n", Shown("TARNWICK_VIDEO"), Shown("SDL_AUDIODRIVER"),
           Shown("TARNWICK_ANSWER"));
    EXPECT_STRNE(Shown("TARNWICK_ANSWER"), "left by an earlier test");
}

TEST(KeptEnvironmentXvfb, ADisplaySuite)
{
    printf("keeper: display: VIDEO=%s AUDIO=%s\n", Shown("TARNWICK_VIDEO"), Shown("SDL_AUDIODRIVER"));
}

TEST(EnvironmentKeeper, TestsInOneProcessFindTheEnvironmentCTestGivesThem)
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // a process started with neither setting, as a whole run from a shell is
    unsetenv("TARNWICK_VIDEO");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("TARNWICK_ANSWER");
    ProgramRun run = RunProgram(self, {"--gtest_filter=KeptEnvironment.*:KeptEnvironmentXvfb.*"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("keeper: first: VIDEO=null AUDIO=dummy\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("keeper: next: VIDEO=null AUDIO=dummy ANSWER=(none)\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("keeper: display: VIDEO=(none) AUDIO=dummy\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 3 tests."), std::string::npos) << run.output;
}

}   // namespace
