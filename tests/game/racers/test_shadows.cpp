// Ground probes, shadow gathering, orientation and the shadow's alpha and scale.
#include <gtest/gtest.h>

#include <math.h>

#include "course/course.h"
#include "coursescripts/scripthelpers.h"
#include "kit.h"
#include "kitsample.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "racers/shadows.h"
#include "racers/views.h"
#include "base/gamestate.h"

class ShadowWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = KitSampleWorld(2000);
        ASSERT_NE(world, nullptr);
        saved = CurrentCourse;
        CourseRecord.world = world;
        CourseRecord.invisibleWorlds[0] = nullptr;
        CurrentCourse = &CourseRecord;
    }
    void TearDown() override
    {
        CourseRecord.world = nullptr;
        CourseRecord.invisibleWorlds[0] = nullptr;
        CurrentCourse = saved;
        RpWorldDestroy(world);
    }
    // the ground under (5.3, 2.6) by a one-unit line from y 0.9
    float GroundHeight()
    {
        RwV3d p = {5.3f, 0.9f, 2.6f};
        float f = FindGroundBelow(world, &p);
        return 0.9f - f;
    }
    RpWorld *world = nullptr;
    Course *saved = nullptr;
};

TEST_F(ShadowWorld, ProbesFallBackToTheMainWorldAndMeasureWithinSixUnits)
{
    float ground = GroundHeight();
    ShadowRecord record = {};
    record.groundMaterial = -1;
    GroundProbeBelow(&record, 5.3f, ground + 2.0f, 2.6f);
    EXPECT_NEAR(record.groundDistance, 2.0f, 1e-3f);
    EXPECT_NEAR(record.groundY, ground, 1e-3f);
    EXPECT_GE(record.groundMaterial, 0);
    EXPECT_LT(record.groundMaterial, world->matList.numMaterials);
    EXPECT_NEAR(GroundDistanceBelow(5.3f, ground + 2.0f, 2.6f), 2.0f, 1e-3f);

    // nothing within six units: the distance is 6, the ground 6.5 down, the material kept
    record.groundMaterial = 77;
    GroundProbeBelow(&record, 5.3f, ground + 7.0f, 2.6f);
    EXPECT_EQ(record.groundDistance, 6.0f);
    EXPECT_NEAR(record.groundY, ground + 0.5f, 1e-3f);
    EXPECT_EQ(record.groundMaterial, 77);
    EXPECT_EQ(GroundDistanceBelow(5.3f, ground + 7.0f, 2.6f), 0.0f);

    // the ceiling probe asks only the invisible world: without one it is 6
    ShadowProbeAbove(&record, 5.3f, ground - 1.0f, 2.6f);
    EXPECT_EQ(record.ceilingDistance, 6.0f);
    CourseRecord.invisibleWorlds[0] = world;
    ShadowProbeAbove(&record, 5.3f, ground - 1.0f, 2.6f);
    EXPECT_NEAR(record.ceilingDistance, 1.0f, 1e-3f);
    // the current route's own invisible world: on route 1 slot 1 is asked
    CourseRecord.invisibleWorlds[0] = nullptr;
    CourseRecord.invisibleWorlds[1] = world;
    CourseRecord.route = 1;
    ShadowProbeAbove(&record, 5.3f, ground - 1.0f, 2.6f);
    EXPECT_NEAR(record.ceilingDistance, 1.0f, 1e-3f);
    CourseRecord.route = 0;
    ShadowProbeAbove(&record, 5.3f, ground - 1.0f, 2.6f);
    EXPECT_EQ(record.ceilingDistance, 6.0f);
    CourseRecord.invisibleWorlds[1] = nullptr;
}

TEST_F(ShadowWorld, NoCourseFindsNoGround)
{
    CurrentCourse = nullptr;
    ShadowRecord record = {};
    GroundProbeBelow(&record, 5.3f, 1.0f, 2.6f);
    EXPECT_EQ(record.groundDistance, 6.0f);
    EXPECT_EQ(GroundDistanceBelow(5.3f, 1.0f, 2.6f), 0.0f);
    ShadowGatherTriangles(&record, 5.3f, 1.0f, 2.6f);
    EXPECT_EQ(record.count, 0);
}

TEST_F(ShadowWorld, GatheringKeepsUpwardTrianglesInTheGroundsPlaneWithinTheLimit)
{
    float ground = GroundHeight();
    ShadowRecord record = {};
    ShadowGatherTriangles(&record, 5.3f, ground + 0.5f, 2.6f);
    EXPECT_GT(record.count, 0);
    EXPECT_LE(record.count, 29);
    EXPECT_NEAR(record.probePoint[1], ground, 1e-3f);
    for (int t = 0; t < record.count; t++)
        for (int i = 0; i < 3; i++) {
            EXPECT_LT(fabsf(record.triangles[t][i][0] - 5.3f), 2.0f);
            EXPECT_LT(fabsf(record.triangles[t][i][2] - 2.6f), 2.0f);
        }
    // far above: the sphere sits at the object, no triangle lies in the band
    ShadowGatherTriangles(&record, 5.3f, ground + 8.0f, 2.6f);
    EXPECT_EQ(record.count, 0);
}

