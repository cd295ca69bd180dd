// Collect mode: the pick-ups against the player's distance, the clusters of
// 20, the reset, set-up refusals and repeated set-up; the flying city's
// pick-ups from its placement files, collected on the sample loop, with the
// collect sound once a pick-up; its flight tuning, trackside camera and
// scrolling texture; and the anthill's vents, slalom, flags and fog.
#include <gtest/gtest.h>

#include "course_fixture.h"

#include "kit.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/anthill.h"
#include "coursescripts/cityfly.h"
#include "coursescripts/collect.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/slalom.h"
#include "effects/effects.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

RpClump *ItemModel(void)
{
    RpClump *clump = RpClumpCreate();
    RpClumpSetFrame(clump, RwFrameCreate());
    return clump;
}

int Collected(void)
{
    int n = 0;
    for (int k = 0; k < CollectClusterCount; k++)
        for (int j = 0; j < CollectClusters[k].count; j++)
            n += CollectClusters[k].pickups[j].collected;
    return n;
}

struct CollectMode : ::testing::Test {
    RpClump *item = ItemModel();
    void SetUp() override
    {
        RegisterAllEffects();
        EffectsReset();
    }
    void TearDown() override
    {
        testing::internal::CaptureStderr();
        CollectDestroy();
        testing::internal::GetCapturedStderr();
        RpClumpDestroy(item);
    }
    // One pick-up at the origin, its cluster marked seen.
    void OnePickup()
    {
        static const float origin[1][3] = {{0.0f, 0.0f, 0.0f}};
        testing::internal::CaptureStderr();
        ASSERT_EQ(CollectInit(item, origin, 1), 1);
        testing::internal::GetCapturedStderr();
        CollectClusters[0].visible = 1;
    }
};

// A player under 1.5 away takes the pick-up with its flash and sound; under 6
// draws it 0.2 nearer a step, blinking; 6 or more leaves it idle.
TEST_F(CollectMode, ThePlayersDistanceTakesDrawsOrLeavesAPickup)
{
    struct Case {
        float distance;
        int taken;
        float left;   // the pick-up's distance from the player after one update
        int marker;
    } cases[] = {
        {1.49f, 1, 1.49f, COLLECT_MARKER_IDLE},
        {1.5f, 0, 1.3f, COLLECT_MARKER_BLINK_A},
        {5.99f, 0, 5.79f, COLLECT_MARKER_BLINK_A},
        {6.0f, 0, 6.0f, COLLECT_MARKER_IDLE},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.distance);
        OnePickup();
        GlobalSpotEffects[3].mode = SPOT_IDLE;
        EffectsReset();
        const float player[3] = {0.0f, 0.0f, k.distance};
        CollectUpdate(player);
        const CollectPickup &p = CollectClusters[0].pickups[0];
        EXPECT_EQ(CollectCount(), k.taken);
        EXPECT_EQ(p.collected, k.taken);
        EXPECT_NEAR(player[2] - p.position[2], k.left, 1e-4f);
        EXPECT_EQ(p.markerType, k.marker);
        EXPECT_EQ(GlobalSpotEffects[3].mode, k.taken ? SPOT_ONCE : SPOT_IDLE);
        int flashes = 0;
        for (const EffectInstance &e : EffectPool)
            flashes += e.active && e.effectId == 24;
        EXPECT_EQ(flashes, k.taken);
        // the next update does not take a pick-up twice; a drawn one comes
        // within reach, or blinks on
        GlobalSpotEffects[3].mode = SPOT_IDLE;
        CollectUpdate(player);
        int now = k.taken || k.left < 1.5f;
        EXPECT_EQ(CollectCount(), now);
        EXPECT_EQ(GlobalSpotEffects[3].mode, now && !k.taken ? SPOT_ONCE : SPOT_IDLE);
        if (k.marker == COLLECT_MARKER_BLINK_A && !now) {
            EXPECT_EQ(p.markerType, COLLECT_MARKER_BLINK_B);
        }
    }
}

