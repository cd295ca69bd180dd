// A challenge from its record: the set-up, the start countdown, a race run
// frame by frame on a fixed clock until its rule ends it, and the attract demo
// of a real run of the game raced to its end.
#include <gtest/gtest.h>

#include "course/course.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "frontend/hud.h"
#include "frontend/loadscreen.h"
#include "frontend/menus.h"
#include "frontend/presentframe.h"
#include "frontend/present.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/views.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "shell/mainloop.h"
#include "base/misc.h"

#include "kitsample.h"
#include "startdata.h"
#include "testutil.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

ChallengeRecord table[CHALLENGE_TABLE_SIZE];

// The current challenge: a record of the game type with racers - 1 opponents,
// three laps (with the game state cleared unless a course is to stay).
void ChallengeOf(int gameType, int racers, bool clear = true)
{
    if (clear)
        InitGameTables();
    memset(table, 0, sizeof(table));
    table[3].course = 6;
    table[3].gameType = (uint8_t)gameType;
    table[3].laps = 3;
    table[3].opponents = (uint8_t)(racers - 1);
    table[3].finaleVariant = 255;
    CurrentChallengeTable = table;
    CurrentChallengeIndex = 3;
    MainState = MAIN_RUNNING;
    LoadingScreenMode = 1;   // the start-up has run: the frame runs the head-up display
    GameType = gameType;
    PlayerCount = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Vehicles[i].vehicleType = 4;
}

TEST(InitiateChallenge, SetsTheRaceUpFromTheRecord)
{
    const struct {
        int gameType, racers;
        int onFoot, ghost, computerFrom, mode;
    } cases[] = {
        {11, 4, 0, 0, 1, 0}, {10, 2, 0, 1, 1, 0}, {51, 5, 1, 0, 1, 0}, {76, 1, 1, 1, 1, 1}, {71, 3, 1, 0, 1, 1},
        {28, 5, 0, 0, 0, 0},   // the demos drive every racer
    };
    for (const auto &c : cases) {
        ChallengeOf(c.gameType, c.racers);
        testing::internal::CaptureStderr();
        InitiateChallenge();
        std::string log = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(c.gameType);
        EXPECT_EQ(FirstOutOfOrder(log, {"Initiating a challenge from challenge data\n", "Challenge initialised\n\n",
                                        "Current level restarted\n"}),
                  -1)
            << log;
        EXPECT_EQ(GameType, c.gameType);
        EXPECT_EQ(RaceLaps, 3);
        EXPECT_EQ(RacerCount, c.racers);
        EXPECT_EQ(RaceCountdownTicks, 15000);
        EXPECT_EQ(GridOrder[0], c.racers - 1);
        EXPECT_EQ(GridOrder[1], 0);
        for (int i = 0; i < c.racers; i++) {
            // (no kart is loaded here to seat an ant in)
            if (c.onFoot) {
                EXPECT_EQ(Ants[i].inVehicle, 0) << i;
            }
            EXPECT_EQ(Ants[i].mode, c.mode) << i;
            int computer = c.onFoot ? Ants[i].aiDriver.enabled : Vehicles[i].aiDriver.enabled;
            EXPECT_EQ(computer, i >= c.computerFrom) << i;
        }
        // the simple control's ants stand on longer feet; the day races on foot show silhouettes
        EXPECT_EQ(Ants[0].localContactPoints[0][2], c.mode ? 0.18f : 0.08f);
        EXPECT_EQ(OnFootRaceMode, c.gameType >= 50 && c.gameType <= 69 ? 1 : 0);
        EXPECT_EQ(RaceResultMedal, 0);
        // the ghost stays invisible until the race runs
        EXPECT_EQ(Vehicles[1].ghostFlag, c.ghost);
        EXPECT_EQ(Vehicles[1].tint[3], c.ghost ? 0 : 255);
    }
    EXPECT_EQ(Views[0].mode, 5);
    EXPECT_EQ(ChallengePending, 0);
}