TEST(Shadows, AlphaAndScaleFollowTheHeightFadeAndLight)
{
    struct Row {
        float fade, distance, light;
        int alpha;
        float divisor;
    } rows[] = {
        {0, 0, -1, 255, 1.0f}, {0, 0.5f, -1, 223, 1.1f}, {0, 2, -1, 127, 1.4f},
        {0, 4, -1, 0, 1.8f},   {0, 5, -1, 0, 2.0f},      {6, 0, -1, 0, 1.0f},
        {0, 0, 0.5f, 127, 1.0f},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(ShadowAlpha(row.fade, row.distance, row.light), row.alpha) << row.fade << " " << row.distance;
        EXPECT_NEAR(ShadowScale(0.5f, row.distance), 0.5f / row.divisor, 1e-5f);
    }
}

TEST(Shadows, OrientationFollowsTheHeadingAndSurvivesAnUprightFrame)
{
    RwFrame *frame = RwFrameCreate();
    ASSERT_NE(frame, nullptr);
    ShadowRecord record = {};
    RwMatrix *m = RwFrameGetMatrix(frame);
    struct Row {
        float ax, az, c, s;
    } rows[] = {{0, 1, 1, 0}, {1, 0, 0, -1}, {-1, 0, 0, 1}, {0, -1, -1, 0}};
    for (const Row &row : rows) {
        m->at = {row.ax, 0, row.az};
        m->pos = {3, 1, 4};
        RwFrameUpdateObjects(frame);
        ShadowSetOrientation(&record, frame);
        EXPECT_NEAR(record.cosHeading, row.c, 1e-5f);
        EXPECT_NEAR(record.sinHeading, row.s, 1e-5f);
        EXPECT_EQ(record.offsetX, 3.0f);
        EXPECT_EQ(record.offsetZ, 4.0f);
    }
    // nose straight up: no heading to take, the last one stays
    m->at = {0, 1, 0};
    RwFrameUpdateObjects(frame);
    ShadowSetOrientation(&record, frame);
    EXPECT_NEAR(record.cosHeading, -1.0f, 1e-5f);
    EXPECT_NEAR(record.sinHeading, 0.0f, 1e-5f);
    ShadowSetOrientation(&record, nullptr);
    EXPECT_NEAR(record.cosHeading, -1.0f, 1e-5f);
    RwFrameDestroy(frame);
}

#include "kitbackend.h"
#include "racers/vehiclerender.h"

// A kart drawn into a view refreshes its ground sensor from its shadow's
// gathering, and a black silhouette leaves the depth states on for whatever
// is drawn after it.
TEST_F(ShadowWorld, KartDrawRefreshesTheGroundSensorAndRestoresDepthStates)
{
    KitBackendSelect(&KitNullBackend);
    static Vehicle kart;
    kart = Vehicle();
    RwInt16 materials[1] = {0};
    RpGeometry *panel = KitSamplePanel(1, materials, 1, 0);
    RpClump *clump = KitSampleSingleAtomicClump(panel);
    RpGeometryDestroy(panel);   // the atomic holds it now
    ASSERT_NE(clump, nullptr);
    kart.chassisAtomic = clump->atomics;
    kart.vehicleType = 1;
    kart.vehicleClass = 128.0f;
    kart.viewVisibility[0] = 1;
    kart.rootFrame = RwFrameCreate();
    Ants[0].inVehicle = 1;   // a kart is drawn while its ant rides it
    Views[0].mode = 0;       // a chase view
    MainState = MAIN_RUNNING;
    PlayerCount = 1;         // with three or four players ground karts cast no shadow
    float ground = GroundHeight();
    RwFrameGetMatrix(kart.rootFrame)->pos = {5.3f, ground + 1.0f, 2.6f};
    RwFrameUpdateObjects(kart.rootFrame);

    VehicleRender(&kart, 0, 0);
    EXPECT_NEAR(kart.chassisShadow.groundDistance, 1.0f, 1e-3f);
    EXPECT_NEAR(kart.chassisShadow.groundY, ground, 1e-3f);
    EXPECT_EQ(kart.chassisDraw, 1);

    // off screen in the view: nothing drawn, the sensor keeps its values
    RwFrameGetMatrix(kart.rootFrame)->pos = {5.3f, ground + 3.0f, 2.6f};
    RwFrameUpdateObjects(kart.rootFrame);
    kart.viewVisibility[0] = 0;
    VehicleRender(&kart, 0, 0);
    EXPECT_EQ(kart.chassisDraw, 0);
    EXPECT_NEAR(kart.chassisShadow.groundDistance, 1.0f, 1e-3f);

    kart.viewVisibility[0] = 1;
    kart.ghostFlag = 2;
    VehicleRender(&kart, 0, 0);
    RwInt32 test = 0, write = 0;
    RwRenderStateGet(rwRENDERSTATEZTESTENABLE, &test);
    RwRenderStateGet(rwRENDERSTATEZWRITEENABLE, &write);
    EXPECT_EQ(test, 1);
    EXPECT_EQ(write, 1);

    RwFrameDestroy(kart.rootFrame);
    RpClumpDestroy(clump);
}
