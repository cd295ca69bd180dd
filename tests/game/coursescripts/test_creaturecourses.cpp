// The creature courses: the spline creature's cycle and hits, the gorge's
// glow squares and firefly error, the path creature's script and turns, the
// bird's states and wing wind, the bike's frame-time ring and each script's
// route AI data on the sample courses.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "plat_image.h"
#include "../kit/scene3d.h"

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/bike.h"
#include "coursescripts/gorge.h"
#include "coursescripts/inaflap.h"
#include "coursescripts/path.h"
#include "coursescripts/scripthelpers.h"
#include "coursescripts/splinecreature.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "racers/vehiclerender.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// A course record of hand-made clumps (each a box with the given number of
// morph targets) and splines, for the scripts' own steps.
struct HandCourse : ::testing::Test {
    // Points at the global CurrentCourse, not at a copy, so a script that reads the global and one
    // that is handed this pointer work on the same record.
    Course *course = nullptr;
    void SetUp() override
    {
        // The course, the racers and the creatures are globals shared by the whole test program,
        // so both records are cleared here rather than trusting what the previous test left.
        CourseClearState();
        RacersClearState();
        course = CurrentCourse;
        RacerCount = 8;
        for (Ant &ant : Ants)
            ant.inVehicle = 1;
    }
    void TearDown() override
    {
        // This walks the counts and pointers held in the course record, so it has to run before
        // CourseClearState below. Slots a test left null are skipped.
        for (int i = 0; i < course->clumpCount; i++)
            if (course->clumps[i])
                RpClumpDestroy(course->clumps[i]);
        for (int i = 0; i < course->splineCount; i++)
            if (course->splines[i])
                RpSplineDestroy(course->splines[i]);
        CourseClearState();
        RacerCount = 0;
    }
    // Appends clumps after those already in the record, so the order of the calls decides the
    // index a script finds them at. A failed ASSERT leaves this helper alone; the calling test
    // carries on.
    void AddClumps(int count, int targets)
    {
        RwV3d half = {0.5f, 0.5f, 0.5f}, centre = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < count; i++) {
            RpGeometry *g = KitSampleMorphBox(&half, &centre, "box", targets);
            ASSERT_NE(g, nullptr);
            course->clumps[course->clumpCount++] = KitSampleSingleAtomicClump(g);
            // Gives up this function's own hold on the geometry. The clump's atomic keeps using
            // it, so the clump's destruction in TearDown is what finally frees it.
            RpGeometryDestroy(g);
        }
    }
    void AddSpline(std::vector<RwV3d> points)
    {
        course->splines[course->splineCount++] =
            RpSplineCreate((RwInt32)points.size(), rpSPLINETYPEOPENLOOPBSPLINE, points.data());
    }
    // Gorge route 1: clumps 0-8 (6 and 7 with 13 targets), spline 1 along x.
    void GorgeCreature()
    {
        course->courseId = 7;
        course->route = 1;
        // The three calls append in turn: six clumps fill 0 to 5, the two with 13 targets land on
        // 6 and 7, and the last becomes 8. Reordering them would give the creature the wrong
        // models.
        AddClumps(6, 1);
        AddClumps(2, 13);
        AddClumps(1, 1);
        // Spline 0 is a filler that puts the creature's own path at index 1.
        AddSpline({{0, 0, 0}, {1, 0, 0}});
        AddSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        // Runs last because it looks up the clumps and splines added above.
        ASSERT_EQ(SplineCreatureSetUp(course, CREATURE_GORGE), 1);
    }
};

// One update of a 60 Hz frame: 50 ticks.
const int TICKS = 50;

// Runs the creature from its first update until it is idle again and notes the update on which
// each morph phase first shows. Phases 0 to 3 begin about 10 updates apart and phases 4 to 12 last
// about 30 each, so phase 12 starts near 281 and the cycle closes near 311.
TEST_F(HandCourse, TheSplineCreaturesPhasesOverItsCycle)
{
    GorgeCreature();
    // Starting from no height makes the value read on the first update of phase 3 the growth
    // alone.
    SplineCreature.scale[1] = 0.0f;
    int firstUpdateOf[13];
    // -1 marks a phase not seen yet, so a phase that never comes up fails its check below instead
    // of passing with a stale number.
    for (int &u : firstUpdateOf)
        u = -1;
    float distanceAtRetreat = -1.0f, riseAfter31 = -1.0f;
    int idleAgain = -1;
    // 320 updates cover one cycle of about 310 and a few updates of the next idle phase, so the
    // final state check finds the creature idle.
    for (int update = 1; update <= 320; update++) {
        GorgeCourseUpdate(course, TICKS);
        int phase = SplineCreature.morphPhase;
        ASSERT_GE(phase, 0);
        ASSERT_LT(phase, 13);
        if (firstUpdateOf[phase] < 0)
            firstUpdateOf[phase] = update;
        if (phase == 12 && distanceAtRetreat < 0.0f)
            distanceAtRetreat = SplineCreature.distance;
        if (update == firstUpdateOf[3])
            riseAfter31 = SplineCreature.scale[1];
        // The run also begins in phase 0, so phase 0 counts as the return to idle only once phase
        // 12 has been seen.
        if (phase == 0 && firstUpdateOf[12] > 0 && idleAgain < 0)
            idleAgain = update;
    }
    struct Edge {
        int phase, update;
    } edges[] = {{0, 1}, {1, 12}, {2, 21}, {3, 31}, {4, 41}, {5, 71}, {8, 161}, {11, 251}, {12, 281}};
    for (const Edge &e : edges)
        EXPECT_NEAR(firstUpdateOf[e.phase], e.update, 1) << "phase " << e.phase;
    EXPECT_NEAR(idleAgain, 311, 1);
    // One travelling update covers 50 / 3000 * 40 * 0.0058 = 0.003867 of the path. From update 31
    // to update 281 that is 250 steps, or 0.9667. The tolerance is just over one step, matching
    // the one update allowed on the phase edges.
    EXPECT_NEAR(distanceAtRetreat, 0.9667f, 0.004f);
    EXPECT_FLOAT_EQ(riseAfter31, 0.4f);
    EXPECT_EQ(SplineCreature.state, CREATURE_IDLE);
}

