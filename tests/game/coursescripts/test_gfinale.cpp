// The grand finale's script: racer 1's speed limit over the variants, the
// pads' leap and sinking, the trigger table, the boulders' launches, rolls
// and knock-downs, and its Create, restart and Destroy on the sample course.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "testutil.h"
#include "../kit/scene3d.h"

#include "kit.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/gfinale.h"
#include "frontend/endgame.h"
#include "coursescripts/torches.h"
#include "effects/effects.h"
#include "racers/antphysics.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"

#include <math.h>

#include <string>
#include <vector>

namespace {

TEST(GfinaleSpeed, TheLimitFollowsTheVariantAndTheStretch)
{
    struct Case {
        int variant;
        float l, g;
        int32_t breakawayBefore;
        float limit;
        int32_t breakawayAfter;
    } cases[] = {
        {0, 150, 1, 0, 7000, 0},   // a lead of exactly 1 is neither side
        {0, 15, 5, 0, 7700, 0},    {0, 15, -5, 0, 7700, 0},  {0, 50, 0, 0, 8050, 0},   {0, 150, 2, 0, 5950, 0},
        {0, 150, 0.5f, 0, 7700, 0}, {0, 180, 0, 0, 5250, 0}, {0, 172, 0, 0, 7000, 0},  {0, 100, 0, 0, 5250, 0},
        {1, 50, 0, 0, 8400, 0},    {1, 180, 0, 0, 5600, 0},  {1, 150, 2, 0, 5950, 0},
        {2, 50, 2, 0, 8050, 0},    {2, 50, 2.5f, 0, 7000, 0}, {2, 180, 0, 0, 5040, 0},
        {3, 50, 0, 0, 8400, 0},    {3, 180, 0, 0, 5250, 0},
        {4, 140, 2, 0, 5600, 0},   {4, 140, 0.5f, 0, 8750, 0}, {4, 140, 1, 0, 7000, 0}, {4, 140, 9, 0, 5600, 1},
        {4, 160, 2, 0, 6300, 0},   {4, 160, 0.5f, 1, 8750, 1}, {4, 160, 2, 1, 5600, 1},
        {5, 110, 6.2f, 0, 4200, 0}, {5, 110, 3.5f, 1, 6300, 1}, {5, 110, 9, 0, 6300, 1}, {5, 110, 4, 0, 6125, 0},
        {5, 0, 0, 0, 7700, 0},     {5, 25, 0, 0, 10500, 0},  {5, 40, 0, 0, 8750, 0},   {5, 90, 0, 0, 8750, 0},
        {5, 160, 0, 0, 6300, 0},   {5, 175, 0, 0, 5600, 0},  {5, 160, 0.5f, 1, 10500, 1}, {5, 160, -1, 1, 8750, 1},
        // the shared stretches, for any variant (course 34 in another game type too)
        {255, 150, 0, 0, 7000, 0}, {255, 15, 0, 0, 7700, 0}, {255, 55, 0, 0, 5250, 0}, {255, 57, 0, 0, 7000, 0},
        {255, 60, 9, 0, 7000, 0},  {255, 100, 0, 0, 5250, 0}, {255, 133, 0, 0, 8750, 0}, {255, 21, 0, 0, 7000, 0},
    };
    for (const Case &k : cases) {
        int32_t breakaway = k.breakawayBefore;
        EXPECT_FLOAT_EQ(GfinaleSpeedLimit(k.variant, k.l, k.g, &breakaway), k.limit)
            << k.variant << " L " << k.l << " G " << k.g;
        EXPECT_EQ(breakaway, k.breakawayAfter) << k.variant << " L " << k.l << " G " << k.g;
    }
}

TEST(GfinaleTriggers, OnlyVariantsOneThreeFourAndFiveHaveTables)
{
    struct Case {
        int variant;
        std::vector<int> pads;
    } cases[] = {
        {0, {}},
        {1, {67, 68, 94, 95, 96, 158, 159, 160}},
        {2, {}},
        {3, {67, 68, 158, 159, 160}},
        {4, {67, 68, 71, 72, 94, 95, 96, 158, 159, 160}},
        {5, {5, 6, 8, 9, 13, 14, 28, 29, 30, 67, 68, 71, 72}},
        {255, {}},
    };
    for (const Case &k : cases) {
        const int16_t *table = GfinaleTriggerTable(k.variant);
        std::vector<int> pads;
        for (int row = 0; table && table[row] != -1; row++) {
            pads.push_back(table[row]);
            RwV3d a, b;
            EXPECT_EQ(GfinaleSparkPoints(table[row], &a, &b), 1) << table[row];
        }
        EXPECT_EQ(pads, k.pads) << k.variant;
    }
    // pad 67's points; pad 6 keeps the positive x of its point A as the course gives it
    RwV3d a, b;
    ASSERT_EQ(GfinaleSparkPoints(67, &a, &b), 1);
    EXPECT_FLOAT_EQ(a.z, 17.2f);
    EXPECT_FLOAT_EQ(b.x, -0.7f);
    ASSERT_EQ(GfinaleSparkPoints(6, &a, &b), 1);
    EXPECT_FLOAT_EQ(a.x, 29.9f);
    EXPECT_EQ(GfinaleSparkPoints(66, &a, &b), 0);
}

int LiveEffects(int id)
{
    int n = 0;
    for (const EffectInstance &e : EffectPool)
        n += e.active && e.effectId == id;
    return n;
}

// The finale's course loaded from the sample root with two racers on foot.
struct FinaleCourse : SampleCourseRoot {
    Course *c = nullptr;
    static int inits, destroys;
    static void CountInit(void) { inits++; }
    static void CountDestroy(void) { destroys++; }
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RacersClearState();
        RacerCount = 2;
        GrandFinaleVariant = 0;
        RpRandomSeed(7);
        RegisterAllEffects();
        EffectsReset();
        inits = destroys = 0;
        GfinaleScene = {CountInit, CountDestroy};
        LoadSampleCourse(CourseDescriptionFile(34, 0));
        c = CurrentCourse;
        c->route = c->builtRoute = 0;
    }
    void TearDown() override
    {
        SampleCourseRoot::TearDown();
        EXPECT_EQ(GfinaleModule, nullptr) << "the course's Destroy frees the module";
        GfinaleScene = {};
        RacerCount = 0;
        GrandFinaleVariant = 255;
    }
    std::string Init()
    {
        testing::internal::CaptureStderr();
        InitCourse(c);
        return testing::internal::GetCapturedStderr();
    }
    void PlaceAnt(int r, RwV3d at)
    {
        Ants[r].poses[0].pos = at;
    }
};
int FinaleCourse::inits, FinaleCourse::destroys;

