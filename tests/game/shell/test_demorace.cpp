// The attract demo's kart race on the sample course with every grid slot
// filled: eight computer drivers from the demo record (personalities and
// all) race the main loop's fixed steps under the fixed clock until each has
// finished its laps, within a bound of time; a second run gives the same log
// and the same finishing order. On the route with a branch, drivers whose
// personality opens branches take it and still finish.
#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "frontend/present.h"
#include "racers/grid.h"
#include "racers/vehicle.h"
#include "racers/vehiclephysics.h"
#include "effects/glow.h"
#include "powerups/power.h"
#include "shell/mainloop.h"
#include "shell/raceend.h"
#include "shell/racersounds.h"

#include "playable_fixture.h"

#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Destroys the course the race loaded; the fixture destroys the karts.
struct DemoRace : PlayableViews {
    void TearDown() override
    {
        DestroyCourse(CurrentCourse);
        PlayableViews::TearDown();
    }
};

struct RaceResult {
    std::string log;
    std::vector<int> order;       // racers by finishing time
    std::vector<int> frames;      // the frame each racer finished on, 0 unfinished
    std::vector<int> laps;
    std::vector<int> finishLaps;  // each racer's laps on the frame it finished (a finisher laps on)
    std::vector<int> branched;    // 1 for a racer whose driver chose the branch's list
    std::vector<int> onBranch;    // 1 for a racer seen on the branch's nodes
    std::vector<std::string> pickups;   // "frame racer word charges" at each collection
    std::vector<int> seekers;     // 1 for a racer whose driver went for a box
    // with the power-ups drawn and sounded each frame: uses by power word, projectiles that
    // burst on a racer before their time, and racers thrown up in the frame of such a burst
    std::map<int, int> uses;
    int bursts = 0, thrown = 0;
    int raceOverFrame = 0;        // the frame the race's end was declared on, 0 never
    std::vector<float> flightClass;   // each racer's vehicleClass as the race ran
};

// Counts the power-ups used in one frame from the records before and after it.
struct UseWatch {
    int kinds[PROJECTILE_COUNT];
    float ages[PROJECTILE_COUNT];
    int boost[RACER_COUNT_MAX], shield[RACER_COUNT_MAX], launched[RACER_COUNT_MAX];
};

static void WatchBefore(UseWatch *w)
{
    for (int i = 0; i < PROJECTILE_COUNT; i++) {
        w->kinds[i] = Projectiles[i].kind;
        w->ages[i] = Projectiles[i].age;
    }
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        w->boost[r] = Vehicles[r].boostTicks;
        w->shield[r] = Vehicles[r].shieldTimer;
        w->launched[r] = Vehicles[r].launched;
    }
}

static void WatchAfter(const UseWatch &w, RaceResult *result)
{
    int burst = 0;
    for (int i = 0; i < PROJECTILE_COUNT; i++) {
        const Projectile &p = Projectiles[i];
        if (p.kind != 0 && (w.kinds[i] == 0 || p.age < w.ages[i]))
            result->uses[p.kind]++;
        float life = w.kinds[i] == 1 ? 5000.0f : w.kinds[i] == 2 ? 6000.0f : 20000.0f;
        if (w.kinds[i] != 0 && w.kinds[i] != PROJECTILE_SMOKE_BOMB && p.kind == 0 && w.ages[i] + 50.0f < life)
            burst = 1;
    }
    result->bursts += burst;
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        if (Vehicles[r].boostTicks > w.boost[r])
            result->uses[POWER_BOOST]++;
        if (Vehicles[r].shieldTimer > 1 && w.shield[r] <= 1)
            result->uses[POWER_SHIELD]++;
        if (burst && Vehicles[r].launched && !w.launched[r])
            result->thrown++;
    }
}

enum { RACE_FRAME_LIMIT = 60 * 150 };   // 150 s of the fixed clock

