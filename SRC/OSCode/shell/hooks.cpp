// hooks.cpp -- fills the hook tables the lower layers call up through.
#include "hooks.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/coursescript.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/gfinale.h"
#include "coursescripts/gorge.h"
#include "coursescripts/slalom.h"
#include "effects/effects.h"
#include "frontend/endgame.h"
#include "frontend/hud.h"
#include "powerups/power.h"
#include "racers/ai.h"
#include "racers/antmodels.h"
#include "base/frames.h"
#include "base/racers.h"
#include "racers/vehiclerender.h"

// The course is wet while its wheel-spin flag is set.
static int CourseIsWet(void) { return CurrentCourse && CurrentCourse->wheelSpinFlag == 1; }

// Where a racer's ant throws its foot particles: node 7 of its skeleton, or
// the model's root frame when the skeleton lacks it.
static int AntFootPoint(int racer, RwV3d *position)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    AntModel *model = Ants[racer].model;
    if (!model || !model->rootFrame)
        return 0;
    RwFrame *frame = model->outputHierarchy ? ClumpFindFrameById(model->outputHierarchy, 7) : nullptr;
    *position = RwFrameGetLTM(frame ? frame : model->rootFrame)->pos;
    return 1;
}

// The course's main world hides the sun.
static RpWorld *SunOccluderWorld(void) { return CurrentCourse ? CurrentCourse->world : nullptr; }

static int CourseScreenPulse(int *level)
{
    if (!CurrentCourse)
        return 0;
    *level = CurrentCourse->screenPulseValue;
    return CurrentCourse->screenPulse;
}

void RegisterGameHooks(void)
{
    CourseScriptsRegister(CourseScripts, COURSE_SCRIPT_IDS);

    CourseHooks.resetPowerUps = PowerReset;
    CourseHooks.setUpDrivers = AISetUpCourse;
    CourseHooks.renderRacers = RenderRacersInView;
    CourseHooks.renderPowerUps = PowerRenderCourseView;
    CourseHooks.antEnteredNode = SlalomSetTouchedGate;

    EffectsScene.groundWorld = CurrentCourseGroundWorld;
    EffectsScene.markerModelPosition = PowerMarkerModelPosition;
    EffectsScene.wetGround = CourseIsWet;
    EffectsScene.antFootPoint = AntFootPoint;
    EffectsScene.occluderWorld = SunOccluderWorld;
    EffectsScene.screenPulse = CourseScreenPulse;

    GfinaleScene.initEndGame = InitEndGame;
    GfinaleScene.destroyEndGame = DestroyEndGame;

    AIDebugPage.drawRingGauge = DrawRingGauge;

    CarShading.carIsLit = GorgeCarIsLit;
}