TEST_F(FinaleCourse, CreatePreparesTheRouteOnceAndBuildsTheScene)
{
    ASSERT_EQ(c->courseId, 34);
    std::string out = Init();
    const std::vector<std::string> lines = {
        "Initialising course number 34\n",
        "Loading AI data file [kivo_art\\tracks\\shared\\finale\\finale_0.aid]\n",
        "Number of AI polygons is 240\n",
        "Course initialisation complete\n",
    };
    EXPECT_EQ(FirstOutOfOrder(out, lines), -1) << out;
    EXPECT_EQ(out.find("Grand finale:"), std::string::npos) << out;
    EXPECT_EQ(c->aiPolygonCount, 240);
    EXPECT_EQ(c->finaleFlag, 1);
    ASSERT_NE(GfinaleModule, nullptr);
    ASSERT_NE(GfinaleBoulders, nullptr);
    EXPECT_EQ(inits, 1);
    for (int i = 0; i < GFINALE_PADS; i++)
        EXPECT_NE(GfinaleModule->pads[i], nullptr) << i;
    for (int i = 0; i < GFINALE_SWAYS; i++)
        EXPECT_NE(GfinaleModule->sways[i], nullptr) << i;
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(c->clumpVisible[i], 0) << i;
    for (int i = 0; i < GFINALE_BOULDERS; i++)
        EXPECT_EQ(GfinaleBoulders[i].clump, c->clumps[4 + i]) << i;
    EXPECT_FLOAT_EQ(GfinaleTorchPoints[5].x, c->placementMatrices[1][5].pos.x);
    // the torches: two endless flames and an emitter each
    EXPECT_EQ(TorchCount, GFINALE_TORCHES);
    EXPECT_EQ(LiveEffects(TORCH_FLAME_EFFECT), 2 * GFINALE_TORCHES);
    for (int i = 0; i < GFINALE_TORCHES; i++)
        EXPECT_NE(Torches[i].emitter, nullptr) << i;

    // a restart: no AI data, no second module, the scene stays loaded
    GfinaleModuleRecord *module = GfinaleModule;
    GfinaleModule->padTimers[3] = 7;
    FinaleBobberOffsets[3] = -2.0f;
    c->finaleFlag = 0;
    out = Init();
    EXPECT_EQ(out.find("Loading AI data file"), std::string::npos) << out;
    EXPECT_EQ(GfinaleModule, module);
    EXPECT_EQ(GfinaleModule->padTimers[3], 0);
    EXPECT_EQ(FinaleBobberOffsets[3], 0.0f);
    EXPECT_EQ(c->finaleFlag, 1);
    EXPECT_EQ(inits, 1);

    // one update: the late extra world, racer 1's limit and the tuning value
    Ants[1].trackState.pp = 150.0f;
    Ants[0].trackState.pp = 149.0f;
    FrameSeconds = 1.0f / 60.0f;
    GfinaleCourseUpdate(c, 0);
    EXPECT_EQ(c->extraWorldLate[0], 1);
    EXPECT_FLOAT_EQ(Ants[1].runForce, 7000.0f);
    EXPECT_FLOAT_EQ(Ants[1].baseRunForce, 7000.0f);
    EXPECT_FLOAT_EQ(DebugTuningValues[6], 7000.0f);
    EXPECT_GE(Ants[1].trackState.currentPolygon, 110);
    // nine crowds, one a crowd spline, standing where the update put their centres
    for (int k = 0; k < GFINALE_CROWDS; k++) {
        const Crowd &crowd = GfinaleModule->crowds[k];
        int points = RpSplineGetNumControlPoints(c->splines[k]);
        EXPECT_EQ(crowd.count, points < CROWD_MEMBERS ? points : CROWD_MEMBERS) << k;
        if (GfinaleModule->nearest[k / 3] >= 0) {
            EXPECT_EQ(memcmp(crowd.centre, GfinaleModule->crowdCentres[k], sizeof(crowd.centre)), 0) << k;
        }
    }

    // unloading frees it all once; a Destroy without a module does nothing
    GfinaleCourseDestroy(c);
    EXPECT_EQ(GfinaleModule, nullptr);
    EXPECT_EQ(GfinaleBoulders, nullptr);
    EXPECT_EQ(destroys, 1);
    GfinaleCourseDestroy(c);
    EXPECT_EQ(destroys, 1);
}

