// anthill.cpp -- the anthill course's script: the spark vents, the slalom of
// route 2, the sky and the fog of a shared screen.
#include "anthill.h"

#include "scripthelpers.h"
#include "slalom.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "kit.h"

#include <string.h>

enum {
    ANTHILL_FLASH_EFFECT = 24,
    ANTHILL_SPARK_EFFECT = 23,
    ANTHILL_SLALOM_WORD = 0,     // persistent word: 1 while the slalom exists
    ANTHILL_POST_A = 6,          // the slalom's post models
    ANTHILL_POST_B = 7,
    ANTHILL_VENT_SOUND = 20,     // even vents; odd ones sound 21
};

const AnthillVent AnthillVents[ANTHILL_VENTS] = {
    {{-20.3f, -112.3f, 322.5f}, {-0.9f, 0.0f, -0.2f}},
    {{-41.0f, -115.7f, 317.7f}, {0.9f, 0.0f, 0.2f}},
    {{-271.6f, -1404.9f, 1499.3f}, {0.16f, 0.0f, 0.99f}},
    {{-269.1f, -1405.2f, 1517.0f}, {-0.16f, 0.0f, -0.99f}},
    {{-250.2f, -1398.0f, 1496.2f}, {0.16f, 0.0f, 0.99f}},
    {{-253.6f, -1398.3f, 1517.2f}, {-0.16f, 0.0f, -0.99f}},
};

int32_t AnthillVentTimer[ANTHILL_VENTS];
int32_t AnthillVentSparks[ANTHILL_VENTS];
EffectInstance AnthillSparkTemplate;

static RwV3d VentPosition(int vent)
{
    const float *p = AnthillVents[vent].position;
    return {p[0], p[1], p[2]};
}

void AnthillCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD | PREPARE_CLEAR_ANTS);
    // the slalom is built once a load and lives through restarts and route changes
    if (course->route == ANTHILL_SLALOM_ROUTE && course->persistentFlags[ANTHILL_SLALOM_WORD].i == 0 &&
        SlalomInit(course->clumps[ANTHILL_POST_A], course->clumps[ANTHILL_POST_B]))
        course->persistentFlags[ANTHILL_SLALOM_WORD].i = 1;
    ClumpSetTextureByName(course, "sky");

    memset(&AnthillSparkTemplate, 0, sizeof(AnthillSparkTemplate));
    AnthillSparkTemplate.uRight = 0.75f;
    AnthillSparkTemplate.uLeft = 0.5f;
    AnthillSparkTemplate.vBottom = 0.25f;
    AnthillSparkTemplate.vTop = 0.125f;
    AnthillSparkTemplate.alphaStep = 85;   // the spark's life in frames, and the vents' base interval
    AnthillSparkTemplate.variant = 7;
    AnthillSparkTemplate.velocity = {0.3f, 0.0f, 0.3f};

    course->extraWorldVisible[0] = 1;
    course->extraWorldVisible[1] = 0;
    static const int32_t shown[3][2] = {{0, 0}, {1, 0}, {0, 1}};   // extra worlds 2 and 3 on routes 0 to 2
    if (course->route >= 0 && course->route < 3) {
        course->extraWorldVisible[2] = shown[course->route][0];
        course->extraWorldVisible[3] = shown[course->route][1];
    }
    // the vent flashes and the post models are not drawn by the course pass
    static const int hidden[4] = {0, 1, ANTHILL_POST_A, ANTHILL_POST_B};
    for (int clump : hidden)
        course->clumpVisible[clump] = 0;
    memset(AnthillVentTimer, 0, sizeof(AnthillVentTimer));
    memset(AnthillVentSparks, 0, sizeof(AnthillVentSparks));

    if (PlayerCount > 1) {
        FogEnabled = 1;
        FogDensity = 0.0f;
        FogType = 3;
        static const uint8_t black[4] = {0, 0, 0, 255};
        memcpy(FogColour, black, sizeof(FogColour));
        FogStart = 100.0f;
        FarClipDistance = 150.0f;
    }
}

void AnthillCourseUpdate(Course *course, int)
{
    const RwV3d at = VehicleCurrentPose(&Vehicles[0])->pos;
    DebugTuningValues[2] = at.x;
    DebugTuningValues[3] = at.y;
    DebugTuningValues[4] = at.z;
    if (course->route == ANTHILL_SLALOM_ROUTE)
        SlalomUpdate();
    for (int view = 0; view < ViewCount; view++) {
        int c = Ants[0].trackState.currentPolygon;
        if (c >= 3 && c <= 8) {
            AnthillUpdateEmitter(course, 0);
            AnthillUpdateEmitter(course, 1);
        } else if (c >= 113) {
            for (int v = 2; v < ANTHILL_VENTS; v++)
                AnthillUpdateEmitter(course, v);
        }
    }
}

void AnthillUpdateEmitter(Course *course, int vent)
{
    if (vent < 0 || vent >= ANTHILL_VENTS)
        return;
    int interval = AnthillSparkTemplate.alphaStep, half = interval / 2;
    int threshold = interval - RandomIntRange(-half, half);
    if (++AnthillVentTimer[vent] <= threshold)
        return;
    if (AnthillVentSparks[vent] < ANTHILL_BURST_SPARKS) {
        int n = RandomIntRange(1, 6);
        AnthillEmitterBurst(vent, n);
        AnthillVentSparks[vent] += n;
        course->clumpVisible[vent] = 1;   // the vent's flash, for this frame
        return;
    }
    AnthillVentTimer[vent] = 0;
    AnthillVentSparks[vent] = 0;
    course->clumpVisible[vent] = 0;
    SpotEffectTrigger(AnthillVents[vent].position, ANTHILL_VENT_SOUND + (vent & 1), SPOT_ONCE, SOUND_BANK_COURSE);
}

void AnthillEmitterBurst(int vent, int sparks)
{
    if (vent < 0 || vent >= ANTHILL_VENTS)
        return;
    const RwV3d at = VentPosition(vent);
    EffectsTriggerEffect(ANTHILL_FLASH_EFFECT, at, 1.0f, nullptr);
    const float *d = AnthillVents[vent].direction;
    for (int i = 0; i < sparks; i++) {
        AnthillSparkTemplate.drift = {d[0], d[1], d[2]};
        EffectsTriggerEffect(ANTHILL_SPARK_EFFECT, at, 0.4f, &AnthillSparkTemplate);
    }
}

void AnthillCourseRender(Course *course, RwCamera *camera)
{
    // the course pass has drawn this view: a flash shows in the first view only
    for (int v = 0; v < ANTHILL_VENTS; v++)
        course->clumpVisible[v] = 0;
    if (course->route == ANTHILL_SLALOM_ROUTE && BeginWorldPass(course->world, camera)) {
        SlalomRender(camera);
        EndWorldPass(course->world, camera);
    }
}

void AnthillCourseDestroy(Course *course)
{
    // a route change or restart keeps the slalom; leaving the course, or the
    // program, frees it
    int leaving = RequestedCourseNumber != course->courseId || QuitRequested;
    if (leaving && course->persistentFlags[ANTHILL_SLALOM_WORD].i == 1) {
        SlalomDestroy();
        course->persistentFlags[ANTHILL_SLALOM_WORD].i = 0;
    }
}