// 350 points make 17 clusters of 20 and one of 10, each round its points;
// the reset brings every pick-up back; a cluster not seen is not tested.
TEST_F(CollectMode, PointsMakeClustersOfTwentyAndTheResetBringsThemBack)
{
    static float points[350][3];
    for (int i = 0; i < 350; i++) {
        points[i][0] = (float)i;
        points[i][1] = 2.0f;
        points[i][2] = 0.0f;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(CollectInit(item, points, 350), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "INITIALISED COLLECT\n");
    EXPECT_EQ(CollectTotal(), 350);
    ASSERT_EQ(CollectClusterCount, 18);
    for (int k = 0; k < 18; k++) {
        EXPECT_EQ(CollectClusters[k].count, k < 17 ? 20 : 10) << k;
        float first = 20.0f * (float)k, last = first + (float)(CollectClusters[k].count - 1);
        EXPECT_FLOAT_EQ(CollectClusters[k].centre[0], (first + last) / 2.0f) << k;
        EXPECT_FLOAT_EQ(CollectClusters[k].radius, (last - first) / 2.0f) << k;
    }
    for (int k = 0; k < 18; k++)
        CollectClusters[k].visible = k != 1;
    for (float x = 0.0f; x < 350.0f; x += 1.0f) {
        const float player[3] = {x, 2.0f, 0.0f};
        CollectUpdate(player);
    }
    EXPECT_EQ(CollectCount(), 330);
    EXPECT_EQ(Collected(), 330);
    CollectReset();
    EXPECT_EQ(CollectCount(), 0);
    EXPECT_EQ(Collected(), 0);
    for (int k = 0; k < 18; k++) {
        EXPECT_EQ(CollectClusters[k].visible, 0);
        EXPECT_EQ(CollectClusters[k].pickups[0].position[0], points[20 * k][0]);
        EXPECT_EQ(CollectClusters[k].pickups[0].markerType, COLLECT_MARKER_IDLE);
    }
}

// Without the item model nothing is built; a second set-up frees the first
// silently; the teardown speaks once; the phase stays within a turn.
TEST_F(CollectMode, SetUpRefusalsRepeatsAndTheBobsPhase)
{
    static const float points[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(CollectInit(nullptr, points, 3), 0);
    EXPECT_EQ(CollectInitialised, 0);
    EXPECT_EQ(CollectInit(item, points, 3), 1);
    EXPECT_EQ(CollectInit(item, points, 2), 1);
    EXPECT_EQ(CollectInit(item, points, -4), 1);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Collect: no pick-up model, no pick-ups\nINITIALISED COLLECT\nINITIALISED COLLECT\nINITIALISED COLLECT\n");
    EXPECT_EQ(CollectTotal(), 0);
    EXPECT_EQ(CollectClusterCount, 0);
    testing::internal::CaptureStderr();
    CollectDestroy();
    CollectDestroy();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DESTROYED COLLECT\n");
    EXPECT_EQ(CollectCount(), 0);

    const float player[3] = {0, 0, 0};
    CollectPhase = 6.28f;
    CollectUpdate(player);
    EXPECT_GE(CollectPhase, 0.0f);
    EXPECT_LT(CollectPhase, 6.2832f);
    EXPECT_NEAR(CollectPhase, 6.28f + 0.04f - 6.2831853f, 1e-4f);
    EXPECT_FLOAT_EQ(CollectBob[0][1], 0.25f * sinf(6.28f));
    EXPECT_FLOAT_EQ(CollectSpin[0], 0.25f * cosf(6.28f));
}

// ---------------------------------------------------------------- the scripts on the sample

struct ScriptOnSample : SampleCourseRoot {
    Course *Load(int number, int route) { return LoadCourseNumber(number, route); }
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RegisterAllEffects();
        RacersClearState();
        RacerCount = 1;
        PlayerCount = ViewCount = 1;
    }
    void TearDown() override
    {
        GameType = 0;
        RacerCount = PlayerCount = ViewCount = 0;
        FogEnabled = 0;
        SampleCourseRoot::TearDown();
    }
    static std::string Init(Course *course)
    {
        testing::internal::CaptureStderr();
        CourseScriptOf(course->courseId)->init(course);
        return testing::internal::GetCapturedStderr();
    }
};

// Each script prepares the AI data of its own route, so a course never
// races on the nodes of the one loaded before.
TEST_F(ScriptOnSample, EachInitReadsItsRoutesAIData)
{
    struct Case {
        int course, route;
        const char *file;
        int nodes;
    } cases[] = {
        {29, 0, "downhill_n114.aid", 114}, {29, 2, "downhill_2.aid", 40}, {31, 1, "loop_1.aid", 44}, {31, 3, "loop_3.aid", 40},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.course * 10 + k.route);
        Course *c = Load(k.course, k.route);
        ASSERT_NE(c, nullptr);
        c->aiPolygonCount = 7;   // what the course before left
        std::string out = Init(c);
        EXPECT_NE(out.find(std::string("Loading AI data file [kivo_art\\tracks\\shared\\") + k.file + "]\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(c->aiPolygonCount, k.nodes);
        RequestedCourseNumber = 0;   // leaving
        CourseScriptOf(k.course)->destroy(c);
        DestroyCourse(c);
    }
}

// The collect challenge's 350 points stand on the sample's two placement
// files; a short second file gives fewer points, not stale ones.
TEST_F(ScriptOnSample, TheFlyingCityTakesItsPickupsFromBothPlacementFiles)
{
    Course *c = Load(31, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->placementMatrixCounts[0], 249);
    EXPECT_EQ(c->placementMatrixCounts[1], 101);
    GameType = 36;
    // the course's dictionary holds the first and the last caustics frame
    c->textureDictionary = RwTexDictionaryCreate();
    RwTexture *frames[2] = {RwTextureCreate(nullptr), RwTextureCreate(nullptr)};
    RwTextureSetName(frames[0], "caustics.00");
    RwTextureSetName(frames[1], "caustics.31");
    for (RwTexture *t : frames)
        RwTexDictionaryAddTexture(c->textureDictionary, t);
    std::string out = Init(c);
    EXPECT_NE(out.find("INITIALISED COLLECT\n"), std::string::npos) << out;
    EXPECT_EQ(CityflyCaustics.textures[0], frames[0]);
    EXPECT_EQ(CityflyCaustics.textures[31], frames[1]);
    EXPECT_EQ(CityflyCaustics.textures[5], nullptr);
    // the pick-ups change frame every 0.1 s of frame time
    FrameSeconds = 0.06f;
    RaceOverTime = 0;
    CityflyCaustics.index = 30;
    CityflyCaustics.timer = 0.0f;
    CourseScriptOf(31)->update(c, 50);
    EXPECT_EQ(CityflyCaustics.index, 30);
    CourseScriptOf(31)->update(c, 50);
    EXPECT_EQ(CityflyCaustics.index, 31);
    EXPECT_EQ(CityflyPickupMaterial->texture, frames[1]);
    CourseScriptOf(31)->update(c, 50);
    CourseScriptOf(31)->update(c, 50);
    EXPECT_EQ(CityflyCaustics.index, 0);
    EXPECT_EQ(CityflyPickupMaterial->texture, frames[0]);
    EXPECT_EQ(CollectTotal(), 350);
    EXPECT_EQ(CollectClusterCount, 18);
    EXPECT_EQ(CityflyPickupMaterial, ClumpGetFirstMaterial(c->clumps[3]));
    static float points[400][3];
    struct Case {
        int first, second, total;
    } cases[] = {{249, 101, 350}, {300, 3, 252}, {10, 0, 10}, {0, 256, 101}};
    for (const Case &k : cases) {
        c->placementMatrixCounts[0] = k.first;
        c->placementMatrixCounts[1] = k.second;
        EXPECT_EQ(CityflyPickupPoints(c, points, 400), k.total) << k.first << " " << k.second;
    }
    c->placementMatrixCounts[0] = 249;
    c->placementMatrixCounts[1] = 101;
    testing::internal::CaptureStderr();
    CourseScriptOf(31)->destroy(c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DESTROYED COLLECT\n");
    EXPECT_EQ(CityflyPickupMaterial, nullptr);
    EXPECT_EQ(CityflyCaustics.textures[0], nullptr);   // the frames go with the course's dictionary
}

// Racer 0's flyer standing on grid slot 0 draws in the nearest pick-ups and
// takes them, one collect sound each, while the race runs; not after it.
TEST_F(ScriptOnSample, AFlyerOnTheGridCollectsTheNearestPickups)
{
    Course *c = Load(31, 1);
    ASSERT_NE(c, nullptr);
    GameType = 36;
    Init(c);
    Vehicle *v = &Vehicles[0];
    v->poseMatrices[0] = &v->poseMatrix0;
    v->poseMatrices[1] = &v->poseMatrix1;
    RwMatrixSetIdentity(&v->poseMatrix0);
    v->poseMatrix0.pos = {c->gridPositions[0][0], c->gridPositions[0][1], c->gridPositions[0][2]};
    // a camera behind the start, looking down the straight
    RwCamera *camera = RwCameraCreate();
    RwCameraSetFrame(camera, RwFrameCreate());
    RwCameraSetFarClipPlane(camera, 600.0f);
    RwV3d eye = {-2.0f, 3.0f, -60.0f};
    RwFrameTranslate(RwCameraGetFrame(camera), &eye, rwCOMBINEREPLACE);
    RaceOverTime = 0;
    int sounds = 0, before = -1;
    for (int step = 0; step < 120; step++) {
        CollectRender(camera);
        GlobalSpotEffects[3].mode = SPOT_IDLE;
        before = CollectCount();
        CourseScriptOf(31)->update(c, 50);
        int taken = CollectCount() - before;
        EXPECT_LE(taken, 1) << step;   // one at a time here: a unit apart
        sounds += GlobalSpotEffects[3].mode == SPOT_ONCE;
    }
    EXPECT_GT(CollectCount(), 2);
    EXPECT_EQ(sounds, CollectCount());
    EXPECT_EQ(Collected(), CollectCount());
    // the flight tuning of every vehicle
    EXPECT_EQ(v->cruiseHoldOff, 1);
    EXPECT_EQ(v->drivePower, 50000.0f);
    EXPECT_EQ(v->flightReserve, 50000.0f);
    EXPECT_EQ(v->pitchPower, 80.0f);
    // the race over: nothing more is taken
    int taken = CollectCount();
    RaceOverTime = 1;
    v->poseMatrix0.pos = {CollectPoints[200][0], CollectPoints[200][1], CollectPoints[200][2]};
    for (int k = 0; k < CollectClusterCount; k++)
        CollectClusters[k].visible = 1;
    CourseScriptOf(31)->update(c, 50);
    EXPECT_EQ(CollectCount(), taken);
    RaceOverTime = 0;
    RwFrameDestroy(RwCameraGetFrame(camera));
    RwCameraDestroy(camera);
    testing::internal::CaptureStderr();
    CourseScriptOf(31)->destroy(c);
    testing::internal::GetCapturedStderr();
}

TEST(CityflyHeights, RiseToFiveAtTheEndAndStartOfTheLap)
{
    const float cases[][2] = {{243.0f, 3.0f}, {241.0f, 1.0f}, {245.0f, 5.0f}, {246.0f, 1.0f},
                              {2.0f, 3.0f},   {0.0f, 5.0f},   {4.0f, 1.0f},   {100.0f, 1.0f}};
    for (const auto &k : cases)
        EXPECT_FLOAT_EQ(CityflyMinimumHeight(k[0]), k[1]) << k[0];
}

// Route 0 holds the trackside camera over its ranges of the lap; the
// texture of clump 0 scrolls a hundredth a step and wraps on the hundredth.
TEST_F(ScriptOnSample, TheFlyingCitysCameraRangesAndScrollingTexture)
{
    Course *c = Load(31, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    Views[0].followedRacer = 0;
    struct Case {
        float lap;
        float added;
    } cases[] = {{0.0f, 100.0f}, {58.9f, 100.0f}, {59.0f, 0.0f}, {114.5f, 0.0f}, {115.0f, 100.0f}, {244.9f, 100.0f},
                 {245.0f, 0.0f}};
    for (const Case &k : cases) {
        Vehicles[0].trackState.pp = k.lap;
        Views[0].tracksideTimer = 0.0f;
        CourseScriptOf(31)->update(c, 50);
        EXPECT_FLOAT_EQ(Views[0].tracksideTimer, k.added) << k.lap;
    }
    RpGeometry *g = ClumpGetFirstAtomic(c->clumps[0])->geometry;
    ASSERT_NE(g->texCoords[0], nullptr);
    CityflyUvCounter = 0;
    float u0 = g->texCoords[0][0].u;
    for (int step = 0; step < 99; step++)
        CourseScriptOf(31)->update(c, 50);
    EXPECT_NEAR(g->texCoords[0][0].u, u0 + 0.99f, 1e-3f);
    CourseScriptOf(31)->update(c, 50);
    EXPECT_NEAR(g->texCoords[0][0].u, u0, 1e-3f);
    EXPECT_EQ(CityflyUvCounter, 0);
    // a geometry without pre-lit colours scrolls all the same
    RwRGBA *lit = g->preLitLum;
    g->preLitLum = nullptr;
    CourseScriptOf(31)->update(c, 50);
    g->preLitLum = lit;
    EXPECT_NEAR(g->texCoords[0][0].u, u0 + 0.01f, 1e-3f);
    // a geometry without texture coordinates is left alone
    RwTexCoords *uv = g->texCoords[0];
    g->texCoords[0] = nullptr;
    CourseScriptOf(31)->update(c, 50);
    g->texCoords[0] = uv;
    CourseScriptOf(31)->destroy(c);
}

// The anthill: polygon 5 runs vents 0 and 1 once per view a step, polygon
// 100 none; a vent's series ends in its sound; the route flags; the slalom
// of route 2 is built once a load and freed on leaving; black fog with two
// players.
TEST_F(ScriptOnSample, TheAnthillsVentsSlalomAndFog)
{
    Course *c = Load(29, 2);
    ASSERT_NE(c, nullptr);
    ViewCount = PlayerCount = 2;
    std::string out = Init(c);
    EXPECT_NE(out.find("INITIALISED SLALOM\n"), std::string::npos) << out;
    EXPECT_EQ(c->persistentFlags[0].i, 1);
    EXPECT_EQ(SlalomGateCount, 40);
    EXPECT_EQ(FogEnabled, 1);
    EXPECT_EQ(FogType, 3);
    EXPECT_EQ(FarClipDistance, 150.0f);
    EXPECT_EQ(FogStart, 100.0f);
    for (int clump : {0, 1, 6, 7})
        EXPECT_EQ(c->clumpVisible[clump], 0) << clump;
    EXPECT_EQ(c->extraWorldVisible[2], 0);
    EXPECT_EQ(c->extraWorldVisible[3], 1);

    struct Case {
        int polygon;
        int timers[6];
    } cases[] = {{5, {2, 2, 0, 0, 0, 0}}, {100, {0, 0, 0, 0, 0, 0}}, {120, {0, 0, 2, 2, 2, 2}}};
    for (const Case &k : cases) {
        memset(AnthillVentTimer, 0, sizeof(AnthillVentTimer));
        Ants[0].trackState.currentPolygon = k.polygon;
        CourseScriptOf(29)->update(c, 50);
        for (int v = 0; v < ANTHILL_VENTS; v++)
            EXPECT_EQ(AnthillVentTimer[v], k.timers[v]) << k.polygon << " vent " << v;
    }
    // past every threshold: bursts until 30 sparks, then the sound and a rest
    memset(AnthillVentSparks, 0, sizeof(AnthillVentSparks));
    CourseSpotEffects[21].mode = SPOT_IDLE;
    AnthillVentTimer[1] = 200;
    int calls = 0;
    while (AnthillVentTimer[1] != 0 && calls < 40) {
        AnthillUpdateEmitter(c, 1);
        calls++;
        if (AnthillVentTimer[1] != 0) {
            EXPECT_EQ(c->clumpVisible[1], 1);
        }
    }
    EXPECT_GE(calls, 6);
    EXPECT_LE(calls, 31);
    EXPECT_EQ(AnthillVentSparks[1], 0);
    EXPECT_EQ(c->clumpVisible[1], 0);
    EXPECT_EQ(CourseSpotEffects[21].mode, SPOT_ONCE);

    // a restart keeps the slalom; leaving the course frees it
    RequestedCourseNumber = 29;
    testing::internal::CaptureStderr();
    CourseScriptOf(29)->destroy(c);
    CourseScriptOf(29)->init(c);
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("SLALOM"), std::string::npos) << out;
    EXPECT_EQ(SlalomInitialised, 1);
    RequestedCourseNumber = 6;
    testing::internal::CaptureStderr();
    CourseScriptOf(29)->destroy(c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DESTROYED SLALOM\n");
    EXPECT_EQ(c->persistentFlags[0].i, 0);
    EXPECT_EQ(SlalomInitialised, 0);
}

} // namespace
