// The karts' rigid-body step on a small course of a floor and a wall: the
// gravity constants, the chunking of a step, a dropped kart settling, driving,
// a wall, two karts overlapping, plane normals and a repeatable run.
#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "racers/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/vehiclephysics.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/misc.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// A floor at y 0 (x -20..20, z -20..40) and a wall at z 20 facing the start.
RpWorld *FloorAndWall()
{
    // Vertices 0 to 3 are the floor and 4 to 7 the wall; the triangles below index them in that
    // order.
    const RwV3d v[8] = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 40}, {20, 0, 40},
                        {-20, 0, 20},  {20, 0, 20},  {-20, 3, 20}, {20, 3, 20}};
    // The winding sets the side a triangle faces. For 0, 2, 1 the edges (0, 0, 60) and (40, 0, 0)
    // cross to +y, so the floor faces up; for 4, 6, 5 they cross to -z, towards the start.
    const RwUInt16 tris[4][3] = {{0, 2, 1}, {1, 2, 3}, {4, 6, 5}, {5, 6, 7}};
    RpWorld *world = KitWorldCreate(0, 1, 8, 4, rpGEOMETRYPRELIT);
    RpMaterial *material = RpMaterialCreate();
    material->color = {128, 128, 128, 255};
    KitMaterialListAppend(&world->matList, material);
    // Drops the local reference only; the world's material list keeps the material alive.
    RpMaterialDestroy(material);
    // The counts must match those given to KitWorldCreate, as this one sector holds the whole
    // world.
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

// The sample karts' header: wheels at x +-0.25, z +-0.3, front-wheel drive.
void KartHeader(VehicleFileHeader *h)
{
    memset(h, 0, sizeof(*h));
    for (int k = 0; k < 4; k++) {
        // Bit 0 of k picks the side and k below 2 the front axle: wheel 1 is at (-0.25, 0.1, 0.3),
        // wheel 2 at (0.25, 0.1, -0.3).
        h->wheelPositions[k][0] = (k & 1) ? -0.25f : 0.25f;
        h->wheelPositions[k][1] = 0.1f;
        h->wheelPositions[k][2] = k < 2 ? 0.3f : -0.3f;
        h->maxLock[k] = 34.0f;
        h->stickiness[k] = 1.4f;
        h->status[k] = k < 2 ? 2 : 1;
    }
    h->centreOfGravity = 0.1f;
    const float power[8] = {7500, 70000, 6, 3, 1.4f, 1.1f, 1.0f, 6};
    memcpy(h->power, power, sizeof(power));
    h->lift[0] = 512.0f;
    h->lift[1] = 1000.0f;
    h->lift[2] = 100.0f;
    // The eight corners come from the bits of k: bit 0 is x, bit 1 is z, bit 2 is height. Corner 5
    // is (-0.3, 0.45, 0.45). The body is 0.6 wide and 0.9 long, sizes that the wall and collision
    // tests rely on.
    for (int k = 0; k < 8; k++) {
        h->bodyBox[k][0] = (k & 1) ? -0.3f : 0.3f;
        h->bodyBox[k][1] = k < 4 ? 0.05f : 0.45f;
        h->bodyBox[k][2] = (k & 2) ? -0.45f : 0.45f;
    }
}

// Points the racer, control and clock globals at a fresh start for each test. CurrentCourse points
// into the fixture itself, so it must not outlive it. SetUp and TearDown can also be called in
// pairs inside a test to start over.
struct KartPhysics : ::testing::Test {
    Course course = {};
    RwFrame *frames[RACER_COUNT_MAX] = {};

    void SetUp() override
    {
        RacersClearState();
        memset(ControlRecords, 0, sizeof(ControlRecords));
        course.world = FloorAndWall();
        ASSERT_NE(course.world, nullptr);
        course.gravity = 980.0f;
        CurrentCourse = &course;
        RacerCount = 0;
        ViewCount = 0;
        MainState = MAIN_RUNNING;
        FrameTime = 50;
        ClockSeconds = 0.0f;
        VehicleStepCounter = 0;
    }
    void TearDown() override
    {
        // Clearing each slot lets the fixture be set up again and keeps a later TearDown from
        // destroying a frame twice.
        for (RwFrame *&f : frames)
            if (f)
                RwFrameDestroy(f), f = nullptr;
        // Cleared before the world goes, so that the global never leads to a destroyed world.
        CurrentCourse = nullptr;
        RpWorldDestroy(course.world);
        RacerCount = 0;
        RacersClearState();
    }
    // A kart for racer r standing at (x, y, z) facing heading degrees (0 is +z).
    Vehicle *Kart(int r, float x, float y, float z, float heading = 0.0f)
    {
        Vehicle *v = &Vehicles[r];
        VehicleFileHeader h;
        KartHeader(&h);
        VehicleInitFromModel(v, r);
        VehicleApplyFileHeader(&h, v, r);
        frames[r] = RwFrameCreate();
        v->rootFrame = frames[r];
        v->racerIndex = r;
        Ants[r].inVehicle = 1;
        const float at[3] = {x, y, z};
        VehicleInitGroundContacts(v, at, heading);
        // The count covers the highest racer index used, not the number of karts: Kart(2, ...)
        // alone makes it 3.
        if (RacerCount < r + 1)
            RacerCount = r + 1;
        return v;
    }
    void Frames(int n)
    {
        // Each turn is 1/60 s of clock and 50 ticks of physics, so 60 frames are one second. The
        // post step follows each physics step.
        for (int i = 0; i < n; i++) {
            ClockSeconds += 1.0f / 60.0f;
            VehiclePhysicsUpdate(50);
            VehiclePostPhysics(50);
        }
    }
};