// The program's own hooks: the end-game sequence loads with the course and
// goes with it, once (the sanitizer build checks for leaks and double frees).
TEST_F(FinaleCourse, TheEndGameSequenceLoadsWithTheCourseAndGoesWithIt)
{
    GfinaleScene = {InitEndGame, DestroyEndGame};
    std::string out = Init();
    EXPECT_EQ(EndGameReady, 1) << out;
    EXPECT_EQ(FirstOutOfOrder(out, {"Initialising EndGame\n", "Initialised EndGame\n"}), -1) << out;
    Init();   // a restart keeps the loaded sequence
    EXPECT_EQ(EndGameReady, 1);
    testing::internal::CaptureStderr();
    GfinaleCourseDestroy(c);
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(EndGameReady, 0);
    EXPECT_EQ(FirstOutOfOrder(out, {"Destroying EndGame\n", "Destroyed EndGame\n"}), -1) << out;
    GfinaleCourseDestroy(c);
    EXPECT_EQ(EndGameReady, 0);
}

TEST_F(FinaleCourse, VariantsHideTheirExtraWorldsAndRaiseRacerOnesPolygon)
{
    Init();
    struct Case {
        int variant;
        int32_t visible1, visible2, polygon;
    } cases[] = {{0, 1, 1, 110}, {1, 1, 1, 110}, {2, 1, 0, 43}, {3, 1, 0, 43}, {4, 0, 0, 5}, {5, 0, 0, 5}};
    for (const Case &k : cases) {
        GrandFinaleVariant = k.variant;
        c->extraWorldVisible[1] = c->extraWorldVisible[2] = 1;
        Ants[1].trackState.currentPolygon = 5;
        GfinaleSetSpeedLimits(c);
        EXPECT_EQ(c->extraWorldVisible[1], k.visible1) << k.variant;
        EXPECT_EQ(c->extraWorldVisible[2], k.visible2) << k.variant;
        EXPECT_EQ(Ants[1].trackState.currentPolygon, k.polygon) << k.variant;
        Ants[1].trackState.currentPolygon = 150;
        GfinaleSetSpeedLimits(c);
        EXPECT_EQ(Ants[1].trackState.currentPolygon, 150) << k.variant << ": only ever raised";
    }
}

