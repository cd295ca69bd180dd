// tree1.cpp -- the second tree course's script: three nuts roll along a
// chain of six splines, upset the cars they hit, cast shadows and splash at
// one point.
#include "tree1.h"

#include "scripthelpers.h"
#include "treeshared.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "racers/shadows.h"
#include "base/misc.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Moves three cloned nuts along six splines joined end to end and lets them hit cars. Init builds
// the record on its first call and resets the nuts on each call. Update places each nut, advances
// it, handles its splash and shadow, then tests the cars against the placed frames. Render draws
// the shadows and clones that Update left behind, and Destroy frees the record so that the next
// Init builds a new one.
struct Tree1Nut {
    RpClump *clone;
    RwFrame *frame;
    ShadowRecord shadow;
    float t;
    int32_t spline;          // 0..TREE1_SPLINES-1
    float spin, tilt;        // degrees about x and z
};

struct Tree1Record {
    RwV3d splash;
    RpSpline *splines[TREE1_SPLINES];
    Tree1Nut nuts[TREE1_NUTS];
};

static Tree1Record *tree1;
static int32_t splashFlags[TREE1_NUTS];   // 0 away, 1 just arrived, 2 sound played

// Copies into one static array, so the next call overwrites what an earlier caller still points
// at. The frame pointers are the live ones.
const Tree1NutState *Tree1Nuts(void)
{
    static Tree1NutState states[TREE1_NUTS];
    if (!tree1)
        return nullptr;
    for (int k = 0; k < TREE1_NUTS; k++)
        states[k] = {tree1->nuts[k].t, tree1->nuts[k].spline, tree1->nuts[k].tilt, tree1->nuts[k].frame};
    return states;
}

void Tree1CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    static const int hidden[] = {0, 2, 3, 4};
    HideClumps(course, hidden, 4);
    tree1 = (Tree1Record *)RwMalloc(sizeof(Tree1Record));
    // The zeroing also gives each nut its starting spin of 0, which the reset does not set.
    memset(tree1, 0, sizeof(Tree1Record));
    RpClump *nut = CourseClump(course, 0);
    for (Tree1Nut &n : tree1->nuts) {
        // Each nut needs its own frame to be placed separately, so the course's clump is cloned
        // and itself stays hidden.
        n.clone = nut ? RpClumpClone(nut) : nullptr;
        n.frame = n.clone ? n.clone->frame : nullptr;
    }
    for (int s = 0; s < TREE1_SPLINES; s++)
        tree1->splines[s] = ScriptSpline(course, s);
    tree1->splash = {-0.13f, 6.893f, 87.71f};
    RwTexture *shadow = ScriptShadowNut(course);
    if (!shadow)
        DebugPrintf("ERROR: Unable to create ShadowNut texture\n");
    for (Tree1Nut &n : tree1->nuts)
        n.shadow.texture = shadow;
}

void Tree1CourseReset(Course *)
{
    for (int k = 0; k < TREE1_NUTS; k++) {
        tree1->nuts[k].t = 0.0f;
        // Nuts start on splines 0, 2 and 4, which spaces them evenly round the chain of six. The
        // record must exist by now; Init sees to that.
        tree1->nuts[k].spline = 2 * k;
        tree1->nuts[k].tilt = 45.0f * (float)k;
    }
}

void Tree1CourseInit(Course *course)
{
    if (!tree1)
        Tree1CourseCreate(course);
    Tree1CourseReset(course);
}

void Tree1CourseUpdate(Course *, int)
{
    if (!tree1)
        return;
    RwFrame *frames[TREE1_NUTS];
    for (int k = 0; k < TREE1_NUTS; k++) {
        Tree1Nut *n = &tree1->nuts[k];
        frames[k] = n->frame;
        // a spline the course lacks leaves the nut where it was
        TreePlaceNut(n->frame, tree1->splines[n->spline], n->t, n->spin, n->tilt);
        // Slowest in the middle of a spline: the step is 0.02 at t = 0, 0.01 at 0.5 and 0.02 again
        // near 1. It counts updates, not seconds.
        n->t += fabsf(0.5f - n->t) * 0.02f + 0.01f;
        if (n->t > 1.0f) {
            // The overshoot is kept, so 1.005 goes on at 0.005 of the next spline without a jerk.
            n->t -= 1.0f;
            n->spline = (n->spline + 1) % TREE1_SPLINES;
            if (n->spline == 0)
                n->tilt += 25.0f;
        }
        n->spin += 3.0f;
        if (!n->frame)
            continue;
        const RwV3d p = RwFrameGetMatrix(n->frame)->pos;
        const RwV3d &s = tree1->splash;
        float dx = p.x - s.x, dy = p.y - s.y, dz = p.z - s.z;
        // A radius of 2.35, squared to avoid the root.
        if (dx * dx + dy * dy + dz * dz < 5.5225f) {
            // The effect fires on every update within reach, but the flag lets the sound play once
            // per visit: 0 to 1 on arrival, 2 after the sound, back to 0 on leaving.
            EffectsTriggerEffect(17, s, 1.0f, nullptr);
            if (splashFlags[k] == 0)
                splashFlags[k] = 1;
        } else {
            splashFlags[k] = 0;
        }
        ShadowGatherTriangles(&n->shadow, p.x, p.y, p.z);
        if (splashFlags[k] == 1) {
            const float at[3] = {p.x, p.y, p.z};
            SpotEffectTriggerEx(at, 20, SPOT_ONCE, 2, 32);
            splashFlags[k] = 2;
        }
    }
    // Runs after the loop so that the cars meet the nuts at this update's places.
    TreeHitCarsWithFrames(frames, TREE1_NUTS);
    TreeMotesStep();
}

void Tree1CourseRender(Course *course, RwCamera *camera)
{
    if (!tree1 || !BeginWorldPass(course->lightWorld, camera))
        return;
    for (Tree1Nut &n : tree1->nuts) {
        if (!n.clone)
            continue;
        ShadowRender(&n.shadow, n.frame, 1.0f, 0.5f, 0.5f, 0.4f, 0.1f);
        RpClumpRender(n.clone);
    }
    EndWorldPass(course->lightWorld, camera);
}

void Tree1CourseDestroy(Course *)
{
    if (!tree1)
        return;
    for (Tree1Nut &n : tree1->nuts)
        if (n.clone)
            RpClumpDestroy(n.clone);
    // The clones go first, since the record holds the pointers to them.
    RwFree(tree1);
    tree1 = nullptr;
}
