// hooks.cpp -- fills the hook tables the lower layers call up through.
#include "hooks.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/coursescript.h"
#include "coursescripts/coursescripts.h"
#include "effects/effects.h"
#include "powerups/power.h"
#include "racers/ai.h"
#include "racers/vehiclerender.h"

void RegisterGameHooks(void)
{
    CourseScriptsRegister(CourseScripts, COURSE_SCRIPT_IDS);

    CourseHooks.resetPowerUps = PowerReset;
    CourseHooks.setUpDrivers = AISetUpCourse;
    CourseHooks.renderRacers = RenderRacersInView;
    CourseHooks.renderPowerUps = PowerRenderCourseView;

    EffectsScene.groundWorld = CurrentCourseGroundWorld;
    EffectsScene.markerModelPosition = PowerMarkerModelPosition;
}
