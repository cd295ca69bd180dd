// bowl.cpp -- the bowl course's script: four animated movers walk the
// course splines and knock over the ants they touch, casting one shared
// shadow texture; two scenery clumps play looping morphs.
#include "bowl.h"

#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "racers/shadows.h"

#include <math.h>

// Moves animated clumps along the course splines, knocks over ants that come close, and draws the
// movers with their shadows. Init pairs mover i with clump i + 2, spline i and animation i, and
// looks up the shadow texture. An update advances the morphs first, then each mover's place, pose
// and ant test, and last the sound points, which are shared with the emitter sounds. Route 2 has
// neither moving nor drawn movers, though its morphs still play.
BowlMover BowlMovers[BOWL_MOVERS];
static float BowlSoundPoints[BOWL_MOVERS][3];
static ShadowRecord BowlShadow;

void BowlSetUpMover(Course *course, int clumpIndex, int mover)
{
    BowlMover *m = &BowlMovers[mover];
    m->clump = CourseClump(course, clumpIndex);
    m->spline = mover < course->splineCount ? course->splines[mover] : nullptr;
    m->hierarchy = nullptr;
    // A random start spreads the movers over their splines and differs from one set-up to the
    // next.
    m->t = RandomFloatRange(0.0f, 1.0f);
    RpAtomic *atomic = m->clump ? ClumpGetFirstAtomic(m->clump) : nullptr;
    course->creatureAnims[mover].atomic = atomic;
    if (!atomic)
        return;
    m->hierarchy = ClumpFindHierarchy(m->clump);
    if (!m->hierarchy) {
        DebugPrintf("Bowl: mover %d has no hierarchy\n", mover);
        return;
    }
    HierarchyAttach(atomic, m->hierarchy);
    if (mover < course->creatureAnimCount && course->creatureAnims[mover].animation)
        RpHAnimHierarchySetCurrentAnim(m->hierarchy, course->creatureAnims[mover].animation);
}

void BowlCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD | PREPARE_QUIET);
    // The flag keeps the morph loops from being set up again when init runs while it is still set.
    if (!course->persistentFlags[0].i) {
        DebugPrintf("Initialising morph atomics for bowl level\n");
        if (RpClump *c = CourseClump(course, 0))
            ClumpSetupMorphLoop(c, 1.0f);
        if (RpClump *c = CourseClump(course, 1))
            ClumpSetupMorphLoop(c, 20.0f);
        course->persistentFlags[0].i = 1;
    }
    course->clumpVisible[1] = 1;
    course->clumpLate[1] = 1;
    // These are the movers' clumps, hidden here because BowlCourseRender draws them itself.
    for (int c = 2; c <= 5; c++)
        course->clumpVisible[c] = 0;
    course->extraWorldVisible[2] = course->route == 2;
    course->clumpVisible[6] = course->route == 0;
    for (int i = 0; i < BOWL_MOVERS; i++)
        BowlSetUpMover(course, i + 2, i);
    // Cleared first so that a course without a texture dictionary does not keep a pointer from an
    // earlier set-up.
    BowlShadow.texture = nullptr;
    if (course->textureDictionary) {
        BowlShadow.texture = RwTexDictionaryFindNamedTexture(course->textureDictionary, "shadownut");
        if (BowlShadow.texture) {
            RwTextureSetAddressing(BowlShadow.texture, rwTEXTUREADDRESSCLAMP);
            RwTextureSetFilterMode(BowlShadow.texture, rwFILTERLINEAR);
        }
    }
}