// Racer 1 on pad 67 in variant 1: sixteen sparks from B towards A, the pad
// leaps to its peak on the 14th update, falls for 16 and sinks to lie at -5
// (counter 1000 on update 110); standing on it again does nothing.
TEST_F(FinaleCourse, ATriggeredPadLeapsSparksAndSinksOncePerRace)
{
    Init();
    GrandFinaleVariant = 1;
    EffectsReset();
    GfinaleBobberUnder[1] = 67;
    FinaleBobberOffsets[67] = -0.0417f;   // dipped under racer 1
    GfinaleCheckTriggers(c, GfinaleTriggerTable(1));
    EXPECT_EQ(GfinaleModule->padTimers[67], 1);
    EXPECT_EQ(LiveEffects(33), 16);
    for (const EffectInstance &e : EffectPool) {
        if (!e.active || e.effectId != 33)
            continue;
        // on the segment from B (-0.7, 132.1, 13.1) towards A (-0.9, 132.1, 17.2), at most 124/128 of the way
        EXPECT_NEAR(e.position.y, 132.1f, 0.5f);
        EXPECT_GE(e.position.z, 13.1f - 4.1f * 4.0f / 128.0f - 0.5f);
        EXPECT_LE(e.position.z, 13.1f + 4.1f * 124.0f / 128.0f + 0.5f);
    }
    int peakUpdate = 0, sunkUpdate = 0;
    float peak = -10.0f;
    for (int u = 1; u <= 130; u++) {
        GfinaleUpdateBobbers(c);
        if (FinaleBobberOffsets[67] > peak) {
            peak = FinaleBobberOffsets[67];
            peakUpdate = u;
        }
        if (!sunkUpdate && GfinaleModule->padTimers[67] == GFINALE_SUNK)
            sunkUpdate = u;
    }
    EXPECT_EQ(peakUpdate, 14);
    EXPECT_NEAR(peak, 0.5013f, 1e-3f);
    EXPECT_EQ(sunkUpdate, 110);
    EXPECT_NEAR(FinaleBobberOffsets[67], -5.0409f, 1e-3f);
    // sunk, it carries nobody; standing on it again starts nothing
    EffectsReset();
    GfinaleBobberUnder[1] = 67;
    GfinaleCheckTriggers(c, GfinaleTriggerTable(1));
    EXPECT_EQ(GfinaleModule->padTimers[67], GFINALE_SUNK);
    EXPECT_EQ(LiveEffects(33), 0);
    // a pad that is no trigger of the variant stays
    GfinaleBobberUnder[1] = 66;
    GfinaleCheckTriggers(c, GfinaleTriggerTable(1));
    EXPECT_EQ(GfinaleModule->padTimers[66], 0);
}

