// The race start (the reset, the grid slots, the views), the ghost laps
// (recording, keeping, playing back, the fade), side proximity and the
// clearing of an ant's race state.
#include <gtest/gtest.h>

#include "course/course.h"
#include "racers/antphysics.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclephysics.h"
#include "racers/views.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

namespace {

// A course whose grid entry e lies at x = e, z = 100 + e, and a race of the
// game type with racers in their karts (or on foot for the types from 50).
void RaceOf(int gameType, int racers)
{
    InitGameTables();
    CurrentCourse->courseId = 5;
    CurrentCourse->route = 1;
    for (int e = 0; e < 64; e++) {
        CurrentCourse->gridPositions[e][0] = (float)e;
        CurrentCourse->gridPositions[e][2] = 100.0f + (float)e;
        CurrentCourse->gridHeadings[e] = 90.0f;
    }
    static const int order[8] = {7, 0, 1, 2, 3, 4, 5, 6};
    memcpy(GridOrder, order, sizeof(order));
    GameType = gameType;
    RacerCount = racers;
    ViewCount = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Ants[i].inVehicle = gameType < 50;
        Vehicles[i].vehicleType = 4;
    }
    LastFrameTick = TimerRead();
}

TEST(StartRace, ResetsTheRaceAndKeepsAHeldGhost)
{
    RaceOf(11, 3);
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        ControlRecords[i].left = ControlRecords[i].accelerate = ControlRecords[i].fire = 200;
        Vehicles[i].trackState.raceTime = Ants[i].trackState.raceTime = 1234;
    }
    FrameCount = AnimFrameCount = 77;
    Vehicles[2].startCounter = 9;
    Vehicles[2].wheels[3].steerAngle = 12.0f;
    StartRace();
    EXPECT_EQ(RaceCountdownTicks, 15000);
    EXPECT_EQ(FrameCount, 0);
    EXPECT_EQ(AnimFrameCount, 0);
    EXPECT_EQ(FrameTime, 60);
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        EXPECT_EQ(ControlRecords[i].left + ControlRecords[i].accelerate + ControlRecords[i].fire, 0) << i;
        EXPECT_EQ(Vehicles[i].trackState.raceTime, 0u) << i;
        EXPECT_EQ(Ants[i].trackState.raceTime, 0u) << i;
    }
    EXPECT_EQ(Vehicles[2].startCounter, 0);
    EXPECT_EQ(Vehicles[2].wheels[3].steerAngle, 0.0f);
    const GhostSlot &recorder = GhostSlots[GHOST_SLOT_RECORDER], &ghost = GhostSlots[GHOST_SLOT_GHOST];
    EXPECT_EQ(recorder.active, 1);
    EXPECT_EQ(recorder.playing, 0);
    EXPECT_EQ(recorder.racerIndex, 0);
    EXPECT_EQ(recorder.length + recorder.time, 0u);
    EXPECT_EQ(ghost.active, 0);
    EXPECT_EQ(ghost.playing, 1);
    EXPECT_EQ(ghost.racerIndex, 1);
    // a ghost held for this course, route and kind of race stays as it is
    RaceOf(10, 2);
    StartRace();
    GhostSlots[GHOST_SLOT_RECORDER].stepCount = 40;
    ASSERT_TRUE(GhostKeepRecording(5000));
    StartRace();
    EXPECT_EQ(ghost.active, 1);
    EXPECT_EQ(ghost.length, 40u);
    EXPECT_EQ(ghost.time, 5000u);
    // another route drops it
    CurrentCourse->route = 2;
    StartRace();
    EXPECT_EQ(ghost.active, 0);
}

