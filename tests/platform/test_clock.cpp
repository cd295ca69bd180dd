// The platform's counter: the fixed clock that TARNWICK_CLOCK=fixed runs,
// following the setting as it comes and goes, and a test's own counter.
#include <gtest/gtest.h>

#include "plat.h"

#include <stdlib.h>
#include <unistd.h>

// The pump's step of the clock (inside the platform).
void PlatCounterStep(void);

namespace {

struct Clock : ::testing::Test {
    void TearDown() override
    {
        unsetenv("TARNWICK_CLOCK");
        PlatCounterOverride(0, 0, 0);
    }
};

TEST_F(Clock, TheFixedClockFollowsItsSettingAndATestsCounterStays)
{
    // set after the start: the fixed clock begins at 0 and moves only at pumps
    setenv("TARNWICK_CLOCK", "fixed", 1);
    EXPECT_EQ(PlatCounterRead(), 0u);
    EXPECT_EQ(PlatCounterFrequency(), 3000000u);
    PlatCounterStep();
    PlatCounterStep();
    EXPECT_EQ(PlatCounterRead(), 100000u);
    // the setting gone: the real counter runs
    unsetenv("TARNWICK_CLOCK");
    uint64_t first = PlatCounterRead();
    usleep(2000);
    EXPECT_GT(PlatCounterRead(), first);
    EXPECT_GT(PlatCounterFrequency(), 0u);
    // back again: from 0 once more
    setenv("TARNWICK_CLOCK", "fixed", 1);
    EXPECT_EQ(PlatCounterRead(), 0u);
    // a test's counter stands where it was put, whatever the setting
    PlatCounterOverride(1, 777, 1000);
    PlatCounterStep();
    EXPECT_EQ(PlatCounterRead(), 777u + 1000 / 60);
    unsetenv("TARNWICK_CLOCK");
    PlatCounterStep();
    EXPECT_EQ(PlatCounterRead(), 777u + 1000 / 60);
    EXPECT_EQ(PlatCounterFrequency(), 1000u);
}

} // namespace