// Starts the body at phase 12, the retreat, with the column at full height. The height drops by
// 0.35 an update: 1.0, 0.65, 0.30, and then 0 rather than -0.05, where it stays while the state is
// still retreating.
TEST_F(HandCourse, TheSplineCreatureRetreatsAndHidesTheColumn)
{
    GorgeCreature();
    SplineCreature.scale[1] = 1.0f;
    RpMorphAtomicSetCurrentInterpolator(SplineCreature.bodyAtomic, 12);
    const float rises[] = {0.65f, 0.30f, 0.0f, 0.0f};
    for (float rise : rises) {
        GorgeCourseUpdate(course, TICKS);
        EXPECT_NEAR(SplineCreature.scale[1], rise, 1e-5f);
        EXPECT_EQ(SplineCreature.state, CREATURE_RETREATING);
    }
}

// A racer 2.9 or 3.0 from the travelling column, on polygons either side of
// the hit stretch; the darkness it gets read back through the car shading.
TEST_F(HandCourse, TheGorgeCreatureHitsOnlyWithinItsStretchAndRadius)
{
    GorgeCreature();
    // The pairs sit on both sides of each limit. Polygons 68 and 99 hit while 67 and 100 miss, so
    // both ends belong to the stretch; 2.999 hits and 3.001 misses, so the radius is 3.
    struct Case {
        int polygon;
        float x;
        int hit;
    } cases[] = {{67, 2.9f, 0}, {68, 2.9f, 1}, {99, 2.999f, 1}, {100, 2.9f, 0}, {68, 3.001f, 0}};
    // where the column stands after one travelling update
    RwV3d column;
    // The creature moves before it tests for hits, so the distances must be measured from where it
    // stands after the step. With distance set back to 0 for each case, that is one step of
    // 0.003867 along spline 1.
    RpSplineFindPosition(course->splines[1], rpSPLINEPATHSMOOTH, TICKS / 3000.0f * 40.0f * 0.0058f, &column, nullptr);
    for (const Case &k : cases) {
        // SplineCreature is shared by the cases, so the counters, distance, state and phase are
        // all put back; otherwise a hit in one case would show up in the next.
        memset(SplineCreature.hitCounter, 0, sizeof(SplineCreature.hitCounter));
        SplineCreature.distance = 0.0f;
        SplineCreature.state = CREATURE_TRAVELLING;
        RpMorphAtomicSetCurrentInterpolator(SplineCreature.bodyAtomic, 6);
        Vehicle *car = &Vehicles[0];
        car->trackState.currentPolygon = k.polygon;
        car->speed = 5000.0f;
        car->velocity[0] = 100.0f;
        RwMatrix *pose = VehicleCurrentPose(car);
        pose->pos = {column.x + k.x, 0.0f, 0.0f};
        // The other seven racers are parked 500 units away, well outside the radius, so racer 0 is
        // the one that can be hit.
        for (int r = 1; r < 8; r++)
            VehicleCurrentPose(&Vehicles[r])->pos = {0.0f, 0.0f, 500.0f};
        GorgeCourseUpdate(course, TICKS);
        // Confirms the position worked out before the loop. If the step changed, the 2.999 and
        // 3.001 cases would no longer lie on either side of the radius, so the test stops here.
        ASSERT_FLOAT_EQ(SplineCreature.position[0], column.x);
        EXPECT_EQ(SplineCreature.hitCounter[0], k.hit ? 60 : 0) << k.polygon << " at " << k.x;
        if (!k.hit)
            continue;
        // the next update: slowed, black; black for 53 updates in all, then brightening
        RpMorphAtomicSetCurrentInterpolator(SplineCreature.bodyAtomic, 12);
        // With the body in phase 12 the creature is retreating and no longer travelling, so the
        // counter is seen running down from 60 without a new hit.
        GorgeCourseUpdate(course, TICKS);
        EXPECT_EQ(SplineCreature.hitCounter[0], 59);
        // The slowed car keeps a tenth of its velocity: 100 becomes 10.
        EXPECT_FLOAT_EQ(car->velocity[0], 10.0f);
        uint8_t colour[4] = {255, 255, 255, 255};
        GorgeShadeCar(colour, 0);
        EXPECT_EQ(colour[0], 0);
        car->speed = 0.0f;
        std::vector<int> greys;
        // The counter stands at 59 before this loop, so greys[u] is the shade at counter 58 - u,
        // and the last entry is taken at counter 0.
        for (int u = 0; u < 59; u++) {
            GorgeCourseUpdate(course, TICKS);
            uint8_t c[4] = {255, 255, 255, 255};
            GorgeShadeCar(c, 0);
            greys.push_back(c[0]);
            EXPECT_EQ(c[3], 255);
        }
        // greys[50] is taken at counter 8, the last black one. The hit update, the one after it
        // and these 51 make the 53 black updates.
        EXPECT_EQ(greys[50], 0);
        // Below counter 8 the shade is 255 * (8 - counter) / 8, cut to a whole number: counter 7
        // gives 31.875, so 31; counter 4 gives 127.5, so 127; counter 0 gives the full 255.
        const int brightening[] = {31, 63, 95, 127, 159, 191, 223, 255};
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(greys[51 + i], brightening[i]) << i;
        EXPECT_EQ(SplineCreature.hitCounter[0], 0);
    }
}