TEST(StartRace, EachRacerOnItsGridSlot)
{
    // route 1: grid entries 8 to 15
    const struct {
        int gameType, racer;
        float x;
    } karts[] = {
        {11, 0, 15.0f}, {11, 1, 8.0f}, {11, 2, 9.0f},
        // against the clock the ghost starts on racer 0's slot, the others on their own
        {10, 1, 15.0f}, {30, 1, 15.0f}, {30, 2, 9.0f}, {36, 1, 15.0f}, {36, 2, 9.0f},
    };
    for (const auto &c : karts) {
        RaceOf(c.gameType, 3);
        StartRace();
        const RwV3d &pos = VehicleCurrentPose(&Vehicles[c.racer])->pos;
        EXPECT_FLOAT_EQ(pos.x, c.x) << c.gameType << " racer " << c.racer;
        EXPECT_FLOAT_EQ(pos.z, 100.0f + c.x) << c.gameType << " racer " << c.racer;
    }
    const struct {
        int gameType, course, variant, racer;
        float x;
        int polygon;
    } ants[] = {
        {51, 5, 255, 0, 15.0f, 0},
        {51, 5, 255, 2, 9.0f, 0},
        {50, 5, 255, 1, 15.0f, 0},
        {50, 5, 255, 2, 9.0f, 0},
        {70, 5, 255, 2, 9.0f, 0},
        {76, 5, 255, 1, 15.0f, 0},
        // the grand finale's entries by its variant, not offset by the route
        {57, 34, 1, 1, 1.0f, 110},
        {57, 34, 3, 1, 3.0f, 43},
        {57, 34, 4, 0, 4.0f, 0},
        {57, 34, 255, 1, 5.0f, 0},
    };
    for (const auto &c : ants) {
        RaceOf(c.gameType, 3);
        CurrentCourse->courseId = c.course;
        GrandFinaleVariant = c.variant;
        StartRace();
        const RwV3d &pos = AntCurrentPose(&Ants[c.racer])->pos;
        EXPECT_FLOAT_EQ(pos.x, c.x) << c.gameType << " variant " << c.variant << " racer " << c.racer;
        EXPECT_EQ(Ants[c.racer].trackState.currentPolygon, c.polygon) << c.gameType << " variant " << c.variant;
    }
}

// The race start as the countdown leaves it: counting from the start signal.
void StartCounting(void)
{
    StartRace();
    RaceCountdownTicks = 0;
    for (GhostSlot &slot : GhostSlots)
        slot.stepCount = 0;
}

// Racer 0 drives along x, one count at a time: its pose at count n lies at x = n / 10.
void DriveCounts(int counts)
{
    for (int n = 0; n < counts; n++) {
        VehicleCurrentPose(&Vehicles[0])->pos.x = (float)n / 10.0f;
        GhostUpdate();
    }
}

TEST(Ghost, ALapRecordedKeptAndPlayedBackIntoRacerOne)
{
    RaceOf(10, 2);
    StartCounting();
    // samples never written must never be read: fill them with NaN
    memset(GhostSlots[GHOST_SLOT_RECORDER].poses, 0xff, sizeof(GhostSlots[0].poses));
    DriveCounts(100);
    EXPECT_EQ(GhostSlots[GHOST_SLOT_RECORDER].stepCount, 100u);
    ASSERT_TRUE(GhostKeepRecording(7000));
    StartCounting();
    const GhostSlot &ghost = GhostSlots[GHOST_SLOT_GHOST];
    ASSERT_EQ(ghost.active, 1);
    EXPECT_EQ(ghost.length, 100u);
    EXPECT_EQ(ghost.racerIndex, 1);
    RwMatrix *pose = VehicleCurrentPose(&Vehicles[1]);
    for (int n = 0; n < 120; n++) {
        ControlRecords[1].accelerate = 255;
        Vehicles[1].velocity[0] = 5.0f;
        Vehicles[1].gear = 3;
        VehicleCurrentPose(&Vehicles[0])->pos.x = -50.0f;
        GhostUpdate();
        // between samples the pose is blended; past the last sample (count 90)
        // the ghost holds it
        float expected = n <= 90 ? (float)n / 10.0f : 9.0f;
        ASSERT_NEAR(pose->pos.x, expected, 1e-4f) << "count " << n;
        ASSERT_FALSE(isnan(pose->right.x)) << "count " << n;
        EXPECT_EQ(ControlRecords[1].accelerate, 0);
        EXPECT_EQ(Vehicles[1].velocity[0], 0.0f);
        EXPECT_EQ(Vehicles[1].gear, 0);
    }
}

TEST(Ghost, AShortRecordingHoldsItsLastSample)
{
    RaceOf(10, 2);
    StartCounting();
    memset(GhostSlots[GHOST_SLOT_RECORDER].poses, 0xff, sizeof(GhostSlots[0].poses));
    DriveCounts(20);   // samples 0 and 1 only
    ASSERT_TRUE(GhostKeepRecording(100));
    StartCounting();
    for (int n = 0; n < 25; n++)
        GhostUpdate();
    EXPECT_NEAR(VehicleCurrentPose(&Vehicles[1])->pos.x, 1.5f, 1e-5f);
    // a recording of one count or none plays nothing
    for (uint32_t length : {0u, 1u}) {
        GhostSlots[GHOST_SLOT_GHOST].length = length;
        GhostSlots[GHOST_SLOT_GHOST].stepCount = 0;
        VehicleCurrentPose(&Vehicles[1])->pos.x = 42.0f;
        GhostUpdate();
        EXPECT_EQ(VehicleCurrentPose(&Vehicles[1])->pos.x, 42.0f);
        EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].stepCount, 0u);
    }
}

