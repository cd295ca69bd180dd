// Frame timing with an injected clock, the load log and the string helpers.
#include <gtest/gtest.h>

#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "shell/mainloop.h"
#include "base/input.h"
#include "base/misc.h"
#include "frontend/present.h"

#include "plat.h"

#include <string.h>

namespace {

struct Timing : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        PlatCounterOverride(1, 0, 3000000);
        TimerInit();
    }
    void TearDown() override
    {
        PlatCounterOverride(0, 0, 0);
        TimerFrequency = 0;   // read from the platform again
    }
    // Puts the clock at a tick and measures a frame.
    void FrameAt(uint32_t tick)
    {
        PlatCounterOverride(1, tick, 3000000);
        EndFrameTiming();
    }
};

TEST_F(Timing, FrameCarriesTickAndStepRemainders)
{
    FrameAt(0);                   // latch the start
    FrameAt(200000 + 0);          // a long frame: 4 steps
    EXPECT_EQ(FrameTime, 200);
    // a frame of 35,500 ticks: 35 sim ticks and 500 ticks carried
    PlatCounterOverride(1, 235500, 3000000);
    UpdateFrameTimer();
    EXPECT_EQ(FrameTicks, 35500);
    EXPECT_EQ(FrameTime, 35);
    // the next frame of 35,500 counts the carried 500 again: 36,000
    PlatCounterOverride(1, 271000, 3000000);
    UpdateFrameTimer();
    EXPECT_EQ(FrameTicks, 36000);
}

TEST_F(Timing, StepQuantisationWithRemainder)
{
    FrameAt(0);
    FrameAt(20000);               // 20 sim ticks: no step, 20 carried
    EXPECT_EQ(FrameTime, 0);
    EXPECT_FLOAT_EQ(FrameSeconds, 0.0f);
    FrameAt(20000 + 35500);       // 35 + 20 = 55: one step, 5 carried
    EXPECT_EQ(FrameTime, 50);
    FrameAt(20000 + 35500 + 45500); // 45 (+500 carried ticks: 46) + 5 = 51: one step
    EXPECT_EQ(FrameTime, 50);
}

TEST_F(Timing, ShortFramesAddUpToSteps)
{
    // frames of 30 clock ticks (10 microseconds) must still make time pass
    FrameAt(0);
    int steps = 0;
    for (int i = 1; i <= 10000; i++) {
        FrameAt(i * 30);
        steps += FrameTime / 50;
    }
    EXPECT_EQ(steps, 6);   // 300,000 ticks: 300 sim ticks, 6 steps
}

TEST_F(Timing, StallIsClampedToFourSteps)
{
    FrameAt(0);
    FrameAt(1000000);
    EXPECT_EQ(FrameTicks, 200000);
    EXPECT_EQ(FrameTime, 200);
}

TEST_F(Timing, FastGameOnlyWithoutMenu)
{
    FrameAt(0);
    FastGameEnabled = 1;
    PlatCounterOverride(1, 20000, 3000000);
    UpdateFrameTimer();
    EXPECT_EQ(FrameTicks, 30000);
    EXPECT_EQ(FrameTime, 30);
    MenuState = 5;
    PlatCounterOverride(1, 40000, 3000000);
    UpdateFrameTimer();
    EXPECT_EQ(FrameTicks, 20000);
}

TEST_F(Timing, FrameAcrossTheClockWrap)
{
    // the counter frequency is the clock rate, so the tick is the counter cut to 32 bits
    FrameAt(0xFFFFFFFFu - 9999);
    FrameAt(0xFFFFFFFFu - 9999 + 60000);   // wraps past 2^32
    EXPECT_EQ(FrameTicks, 60000);
    EXPECT_EQ(FrameTime, 50);
}

TEST_F(Timing, FramesPerSecondLatchesOncePerSecondAcrossTheWrap)
{
    uint64_t start = 0xFFFFFFFFull - 1500000;   // half a second before the wrap
    FrameAt((uint32_t)start);
    FpsLatchTick = (uint32_t)start;
    FramesThisSecond = 0;
    for (int i = 1; i <= 90; i++) {
        FramesThisSecond++;
        PlatCounterOverride(1, start + (uint64_t)i * 50000, 3000000);
        EndFrameTiming();
        if (i < 60) {
            EXPECT_EQ(FramesPerSecond, 0) << "frame " << i;
        }
    }
    EXPECT_EQ(FramesPerSecond, 61);
}

TEST_F(Timing, TimerReadScalesAnyFrequency)
{
    PlatCounterOverride(1, 10000000000ull, 10000000);   // 1000 s at 10 MHz
    TimerInit();
    EXPECT_EQ(TimerRead(), (uint32_t)(1000ull * 3000000));
}

TEST(LoadLog, KeepsThirtyLinesOfSixtyThreeCharacters)
{
    InitGameTables();
    char longLine[101];
    memset(longLine, 'x', 100);
    longLine[100] = 0;
    AddDebugLine(longLine);
    EXPECT_EQ(strlen(LoadLog[0]), 63u);
    AddDebugLine("0123456789");
    EXPECT_STREQ(LoadLog[0], "0123456789");
    EXPECT_EQ(strlen(LoadLog[1]), 63u);
    for (int i = 0; i < 40; i++)
        AddDebugLine("line");
    EXPECT_STREQ(LoadLog[29], "line");
}

