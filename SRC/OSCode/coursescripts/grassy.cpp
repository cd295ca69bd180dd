// grassy.cpp -- the grassy course's script: a slalom on route 0, a scrolling
// texture and two morphing creatures that wake while racer 0's ant is in
// their stretch of the lap, caustics on two extra worlds and fireflies
// around the ant.
#include "grassy.h"

#include "caustics.h"
#include "scripthelpers.h"
#include "slalom.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/timeofday.h"
#include "effects/effects.h"
#include "racers/antmodels.h"
#include "racers/views.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include <math.h>

// Drives the scenery from the track polygon racer 0's ant is on: each update hides the animated
// clumps and shows them again only inside the current route's window. Init has to run first, since
// it places the clumps and builds the morph loops and the slalom, and notes this in a persistent
// word that Destroy reads and clears. The slalom is updated and rendered on route 0 only.
const float GrassyPlace0[3] = {-37.639f, -294.848f, 533.691f};
const float GrassyPlace1[3] = {-34.774f, -535.711f, 881.233f};
const float GrassySpots[4][3] = {{-13.0f, -578.0f, 881.0f}, {-13.0f, -580.0f, 885.0f},
                                 {-13.0f, -581.0f, 889.0f}, {-17.0f, -585.0f, 899.0f}};

// The polygon windows of racer 0's ant a route: UV scroll, creatures (first, last).
static const int GrassyWindows[2][2][2] = {{{10, 17}, {20, 68}}, {{24, 42}, {0, 0}}};

// Both ends count: on route 0 window 0 holds for polygons 10 and 17 but not for 18. The route
// indexes the table, so it is checked first, and any other route counts as outside.
static int InWindow(const Course *course, int which, int polygon)
{
    if (course->route != 0 && course->route != 1)
        return 0;
    const int *w = GrassyWindows[course->route][which];
    return polygon >= w[0] && polygon <= w[1];
}

static void Place(RpClump *clump, const float *at)
{
    const RwV3d p = {at[0], at[1], at[2]};
    PlaceClump(clump, &p, 0, 0.0f);
}

static RpAtomic *SetUpLoop(RpAtomic *atomic, void *) { return MorphAtomicSetUpLoop(atomic, nullptr); }

void GrassyCourseInit(Course *course)
{
    PrepareRouteAIData(course, 0);
    SetTimeOfDay(course, 9);
    ReportMissingClumps(course, "Grassy course", 6);
    RpGeometry *scrolled = ClumpGetFirstGeometry(CourseClump(course, 0));
    if (scrolled && !scrolled->texCoords[0])
        DebugPrintf("Grassy course: clump 0 has no texture coordinates to scroll\n");
    course->clumpVisible[0] = course->clumpVisible[1] = course->clumpVisible[2] = 1;
    Place(CourseClump(course, 0), GrassyPlace0);
    // Clumps 1 and 2 stand on one point, which is also the centre the update measures the camera
    // shake from.
    Place(CourseClump(course, 1), GrassyPlace1);
    Place(CourseClump(course, 2), GrassyPlace1);
    course->clumpVisible[3] = course->route != 0;
    // Should Init run again before Destroy, the word keeps the loops and the slalom from being
    // built twice.
    if (course->persistentFlags[GRASSY_WORD_SET_UP].i == 0) {
        for (int i = 1; i <= 2; i++)
            if (RpClump *creature = CourseClump(course, i))
                RpClumpForAllAtomics(creature, SetUpLoop, nullptr);
        DebugPrintf("Setting up slalom course\n");
        SlalomInit(CourseClump(course, 4), CourseClump(course, 5));
        DebugPrintf("Finished Setting up slalom coures\n");
        course->persistentFlags[GRASSY_WORD_SET_UP].i = 1;
    }
    DebugPrintf("Finished initialising grassy course\n");
}

void GrassyAdvanceMorph(RpClump *clump, float t)
{
    float scaled = 5.0f * t;
    if (clump)
        RpClumpForAllAtomics(clump, MorphAtomicAdvanceCallback, &scaled);
}

