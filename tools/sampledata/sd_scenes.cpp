// sd_scenes.cpp -- the front end's scenes: select.lmp (a closed box of a
// backdrop and six characters, each a skinned body on a three-node skeleton
// with head nodes 4 and 16, two morphing head parts and three animations),
// the texture list of its dictionary, and the end-game lumps (with the
// crowd rows of its terraces) and their lists.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

enum { BODY_NODES = 3 };

// The skeleton: hips (id 1), head (id 4), crown (id 16), each on the one before.
static const RwInt32 bodyIds[BODY_NODES] = {1, 4, 16};
static const RwInt32 bodyFlags[BODY_NODES] = {0, 0, rpHANIMPOPPARENTMATRIX};
static const RwV3d bodyOffsets[BODY_NODES] = {{0.0f, 0.2f, 0.0f}, {0.0f, 0.3f, 0.0f}, {0.0f, 0.1f, 0.0f}};
static const RwReal bodyHalf[BODY_NODES] = {0.08f, 0.06f, 0.03f};

static RwV3d BodyBindPosition(int node)
{
    RwV3d p = {0, 0, 0};
    for (int n = 0; n <= node; n++)
        p = {p.x + bodyOffsets[n].x, p.y + bodyOffsets[n].y, p.z + bodyOffsets[n].z};
    return p;
}

// A box on every bone, every vertex weighted to its bone, textured "skin".
static RpGeometry *BodyGeometry(const char *skin)
{
    RpGeometry *g = RpGeometryCreate(8 * BODY_NODES, 12 * BODY_NODES,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED |
                                         rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR);
    RpSkin *skinning = RpSkinCreate(8 * BODY_NODES, BODY_NODES);
    RwTexture *texture = KitSampleChecker(skin, 4, {40, 20, 10, 255}, {200, 120, 60, 255});
    RpMaterial *material = RpMaterialCreate();
    int ok = g && skinning && texture && material && RpMaterialSetTexture(material, texture) &&
             KitMaterialListAppend(&g->matList, material);
    RpMaterialDestroy(material);
    RwTextureDestroy(texture);
    if (!ok) {
        RpSkinDestroy(skinning);
        RpGeometryDestroy(g);
        return nullptr;
    }
    static const RwUInt16 faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int b = 0; b < BODY_NODES; b++) {
        RwV3d c = BodyBindPosition(b);
        RwReal h = bodyHalf[b];
        for (int i = 0; i < 8; i++) {
            int v = 8 * b + i;
            RwV3d d = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
            g->morphTarget[0].verts[v] = {c.x + d.x, c.y + d.y, c.z + d.z};
            g->morphTarget[0].normals[v] = {d.x / h * 0.57735f, d.y / h * 0.57735f, d.z / h * 0.57735f};
            g->preLitLum[v] = {255, 255, 255, 255};
            g->texCoords[0][v] = {(RwReal)(i & 1), (RwReal)((i >> 1) & 1)};
            skinning->boneIndices[4 * v] = (RwUInt8)b;
            skinning->weights[4 * v] = 1.0f;
        }
        for (int f = 0; f < 6; f++) {
            RwUInt16 o = (RwUInt16)(8 * b);
            g->triangles[12 * b + 2 * f] = {
                {(RwUInt16)(o + faces[f][0]), (RwUInt16)(o + faces[f][1]), (RwUInt16)(o + faces[f][2])}, 0};
            g->triangles[12 * b + 2 * f + 1] = {
                {(RwUInt16)(o + faces[f][0]), (RwUInt16)(o + faces[f][2]), (RwUInt16)(o + faces[f][3])}, 0};
        }
        RwMatrix *m = &skinning->inverseMatrices[b];
        m->right = {1, 0, 0}, m->up = {0, 1, 0}, m->at = {0, 0, 1};
        m->pos = {-c.x, -c.y, -c.z};
        m->flags = rwMATRIXTYPEORTHONORMAL;
    }
    RpSkinGeometrySetSkin(g, skinning);
    g->morphTarget[0].boundingSphere = {{0.0f, 0.4f, 0.0f}, 0.5f};
    RpGeometryBuildMeshes(g);
    return g;
}

