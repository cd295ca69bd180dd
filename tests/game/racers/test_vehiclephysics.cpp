// The karts' rigid-body step on a small course of a floor and a wall: the
// gravity constants, the chunking of a step, a dropped kart settling, driving,
// a wall, two karts overlapping, plane normals and a repeatable run.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "kit.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/laps.h"
#include "effects/effects.h"
#include "racers/antmodels.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/antphysics.h"
#include "racers/vehiclephysics.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// A floor at y 0 (x -20..20, z -20..40) and a wall at z 20 facing the start.
RpWorld *FloorAndWall()
{
    const RwV3d v[8] = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 40}, {20, 0, 40},
                        {-20, 0, 20},  {20, 0, 20},  {-20, 3, 20}, {20, 3, 20}};
    const RwUInt16 tris[4][3] = {{0, 2, 1}, {1, 2, 3}, {4, 6, 5}, {5, 6, 7}};
    RpWorld *world = KitWorldCreate(0, 1, 8, 4, rpGEOMETRYPRELIT);
    RpMaterial *material = RpMaterialCreate();
    material->color = {128, 128, 128, 255};
    KitMaterialListAppend(&world->matList, material);
    RpMaterialDestroy(material);
    RpWorldSector *sector = KitWorldTakeSector(world, 8, 4);
    for (int i = 0; i < 8; i++)
        sector->vertices[i] = v[i];
    for (int t = 0; t < 4; t++)
        sector->triangles[t] = {{tris[t][0], tris[t][1], tris[t][2]}, 0};
    sector->boundingBox.inf = {-20, 0, -20};
    sector->boundingBox.sup = {20, 3, 40};
    world->rootSector = (RpSector *)sector;
    return KitWorldFinish(world);
}

// No karts, no controls, a race running at 50 ticks a frame from clock 0 with
// one player, nobody held, and the gravity of 980.
void ClearKartStage(void)
{
    RacersClearState();
    memset(ControlRecords, 0, sizeof(ControlRecords));
    RacerCount = 0;
    ViewCount = 0;
    MainState = MAIN_RUNNING;
    FrameTime = 50;
    ClockSeconds = 0.0f;
    VehicleStepCounter = 0;
    RacersFrozen = 0;
    PlayerCount = 1;
    PhysicsGravity = 980.0f * 0.0027778f;
    PhysicsGravityInverse = 3000.0f / PhysicsGravity;
}

// The sample kart for racer r, put on the ground below at facing heading
// degrees, its ant in it; frame receives its root frame.
Vehicle *SampleKart(int r, const float at[3], float heading, int flyer, RwFrame **frame)
{
    Vehicle *v = &Vehicles[r];
    VehicleFileHeader h;
    VehicleSampleHeader(&h, flyer);
    VehicleInitFromModel(v, r);
    VehicleApplyFileHeader(&h, v, r);
    *frame = RwFrameCreate();
    v->rootFrame = *frame;
    v->racerIndex = r;
    Ants[r].inVehicle = 1;
    VehicleInitGroundContacts(v, at, heading);
    if (RacerCount < r + 1)
        RacerCount = r + 1;
    return v;
}

struct KartPhysics : ::testing::Test {
    Course course = {};
    Course *savedCourse = nullptr;
    RwFrame *frames[RACER_COUNT_MAX] = {};

    void SetUp() override
    {
        savedCourse = CurrentCourse;
        ClearKartStage();
        // a kart rubbing a wall long enough is reset to the track, which
        // starts its puff: the effect types are there and the pool is empty
        RegisterAllEffects();
        EffectsReset();
        course.world = FloorAndWall();
        ASSERT_NE(course.world, nullptr);
        course.gravity = 980.0f;
        CurrentCourse = &course;
    }
    void TearDown() override
    {
        for (RwFrame *&f : frames)
            if (f)
                RwFrameDestroy(f), f = nullptr;
        CurrentCourse = savedCourse;   // the tests after find the game's own course record
        RpWorldDestroy(course.world);
        RacerCount = 0;
        RacersClearState();
        EffectsReset();
    }
    // A kart for racer r standing at (x, y, z) facing heading degrees (0 is +z).
    Vehicle *Kart(int r, float x, float y, float z, float heading = 0.0f, int flyer = 0)
    {
        const float at[3] = {x, y, z};
        return SampleKart(r, at, heading, flyer, &frames[r]);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            ClockSeconds += 1.0f / 60.0f;
            VehiclePhysicsUpdate(50);
            VehiclePostPhysics(50);
        }
    }
};

