// sd_ants.cpp -- the ant lump file kivo.lmp: 98 animations and 42 clumps.
// Clumps 0-11 are the two skinned body models of the six characters (near
// and middle distance; a skeleton of nine frames under the atomic's frame,
// the hierarchy on the first of them), 12-29 the plain alternate and extra
// parts, 30-41 the morph attachments with two shapes each. Each animation has
// as many nodes as the channels that play it (the whole skeleton or a
// sub-hierarchy) and loops over two keyframes a node.
#include "sampledata.h"

#include "kitsample.h"

#include "racers/antmodels.h"

#include <math.h>
#include <string.h>

enum { SAMPLE_ANT_ANIMATIONS = 98, SAMPLE_ANT_CLUMPS = 42, SKELETON_NODES = 9 };

// The skeleton in hierarchy order: node ids, parents (by index), flags and
// each node's offset from its parent. The ant is built low and long, as ants
// are: the abdomen at the root, the thorax and then the head ahead of it
// (+z), the arms off the thorax and the legs under the root, feet at y 0 and
// the head's top under 0.4, so that a camera behind and above a racer sees
// the road over it.
static const RwInt32 nodeIds[SKELETON_NODES] = {1, 2, 4, 6, 7, 8, 9, 3, 5};
static const RwInt32 nodeParents[SKELETON_NODES] = {-1, 0, 1, 1, 3, 1, 5, 0, 7};
static const RwInt32 nodeFlags[SKELETON_NODES] = {
    0, rpHANIMPUSHPARENTMATRIX, rpHANIMPUSHPARENTMATRIX | rpHANIMPOPPARENTMATRIX, rpHANIMPUSHPARENTMATRIX,
    rpHANIMPOPPARENTMATRIX, 0, rpHANIMPOPPARENTMATRIX, 0, rpHANIMPOPPARENTMATRIX};
static const RwV3d nodeOffsets[SKELETON_NODES] = {
    {0.0f, 0.22f, -0.05f}, {0.0f, 0.05f, 0.12f},   {0.0f, 0.05f, 0.11f},  {0.1f, 0.0f, 0.02f}, {0.06f, -0.06f, 0.05f},
    {-0.1f, 0.0f, 0.02f},  {-0.06f, -0.06f, 0.05f}, {0.0f, -0.08f, 0.0f}, {0.0f, -0.09f, 0.0f}};
// The box each bone carries: its half size.
static const RwReal boneHalf[SKELETON_NODES] = {0.09f, 0.07f, 0.06f, 0.03f, 0.03f, 0.03f, 0.03f, 0.05f, 0.05f};

static const char *const skinNames[ANT_CHARACTERS] = {"pellskin",  "rillaskin",  "dovraskin",
                                                      "gosselskin", "velkorskin", "hanrikskin"};

static RwV3d BindPosition(int node)
{
    RwV3d p = {0, 0, 0};
    for (int n = node; n >= 0; n = nodeParents[n])
        p = {p.x + nodeOffsets[n].x, p.y + nodeOffsets[n].y, p.z + nodeOffsets[n].z};
    return p;
}

// The first node (in hierarchy order) of the sub-hierarchy at a node id, and
// its node count; node id 0 is the whole skeleton.
static void SubHierarchy(RwInt32 nodeId, int *first, int *count)
{
    *first = 0;
    *count = SKELETON_NODES;
    for (int i = 0; i < SKELETON_NODES && nodeId; i++) {
        if (nodeIds[i] != nodeId)
            continue;
        *first = i;
        int n = 1;
        for (int j = i + 1; j < SKELETON_NODES; j++) {
            int p = nodeParents[j];
            while (p > i)
                p = nodeParents[p];
            n += p == i;
        }
        *count = n;
    }
}