// Points into the pose of the current slot, which a step may change; fetch it again after
// stepping, and copy the values to compare across steps.
const float *Position(Vehicle *v) { return &VehicleCurrentPose(v)->pos.x; }

TEST_F(KartPhysics, GravityConstantsAndTheChunkingOfAStep)
{
    Kart(0, 0, 0, 0);
    Ants[0].inVehicle = 0;
    // A marker value: if it survives the call, the early return came before the gravity constants
    // were worked out.
    PhysicsGravity = 123.0f;
    EXPECT_EQ(VehiclePhysicsUpdate(50), 0);   // racer 0 on foot: nothing at all
    EXPECT_EQ(PhysicsGravity, 123.0f);
    EXPECT_EQ(VehicleStepCounter, 0u);
    Ants[0].inVehicle = 1;
    EXPECT_EQ(VehiclePhysicsUpdate(0), 0);
    EXPECT_EQ(VehiclePhysicsUpdate(-50), 0);
    EXPECT_EQ(VehiclePhysicsUpdate(50), 1);
    EXPECT_NEAR(PhysicsGravity, 2.722244f, 1e-5f);
    // Despite the name this is not 1 / gravity: the two constants multiply to about 3000.
    EXPECT_NEAR(PhysicsGravityInverse, 1102.032f, 1e-2f);
    EXPECT_EQ(VehicleStepCounter, 2u);   // one chunk of two sub-steps
    EXPECT_EQ(VehiclePhysicsUpdate(60), 1);
    EXPECT_EQ(VehicleStepCounter, 5u);   // 25 + 25, then 10
    EXPECT_EQ(Vehicles[0].currentSlot, 0);
}

TEST_F(KartPhysics, ADroppedKartSettlesOnFourWheelsAndStaysStill)
{
    Vehicle *v = Kart(0, 0, 1.0f, 0);
    // Contact is cleared by hand so that the four wheels on the ground checked below must come
    // from the landing.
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
    // Stepping one frame at a time records the furthest point reached, even if the kart bounces
    // back. The nose is 0.45 ahead of the position, so touching the wall at 20 puts the position
    // near 19.55.
    for (int i = 0; i < 1200; i++) {
        Frames(1);
        furthest = fmaxf(furthest, Position(v)[2]);
    }
    EXPECT_GT(furthest, 18.0f);
    EXPECT_LT(furthest, 20.0f);
    // fmaxf passes over a NaN, so the furthest point alone would not show that the motion had
    // broken down.
    EXPECT_TRUE(std::isfinite(v->velocity[2]));
}

TEST_F(KartPhysics, OverlappingKartsSeparateAndLockTheirControls)
{
    Vehicle *a = Kart(0, 0, 0, 0);
    // The bodies are 0.6 wide and 0.9 long, so offsets of 0.4 and 0.2 overlap. The centres start
    // about 0.45 apart and must end more than 0.6 apart on the ground plane.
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
    // Half widths of 0.3 each leave a gap of 0.05 at this distance.
    Kart(1, 0.65f, 0, 0.0f);   // within 0.75 x both radii, footprints apart
    Frames(1);
    EXPECT_EQ(a->controlLockTicks, 0);
    EXPECT_EQ(a->bumpSound, 0);
}

TEST(PlaneNormal, UnitNormalAndPointsOnALine)
{
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 0, 1};
    float out[3] = {7, 7, 7};
    // The order a, c, b matters: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0), while swapping the last
    // two would turn the normal down.
    PlaneNormalOfPoints(a, c, b, out);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    const float d[3] = {2, 0, 0};
    float kept[3] = {7, 8, 9};
    // Three points on a line span no plane, so the output must keep its old values; three
    // different markers show that no component was written.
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
            // The controls depend on step and r alone, so each run gets the same input. Racer 0
            // coasts for steps 0 to 39, then accelerates for 80, while racers 1 and 2 start at
            // once; all brake for 10 of every 97 steps.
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
        // Only the pose in the current slot is taken. Raw bytes make the comparison stricter than
        // ==, as 0.0 and -0.0 would differ.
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
    // Run by hand to put karts, controls and step counter back to the start; the framework's own
    // TearDown then cleans up the second run.
    TearDown();
    SetUp();
    std::vector<unsigned char> second = ScriptedRun(*this);
    // Must hold before memcmp, which reads first.size() bytes from both.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(memcmp(first.data(), second.data(), first.size()), 0);
}

}   // namespace