// Idle pads bob; a pad under racer 0's first foot dips; a material whose
// green names no pad (200) gives no pad at all.
TEST_F(FinaleCourse, PadsUnderTheRunnersDipAndAForeignGreenIsNoPad)
{
    Init();
    RpWorld *ground = c->invisibleWorlds[0] ? c->invisibleWorlds[0] : c->world;
    ASSERT_GE(ground->matList.numMaterials, 2);
    RpMaterial *m0 = ground->matList.materials[0], *m1 = ground->matList.materials[1];
    struct Case {
        int green0, green1;
        int under0, under1;
    } cases[] = {{5, 9, 5, 9}, {200, 193, -1, 193}, {194, 0, -1, 0}};
    for (const Case &k : cases) {
        m0->color = {76, (RwUInt8)k.green0, 0, 255};
        m1->color = {76, (RwUInt8)k.green1, 0, 255};
        Ants[0].feet[0].materialIndex = 0;
        Ants[1].feet[1].materialIndex = 1;
        AnimFrameCount = 30;
        GfinaleUpdateBobbers(c);
        EXPECT_EQ(GfinaleBobberUnder[0], k.under0) << k.green0;
        EXPECT_EQ(GfinaleBobberUnder[1], k.under1) << k.green1;
        for (int i : {5, 9, 193, 0, 100}) {
            bool under = i == k.under0 || i == k.under1;
            float idle = sinf((float)(30 + 13 * i) / 9.0f) / 24.0f;
            EXPECT_FLOAT_EQ(FinaleBobberOffsets[i], under ? -0.0417f : idle) << i;
        }
    }
    // an index past the ground's material list is no pad
    Ants[0].feet[0].materialIndex = ground->matList.numMaterials + 3;
    GfinaleUpdateBobbers(c);
    EXPECT_EQ(GfinaleBobberUnder[0], -1);
}

int Rolling(void)
{
    int n = 0;
    for (int i = 0; i < GFINALE_BOULDERS; i++)
        n += GfinaleBoulders[i].state == 1;
    return n;
}

// The launch points along racer 1's lap per variant: each step gives L, then
// the latch after it and the boulders rolling.
TEST_F(FinaleCourse, BouldersLaunchAtTheirPointsOfTheLap)
{
    Init();
    struct Step {
        float l;
        int latch, rolling;
    };
    struct Case {
        int variant;
        std::vector<Step> steps;
    } cases[] = {
        {0, {{100, 0, 0}, {130, 0, 0}}},
        {2, {{80, 0, 0}, {86, 0, 0}, {87, 1, 2}, {90, 1, 2}, {91, 2, 4}, {150, 2, 4}, {80, 0, 4}}},
        {3, {{121, 0, 0}, {122, 1, 2}, {125, 2, 4}, {119, 0, 4}}},
        {4, {{87, 1, 2}, {91, 2, 4}, {120, 3, 6}, {123, 4, 6}}},   // all six rolling: the last pair is lost
        {5, {{45, 0, 0}, {46, 1, 2}, {50, 2, 4}, {122, 3, 6}, {40, 0, 6}}},
    };
    for (const Case &k : cases) {
        GrandFinaleVariant = k.variant;
        for (int i = 0; i < GFINALE_BOULDERS; i++)
            GfinaleBoulders[i].state = 0;
        GfinaleBoulderLatch = 0;
        for (const Step &s : k.steps) {
            Ants[1].trackState.pp = s.l;
            GfinaleTriggerBoulders(c);
            EXPECT_EQ(GfinaleBoulderLatch, s.latch) << k.variant << " L " << s.l;
            EXPECT_EQ(Rolling(), s.rolling) << k.variant << " L " << s.l;
        }
    }
    // variant 2 at 86: splines 13 and 14, lengths 4 and 3.5, from 5 % of the way
    GrandFinaleVariant = 2;
    for (int i = 0; i < GFINALE_BOULDERS; i++)
        GfinaleBoulders[i].state = 0;
    GfinaleBoulderLatch = 0;
    Ants[1].trackState.pp = 87.0f;
    GfinaleTriggerBoulders(c);
    EXPECT_EQ(GfinaleBoulders[0].splineIndex, 13);
    EXPECT_EQ(GfinaleBoulders[0].spline, c->splines[13]);
    EXPECT_FLOAT_EQ(GfinaleBoulders[0].length, 4.0f);
    EXPECT_FLOAT_EQ(GfinaleBoulders[0].distance, 0.2f);
    EXPECT_FLOAT_EQ(GfinaleBoulders[0].parameter, 0.05f);
    EXPECT_EQ(GfinaleBoulders[1].splineIndex, 14);
    EXPECT_FLOAT_EQ(GfinaleBoulders[1].length, 3.5f);
}

