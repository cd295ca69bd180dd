// The oval, monolith, city and grassy scripts on the sample courses: their
// Init steps and AI data, the oval's fog and the life of its clones, the
// monolith's crowds and stretch, the city's shaking stretches and clocks, the
// grassy windows, and missing content passed over with a line.
#include <gtest/gtest.h>

#include "scriptcourse_fixture.h"
#include "testutil.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/city.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/crowds.h"
#include "coursescripts/grassy.h"
#include "coursescripts/monolith.h"
#include "coursescripts/oval.h"
#include "coursescripts/slalom.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/viewdata.h"

#include "kit.h"
#include "kitsample.h"

#include <math.h>

#include <string>
#include <vector>

namespace {

struct WaterCourse : ScriptCourseRoot {};

// Each Init prepares its route's AI data between the course's first and last
// lines, in its own order.
TEST_F(WaterCourse, InitStepsAndAIData)
{
    struct Case {
        int number, route, polygons;
        std::vector<std::string> lines;
    } cases[] = {
        {2, 1, 44, {"Initialising course number 2\n", "Initialising Oval course\n", "setting up course length\n",
                    "reseting car lap data \n", "creating lap path data\n", "Loading AI data file [",
                    "Number of AI polygons is 44\n", "Finished making map of length 44\n", "setting morph stuff\n",
                    "Oval course Initialised \n", "Setting up ai data for course 2\n",
                    "Course initialisation complete\n"}},
        {8, 2, 40, {"Initialising course number 8\n", "inistialising Monolith course\n", "Loading AI data file [",
                    "Monolith course initialisiation finished\n", "Setting up ai data for course 8\n"}},
        {17, 0, 91, {"Initialising course number 17\n", "Loading AI data file [", "Setting up ai data for course 17\n"}},
        {28, 0, 70, {"Initialising course number 28\n", "Loading AI data file [", "Setting up slalom course\n",
                     "Finished Setting up slalom coures\n", "Finished initialising grassy course\n",
                     "Setting up ai data for course 28\n"}},
    };
    for (const Case &c : cases) {
        Course *course = Load(c.number, c.route);
        ASSERT_NE(course, nullptr) << c.number;
        course->aiPolygonCount = 7;   // the course before's
        std::string out = Init(course);
        EXPECT_EQ(FirstOutOfOrder(out, c.lines), -1) << c.number << out;
        EXPECT_EQ(course->aiPolygonCount, c.polygons) << c.number;
        EXPECT_EQ(out.find(" is missing"), std::string::npos) << out;
        EXPECT_EQ(out.find(" has no atomic"), std::string::npos) << out;
        RequestedCourseNumber = 0;
        DestroyCourse(course);
    }
}

TEST(OvalFog, LevelSetsDistanceFarClipAndPulse)
{
    struct Case {
        float level, start, farClip;
        int pulse;
    } cases[] = {{0.0f, 15.0f, 70.0f, 256}, {500.0f, 35.0f, 80.0f, 128}, {1000.0f, 55.0f, 90.0f, 0}};
    for (const Case &c : cases) {
        OvalFogFromLevel(c.level);
        EXPECT_FLOAT_EQ(FogStart, c.start) << c.level;
        EXPECT_FLOAT_EQ(FarClipDistance, c.farClip) << c.level;
        EXPECT_EQ(ScreenPulseLevel, c.pulse) << c.level;
    }
    ScreenPulseLevel = 0;
}

std::vector<void *> OvalClones(Course *course)
{
    std::vector<void *> clones;
    for (int c = 0; c < OVAL_COPIES; c++)
        clones.push_back(course->persistentFlags[OVAL_WORD_COPIES + c].p);
    for (int j = 0; j < OVAL_JUMPERS; j++)
        clones.push_back(course->persistentFlags[OVAL_WORD_JUMPERS + 3 * j + 2].p);
    return clones;
}

// The clones are built once a load, kept over route changes and restarts,
// and destroyed when the course is left or destroyed whole.
TEST_F(WaterCourse, OvalClonesLiveUntilTheCourseGoes)
{
    Course *c = Load(2, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    std::vector<void *> built = OvalClones(c);
    for (void *p : built)
        EXPECT_NE(p, nullptr);
    // route 0 to route 3: the route change's Destroy keeps them
    DestroyCourseSpecific(c);
    c->route = 3;
    Init(c);
    EXPECT_EQ(OvalClones(c), built);
    EXPECT_EQ(OvalCopiesOn, 1);
    EXPECT_EQ(OvalJumpersOn, 0);
    for (int step = 0; step < 3; step++)
        OvalCourseUpdate(c, 50);
    // another course requested: they go, once
    RequestedCourseNumber = 5;
    DestroyCourseSpecific(c);
    for (void *p : OvalClones(c))
        EXPECT_EQ(p, nullptr);
    DestroyCourseSpecific(c);   // a second Destroy finds nothing to free
    // built again; the program's end (same number) destroys the course whole
    RequestedCourseNumber = 2;
    Init(c);
    EXPECT_NE(OvalClones(c)[0], nullptr);
    c->destroying = 1;
    DestroyCourseSpecific(c);
    c->destroying = 0;
    for (void *p : OvalClones(c))
        EXPECT_EQ(p, nullptr);
}

// The jumpers' routes: fog on and rising while view 0 is beyond x = 8, two
// jumpers never on one spot; split-screen has fog but no jumpers.
TEST_F(WaterCourse, OvalJumpersKeepTheirOwnSpots)
{
    Course *c = Load(2, 1);
    ASSERT_NE(c, nullptr);
    Init(c);
    OvalFogLevel = 0.0f;
    Views[0].position.x = 20.0f;
    for (int step = 0; step < 40; step++)
        OvalCourseUpdate(c, 50);
    EXPECT_EQ(FogEnabled, 1);
    EXPECT_FLOAT_EQ(OvalFogLevel, 40 * 25.0f);
    EXPECT_EQ(FogColour[0], 149);
    EXPECT_EQ(Views[0].sunShown, 0);
    EXPECT_EQ(c->wheelSpinFlag, 1);
    std::vector<int> spots;
    for (int j = 0; j < OVAL_JUMPERS; j++) {
        int spot = c->persistentFlags[OVAL_WORD_JUMPERS + 3 * j].i;
        EXPECT_GE(spot, 0);
        EXPECT_LT(spot, OVAL_SPOTS);
        for (int other : spots)
            EXPECT_NE(spot, other) << j;
        spots.push_back(spot);
    }
    for (const float *s : {OvalJumperSpots[0], OvalJumperSpots[87]})
        EXPECT_TRUE(s[0] >= -100.5f && s[0] <= -14.4f);
    PlayerCount = 2;
    OvalCourseUpdate(c, 50);
    EXPECT_FLOAT_EQ(FogStart, 15.0f);
    EXPECT_FLOAT_EQ(FarClipDistance, 60.0f);
    PlayerCount = 1;
    // back to a route without jumpers: the fog goes
    c->route = 0;
    Init(c);
    OvalCourseUpdate(c, 50);
    EXPECT_EQ(FogEnabled, 0);
    EXPECT_EQ(ScreenPulseMode, 0);
}

// Clumps that are missing or have no atomic are reported at Init and passed
// over by every hook.
TEST_F(WaterCourse, MissingClumpsArePassedOver)
{
    struct Case {
        int number, route, keep;   // clumps kept in the course record
        int emptied;               // a clump left without atomics, or -1
        const char *line;
    } cases[] = {
        {2, 3, 3, -1, "Oval course: clump 3 is missing\n"}, {2, 1, 7, 1, "Oval course: clump 1 has no atomic\n"},
        {2, 3, 7, 5, "Oval course: clump 5 has no atomic\n"}, {8, 2, 0, -1, "Monolith course: clump 0 is missing\n"},
        {17, 0, 2, -1, "City course: clump 2 is missing\n"}, {28, 0, 7, 0, "Grassy course: clump 0 has no atomic\n"},
        {28, 0, 1, -1, "Grassy course: clump 1 is missing\n"},
    };
    RwCamera *camera = RwCameraCreate();
    for (const Case &k : cases) {
        Course *c = Load(k.number, k.route);
        ASSERT_NE(c, nullptr);
        int count = c->clumpCount;
        RpClump *emptied = nullptr, *spare = nullptr;
        if (k.emptied >= 0) {
            emptied = c->clumps[k.emptied];
            spare = c->clumps[k.emptied] = RpClumpCreate();
        }
        if (k.keep < count)
            c->clumpCount = k.keep;
        std::string out = Init(c);
        EXPECT_NE(out.find(k.line), std::string::npos) << k.number << out;
        for (int step = 0; step < 5; step++)
            CourseScriptOf(c->courseId)->update(c, 50);
        CourseScriptOf(c->courseId)->render(c, camera);
        c->clumpCount = count;
        if (emptied) {
            RpClumpDestroy(spare);
            c->clumps[k.emptied] = emptied;
        }
        RequestedCourseNumber = 0;
        DestroyCourse(c);
    }
    RwCameraDestroy(camera);
}

// Monolith: missing splines leave empty crowds (with a line); the stretch
// swings through zero without a NaN in the monolith's frame; a frame of a
// second or more does not move it; an unknown route is reported.
TEST_F(WaterCourse, MonolithCrowdsAndStretch)
{
    Course *c = Load(8, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->splineCount, 4);
    c->splineCount = 2;
    std::string out = Init(c);
    EXPECT_NE(out.find("Monolith course: no spline 2, crowd 2 stays empty\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Monolith course: no spline 3, crowd 3 stays empty\n"), std::string::npos) << out;
    c->splineCount = 4;
    for (int i = 0; i < MONOLITH_CROWDS; i++)
        ASSERT_NE(MonolithCrowds[i], nullptr);
    EXPECT_EQ(MonolithCrowds[0]->count, 16);
    EXPECT_EQ(MonolithCrowds[2]->count, 0);
    EXPECT_EQ(MonolithCrowds[3]->radius, 0.0f);
    EXPECT_EQ(c->extraWorldVisible[1], 1);
    EXPECT_EQ(c->extraWorldVisible[3], 0);
    EXPECT_EQ(c->clumpVisible[0], 0);
    // s from 0.5 downwards at a unit a second: zero after 30 steps
    for (int step = 0; step < 60; step++) {
        MonolithCourseUpdate(c, 50);
        const RwMatrix *m = RwFrameGetLTM(c->clumps[0]->frame);
        const float *f = &m->right.x;
        for (int k = 0; k < 16; k++)
            ASSERT_TRUE(isfinite(f[k])) << step;
    }
    EXPECT_NEAR(MonolithStretch.scale[1], -0.5f, 1e-4f);
    FrameSeconds = 1.0f;
    MonolithCourseUpdate(c, 50);
    EXPECT_NEAR(MonolithStretch.scale[1], -0.5f, 1e-4f);
    FrameSeconds = 1.0f / 60.0f;
    c->route = 4;
    out = Init(c);
    EXPECT_NE(out.find("MONOLITH COURSE ERROR: no such route as 4\n"), std::string::npos) << out;
    RequestedCourseNumber = 0;
    DestroyCourse(c);
    for (int i = 0; i < MONOLITH_CROWDS; i++)
        EXPECT_EQ(MonolithCrowds[i], nullptr);
}

// City route 0 shakes the camera in its stretches of the lap; its clocks fold
// by their periods.
TEST_F(WaterCourse, CityShakesInItsStretches)
{
    Course *c = Load(17, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    EXPECT_EQ(c->clumpCullBack[1], 1);
    EXPECT_EQ(c->clumpLate[3], 1);
    EXPECT_EQ(c->clumpVisible[4], 0);
    EXPECT_EQ(c->extraWorldVisible[2], 1);
    EXPECT_EQ(c->extraWorldVisible[3], 0);
    struct Case {
        float lp;
        bool shakes;
    } cases[] = {{8.5f, true}, {70.0f, true}, {90.0f, true}, {9.0f, false}, {50.0f, false}, {86.0f, false}};
    Views[0].followedRacer = 0;
    for (const Case &k : cases) {
        Ants[0].trackState.pp = k.lp;
        Views[0].tracksideTimer = 0.0f;
        CityCourseUpdate(c, 50);
        EXPECT_FLOAT_EQ(Views[0].tracksideTimer, k.shakes ? 100.0f : 0.0f) << k.lp;
    }
    const float period = 128.0f * 6.28318530718f;
    CityOrbitTime = period - 0.1f;
    CityCourseUpdate(c, 60);
    EXPECT_LT(CityOrbitTime, 1.0f);
    EXPECT_GE(CityOrbitTime, 0.0f);
    EXPECT_GE(CityOrbitAngle, 0.0f);
    EXPECT_LT(CityOrbitAngle, 360.0f);
}

// Grassy route 0: polygon 15 scrolls clump 0 and shows it, 20 wakes the
// creatures, 69 does neither; the shake's amplitude falls to none at 65 units.
TEST_F(WaterCourse, GrassyWindows)
{
    Course *c = Load(28, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    RpGeometry *g = c->clumps[0]->atomics->geometry;
    ASSERT_NE(g->texCoords[0], nullptr);
    struct Case {
        int polygon;
        bool scrolls, creatures;
    } cases[] = {{15, true, false}, {20, false, true}, {69, false, false}, {10, true, false}, {68, false, true}};
    for (const Case &k : cases) {
        Ants[0].trackState.currentPolygon = k.polygon;
        float u = g->texCoords[0][0].u;
        GrassyCourseUpdate(c, 50);
        EXPECT_NEAR(g->texCoords[0][0].u, k.scrolls ? u - 0.015f : u, 1e-5f) << k.polygon;
        EXPECT_EQ(c->clumpVisible[0], k.scrolls ? 1 : 0) << k.polygon;
        EXPECT_EQ(c->clumpVisible[1], k.creatures ? 1 : 0) << k.polygon;
        EXPECT_EQ(c->clumpVisible[2], k.creatures ? 1 : 0) << k.polygon;
    }
    struct Shake {
        float distance, amplitude;
        bool starts;
    } shakes[] = {{50.0f, 1.0f, true}, {35.0f, 2.0f, true}, {65.0f, 0.0f, false}, {80.0f, 0.0f, false}};
    Ants[0].trackState.currentPolygon = 30;
    for (const Shake &s : shakes) {
        Views[0].shakeActive = 0;
        Views[0].shakeAmplitude = 0.0f;
        Ants[0].poses[0].pos = {GrassyPlace1[0] + s.distance, 0.0f, GrassyPlace1[2]};
        GrassyCourseUpdate(c, 50);
        EXPECT_EQ(Views[0].shakeActive, s.starts ? 1 : 0) << s.distance;
        EXPECT_NEAR(Views[0].shakeAmplitude, s.amplitude, 1e-5f) << s.distance;
    }
    // a geometry without texture coordinates is not scrolled
    RpGeometry *bare = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS);
    RpClump *clump = KitSampleSingleAtomicClump(bare);
    RpGeometryDestroy(bare);
    EXPECT_EQ(ScrollGeometryUV(clump, 0.1f, 0.0f), 0);
    EXPECT_EQ(ScrollGeometryUV(nullptr, 0.1f, 0.0f), 0);
    EXPECT_EQ(ScrollGeometryUV(c->clumps[0], 0.0f, 0.0f), 1);
    RpClumpDestroy(clump);
}

// The slalom is built from the route's AI polygons once a load or route
// change, on every route; only route 0 counts the gates racer 0's ant runs
// past; Destroy tears it down.
TEST_F(WaterCourse, GrassySlalomCountsOnRouteZero)
{
    struct Case {
        int route;
        int missed;   // after the ant runs past gate 10 without entering it
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case &k : cases) {
        Course *c = Load(28, k.route);
        ASSERT_NE(c, nullptr);
        std::string first = Init(c);
        std::string restart = Init(c);
        const std::vector<std::string> lines = {"Setting up slalom course\n", "INITIALISED SLALOM\n",
                                                "Finished Setting up slalom coures\n"};
        EXPECT_EQ(FirstOutOfOrder(first, lines), -1) << k.route << first;
        EXPECT_EQ(restart.find("INITIALISED SLALOM"), std::string::npos) << k.route << restart;
        EXPECT_EQ(SlalomInitialised, 1) << k.route;
        EXPECT_EQ(SlalomGateCount, c->aiPolygonCount) << k.route;
        SlalomReset();
        Ants[0].trackState.currentPolygon = 11;
        Ants[0].trackState.pp = 11.5f;
        GrassyCourseUpdate(c, 50);
        EXPECT_EQ(SlalomGetGatesMissed(), k.missed) << k.route;
        GrassyCourseDestroy(c);
        EXPECT_EQ(SlalomInitialised, 0) << k.route;
        EXPECT_EQ(c->persistentFlags[GRASSY_WORD_SET_UP].i, 0) << k.route;
        GrassyCourseDestroy(c);   // nothing left to tear down
        RequestedCourseNumber = 0;
        DestroyCourse(c);
    }
}

} // namespace