const float *Position(Vehicle *v) { return &VehicleCurrentPose(v)->pos.x; }

TEST_F(KartPhysics, GravityConstantsAndTheChunkingOfAStep)
{
    Kart(0, 0, 0, 0);
    Ants[0].inVehicle = 0;
    PhysicsGravity = 123.0f;
    EXPECT_EQ(VehiclePhysicsUpdate(50), 0);   // racer 0 on foot: nothing at all
    EXPECT_EQ(PhysicsGravity, 123.0f);
    EXPECT_EQ(VehicleStepCounter, 0u);
    Ants[0].inVehicle = 1;
    EXPECT_EQ(VehiclePhysicsUpdate(0), 0);
    EXPECT_EQ(VehiclePhysicsUpdate(-50), 0);
    EXPECT_EQ(VehiclePhysicsUpdate(50), 1);
    EXPECT_NEAR(PhysicsGravity, 2.722244f, 1e-5f);
    EXPECT_NEAR(PhysicsGravityInverse, 1102.032f, 1e-2f);
    EXPECT_EQ(VehicleStepCounter, 2u);   // one chunk of two sub-steps
    EXPECT_EQ(VehiclePhysicsUpdate(60), 1);
    EXPECT_EQ(VehicleStepCounter, 5u);   // 25 + 25, then 10
    EXPECT_EQ(Vehicles[0].currentSlot, 0);
    // a long frame is simulated as 200 ticks: eight sub-steps
    EXPECT_EQ(VehiclePhysicsUpdate(5000), 1);
    EXPECT_EQ(VehicleStepCounter, 13u);
}

// The gravity rule the karts and the ants share: the course's, or the default
// 980 for a gravity of 0 or less (or none at all).
TEST_F(KartPhysics, ACourseGravityOfZeroOrLessIsTheDefaultForKartsAndAnts)
{
    Kart(0, 0, 0, 0);
    const struct {
        float gravity, expected;
    } cases[] = {{980.0f, 980.0f}, {500.0f, 500.0f}, {0.0f, 980.0f}, {-5.0f, 980.0f}, {NAN, 980.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gravity);
        course.gravity = c.gravity;
        for (int onFoot = 0; onFoot < 2; onFoot++) {
            Ants[0].inVehicle = !onFoot;
            PhysicsGravity = PhysicsGravityInverse = -1.0f;
            if (onFoot)
                AntPhysicsUpdate(50);
            else
                VehiclePhysicsUpdate(50);
            EXPECT_NEAR(PhysicsGravity, c.expected * 0.0027778f, 1e-4f) << onFoot;
            EXPECT_NEAR(PhysicsGravityInverse, 3000.0f / (c.expected * 0.0027778f), 0.01f) << onFoot;
        }
    }
    Ants[0].inVehicle = 1;
}

TEST_F(KartPhysics, ADroppedKartSettlesOnFourWheelsAndStaysStill)
{
    Vehicle *v = Kart(0, 0, 1.0f, 0);
    v->wheelsOnGround = 0.0f;
    for (WheelRecord &w : v->wheels)
        w.contactState = 0;
    Frames(120);
    EXPECT_EQ(v->wheelsOnGround, 4.0f);
    for (const WheelRecord &w : v->wheels)
        EXPECT_EQ(w.contactState, 1);
    EXPECT_NEAR(Position(v)[1], 0.0f, 0.05f);
    EXPECT_NEAR(VehicleCurrentPose(v)->up.y, 1.0f, 1e-3f);
    float before[3];
    memcpy(before, Position(v), sizeof(before));
    Frames(600);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(Position(v)[i], before[i], 0.01f);
    EXPECT_LT(v->speed, 16.0f);
    // the root frame follows the pose, the drawn kart 0.1 above it
    EXPECT_NEAR(RwFrameGetMatrix(v->rootFrame)->pos.y, Position(v)[1] + 0.1f, 1e-4f);
}

