// The course scripts' shared helpers: the ground a short line straight down
// meets, morph loops, pushing cars out of round obstacles, trigger tags.
#include <gtest/gtest.h>

#include "coursescripts/scripthelpers.h"
#include "course/course.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/gamestate.h"
#include "kit.h"
#include "kitsample.h"

// Checks the shared helpers on small kit-built worlds, clumps and cars against results worked out
// beforehand. The ground tests query sector geometry, first for a rough range and then for exact
// heights, both with and without collision data. The morph test sets up loops on two clumps and
// then advances one of them. The car tests write straight into the global Vehicles array and read
// back what the helper changed, so their fixture has to set the racer state before each test and
// drop the count afterwards.
TEST(ScriptHelpers, FindGroundBelowIsTheFractionOfAOneUnitLineDown)
{
    RpWorld *world = KitSampleWorld(2000);
    ASSERT_NE(world, nullptr);
    // the sample ground lies between y 0 and 0.4
    RwV3d close = {5.3f, 0.9f, 2.6f}, high = {5.3f, 3.0f, 2.6f}, outside = {-50.0f, 0.5f, 2.6f};
    // The line is one unit long, so the fraction equals the drop in units: from y 0.9 to ground
    // between 0 and 0.4 it lies between 0.5 and 0.9. From y 3.0 the line ends at 2.0, still above
    // the ground, and a miss gives -1.
    float f = FindGroundBelow(world, &close);
    EXPECT_GT(f, 0.5f);
    EXPECT_LT(f, 0.9f);
    EXPECT_EQ(FindGroundBelow(world, &high), -1.0f);
    EXPECT_EQ(FindGroundBelow(world, &outside), -1.0f);
    EXPECT_EQ(FindGroundBelow(nullptr, &close), -1.0f);
    RpWorldDestroy(world);
}

namespace {

// The sample grid world laid flat at y = 0.2, with and without collision trees.
TEST(ScriptHelpers, FindGroundBelowAKnownWorld)
{
    RpWorld *world = KitSampleWorld(64);
    ASSERT_NE(world, nullptr);
    const float ground = 0.2f;
    for (int s = 0; s < world->numAtomicSectors; s++) {
        RpWorldSector *sector = &world->atomicSectors[s];
        for (int v = 0; v < sector->numVertices; v++)
            sector->vertices[v].y = ground;
        // Built only after the heights are flattened, because the collision data is derived from
        // the vertex positions.
        ASSERT_NE(RpCollisionWorldSectorBuildData(sector), nullptr);
    }
    const RwBBox &box = world->boundingBox;
    float x = (box.inf.x + box.sup.x) * 0.5f + 0.3f, z = (box.inf.z + box.sup.z) * 0.5f + 0.2f;
    struct Case {
        float above;
        float expect;
    } cases[] = {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.0f, 0.0f}, {0.99f, 0.99f}, {1.5f, -1.0f}, {-0.5f, -1.0f}};
    // The first pass uses the trees just built and drops them at its end, so the second asks the
    // same questions of sectors without any. Both must agree: a start on the ground gives 0, and a
    // start half a unit below it misses, since the line only goes down.
    for (int trees = 1; trees >= 0; trees--) {
        for (const Case &k : cases) {
            RwV3d p = {x, ground + k.above, z};
            EXPECT_NEAR(FindGroundBelow(world, &p), k.expect, 1e-4f) << k.above << " trees " << trees;
        }
        for (int s = 0; s < world->numAtomicSectors; s++) {
            RpCollisionTreeDestroy(world->atomicSectors[s].collision);
            world->atomicSectors[s].collision = nullptr;
        }
    }
    RwV3d outside = {box.sup.x + 10.0f, ground + 0.5f, z};
    EXPECT_EQ(FindGroundBelow(world, &outside), -1.0f);
    EXPECT_EQ(FindGroundBelow(nullptr, &outside), -1.0f);
    RpWorldDestroy(world);
}

TEST(ScriptHelpers, MorphLoopsRunThroughEveryTargetAndBack)
{
    RwV3d half = {1, 1, 1}, centre = {0, 0, 0};
    RpGeometry *two = KitSampleBox(&half, &centre, "checker", 0.5f);
    RpGeometry *one = KitSampleCube(1.0f);
    ASSERT_TRUE(two && one);
    ASSERT_EQ(two->numMorphTargets, 2);
    ASSERT_EQ(one->numMorphTargets, 1);
    RpClump *clump = KitSampleSingleAtomicClump(two);
    RpClump *single = KitSampleSingleAtomicClump(one);
    // The atomics hold their own references, so giving up these leaves the geometries alive in the
    // clumps.
    RpGeometryDestroy(two);
    RpGeometryDestroy(one);
    RpClumpForAllAtomics(clump, MorphAtomicSetUpLoop, nullptr);
    RpClumpForAllAtomics(single, MorphAtomicSetUpLoop, nullptr);

    RpGeometry *g = clump->atomics->geometry;
    ASSERT_EQ(g->numInterpolators, 2);
    EXPECT_EQ(g->interpolators[0].startMorphTarget, 0);
    EXPECT_EQ(g->interpolators[0].endMorphTarget, 1);
    EXPECT_EQ(g->interpolators[1].startMorphTarget, 1);
    EXPECT_EQ(g->interpolators[1].endMorphTarget, 0);
    EXPECT_EQ(g->interpolators[0].time, 2.0f);
    EXPECT_EQ(g->interpolators[1].time, 2.0f);
    RpGeometry *s = single->atomics->geometry;
    // A single target still gets one interpolator, blending from target 0 to itself.
    ASSERT_EQ(s->numInterpolators, 1);
    EXPECT_EQ(s->interpolators[0].startMorphTarget, 0);
    EXPECT_EQ(s->interpolators[0].endMorphTarget, 0);

    // ten times the time: 0.25 s moves 2.5 s, into the second blend
    ClumpAdvanceMorph(clump, 0.25f);
    // The first blend lasts 2 s, so 2.5 s leaves 0.5 s on the clock of blend 1.
    EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(clump->atomics), 1);
    EXPECT_NEAR(RpMorphAtomicGetTime(clump->atomics), 0.5f, 1e-5f);
    ClumpAdvanceMorph(nullptr, 1.0f);
    RpClumpDestroy(clump);
    RpClumpDestroy(single);
}