// A skinned body model (part 0 the near one, part 1 the middle distance's):
// a box on every bone, every vertex weighted to its bone; materials all
// textured with the character's skin (two, three for character 5).
static RpGeometry *SkinnedPart(int character, int)
{
    int boxes = SKELETON_NODES;
    RpGeometry *g = RpGeometryCreate(8 * boxes, 12 * boxes, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT |
                                                                rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED |
                                                                rpGEOMETRYMODULATEMATERIALCOLOR);
    RpSkin *skin = RpSkinCreate(8 * boxes, SKELETON_NODES);
    RwTexture *texture = KitSampleChecker(skinNames[character], 4, {40, 20, 10, 255}, {200, 120, 60, 255});
    int materials = character == 5 ? 3 : 2;
    int ok = g && skin && texture;
    for (int m = 0; ok && m < materials; m++) {
        RpMaterial *material = RpMaterialCreate();
        ok = material && RpMaterialSetTexture(material, texture) && KitMaterialListAppend(&g->matList, material);
        RpMaterialDestroy(material);
    }
    RwTextureDestroy(texture);
    if (!ok) {
        RpSkinDestroy(skin);
        RpGeometryDestroy(g);
        return nullptr;
    }
    static const RwUInt16 faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    int box = 0;
    for (int b = 0; b < SKELETON_NODES; b++) {
        RwV3d c = BindPosition(b);
        RwReal h = boneHalf[b];
        for (int i = 0; i < 8; i++) {
            int v = 8 * box + i;
            RwV3d d = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
            g->morphTarget[0].verts[v] = {c.x + d.x, c.y + d.y, c.z + d.z};
            g->morphTarget[0].normals[v] = {d.x / h * 0.57735f, d.y / h * 0.57735f, d.z / h * 0.57735f};
            g->preLitLum[v] = {255, 255, 255, 255};
            g->texCoords[0][v] = {(RwReal)(i & 1), (RwReal)((i >> 1) & 1)};
            skin->boneIndices[4 * v] = (RwUInt8)b;
            skin->weights[4 * v] = 1.0f;
        }
        // the body's boxes share out the materials, the last one on the first box
        RwInt16 material = (RwInt16)((box + materials - 1) % materials);
        for (int f = 0; f < 6; f++) {
            RwUInt16 o = (RwUInt16)(8 * box);
            g->triangles[12 * box + 2 * f] = {
                {(RwUInt16)(o + faces[f][0]), (RwUInt16)(o + faces[f][1]), (RwUInt16)(o + faces[f][2])}, material};
            g->triangles[12 * box + 2 * f + 1] = {
                {(RwUInt16)(o + faces[f][0]), (RwUInt16)(o + faces[f][2]), (RwUInt16)(o + faces[f][3])}, material};
        }
        box++;
    }
    for (int b = 0; b < SKELETON_NODES; b++) {
        RwMatrix *m = &skin->inverseMatrices[b];
        RwV3d p = BindPosition(b);
        m->right = {1, 0, 0}, m->up = {0, 1, 0}, m->at = {0, 0, 1};
        m->pos = {-p.x, -p.y, -p.z};
        m->flags = rwMATRIXTYPEORTHONORMAL;
    }
    RpSkinGeometrySetSkin(g, skin);
    g->morphTarget[0].boundingSphere = {{0.0f, 0.2f, 0.05f}, 0.4f};
    RpGeometryBuildMeshes(g);
    return g;
}

// A skinned body clump: the atomic on the clump's frame, the skeleton's
// frames below it with the hierarchy on the first.
static RpClump *SkinnedClump(int character, int part)
{
    RpGeometry *g = SkinnedPart(character, part);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    if (!clump)
        return nullptr;
    RwFrame *frames[SKELETON_NODES];
    for (int i = 0; i < SKELETON_NODES; i++) {
        frames[i] = RwFrameCreate();
        if (!frames[i]) {
            RpClumpDestroy(clump);
            return nullptr;
        }
        RpHAnimFrameSetID(frames[i], nodeIds[i]);
        RwFrameTranslate(frames[i], &nodeOffsets[i], rwCOMBINEREPLACE);
        RwFrameAddChild(nodeParents[i] < 0 ? clump->frame : frames[nodeParents[i]], frames[i]);
    }
    RpHAnimHierarchy *h = RpHAnimHierarchyCreate(SKELETON_NODES, nodeIds, nodeFlags, 0, rpHANIMSTDKEYFRAMESIZE);
    if (!h) {
        RpClumpDestroy(clump);
        return nullptr;
    }
    RpHAnimFrameSetHierarchy(frames[0], h);
    return clump;
}