TEST_F(KartPhysics, AKartDrivenForwardGainsSpeedAndAWallStopsIt)
{
    Vehicle *v = Kart(0, 0, 0, 0);
    ControlRecords[0].accelerate = 255;
    Frames(60);
    EXPECT_GT(v->speed, 50.0f);
    EXPECT_GT(Position(v)[2], 0.1f);
    EXPECT_NEAR(Position(v)[0], 0.0f, 0.01f);
    // on towards the wall at z 20: the body stops short of it
    float furthest = 0.0f;
    for (int i = 0; i < 1200; i++) {
        Frames(1);
        furthest = fmaxf(furthest, Position(v)[2]);
    }
    EXPECT_GT(furthest, 18.0f);
    EXPECT_LT(furthest, 20.0f);
    EXPECT_TRUE(std::isfinite(v->velocity[2]));
}

TEST_F(KartPhysics, OverlappingKartsSeparateAndLockTheirControls)
{
    Vehicle *a = Kart(0, 0, 0, 0);
    Vehicle *b = Kart(1, 0.4f, 0, 0.2f);
    Frames(1);
    EXPECT_GT(a->controlLockTicks, 0);
    EXPECT_EQ(b->controlLockTicks, a->controlLockTicks);
    EXPECT_EQ(a->bumpSound, 2);
    Frames(60);
    float d[3];
    for (int i = 0; i < 3; i++)
        d[i] = Position(b)[i] - Position(a)[i];
    EXPECT_GT(sqrtf(d[0] * d[0] + d[2] * d[2]), 0.6f);
}

TEST_F(KartPhysics, KartsCloseWithoutOverlappingFootprintsDoNotCollide)
{
    Vehicle *a = Kart(0, 0, 0, 0);
    Kart(1, 0.65f, 0, 0.0f);   // within 0.75 x both radii, footprints apart
    Frames(1);
    EXPECT_EQ(a->controlLockTicks, 0);
    EXPECT_EQ(a->bumpSound, 0);
}

TEST(PlaneNormal, UnitNormalAndPointsOnALine)
{
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 0, 1};
    float out[3] = {7, 7, 7};
    PlaneNormalOfPoints(a, c, b, out);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    const float d[3] = {2, 0, 0};
    float kept[3] = {7, 8, 9};
    PlaneNormalOfPoints(a, b, d, kept);
    EXPECT_EQ(kept[0], 7.0f);
    EXPECT_EQ(kept[1], 8.0f);
    EXPECT_EQ(kept[2], 9.0f);
}

// Pose, velocity and spin of every kart after 600 steps of scripted driving.
std::vector<unsigned char> ScriptedRun(KartPhysics &t)
{
    t.Kart(0, 0, 0.3f, 0);
    t.Kart(1, 1.5f, 0.5f, -1.0f, 10.0f);
    t.Kart(2, -1.2f, 0, 2.0f, -20.0f);
    for (int step = 0; step < 600; step++) {
        for (int r = 0; r < 3; r++) {
            ControlRecord &c = ControlRecords[r];
            c.accelerate = (step / 40 + r) % 3 ? 200 : 0;
            c.left = (step / 25 + r) % 4 == 0 ? 255 : 0;
            c.right = (step / 30 + r) % 5 == 1 ? 128 : 0;
            c.brake = step % 97 < 10 ? 200 : 0;
        }
        t.Frames(1);
    }
    std::vector<unsigned char> out;
    for (int r = 0; r < 3; r++) {
        const Vehicle *v = &Vehicles[r];
        const unsigned char *p = (const unsigned char *)v->poseMatrices[v->currentSlot];
        out.insert(out.end(), p, p + sizeof(RwMatrix));
        p = (const unsigned char *)v->velocity;
        out.insert(out.end(), p, p + sizeof(v->velocity));
        p = (const unsigned char *)v->angularVelocity;
        out.insert(out.end(), p, p + sizeof(v->angularVelocity));
    }
    return out;
}