// A route above 3 keeps the scenery, logs from the AI hook, and its Update
// only boosts.
TEST_F(HandCourse, AGorgeRouteAbove3PreparesNothingAndLogsFromTheAIHook)
{
    course->courseId = 7;
    course->route = 5;
    // Both flags are raised first so that the outcome can be told apart: Init must lower the extra
    // world's flag and leave the clump's alone.
    course->extraWorldVisible[0] = 1;
    course->clumpVisible[2] = 1;
    testing::internal::CaptureStderr();
    GorgeCourseInit(course);
    GorgeCourseUpdate(course, TICKS);
    // The AI hook gets null for the driver, pose and track, so on a route it doesn't know it has
    // to log and return before it reads them.
    GorgeCourseAI(course, nullptr, nullptr, nullptr);
    std::string out = testing::internal::GetCapturedStderr();
    // This is the line a prepared gorge route logs, so its absence shows that the route's setup
    // was skipped.
    EXPECT_EQ(out.find("set up gorge course length"), std::string::npos) << out;
    EXPECT_NE(out.find("Gorge has no routenum [5]\n"), std::string::npos) << out;
    EXPECT_EQ(course->extraWorldVisible[0], 0);
    EXPECT_EQ(course->clumpVisible[2], 1);
    EXPECT_EQ(GorgeSignCount(), 0);
    GorgeCourseDestroy(course);
}

TEST_F(HandCourse, WithoutTheFireflyLightTheNightRouteEndsTheProgram)
{
    course->courseId = 7;
    course->route = 0;
    course->textureDictionary = nullptr;
    // EXPECT_EXIT runs the block in a child process. The AI world made there never reaches this
    // process's course record, so TearDown has nothing of it to free.
    EXPECT_EXIT(
        {
            // the route's AI world, without which the program ends earlier with its own code
            course->aiWorlds[0] = KitSampleWorld(8);
            GorgeCourseInit(course);
        },
        testing::ExitedWithCode(255), "ERROR: FireFly Light texture not in dictionary\n");
}