// The ants stand on the feet of the race they are set up for, whatever race
// came before: the simple control (types 70-89) on the longer feet, the
// others on the short ones; and only the on-foot races proper use the
// silhouette shadows. The flying challenges set their flight values.
TEST(InitiateChallenge, TheAntsFeetAndTheOnFootModeFollowEachRace)
{
    const struct {
        int before, type;
        float footZ, lever;
        int onFootMode;
    } cases[] = {
        {11, 70, 0.18f, 0.70912f, 0}, {70, 11, 0.08f, 0.40729f, 0}, {51, 71, 0.18f, 0.70912f, 0},
        {71, 51, 0.08f, 0.40729f, 1}, {88, 68, 0.08f, 0.40729f, 1}, {68, 88, 0.18f, 0.70912f, 0},
        {57, 31, 0.08f, 0.40729f, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before * 100 + c.type);
        ChallengeOf(c.before, 3);
        testing::internal::CaptureStderr();
        InitiateChallenge();
        ChallengeOf(c.type, 3, false);
        InitiateChallenge();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(OnFootRaceMode, c.onFootMode);
        for (int i = 0; i < 3; i++) {
            // the flying challenges fly with the flyers' power and half their pitch
            int flying = c.type >= 30 && c.type <= 49;
            EXPECT_EQ(Vehicles[i].vehicleClass == 16.0f && Vehicles[i].drivePower == 40000.0f &&
                          Vehicles[i].flightReserve == 40000.0f && Vehicles[i].pitchPower == 50.0f,
                      flying)
                << i;
            EXPECT_FLOAT_EQ(Ants[i].localContactPoints[0][2], c.footZ) << i;
            EXPECT_FLOAT_EQ(Ants[i].localContactPoints[3][2], -c.footZ) << i;
            EXPECT_NEAR(Ants[i].contacts[0].leverLength, c.lever, 1e-4f) << i;
            EXPECT_NEAR(Ants[i].feet[0].leverLength, c.lever, 1e-4f) << i;
        }
    }
    OnFootRaceMode = 0;
}

TEST(InitiateChallenge, PlayersStartInTheOrderOfTheirPoints)
{
    ChallengeOf(29, 4);
    PlayerCount = 3;
    const int32_t points[4] = {5, 1, 3, 0};
    memcpy(MultiplayerPoints, points, sizeof(points));
    testing::internal::CaptureStderr();
    InitiateChallenge();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GridOrder[1], 0);
    EXPECT_EQ(GridOrder[2], 1);
    EXPECT_EQ(GridOrder[0], 2);
    EXPECT_EQ(ViewCount, 3);
    EXPECT_NE(log.find("Player 1 has 1 points and start in gridslot 0\n"), std::string::npos) << log;
}

TEST(RaceCountdown, CountsDownUnlessAMenuIsOpenAndSkipsInDemos)
{
    const struct {
        int gameType, ticks, frameTime, menu, left;
    } cases[] = {
        {11, 15000, 50, 0, 14925}, {11, 15000, 60, 0, 14910}, {11, 100, 100, 0, 0}, {11, 15000, 50, 5, 15000},
        {28, 15000, 50, 0, 0},
    };
    for (const auto &c : cases) {
        ChallengeOf(c.gameType, 2);
        RaceCountdownTicks = c.ticks;
        FrameTime = c.frameTime;
        MenuState = c.menu;
        LastFrameTick = 777;
        GhostSlots[1].stepCount = 9;
        UpdateRaceCountdown();
        EXPECT_EQ(RaceCountdownTicks, c.left) << c.gameType << " " << c.ticks;
        if (c.gameType != 28) {
            EXPECT_EQ(RacersFrozen, 1);
            EXPECT_EQ(Vehicles[5].trackState.startTime, 777u);
            EXPECT_EQ(GhostSlots[1].stepCount, 0u);
        }
    }
    MenuState = 0;
}

TEST(RaceCountdown, TheStartRatesEveryRacersThrottle)
{
    ChallengeOf(11, 2);
    const struct {
        int32_t counter, counterAfter, resultAfter;
    } cases[] = {{0, 0, 0}, {1, 2, 1}, {1999, 3998, 1}, {2000, 2000, 7}, {2001, 2001, 2}};
    for (int i = 0; i < 5; i++) {
        Vehicles[i].startCounter = Ants[i + 3].startCounter = cases[i].counter;
        Vehicles[i].startResult = Ants[i + 3].startResult = 7;
    }
    RaceCountdownTicks = 0;
    RacersFrozen = 1;
    UpdateRaceCountdown();
    EXPECT_EQ(RacersFrozen, 0);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Vehicles[i].startCounter, cases[i].counterAfter) << cases[i].counter;
        EXPECT_EQ(Vehicles[i].startResult, cases[i].resultAfter) << cases[i].counter;
        EXPECT_EQ(Ants[i + 3].startResult, cases[i].resultAfter) << cases[i].counter;
    }
}

// A sixtieth of a second of the fixed clock.
void AdvanceFixedClock(void)
{
    LastFrameTick += 50000;
    ClockSeconds = (float)LastFrameTick / 3000000.0f;
    FrameTicks = 50000;
    FrameTime = 50;
    FrameSeconds = 1.0f / 60.0f;
    FrameCount++;
}