// A missing boulder path is skipped with a line; a course without the
// boulder or pad models leaves them out.
TEST_F(FinaleCourse, MissingSplinesAndClumpsAreSkippedWithALine)
{
    int clumps = c->clumpCount, splines = c->splineCount;
    c->clumpCount = 5;     // pads and the swaying object, one boulder
    c->splineCount = 13;   // no paths 13 and 14
    std::string out = Init();
    EXPECT_NE(out.find("Grand finale: no clump 5\n"), std::string::npos) << out;
    ASSERT_NE(GfinaleBoulders, nullptr);
    EXPECT_NE(GfinaleBoulders[0].clump, nullptr);
    EXPECT_EQ(GfinaleBoulders[1].clump, nullptr);
    GrandFinaleVariant = 2;
    Ants[1].trackState.pp = 87.0f;
    testing::internal::CaptureStderr();
    GfinaleTriggerBoulders(c);
    out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Grand finale: no boulder spline 13\n"), std::string::npos) << out;
    EXPECT_EQ(Rolling(), 0);
    // path 12 is there: only the boulder with a model rolls
    GfinaleLaunchBoulder(c, 3, 4.0f);
    GfinaleLaunchBoulder(c, 3, 4.0f);
    EXPECT_EQ(Rolling(), 1);
    FrameSeconds = 1.0f / 60.0f;
    GfinaleUpdateBoulders(c);
    GfinaleCourseDestroy(c);
    c->clumpCount = clumps;
    c->splineCount = splines;
}

RpSpline *Line(RwV3d from, RwV3d to)
{
    RwV3d points[8];
    for (int i = 0; i < 8; i++) {
        float t = (float)i / 7.0f;
        points[i] = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
    }
    return RpSplineCreate(8, rpSPLINETYPEOPENLOOPBSPLINE, points);
}

// The roll reads a unit tangent: the same slope speeds a boulder up alike
// on a short and a long path, and a path straight down puts the boulder on
// the path's point (not the point added to where it stood).
TEST_F(FinaleCourse, BouldersRollByTheSlopeNotThePathsLength)
{
    Init();
    RpClump *clump = c->clumps[4];
    const float t = 1.0f / 60.0f;
    float speeds[2];
    for (int k = 0; k < 2; k++) {
        float size = k ? 70.0f : 7.0f;   // the same 45-degree slope
        RpSpline *spline = Line({0, size, 0}, {size, 0, 0});
        GfinaleBoulder b = {1, clump, spline, 0.0f, 0.05f * size, 0.05f, {0, 0, 0}, size, 9};
        GfinaleRollBoulder(&b, t);
        EXPECT_NEAR(RwV3dLength(&b.tangent), 1.0f, 1e-5f);
        speeds[k] = b.speed;
        RpSplineDestroy(spline);
    }
    float v = 0.70710678f * 13.066667f * t;
    EXPECT_NEAR(speeds[0], v - v * v / 3.0f, 1e-5f);
    EXPECT_NEAR(speeds[1], speeds[0], 1e-6f);

    RpSpline *down = Line({6, 10, 0}, {6, 0, 0});
    const RwV3d five = {5, 0, 0};
    RwFrameTranslate(clump->frame, &five, rwCOMBINEREPLACE);
    GfinaleBoulder b = {1, clump, down, 0.0f, 0.5f, 0.05f, {0, 0, 0}, 10.0f, 9};
    GfinaleRollBoulder(&b, t);
    RwV3d at;
    RpSplineFindPosition(down, rpSPLINEPATHSMOOTH, 0.05f, &at, nullptr);
    EXPECT_FLOAT_EQ(clump->frame->modelling.pos.x, 6.0f);
    EXPECT_FLOAT_EQ(clump->frame->modelling.pos.y, at.y);
    // a frame that took too long leaves it where it is
    GfinaleBoulder still = b;
    GfinaleRollBoulder(&b, 0.08f);
    EXPECT_EQ(b.distance, still.distance);
    // at 95 % of the way the boulder is free again, back at the head
    b.distance = 9.49f;
    b.parameter = 0.949f;
    b.speed = 1.0f;
    GfinaleRollBoulder(&b, t);
    EXPECT_EQ(b.state, 0);
    EXPECT_FLOAT_EQ(b.parameter, 0.05f);
    EXPECT_FLOAT_EQ(b.speed, 0.0f);
    RpSplineDestroy(down);
}