// One racer is counted, so Vehicles[0] is the car under test; the count goes back to 0 so that
// later tests don't inherit it.
struct CarsAround : ::testing::Test {
    void SetUp() override
    {
        RacersClearState();
        RacerCount = 1;
    }
    void TearDown() override { RacerCount = 0; }
};

TEST_F(CarsAround, PushCarsFromClumpPushesSidewaysOutOfTheCircle)
{
    RpClump *clump = KitSampleSingleAtomicClump(KitSampleCube(1.0f));
    ASSERT_NE(clump, nullptr);
    RpGeometryDestroy(clump->atomics->geometry);   // the clump's reference keeps it
    RwV3d at = {10, 0, 20};
    RwFrameTranslate(clump->frame, &at, rwCOMBINEREPLACE);
    // The expected change is the horizontal offset from the centre, not normalised, times the
    // larger of 1000 and half the speed. At z 21.5 with speed 4000 that is 1.5 * 2000 = 3000. The
    // car at height 3 is sqrt(1.5² + 3²), about 3.35, away, beyond 2 + 0.5; at height 2 with body
    // radius 2.5 it is 2.5 away, within 4.5, and gets 1.5 * 1000.
    struct Case {
        RwV3d car;
        float bodyRadius, speed;
        float dx, dz;   // expected velocity change
    } cases[] = {
        {{11, 0, 20}, 0.5f, 0, 1000, 0},          // inside: at least 1000 per unit
        {{10, 0, 21.5f}, 0.5f, 4000, 0, 3000},    // faster: speed / 2
        {{12, 0, 20}, 0.5f, 0, 0, 0},             // on the rim: left alone
        {{11.5f, 3, 20}, 0.5f, 0, 0, 0},          // above, too far in 3D
        {{11.5f, 2, 20}, 2.5f, 0, 1500, 0},       // above but reaching: pushed horizontally
        {{9, 0, 19}, 0.5f, 2200, -1100, -1100},
    };
    for (const Case &k : cases) {
        Vehicle *v = &Vehicles[0];
        VehicleCurrentPose(v)->pos = k.car;
        v->bodyRadius = k.bodyRadius;
        v->speed = k.speed;
        // Starting from nonzero values shows that the push is added to the velocity rather than
        // replacing it, and that the vertical part is untouched.
        v->velocity[0] = v->velocity[2] = 1.0f;
        v->velocity[1] = 7.0f;
        PushCarsFromClump(clump, 2.0f);
        EXPECT_NEAR(v->velocity[0], 1.0f + k.dx, 1e-2f) << k.car.x << "," << k.car.z;
        EXPECT_NEAR(v->velocity[2], 1.0f + k.dz, 1e-2f) << k.car.x << "," << k.car.z;
        EXPECT_EQ(v->velocity[1], 7.0f);
    }
    // a missing obstacle pushes nothing
    PushCarsFromClump(nullptr, 2.0f);
    RpClumpDestroy(clump);
}

TEST_F(CarsAround, TriggerTagsOutliveTheStepTheCarLeavesTheGround)
{
    Vehicle *v = &Vehicles[0];
    // One wheel down is enough to keep the colour. With none down, the tag is still returned for
    // that call and then cleared, so it is reported once in the air. Clearing depends on the
    // wheels alone: 0xff010102 is no tag, yet it is wiped too, while the unrecognised 0xff040404
    // stays with four wheels down.
    struct Case {
        uint32_t colour;
        float wheels;
        uint32_t expect;
        uint32_t left;   // groundColour afterwards
    } cases[] = {
        {0xff010101u, 4, 0xff010101u, 0xff010101u}, {0xff020202u, 1, 0xff020202u, 0xff020202u},
        {0xff030303u, 0, 0xff030303u, 0},            {0, 0, 0, 0},
        {0xff040404u, 4, 0, 0xff040404u},            {0x01010101u, 4, 0, 0x01010101u},
        {0xff010102u, 0, 0, 0},
    };
    for (const Case &k : cases) {
        v->hopSurfaceColour = k.colour;
        v->wheelsOnGround = k.wheels;
        EXPECT_EQ(GetCarTriggerMaterial(CurrentCourse, 0), k.expect) << std::hex << k.colour;
        EXPECT_EQ(v->hopSurfaceColour, k.left) << std::hex << k.colour;
    }
    // An index past the one counted racer gives no tag.
    EXPECT_EQ(GetCarTriggerMaterial(CurrentCourse, 8), 0u);
}

} // namespace
