// tree2.cpp -- the third tree course's script: four nuts on two splines that
// upset the cars they hit, a snapper that snaps whenever a nut passes its
// point, and three flyers on their own splines.
#include "tree2.h"

#include "scripthelpers.h"
#include "treeshared.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "racers/shadows.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <string.h>

// Runs four nuts on two splines, a snapper they set off and three morphing flyers. Init creates
// the record when there is none and then resets the nuts, the flyers and the snapping flag. In
// Update the nuts move first and may raise that flag, UpdateSnapper then plays the snap and clears
// it, and the car test and the flyers follow. Render draws in two passes, one for each of the
// course's two worlds used here.
struct Tree2Nut {
    RpClump *clone;
    RwFrame *frame;
    ShadowRecord shadow;
    float t, spin, tilt;
};

// The clump is the course's own and not a clone, so Destroy leaves it alone. A null atomic means
// no morph, though the flyer still travels and is drawn.
struct Tree2Flyer {
    RpClump *clump;
    RpAtomic *atomic;
    RwFrame *frame;
    RpSpline *spline;
    float t;
};

struct Tree2Record {
    Tree2Nut nuts[TREE2_NUTS];
    RpSpline *splines[2];
    RpClump *snapper;
    RpAtomic *snapperAtomic;
    int32_t snapping;
    Tree2Flyer flyers[TREE2_FLYERS];
};

static Tree2Record *tree2;

// One wing cycle runs through targets 0, 1, 2, 1, 0 in four steps of 0.125, half a second in
// total.
static const MorphStep flyerChain[] = {{0, 1, 0.125f}, {1, 2, 0.125f}, {2, 1, 0.125f}, {1, 0, 0.125f}};
// Half a second from target 0 to 1 and half a second back; UpdateSnapper relies on step 1 being
// the last.
static const MorphStep snapChain[] = {{0, 1, 0.5f}, {1, 0, 0.5f}};

float Tree2FlyerParameter(int flyer)
{
    return tree2 && flyer >= 0 && flyer < TREE2_FLYERS ? tree2->flyers[flyer].t : -1.0f;
}

void Tree2CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    static const int hidden[] = {0, 2, 4, 5, 6};
    HideClumps(course, hidden, 5);
    tree2 = (Tree2Record *)RwMalloc(sizeof(Tree2Record));
    memset(tree2, 0, sizeof(Tree2Record));
    for (int k = 0; k < TREE2_FLYERS; k++) {
        Tree2Flyer *f = &tree2->flyers[k];
        // Flyer k takes clump 4 + k and spline 2 + k, so flyer 2 has clump 6 and spline 4. Splines
        // 0 and 1 are for the nuts.
        f->clump = CourseClump(course, 4 + k);
        RpAtomic *atomic = ClumpGetFirstAtomic(f->clump);
        f->atomic = AtomicSetMorphChain(atomic, flyerChain, 4) ? atomic : nullptr;
        f->frame = f->clump ? f->clump->frame : nullptr;
        f->spline = ScriptSpline(course, 2 + k);
    }
    RpClump *nut = CourseClump(course, 0);
    for (Tree2Nut &n : tree2->nuts) {
        n.clone = nut ? RpClumpClone(nut) : nullptr;
        n.frame = n.clone ? n.clone->frame : nullptr;
    }
    tree2->splines[0] = ScriptSpline(course, 0);
    tree2->splines[1] = ScriptSpline(course, 1);
    RwTexture *shadow = ScriptShadowNut(course);
    if (!shadow)
        DebugPrintf("ERROR: Unable to create ShadowNut texture\n");
    for (Tree2Nut &n : tree2->nuts)
        n.shadow.texture = shadow;
    tree2->snapper = CourseClump(course, 2);
    RpAtomic *snap = ClumpGetFirstAtomic(tree2->snapper);
    tree2->snapperAtomic = AtomicSetMorphChain(snap, snapChain, 2) ? snap : nullptr;
}

void Tree2CourseReset(Course *)
{
    static const float flyerStarts[TREE2_FLYERS] = {0.0f, 0.3f, 0.7f};
    for (int k = 0; k < TREE2_NUTS; k++) {
        // Starts are 0, 0.25, 0.5 and 0.75. As nuts alternate between the splines, nuts 0 and 2
        // share one and 1 and 3 the other, each pair half a spline apart.
        tree2->nuts[k].t = 0.25f * (float)k;
        tree2->nuts[k].tilt = 45.0f * (float)k;
    }
    tree2->snapping = 0;
    for (int k = 0; k < TREE2_FLYERS; k++)
        tree2->flyers[k].t = flyerStarts[k];
}