// One frame of a fixed clock: the game mode, the update, the overlay's
// front end, then a sixtieth of a second.
void Frame(void)
{
    UpdateGameMode();
    UpdateGameFrame();
    PresentFrame();
    AdvanceFixedClock();
}

// A two-racer race on foot whose route has a computer drivers' world (a
// plain sample world: no lap lines), with the clock at one second.
RpWorld *SetUpRaceRun(void)
{
    InitGameTables();
    RpWorld *aiWorld = KitSampleWorld(8);
    if (!aiWorld)
        return nullptr;
    CurrentCourse->aiWorlds[0] = aiWorld;
    ChallengeOf(51, 2, false);
    LastFrameTick = 3000000;
    ClockSeconds = 1.0f;
    return aiWorld;
}

// On the race of SetUpRaceRun the racers' progress and race clocks are kept.
TEST(RaceRun, CountsDownStartsAndTimesOut)
{
    RpWorld *aiWorld = SetUpRaceRun();
    ASSERT_NE(aiWorld, nullptr);
    testing::internal::CaptureStderr();
    InitiateChallenge();
    Ants[0].startCounter = 1500;
    // the countdown: 15000 ticks at 75 a frame
    for (int frame = 0; frame < 200; frame++) {
        Frame();
        ASSERT_EQ(RacersFrozen, 1) << frame;
    }
    EXPECT_EQ(RaceCountdownTicks, 0);
    Frame();
    EXPECT_EQ(RacersFrozen, 0);
    EXPECT_EQ(Ants[0].startResult, 1);
    EXPECT_EQ(Ants[0].startCounter, 3000);
    int frames = 0;
    while (!RaceOver && frames < 40000) {
        Frame();
        frames++;
    }
    std::string log = testing::internal::GetCapturedStderr();
    // 539 s of race at 60 frames a second
    EXPECT_NEAR(frames, 539 * 60, 2);
    EXPECT_EQ(Ants[0].trackState.finishTime, 1617000000u);
    EXPECT_EQ(FirstOutOfOrder(log, {"Initiating a challenge from challenge data\n", "Challenge initialised\n\n",
                                    "Current level restarted\n", "Ending Race due to ant 0 time out (",
                                    "initiating end of race actions\n"}),
              -1)
        << log;
    // the race's clock stands still under a menu
    InitiatePauseMenu();
    MenuState = 5;
    RaceOver = 0;
    RacersFrozen = 0;
    uint32_t paused = Ants[0].trackState.pausedTicks;
    PresentFrame();
    EXPECT_EQ(Ants[0].trackState.pausedTicks, paused + 50000u);
    MenuState = 0;
    CurrentCourse->aiWorlds[0] = nullptr;
    RpWorldDestroy(aiWorld);
}

// The frame with the menus: a player's key pressed on a frame, the menu's
// input step while it is open, and the keys let go afterwards.
void FrameWithMenus(int pauseKey)
{
    memcpy(PreviousControlRecords, ControlRecords, sizeof(ControlRecords));
    ControlRecords[0].pause = (uint8_t)pauseKey;
    UpdateGameMode();
    UpdateGameFrame();
    PresentFrame();
    if (MenuState == 5)
        MenuUpdate(FrameTime);
    AdvanceFixedClock();
}

// A race paused with the pause key and resumed with it ends the same, its
// clock short of the paused frames: later by the frames it stood still.
TEST(RaceRun, APauseShiftsTheEndByTheFramesItStoodStill)
{
    int endFrame[2] = {0, 0};
    uint32_t finish[2] = {0, 0};
    for (int run = 0; run < 2; run++) {
        RpWorld *aiWorld = SetUpRaceRun();
        ASSERT_NE(aiWorld, nullptr);
        testing::internal::CaptureStderr();
        InitiateChallenge();
        int frame = 0, stoodStill = 0;
        for (; !RaceOver && frame < 40000; frame++) {
            int key = run == 1 && (frame == 1000 || frame == 1300);
            int before = MenuState;
            FrameWithMenus(key);
            stoodStill += before != 0 || (MenuState != 0 && frame != 1000);
            if (run == 1 && frame == 1200) {
                EXPECT_EQ(MenuState, 5);
                EXPECT_EQ(SimulationRunning, 0);
            }
        }
        testing::internal::GetCapturedStderr();
        endFrame[run] = frame;
        finish[run] = Ants[0].trackState.finishTime;
        if (run == 1) {
            EXPECT_EQ(stoodStill, 300 + 52);
        }
        CurrentCourse->aiWorlds[0] = nullptr;
        RpWorldDestroy(aiWorld);
    }
    EXPECT_EQ(finish[0], finish[1]);
    // 352 frames stood still; the frame of the press counts as paused too
    EXPECT_NEAR(endFrame[1] - endFrame[0], 353, 1);
}