TEST_F(HandCourse, AMissingSignModelSkipsTheSign)
{
    course->courseId = 7;
    AddClumps(3, 1);   // no clump 3
    testing::internal::CaptureStderr();
    GorgeAddArrowSign({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 10.0f, course, 1);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GorgeSignCount(), 0);
    EXPECT_NE(out.find("sign skipped"), std::string::npos) << out;
    // The earlier call added clumps 0 to 2, so this one becomes clump 3, the sign's model, and the
    // same call that was skipped above now succeeds.
    AddClumps(1, 1);
    // Eleven attempts against room for nine: the last two must be dropped without the count moving
    // past 9.
    for (int i = 0; i < 11; i++)
        GorgeAddArrowSign({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 10.0f, course, 1);
    EXPECT_EQ(GorgeSignCount(), 9);   // a tenth is ignored
    course->route = 1;
    // Destroy drops the signs, taking the count from 9 back to 0.
    GorgeCourseDestroy(course);
    EXPECT_EQ(GorgeSignCount(), 0);
}

// A camera at the origin looking along +z, near 0.22 and far 600, and the
// world point whose view-space position is q.
struct GlowCase {
    const char *what;
    int width, height;
    // Given in view space, where x / z and y / z run from 0 to 1 across the picture: {5, 3.75, 10}
    // lands at 0.5 and 0.375, which is pixel 320, 180 on a 640 x 480 screen.
    RwV3d q;
    int drawn;
    // Screen pixels, except u0, which is the texture coordinate at the left edge. They are not
    // read when drawn is 0.
    float left, top, halfWidth, u0;
};

TEST(GorgeGlow, TheGlowSquaresCornersDepthAndClipping)
{
    RwCamera *camera = RwCameraCreate();
    RwFrame *frame = RwFrameCreate();
    RwCameraSetFrame(camera, frame);
    camera->nearPlane = 0.22f;
    camera->farPlane = 600.0f;
    RwMatrix inverse;
    // The glow function takes a world point, so the test goes backwards: the inverse of the view
    // matrix turns the chosen view-space position into the world point that projects back to it.
    RwMatrixInvert(&inverse, RwCameraGetViewMatrix(camera));
    // Half the square's side is 0.6 * width / z: 640 gives 38.4 and 480 gives 28.8. In the left
    // edge case the centre is at pixel 10, so the left side would be at -28.4. It is clipped to 0
    // and the texture starts 28.4 / 76.8 = 0.369792 of the way in, which keeps the picture from
    // being squeezed.
    const GlowCase cases[] = {
        {"centre", 640, 480, {5.0f, 3.75f, 10.0f}, 1, 320.0f - 38.4f, 180.0f - 38.4f, 38.4f, 0.0f},
        {"left edge", 640, 480, {10.0f / 64.0f, 3.75f, 10.0f}, 1, 0.0f, 180.0f - 38.4f, 38.4f, 0.369792f},
        {"portrait", 480, 640, {5.0f, 3.75f, 10.0f}, 1, 240.0f - 28.8f, 240.0f - 28.8f, 28.8f, 0.0f},
        {"behind", 640, 480, {5.0f, 3.75f, -10.0f}, 0, 0, 0, 0, 0},
        {"beyond far", 640, 480, {5.0f, 3.75f, 700.0f}, 0, 0, 0, 0, 0},
        {"off screen", 640, 480, {100.0f, 3.75f, 10.0f}, 0, 0, 0, 0, 0},
    };
    for (const GlowCase &k : cases) {
        // The function reads the screen size from these globals, so they are set before the call
        // and put back to 640 x 480 after the loop.
        ScreenWidth = (int16_t)k.width;
        ScreenHeight = (int16_t)k.height;
        RwV3d point;
        RwV3dTransformPoints(&point, &k.q, 1, &inverse);
        RwIm2DVertex v[4];
        int drawn = GorgeGlowSpriteVertices(point, camera, 3, v);
        ASSERT_EQ(drawn, k.drawn) << k.what;
        // Nothing is drawn for this point, so the vertices may not have been filled in and must
        // not be read.
        if (!drawn)
            continue;
        EXPECT_NEAR(v[0].x, k.left, 1e-3f) << k.what;
        EXPECT_NEAR(v[0].y, k.top, 1e-3f) << k.what;
        // The height is compared with the half width because the sprite stays square in pixels on
        // a portrait screen as well.
        EXPECT_NEAR(v[3].y - v[1].y, 2.0f * k.halfWidth, 1e-3f) << k.what;
        EXPECT_NEAR(v[0].u, k.u0, 1e-5f) << k.what;
        EXPECT_GT(v[1].x - v[0].x, 0.0f) << k.what;
        EXPECT_EQ(v[0].emissiveColor, 0x800072ffu) << k.what;
        if (!strcmp(k.what, "centre")) {
            // The depth is far / (far - near) * (1 - near / z): 600 / 599.78 * (1 - 0.022) =
            // 0.97836 at z = 10, running from 0 at the near plane to 1 at the far plane.
            EXPECT_NEAR(v[0].z, 0.978358f, 1e-5f);
        }
    }
    ScreenWidth = 640;
    ScreenHeight = 480;
    // The frame is detached first so that the camera doesn't hold a destroyed frame when it is
    // destroyed itself.
    RwCameraSetFrame(camera, nullptr);
    RwFrameDestroy(frame);
    RwCameraDestroy(camera);
}

// The route-0 script: each command in order, then round again.
TEST_F(HandCourse, ThePathScriptDecodesEachCommandAndLoops)
{
    // Three separate splines, so that comparing pointers tells which one a hop command picked.
    AddSpline({{0, 0, 0}, {1, 0, 0}});
    AddSpline({{0, 0, 0}, {2, 0, 0}});
    AddSpline({{0, 0, 0}, {3, 0, 0}});
    memset(&ScriptCreature, 0, sizeof(ScriptCreature));
    ScriptCreature.script = PathScriptRoute0;
    ScriptCreature.length = PATH_ROUTE0_WORDS;
    struct Step {
        int command, loops;
        // The heading is checked for command 4 and the spline fields for command 0; elsewhere they
        // are placeholders, with -1 for no spline. A turn's 9999 loops keep it running until
        // PathTurnStep reaches the heading and sets loops to 0.
        float heading;
        int spline;
        // A hop along a spline and the hop back differ in sign and start: 0.015 from parameter 0,
        // then -0.015 from parameter 1.
        float hopSpeed, hopStart;
    } steps[] = {
        {4, 9999, 245, -1, 0, 0},  {0, 1, 0, 2, 0.015f, 0}, {3, 12, 0, -1, 0, 0}, {4, 9999, 65, -1, 0, 0},
        {0, 1, 0, 2, -0.015f, 1},  {4, 9999, 10, -1, 0, 0}, {0, 1, 0, 0, 0.015f, 0}, {2, 6, 0, -1, 0, 0},
        {4, 9999, 190, -1, 0, 0},  {0, 1, 0, 0, -0.015f, 1}, {4, 9999, 140, -1, 0, 0}, {0, 1, 0, 1, 0.015f, 0},
        {3, 8, 0, -1, 0, 0},       {4, 9999, 320, -1, 0, 0}, {0, 1, 0, 1, -0.015f, 1}, {4, 9999, 245, -1, 0, 0},
    };
    // Decodes the command at the current index without moving on. The later ones are reached
    // through PathAdvanceScript, which is why the loop skips it for step 0.
    PathNextCommand(course);
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++) {
        const Step &s = steps[i];
        if (i > 0)
            PathAdvanceScript(course);
        EXPECT_EQ(ScriptCreature.command, s.command) << i;
        EXPECT_EQ(ScriptCreature.loops, s.loops) << i;
        if (s.command == 4) {
            EXPECT_EQ(ScriptCreature.targetHeading, s.heading) << i;
        }
        if (s.command == 0) {
            EXPECT_EQ(ScriptCreature.hopSpline, course->splines[s.spline]) << i;
            EXPECT_FLOAT_EQ(ScriptCreature.hopSpeed, s.hopSpeed) << i;
            EXPECT_EQ(ScriptCreature.hopParameter, s.hopStart) << i;
        }
    }
    // The script holds 15 commands. The sixteenth row repeats the first one, heading 245, and is
    // reached by wrapping round.
    EXPECT_EQ(ScriptCreature.index, 0);   // back at the first command
}

// Scripts that end without a separator, or whose words name no command or
// animation, stay inside their words.
TEST_F(HandCourse, APathScriptOutsideTheCommandsStaysInBounds)
{
    // There is no separator after this command, so the search for the next one runs to the end of
    // the three words and goes back to index 0, giving command 3 with 2 loops again. The arrays
    // are static because ScriptCreature still points at them after the test returns.
    static const uint16_t unclosed[] = {3, 2, 7};
    // 128 separates commands. Advancing from the unknown command 40 passes the separator at index
    // 2 and lands on index 3, command 1 with 2 loops.
    static const uint16_t strange[] = {40, 1, 128, 1, 2, 128, 255};
    struct Case {
        const uint16_t *words;
        int length;
        int command, loops, index;
    } cases[] = {
        {unclosed, 3, 3, 2, 0},
        {strange, 7, 1, 2, 3},
        {PathScriptOther, PATH_OTHER_WORDS, 1, 1, 0},
    };
    for (const Case &k : cases) {
        memset(&ScriptCreature, 0, sizeof(ScriptCreature));
        ScriptCreature.script = k.words;
        ScriptCreature.length = k.length;
        ScriptCreature.started = 1;
        PathAdvanceScript(course);
        EXPECT_EQ(ScriptCreature.index, k.index) << k.length;
        EXPECT_EQ(ScriptCreature.command, k.command) << k.length;
        EXPECT_EQ(ScriptCreature.loops, k.loops) << k.length;
    }
}

