// treetops.cpp -- the treetops course's script: per-route scenery, the
// flapping bird on route 1 at one of two perches, and on route 2 four
// morphing objects that travel their paths and shove the cars.
#include "treetops.h"

#include "inaflap.h"
#include "scripthelpers.h"

#include "course/course.h"
#include "course/timeofday.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"

// Switches the scenery to suit the route and animates what that route shows. Init sets the morphs
// and the bird up once, guarded by a persistent flag, then sets visibility from a table row on
// each call. Update follows the route: the bird on 1, the travelling objects on 2, nothing on 0
// and 3. Both depend on the creatureAnims slots filled at set-up, slot 0 for the bird and 1 to 4
// for the objects.
enum { WORD_TREETOPS_SET_UP = 1 };

void TreetopsSetUpMorphs(Course *course)
{
    for (int k = 1; k <= 4; k++) {
        RpClump *clump = CourseClump(course, k);
        RpAtomic *atomic = clump ? ClumpGetFirstAtomic(clump) : nullptr;
        // Stored even when null, since TreetopsUpdateObjects tests the slot before it morphs.
        course->creatureAnims[k].atomic = atomic;
        if (!atomic || !atomic->geometry) {
            DebugPrintf("TREETOPS ERROR: clump[%d] has no atomic\n", k);
            continue;
        }
        RpGeometry *geometry = atomic->geometry;
        int targets = geometry->numMorphTargets;
        RpMorphGeometryCreateInterpolators(geometry, 2);
        // Two quarter-second blends, 0 to 1 and 1 to 0. With a single morph target both ends
        // become 0, so no missing target is named.
        RpMorphGeometrySetInterpolator(geometry, 0, 0, targets > 1 ? 1 : 0, 0.25f, 1);
        RpMorphGeometrySetInterpolator(geometry, 1, targets > 1 ? 1 : 0, 0, 0.25f, 0);
        RpMorphAtomicSetCurrentInterpolator(atomic, 1);
        EnvMapParams env = {0.13333334f, PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap")
                                                           : nullptr,
                            0};
        AtomicEnableEnvMap(atomic, &env);
    }
}

struct TreetopsRoute {
    int worlds[2];
    int clumpsShown;     // bit k: clump k of 0..4
};
// Rows are indexed by route. The mask 0x1e is binary 11110, showing clumps 1 to 4 on route 2, and
// 0x01 shows the bird's clump on route 1.
static const TreetopsRoute treetopsRoutes[4] = {
    {{4, 8}, 0x00},
    {{5, 8}, 0x01},
    {{6, 9}, 0x1e},
    {{7, 10}, 0x00},
};

void TreetopsCourseInit(Course *course)
{
    int route = course->route;
    DebugPrintf("\n***** Initialising Treetops course, route %d *****\n\n", route);
    // A route without an AI world is reported, but the rest of the set-up still runs.
    if (route >= 0 && route < COURSE_MAX_ROUTES && course->aiWorlds[route])
        PrepareRouteAIData(course, 0);
    else
        DebugPrintf("TREETOPS ERROR: no ai bsp for route %d\n", route);
    // The flag outlasts a single Init, so a later race does not create the interpolators and
    // reflection again.
    if (!course->persistentFlags[WORD_TREETOPS_SET_UP].i) {
        TreetopsSetUpMorphs(course);
        course->creatureAnims[0].atomic = InaflapChainFirstAtomic(course, 0, "TREETOPS BIRD ERROR");
        course->persistentFlags[WORD_TREETOPS_SET_UP].i = 1;
    }
    if (route < 0 || route > 3) {
        DebugPrintf("TREETOPS COURSE ERROR: no such route as %d\n", route);
        return;
    }
    const TreetopsRoute *row = &treetopsRoutes[route];
    for (int w = 4; w <= 10 && w < COURSE_MAX_EXTRA_OBJECTS; w++)
        course->extraWorldVisible[w] = w == row->worlds[0] || w == row->worlds[1];
    for (int c = 0; c <= 4 && c < COURSE_MAX_CLUMPS; c++)
        course->clumpVisible[c] = (row->clumpsShown >> c) & 1;
}

void TreetopsUpdateObjects(Course *course, int)
{
    // Path p drives slot p - 3, so paths 4 to 7 match objects 1 to 4. A course with fewer paths
    // ends the loop early.
    for (int p = 4; p <= 7 && p < course->objectPathCount; p++) {
        if (!ObjectFollowPath(&course->objectPaths[p]))
            continue;   // the spline could not place it: no morph either
        if (RpAtomic *atomic = course->creatureAnims[p - 3].atomic)
            RpMorphAtomicAddTime(atomic, FrameSeconds);
    }
    // Pushing waits until the paths have been stepped, so cars meet the objects where they now
    // are.
    for (int k = 1; k <= 4; k++)
        PushCarsFromClump(CourseClump(course, k), 0.5f);
}

void TreetopsCourseUpdate(Course *course, int ticks)
{
    int route = course->route;
    if (route < 0 || route > 3) {
        DebugPrintf("TREETOPS COURSE ERROR: no such route as %d\n", route);
        return;
    }
    if (route == 1) {
        static const float early[3] = {62.395f, 31.958f, -38.428f}, late[3] = {-3.911f, 15.832f, 69.299f};
        int polygon = Vehicles[0].trackState.currentPolygon;
        // Racer 0's track polygon picks the perch: 8 to 38 inclusive gives the early one at -30,
        // and 39 already gives the late one at 130.
        int first = polygon >= 8 && polygon <= 38;
        course->creatureAnims[0].state = BIRD_FLAPPING;
        InaflapUpdateBird(course, ticks, first ? early : late, first ? -30.0f : 130.0f, 0.2f);
    } else if (route == 2) {
        TreetopsUpdateObjects(course, ticks);
    }
}

void TreetopsCourseRender(Course *, RwCamera *) {}
void TreetopsCourseDestroy(Course *) {}