// The race clock across the 32-bit clock's wrap (every 23.9 minutes) and for
// a race set up during a load, after the frame read the clock; the same for
// the ant's progress update and for the frame's update of every racer.
TEST(RaceRun, TheRaceClockRunsOnAcrossTheClocksWrapAndWaitsForALoadsStart)
{
    InitGameTables();
    RpWorld *aiWorld = KitSampleWorld(8);
    ASSERT_NE(aiWorld, nullptr);
    CurrentCourse->aiWorlds[0] = aiWorld;
    const double S = 3000000.0, M = 60.0 * S, ROUND = 4294967296.0;
    const struct {
        const char *name;
        double start, now, paused, raceTime;   // ticks, the clock's reading modulo its round
    } cases[] = {
        {"9 s in", 3 * S, 30 * S, 0, 27 * S},
        {"set up half a second after the reading", 10.5 * S, 10 * S, 0, 0},
        {"set up 50 s after the reading (a long load)", 60 * S, 10 * S, 0, 0},
        {"the clock wrapped since the start", ROUND - S / 3, S, 0, 4 * S / 3},
        // the wrap 12 and 13 minutes into a race paused for 10 of them
        {"wrap at 12 minutes", ROUND - 12 * M, 0.5 * M, 10 * M, 2.5 * M},
        {"wrap at 13 minutes", ROUND - 13 * M, 0.5 * M, 10 * M, 3.5 * M},
        {"past the time-out after a wrap at 13 minutes", ROUND - 13 * M, 6.5 * M, 10 * M, 9.5 * M},
        {"21 minutes up, 20 of them paused", ROUND - 13 * M, 8 * M, 20 * M, 1 * M},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClockSeconds = (float)(c.now / S);
        LastFrameTick = (uint32_t)c.now;
        ClearTrackState(&Ants[0].trackState);
        Ants[0].trackState.startTime = (uint32_t)c.start;
        Ants[0].trackState.pausedTicks = (uint32_t)c.paused;
        UpdateAntTrackPosition(&Ants[0], aiWorld);
        EXPECT_NEAR((double)Ants[0].trackState.raceTime, c.raceTime, 3000.0);
        TrackState frame = Ants[0].trackState;
        frame.raceTime = 12345;
        TrackStateUpdateRaceTime(&frame);
        EXPECT_NEAR((double)frame.raceTime, c.raceTime, 3000.0);
    }
    ClockSeconds = 0.0f;
    LastFrameTick = 0;
    CurrentCourse->aiWorlds[0] = nullptr;
    RpWorldDestroy(aiWorld);
}

// The computer drivers race the attract demo under the title page: racer 0
// finishes its laps long before the time-out, which so never ends the demo
// (nor do the menus' idle demos that follow it).
TEST(DemoRun, TheAttractDemoRacesPastItsTimeOutTheSameEveryRun)
{
    std::string root = MakeScratchFolder("demorun");
    std::string target = root + "/generated";
    ASSERT_TRUE(WritePlayableRoot(root, target));
    std::vector<std::string> env = {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                    "TARNWICK_FRAMES=32700", "TARNWICK_REGISTRY=" + root + "/registry.reg"};
    ProgramRun first = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"}, env);
    ASSERT_EQ(first.status, 0) << first.output;
    // left alone, the title page gives way to the main menu after 75 s and that
    // to the next attract demo after 75 more: demo 1 (on foot), then demo 2
    const std::vector<std::string> lines = {
        "Initiating a challenge from challenge data\n", "Initialising demo vehicle challenge\n",
        "Challenge initialised\n\n", "Current level restarted\n", "initiating singlemultioptionsmenu\n",
        "\nGame playing...\n\n", "starting demo challenge\n", "Initialising demo ant challenge\n",
        "initiating singlemultioptionsmenu\n", "starting demo challenge\n", "Initialising demo vehicle challenge\n",
        "QUITTING KIVO RACING\n",
    };
    EXPECT_EQ(FirstOutOfOrder(first.output, lines), -1) << first.output;
    EXPECT_EQ(first.output.find("time out"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("initiating end of race actions\n"), std::string::npos) << first.output;
    // the second run finds the controller file the first one wrote
    ProgramRun second = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"}, env);
    std::string firstOutput = first.output;
    const std::string written = "controller.ini not found: writing the defaults\n";
    size_t at = firstOutput.find(written);
    if (at != std::string::npos)
        firstOutput.erase(at, written.size());
    EXPECT_EQ(second.output, firstOutput);
    RemoveFolder(root);
}

}  // namespace