// gameType 0 keeps the demo's own type; another type races the demo's grid
// under that type's rules with racer 0 driven by the computer too.
RaceResult RunDemoRace(int course = 6, int route = 0, int drawPowerUps = 0, int gameType = 0)
{
    RaceResult result;
    ClearGameStateKeepingCameras();
    RacersClearState();
    CourseClearState();
    PresentClearState();
    RegisterAllEffects();   // as start-up does: the boxes sparkle
    EffectsReset();
    memset(PowerEffects, 0, sizeof(PowerEffects));
    PowerEffectCursor = 0;
    for (ViewData &view : Views)
        view.pullBackTimer = 0.0f;
    RpRandomSeed(1);   // as a fresh program starts
    VehicleStepCounter = 0;
    ScreenWidth = 640;
    ScreenHeight = 480;
    ChallengeRecord *demo = &DemoChallengeTable[0];
    demo->opponents = RACER_COUNT_MAX - 1;
    CurrentChallengeIndex = 0;
    demo->route = (uint8_t)route;
    CurrentCourse->route = route;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCourse(CurrentCourse, course), 1);
    InitCourse(CurrentCourse);
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicles[i].vehicleType = VEHICLE_NONE;
        VehicleLoad(i, demo->slotVehicles[i]);
    }
    PlayerCount = 1;
    uint8_t demoType = demo->gameType;
    if (gameType)
        demo->gameType = (uint8_t)gameType;
    InitiateChallenge();
    demo->gameType = demoType;
    if (gameType)
        Vehicles[0].aiDriver.enabled = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        result.flightClass.push_back(Vehicles[i].vehicleClass);
    // the race clock starts from the frame clock, as the countdown it skips would start it
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Vehicles[i].trackState.startTime = Ants[i].trackState.startTime = LastFrameTick;
    MainState = MAIN_RUNNING;
    result.frames.assign(RACER_COUNT_MAX, 0);
    result.finishLaps.assign(RACER_COUNT_MAX, 0);
    result.branched.assign(RACER_COUNT_MAX, 0);
    result.onBranch.assign(RACER_COUNT_MAX, 0);
    result.seekers.assign(RACER_COUNT_MAX, 0);
    for (int f = 0; f < RACE_FRAME_LIMIT; f++) {
        int words[RACER_COUNT_MAX], states[PICKUP_COUNT];
        for (int i = 0; i < RACER_COUNT_MAX; i++)
            words[i] = Vehicles[i].powerWord * 16 + Vehicles[i].powerHeld;
        for (int b = 0; b < PICKUP_COUNT; b++)
            states[b] = Pickups[b].state;
        NextFrame();
        ClockSeconds = (float)LastFrameTick / 3000000.0f;   // the race clock reads it
        RaceCountdownTicks = 0;   // the demos skip the countdown
        SimulationRunning = 1;
        UseWatch watch;
        WatchBefore(&watch);
        UpdateGameFrame();
        if (drawPowerUps) {   // as a frame's drawing and sound do
            RaceSoundState = 2;   // the race's sounds run
            PowerRenderCourseView(Views[0].camera, 0);
            VehicleEventSoundsUpdate();
            WatchAfter(watch, &result);
        }
        int finished = 0;
        for (int i = 0; i < RACER_COUNT_MAX; i++) {
            if (Vehicles[i].trackState.finished && !result.frames[i]) {
                result.frames[i] = f + 1;
                result.finishLaps[i] = Vehicles[i].trackState.laps;
            }
            finished += Vehicles[i].trackState.finished != 0;
            result.branched[i] |= Vehicles[i].aiDriver.lapList == 1;
            result.onBranch[i] |= Vehicles[i].trackState.currentPolygon >= 40;
            result.seekers[i] |= Vehicles[i].aiDriver.pickupState == 1;
        }
        int collected = 0;
        for (int b = 0; b < PICKUP_COUNT; b++)
            collected |= Pickups[b].state == PICKUP_COLLECTED && states[b] != PICKUP_COLLECTED;
        for (int i = 0; collected && i < RACER_COUNT_MAX; i++)
            if (Vehicles[i].powerWord * 16 + Vehicles[i].powerHeld != words[i] && Vehicles[i].powerHeld > 0)
                result.pickups.push_back(std::to_string(f) + " " + std::to_string(i) + " " +
                                         std::to_string(Vehicles[i].powerWord) + " " +
                                         std::to_string(Vehicles[i].powerHeld));
        if (gameType)   // as the main loop does after the frame: that type's end rules
            CheckRaceEnd();
        if (RaceOver == 1 && !result.raceOverFrame)
            result.raceOverFrame = f + 1;
        if (finished == RACER_COUNT_MAX)
            break;
    }
    result.log = testing::internal::GetCapturedStderr();
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        const TrackState &t = Vehicles[i].trackState;
        result.laps.push_back(t.laps);
        result.order.push_back(i);
    }
    std::stable_sort(result.order.begin(), result.order.end(),
                     [&](int a, int b) { return result.frames[a] < result.frames[b]; });
    return result;
}