// The lowest-numbered runner in reach is knocked over unless it is already
// being put back; the runners after it are not looked at.
TEST_F(FinaleCourse, ABoulderKnocksOverTheFirstRunnerInReach)
{
    Init();
    RacerCount = 3;
    RpClump *clump = c->clumps[4];
    const RwV3d centre = {10, 0, 10};
    RwFrameTranslate(clump->frame, &centre, rwCOMBINEREPLACE);
    struct Case {
        int32_t resetState1;
        float bonk1;
        int32_t wantState1, wantState2;
        float wantBonk1;
    } cases[] = {{0, 0.0f, 10, 0, 1.0f}, {0, 0.4f, 10, 0, 0.4f}, {2, 0.0f, 2, 0, 0.0f}};
    for (const Case &k : cases) {
        PlaceAnt(0, {20, 0, 10});
        PlaceAnt(1, {10.6f, 0, 10});
        PlaceAnt(2, {10.3f, 0, 10});
        for (int r = 0; r < 3; r++)
            Ants[r].resetState = 0, Ants[r].bonkTicks = 0.0f;
        Ants[1].resetState = k.resetState1;
        Ants[1].bonkTicks = k.bonk1;
        GfinaleCheckBoulderHits(clump, 0.5f);
        EXPECT_EQ(Ants[0].resetState, 0);
        EXPECT_EQ(Ants[1].resetState, k.wantState1) << k.resetState1;
        EXPECT_FLOAT_EQ(Ants[1].bonkTicks, k.wantBonk1) << k.resetState1;
        EXPECT_EQ(Ants[2].resetState, k.wantState2) << k.resetState1;
    }
    // nobody within 0.7
    PlaceAnt(1, {10.71f, 0, 10});
    PlaceAnt(2, {30, 0, 10});
    Ants[1].resetState = 0;
    GfinaleCheckBoulderHits(clump, 0.5f);
    EXPECT_EQ(Ants[1].resetState, 0);
}

