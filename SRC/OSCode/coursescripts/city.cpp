// city.cpp -- the city course's script: three objects circle slowly on a
// small orbit, caustic light plays on three clumps, and stretches of route 0
// shake the camera.
#include "city.h"

#include "caustics.h"
#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include <math.h>

// Drives the city scenery from four clocks kept at file level. Init sets draw flags and gives
// clump 0 an environment map, Update moves clumps 0 to 2 on the orbit clocks, and Render turns
// clumps 4 and 5 on the sway clocks. The orbit pair advances by the update's ticks and the sway
// pair by FrameTime at each render call. Neither Init nor Destroy resets them, so the motion
// carries on from one load to the next.
float CityOrbitTime, CityOrbitAngle;
float CitySwayTime, CitySwayAngle;

static const float TWO_PI = 6.28318530718f;

// Adds step to the clock and folds it back by period.
static float Fold(float value, float step, float period)
{
    // fmodf keeps the sign of its first operand, so a negative sum is lifted by one period; 359.99
    // plus 0.02 folded by 360 gives 0.01.
    value = fmodf(value + step, period);
    return value < 0.0f ? value + period : value;
}

void CityCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD);
    course->clumpCullBack[1] = course->clumpLate[1] = 1;
    course->clumpCullBack[3] = course->clumpLate[3] = 1;
    ReportMissingClumps(course, "City course", 6);
    if (course->textureDictionary) {
        EnvMapParams env = {0.5f, RwTexDictionaryFindNamedTexture(course->textureDictionary, "caustics.00"), 0};
        if (RpAtomic *atomic = ClumpGetFirstAtomic(ScriptClump(course, 0)))
            AtomicEnableEnvMap(atomic, &env);
    }
    course->clumpVisible[4] = course->clumpVisible[5] = 0;
    if (course->route == 0 || course->route == 1) {
        course->extraWorldVisible[2] = course->route == 0;
        course->extraWorldVisible[3] = course->route == 1;
    }
}

void CityCourseUpdate(Course *course, int ticks)
{
    if (course->route == 0) {
        int r = Views[0].followedRacer;
        // A racer index out of range reads as position 0, which is below 9 and so falls in a
        // shaking stretch.
        float lp = r >= 0 && r < RACER_COUNT_MAX ? Ants[r].trackState.pp : 0.0f;
        if (lp > 88.0f || lp < 9.0f || (lp > 63.0f && lp < 85.0f))
            Views[0].tracksideTimer += 2.0f * ticks;
    }
    float seconds = ticks / 60.0f;
    // The period is one whole turn of the cosine and two of the sine below, so folding the clock
    // causes no jump in the orbit.
    CityOrbitTime = Fold(CityOrbitTime, seconds, 128.0f * TWO_PI);
    CityOrbitAngle = Fold(CityOrbitAngle, seconds / 4.0f, 360.0f);
    const RwV3d at = {-503.0f + sinf(CityOrbitTime / 64.0f), 56.5f, -25.0f + cosf(CityOrbitTime / 128.0f)};
    for (int i = 0; i < 3; i++)
        PlaceClump(ScriptClump(course, i), &at, 1, CityOrbitAngle);
    RwTexture *caustics = CausticsAnimator(course, 0);
    if (course->textureDictionary)
        for (int i = 1; i <= 5; i += 2)
            CausticsApplyToClump(ScriptClump(course, i), caustics);
}

void CityCourseRender(Course *course, RwCamera *camera)
{
    float seconds = FrameTime / 60.0f;
    // Both clocks move before the pass is opened, so the sway keeps time even when BeginWorldPass
    // refuses.
    CitySwayTime = Fold(CitySwayTime, seconds, 16.0f * TWO_PI);
    CitySwayAngle = Fold(CitySwayAngle, seconds / 8.0f, 360.0f);
    float c = sinf(CitySwayTime / 16.0f) / 8.0f;
    if (!BeginWorldPass(course->world, camera))
        return;
    // placed and turned, never drawn: their visible flags stay 0
    const RwV3d places[2] = {{c - 540.78f, 36.75f, -24.92f}, {-562.62f, 36.75f, c - 24.92f}};
    for (int k = 0; k < 2; k++)
        PlaceClump(ScriptClump(course, 4 + k), &places[k], 1, CitySwayAngle);
    EndWorldPass(course->world, camera);
}

void CityCourseDestroy(Course *) {}