TEST_F(KartPhysics, TheSameRunTwiceEndsBitForBitAlike)
{
    std::vector<unsigned char> first = ScriptedRun(*this);
    EXPECT_GT(Position(&Vehicles[0])[2], 1.0f);   // it went somewhere
    TearDown();
    SetUp();
    std::vector<unsigned char> second = ScriptedRun(*this);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(memcmp(first.data(), second.data(), first.size()), 0);
}

// ---------------------------------------------------------------- handling values

TEST(KartHandling, LeverLengthsInertiaAndRadiiFollowTheHeader)
{
    RacersClearState();
    // the sample header, and one with the rear axle further back
    const struct {
        float rearZ;
        float frontLever, rearLever, inertia, wheelRadius, bodyRadius;
    } cases[] = {{-0.3f, 1.451206f, 1.451206f, 1451.206f, 0.423268f, 0.738740f},
                 {-0.5f, 1.451206f, 2.044408f, 1697.474f, 0.596286f, 0.738740f}};
    for (const auto &c : cases) {
        VehicleFileHeader h;
        VehicleSampleHeader(&h, 0);
        h.wheelPositions[2][2] = h.wheelPositions[3][2] = c.rearZ;
        Vehicle *v = &Vehicles[0];
        VehicleInitFromModel(v, 0);
        VehicleApplyFileHeader(&h, v, 0);
        EXPECT_NEAR(v->wheels[0].lever, c.frontLever, 1e-4f) << c.rearZ;
        EXPECT_NEAR(v->wheels[3].lever, c.rearLever, 1e-4f) << c.rearZ;
        EXPECT_NEAR(v->inertia, c.inertia, 0.01f) << c.rearZ;
        EXPECT_NEAR(v->inverseInertia * c.inertia, 1.0f, 1e-5f) << c.rearZ;
        EXPECT_NEAR(v->wheelRadius, c.wheelRadius, 1e-5f) << c.rearZ;
        EXPECT_NEAR(v->bodyRadius, c.bodyRadius, 1e-5f) << c.rearZ;
        // contact levers from the centre of gravity (0.1, 0.1, 0.1), scaled by 3.6
        EXPECT_NEAR(v->contacts[0].leverLength, 0.969328f, 1e-5f);    // wheel point (0.25, 0, 0.3)
        EXPECT_NEAR(v->contacts[4].leverLength, 1.462327f, 1e-5f);    // corner (0.3, 0.05, 0.45)
        EXPECT_NEAR(v->contacts[11].leverLength, 2.753471f, 1e-5f);   // corner (-0.3, 0.45, -0.45)
        EXPECT_FLOAT_EQ(v->mass, 1000.0f);
    }
}