int ScrollGeometryUV(RpClump *clump, float du, float dv)
{
    RpGeometry *geometry = ClumpGetFirstGeometry(clump);
    if (!geometry || !geometry->texCoords[0])
        return 0;
    // RenderWare needs the lock to know which parts change, and the unlock to have its instance
    // data rebuilt from them.
    if (!RpGeometryLock(geometry, rpGEOMETRYLOCKPRELIGHT | rpGEOMETRYLOCKTEXCOORDS))
        return 0;
    RwTexCoords *uv = geometry->texCoords[0];
    for (int i = 0; i < geometry->numVertices; i++) {
        uv[i].u += du;
        uv[i].v += dv;
    }
    RpGeometryUnlock(geometry);
    return 1;
}

void GrassyCourseUpdate(Course *course, int)
{
    int p = Ants[0].trackState.currentPolygon;
    DebugTuningValues[1] = (float)p;
    if (course->route == 0)
        SlalomUpdate();
    course->clumpVisible[0] = 0;
    if (!LowDetail) {
        if (InWindow(course, 0, p) && CourseClump(course, 0)) {
            // The shift is per update, not per second, and adds up in the geometry itself: 100
            // updates move u by -1.5.
            ScrollGeometryUV(CourseClump(course, 0), -0.015f, 0.0f);
            course->clumpVisible[0] = 1;
        }
        RwTexture *caustics = CausticsAnimator(course, 1);
        CausticsApplyToWorld(course->extraWorlds[3], caustics);
        CausticsApplyToWorld(course->extraWorlds[4], caustics);
    }
    course->clumpVisible[1] = course->clumpVisible[2] = 0;
    if (InWindow(course, 1, p)) {
        const RwV3d ant = Ants[0].poses[0].pos;
        float dx = ant.x - GrassyPlace1[0], dz = ant.z - GrassyPlace1[2];
        // Nothing at 65 units or more, 1 at 50, 2 at 35. Height is left out of the distance.
        float k = (65.0f - sqrtf(dx * dx + dz * dz)) / 15.0f;
        if (k > 0.0f)
            CameraShakeStart(&Views[0], k, 0.1f);
        for (int i = 1; i <= 2; i++) {
            RpClump *creature = CourseClump(course, i);
            RpAtomic *first = ClumpGetFirstAtomic(creature);
            // On reaching interpolator 15 the first atomic goes back to 6, so 6 to 14 repeat while
            // the ant stays in the window. Outside it no time is added and the pose is kept.
            if (first && RpMorphAtomicGetCurrentInterpolator(first) == 15)
                RpMorphAtomicSetCurrentInterpolator(first, 6);
            GrassyAdvanceMorph(creature, i == 1 ? FrameSeconds : FrameSeconds / 2.0f);
        }
        // One draw decides both whether the effect starts and where: 2 picks the third spot, 4 or
        // more starts nothing.
        int n = RandomIntRange(0, 31);
        if (n < 4)
            EffectsTriggerEffect(35, {GrassySpots[n][0], GrassySpots[n][1], GrassySpots[n][2]}, 0.5f, nullptr);
        course->clumpVisible[1] = course->clumpVisible[2] = 1;
    }
    // the fireflies wait for the ant's model
    AntModel *model = Ants[0].model;
    if (!model || !model->rootFrame)
        return;
    const RwV3d base = RwFrameGetLTM(model->rootFrame)->pos;
    for (int f = 0; f < 2; f++) {
        float size = RandomFloatRange(0.025f, 0.2f);
        // The centre is moved along the ant's velocity, so a velocity of 2000 puts the fireflies 2
        // units ahead before the random scatter.
        RwV3d at = {base.x + 0.001f * Ants[0].velocity[0], base.y + 0.001f * Ants[0].velocity[1],
                    base.z + 0.001f * Ants[0].velocity[2]};
        at.y += RandomFloatRange(-0.3f, 0.3f);
        at.x += RandomFloatRange(-10.0f, 10.0f);
        at.z += RandomFloatRange(-10.0f, 10.0f);
        EffectsTriggerEffect(7, at, size, nullptr);
    }
}

void GrassyCourseRender(Course *course, RwCamera *camera)
{
    // EndWorldPass is reached only when BeginWorldPass succeeded, which keeps the two paired.
    if (course->route != 0 || !BeginWorldPass(course->world, camera))
        return;
    SlalomRender(camera);
    EndWorldPass(course->world, camera);
}

// The slalom and the morph loops go with every route change and are built
// again by the next Init.
void GrassyCourseDestroy(Course *course)
{
    if (course->persistentFlags[GRASSY_WORD_SET_UP].i == 1) {
        SlalomDestroy();
        course->persistentFlags[GRASSY_WORD_SET_UP].i = 0;
    }
}
