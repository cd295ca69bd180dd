// The hazard courses' scripts: the dung balls' slope physics and the
// computer drivers' dodging, the outcrop's creatures over course changes, the
// pond's catches and cameras, the trees' nuts and flyers, and which route's
// AI data each script prepares and when.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "testutil.h"

#include "kit.h"

#include "effects/effects.h"
#include "course/aidata.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/dung.h"
#include "coursescripts/outcrop.h"
#include "coursescripts/pond.h"
#include "coursescripts/scripthelpers.h"
#include "coursescripts/spiders.h"
#include "coursescripts/swarms.h"
#include "coursescripts/torches.h"
#include "coursescripts/tree1.h"
#include "coursescripts/tree2.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "base/soundcontrol.h"
#include "shell/racersounds.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- dung ball harness

// A straight spline of 13 points falling 12 over 120: its kit tangent is the
// rate along the whole spline, (120, -12), while the slope's unit direction
// has y = -12 / |(120, -12)|.
struct DungSlope : ::testing::Test {
    RpSpline *spline = nullptr;
    float unitY = -12.0f / sqrtf(120.0f * 120.0f + 12.0f * 12.0f);
    void SetUp() override
    {
        RwV3d points[13];
        for (int i = 0; i < 13; i++)
            points[i] = {10.0f * (float)i, 12.0f - (float)i, 0.0f};
        spline = RpSplineCreate(13, rpSPLINETYPEOPENLOOPBSPLINE, points);
        ASSERT_NE(spline, nullptr);
        DungSlopeFactor = 980.0f / -75.0f;
    }
    void TearDown() override { RpSplineDestroy(spline); }
    DungBall Ball(float t, float d, float v)
    {
        DungBall ball = {};
        ball.spline = spline;
        ball.t = t, ball.d = d, ball.v = v;
        ball.rolling = ball.shown = 1;
        return ball;
    }
};

TEST_F(DungSlope, TheSpeedFollowsGravityAlongTheUnitSlope)
{
    struct Case {
        float t, d, v, dt;
    } cases[] = {
        {0.2f, 4.0f, 0.0f, 1.0f / 30.0f}, {0.5f, 10.0f, 3.0f, 1.0f / 60.0f}, {0.8f, 16.0f, 9.5f, 0.05f},
        {0.3f, 6.0f, -2.0f, 0.07f},       {0.01f, 0.2f, 4.0f, 1.0f / 30.0f},   // pinned at 0.05, d = 1
    };
    for (const Case &k : cases) {
        DungBall ball = Ball(k.t, k.d, k.v);
        DungRollBall(&ball, k.dt);
        float d0 = k.t <= 0.05f ? 1.0f : k.d;
        float v1 = k.v + DungSlopeFactor * unitY * k.dt;
        EXPECT_NEAR(ball.tangent.y, unitY, 1e-4f) << k.t;
        EXPECT_NEAR(ball.v, v1, 1e-4f) << k.t;
        EXPECT_NEAR(ball.d, d0 + (k.v + v1) * 0.5f * k.dt, 1e-4f) << k.t;
        EXPECT_NEAR(ball.t, ball.d / 20.0f, 1e-6f) << k.t;
        EXPECT_EQ(ball.rolling, 1) << k.t;
    }
    // a frame longer than 0.07 s leaves the ball where it was
    DungBall still = Ball(0.4f, 8.0f, 5.0f);
    DungRollBall(&still, 0.08f);
    EXPECT_EQ(still.t, 0.4f);
    EXPECT_EQ(still.d, 8.0f);
    EXPECT_EQ(still.v, 5.0f);
}

TEST_F(DungSlope, TheCuesOpenInTheirWindows)
{
    DungSlopeFactor = 0.0f;   // the ball keeps its distance
    struct Case {
        float t;
        int start, end;
    } cases[] = {{0.03f, 1, 0}, {0.055f, 1, 0}, {0.06f, 1, 0}, {0.07f, 0, 0}, {0.5f, 0, 0},
                 {0.93f, 0, 0}, {0.945f, 0, 1},  {0.955f, 0, 1}, {0.97f, 0, 0}};
    for (const Case &k : cases) {
        DungBall ball = Ball(k.t, k.t * 20.0f, 0.0f);
        DungRollBall(&ball, 1.0f / 30.0f);
        EXPECT_EQ(ball.startCue, k.start) << k.t;
        EXPECT_EQ(ball.endCue, k.end) << k.t;
    }
}