// Steps are 90 / 60 = 1.5 degrees. From 0 to 245 the short way is 115 degrees backwards through
// 360, and 115 / 1.5 = 76.7 takes 77 steps; from 350 to 10 it is 20 degrees, so 14. A turn that is
// already there, or less than a step away, takes one.
TEST(PathTurns, TheCreatureTurnsTheShortWayAtNinetyDegreesASecond)
{
    struct Case {
        float from, to;
        int updates;
    } cases[] = {{0, 245, 77}, {350, 10, 14}, {10, 350, 14}, {100, 100, 1}, {90, 91, 1}};
    for (const Case &k : cases) {
        memset(&ScriptCreature, 0, sizeof(ScriptCreature));
        ScriptCreature.heading = k.from;
        ScriptCreature.targetHeading = k.to;
        ScriptCreature.loops = 9999;
        int updates = 0;
        // The step returns true on the update that arrives, which the loop body doesn't count,
        // hence updates + 1 below. The limit of 1000 ends the loop if the heading never arrives.
        while (!PathTurnStep(90.0f / 60.0f) && updates < 1000) {
            updates++;
            ASSERT_GE(ScriptCreature.heading, 0.0f) << k.from << " to " << k.to;
            ASSERT_LE(ScriptCreature.heading, 360.0f) << k.from << " to " << k.to;
        }
        EXPECT_EQ(updates + 1, k.updates) << k.from << " to " << k.to;
        // Exact equality: the last step lands on the target instead of overshooting and swinging
        // back.
        EXPECT_EQ(ScriptCreature.heading, k.to);
        EXPECT_EQ(ScriptCreature.loops, 0);
    }
}

// The wing wind on a car by its place relative to the bird (perch at the
// origin, facing +z) and the flap phase.
TEST_F(HandCourse, TheWingWindPushesOnlyCarsCloseInFrontDuringTheBeat)
{
    course->courseId = 4;
    RacerCount = 1;
    RwMatrix bird;
    RwMatrixSetIdentity(&bird);
    struct Case {
        RwV3d car;
        int phase;
        // The push is 0.2 * 360 * (9 - distance / 2), with 0.2 being the value passed to the call:
        // 648 at the perch, 324 at distance 9, 540 at distance 3 and nothing at 18. Phases 6 and
        // 12 push while 5 and 13 do not, so the beat takes in both of its ends.
        float push;   // along z
    } cases[] = {
        {{0, 0, 0}, 6, 648.0f},                   // at the perch: straight ahead
        {{0, 0, 9}, 12, 0.2f * 360.0f * 4.5f},
        {{0, 0, 18}, 8, 0.0f},
        {{9.5f, 0, 9}, 8, 0.0f},                  // over 45 degrees off
        {{0, 0, 4}, 5, 0.0f},                     // between beats
        {{0, 0, 4}, 13, 0.0f},
        {{1e-4f, 0, 3}, 9, 0.2f * 360.0f * 7.5f},   // a cosine that rounds past 1
    };
    for (const Case &k : cases) {
        Vehicle *car = &Vehicles[0];
        VehicleCurrentPose(car)->pos = k.car;
        // The wind adds to the car's velocity, so it is zeroed to leave the push of this case
        // alone.
        car->velocity[0] = car->velocity[1] = car->velocity[2] = 0.0f;
        InaflapApplyWingWind(course, &bird, k.phase, 0.2f);
        EXPECT_NEAR(car->velocity[2], k.push, 0.01f) << k.car.x << "," << k.car.z << " phase " << k.phase;
        EXPECT_EQ(car->velocity[1], 0.0f);
        // An arc cosine of a value just above 1 gives NaN, which would then spread through the
        // car's velocity. The last case is there to provoke it.
        EXPECT_FALSE(isnan(car->velocity[0]));
    }
}

// Watching, going for a car that enters the stretch, swooping when it comes
// within reach of the claw, watching again when the swoop ends.
TEST_F(HandCourse, TheBirdGoesFromWatchingToTheSwoopAndBack)
{
    course->courseId = 4;
    AddClumps(1, 41);
    RacerCount = 2;
    RpAtomic *bird = InaflapChainFirstAtomic(course, 0, "test");
    ASSERT_NE(bird, nullptr);
    course->creatureAnims[0].atomic = bird;
    course->creatureAnims[0].state = BIRD_WATCHING;
    const float perch[3] = {0.0f, 0.0f, 0.0f};
    for (int r = 0; r < 2; r++)
        VehicleCurrentPose(&Vehicles[r])->pos = {0.0f, 0.0f, 50.0f};
    // Racer 0 is short of the stretch and racer 1 is inside it, so the bird has to pick racer 1;
    // persistentFlags[3] holds the index of the car it goes for.
    Vehicles[0].trackState.currentPolygon = 20;
    Vehicles[1].trackState.currentPolygon = 40;
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_EQ(course->creatureAnims[0].state, BIRD_GOING);
    EXPECT_EQ(course->persistentFlags[3].i, 1);
    VehicleCurrentPose(&Vehicles[1])->pos = {0.0f, 0.0f, 6.0f};   // 3.5 from the claw
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_EQ(course->creatureAnims[0].state, BIRD_SWOOP);
    // The swoop has its own part of the morph targets, starting at 13, so one more update must
    // have moved the animation there.
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_GE(RpMorphAtomicGetCurrentInterpolator(bird), 13);
    // Puts the animation at the end of the swoop, so the next update hands over to watching
    // without playing all the frames between.
    RpMorphAtomicSetCurrentInterpolator(bird, 25);
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_EQ(course->creatureAnims[0].state, BIRD_WATCHING);
    // a target passing the stretch's end sends it back to watching
    course->creatureAnims[0].state = BIRD_GOING;
    VehicleCurrentPose(&Vehicles[1])->pos = {0.0f, 0.0f, 50.0f};
    Vehicles[1].trackState.currentPolygon = 57;
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_EQ(course->creatureAnims[0].state, BIRD_WATCHING);
    // 9 is no state of the bird; the update has to report it instead of acting on it.
    course->creatureAnims[0].state = 9;
    testing::internal::CaptureStderr();
    InaflapUpdateBird(course, TICKS, perch, 0.0f, 0.2f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("INAFLAP WARNING: illegal bird state\n"), std::string::npos);
}

