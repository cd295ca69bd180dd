// frames.cpp -- frames that look at frames, animation sampling, morph loops
// and small conversions.
#include "frames.h"

#include "gamestate.h"
#include "misc.h"
#include "rendertools.h"

#include "kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// ---- frames ----

static const float degreesPerRadian = 57.2958f;

// Turns the frame so that its z axis points at the target, working from the world positions of
// both. The matrix is built from identity, so any earlier rotation or scale of the frame is
// dropped, and without withPitch only the heading changes.
void PointFrameAt(RwFrame *frame, RwFrame *target, int32_t withPitch)
{
    RwV3d p = RwFrameGetLTM(frame)->pos, t = RwFrameGetLTM(target)->pos;
    RwV3d d;
    RwV3dSub(&d, &t, &p);
    RwV3d h = d;
    h.y += 0.5f;   // aim a little above the target
    float heading;
    // atanf covers only half a turn, so the sign of d.z picks the half: d = (1, 0, -1) gives 180 -
    // 45 = 135 degrees, d = (1, 0, 1) gives 360 + 45, the same as 45. A zero d.z is split off
    // because it would divide by zero.
    if (d.z < 0.0f)
        heading = 180.0f + atanf(d.x / d.z) * degreesPerRadian;
    else if (d.z > 0.0f)
        heading = 360.0f + atanf(d.x / d.z) * degreesPerRadian;
    else
        heading = d.x < 0.0f ? 270.0f : 90.0f;
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&m, &yAxis, heading, rwCOMBINEPOSTCONCAT);
    if (withPitch) {
        float horizontal = sqrtf(d.x * d.x + d.z * d.z);
        float pitch;
        if (horizontal != 0.0f)
            pitch = -atanf(h.y / horizontal) * degreesPerRadian;
        else
            pitch = h.y < 0.0f ? 90.0f : 270.0f;
        // Copied out because the rotation rewrites m.right while it would be serving as the axis.
        RwV3d right = m.right;
        RwMatrixRotate(&m, &right, pitch, rwCOMBINEPOSTCONCAT);
    }
    // Set after the rotations, which would otherwise swing the position around the origin too. It
    // is a world position going into the frame's local matrix, so the two agree only while no
    // parent moves the frame.
    m.pos = p;
    RwFrameTransform(frame, &m, rwCOMBINEREPLACE);
}

// ---- animation and morphs ----

void AnimSampleAtTime(RwMatrix *matrix, const RpHAnimAnimation *animation, float time)
{
    // Anything but standard keyframes gives identity, since the cast below relies on that layout.
    // The array is read as one track in ascending time.
    if (!animation || animation->typeID != rpHANIMSTDKEYFRAMETYPEID || animation->numFrames <= 0 ||
        !animation->pFrames) {
        RwMatrixSetIdentity(matrix);
        return;
    }
    const RpHAnimStdKeyFrame *frames = (const RpHAnimStdKeyFrame *)animation->pFrames;
    int last = animation->numFrames - 1;
    if (time <= 0.0f) {
        RpHAnimStdKeyFrameToMatrix(matrix, &frames[0]);
        return;
    }
    if (time >= animation->duration) {
        RpHAnimStdKeyFrameToMatrix(matrix, &frames[last]);
        return;
    }
    // Finds the first pair whose later key is not before the time: with keys at 0, 1 and 2, time
    // 1.0 stops at the pair 0-1 and 1.5 at the pair 1-2.
    for (int i = 0; i < last; i++) {
        if (!(frames[i + 1].time < time)) {
            RpHAnimStdKeyFrame between;
            RpHAnimStdKeyFrameInterpolate(&between, &frames[i], &frames[i + 1], time);
            RpHAnimStdKeyFrameToMatrix(matrix, &between);
            return;
        }
    }
    // every keyframe lies before the time: hold the last one
    RpHAnimStdKeyFrameToMatrix(matrix, &frames[last]);
}

RpClump *ClumpSetupMorphLoop(RpClump *clump, float duration)
{
    if (clump)
        RpClumpForAllAtomics(clump, AtomicSetupMorphLoopCB, &duration);
    return clump;
}