// Rolling from the top the ball gathers speed down the slope and stops
// rolling at the spline's end, still shown, without running away past it.
TEST_F(DungSlope, TheBallStopsAtTheSplinesEnd)
{
    DungBall ball = Ball(0.0f, 0.0f, 0.0f);
    int steps = 0;
    while (ball.rolling && steps < 100000) {
        DungRollBall(&ball, 1.0f / 30.0f);
        steps++;
    }
    EXPECT_EQ(ball.rolling, 0);
    EXPECT_EQ(ball.shown, 1);
    EXPECT_GE(ball.t, 1.0f);
    EXPECT_LT(ball.t, 1.2f);
    // with the unit slope: v^2 = 2 g |ty| s over the 19 units run from d = 1
    EXPECT_NEAR(ball.v, sqrtf(2.0f * -DungSlopeFactor * -unitY * (ball.d - 1.0f)), 0.05f * ball.v);
    EXPECT_LT(steps, 600);
}

// ---------------------------------------------------------------- sample courses

struct HazardCourse : SampleCourseRoot {
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RacersClearState();
        RacerCount = 8;
        FrameSeconds = 1.0f / 30.0f;
        RegisterAllEffects();
        memset(EffectPool, 0, sizeof(EffectPool));
        EffectsReset();
        for (int i = 0; i < 8; i++)
            Park(i, {500.0f + 10.0f * (float)i, 50.0f, 500.0f});
    }
    void TearDown() override
    {
        SampleCourseRoot::TearDown();
        RacerCount = 0;
        ViewCount = 0;
        RequestedCourseNumber = 0;
    }
    Course *Load(int number, int route) { return LoadRequestedCourse(number, route); }
    static std::string Init(Course *course) { return InitCourseLog(course); }
    static void Park(int racer, RwV3d at) { VehicleCurrentPose(&Vehicles[racer])->pos = at; }
    static void Update(Course *course, int times)
    {
        for (int i = 0; i < times; i++)
            CourseScriptOf(course->courseId)->update(course, 100);
    }
};

// Which route's AI data each script prepares, and whether a restart prepares it again.
TEST_F(HazardCourse, EachScriptPreparesItsRoutesAIData)
{
    struct Case {
        int course, route;
        int dataRoute;           // the AI data file read
        const char *firstLine;   // the preparation's first line, or null when quiet
        bool everyRace;
    } cases[] = {
        {15, 2, 2, "setting up lap length data\n", true}, {9, 1, 1, nullptr, true},
        {33, 3, 3, nullptr, true},                        {3, 2, 0, "setting up course length\n", false},
        {19, 1, 0, "setting up course length\n", false}, {20, 3, 0, "setting up course length\n", false},
        {21, 0, 0, "setting up course length\n", false},
    };
    for (const Case &k : cases) {
        Course *c = Load(k.course, k.route);
        ASSERT_NE(c, nullptr) << k.course;
        char file[96];
        snprintf(file, sizeof(file), "Loading AI data file [kivo_art\\tracks\\shared\\loop_%d.aid]\n", k.dataRoute);
        char opening[64];
        snprintf(opening, sizeof(opening), "Initialising course number %d\n", k.course);
        std::string out = Init(c);
        EXPECT_EQ(FirstOutOfOrder(out, {opening, file}), -1) << k.course << out;
        EXPECT_EQ(out.find("creating lap path data") != std::string::npos, k.firstLine != nullptr) << k.course;
        if (k.firstLine) {
            EXPECT_NE(out.find(k.firstLine), std::string::npos) << k.course << out;
        } else {
            EXPECT_EQ(out.find("setting up"), std::string::npos) << k.course << out;
        }
        EXPECT_GT(c->aiPolygonCount, 0) << k.course;
        // a restart: the trees keep what their first race prepared
        std::string again = Init(c);
        EXPECT_EQ(again.find("Loading AI data file [") != std::string::npos, k.everyRace) << k.course << again;
        DestroyCourse(c);
    }
}

