// monolith.cpp -- the monolith course's script: the monolith's height swings
// through zero and back (drawn unlit by this script), four crowds cheer on
// the course's splines in full detail, and the caustics of extra world 2 move
// on every tenth of a second.
#include "monolith.h"

#include "crowds.h"
#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"

#include <stdio.h>

// Builds the scene in Init, rescales the monolith at each update, and draws it with the crowds in
// a pass of its own over the course's world. Update places and scales the frame of clump 0 and
// Render draws the clump as it then stands, so its height on screen comes from the stretch state
// kept here. Crowds stay in their slots until Destroy frees them.
CausticsCycle MonolithCaustics;
MonolithStretchState MonolithStretch;
Crowd *MonolithCrowds[MONOLITH_CROWDS];

void MonolithCourseInit(Course *course)
{
    MonolithStretch = {{1.0f, 0.5f, 1.0f}, -1.0f};
    DebugPrintf("inistialising Monolith course\n");
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD | PREPARE_CLEAR_ANTS);
    int32_t *shown = course->extraWorldVisible;
    // Routes 2 and 3 swap the same two pairs of extra worlds; routes below 2 leave the flags as
    // they are, and a route above 3 only logs.
    if (course->route == 2) {
        shown[1] = shown[4] = 1;
        shown[3] = shown[5] = 0;
    } else if (course->route == 3) {
        shown[1] = shown[4] = 0;
        shown[3] = shown[5] = 1;
    } else if (course->route > 3) {
        DebugPrintf("MONOLITH COURSE ERROR: no such route as %d\n", course->route);
    }
    if (RwTexture *twig = RwTexDictionaryFindNamedTexture(course->textureDictionary, "twignleaf"))
        TextureKeyBlack(twig);
    CausticsCycleLookUp(&MonolithCaustics, course->textureDictionary);
    if (!LowDetail)
        for (int i = 0; i < MONOLITH_CROWDS; i++) {
            // A crowd left from an earlier Init is kept; allocating over it would lose the pointer
            // Destroy frees it by.
            if (MonolithCrowds[i])
                continue;
            Crowd *crowd = (Crowd *)RwMalloc(sizeof(Crowd));
            if (!crowd) {
                DebugPrintf("Monolith course: no memory for crowd %d\n", i);
                continue;
            }
            const RpSpline *spline = i < course->splineCount ? course->splines[i] : nullptr;
            if (!spline)
                DebugPrintf("Monolith course: no spline %d, crowd %d stays empty\n", i, i);
            CrowdCreateDefault(crowd, spline);
            MonolithCrowds[i] = crowd;
        }
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        if (Views[v].camera)
            RwCameraSetFarClipPlane(Views[v].camera, 2200.0f);
    ReportMissingClumps(course, "Monolith course", 2);
    if (RpGeometry *geometry = ClumpGetFirstGeometry(ScriptClump(course, 0)))
        geometry->flags &= ~(RwUInt32)rpGEOMETRYLIGHT;
    if (course->textureDictionary) {
        RwTexture *refmap = RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap");
        if (!refmap) {
            printf("MONOLITH ERROR: no refmap texture in permdic\n");
            fflush(stdout);
        }
        EnvMapParams env = {0.8f, refmap, 0};
        if (RpClump *monolith = ScriptClump(course, 0))
            ClumpEnableEnvMap(monolith, &env);
    }
    // MonolithCourseRender draws clump 0 itself, so its visible flag is cleared here.
    course->clumpVisible[0] = course->clumpVisible[1] = 0;
    DebugPrintf("Monolith course initialisiation finished\n");
}

void MonolithCourseUpdate(Course *course, int)
{
    RwTexture *caustics = nullptr;
    // The advance comes first in the test, so the cycle keeps time even when the course has no
    // extra world 2.
    if (CausticsCycleAdvance(&MonolithCaustics, FrameSeconds, &caustics) && course->extraWorldCount > 2)
        CausticsApplyToWorld(course->extraWorlds[2], caustics);
    RpClump *monolith = ScriptClump(course, 0);
    static const RwV3d top = {0.0f, 181.5f, 0.0f};
    if (PlaceClump(monolith, &top, 0, 0.0f)) {
        const RwV3d scale = {MonolithStretch.scale[0], MonolithStretch.scale[1], MonolithStretch.scale[2]};
        // Scaling ahead of the placing transform keeps the height of 181.5; combined the other
        // way, a scale of 0.5 would also halve it to 90.75.
        RwFrameScale(monolith->frame, &scale, rwCOMBINEPRECONCAT);
    }
    float &s = MonolithStretch.scale[1];
    if (s >= 1.5f || s <= -1.5f)
        MonolithStretch.direction = -MonolithStretch.direction;
    // The scale moves one unit a second, so from 0.5 it passes zero after half a second and then
    // turns the monolith upside down. A frame of a second or longer is not counted, or a stall
    // would make it jump.
    if (FrameSeconds < 1.0f)
        s += MonolithStretch.direction * FrameSeconds;
    if (LowDetail)
        return;
    const float *centres[MONOLITH_CROWDS];
    for (int i = 0; i < MONOLITH_CROWDS; i++) {
        if (MonolithCrowds[i])
            CrowdUpdate(MonolithCrowds[i]);
        centres[i] = MonolithCrowds[i] && MonolithCrowds[i]->count > 0 ? MonolithCrowds[i]->centre : nullptr;
    }
    EmitterRefListSoundUpdate(centres, MONOLITH_CROWDS);
}

void MonolithCourseRender(Course *course, RwCamera *camera)
{
    if (!BeginWorldPass(course->world, camera))
        return;
    if (RpClump *monolith = ScriptClump(course, 0))
        RpClumpRender(monolith);
    if (!LowDetail)
        for (int i = 0; i < MONOLITH_CROWDS; i++)
            CrowdRender(MonolithCrowds[i], camera);
    EndWorldPass(course->world, camera);
}

void MonolithCourseDestroy(Course *)
{
    // every crowd goes, in either detail level: a record left would outlive
    // the course
    for (int i = 0; i < MONOLITH_CROWDS; i++) {
        // The crowd's contents go before its record, and the nulled slot tells the next Init to
        // build a new one.
        CrowdClear(MonolithCrowds[i]);
        RwFree(MonolithCrowds[i]);
        MonolithCrowds[i] = nullptr;
    }
}