// With three targets the chain runs 0 to 1, 1 to 2, 2 to 0, so a full loop lasts three durations.
// The interpolators belong to the geometry, so atomics sharing one share the chain. The atomic is
// returned even when nothing was set up, because null would end the clump's walk.
RpAtomic *AtomicSetupMorphLoopCB(RpAtomic *atomic, void *data)
{
    RpGeometry *geometry = atomic ? atomic->geometry : nullptr;
    float duration = *(const float *)data;
    RwInt32 n = geometry ? geometry->numMorphTargets : 0;
    if (n < 1 || !RpMorphGeometryCreateInterpolators(geometry, n))
        return atomic;
    // each target blends into the next; the last one back into the first
    for (RwInt32 i = 0; i < n; i++)
        RpMorphGeometrySetInterpolator(geometry, i, i, (i + 1) % n, duration, (i + 1) % n);
    RpMorphAtomicSetCurrentInterpolator(atomic, 0);
    return atomic;
}

static RpAtomic *AtomicAddMorphTimeCB(RpAtomic *atomic, void *data)
{
    RpMorphAtomicAddTime(atomic, *(const float *)data);
    return atomic;
}

// Moves the morphs on by delta, in the unit of the durations they were set up with.
RpClump *ClumpAddMorphTime(RpClump *clump, float delta)
{
    if (clump)
        RpClumpForAllAtomics(clump, AtomicAddMorphTimeCB, &delta);
    return clump;
}

// ---- hierarchies ----

// Walks the children of a frame depth first; a child carrying a hierarchy
// ends the walk of its siblings (a later find at an outer level wins).
static RwFrame *FindHierarchyCB(RwFrame *frame, void *data)
{
    RpHAnimHierarchy *hierarchy = RpHAnimFrameGetHierarchy(frame);
    if (hierarchy) {
        *(RpHAnimHierarchy **)data = hierarchy;
        // Null stops only this level; the callers above still return their frame and carry on.
        return nullptr;
    }
    RwFrameForAllChildren(frame, FindHierarchyCB, data);
    return frame;
}

RpHAnimHierarchy *ClumpFindHierarchy(RpClump *clump)
{
    return clump ? FrameFindHierarchy(clump->frame) : nullptr;
}

// The search starts at the children: a hierarchy on the frame itself is not found.
RpHAnimHierarchy *FrameFindHierarchy(RwFrame *frame)
{
    if (!frame)
        return nullptr;
    RpHAnimHierarchy *found = nullptr;
    RwFrameForAllChildren(frame, FindHierarchyCB, &found);
    return found;
}

// Shared by all searches, so one must finish before another starts.
static RwFrame *FoundFrame;   // the result of the frame-by-id search

static RwFrame *FindFrameByIdCB(RwFrame *frame, void *data)
{
    if (RpHAnimFrameGetID(frame) == *(const int32_t *)data) {
        FoundFrame = frame;
        // Ends only the walk of these siblings, so if an id occurs twice, a later match at an
        // outer level replaces this one.
        return nullptr;
    }
    RwFrameForAllChildren(frame, FindFrameByIdCB, data);
    return frame;
}

RwFrame *ClumpFindFrameById(RpHAnimHierarchy *hierarchy, int32_t nodeId)
{
    // Cleared first, or a failed search would return the previous result.
    FoundFrame = nullptr;
    if (hierarchy && hierarchy->parentFrame)
        RwFrameForAllChildren(hierarchy->parentFrame, FindFrameByIdCB, &nodeId);
    return FoundFrame;
}

void HierarchyAttach(RpAtomic *atomic, RpHAnimHierarchy *hierarchy)
{
    RpSkinAtomicSetHAnimHierarchy(atomic, hierarchy);
}