TEST(Strings, UpperFindAndReplace)
{
    char text[32] = "abc-xyz{}";
    EXPECT_STREQ(StrUpper(text), "ABC-XYZ{}");
    EXPECT_EQ(StrFindNth("aaaa", "aa", 2), 1);     // overlapping occurrences
    EXPECT_EQ(StrFindNth("abc", "x", 1), 3);

    char out[64];
    EXPECT_EQ(StrReplace(out, sizeof(out), "worlds\\bsps\\a.bsp", "BSPS", "BSPSPC", 1, 0), 1);
    EXPECT_STREQ(out, "WORLDS\\BSPSPC\\A.BSP");
    EXPECT_EQ(StrReplace(out, sizeof(out), "ab", "b", "c", 2, 1), 0);   // only one occurrence
    char same[16] = "abc";
    EXPECT_EQ(StrReplace(same, sizeof(same), same, "b", "c", 1, 1), 0);
    EXPECT_STREQ(same, "abc");
    char small[6];
    EXPECT_EQ(StrReplace(small, sizeof(small), "abcd", "b", "xyz", 1, 1), 0);   // 6 chars do not fit
    const char pattern[] = "b", replacement[] = "q";
    EXPECT_EQ(StrReplace(out, sizeof(out), "abc", pattern, replacement, 1, 0), 1);
    EXPECT_STREQ(pattern, "b");
    EXPECT_STREQ(out, "AQC");
}

} // namespace

namespace {

TEST(FatalExitDeathTest, EndsWithTheLowByteOfTheCode)
{
    // the log's exit line, then the program's own last line
    EXPECT_EXIT(FatalExit(-666), ::testing::ExitedWithCode(102),
                "exiting kivo racing with exit\\(-666\\)\n(.|\n)*tarnwick: stopped on fatal error -666 \\(the log above "
                "says where\\)\n$");
    EXPECT_EXIT(FatalExit(-1), ::testing::ExitedWithCode(255), "exit\\(-1\\)");
    EXPECT_EXIT((FatalExitReason("the %s is missing", "thing"), FatalExit(1)), ::testing::ExitedWithCode(1),
                "exit\\(1\\)\n(.|\n)*tarnwick: the thing is missing\n$");
}

struct LineUpCase {
    int gameType;
    int racers;
    float endsAfter;    // line-up clock seconds
};

TEST(MainLoopLineUp, EndsWhenTheClockRunsOutOrOnConfirm)
{
    const LineUpCase cases[] = {{11, 5, 14.99f}, {10, 5, 2.99f}, {36, 8, 2.99f}, {11, 1, 2.99f}};
    for (const LineUpCase &c : cases) {
        SCOPED_TRACE(c.gameType);
        InitGameTables();
        MainState = MAIN_LINE_UP;
        GameType = c.gameType;
        RacerCount = c.racers;
        FrameSeconds = 0.005f;   // the line-up clock runs at double speed: 0.01 a frame
        int frames = 0;
        while (MainState == MAIN_LINE_UP && frames < 10000) {
            UpdateGameMode();
            UpdateGameFrame();
            frames++;
        }
        EXPECT_NEAR(frames * 0.01f, c.endsAfter, 0.011f);
        EXPECT_EQ(MainState, MAIN_RUNNING);
        EXPECT_EQ(LineUpClock, 0.0f);
    }
    // a menu stops the line-up clock; a confirm press ends the line-up at once
    InitGameTables();
    MainState = MAIN_LINE_UP;
    RacerCount = 3;
    InputDeviceCount = 1;
    MenuState = 5;
    FrameSeconds = 1.0f;
    UpdateGameMode();
    EXPECT_EQ(LineUpClock, 0.0f);
    MenuState = 0;
    ControlRecords[0].confirm = 1;
    UpdateGameFrame();
    EXPECT_EQ(MainState, MAIN_RUNNING);
}

TEST(MainLoopSteps, ClockRacesUseFixedSteps)
{
    const int fixed[] = {10, 30, 36, 50, 70, 76};
    for (int type : fixed)
        EXPECT_EQ(GameTypeFixedStep(type), 50) << type;
    const int whole[] = {11, 12, 28, 31, 57, 89, 0};
    for (int type : whole)
        EXPECT_EQ(GameTypeFixedStep(type), 0) << type;
}

TEST(MainLoopSteps, GameType11TakesTheChosenRacersVehicleOnceUnlocked)
{
    static ChallengeRecord table[CHALLENGE_TABLE_SIZE];
    CurrentChallengeTable = table;
    ChallengeBrowserPosition = 3.0f;
    for (int i = 0; i < 8; i++) {
        RequestedVehicleTypes[i] = (int8_t)(10 + i);
        RacerChoice[i] = 7 - i;
    }
    struct Case {
        int unlocked, gameType, want;
    } cases[] = {{0, 11, 10}, {1, 10, 10}, {1, 11, 17}};
    for (const Case &c : cases) {
        UnlockFlags[1] = c.unlocked;
        table[3].gameType = (uint8_t)c.gameType;
        EXPECT_EQ(WantedVehicle(0), c.want) << c.unlocked << " " << c.gameType;
    }
    // the front end's own flag plays no part
    UnlockFlags[1] = 0;
    SecondUnlockFlag = 1;
    EXPECT_EQ(WantedVehicle(0), 10);
    SecondUnlockFlag = 0;
    CurrentChallengeTable = DemoChallengeTable;
}

} // namespace