void BowlUpdateMover(int mover, float step)
{
    BowlMover *m = &BowlMovers[mover];
    if (!m->clump || !m->clump->frame || !m->spline)
        return;
    // t is the share of the spline covered. On a closed loop 1.002 becomes 0.002, while on an open
    // spline it stays at 1.
    m->t += step;
    // a closed spline comes round again; an open one holds its end
    if (m->spline->splineType == rpSPLINETYPECLOSEDLOOPBSPLINE)
        m->t -= floorf(m->t);
    else if (m->t > 1.0f)
        m->t = 1.0f;
    RwMatrix place;
    RwV3d up = {0.0f, 1.0f, 0.0f};
    // When the spline gives no matrix the clump keeps its last place, and the animation and the
    // ant test below still run.
    if (RpSplineFindMatrix(m->spline, rpSPLINEPATHSMOOTH, m->t, &up, &place) >= 0.0f) {
        RwFrameTransform(m->clump->frame, &place, rwCOMBINEREPLACE);
    }
    if (m->hierarchy) {
        // Time must be added before the matrices are updated, or the mover would be drawn in the
        // previous frame's pose.
        RpHAnimHierarchyAddAnimTime(m->hierarchy, FrameSeconds);
        RpHAnimHierarchyUpdateMatrices(m->hierarchy);
    }
    const RwV3d at = m->clump->frame->modelling.pos;
    for (int r = 0; r < RacersInRace(); r++) {
        Ant *ant = &Ants[r];
        const RwV3d p = AntCurrentPose(ant)->pos;
        float d = sqrtf((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) + (p.z - at.z) * (p.z - at.z));
        // An ant that is resetting or already knocked is passed over, so staying within reach does
        // not restart the knock or its sound each update. Offsets of 0.3 and 0.6 give a distance
        // of 0.67 and count as a touch; 0.5 and 0.5 give 0.71 and do not.
        if (d <= 0.7f && ant->resetState == 0 && ant->bonkTicks == 0.0f) {
            ant->bonkTicks = 1.0f;
            SpotEffectTriggerEx(BowlSoundPoints[mover], 20, 0, 2, 42);
        }
    }
    BowlSoundPoints[mover][0] = at.x;
    BowlSoundPoints[mover][1] = at.y;
    BowlSoundPoints[mover][2] = at.z;
}

void BowlCourseUpdate(Course *course, int)
{
    for (int c = 0; c <= 1; c++)
        if (RpClump *clump = CourseClump(course, c))
            ClumpAddMorphTime(clump, FrameSeconds);
    if (course->route == 2)
        return;
    // The step is per update, not per second: a full spline takes about 334 updates whatever the
    // frame time, whereas the animation runs on FrameSeconds.
    for (int i = 0; i < BOWL_MOVERS; i++)
        BowlUpdateMover(i, 0.003f);
    EmitterListSoundUpdate(BowlSoundPoints, BOWL_MOVERS);
}

void BowlRenderMoverShadow(int mover)
{
    RwFrame *frame = BowlMovers[mover].clump ? BowlMovers[mover].clump->frame : nullptr;
    if (!frame)
        return;
    const RwV3d p = frame->modelling.pos;
    ShadowGatherTriangles(&BowlShadow, p.x, p.y + 1.8f, p.z);
    ShadowRender(&BowlShadow, frame, 1.3f, 0.5f, 0.5f, 0.6f, 0.1f);
}

void BowlCourseRender(Course *course, RwCamera *camera)
{
    if (course->route == 2 || !course->lightWorld)
        return;
    // The movers join the light world only for this draw, so that its lights can reach them. The
    // removal below sits outside the pass test, so they are taken out again even when the pass
    // does not begin.
    for (BowlMover &m : BowlMovers)
        if (m.clump)
            RpWorldAddClump(course->lightWorld, m.clump);
    if (BeginWorldPass(course->lightWorld, camera)) {
        for (BowlMover &m : BowlMovers)
            if (m.clump)
                RpClumpRender(m.clump);
        // Shadows need a single player and either full detail or textures above 256: with
        // LowDetail set, a limit of 256 draws none and 512 draws them.
        if ((LowDetail == 0 || MaxTextureSize > 256) && PlayerCount < 2)
            for (int i = 0; i < BOWL_MOVERS; i++)
                BowlRenderMoverShadow(i);
        EndWorldPass(course->lightWorld, camera);
    }
    for (BowlMover &m : BowlMovers)
        if (m.clump)
            RpWorldRemoveClump(course->lightWorld, m.clump);
}

// The movers and the shadow record hold pointers taken from the course, which BowlCourseInit looks
// up afresh.
void BowlCourseDestroy(Course *) {}