// The body clump: the atomic on the clump's frame, the skeleton's frames
// below it with the hierarchy on the first.
static RpClump *BodyClump(const char *skin)
{
    RpGeometry *g = BodyGeometry(skin);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    if (!clump)
        return nullptr;
    RwFrame *parent = clump->frame, *first = nullptr;
    for (int i = 0; i < BODY_NODES; i++) {
        RwFrame *frame = RwFrameCreate();
        if (!frame) {
            RpClumpDestroy(clump);
            return nullptr;
        }
        RpHAnimFrameSetID(frame, bodyIds[i]);
        RwFrameTranslate(frame, &bodyOffsets[i], rwCOMBINEREPLACE);
        RwFrameAddChild(parent, frame);
        parent = frame;
        first = first ? first : frame;
    }
    RpHAnimHierarchy *h = RpHAnimHierarchyCreate(BODY_NODES, bodyIds, bodyFlags, 0, rpHANIMSTDKEYFRAMESIZE);
    if (!h) {
        RpClumpDestroy(clump);
        return nullptr;
    }
    RpHAnimFrameSetHierarchy(first, h);
    return clump;
}

// Two keyframes a node: the bind pose at 0, and at the end the head turned
// about y by an angle and the hips nodding about x (kind picks both).
static RpHAnimAnimation *BodyAnimation(int kind, RwReal duration)
{
    RpHAnimAnimation *animation = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 2 * BODY_NODES, 0, duration);
    if (!animation)
        return nullptr;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
    for (int k = 0; k < 2 * BODY_NODES; k++) {
        int node = k % BODY_NODES, end = k >= BODY_NODES;
        RwReal half = end ? (0.1f + 0.15f * (RwReal)kind) * 0.5f : 0.0f;
        f[k].time = end ? duration : 0.0f;
        if (node == 1)
            f[k].q = {{0.0f, sinf(half), 0.0f}, cosf(half)};
        else
            f[k].q = {{node == 0 ? sinf(half * 0.5f) : 0.0f, 0.0f, 0.0f}, node == 0 ? cosf(half * 0.5f) : 1.0f};
        f[k].t = bodyOffsets[node];
        f[k].prevFrame = &f[end ? k - BODY_NODES : k];
    }
    return animation;
}

