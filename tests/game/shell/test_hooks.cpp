// The hook tables: what RegisterGameHooks fills them with, the course frame
// calling its hooks where its direct calls were (the script's objects, the
// racers, then the power-ups of the view; the power-ups' reset as the course
// is cleared), and empty tables doing nothing.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"
#include "scene3d.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/coursescript.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/gfinale.h"
#include "coursescripts/slalom.h"
#include "effects/effects.h"
#include "frontend/endgame.h"
#include "frontend/hud.h"
#include "powerups/power.h"
#include "racers/ai.h"
#include "racers/vehiclerender.h"
#include "shell/hooks.h"

#include <string>

namespace {

std::string calls;

void RecordReset(void) { calls += "reset "; }
void RecordDrivers(Course *) { calls += "drivers "; }
void RecordRacers(RwCamera *, int view) { calls += "racers" + std::to_string(view) + " "; }
void RecordPowerUps(RwCamera *, int view) { calls += "power-ups" + std::to_string(view) + " "; }
void ScriptInit(Course *) { calls += "script-init "; }
void ScriptUpdate(Course *, int) {}
void ScriptRender(Course *, RwCamera *) { calls += "script "; }
void ScriptDestroy(Course *) {}
void ScriptAI(Course *, AIDriverState *, RwMatrix *, TrackState *) { calls += "script-ai "; }

const CourseScript recordingScripts[2] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {ScriptInit, ScriptUpdate, ScriptRender, ScriptDestroy, ScriptAI},
};

// Every test leaves the tables as the program registers them.
class HookTables : public ::testing::Test {
protected:
    void TearDown() override { RegisterGameHooks(); }
};

TEST_F(HookTables, RegistrationFillsEveryTableWithTheGamesModules)
{
    CourseScriptsRegister(nullptr, 0);
    CourseHooks = CourseRaceHooks();
    EffectsScene = EffectsSceneHooks();
    GfinaleScene = GfinaleSceneHooks();
    AIDebugPage = AIDebugPageHooks();
    RegisterGameHooks();
    EXPECT_EQ(CourseHooks.resetPowerUps, &PowerReset);
    EXPECT_EQ(CourseHooks.setUpDrivers, &AISetUpCourse);
    EXPECT_EQ(CourseHooks.renderRacers, &RenderRacersInView);
    EXPECT_EQ(CourseHooks.renderPowerUps, &PowerRenderCourseView);
    EXPECT_EQ(CourseHooks.antEnteredNode, &SlalomSetTouchedGate);
    EXPECT_EQ(EffectsScene.groundWorld, &CurrentCourseGroundWorld);
    EXPECT_EQ(EffectsScene.markerModelPosition, &PowerMarkerModelPosition);
    EXPECT_EQ(GfinaleScene.initEndGame, &InitEndGame);
    EXPECT_EQ(GfinaleScene.destroyEndGame, &DestroyEndGame);
    EXPECT_EQ(AIDebugPage.drawRingGauge, &DrawRingGauge);
    for (int id = 0; id < COURSE_SCRIPT_IDS; id++)
        EXPECT_EQ(CourseScriptOf(id), CourseScripts[id].init ? &CourseScripts[id] : nullptr) << id;
    EXPECT_EQ(CourseScriptOf(COURSE_SCRIPT_IDS), nullptr);
    EXPECT_EQ(CourseScriptOf(-1), nullptr);
}

TEST_F(HookTables, TheCourseFrameCallsItsHooksWhereItsDrawingAndClearingNeedThem)
{
    KitBackendSelect(&KitNullBackend);
    RpWorld *world = KitSampleWorld(64);
    ASSERT_NE(world, nullptr);
    RwCamera *camera = MakeCamera(64, 48);
    SetLens(camera, 0.1f, 600.0f);
    PlaceCamera(camera, {0, 5, -20});
    Course course = {};
    course.world = world;
    course.courseId = 1;
    CourseScriptsRegister(recordingScripts, 2);
    CourseHooks = {RecordReset, RecordDrivers, RecordRacers, RecordPowerUps, nullptr};

    calls.clear();
    RenderCourse(&course, camera, 2);
    EXPECT_EQ(calls, "script racers2 power-ups2 ");

    // the drivers reach the script only through the table; identifiers past it have none
    calls.clear();
    RunCourseAI(&course, nullptr, nullptr, nullptr);
    course.courseId = 7;
    RunCourseAI(&course, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, "script-ai ");

    calls.clear();
    Course cleared = {};
    ClearCourse(&cleared);
    EXPECT_EQ(calls, "reset ");

    // with every table empty the same calls draw the course alone
    CourseScriptsRegister(nullptr, 0);
    CourseHooks = CourseRaceHooks();
    calls.clear();
    course.courseId = 1;
    EXPECT_EQ(CourseScriptOf(1), nullptr);
    RenderCourse(&course, camera, 0);
    RunCourseAI(&course, nullptr, nullptr, nullptr);
    ClearCourse(&cleared);
    EXPECT_EQ(calls, "");

    DestroyCamera(camera);
    RpWorldDestroy(world);
}

} // namespace