TEST_F(KartPhysics, SteeringAnglesFromTheControlsAndTheHold)
{
    const struct {
        const char *name;
        uint8_t left, right, brake;
        int boost, steps;
        float speed, angle;
        int active;
    } cases[] = {
        {"full left, first step", 255, 0, 0, 0, 1, 0.0f, 17.0747f, 0},
        {"full left held two seconds", 255, 0, 0, 0, 120, 0.0f, 33.8672f, 0},
        {"held longer: no further", 255, 0, 0, 0, 200, 0.0f, 33.8672f, 0},
        {"brake past half way", 255, 0, 200, 0, 1, 0.0f, 25.4004f, 1},
        {"boosting", 255, 0, 0, 4500, 1, 0.0f, 12.8060f, 0},
        {"boosting and braking", 255, 0, 200, 4500, 1, 0.0f, 19.0503f, 1},
        {"half right", 0, 128, 0, 0, 1, 0.0f, -8.5708f, 0},
        {"both: right wins", 255, 128, 0, 0, 1, 0.0f, -8.5708f, 0},
        {"slow: not active", 255, 0, 0, 0, 1, 50.0f, 17.0747f, 0},
        {"moving: active", 255, 0, 0, 0, 1, 100.0f, 17.0747f, 1},
    };
    for (const auto &c : cases) {
        RacersClearState();
        Vehicle *v = Kart(0, 0, 0, 0);
        ControlRecord &control = ControlRecords[0];
        control = {};
        control.left = c.left;
        control.right = c.right;
        control.brake = c.brake;
        for (int i = 0; i < c.steps; i++) {
            v->boostTicks = c.boost;
            v->velocity[0] = v->velocity[1] = 0.0f;
            v->velocity[2] = c.speed;
            v->speed = c.speed;
            memset(v->angularVelocity, 0, sizeof(v->angularVelocity));
            VehicleApplyControls(0, 50.0f, v);
        }
        EXPECT_NEAR(v->wheels[0].steerAngle, c.angle, 1e-3f) << c.name;
        EXPECT_EQ(v->wheels[1].steerAngle, v->wheels[0].steerAngle) << c.name;
        EXPECT_EQ(v->wheels[2].steerAngle + v->wheels[3].steerAngle, 0.0f) << c.name;
        EXPECT_EQ(v->activeThisStep, c.active) << c.name;
        RwFrameDestroy(frames[0]);
        frames[0] = nullptr;
    }
    // released: straight at once
    Vehicle *v = Kart(0, 0, 0, 0);
    ControlRecords[0] = {};
    ControlRecords[0].left = 255;
    VehicleApplyControls(0, 50.0f, v);
    ControlRecords[0].left = 0;
    VehicleApplyControls(0, 50.0f, v);
    EXPECT_EQ(v->wheels[0].steerAngle, 0.0f);
    EXPECT_EQ(v->leftHoldTicks, 0);
}

TEST_F(KartPhysics, GearChoiceBySpeed)
{
    // ratios 6, 3, 1.4, 1.1, 1.0 and top speed 7500 (the speeds are taken
    // after this step's drag, which takes up to 4 % off): a gear over-revs
    // above 7500 / ratio; a change down to gear g is refused, and the kart
    // keeps gear g + 1, while g's torque is over five times its lead on g + 1
    const struct {
        float speed;
        int gear, expectGear, expectShift;
    } cases[] = {
        {0.0f, 0, 0, 0},        {1250.0f, 0, 0, 0},     {1500.0f, 0, 1, 2950},  {3000.0f, 0, 2, 2950},
        {6000.0f, 0, 3, 2950},  {7300.0f, 0, 4, 2950},  {9000.0f, 1, 4, 2950},  {2000.0f, 3, 1, -2950},
        {1750.0f, 2, 1, -2950}, {4750.0f, 3, 3, 0},     {5500.0f, 4, 3, 0},     {500.0f, 4, 0, -2950},
    };
    for (const auto &c : cases) {
        Vehicle *v = Kart(0, 0, 0, 0);
        ControlRecords[0] = {};
        v->velocity[2] = v->speed = c.speed;
        v->gear = c.gear;
        v->shiftTimer = 0;
        VehicleApplyControls(0, 50.0f, v);
        EXPECT_EQ(v->gear, c.expectGear) << c.speed << " from gear " << c.gear;
        EXPECT_EQ(v->shiftTimer, c.expectShift) << c.speed << " from gear " << c.gear;
        RwFrameDestroy(frames[0]);
        frames[0] = nullptr;
    }
}