// Dung, outcrop, pond and the first tree course each keep one swarm from
// their first race until the course goes.
TEST_F(HazardCourse, TheHazardCoursesKeepOneSwarm)
{
    struct Case {
        int course, insects;
        RwV3d centre;
    } cases[] = {{15, 15, {-52.0f, 0.0f, 25.8f}}, {9, 10, {55.5f, 8.9f, -31.7f}},
                 {33, 20, {100.5f, 4.0f, 44.9f}}, {3, 15, {72.76f, -0.7f, 59.65f}}};
    for (const Case &k : cases) {
        Course *c = Load(k.course, 1);
        ASSERT_NE(c, nullptr);
        Init(c);
        Init(c);   // a restart keeps it
        ASSERT_EQ(SwarmCount, 1) << k.course;
        int live = 0;
        for (const Swarm &s : Swarms)
            if (s.insects) {
                live++;
                EXPECT_EQ(s.count, k.insects) << k.course;
                EXPECT_NEAR(s.centre.x, k.centre.x, 1e-3f) << k.course;
                EXPECT_NEAR(s.centre.z, k.centre.z, 1e-3f) << k.course;
            }
        EXPECT_EQ(live, 1) << k.course;
        Update(c, 2);
        RequestedCourseNumber = 1;
        DestroyCourse(c);
        EXPECT_EQ(SwarmCount, 0) << k.course;
    }
}

TEST_F(HazardCourse, DungRoutesSetTheirWorldsAndHideTheClumps)
{
    struct Case {
        int route, world1, world2;
        bool rolls;
    } cases[] = {{0, 1, 0, true}, {1, 0, 1, true}, {2, 1, 0, false}, {3, 0, 1, false}};
    for (const Case &k : cases) {
        Course *c = Load(15, k.route);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->clumpCount, 9);
        Init(c);
        EXPECT_EQ(c->extraWorldVisible[1], k.world1) << k.route;
        EXPECT_EQ(c->extraWorldVisible[2], k.world2) << k.route;
        for (int i = 0; i < c->clumpCount; i++)
            EXPECT_EQ(c->clumpVisible[i], 0) << k.route << " " << i;
        ASSERT_NE(DungBalls(), nullptr);
        EXPECT_NEAR(DungSlopeFactor, -13.0667f, 1e-3f);
        Update(c, 3);
        EXPECT_EQ(DungBalls()[0].rolling == 1, k.rolls) << k.route;
        if (k.rolls) {
            EXPECT_GT(DungBalls()[0].t, 0.05f);
            EXPECT_EQ(DungBalls()[1].rolling, 0);   // until ball 0 passes 0.3
        }
        DestroyCourse(c);
        EXPECT_EQ(DungBalls(), nullptr);
    }
}