TEST_F(DemoRace, EightComputerDriversFinishTheirLapsAndTheRaceRepeats)
{
    RaceResult first = RunDemoRace();
    ASSERT_EQ(RacerCount, RACER_COUNT_MAX);
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        EXPECT_EQ(Vehicles[i].aiDriver.enabled, 1) << i;
        EXPECT_NE(first.frames[i], 0) << "racer " << i << " did not finish: " << first.laps[i] << " laps";
        EXPECT_EQ(first.finishLaps[i], (int)DemoChallengeTable[0].laps) << i;
        EXPECT_GE(first.laps[i], (int)DemoChallengeTable[0].laps) << i;
    }
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        VehicleDestroy(i);
    DestroyCourse(CurrentCourse);
    RaceResult second = RunDemoRace();
    EXPECT_EQ(first.order, second.order);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_TRUE(first.log == second.log) << "first:\n" << first.log.substr(0, 4000) << "\nsecond:\n"
                                         << second.log.substr(0, 4000);
}

TEST_F(DemoRace, DriversTakeTheBranchByTheirPersonalities)
{
    RaceResult race = RunDemoRace(2, 1);   // the oval reads the route's own AI data
    int branched = 0, onBranch = 0;
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        EXPECT_NE(race.frames[i], 0) << "racer " << i << " did not finish: " << race.laps[i] << " laps";
        branched += race.branched[i];
        onBranch += race.branched[i] && race.onBranch[i];
    }
    EXPECT_EQ(race.branched[0], 0);   // the neutral driver keeps the main line
    EXPECT_EQ(race.branched[1], 1);   // a sure chance all race long
    EXPECT_GE(branched, 3);
    EXPECT_GE(onBranch, 2);
}

// Every game type with a full grid on the sample course: after the start's
// settle step no two racers share a slot -- but the ghost of the races
// against the clock, which starts on racer 0's -- and every racer stands on
// the course, not under it.
TEST_F(DemoRace, EveryGameTypeStartsEightRacersOnTheirOwnSlotsOnTheCourse)
{
    ClearGameStateKeepingCameras();
    RacersClearState();
    CourseClearState();
    PresentClearState();
    RegisterAllEffects();   // the flying types make flyers of the karts, whose wings raise dust
    RpRandomSeed(1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadCourse(CurrentCourse, 6), 1);
    InitCourse(CurrentCourse);
    ChallengeRecord table[CHALLENGE_TABLE_SIZE] = {};
    table[0] = DemoChallengeTable[0];
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicles[i].vehicleType = VEHICLE_NONE;
        VehicleLoad(i, table[0].slotVehicles[i]);
    }
    testing::internal::GetCapturedStderr();
    CurrentChallengeTable = table;
    CurrentChallengeIndex = 0;
    const float *grid = CurrentCourse->gridPositions[8 * CurrentCourse->route];
    float lowest = grid[1];
    for (int e = 1; e < 8; e++)
        lowest = fminf(lowest, grid[3 * e + 1]);
    lowest += CurrentCourse->worldOrigin[1];
    for (int type = 10; type <= 89; type++) {
        SCOPED_TRACE(type);
        table[0].gameType = (uint8_t)type;
        table[0].opponents = RACER_COUNT_MAX - 1;
        table[0].finaleVariant = 255;
        PlayerCount = 1;
        testing::internal::CaptureStderr();
        InitiateChallenge();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(RacerCount, RACER_COUNT_MAX);
        int ghost = GhostGroupOfType(type) != GHOST_GROUP_NONE;
        RwV3d at[RACER_COUNT_MAX];
        for (int i = 0; i < RACER_COUNT_MAX; i++) {
            at[i] = Ants[i].inVehicle ? VehicleCurrentPose(&Vehicles[i])->pos : AntCurrentPose(&Ants[i])->pos;
            EXPECT_GT(at[i].y, lowest - 0.5f) << "racer " << i << " fell through";
            for (int j = 0; j < i; j++) {
                if (ghost && j == 0 && i == 1)
                    continue;
                float dx = at[i].x - at[j].x, dz = at[i].z - at[j].z;
                EXPECT_GT(dx * dx + dz * dz, 0.25f) << "racers " << j << " and " << i << " share a slot";
            }
        }
    }
    // the last types left the ants in the simple control
    for (Ant &ant : Ants)
        ant.mode = 0;
    InitCarDefaults();
    GameType = 0;
    OnFootRaceMode = 0;
}

