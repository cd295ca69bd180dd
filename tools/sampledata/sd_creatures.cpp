// sd_creatures.cpp -- what the creature courses (gorge, path, inaflap, treetops,
// bowl, bike) look up beyond the shared track: morphing bodies of 13 and 41
// targets, a walker whose animation hierarchy sits on a child frame, the
// per-course clump lists that name them, extra creature animations and a
// second sky dome.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include <stdio.h>
#include <string.h>

static const char morph13[] = "morph13";
static const char morph41[] = "morph41";
static const char walker[] = "walker";

static int WriteModel(const char *root, const char *name, RpClump *clump)
{
    char relative[128];
    snprintf(relative, sizeof(relative), SAMPLE_TRACK_FOLDER "\\models\\%s.dff", name);
    RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    if (clump)
        RpClumpDestroy(clump);
    return ok;
}

static RpClump *MorphBody(int targets)
{
    RwV3d half = {1.0f, 2.0f, 1.0f}, centre = {0.0f, 2.0f, 0.0f};
    RpGeometry *g = KitSampleMorphBox(&half, &centre, "prop", targets);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

// A plain root frame; under it the hierarchy's one node, carrying the body.
static RpClump *Walker(void)
{
    RpClump *clump = RpClumpCreate();
    RwFrame *root = RwFrameCreate(), *node = RwFrameCreate();
    RpAtomic *atomic = RpAtomicCreate();
    RwV3d half = {1.5f, 1.5f, 1.5f}, centre = {0.0f, 1.5f, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, "prop", 0.0f);
    static const RwInt32 ids[1] = {1}, flags[1] = {0};
    RpHAnimHierarchy *hierarchy = RpHAnimHierarchyCreate(1, ids, flags, 0, rpHANIMSTDKEYFRAMESIZE);
    if (!clump || !root || !node || !atomic || !g || !hierarchy) {
        RwFree(clump);
        if (root)
            RwFrameDestroy(root);
        if (node)
            RwFrameDestroy(node);
        if (atomic)
            RpAtomicDestroy(atomic);
        if (g)
            RpGeometryDestroy(g);
        if (hierarchy)
            RpHAnimHierarchyDestroy(hierarchy);
        return nullptr;
    }
    RpClumpSetFrame(clump, root);
    RwFrameAddChild(root, node);
    RpHAnimFrameSetID(node, 1);
    RpHAnimFrameSetHierarchy(node, hierarchy);
    RwFrame *frames[1] = {node};
    RpHAnimHierarchyAttachFrames(hierarchy, frames, 1);
    RpAtomicSetFrame(atomic, node);
    RpAtomicSetGeometry(atomic, g);
    RpGeometryDestroy(g);
    RpClumpAddAtomic(clump, atomic);
    return clump;
}

int SampleWriteCreatureModels(const char *root)
{
    return WriteModel(root, morph13, MorphBody(13)) && WriteModel(root, morph41, MorphBody(41)) &&
           WriteModel(root, walker, Walker());
}

// By course and clump index, the model that stands in for the shared ones.
struct CreatureClump {
    int course, clump;
    const char *model;
};
static const CreatureClump creatureClumps[] = {
    {7, 4, morph13},  {7, 5, morph13},  {7, 6, morph13},  {7, 7, morph13},
    {11, 0, walker},  {11, 7, morph13}, {11, 8, morph13}, {11, 9, morph13}, {11, 10, morph13},
    {4, 0, morph41},  {4, 4, morph13},  {5, 0, morph41},  {5, 1, morph13}, {5, 2, morph13},
    {5, 3, morph13},  {5, 4, morph13},  {12, 0, morph13}, {12, 2, walker}, {12, 3, walker},
    {12, 4, walker},  {12, 5, walker},
};

const char *SampleCourseClumpModel(int course, int clump)
{
    for (const CreatureClump &row : creatureClumps)
        if (row.course == course && row.clump == clump)
            return row.model;
    return nullptr;
}

int SampleCourseCreatureAnims(int course)
{
    return course == 11 ? 5 : course == 12 ? 4 : 1;
}

int SampleCourseSkyDomes(int course)
{
    return course == 7 ? 2 : 1;
}