void Tree2CourseInit(Course *course)
{
    if (!tree2)
        Tree2CourseCreate(course);
    Tree2CourseReset(course);
}

// Plays the snap chain once for each raised flag, then rewinds to its start and waits for the
// next.
static void UpdateSnapper(void)
{
    RpAtomic *a = tree2->snapperAtomic;
    if (!tree2->snapping || !a)
        return;
    // Step and time are read before time is added, because adding it may already carry the chain
    // past its last step and hide the end.
    int m = RpMorphAtomicGetCurrentInterpolator(a);
    float r = RpMorphAtomicGetTime(a);
    RpMorphAtomicAddTime(a, FrameSeconds);
    // With r at 0.49 and a frame of 0.02 the sum is 0.51, past the 0.5 of step 1, so the snap is
    // over.
    if (m == 1 && r + FrameSeconds >= snapChain[1].seconds) {
        tree2->snapping = 0;
        RpMorphAtomicSetCurrentInterpolator(a, 0);
        RpMorphAtomicSetTime(a, 0.0f);
    }
}

void Tree2CourseUpdate(Course *, int)
{
    if (!tree2)
        return;
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, zAxis = {0.0f, 0.0f, 1.0f};
    RwFrame *frames[TREE2_NUTS];
    for (int k = 0; k < TREE2_NUTS; k++) {
        Tree2Nut *n = &tree2->nuts[k];
        frames[k] = n->frame;
        // a spline the course lacks leaves the nut where it was
        if (TreeFrameOnSpline(n->frame, tree2->splines[k % 2], n->t)) {
            // The spline matrix replaced the whole frame just above, so spin and tilt are full
            // angles applied afresh, turning the nut about its own axes.
            RwFrameRotate(n->frame, &xAxis, n->spin, rwCOMBINEPRECONCAT);
            RwFrameRotate(n->frame, &zAxis, n->tilt, rwCOMBINEPRECONCAT);
        }
        n->t += n->t < 0.16f ? 0.002f : 0.001f;
        // The window is 0.003 wide and a step here is 0.002, so a nut cannot jump over it: 0.129
        // lands on 0.131. Being inside for two updates merely sets the flag again.
        if (n->t >= 0.13f && n->t <= 0.133f)
            tree2->snapping = 1;
        if (n->t > 1.0f) {
            n->t -= 1.0f;
            n->tilt += 25.0f;
        }
        n->spin += 3.0f;
        if (n->frame) {
            const RwV3d p = RwFrameGetMatrix(n->frame)->pos;
            ShadowGatherTriangles(&n->shadow, p.x, p.y, p.z);
        }
    }
    // Placed after the nut loop, so a snap set off in this update starts moving at once.
    UpdateSnapper();
    TreeHitCarsWithFrames(frames, TREE2_NUTS);
    for (Tree2Flyer &f : tree2->flyers) {
        if (f.atomic)
            RpMorphAtomicAddTime(f.atomic, FrameSeconds);
        TreeFrameOnSpline(f.frame, f.spline, f.t);
        // the flyers' splines are closed loops: round they go
        f.t += 0.0002f;
        if (f.t >= 1.0f)
            f.t -= 1.0f;
    }
}

void Tree2CourseRender(Course *course, RwCamera *camera)
{
    if (!tree2)
        return;
    if (BeginWorldPass(course->lightWorld, camera)) {
        for (Tree2Nut &n : tree2->nuts) {
            if (!n.clone)
                continue;
            // The third argument falls as the nut travels: 12.75 at t = 0, 6.375 halfway, 0 at the
            // end.
            ShadowRender(&n.shadow, n.frame, (1.0f - n.t) * 12.75f, 0.5f, 0.5f, 0.4f, 0.1f);
            RpClumpRender(n.clone);
        }
        for (Tree2Flyer &f : tree2->flyers)
            if (f.clump)
                RpClumpRender(f.clump);
        EndWorldPass(course->lightWorld, camera);
    }
    // The snapper is drawn in the course's main world and needs a pass of its own; the first pass
    // must have ended by then.
    if (tree2->snapper && BeginWorldPass(course->world, camera)) {
        RpClumpRender(tree2->snapper);
        EndWorldPass(course->world, camera);
    }
}

void Tree2CourseDestroy(Course *)
{
    if (!tree2)
        return;
    // Clones were made by this script, while flyers and snapper came from the course and are not
    // destroyed here.
    for (Tree2Nut &n : tree2->nuts)
        if (n.clone)
            RpClumpDestroy(n.clone);
    RwFree(tree2);
    tree2 = nullptr;
}