TEST(Ghost, KeepRule)
{
    const struct {
        int held;
        uint32_t heldTime, time, counts;
        int kept;
    } cases[] = {
        {0, 0, 900000, 500, 1},           // no ghost yet: any run is kept
        {1, 900000, 899999, 500, 1},      // a better time
        {1, 900000, 900000, 500, 0},      // an equal one is not
        {1, 900000, 1, 18000, 0},         // too long to keep
        {0, 0, 1, 17999, 1},
    };
    for (const auto &c : cases) {
        RaceOf(10, 2);
        StartCounting();
        GhostSlots[GHOST_SLOT_GHOST].active = c.held;
        GhostSlots[GHOST_SLOT_GHOST].time = c.heldTime;
        GhostSlots[GHOST_SLOT_RECORDER].stepCount = c.counts;
        EXPECT_EQ(GhostKeepRecording(c.time), c.kept) << c.time;
        EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].time, c.kept ? c.time : c.heldTime);
        if (c.kept) {
            EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].length, c.counts);
            EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].stepCount, 0u);
            EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].playing, 1);
        }
    }
}

TEST(Ghost, FadesInAfterTheStartAndOutAtThePlayersFinish)
{
    const struct {
        uint32_t raceTime;
        int32_t countdown;
        int finished;
        int alpha;
    } cases[] = {
        {0, 0, 0, 0},   // the first 0.4 s are invisible, not fully visible
        {1200000, 0, 0, 0}, {1260000, 0, 0, 1}, {8880000, 0, 0, 128}, {90000000, 0, 0, 128},
        {8880000, 50, 0, 0}, {8880000, 0, 1, 0},
    };
    for (const auto &c : cases) {
        RaceOf(10, 2);
        StartCounting();
        GhostSlots[GHOST_SLOT_GHOST].active = 1;
        RaceCountdownTicks = c.countdown;
        Vehicles[1].trackState.raceTime = c.raceTime;
        Vehicles[0].trackState.finished = c.finished;
        GhostUpdate();
        EXPECT_EQ(Vehicles[1].tint[3], c.alpha) << c.raceTime;
    }
    // without a kept ghost racer 1 stays invisible and gets no controls
    RaceOf(10, 2);
    StartCounting();
    Vehicles[1].trackState.raceTime = 8880000;
    ControlRecords[1].left = ControlRecords[1].secondAction = 9;
    GhostUpdate();
    EXPECT_EQ(Vehicles[1].tint[3], 0);
    EXPECT_EQ(ControlRecords[1].left + ControlRecords[1].secondAction, 0);
}

TEST(Ghost, ControlsAfterTheRaceAndCountsPerStep)
{
    const struct {
        int gameType, antMode, cleared, countsPerStep;
    } cases[] = {{10, 0, 1, 2}, {30, 0, 1, 2}, {50, 0, 1, 1}, {70, 1, 0, 1}, {76, 1, 0, 1}, {11, 0, 0, 0}};
    for (const auto &c : cases) {
        RaceOf(c.gameType, 2);
        StartCounting();
        Ants[0].mode = c.antMode;
        uint32_t before = GhostSlots[GHOST_SLOT_RECORDER].stepCount;
        VehiclePhysicsUpdate(50);
        AntPhysicsUpdate(50);
        EXPECT_EQ(GhostSlots[GHOST_SLOT_RECORDER].stepCount - before, (uint32_t)c.countsPerStep) << c.gameType;
        RaceOver = 1;
        ControlRecords[3].accelerate = ControlRecords[3].secondAction = 255;
        GhostUpdate();
        EXPECT_EQ(ControlRecords[3].accelerate == 0, c.cleared == 1) << c.gameType;
        RaceOver = 0;
    }
}

TEST(Ghost, ARecordingPastTheLimitWritesNoFurtherSample)
{
    RaceOf(50, 1);
    StartCounting();
    for (int n = 0; n < GHOST_COUNT_LIMIT + 40; n++)
        GhostUpdate();
    EXPECT_EQ(GhostSlots[GHOST_SLOT_RECORDER].stepCount, (uint32_t)GHOST_COUNT_LIMIT + 40u);
    EXPECT_FALSE(GhostKeepRecording(1));
}