TEST_F(KartPhysics, HeldAtTheStartAKartSettlesButNeitherRollsNorTurns)
{
    Vehicle *v = Kart(0, 2.0f, 1.0f, 3.0f);
    v->wheelsOnGround = 0.0f;
    for (WheelRecord &w : v->wheels)
        w.contactState = 0;
    v->velocity[0] = v->velocity[2] = 300.0f;
    v->angularVelocity[0] = 1.0f, v->angularVelocity[1] = 2.0f, v->angularVelocity[2] = 3.0f;
    RacersFrozen = 1;
    VehicleStepCounter = 5;
    Frames(1);
    EXPECT_EQ(VehicleStepCounter, 0u);
    EXPECT_EQ(v->velocity[0], 0.0f);
    EXPECT_EQ(v->velocity[2], 0.0f);
    EXPECT_LT(v->velocity[1], 0.0f);   // falling
    for (float w : v->angularVelocity)
        EXPECT_EQ(w, 0.0f);
    Frames(119);
    EXPECT_EQ(VehicleStepCounter, 0u);
    EXPECT_EQ(v->noContactTicks, 0.0f);   // not counted while held
    EXPECT_EQ(v->wheelsOnGround, 4.0f);
    EXPECT_NEAR(Position(v)[0], 2.0f, 1e-4f);
    EXPECT_NEAR(Position(v)[1], 0.0f, 0.05f);
    EXPECT_NEAR(Position(v)[2], 3.0f, 1e-4f);
    for (int h = 0; h < 16; h++)
        EXPECT_EQ(v->tiltHistory[h][1], -1.0f);
    RacersFrozen = 0;
    Frames(1);
    EXPECT_EQ(VehicleStepCounter, 2u);
}

TEST_F(KartPhysics, TheThrottleChargesTheStartCounterDuringTheCountdown)
{
    Vehicle *v = Kart(0, 0, 0, 0);
    RacersFrozen = 1;
    ControlRecords[0].accelerate = 255;
    Frames(1);
    EXPECT_EQ(v->startCounter, 50);   // once per step, by the ticks
    Frames(9);
    EXPECT_EQ(v->startCounter, 500);
    Frames(100);
    EXPECT_EQ(v->startCounter, 3000);   // at most
    ControlRecords[0].accelerate = 0;
    Frames(10);
    EXPECT_EQ(v->startCounter, 2500);   // released, it drains
    Frames(60);
    EXPECT_EQ(v->startCounter, 0);
    EXPECT_EQ(v->startResult, 0);
    EXPECT_NEAR(Position(v)[2], 0.0f, 1e-4f);   // held all the while
}

TEST_F(KartPhysics, AStartBoostPushesAndAStallHoldsTheKartBack)
{
    // racer 0 boosts, racer 1 stalls, racer 2 starts plainly; all at full throttle
    Vehicle *boost = Kart(0, -3.0f, 0, 0), *stall = Kart(1, 0, 0, 0), *plain = Kart(2, 3.0f, 0, 0);
    boost->startResult = 1, boost->startCounter = 1000;
    stall->startResult = 2, stall->startCounter = 1000;
    for (int r = 0; r < 3; r++)
        ControlRecords[r].accelerate = 255;
    Frames(1);
    // the counters run down once per driven wheel on the ground (two)
    EXPECT_EQ(boost->startCounter, 900);
    EXPECT_EQ(stall->startCounter, 900);
    Frames(4);
    EXPECT_LT(stall->speed, 1.0f);
    EXPECT_GT(plain->speed, 50.0f);
    EXPECT_GT(boost->speed, 1.5f * plain->speed);
    Frames(5);
    EXPECT_EQ(boost->startCounter, 0);
    EXPECT_EQ(boost->startResult, 0);
    EXPECT_EQ(stall->startResult, 0);
    Frames(5);
    EXPECT_GT(stall->speed, 50.0f);   // it drives once the stall is over
}

TEST_F(KartPhysics, ALonePlayerOfCharacterFiveShiftsTheLoadLess)
{
    AntModel model;
    memset(&model, 0, sizeof(model));
    const struct {
        int players, character;
        float shift;
    } cases[] = {{1, 5, 6.48f}, {1, 3, 10.8f}, {2, 5, 10.8f}};
    for (const auto &c : cases) {
        Vehicle *v = Kart(0, 0, 0, 0);
        PlayerCount = c.players;
        model.type = c.character;
        Ants[0].model = &model;
        // speeding up along +z by 100 over one 50-tick step
        memset(v->velocityHistory, 0, sizeof(v->velocityHistory));
        v->velocity[2] = v->speed = 100.0f;
        VehicleApplyForces(50.0f, v, VehicleCurrentPose(v));
        float share = PhysicsGravity * v->mass / 4.0f;
        EXPECT_NEAR(v->wheels[0].load, share + c.shift, 1e-3f) << c.players << " " << c.character;
        EXPECT_NEAR(v->wheels[3].load, share - c.shift, 1e-3f) << c.players << " " << c.character;
        Ants[0].model = nullptr;
        RwFrameDestroy(frames[0]);
        frames[0] = nullptr;
    }
}