// A head part with two shapes, prelit, textured "skin".
static RpClump *HeadPart(const char *skin, RwReal width, RwReal height)
{
    RwV3d half = {width, height, width}, centre = {0.0f, height, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, skin, 0.5f);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

// An untextured world of one sector: a box from inf to sup whose six faces
// show from both sides, prelit white under one material modulated by its
// colour (128 grey).
static RpWorld *BoxWorld(RwV3d inf, RwV3d sup)
{
    RpWorld *world = KitWorldCreate(0, 1, 24, 24, rpGEOMETRYPRELIT | rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial *material = RpMaterialCreate();
    int ok = world && material;
    if (ok) {
        material->color = {128, 128, 128, 255};
        ok = KitMaterialListAppend(&world->matList, material);
    }
    RpMaterialDestroy(material);
    RpWorldSector *sector = ok ? KitWorldTakeSector(world, 24, 24) : nullptr;
    if (!sector) {
        RpWorldDestroy(world);
        return nullptr;
    }
    RwReal lo[3] = {inf.x, inf.y, inf.z}, hi[3] = {sup.x, sup.y, sup.z};
    for (int face = 0; face < 6; face++) {
        int axis = face / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int c = 0; c < 4; c++) {
            RwReal p[3];
            p[axis] = face & 1 ? hi[axis] : lo[axis];
            p[u] = (c & 1) ? hi[u] : lo[u];
            p[v] = (c & 2) ? hi[v] : lo[v];
            sector->vertices[4 * face + c] = {p[0], p[1], p[2]};
            sector->preLitLum[4 * face + c] = {255, 255, 255, 255};
        }
        RwUInt16 b = (RwUInt16)(4 * face);
        sector->triangles[4 * face] = {{b, (RwUInt16)(b + 1), (RwUInt16)(b + 2)}, 0};
        sector->triangles[4 * face + 1] = {{(RwUInt16)(b + 1), (RwUInt16)(b + 3), (RwUInt16)(b + 2)}, 0};
        sector->triangles[4 * face + 2] = {{b, (RwUInt16)(b + 2), (RwUInt16)(b + 1)}, 0};
        sector->triangles[4 * face + 3] = {{(RwUInt16)(b + 1), (RwUInt16)(b + 2), (RwUInt16)(b + 3)}, 0};
    }
    sector->boundingBox = {sup, inf};
    world->rootSector = (RpSector *)sector;
    if (!KitWorldFinish(world)) {
        RpWorldDestroy(world);
        return nullptr;
    }
    return world;
}

static int WriteChunkCount(RwStream *stream, RwInt32 count) { return RwStreamWrite(stream, &count, 4) != nullptr; }

static int WriteClump(RwStream *stream, RpClump *clump)
{
    int ok = clump && RpClumpStreamWrite(clump, stream);
    RpClumpDestroy(clump);
    return ok;
}

static int WriteAnimation(RwStream *stream, RpHAnimAnimation *animation)
{
    int ok = animation && RpHAnimAnimationStreamWrite(animation, stream);
    RpHAnimAnimationDestroy(animation);
    return ok;
}

static int WriteWorld(RwStream *stream, RpWorld *world)
{
    int ok = world && RpWorldStreamWrite(world, stream);
    RpWorldDestroy(world);
    return ok;
}

static int WriteSelectLump(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "select.lmp");
    if (!stream)
        return 0;
    int ok = WriteChunkCount(stream, 37) && WriteWorld(stream, BoxWorld({-2, -1, -2}, {2, 3, 3}));
    for (int s = 0; ok && s < 6; s++) {
        ok = WriteClump(stream, BodyClump("selectskin")) && WriteClump(stream, HeadPart("selectskin", 0.03f, 0.05f)) &&
             WriteClump(stream, HeadPart("selectskin", 0.05f, 0.01f));
        for (int a = 0; ok && a < 3; a++)
            ok = WriteAnimation(stream, BodyAnimation(a, 1.0f + 0.5f * (RwReal)a + 0.1f * (RwReal)s));
    }
    return SampleFinish(stream, ok);
}

// The camera's flight: one node, from (-1, 0.6, 2.5) to (1, 0.6, 2.5) over
// 4 seconds, turned to look along -z at the stage.
static RpHAnimAnimation *CameraPath(void)
{
    RpHAnimAnimation *animation = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 2, 0, 4.0f);
    if (!animation)
        return nullptr;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
    for (int k = 0; k < 2; k++) {
        f[k].time = 4.0f * (RwReal)k;
        f[k].q = {{0.0f, 1.0f, 0.0f}, 0.0f};
        f[k].t = {k ? 1.0f : -1.0f, 0.6f, 2.5f};
        f[k].prevFrame = &f[0];
    }
    return animation;
}