// A flying position race on the first-load demo's course: every kart is made
// a flyer, and the flyers, which never have a wheel down, still fly their
// laps along the course under the computer drivers' throttle and the race
// is declared over.
TEST_F(DemoRace, FlyersOfAFlyingRaceFlyTheirLapsAndTheRaceEnds)
{
    RaceResult race = RunDemoRace(6, 0, 0, 31);
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        EXPECT_EQ(race.flightClass[i], 16.0f) << i;
        EXPECT_NE(race.frames[i], 0) << "flyer " << i << " did not finish, laps " << race.laps[i];
        EXPECT_EQ(race.finishLaps[i], (int)DemoChallengeTable[0].laps) << i;
        EXPECT_GE(race.laps[i], (int)DemoChallengeTable[0].laps) << i;
    }
    EXPECT_NE(race.raceOverFrame, 0) << "racer 0 finished on frame " << race.frames[0];
    EXPECT_NE(race.log.find("initiating end of race actions"), std::string::npos);
    GameType = 0;
}

// Course 3's boxes on the sample loop: the drivers go for them and collect
// them (a racer's power word changes at a box), the same way twice.
TEST_F(DemoRace, DriversCollectTheBoxesOfCourseThreeTheSameWayTwice)
{
    RaceResult first = RunDemoRace(3, 0);
    ASSERT_EQ(PowerPickupLayout(), PowerLayoutTable(2));
    EXPECT_FALSE(first.pickups.empty());
    int seekers = 0;
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        seekers += first.seekers[i];
    EXPECT_GE(seekers, 1);
    for (const std::string &p : first.pickups)
        EXPECT_NE(p.find(" 512 1"), std::string::npos) << p;   // only the boxes on the road give boosts
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        VehicleDestroy(i);
    DestroyCourse(CurrentCourse);
    RaceResult second = RunDemoRace(3, 0);
    EXPECT_EQ(first.pickups, second.pickups);
    EXPECT_EQ(first.order, second.order);
    EXPECT_TRUE(first.log == second.log);
}

// The first-load demo's course: its table holds every kind, and the racers
// collect every one of them.
TEST_F(DemoRace, DriversCollectEveryKindOnCourseSix)
{
    RaceResult race = RunDemoRace(6, 0);
    std::set<std::string> kinds;
    for (const std::string &p : race.pickups)
        kinds.insert(p.substr(p.find(' ', p.find(' ') + 1) + 1, p.rfind(' ') - p.find(' ', p.find(' ') + 1) - 1));
    const std::set<std::string> every = {"1", "2", "257", "258", "512", "768", "1024"};
    EXPECT_EQ(kinds, every) << race.pickups.size() << " collections";
}

// The first-load demo's course with the power-ups drawn each frame as a view
// does (the dispenser lays its traps there): the drivers use every kind, a
// burst throws a racer up, a thrown smoke bomb is logged, and a second run
// repeats the first.
TEST_F(DemoRace, DriversUseEveryKindAndAHitThrowsARacerTheSameWayTwice)
{
    RaceResult first = RunDemoRace(6, 0, 1);
    std::string table;
    for (const auto &use : first.uses)
        table += std::to_string(use.first) + ": " + std::to_string(use.second) + "\n";
    for (int word : {POWER_SHOT, POWER_HOMING_SHOT, POWER_TOSS_TRAPS, POWER_DRAG_TRAPS, POWER_BOOST, POWER_SHIELD,
                     POWER_SMOKE_BOMB})
        EXPECT_GT(first.uses[word], 0) << "word " << word << " never used; uses:\n" << table;
    EXPECT_GT(first.bursts, 0) << table;
    EXPECT_GT(first.thrown, 0) << first.bursts << " bursts";
    EXPECT_NE(first.log.find("smoke biomb\n"), std::string::npos);
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        VehicleDestroy(i);
    DestroyCourse(CurrentCourse);
    RaceResult second = RunDemoRace(6, 0, 1);
    EXPECT_EQ(first.uses, second.uses);
    EXPECT_EQ(first.order, second.order);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_TRUE(first.log == second.log);
    printf("uses by word over the race:\n%s%d bursts, %d racers thrown\n", table.c_str(), first.bursts,
           first.thrown);
}

}  // namespace