TEST_F(KartPhysics, AFlyerRaisesDustOffItsWings)
{
    RegisterAllEffects();
    const struct {
        int flyer, ghost, dust;
    } cases[] = {{1, 0, 2}, {1, 1, 0}, {0, 0, 0}};
    for (const auto &c : cases) {
        EffectsReset();
        Vehicle *v = Kart(0, 1.0f, 10.0f, 3.0f, 0.0f, c.flyer);   // beyond the ground probe's reach
        v->ghostFlag = c.ghost;
        VehicleFramesFromPoses();
        v->velocity[2] = v->speed = 2000.0f;
        VehicleApplyControls(0, 50.0f, v);
        int dust = 0;
        for (const EffectInstance &e : EffectPool) {
            if (!e.active || e.effectId != 26)
                continue;
            dust++;
            EXPECT_EQ(e.alphaStep, 4);   // speed / 500
            EXPECT_EQ(e.variant, 0);
            EXPECT_NEAR(fabsf(e.position.x - 1.0f), 0.25f, 1e-5f);
            EXPECT_NEAR(e.position.y, 10.5f, 1e-5f);
            EXPECT_NEAR(e.position.z, 2.9f, 1e-5f);
            EXPECT_NEAR(e.velocity.z, 2000.0f * 50.0f / 3000.0f * 0.0027778f, 0.002f);   // this step's distance
            EXPECT_FLOAT_EQ(e.size, 0.15f);
        }
        EXPECT_EQ(dust, c.dust) << c.flyer << " " << c.ghost;
        RwFrameDestroy(frames[0]);
        frames[0] = nullptr;
    }
    EffectsReset();
}

TEST_F(KartPhysics, AFlyerClimbsOnDownAndItsThrottleAndBrakePullItAlongItsHeading)
{
    // one control step of a flyer hanging still in the air, heading +z, under
    // each control: the change of its velocity along z and up
    const struct {
        uint8_t accelerate, brake, down;
        int32_t bodyHitTicks;
        float forceZ, forceY;
    } cases[] = {
        {0, 0, 0, 0, 0.0f, 0.0f},
        {255, 0, 0, 0, 160.0f * 40000.0f * 1.25f, 0.0f},   // the pedal counts to 160
        {100, 0, 0, 0, 100.0f * 40000.0f * 1.25f, 0.0f},
        {0, 255, 0, 0, 160.0f * 40000.0f * -0.25f, 0.0f},
        {255, 0, 0, 480, 0.0f, 0.0f},                       // a body hit takes the pull away
        {0, 0, 255, 0, 0.0f, 8000000.0f},                   // 200 x the drive power of 40000
    };
    for (size_t n = 0; n < sizeof(cases) / sizeof(cases[0]); n++) {
        const auto &c = cases[n];
        Vehicle *v = Kart(0, 0.0f, 10.0f, 0.0f, 0.0f, 1);
        for (WheelRecord &w : v->wheels)
            w.contactState = 0;
        v->bodyHitTicks = c.bodyHitTicks;
        ControlRecords[0] = {};
        ControlRecords[0].accelerate = c.accelerate;
        ControlRecords[0].brake = c.brake;
        ControlRecords[0].down = c.down;
        VehicleApplyControls(0, 50.0f, v);
        float perForce = 50.0f * v->inverseMass / 3000.0f;
        EXPECT_EQ(v->drivePower, 40000.0f);
        EXPECT_NEAR(v->velocity[0], 0.0f, 1e-4f) << "case " << n;
        EXPECT_NEAR(v->velocity[2], c.forceZ * perForce, 0.01f) << "case " << n;
        // its weight pulls it down, less the climb
        EXPECT_NEAR(v->velocity[1], (c.forceY - PhysicsGravity * v->mass * 3000.0f) * perForce, 0.01f) << "case " << n;
        RwFrameDestroy(frames[0]);
        frames[0] = nullptr;
    }
}