// Before the first reset the ring still stays inside its 128 samples; after
// it the mean climbs to the frame time over 128 updates.
TEST(BikeRing, TheMeanFrameTimeFillsOverTheRing)
{
    memset(&BikeRing, 0, sizeof(BikeRing));
    FrameSeconds = 1.0f / 60.0f;
    // 300 updates take the head round the 128 samples more than twice, starting from a zeroed ring
    // that has had no reset.
    for (int i = 0; i < 300; i++) {
        BikeAverageFrameTime();
        ASSERT_GE(BikeRing.head, 0);
        ASSERT_LT(BikeRing.head, BIKE_RING_SAMPLES);
    }
    BikeCourseReset(nullptr);
    EXPECT_EQ(BikeRing.head, 0);
    // The sum is divided by all 128 samples from the start, not by those taken so far, so a single
    // frame gives only 1/128 of the frame time.
    EXPECT_FLOAT_EQ(BikeAverageFrameTime(), 1.0f / 60.0f / 128.0f);
    // With the call above this makes 127 updates, one short of a full ring, so the mean is still
    // low. The 128th, below, reaches the frame time and brings the head back to 0.
    for (int i = 1; i < 127; i++)
        BikeAverageFrameTime();
    EXPECT_LT(BikeRing.mean, 1.0f / 60.0f);
    EXPECT_NEAR(BikeAverageFrameTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(BikeRing.head, 0);
}

// Each script's Init on its sample course: which route AI data it prepares
// and with which lines.
struct SampleCreatureCourse : SampleCourseRoot {
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RacersClearState();
        RacerCount = 8;
        for (Ant &ant : Ants)
            ant.inVehicle = 1;
    }
    void TearDown() override
    {
        SampleCourseRoot::TearDown();
        RacerCount = 0;
    }
};

TEST_F(SampleCreatureCourse, EachScriptPreparesItsRoutesAIData)
{
    struct Row {
        int number, route;
        const char *file;           // the AI data file loaded, or null
        std::vector<std::string> lines;   // in order
        std::vector<std::string> absent;
    } rows[] = {
        {4, 1, "loop_1.aid", {"\n  Initialising 'In A Flap' route 1\n", "Loading AI data file [", "'In A Flap' has been initialised\n"},
         {"setting up course length"}},
        {5, 2, "loop_2.aid", {"Initialising Treetops course, route 2", "setting up course length\n", "Loading AI data file ["}, {}},
        {7, 2, "loop_2.aid",
         {"set up gorge course length\n", "reset car lap data\n", "Loading AI data file [", "set up gorge course length\n"},
         {"setting up course length"}},
        {11, 1, "loop_1.aid", {"Initialising Path course\n", "Loading AI data file [", "Finished Initialising Path course\n"},
         {"setting up course length"}},
        {12, 0, "loop_0.aid", {"Initialising morph atomics for bowl level\n", "Course initialisation complete\n"},
         {"setting up course length", "reseting car lap data"}},
        {14, 2, "loop_0.aid", {"setting up course length\n", "Loading AI data file ["}, {}},
    };
    for (const Row &row : rows) {
        ASSERT_NE(ReadCourseDescription((dir + CourseDescriptionFile(row.number, 0)).c_str(), &CurrentCourseDescription),
                  nullptr);
        ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1) << row.number;
        // The description is read with 0 for its second argument, so the row's route is put in by
        // hand. It must be set before InitCourse, which picks the AI data by it.
        CurrentCourse->route = CurrentCourse->builtRoute = row.route;
        // Zeroed so that a count above 0 afterwards can only come from this Init.
        CurrentCourse->aiPolygonCount = 0;
        testing::internal::CaptureStderr();
        InitCourse(CurrentCourse);
        std::string out = testing::internal::GetCapturedStderr();
        size_t at = 0;
        // The search continues after the previous match, which proves the order as well. It also
        // makes the gorge's length line, listed first and last in its row, appear twice.
        for (const std::string &line : row.lines) {
            size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << row.number << ": " << line << "\n" << out;
            at = found + line.size();
        }
        for (const std::string &line : row.absent)
            EXPECT_EQ(out.find(line), std::string::npos) << row.number << ": " << line << "\n" << out;
        EXPECT_NE(out.find(row.file), std::string::npos) << row.number << "\n" << out;
        EXPECT_GT(CurrentCourse->aiPolygonCount, 0) << row.number;
        // a second Init on the same load: the bowl's morph line once only
        testing::internal::CaptureStderr();
        // Init runs again without a reload, as on a race restart. The bowl's morph atomics are set
        // up once per load, so their line must not return.
        InitCourse(CurrentCourse);
        out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.find("Initialising morph atomics for bowl level"), std::string::npos) << row.number;
        DestroyCourse(CurrentCourse);
        CourseClearState();
    }
}