// A plain box part; with two shapes when squash is above 0.
static RpClump *PlainClump(int character, RwV3d half, RwV3d centre, RwReal squash)
{
    RpGeometry *g = KitSampleBox(&half, &centre, skinNames[character], squash);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

static RpClump *AntClump(int index)
{
    if (index < 12)
        return SkinnedClump(index % 6, index / 6);
    if (index < 30) {
        // 0, 1 the alternate parts (the far ant on foot and riding), 2 the
        // extra part the simple control draws: a board under the feet
        int kind = (index - 12) / 6;
        static const RwV3d halves[3] = {{0.08f, 0.1f, 0.18f}, {0.05f, 0.05f, 0.12f}, {0.1f, 0.02f, 0.22f}};
        static const RwV3d centres[3] = {{0.0f, 0.2f, 0.05f}, {0.0f, 0.25f, 0.0f}, {0.0f, 0.02f, 0.05f}};
        return PlainClump((index - 12) % 6, halves[kind], centres[kind], 0.0f);
    }
    RwV3d half = {0.03f, 0.06f, 0.03f}, centre = {0.0f, -0.04f, 0.0f};
    return PlainClump((index - 30) / 2, half, centre, 0.5f);
}

// The node count of the channels that play an animation (the whole skeleton
// for the two no channel uses).
static RwInt32 AnimationNode(int index)
{
    for (const AntSlotGroup &group : AntSlotGroups)
        for (int i = 0; i < group.count; i++)
            if (group.slots[i].a == index || group.slots[i].b == index)
                return group.node;
    return 0;
}

// Two keyframes a node, at 0 and at the end (each linking to the node's
// first): the pose of the bind offsets, and at the end the limbs turned about
// x by an angle of the animation's own.
static RpHAnimAnimation *AntAnimation(int index)
{
    int first, count;
    SubHierarchy(AnimationNode(index), &first, &count);
    RwReal duration = 1.0f + 0.25f * (RwReal)(index % 4);
    RpHAnimAnimation *animation = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 2 * count, 0, duration);
    if (!animation)
        return nullptr;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
    RwReal half = (10.0f + 5.0f * (RwReal)(index % 7)) * 0.5f / 57.29578f;
    for (int k = 0; k < 2 * count; k++) {
        int node = first + k % count;
        int end = k >= count;
        f[k].time = end ? duration : 0.0f;
        RwReal turn = end && node != 0 ? half * (node & 1 ? 1.0f : -1.0f) : 0.0f;
        f[k].q = {{sinf(turn), 0.0f, 0.0f}, cosf(turn)};
        f[k].t = nodeOffsets[node];
        f[k].prevFrame = &f[end ? k - count : k];
    }
    return animation;
}

int SampleWriteAnts(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "kivo.lmp");
    if (!stream)
        return 0;
    RwInt32 counts[3] = {2, SAMPLE_ANT_ANIMATIONS, SAMPLE_ANT_CLUMPS};
    int ok = RwStreamWrite(stream, counts, 8) != nullptr;
    for (int i = 0; ok && i < SAMPLE_ANT_ANIMATIONS; i++) {
        RpHAnimAnimation *animation = AntAnimation(i);
        ok = animation && RpHAnimAnimationStreamWrite(animation, stream);
        RpHAnimAnimationDestroy(animation);
    }
    ok = ok && RwStreamWrite(stream, &counts[2], 4) != nullptr;
    for (int i = 0; ok && i < SAMPLE_ANT_CLUMPS; i++) {
        RpClump *clump = AntClump(i);
        ok = clump && RpClumpStreamWrite(clump, stream);
        RpClumpDestroy(clump);
    }
    return SampleFinish(stream, ok);
}
