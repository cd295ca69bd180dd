// frames.cpp -- time of day, frames that look at frames, objects on spline
// paths, animation sampling, morph loops and small conversions.
#include "frames.h"

#include "gamestate.h"
#include "misc.h"

#include "course/course.h"
#include "effects/sunflare.h"
#include "racers/views.h"

#include "kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// ---- time of day ----

const TimeOfDayPreset TimeOfDayPresets[TIME_OF_DAY_PRESETS] = {
    {"midnight", 0, {64, 64, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"dawn", 1, {220, 160, 160, 255}, 1, {-80, 50, -100}, {255, 96, 32, 255}},
    {"morning", 1, {255, 220, 220, 255}, 1, {-50, 80, -150}, {255, 128, 64, 255}},
    {"Midday", 1, {255, 255, 128, 255}, 1, {0, 110, -200}, {255, 255, 128, 255}},
    {"afternoon", 1, {255, 255, 255, 255}, 1, {10, 90, -200}, {255, 255, 96, 255}},
    {"dusk", 1, {192, 148, 96, 255}, 1, {80, 60, -120}, {255, 128, 64, 255}},
    {"evening", 1, {148, 96, 96, 255}, 1, {100, 40, -100}, {255, 96, 32, 255}},
    {"overcast", 0, {128, 128, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"rain", 0, {96, 96, 96, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"AfternoonGrass_04", 0, {128, 128, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"afternoon1", 1, {255, 255, 255, 255}, 1, {10, 90, -200}, {255, 255, 96, 255}},
};

uint8_t TimeOfDayColour[4];

// Gives every material of the course's main world the colour.
static void CourseColour(Course *course, const uint8_t colour[4])
{
    if (!course || !course->world)
        return;
    const RpMaterialList &list = course->world->matList;
    for (RwInt32 i = 0; i < list.numMaterials; i++)
        if (list.materials[i])
            list.materials[i]->color = {colour[0], colour[1], colour[2], colour[3]};
}

void SetTimeOfDay(Course *course, int preset)
{
    if (preset < 0 || preset >= TIME_OF_DAY_PRESETS) {
        printf("no sky texture for number %d\n", preset);
    } else {
        const TimeOfDayPreset &p = TimeOfDayPresets[preset];
        for (int v = 0; v < VIEW_COUNT_MAX; v++)
            Views[v].sunGlare = p.sunGlare;
        memcpy(TimeOfDayColour, p.colour, 4);
        if (p.hasSun)
            for (int v = 0; v < VIEW_COUNT_MAX; v++)
                InitSunFlare(v, Views[v].camera, p.sun, (float)SUN_FLARE_SIZE, p.flare);
    }
    CourseColour(course, TimeOfDayColour);
}

// ---- frames ----

static const float degreesPerRadian = 57.2958f;

void PointFrameAt(RwFrame *frame, RwFrame *target, int32_t withPitch)
{
    RwV3d p = RwFrameGetLTM(frame)->pos, t = RwFrameGetLTM(target)->pos;
    RwV3d d;
    RwV3dSub(&d, &t, &p);
    RwV3d h = d;
    h.y += 0.5f;   // aim a little above the target
    float heading;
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
        RwV3d right = m.right;
        RwMatrixRotate(&m, &right, pitch, rwCOMBINEPOSTCONCAT);
    }
    m.pos = p;
    RwFrameTransform(frame, &m, rwCOMBINEREPLACE);
}

ObjectPath *ObjectFollowPath(ObjectPath *path)
{
    if (!path)
        return nullptr;
    path->position += FrameSeconds * path->speed;
    static const RwV3d up = {0.0f, 1.0f, 0.0f};
    RwMatrix m;
    if (RpSplineFindMatrix(path->spline, rpSPLINEPATHSMOOTH, path->position, &up, &m) == -1.0f || !path->frame) {
        DebugPrintf("Unable to find frame for object path\n");
        return nullptr;
    }
    const float *o = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    RwV3d origin = {o ? o[0] : 0.0f, o ? o[1] : 0.0f, o ? o[2] : 0.0f};
    RwFrameTranslate(path->frame, &origin, rwCOMBINEREPLACE);
    RwFrameTransform(path->frame, &m, rwCOMBINEPRECONCAT);
    return path;
}

// ---- animation and morphs ----

void AnimSampleAtTime(RwMatrix *matrix, const RpHAnimAnimation *animation, float time)
{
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
        return nullptr;
    }
    RwFrameForAllChildren(frame, FindHierarchyCB, data);
    return frame;
}

RpHAnimHierarchy *ClumpFindHierarchy(RpClump *clump)
{
    return clump ? FrameFindHierarchy(clump->frame) : nullptr;
}

RpHAnimHierarchy *FrameFindHierarchy(RwFrame *frame)
{
    if (!frame)
        return nullptr;
    RpHAnimHierarchy *found = nullptr;
    RwFrameForAllChildren(frame, FindHierarchyCB, &found);
    return found;
}

static RwFrame *FoundFrame;   // the result of the frame-by-id search

static RwFrame *FindFrameByIdCB(RwFrame *frame, void *data)
{
    if (RpHAnimFrameGetID(frame) == *(const int32_t *)data) {
        FoundFrame = frame;
        return nullptr;
    }
    RwFrameForAllChildren(frame, FindFrameByIdCB, data);
    return frame;
}

RwFrame *ClumpFindFrameById(RpHAnimHierarchy *hierarchy, int32_t nodeId)
{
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

// ---- conversions ----

void UnicodeToChars(char *dst, int dstSize, const int16_t *src)
{
    if (!dst || dstSize <= 0)
        return;
    int count = src ? src[0] : 0;
    if (count > dstSize - 1)
        count = dstSize - 1;
    int n = 0;
    for (; n < count; n++)
        dst[n] = (char)(src[1 + n] & 0xff);
    dst[n] = 0;
}

void ScaleToScreen(float dst[2], const float src[2])
{
    dst[0] = (float)ScreenWidth * src[0];
    dst[1] = (float)ScreenHeight * src[1];
}