// The path's mud lies below the heights its ripples are laid at (0.59 under
// the road for tag 1, 0.53 for tag 2, a ripple reaching 0.05 either way), in
// the ground the runners stand on and in the ground that is drawn, so a race
// shows the ripples on the mud rather than hidden under it.
TEST_F(SampleCreatureCourse, ThePathsMudLiesBelowItsRipples)
{
    Course *c = LoadCourseNumber(11, 0);
    ASSERT_NE(c, nullptr);
    const RpWorld *invisible = c->invisibleWorlds[0];
    ASSERT_NE(invisible, nullptr);
    int floors[2] = {0, 0};
    for (int s = 0; s < invisible->numAtomicSectors; s++) {
        const RpWorldSector &sector = invisible->atomicSectors[s];
        for (int t = 0; t < sector.numTriangles; t++) {
            const RpTriangle &tri = sector.triangles[t];
            // A triangle's material index counts from its sector's window into the world's
            // material list, so the window's base has to be added before the tag is looked up.
            uint32_t tag = WorldMaterialTag(invisible, sector.matListWindowBase + tri.matIndex);
            if (tag != TRIGGER_TAG_1 && tag != TRIGGER_TAG_2)
                continue;
            float ripple = tag == TRIGGER_TAG_1 ? -0.59f : -0.53f;
            RwV3d middle = {0.0f, 0.0f, 0.0f};
            for (int k = 0; k < 3; k++) {
                const RwV3d &v = sector.vertices[tri.vertIndex[k]];
                // The mud must clear the ripple's lowest reach: below -0.64 for tag 1 and below
                // -0.58 for tag 2.
                EXPECT_LT(v.y, ripple - 0.05f) << "tag " << (tag & 0xFF) << " at " << v.x << "," << v.y << "," << v.z;
                middle = {middle.x + v.x / 3.0f, middle.y + v.y / 3.0f, middle.z + v.z / 3.0f};
            }
            // The comparison serves as the index: 0 for tag 1, 1 for tag 2.
            floors[tag == TRIGGER_TAG_2] += 1;
            // the drawn ground there: the highest surface under a line from above
            RpIntersection line;
            line.type = rpINTERSECTLINE;
            line.t.line.start = {middle.x, 2.0f, middle.z};
            line.t.line.end = {middle.x, -8.0f, middle.z};
            // Distances come back as a fraction of the line, so 1 stands for no hit.
            float nearest = 1.0f;
            RpCollisionWorldForAllIntersections(
                c->world, &line,
                [](RpIntersection *, RpWorldSector *, RpCollisionTriangle *hit, RwReal distance, void *data) {
                    float *n = (float *)data;
                    *n = distance < *n ? distance : *n;
                    return hit;   // on to the next: the kit reports them in no order
                },
                &nearest);
            ASSERT_LT(nearest, 1.0f) << "no drawn ground under " << middle.x << "," << middle.z;
            // The line drops 10 units from y = 2, so a hit at fraction 0.27 lies at 2 - 2.7 =
            // -0.7, deep enough for either tag.
            EXPECT_LT(2.0f - 10.0f * nearest, ripple - 0.05f) << middle.x << "," << middle.z;
        }
    }
    // Without mud triangles the checks in the loop would never run and the test would pass empty,
    // so both tags must have been met.
    EXPECT_GT(floors[0], 0) << "no mud of tag 1";
    EXPECT_GT(floors[1], 0) << "no mud of tag 2";
    DestroyCourse(c);
    CourseClearState();
}

struct RippleDraw {
    int calls;
    RwUInt32 flags;
    RwRaster *raster;
    RwIm3DVertex vertices[4];
};
// Global because the renderer's hook is a plain function pointer with no room for user data. The
// test clears it before it draws.
RippleDraw rippleDraw;
// Takes the place of the null renderer's im3d: it notes what arrives, then passes the call on so
// that the caller gets the usual result.
int NoteRipple(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
               RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices)
{
    rippleDraw.calls += 1;
    rippleDraw.flags = flags;
    // The texture isn't among the arguments; it is set as a render state, so it has to be read
    // while the draw is under way.
    RwRenderStateGet(rwRENDERSTATETEXTURERASTER, &rippleDraw.raster);
    // The record has room for exactly four vertices, so a draw of another size is counted but not
    // copied.
    if (numVertices == 4)
        memcpy(rippleDraw.vertices, vertices, sizeof(rippleDraw.vertices));
    return KitNullBackend.im3d(primType, vertices, numVertices, matrix, flags, indices, numIndices);
}