// A view places and draws the pads near racer 0 at their offsets (not a
// sunk one, not one across the course) and the three swaying objects
// nearest racer 0, nearest first.
TEST_F(FinaleCourse, AViewDrawsTheNearPadsAndTheThreeNearestSwayingObjects)
{
    Init();
    const RwV3d parked = {0.0f, -100.0f, 0.0f};
    for (RpClump *clone : GfinaleModule->pads)
        RwFrameTranslate(clone->frame, &parked, rwCOMBINEREPLACE);
    for (RpClump *clone : GfinaleModule->sways)
        RwFrameTranslate(clone->frame, &parked, rwCOMBINEREPLACE);
    const RwMatrix *pads = c->placementMatrices[0], *sways = c->placementMatrices[2];
    PlaceAnt(0, pads[20].pos);
    AnimFrameCount = 40;
    GfinaleUpdateBobbers(c);
    GfinaleModule->padTimers[21] = GFINALE_SUNK;
    FinaleBobberOffsets[21] = -5.0f;
    GfinaleUpdateCrowds(c);
    RwCamera *camera = MakeCamera(640, 480);
    SetLens(camera, 0.1f, 600.0f);
    PlaceCamera(camera, {pads[20].pos.x, pads[20].pos.y + 3.0f, pads[20].pos.z - 6.0f});
    GfinaleCourseRender(c, camera);
    EXPECT_FLOAT_EQ(GfinaleModule->pads[20]->frame->modelling.pos.y, pads[20].pos.y + FinaleBobberOffsets[20]);
    EXPECT_FLOAT_EQ(GfinaleModule->pads[19]->frame->modelling.pos.x, pads[19].pos.x);
    EXPECT_FLOAT_EQ(GfinaleModule->pads[21]->frame->modelling.pos.y, -100.0f) << "sunk";
    EXPECT_FLOAT_EQ(GfinaleModule->pads[20 + GFINALE_PADS / 2]->frame->modelling.pos.y, -100.0f) << "far";
    int drawn = 0;
    float previous = -1.0f;
    for (int j = 0; j < 3; j++) {
        int i = GfinaleModule->nearest[j];
        ASSERT_GE(i, 0);
        EXPECT_EQ(GfinaleModule->marks[i], 1);
        RwV3d d = {sways[i].pos.x - pads[20].pos.x, 0.0f, sways[i].pos.z - pads[20].pos.z};
        EXPECT_GE(RwV3dLength(&d), previous) << j;
        previous = RwV3dLength(&d);
    }
    for (int i = 0; i < GFINALE_SWAYS; i++) {
        bool placed = GfinaleModule->sways[i]->frame->modelling.pos.y != -100.0f;
        EXPECT_EQ(placed, GfinaleModule->marks[i] == 1) << i;
        drawn += placed;
    }
    EXPECT_EQ(drawn, 3);
    // the crowds stand on the nearest object, which the crowd sound follows
    EXPECT_LT(fabsf(GfinaleModule->crowdCentres[0][0] - sways[GfinaleModule->nearest[0]].pos.x), 3.0f);
    DestroyCamera(camera);
}

// Racer 1's lap through variant 4's four launches with a leaping pad on the
// way: with the torches' 92 endless flames the boulders' dust and the sparks
// never fill the pool (a full pool drops effects), and no flame goes out.
TEST_F(FinaleCourse, TheBouldersDustAndSparksLeaveRoomForTheFlames)
{
    GrandFinaleVariant = 4;
    Init();
    FrameSeconds = 1.0f / 60.0f;
    int most = 0, dustSeen = 0, sparksSeen = 0;
    for (int frame = 0; frame < 400; frame++) {
        Ants[1].trackState.pp = 80.0f + 0.15f * (float)frame;
        GfinaleBobberUnder[1] = frame == 100 ? 67 : -1;
        GfinaleCourseUpdate(c, 0);
        EffectsSetUp();
        int live = 0;
        for (const EffectInstance &e : EffectPool)
            live += e.active;
        most = live > most ? live : most;
        dustSeen = LiveEffects(10) > dustSeen ? LiveEffects(10) : dustSeen;
        sparksSeen = LiveEffects(33) > sparksSeen ? LiveEffects(33) : sparksSeen;
    }
    EXPECT_GT(dustSeen, 0);
    EXPECT_EQ(sparksSeen, 16);
    EXPECT_LT(most, EFFECT_POOL_SIZE) << "dust " << dustSeen;
    EXPECT_EQ(LiveEffects(TORCH_FLAME_EFFECT), 2 * GFINALE_TORCHES);
}

// Destroy without a Create (a course that never ran its Init) does nothing.
TEST(GfinaleDestroy, WithoutCreateDoesNothing)
{
    Course course = {};
    int destroyed = 0;
    static int *count;
    count = &destroyed;
    GfinaleScene.destroyEndGame = [] { ++*count; };
    GfinaleCourseDestroy(&course);
    GfinaleCourseRender(&course, nullptr);
    GfinaleUpdateCrowds(&course);
    GfinaleLaunchBoulder(&course, 0, 4.0f);
    EXPECT_EQ(GfinaleModule, nullptr);
    EXPECT_EQ(destroyed, 0);
    GfinaleScene = {};
}

} // namespace