static RpClump *Prop(RwReal size, const char *texture)
{
    RwV3d half = {size, size, size}, centre = {0.0f, size, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, texture, 0.0f);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

// A character's three clumps and its animation.
static int WriteEndGameCharacter(RwStream *stream, const char *skin, int seed)
{
    return WriteClump(stream, BodyClump(skin)) && WriteClump(stream, HeadPart(skin, 0.03f, 0.05f)) &&
           WriteClump(stream, HeadPart(skin, 0.05f, 0.01f)) &&
           WriteAnimation(stream, BodyAnimation(seed % 3, 1.5f + 0.25f * (RwReal)seed));
}

enum { END_ROWS = 23, END_TERRACES = 3, END_ROW_POINTS = 4 };

// The end sequence's crowd rows: 23 short rows of spectators on three
// terraces round the far side of its stage, each row a spline whose control
// points are where its members stand.
static int WriteEndGameCrowdRow(RwStream *stream, int row)
{
    if (row < 0 || row >= END_ROWS)
        return 0;
    // rows 0-7 on the lowest terrace, 8-15 on the middle one, 16-22 on the top
    int terrace = row / 8, place = row % 8, places = terrace == END_TERRACES - 1 ? END_ROWS - 16 : 8;
    float radius = 2.4f + 0.6f * (float)terrace, y = -0.3f + 0.3f * (float)terrace;
    // the far half of the ring (from the camera's side) from 200 to 340 degrees
    float from = 200.0f + 140.0f * (float)place / (float)places, span = 140.0f / (float)places;
    RwV3d points[END_ROW_POINTS];
    for (int k = 0; k < END_ROW_POINTS; k++) {
        float a = (from + span * ((float)k + 0.5f) / (float)END_ROW_POINTS) * 3.14159265f / 180.0f;
        points[k] = {radius * cosf(a), y, radius * sinf(a)};
    }
    RpSpline *spline = RpSplineCreate(END_ROW_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    int ok = spline && RpSplineStreamWrite(spline, stream);
    RpSplineDestroy(spline);
    return ok;
}

static int WriteEndGameLumps(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "endgame\\endgame_pc.lmp");
    if (!stream)
        return 0;
    int ok = WriteChunkCount(stream, 34) && WriteWorld(stream, BoxWorld({-5, -1, -5}, {5, 5, 5})) &&
             WriteAnimation(stream, CameraPath()) && WriteEndGameCharacter(stream, "endgameskin", 0) &&
             WriteWorld(stream, BoxWorld({-0.5f, 4.0f, -0.5f}, {0.5f, 4.5f, 0.5f}));
    for (int p = 0; ok && p < 4; p++)
        ok = WriteClump(stream, Prop(0.1f + 0.05f * (RwReal)p, "endgameskin"));
    for (int i = 0; ok && i < 23; i++)
        ok = WriteEndGameCrowdRow(stream, i);
    if (!SampleFinish(stream, ok))
        return 0;
    static const char letters[] = "prdgvh";
    for (int c = 0; c < 6; c++) {
        char path[64], skin[16];
        snprintf(path, sizeof(path), "endgame\\%c_endgame_pc.lmp", letters[c]);
        snprintf(skin, sizeof(skin), "%c_endskin", letters[c]);
        stream = SampleOpenForWriting(root, path);
        if (!stream || !SampleFinish(stream, WriteChunkCount(stream, 4) && WriteEndGameCharacter(stream, skin, c + 1)))
            return 0;
    }
    return 1;
}

static int WriteEndGameLists(const char *root)
{
    if (!SampleWriteTextureList(root, "/kivo_art/endgame/bmps/endgame_textures.lst", "/kivo_art/endgame/bmps",
                                "endgameskin\r\n"))
        return 0;
    static const char letters[] = "prdgvh";
    for (int c = 0; c < 6; c++) {
        char list[64], lines[16];
        // each character's list draws its images from the select folder
        snprintf(list, sizeof(list), "/kivo_art/endgame/bmps/%c_textures.lst", letters[c]);
        snprintf(lines, sizeof(lines), "%c_endskin\r\n", letters[c]);
        if (!SampleWriteTextureList(root, list, "/kivo_art/select/bmps", lines))
            return 0;
    }
    return 1;
}

int SampleWriteScenes(const char *root)
{
    return WriteSelectLump(root) &&
           SampleWriteTextureList(root, "/kivo_art/select/bmps/texturesPC.lst", "/kivo_art/select/bmps",
                                  "gnathalo\r\ngnathalo_A\r\nselectskin\r\n") &&
           WriteEndGameLumps(root) && WriteEndGameLists(root);
}