RpHAnimHierarchy *HierarchyCreateSubAtNode(RpHAnimHierarchy *hierarchy, int32_t nodeId)
{
    if (!hierarchy)
        return nullptr;
    // The flag stays on the parent hierarchy, even when the node is then not found, and is read
    // back below so that the sub-hierarchy gets it too.
    RpHAnimHierarchySetFlags(hierarchy, RpHAnimHierarchyGetFlags(hierarchy) | rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    RpHAnimHierarchyAttach(hierarchy);
    RwInt32 index = RpHAnimIDGetIndex(hierarchy, nodeId);
    if (index < 0) {
        DebugPrintf("HierarchyCreateSubAtNode: no node %d in the hierarchy\n", (int)nodeId);
        return nullptr;
    }
    RpHAnimHierarchy *sub =
        RpHAnimHierarchyCreateSubHierarchy(hierarchy, index, RpHAnimHierarchyGetFlags(hierarchy), -1);
    if (sub)
        RpHAnimHierarchySetKeyFrameCallBacks(sub, RpHAnimStdKeyFrameToMatrix, RpHAnimStdKeyFrameBlend,
                                             RpHAnimStdKeyFrameInterpolate);
    return sub;
}

// ---- scene parts ----

RpAtomic *ClumpSetUpMorphSteps(RpClump *clump, const float (*steps)[4], int count)
{
    // Each row of steps holds the from target, the to target, and the shortest and longest
    // seconds.
    RpAtomic *atomic = ClumpGetFirstAtomic(clump);
    if (!atomic || !atomic->geometry)
        return nullptr;
    RwFrameSetIdentity(clump->frame);
    atomic->geometry->flags &= ~(RwUInt32)rpGEOMETRYPRELIT;
    MorphStep chain[MORPH_CHAIN_STEPS];
    count = count < MORPH_CHAIN_STEPS ? count : MORPH_CHAIN_STEPS;
    for (int i = 0; i < count; i++) {
        // Equal bounds take the value directly and draw no random number.
        float seconds = steps[i][2] == steps[i][3] ? steps[i][2] : RandomFloatRange(steps[i][2], steps[i][3]);
        chain[i] = {(int)steps[i][0], (int)steps[i][1], seconds};
    }
    // The result is not passed on: a non-null atomic does not prove that the chain was accepted.
    AtomicSetMorphChain(atomic, chain, count);
    return atomic;
}

int AtomicSetMorphChain(RpAtomic *atomic, const MorphStep *steps, int count)
{
    RpGeometry *geometry = atomic ? atomic->geometry : nullptr;
    if (!geometry || count <= 0)
        return 0;
    // Every step is checked before the interpolators are created, so a bad index leaves the
    // geometry's existing chain alone.
    for (int i = 0; i < count; i++)
        if (steps[i].from < 0 || steps[i].to < 0 || steps[i].from >= geometry->numMorphTargets ||
            steps[i].to >= geometry->numMorphTargets)
            return 0;
    if (!RpMorphGeometryCreateInterpolators(geometry, count))
        return 0;
    for (int i = 0; i < count; i++)
        RpMorphGeometrySetInterpolator(geometry, i, steps[i].from, steps[i].to, steps[i].seconds, (i + 1) % count);
    RpMorphAtomicSetCurrentInterpolator(atomic, 0);
    return 1;
}

void ClumpDestroyDetached(RpClump *clump)
{
    if (!clump)
        return;
    // Unhooked first, so the parent does not keep a link to a frame that goes with the clump.
    if (RwFrameGetParent(clump->frame))
        RwFrameRemoveChild(clump->frame);
    RpClumpDestroy(clump);
}

RpLight *LightCreateTurned(int32_t type, float level, float xTurn, float yTurn)
{
    static const RwV3d xAxis = {1, 0, 0}, yAxis = {0, 1, 0};
    RpLight *light = RpLightCreate(type);
    if (!light)
        return nullptr;
    RwRGBAReal colour = {level, level, level, 1.0f};
    RpLightSetColor(light, &colour);
    // An ambient light has no direction, so it gets no frame and both turns are ignored.
    RwFrame *frame = type != rpLIGHTAMBIENT ? RwFrameCreate() : nullptr;
    if (frame) {
        RwFrameRotate(frame, &xAxis, xTurn, rwCOMBINEREPLACE);
        // Preconcatenation applies the y turn before the x turn. With both at 90 degrees the z
        // axis ends on +x; in the other order it would end on -y.
        if (yTurn != 0.0f)
            RwFrameRotate(frame, &yAxis, yTurn, rwCOMBINEPRECONCAT);
        RpLightSetFrame(light, frame);
    }
    return light;
}

void LightDestroyWithFrame(RpLight *light)
{
    if (!light)
        return;
    RwFrame *frame = RpLightGetFrame(light);
    // The light lets go of the frame before the frame is destroyed. The frame goes too, so nothing
    // else may still use it.
    RpLightSetFrame(light, nullptr);
    RwFrameDestroy(frame);
    RpLightDestroy(light);   // takes it out of its world
}

// ---- conversions ----

void UnicodeToChars(char *dst, int dstSize, const int16_t *src)
{
    if (!dst || dstSize <= 0)
        return;
    // src[0] is the length and the text starts at src[1]. A length of 10 with dstSize 8 copies 7
    // characters and the terminator; a null source or a length below 1 gives an empty string.
    int count = src ? src[0] : 0;
    if (count > dstSize - 1)
        count = dstSize - 1;
    int n = 0;
    // Only the low byte survives, so codes above 255 turn into other characters.
    for (; n < count; n++)
        dst[n] = (char)(src[1 + n] & 0xff);
    dst[n] = 0;
}

// Turns fractions of the screen into pixels: 0.5 on a 640 wide screen is 320.
void ScaleToScreen(float dst[2], const float src[2])
{
    dst[0] = (float)ScreenWidth * src[0];
    dst[1] = (float)ScreenHeight * src[1];
}