// A mud ripple of the path is drawn from its cell of the effects texture, in
// its own fading white: the texture coordinates and the colours both reach
// the renderer, with the effects texture set.
TEST_F(SampleCreatureCourse, APathRippleIsDrawnFromTheEffectsTexture)
{
    Course *c = LoadCourseNumber(11, 1);
    ASSERT_NE(c, nullptr);
    testing::internal::CaptureStderr();
    InitCourse(c);
    testing::internal::GetCapturedStderr();
    // The effects texture is looked up by name in the permanent dictionary, so a dictionary
    // holding just "effects0" takes its place. The real one is saved and put back at the end.
    RwTexDictionary *savedDictionary = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    RwRaster *raster = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    RwTexture *effects = RwTextureCreate(raster);
    RwTextureSetName(effects, "effects0");
    RwTexDictionaryAddTexture(PermTexDictionary, effects);
    KitBackend noting = KitNullBackend;
    noting.im3d = NoteRipple;
    KitBackendSelect(&noting);
    RwCamera *camera = MakeCamera(64, 48);
    SetLens(camera, 0.1f, 500.0f);
    PlaceCamera(camera, {0.0f, 2.0f, -5.0f});
    RwCamera *savedCamera = Views[0].camera;
    Views[0].camera = camera;
    float savedSeconds = FrameSeconds;
    FrameSeconds = 0.25f;
    // One active ripple of age 0 at the height used for tag 1, so the render below should make a
    // single im3d draw.
    PathRipple[0] = {{0.0f, -0.59f, 0.0f}, 0.0f, 1};
    rippleDraw = {};
    CourseScriptOf(11)->render(c, camera);
    ASSERT_EQ(rippleDraw.calls, 1);
    EXPECT_EQ(rippleDraw.flags & (rwIM3D_VERTEXUV | rwIM3D_VERTEXRGBA), (RwUInt32)(rwIM3D_VERTEXUV | rwIM3D_VERTEXRGBA));
    EXPECT_EQ(rippleDraw.raster, raster);
    // The cell is a quarter of the texture wide and an eighth high: on the 64 x 64 raster, columns
    // 0 to 16 and rows 8 to 16.
    const float u[4] = {0.0f, 0.25f, 0.0f, 0.25f}, v[4] = {0.125f, 0.125f, 0.25f, 0.25f};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(rippleDraw.vertices[k].u, u[k]) << k;
        EXPECT_EQ(rippleDraw.vertices[k].v, v[k]) << k;
        // The top byte is the alpha: after a frame of 0.25 seconds, 64 * 0.75 = 48, which is 0x30,
        // over plain white.
        EXPECT_EQ(rippleDraw.vertices[k].color, 0x30FFFFFFu) << k;   // 64 less a quarter
    }
    FrameSeconds = savedSeconds;
    Views[0].camera = savedCamera;
    // PathRipple is global and would carry the active ripple into a later test.
    PathRipple[0].active = 0;
    // The selected renderer is a local of this test, so the null one has to be selected again
    // before the function returns.
    KitBackendSelect(&KitNullBackend);
    DestroyCamera(camera);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = savedDictionary;
    DestroyCourse(c);
    CourseClearState();
}

// The bike's wheel turns on from race to race, and starts again from 0 when
// the course is loaded anew.
TEST_F(SampleCreatureCourse, TheBikeWheelKeepsItsAngleOverRestartsOnly)
{
    float savedSeconds = FrameSeconds;
    FrameSeconds = 1.0f / 60.0f;
    Course *c = LoadCourseNumber(14, 0);
    ASSERT_NE(c, nullptr);
    testing::internal::CaptureStderr();
    InitCourse(c);
    testing::internal::GetCapturedStderr();
    // Turns the wheel well away from 0, so that finding the same angle after the restart can't be
    // confused with a wheel that began again.
    for (int i = 0; i < 200; i++)
        CourseScriptOf(14)->update(c, 50);
    float turned = BikeAngle();
    EXPECT_GT(turned, 1.0f);
    testing::internal::CaptureStderr();
    // Init on a course that is still loaded must leave the angle alone; destroying and loading the
    // course again, below, is what sets it back to 0.
    InitCourse(c);   // a restart
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(BikeAngle(), turned);
    DestroyCourse(c);
    CourseClearState();
    c = LoadCourseNumber(14, 0);
    ASSERT_NE(c, nullptr);
    testing::internal::CaptureStderr();
    InitCourse(c);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(BikeAngle(), 0.0f);
    DestroyCourse(c);
    CourseClearState();
    FrameSeconds = savedSeconds;
}

// The mean brightness of the lower half of the picture a challenge run of
// the gorge's route shows after 400 frames; -1 without a picture.
double GorgeGroundBrightness(const std::string &root, int route)
{
    // The route is part of the name, so a run that writes no picture can't be given the other
    // route's by mistake.
    std::string file = root + "/gorge" + std::to_string(route) + ".png";
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/kivotexdic", "-C2"},
                                {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy", "TARNWICK_FRAMES=400",
                                 "TARNWICK_CHALLENGE=7," + std::to_string(route) + ",11,4",
                                 "TARNWICK_REGISTRY=" + root + "/r.reg", "TARNWICK_SCREENSHOT=" + file});
    EXPECT_EQ(run.status, 0) << run.output;
    std::string bytes = ReadWholeFile(file);
    int w = 0, h = 0;
    // An empty or absent file gives no pixels, and the function then returns -1, which no real
    // picture can have as its mean.
    unsigned char *rgba =
        bytes.empty() ? nullptr : PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &w, &h);
    if (!rgba)
        return -1.0;
    double sum = 0.0;
    // Sums red, green and blue and leaves out the alpha. For an odd height the middle row is
    // included: h = 5 takes rows 2, 3 and 4, matching h - h / 2 = 3 in the divisor. The mean lies
    // between 0 and 255.
    for (int y = h / 2; y < h; y++)
        for (int x = 0; x < w; x++)
            sum += rgba[4 * (y * w + x)] + rgba[4 * (y * w + x) + 1] + rgba[4 * (y * w + x) + 2];
    free(rgba);
    return sum / (3.0 * w * (h - h / 2));
}

// Midnight on route 0 under the dark sky and its fireflies, dawn on route 2.
TEST(RaceScreenXvfb, TheGorgesNightRouteIsDarkerThanItsDawn)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    std::string root = MakeScratchFolder("gorgeshot");
    ASSERT_TRUE(WriteSampleData(root));
    // A first run, with video off, prepares the folder that the two picture runs are then given,
    // so the test stops if it fails.
    ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/kivotexdic", "-C1"},
                                  {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + root + "/b.reg"});
    ASSERT_EQ(build.status, 0) << build.output;
    double night = GorgeGroundBrightness(root, 0);
    // A machine that has a display but shows no frame can't settle the question, so the test is
    // skipped there instead of failing.
    if (night < 0.0)
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)";
    double dawn = GorgeGroundBrightness(root, 2);
    // Asks for a clear gap of more than 10 levels out of 255, so that small differences in
    // rendering can't decide the result.
    EXPECT_LT(night + 10.0, dawn) << night << " against " << dawn;
    EXPECT_TRUE(RemoveFolder(root));
}

}   // namespace