// Racer 0 at the origin heading along +z; the others at the given places.
struct Beside {
    float x, z;
};

float SideValueAfter(int steps, const std::vector<Beside> &others, int racers)
{
    RaceOf(11, racers);
    FrameTime = 50;
    RacersFrozen = 0;
    Vehicles[0].forward[2] = 1.0f;
    for (size_t k = 0; k < others.size(); k++) {
        Vehicles[k + 1].poseMatrices[0]->pos.x = others[k].x;
        Vehicles[k + 1].poseMatrices[0]->pos.z = others[k].z;
    }
    for (int s = 0; s < steps; s++)
        SideProximityStepVehicle();
    return Ants[0].sideValue;
}

TEST(SideProximity, PushedByRacersAlongsideAndDecaying)
{
    const float push = 50.0f / 200.0f, decay = 50.0f / 600.0f;
    const struct {
        const char *name;
        std::vector<Beside> others;
        float value;
    } cases[] = {
        // racer 0 minus the other at bearing 260 from racer 0's heading 0: rel 100
        {"alongside, one side", {{1.5f * sinf(1.39626f), 1.5f * cosf(1.39626f)}}, -push},
        {"alongside, the other side", {{-1.5f * sinf(2.26893f), -1.5f * cosf(2.26893f)}}, push},
        {"exactly at 90", {{1.0f, 0.0f}}, 0.0f},
        {"exactly at 270", {{-1.0f, 0.0f}}, 0.0f},
        {"ahead", {{0.0f, 1.0f}}, 0.0f},
        {"2.5 away", {{2.5f, 0.0f}}, 0.0f},
        {"on top", {{0.0f, 0.0f}}, 0.0f},
        {"two alongside", {{1.5f * sinf(1.39626f), 1.5f * cosf(1.39626f)}, {sinf(1.39626f), cosf(1.39626f)}},
         -2 * push},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(SideValueAfter(1, c.others, 3), c.value, 1e-5f) << c.name;
    // net: the push less the decay each further step
    EXPECT_NEAR(SideValueAfter(2, {{1.5f * sinf(1.39626f), 1.5f * cosf(1.39626f)}}, 2), -2 * push + decay, 1e-5f);
    EXPECT_NEAR(SideValueAfter(20, {{1.5f * sinf(1.39626f), 1.5f * cosf(1.39626f)}}, 2), -1.0f, 1e-5f);
    // a racer beyond the race's racers does not count
    EXPECT_EQ(SideValueAfter(1, {{1.5f * sinf(1.39626f), 1.5f * cosf(1.39626f)}}, 1), 0.0f);
    // held at the start only the decay runs
    RaceOf(11, 2);
    FrameTime = 50;
    Ants[0].sideValue = 0.5f;
    Vehicles[1].poseMatrices[0]->pos.x = 1.5f * sinf(1.39626f);
    Vehicles[1].poseMatrices[0]->pos.z = 1.5f * cosf(1.39626f);
    Vehicles[0].forward[2] = 1.0f;
    RacersFrozen = 1;
    SideProximityStepVehicle();
    EXPECT_NEAR(Ants[0].sideValue, 0.5f - decay, 1e-6f);
    RacersFrozen = 0;
}

TEST(SideProximity, HeadingsOfTheFourDirections)
{
    EXPECT_FLOAT_EQ(HeadingDegrees(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(1.0f, 0.0f), 90.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(0.0f, -1.0f), 180.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(-1.0f, 0.0f), 270.0f);
    EXPECT_FLOAT_EQ(HeadingDegrees(0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(HeadingDegrees(1.0f, 1.0f), 45.0f, 1e-3f);
}

TEST(ClearCarRaceState, ZeroesElevenFieldsAndKeepsTheSpin)
{
    Ant ant;
    memset(&ant, 0x11, sizeof(ant));
    ant.spinTicks = 7.0f;
    EXPECT_EQ(ClearCarRaceState(&ant), &ant);
    const float floats[] = {ant.bonkTicks, ant.jumpTicks, ant.groundSpeed, ant.angularSpeed, ant.fallTicks,
                            ant.tumbleBlend, ant.jumpCharge, ant.landingBlend, ant.pitch, ant.tuckBlend};
    for (float f : floats)
        EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(ant.spinDirection, 0);
    EXPECT_EQ(ant.spinTicks, 7.0f);
    EXPECT_NE(ant.speed, 0.0f);
}

}  // namespace