// The balls run down the sample's downhill splines one after the other and
// stop at their ends; a ball whose spline the course lacks stays out.
TEST_F(HazardCourse, DungBallsRollInTurnAndStop)
{
    Course *c = Load(15, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    DungBall *balls = DungBalls();
    ASSERT_NE(balls, nullptr);
    for (int k = 0; k < DUNG_BALLS; k++) {
        ASSERT_NE(balls[k].clump, nullptr) << k;
        ASSERT_NE(balls[k].spline, nullptr) << k;
    }
    int updates = 0;
    while (balls[0].t <= 0.3f && updates < 2000) {
        EXPECT_EQ(balls[1].rolling, 0);
        Update(c, 1);
        updates++;
    }
    Update(c, 1);
    EXPECT_EQ(balls[1].rolling, 1);
    Update(c, 3000);
    for (int k = 0; k < DUNG_BALLS; k++) {
        EXPECT_EQ(balls[k].rolling, 0) << k;
        EXPECT_EQ(balls[k].shown, 1) << k;
        EXPECT_GE(balls[k].t, 1.0f) << k;
        EXPECT_LT(balls[k].t, 1.2f) << k;
    }
    // the next race rolls them again from the top
    Init(c);
    EXPECT_EQ(balls[2].t, 0.0f);
    Update(c, 1);
    EXPECT_EQ(balls[0].rolling, 1);
    DestroyCourse(c);

    c = Load(15, 0);
    ASSERT_NE(c, nullptr);
    int splines = c->splineCount;
    c->splineCount = 1;
    Init(c);
    c->splineCount = splines;   // the course still frees them all
    ASSERT_NE(DungBalls(), nullptr);
    EXPECT_EQ(DungBalls()[1].spline, nullptr);
    EXPECT_EQ(DungBalls()[1].clump, nullptr);
    Update(c, 400);
    EXPECT_EQ(DungBalls()[2].rolling, 0);
}

TEST_F(HazardCourse, DungSteersTheComputerDrivers)
{
    Course *c = Load(15, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    c->aiPoints[58][0] = 7.0f, c->aiPoints[58][1] = 8.0f, c->aiPoints[58][2] = 9.0f;
    struct Case {
        int route, node, polygons, gameType;
        int lane;          // trait L after the call
        bool aimsAt58;     // the target becomes polygon 58's point
    } cases[] = {
        {1, 95, 120, 0, 192, false}, {1, 105, 120, 0, 64, false}, {1, 50, 120, 0, 128, false},
        {1, 95, 120, 10, 192, false}, {3, 50, 120, 0, 7, true},   {3, 50, 58, 0, 7, false},
        {3, 47, 120, 0, 7, false},  {2, 50, 120, 0, 7, false},
    };
    for (const Case &k : cases) {
        c->route = k.route;
        c->aiPolygonCount = k.polygons;
        GameType = k.gameType;
        AIDriverState ai = {};
        ai.lookAhead[1] = (uint8_t)k.node;
        ai.traitL = 7;
        ai.target[0] = -1.0f;
        RwMatrix pose;
        RwMatrixSetIdentity(&pose);
        TrackState track = {};
        RunCourseAI(c, &ai, &pose, &track);
        EXPECT_EQ(ai.traitL, k.lane) << k.route << " " << k.node;
        EXPECT_EQ(ai.target[0], k.aimsAt58 ? 7.0f : -1.0f) << k.route << " " << k.node;
    }
    GameType = 0;
    c->route = 5;
    AIDriverState ai = {};
    RwMatrix pose;
    TrackState track = {};
    testing::internal::CaptureStderr();
    RunCourseAI(c, &ai, &pose, &track);
    RunCourseAI(c, &ai, &pose, &track);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Dung has no routenum [5]\nDung has no routenum [5]\n");
}

// ---------------------------------------------------------------- outcrop

TEST_F(HazardCourse, OutcropRoutesSwitchTheirClumps)
{
    struct Case {
        int route;
        int shown[10];   // clumps 0-9; 7 untouched
    } cases[] = {
        {0, {1, 0, 0, 0, 7, 7, 0, 1, 7, 0}}, {1, {1, 0, 0, 0, 7, 7, 1, 0, 7, 0}},
        {2, {0, 1, 1, 1, 7, 7, 1, 0, 7, 0}}, {3, {0, 0, 1, 1, 7, 7, 0, 1, 7, 1}},
    };
    for (const Case &k : cases) {
        Course *c = Load(9, k.route);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->clumpCount, 10);
        std::string out = Init(c);
        EXPECT_EQ(FirstOutOfOrder(out, {"Initialising Outcrop course\n", "Finished Initialising Outcrop course\n"}), -1)
            << out;
        for (int i = 0; i < 10; i++) {
            if (i == 4 || i == 5) {
                EXPECT_EQ(c->clumpVisible[i], 0) << k.route << " " << i;   // drawn by the script
            } else if (k.shown[i] != 7) {
                EXPECT_EQ(c->clumpVisible[i], k.shown[i]) << k.route << " " << i;
            }
        }
        Update(c, 5);
        DestroyCourse(c);
    }
}

// The creatures' main hierarchies belong to their clumps' frames: leaving the
// course frees only the sub-hierarchies, and the clumps free the rest (under
// the sanitizers a second free of either aborts); a route change keeps them.
TEST_F(HazardCourse, OutcropCreaturesSurviveRouteChangesAndLeaveCleanly)
{
    Course *c = Load(9, 2);
    ASSERT_NE(c, nullptr);
    Init(c);
    RpHAnimHierarchy *main0 = OutcropCreatureHierarchy(0, 0), *sub0 = OutcropCreatureHierarchy(0, 1);
    ASSERT_NE(main0, nullptr);
    ASSERT_NE(sub0, nullptr);
    ASSERT_NE(OutcropCreatureHierarchy(1, 1), nullptr);
    EXPECT_EQ(main0->parentFrame->hierarchy, main0);
    // a fast car beside creature 0 sets it lunging
    Park(0, {79.0f, 16.0f, 24.0f});
    Vehicles[0].speed = 2000.0f;
    CourseSpotEffects[20].mode = SPOT_IDLE;
    Update(c, 30);
    // its roar comes from the first of the puffs round its puff point
    EXPECT_EQ(CourseSpotEffects[20].mode, SPOT_ONCE);
    EXPECT_NEAR(CourseSpotEffects[20].position[0], 77.0f, 0.1f);
    EXPECT_NEAR(CourseSpotEffects[20].position[1], 13.5f, 0.001f);
    EXPECT_NEAR(CourseSpotEffects[20].position[2], 23.0f, 0.1f);
    Park(0, {500.0f, 50.0f, 500.0f});
    Update(c, 60);

    // a route change destroys the course's own part and builds it again: nothing set up twice
    DestroyCourseSpecific(c);
    c->route = 3;
    std::string out = Init(c);
    EXPECT_EQ(out.find("has no animation"), std::string::npos) << out;
    EXPECT_EQ(OutcropCreatureHierarchy(0, 0), main0);
    EXPECT_EQ(OutcropCreatureHierarchy(0, 1), sub0);
    Update(c, 30);

    // leaving for another course
    RequestedCourseNumber = 1;
    DestroyCourse(c);
    EXPECT_EQ(OutcropCreatureHierarchy(0, 1), nullptr);
    EXPECT_EQ(OutcropCreatureHierarchy(1, 1), nullptr);
    c = Load(1, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    DestroyCourse(c);

    // the program ending on the outcrop gives everything back too
    c = Load(9, 1);
    ASSERT_NE(c, nullptr);
    Init(c);
    ASSERT_NE(OutcropCreatureHierarchy(1, 1), nullptr);
    RequestedCourseNumber = 9;
    DestroyCourse(c);
    EXPECT_EQ(OutcropCreatureHierarchy(1, 1), nullptr);
}

TEST_F(HazardCourse, OutcropCreaturesWithoutTheirAnimationsStayIdle)
{
    Course *c = Load(9, 3);
    ASSERT_NE(c, nullptr);
    c->creatureAnimCount = 3;
    std::string out = Init(c);
    EXPECT_NE(out.find("Outcrop creature 0 has no animation\n"), std::string::npos) << out;
    EXPECT_EQ(OutcropCreatureHierarchy(0, 0), nullptr);
    EXPECT_EQ(OutcropCreatureHierarchy(1, 1), nullptr);
    Park(0, {79.0f, 16.0f, 24.0f});
    Vehicles[0].speed = 2000.0f;
    Update(c, 20);
    c->creatureAnimCount = 4;
}

// ---------------------------------------------------------------- pond

// A racer caught by creature 0 and then by creature 1 gets its own view back
// once they let go, not the first creature's.
TEST_F(HazardCourse, PondCatchesGiveTheViewBackWhenTheCreaturesLetGo)
{
    Course *c = Load(33, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->clumpCount, 22);
    Init(c);
    ViewCount = 1;
    Views[0].mode = 1;
    Park(0, {56.1f, -2.7f, -116.8f});   // creature 0's point
    Update(c, 1);
    EXPECT_EQ(PondCreatureState(0), 1);
    EXPECT_EQ(Views[0].mode, 100);
    Park(0, {16.9f, -2.6f, -96.9f});    // creature 1's point
    Update(c, 1);
    EXPECT_EQ(PondCreatureState(1), 1);
    EXPECT_EQ(Views[0].mode, 101);
    Park(0, {500.0f, 50.0f, 500.0f});
    int sawHold = 0;
    for (int i = 0; i < 200 && (PondCreatureState(0) || PondCreatureState(1)); i++) {
        Update(c, 1);
        sawHold |= PondCreatureState(0) == 2;
    }
    EXPECT_TRUE(sawHold);
    EXPECT_EQ(PondCreatureState(0), 0);
    EXPECT_EQ(PondCreatureState(1), 0);
    EXPECT_EQ(Views[0].mode, 1);

    // the other points only slow the cars
    Vehicles[1].velocity[0] = 100.0f;
    Park(1, {69.8f, -2.7f, -80.3f});
    Update(c, 1);
    EXPECT_FLOAT_EQ(Vehicles[1].velocity[0], 90.0f);
}

TEST_F(HazardCourse, PondRoutesShowOneExtraWorld)
{
    for (int route = 0; route < 4; route++) {
        Course *c = Load(33, route);
        ASSERT_NE(c, nullptr);
        Init(c);
        for (int w = 2; w <= 5; w++)
            EXPECT_EQ(c->extraWorldVisible[w], w == 2 + route) << route << " " << w;
        for (int i = 0; i < 22; i++)
            EXPECT_EQ(c->clumpVisible[i], 0) << i;
        DestroyCourse(c);
    }
}

// ---------------------------------------------------------------- trees

TEST_F(HazardCourse, TreeNutsWithoutTheirSplinesOrShadowTextureKeepGoing)
{
    for (int number : {19, 20}) {
        Course *c = Load(number, 0);
        ASSERT_NE(c, nullptr);
        int splines = c->splineCount;
        c->splineCount = 1;   // most of the nuts' and flyers' splines are missing
        std::string out = Init(c);
        c->splineCount = splines;   // the course still frees them all
        if (!c->textureDictionary || !RwTexDictionaryFindNamedTexture(c->textureDictionary, "ShadowNut")) {
            EXPECT_NE(out.find("ERROR: Unable to create ShadowNut texture\n"), std::string::npos) << number << out;
        }
        Update(c, 200);
        DestroyCourse(c);
    }
    Course *c = Load(19, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    const Tree1NutState *nuts = Tree1Nuts();
    ASSERT_NE(nuts, nullptr);
    EXPECT_EQ(nuts[1].spline, 2);
    EXPECT_EQ(nuts[2].tilt, 90.0f);
    // fastest near the ends: one spline takes 1 / about 0.015 a step
    int updates = 0;
    while (Tree1Nuts()[0].spline == 0 && updates < 200) {
        Update(c, 1);
        updates++;
    }
    nuts = Tree1Nuts();   // a snapshot
    EXPECT_EQ(nuts[0].spline, 1);
    EXPECT_GT(updates, 50);
    EXPECT_LT(updates, 80);
    ASSERT_NE(nuts[0].frame, nullptr);
    EXPECT_NE(RwFrameGetMatrix(nuts[0].frame)->pos.x, 0.0f);
}

TEST_F(HazardCourse, TreeFlyersGoRoundTheirClosedSplines)
{
    Course *c = Load(20, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    EXPECT_FLOAT_EQ(Tree2FlyerParameter(2), 0.7f);
    Update(c, 1600);   // 0.7 + 1600 x 0.0002 passes 1
    EXPECT_GE(Tree2FlyerParameter(2), 0.0f);
    EXPECT_LT(Tree2FlyerParameter(2), 0.1f);
}

// ---------------------------------------------------------------- spiders

TEST(SpiderHeading, TurnsTowardsTheCarEvenStraightAcross)
{
    struct Case {
        RwV3d car;
        float heading;
    } cases[] = {
        {{0, 0, 10}, 0.0f},   {{10, 0, 0}, 90.0f},   {{-10, 0, 0}, 269.0f},   // "359 when negative"
        {{0, 0, -10}, 180.0f}, {{10, 0, 10}, 45.0f}, {{0, 5, 0}, 0.0f},       // straight below
        {{-10, 0, -10}, 225.0f}, {{-10, 0, 10}, 314.0f}, {{10, 0, -10}, 135.0f},
    };
    const RwV3d spider = {0, 0, 0};
    for (const Case &k : cases) {
        float h = SpidersHeadingTo(&spider, &k.car);
        EXPECT_FALSE(isnan(h)) << k.car.x << " " << k.car.z;
        EXPECT_NEAR(h, k.heading, 1e-3f) << k.car.x << " " << k.car.z;
    }
}

TEST_F(HazardCourse, SpidersEndTheProgramOnAnUnknownRoute)
{
    Course *c = Load(13, 0);
    ASSERT_NE(c, nullptr);
    c->route = 4;
    EXPECT_EXIT(CourseScriptOf(13)->init(c), testing::ExitedWithCode(82), "Invalid spiders route : 4");
}

TEST_F(HazardCourse, SpidersRoutesSetTheirSceneryAndSpiders)
{
    struct Case {
        int route, clump0, clump1, world3, world4;
        bool spiders;
    } cases[] = {{0, 1, 0, 1, 0, true}, {1, 0, 1, 1, 0, true}, {2, 1, 0, 0, 1, true}, {3, 0, 1, 1, 0, false}};
    for (const Case &k : cases) {
        Course *c = Load(13, k.route);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->clumpCount, 14);
        std::string out = Init(c);
        EXPECT_EQ(out.find("setting up"), std::string::npos) << out;
        EXPECT_EQ(c->clumpVisible[0], k.clump0) << k.route;
        EXPECT_EQ(c->clumpVisible[1], k.clump1) << k.route;
        for (int i = 2; i <= 13; i++)
            EXPECT_EQ(c->clumpVisible[i], 0) << k.route << " " << i;
        EXPECT_EQ(c->extraWorldVisible[3], k.world3) << k.route;
        EXPECT_EQ(c->extraWorldVisible[4], k.world4) << k.route;
        EXPECT_EQ(SpidersRecord() != nullptr, k.spiders) << k.route;
        // sixteen torches, each two flames, on every route
        int flames = 0;
        for (const EffectInstance &e : EffectPool)
            flames += e.active && e.effectId == TORCH_FLAME_EFFECT;
        EXPECT_EQ(flames, 32) << k.route;
        EXPECT_EQ(TorchCount, 16) << k.route;
        Update(c, 3);
        DestroyCourse(c);
    }
}

// A spider waits at least 256 updates, drops when a racer reaches its node,
// lands, flings the car it touches (once: a thrown car is not thrown again)
// and climbs back.
TEST_F(HazardCourse, ASpiderDropsFlingsTheCarAndClimbsBack)
{
    Course *c = Load(13, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    Spider *s = &SpidersRecord()[0];
    ASSERT_NE(s->clump, nullptr);
    EXPECT_EQ(s->state, SPIDER_WAITING);
    EXPECT_FLOAT_EQ(s->top.y, -8.0f);
    Vehicles[3].trackState.currentPolygon = s->node + 1;
    Update(c, 256);
    EXPECT_EQ(s->state, SPIDER_WAITING);
    Update(c, 1);
    EXPECT_EQ(s->state, SPIDER_DROPPING);
    int updates = 0;
    while (s->state == SPIDER_DROPPING && updates < 200) {
        Update(c, 1);
        updates++;
        if (s->state == SPIDER_DROPPING) {
            EXPECT_FLOAT_EQ(s->tilt, s->d <= 0.5f ? 40.0f : (1.0f - s->d) * 80.0f);
        }
    }
    EXPECT_EQ(s->state, SPIDER_BOTTOM);
    EXPECT_EQ(s->d, 1.0f);
    EXPECT_GT(updates, 40);
    EXPECT_LT(updates, 60);
    // a car under the spider is flung up, spinning
    Park(2, {s->bottom.x, s->bottom.y + 1.2f, s->bottom.z});
    Vehicles[2].wheelsOnGround = 4.0f;
    Update(c, 1);
    EXPECT_EQ(s->caught, 1);
    EXPECT_EQ(s->victim, 2);
    EXPECT_EQ(Vehicles[2].launched, 1);
    EXPECT_FLOAT_EQ(Vehicles[2].velocity[1], 2500.0f);
    EXPECT_GE(fabsf(Vehicles[2].angularVelocity[1]), 2.2f);
    EXPECT_EQ(Vehicles[2].wheelsOnGround, 0.0f);
    float spin = Vehicles[2].angularVelocity[1];
    SpidersReleaseCar(2);   // already in the air
    EXPECT_FLOAT_EQ(Vehicles[2].velocity[1], 2500.0f);
    EXPECT_EQ(Vehicles[2].angularVelocity[1], spin);
    Park(2, {500.0f, 50.0f, 500.0f});
    updates = 0;
    while (s->state != SPIDER_WAITING && updates < 400) {
        Update(c, 1);
        updates++;
    }
    EXPECT_EQ(s->state, SPIDER_WAITING);
    EXPECT_EQ(s->d, 0.0f);
    EXPECT_EQ(s->caught, 0);
}

// A kart the spiders throw comes down without the hit sound; a kart thrown
// by anything else sounds it once a throw, also after a spider's throw.
TEST(SpiderThrow, KeepsTheHitSoundQuiet)
{
    RacersClearState();
    RacerSoundsClearState();
    SoundControlClearState();
    RacerCount = 8;
    GameType = 10;
    struct Case {
        const char *what;
        bool spider;
        int sound;   // the hit sound's request after the throw
    } cases[] = {
        {"a spider's throw", true, SPOT_IDLE},
        {"a projectile's throw", false, SPOT_ONCE},
        {"a spider's throw again", true, SPOT_IDLE},
        {"a projectile's throw again", false, SPOT_ONCE},
    };
    for (const Case &k : cases) {
        Vehicles[2].launched = 0;   // landed: the next throw is a new one
        RacerHitSounds();
        GlobalSpotEffects[8].mode = SPOT_IDLE;
        if (k.spider)
            SpidersReleaseCar(2);
        else
            Vehicles[2].launched = 1;
        ASSERT_EQ(Vehicles[2].launched, 1) << k.what;
        RacerHitSounds();
        EXPECT_EQ(GlobalSpotEffects[8].mode, k.sound) << k.what;
        GlobalSpotEffects[8].mode = SPOT_IDLE;
        RacerHitSounds();   // once a throw, however long it lasts
        EXPECT_EQ(GlobalSpotEffects[8].mode, SPOT_IDLE) << k.what;
    }
    GameType = 0;
    RacerCount = 0;
    RacersClearState();
}

// The road's tags, read through the ground colour under the wheels: 1 and 2
// pick the pull point, 3 pulls towards it on route 1 (or a car in a
// sequence) and upsets a car elsewhere.
TEST_F(HazardCourse, SpiderTagsPullAndUpsetTheCars)
{
    struct Case {
        int route;
        uint32_t first, second;   // tags met in turn
        int resetState;
        bool pulled, upset;
    } cases[] = {
        {1, TRIGGER_TAG_1, TRIGGER_TAG_3, 0, true, false},  {0, TRIGGER_TAG_2, TRIGGER_TAG_3, 0, false, true},
        {0, TRIGGER_TAG_2, TRIGGER_TAG_3, 2, true, false},  {1, 0, TRIGGER_TAG_3, 0, false, false},
        {2, TRIGGER_TAG_1, TRIGGER_TAG_2, 0, false, false},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(n++);
        Course *c = Load(13, k.route);
        ASSERT_NE(c, nullptr);
        Init(c);
        // each case its own racer: a pull point stays for as long as the program runs
        Vehicle *car = &Vehicles[n];
        Park(n, {0.0f, 0.0f, 0.0f});
        car->wheelsOnGround = 4.0f;
        car->resetState = k.resetState;
        car->hopSurfaceColour = k.first;
        Update(c, 1);
        car->velocity[0] = car->velocity[1] = car->velocity[2] = 0.0f;
        car->hopSurfaceColour = k.second;
        Update(c, 1);
        EXPECT_EQ(car->velocity[0] != 0.0f, k.pulled);
        if (k.pulled) {
            const float px = k.first == TRIGGER_TAG_1 ? -146.829f : -59.2f;
            EXPECT_NEAR(car->velocity[0], px * 360.0f * 2.2f, 1.0f);
            EXPECT_NEAR(car->velocity[1], (k.first == TRIGGER_TAG_1 ? -10.599f : -6.2f) * 980.0f * 2.2f, 1.0f);
        }
        EXPECT_EQ(car->resetState == 1, k.upset);
        car->resetState = 0;
        DestroyCourse(c);
    }
}

} // namespace