TEST_F(KartPhysics, AnAntPutOnTheGroundStandsAtRestOnItsFeet)
{
    Ant *ant = &Ants[2];
    ant->velocity[0] = ant->angularVelocity[1] = ant->speed = 5.0f;
    ant->wobble = ant->wobbleB = ant->sideValue = ant->lineUpPose = 1.0f;
    ant->noFootTicks = ant->bodyContactSeconds = 9.0f;
    ant->feetOnGround = 1.0f;
    ant->currentSlot = 1;
    const float at[3] = {1.0f, 2.0f, 3.0f};   // 2 above the floor
    AntInitGroundContacts(ant, at, 90.0f);
    EXPECT_EQ(ant->currentSlot, 0);
    EXPECT_EQ(ant->otherSlot, 1);
    for (const RwMatrix &pose : ant->poses) {
        EXPECT_NEAR(pose.pos.x, 1.0f, 1e-5f);
        EXPECT_NEAR(pose.pos.y, 0.0f, 1e-4f);
        EXPECT_NEAR(pose.pos.z, 3.0f, 1e-5f);
        EXPECT_NEAR(pose.at.x, 1.0f, 1e-5f);   // heading 90 faces +x
    }
    for (const FootRecord &f : ant->feet) {
        EXPECT_EQ(f.state, 1);
        EXPECT_EQ(f.materialIndex, -1);
    }
    for (const ContactPoint &c : ant->contacts)
        EXPECT_EQ(c.materialIndex, -1);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    EXPECT_EQ(ant->velocity[0] + ant->angularVelocity[1] + ant->speed, 0.0f);
    EXPECT_EQ(ant->wobble + ant->wobbleB + ant->sideValue + ant->lineUpPose, 0.0f);
    EXPECT_EQ(ant->noFootTicks + ant->bodyContactSeconds, 0.0f);
}

// ---------------------------------------------------------------- on the sample course

using KartOnTheSampleCourse = SampleCourseRoot;

TEST_F(KartOnTheSampleCourse, AKartOnTheStraightGainsSpeedUpToItsTopSpeed)
{
    ASSERT_NO_FATAL_FAILURE(LoadSampleCourse("/kivo_art/tracks/skatebrd/skatebd0.trk"));
    Course *c = CurrentCourse;
    c->route = 0;
    SetUpLapData(c);
    SetAIPolygonCountFromWorld(c->aiWorlds[0], c);
    LoadAIDataFile(c, 0);
    ClearKartStage();
    // the near straight runs along +x from -50 to 50 at z -25 (at 44 the
    // invisible world has its patch of no collision)
    RwFrame *frame = nullptr;
    const float start[3] = {-48.0f, 0.3f, -25.0f};
    Vehicle *v = SampleKart(0, start, 90.0f, 0, &frame);
    ControlRecords[0].accelerate = 255;
    std::vector<float> speeds;
    while (VehicleCurrentPose(v)->pos.x < 40.0f && speeds.size() < 1200) {
        ClockSeconds += 1.0f / 60.0f;
        VehiclePhysicsUpdate(50);
        VehiclePostPhysics(50);
        speeds.push_back(v->speed);
        ASSERT_EQ(v->wheelsOnGround, 4.0f) << speeds.size();
    }
    ASSERT_LT(speeds.size(), 1200u);
    // through the gears past the engine's top speed, to where the drag holds it
    float top = v->speed;
    EXPECT_GT(top, v->topSpeed);
    EXPECT_LT(top, 1.2f * v->topSpeed);
    EXPECT_EQ(v->gear, 4);
    EXPECT_NEAR(speeds[speeds.size() - 30], top, 0.005f * top);
    EXPECT_LT(speeds[speeds.size() / 3], 0.8f * top);
    EXPECT_NEAR(VehicleCurrentPose(v)->pos.z, -25.0f, 0.01f);   // straight down the road
    EXPECT_NEAR(VehicleCurrentPose(v)->pos.y, 0.0f, 0.01f);
    RwFrameDestroy(frame);
    RacerCount = 0;
}

}   // namespace
