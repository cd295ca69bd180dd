// sd_scenes.cpp -- the front end's scenes: select.lmp (a closed box of a
// backdrop and six characters, each a skinned body on a three-node skeleton
// with head nodes 4 and 16, two morphing head parts and three animations),
// the texture list of its dictionary, and the end-game lumps (its stage,
// props, billboard, camera flight and the crowd rows of its terraces), their
// lists and the pictures they name.
#include "sampledata.h"
#include "sd_soup.h"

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

// ---- the end sequence's stage ----
//
// A wooden dais where the characters stand, on grass that runs out to a
// round backdrop of sky over distant hills; three terraces of stands round
// the far half, stone steps under the crowd rows with striped risers and a
// back wall; a trophy on a plinth in the middle and two flag poles (the
// props of the first world), bunting strung between the poles (the second
// world's prop) and balloons in the sky (the second world); the billboard
// over the stage shows a trophy and "CHAMPION".

static const float END_PI = 3.14159265f;
static const float END_GROUND = -0.34f;                // the grass
static const float END_DAIS = -0.30f;                  // the dais, where the characters stand
static const float END_DAIS_RADIUS = 1.6f;
static const float END_DAIS_CENTRE[2] = {0.0f, -0.3f};   // x, z
static const float END_BACKDROP = 11.0f;               // radius of the sky's ring
static const float END_BACKDROP_TOP = 9.0f;
enum { END_TERRACES = 3, END_ROWS = 23, END_ARC_STEPS = 24 };
static const float END_TERRACE_IN = 2.2f, END_TERRACE_DEPTH = 0.6f, END_TERRACE_RISE = 0.25f;
static const float END_BACK_WALL_TOP = 0.9f;

// The terraces run round the far half of the stage (z below 0), from 180 to 360 degrees.
static RwV3d OnRing(float radius, float degrees, float y)
{
    float a = degrees * END_PI / 180.0f;
    return {radius * cosf(a), y, radius * sinf(a)};
}

static float TerraceInner(int t) { return END_TERRACE_IN + END_TERRACE_DEPTH * (float)t; }
static float TerraceTop(int t) { return END_GROUND + END_TERRACE_RISE * (float)(t + 1); }

static SampleVertex EndVertex(RwV3d p, float u, float v, int level)
{
    return {p, {u, v}, {(RwUInt8)level, (RwUInt8)level, (RwUInt8)level, 255}};
}

// A quad from a to b along the bottom and up to c and d, facing want.
static void EndQuad(TriangleSoup &soup, RwV3d a, RwV3d b, RwV3d c, RwV3d d, const float uv[4], int level, int material,
                    RwV3d want)
{
    AddQuadFacing(soup, EndVertex(a, uv[0], uv[3], level), EndVertex(b, uv[2], uv[3], level),
                  EndVertex(c, uv[0], uv[1], level), EndVertex(d, uv[2], uv[1], level), material, want);
}

enum { END_GRASS, END_STAGE, END_SEATS, END_BANNER, END_SKY };   // the stage world's materials

static void AddEndGround(TriangleSoup &soup)
{
    // the grass, a square past the backdrop (its corners hide behind it)
    const float far = END_BACKDROP + 1.0f, tiles = 2.0f * far / 1.5f;
    const float grass[4] = {0.0f, 0.0f, tiles, tiles};
    EndQuad(soup, {-far, END_GROUND, far}, {far, END_GROUND, far}, {-far, END_GROUND, -far}, {far, END_GROUND, -far},
            grass, 255, END_GRASS, {0, 1, 0});
    // the dais: its boards and its rim
    for (int k = 0; k < END_ARC_STEPS; k++) {
        float a0 = 360.0f * (float)k / END_ARC_STEPS, a1 = 360.0f * (float)(k + 1) / END_ARC_STEPS;
        RwV3d c = {END_DAIS_CENTRE[0], END_DAIS, END_DAIS_CENTRE[1]};
        RwV3d p0 = OnRing(END_DAIS_RADIUS, a0, END_DAIS), p1 = OnRing(END_DAIS_RADIUS, a1, END_DAIS);
        p0 = {p0.x + c.x, p0.y, p0.z + c.z}, p1 = {p1.x + c.x, p1.y, p1.z + c.z};
        const float boards = 1.5f / END_DAIS_RADIUS;   // the boards' picture three times across the dais
        SampleVertex centre = EndVertex(c, 0.5f, 0.5f, 245);
        SampleVertex v0 = EndVertex(p0, 0.5f + (p0.x - c.x) * boards, 0.5f + (p0.z - c.z) * boards, 245);
        SampleVertex v1 = EndVertex(p1, 0.5f + (p1.x - c.x) * boards, 0.5f + (p1.z - c.z) * boards, 245);
        soup.push_back({{centre, v1, v0}, END_STAGE});
        const float rim[4] = {0.0f, 0.0f, 1.0f, 0.1f};
        RwV3d q0 = {p0.x, END_GROUND, p0.z}, q1 = {p1.x, END_GROUND, p1.z};
        EndQuad(soup, q0, q1, p0, p1, rim, 170, END_STAGE, {p0.x - c.x, 0.0f, p0.z - c.z});
    }
}

// Each terrace's step top (the seats) and its riser (its banded front), the
// ends of the stands and the wall behind the top step.
static void AddEndStands(TriangleSoup &soup)
{
    for (int t = 0; t < END_TERRACES; t++) {
        float in = TerraceInner(t), out = in + END_TERRACE_DEPTH, top = TerraceTop(t);
        float below = t == 0 ? END_GROUND : TerraceTop(t - 1);
        for (int k = 0; k < END_ARC_STEPS; k++) {
            float a0 = 180.0f + 180.0f * (float)k / END_ARC_STEPS, a1 = 180.0f + 180.0f * (float)(k + 1) / END_ARC_STEPS;
            const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            EndQuad(soup, OnRing(in, a0, top), OnRing(in, a1, top), OnRing(out, a0, top), OnRing(out, a1, top), whole, 240,
                    END_SEATS, {0, 1, 0});
            RwV3d inward = OnRing(-1.0f, (a0 + a1) * 0.5f, 0.0f);
            EndQuad(soup, OnRing(in, a0, below), OnRing(in, a1, below), OnRing(in, a0, top), OnRing(in, a1, top), whole,
                    215 - 15 * t, END_BANNER, inward);
            if (t == END_TERRACES - 1)
                EndQuad(soup, OnRing(out, a0, top), OnRing(out, a1, top), OnRing(out, a0, END_BACK_WALL_TOP),
                        OnRing(out, a1, END_BACK_WALL_TOP), whole, 190, END_BANNER, inward);
        }
    }
    // the two ends (in the plane z = 0): from the grass up to each step
    for (float a : {180.0f, 360.0f})
        for (int t = 0; t < END_TERRACES; t++) {
            float in = TerraceInner(t), top = t == END_TERRACES - 1 ? END_BACK_WALL_TOP : TerraceTop(t);
            const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            EndQuad(soup, OnRing(in, a, END_GROUND), OnRing(in + END_TERRACE_DEPTH, a, END_GROUND), OnRing(in, a, top),
                    OnRing(in + END_TERRACE_DEPTH, a, top), uv, 200, END_SEATS, {0, 0, 1});
        }
}

// The sky's ring, seen from inside: the texture four times round, its
// bottom rows (the hills) at the grass.
static void AddEndBackdrop(TriangleSoup &soup)
{
    enum { SLICES = 32 };
    for (int k = 0; k < SLICES; k++) {
        float a0 = 360.0f * (float)k / SLICES, a1 = 360.0f * (float)(k + 1) / SLICES;
        const float uv[4] = {4.0f * (float)k / SLICES, 0.0f, 4.0f * (float)(k + 1) / SLICES, 1.0f};
        EndQuad(soup, OnRing(END_BACKDROP, a0, END_GROUND), OnRing(END_BACKDROP, a1, END_GROUND),
                OnRing(END_BACKDROP, a0, END_BACKDROP_TOP), OnRing(END_BACKDROP, a1, END_BACKDROP_TOP), uv, 255, END_SKY,
                OnRing(-1.0f, (a0 + a1) * 0.5f, 0.0f));
    }
}

static const RwUInt32 END_WORLD_FORMAT = rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT | rpGEOMETRYNORMALS |
                                         rpGEOMETRYMODULATEMATERIALCOLOR;

static RpWorld *EndStageWorld(void)
{
    TriangleSoup soup;
    AddEndGround(soup);
    AddEndStands(soup);
    AddEndBackdrop(soup);
    const RwRGBA white = {255, 255, 255, 255};
    std::vector<MaterialSpec> materials = {
        {white, "endgrass"}, {white, "endstage"}, {white, "endseats"}, {white, "endbanner"}, {white, "endsky"}};
    return BuildWorld(soup, OneGroup(soup), materials, END_WORLD_FORMAT);
}

// A balloon: an eight-sided body widest at its middle over a small basket.
static void AddBalloon(TriangleSoup &soup, RwV3d at, float size)
{
    static const float rings[5][2] = {{0.15f, 0.0f}, {0.75f, 0.45f}, {1.0f, 1.0f}, {0.8f, 1.6f}, {0.0f, 2.0f}};
    enum { SIDES = 8 };
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < SIDES; k++) {
            float a0 = 360.0f * (float)k / SIDES, a1 = 360.0f * (float)(k + 1) / SIDES;
            RwV3d p[4] = {OnRing(rings[r][0] * size, a0, rings[r][1] * size), OnRing(rings[r][0] * size, a1, rings[r][1] * size),
                          OnRing(rings[r + 1][0] * size, a0, rings[r + 1][1] * size),
                          OnRing(rings[r + 1][0] * size, a1, rings[r + 1][1] * size)};
            for (RwV3d &q : p)
                q = {q.x + at.x, q.y + at.y, q.z + at.z};
            const float uv[4] = {(float)k / SIDES, 0.8f * (float)(4 - r - 1) / 4.0f, (float)(k + 1) / SIDES,
                                 0.8f * (float)(4 - r) / 4.0f};
            RwV3d out = OnRing(1.0f, (a0 + a1) * 0.5f, 0.0f);
            EndQuad(soup, p[0], p[1], p[2], p[3], uv, 255, 0, out);
        }
    RwV3d lo = {at.x - 0.12f * size, at.y - 0.35f * size, at.z - 0.12f * size};
    RwV3d hi = {at.x + 0.12f * size, at.y - 0.15f * size, at.z + 0.12f * size};
    TriangleSoup basket;
    AddBox(basket, lo, hi, 0, {255, 255, 255, 255});
    for (SampleTriangle &t : basket) {   // the basket takes the texture's bottom rows
        for (SampleVertex &v : t.v)
            v.uv = {v.uv.u * 0.25f, 0.85f + 0.15f * v.uv.v};
        soup.push_back(t);
    }
}

// The second world: balloons far off over the stands.
static RpWorld *EndSkyWorld(void)
{
    TriangleSoup soup;
    AddBalloon(soup, {-5.5f, 3.2f, -7.0f}, 0.9f);
    AddBalloon(soup, {6.0f, 4.2f, -6.5f}, 0.7f);
    AddBalloon(soup, {1.5f, 5.0f, -9.0f}, 0.6f);
    std::vector<MaterialSpec> materials = {{{255, 255, 255, 255}, "endballoon"}};
    return BuildWorld(soup, OneGroup(soup), materials, END_WORLD_FORMAT);
}

// A clump of one soup under one texture.
static RpClump *SoupClump(const TriangleSoup &soup, const char *texture)
{
    RpGeometry *g = SoupGeometry(soup, texture);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

// A box whose faces take the part of the texture from v0 to v1.
static void AddBoxInRows(TriangleSoup &soup, RwV3d lo, RwV3d hi, float v0, float v1, int level)
{
    TriangleSoup box;
    AddBox(box, lo, hi, 0, {(RwUInt8)level, (RwUInt8)level, (RwUInt8)level, 255});
    for (SampleTriangle &t : box) {
        for (SampleVertex &v : t.v)
            v.uv.v = v0 + (v1 - v0) * v.uv.v;
        soup.push_back(t);
    }
}

// Prop 1: the trophy (the texture's gold top half) on a plinth (its marble bottom half).
static RpClump *TrophyProp(void)
{
    TriangleSoup soup;
    const float x = -0.15f, z = -0.25f;
    AddBoxInRows(soup, {x - 0.14f, END_DAIS, z - 0.14f}, {x + 0.14f, 0.02f, z + 0.14f}, 0.55f, 1.0f, 230);
    AddBoxInRows(soup, {x - 0.08f, 0.02f, z - 0.08f}, {x + 0.08f, 0.06f, z + 0.08f}, 0.0f, 0.45f, 200);   // foot
    AddBoxInRows(soup, {x - 0.02f, 0.06f, z - 0.02f}, {x + 0.02f, 0.16f, z + 0.02f}, 0.0f, 0.45f, 220);   // stem
    // the cup: eight sides widening upwards, open at the top
    static const float rings[3][2] = {{0.03f, 0.16f}, {0.09f, 0.22f}, {0.12f, 0.36f}};
    for (int r = 0; r < 2; r++)
        for (int k = 0; k < 8; k++) {
            float a0 = 45.0f * (float)k, a1 = 45.0f * (float)(k + 1);
            RwV3d p[4] = {OnRing(rings[r][0], a0, rings[r][1]), OnRing(rings[r][0], a1, rings[r][1]),
                          OnRing(rings[r + 1][0], a0, rings[r + 1][1]), OnRing(rings[r + 1][0], a1, rings[r + 1][1])};
            for (RwV3d &q : p)
                q = {q.x + x, q.y, q.z + z};
            const float uv[4] = {(float)k / 8.0f, 0.0f, (float)(k + 1) / 8.0f, 0.45f};
            RwV3d out = OnRing(1.0f, a0 + 22.5f, 0.0f);
            EndQuad(soup, p[0], p[1], p[2], p[3], uv, 255, 0, out);
            EndQuad(soup, p[0], p[1], p[2], p[3], uv, 150, 0, {-out.x, 0.0f, -out.z});   // its inside
        }
    // the handles
    for (float side : {-1.0f, 1.0f})
        AddBoxInRows(soup, {x + side * 0.12f - 0.025f, 0.24f, z - 0.012f}, {x + side * 0.12f + 0.025f, 0.32f, z + 0.012f},
                     0.0f, 0.45f, 235);
    return SoupClump(soup, "endtrophy");
}

static const float END_POLE_X = 1.75f, END_POLE_Z = -1.2f, END_POLE_TOP = 1.7f;

// A pennant in the flag texture's band (0-3) with its wide end at top left.
static void AddPennant(TriangleSoup &soup, RwV3d top, RwV3d along, float length, float drop, int band)
{
    float v0 = 0.25f * (float)band;
    SampleVertex a = EndVertex(top, 0.3f, v0, 255);
    SampleVertex b = EndVertex({top.x, top.y - drop, top.z}, 0.3f, v0 + 0.24f, 255);
    SampleVertex c = EndVertex({top.x + along.x * length, top.y - drop * 0.5f + along.y * length, top.z + along.z * length},
                               1.0f, v0 + 0.12f, 255);
    soup.push_back({{a, b, c}, 0});
    soup.push_back({{a, c, b}, 0});
}

// Prop 2: two flag poles either side behind the dais, each with its flag.
static RpClump *FlagPolesProp(void)
{
    TriangleSoup soup;
    for (int side = 0; side < 2; side++) {
        float x = side ? END_POLE_X : -END_POLE_X;
        TriangleSoup pole;
        AddBox(pole, {x - 0.025f, END_GROUND, END_POLE_Z - 0.025f}, {x + 0.025f, END_POLE_TOP, END_POLE_Z + 0.025f}, 0,
               {235, 235, 235, 255});
        for (SampleTriangle &t : pole) {   // the pole takes the texture's left strip
            for (SampleVertex &v : t.v)
                v.uv = {0.2f * v.uv.u, v.uv.v};
            soup.push_back(t);
        }
        float out = side ? -1.0f : 1.0f;   // the flags fly towards the middle
        AddPennant(soup, {x, END_POLE_TOP - 0.02f, END_POLE_Z}, {out, 0.0f, 0.0f}, 0.55f, 0.32f, side ? 2 : 0);
    }
    return SoupClump(soup, "endflags");
}

// Prop 3: bunting on a sagging line from pole to pole above the stage.
static RpClump *BuntingProp(void)
{
    TriangleSoup soup;
    enum { PENNANTS = 14 };
    const float top = END_POLE_TOP - 0.1f, sag = 0.35f, span = 2.0f * END_POLE_X;
    for (int k = 0; k < PENNANTS; k++) {
        float f = ((float)k + 0.25f) / PENNANTS, g = ((float)k + 0.75f) / PENNANTS;
        RwV3d a = {-END_POLE_X + span * f, top - sag * 4.0f * f * (1.0f - f), END_POLE_Z};
        RwV3d b = {-END_POLE_X + span * g, top - sag * 4.0f * g * (1.0f - g), END_POLE_Z};
        RwV3d tip = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f - 0.16f, END_POLE_Z};
        float v0 = 0.25f * (float)(k % 4) + 0.02f;
        SampleVertex va = EndVertex(a, 0.4f, v0, 255), vb = EndVertex(b, 0.9f, v0, 255),
                     vt = EndVertex(tip, 0.65f, v0 + 0.2f, 255);
        soup.push_back({{va, vb, vt}, 0});
        soup.push_back({{va, vt, vb}, 0});
    }
    return SoupClump(soup, "endflags");
}

// The billboard: a board 1.2 by 0.6 about its frame, its picture on the side
// the camera sees (the frame's +z), its back plain.
static RpClump *BillboardProp(void)
{
    TriangleSoup soup;
    const float w = 0.6f, h = 0.3f;
    const float front[4] = {1.0f, 0.0f, 0.0f, 1.0f}, back[4] = {0.0f, 0.9f, 0.05f, 1.0f};
    // drawn without the depth test: the picture goes last
    EndQuad(soup, {-w, -h, -0.01f}, {w, -h, -0.01f}, {-w, h, -0.01f}, {w, h, -0.01f}, back, 200, 0, {0, 0, -1});
    EndQuad(soup, {-w, -h, 0.0f}, {w, -h, 0.0f}, {-w, h, 0.0f}, {w, h, 0.0f}, front, 255, 0, {0, 0, 1});
    return SoupClump(soup, "endboard");
}

// The camera's flight: a swing of 30 degrees either way round the stage and
// back in 8 seconds, rising a little at each end, always looking at the
// middle of the stage a little above the characters. Keyframes every half
// second; the last is the first again, so the loop has no seam.
enum { END_CAMERA_KEYS = 17 };
static const float END_CAMERA_SECONDS = 8.0f;

static RpHAnimAnimation *CameraPath(void)
{
    RpHAnimAnimation *animation =
        RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, END_CAMERA_KEYS, 0, END_CAMERA_SECONDS);
    if (!animation)
        return nullptr;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
    const RwV3d target = {0.0f, 0.55f, -0.4f};
    for (int k = 0; k < END_CAMERA_KEYS; k++) {
        float t = END_CAMERA_SECONDS * (float)k / (END_CAMERA_KEYS - 1);
        float turn = 30.0f * END_PI / 180.0f * sinf(2.0f * END_PI * t / END_CAMERA_SECONDS);
        float height = 1.2f + 0.15f * (1.0f - cosf(4.0f * END_PI * t / END_CAMERA_SECONDS)) * 0.5f;
        const float distance = 4.6f;
        RwV3d p = {target.x + distance * sinf(turn), height, target.z + distance * cosf(turn)};
        RwV3d look = {target.x - p.x, target.y - p.y, target.z - p.z};
        float yaw = atan2f(look.x, look.z), pitch = atanf(-look.y / sqrtf(look.x * look.x + look.z * look.z));
        // turned about y by the yaw after tipping about x by the pitch
        float sy = sinf(yaw * 0.5f), cy = cosf(yaw * 0.5f), sp = sinf(pitch * 0.5f), cp = cosf(pitch * 0.5f);
        f[k].time = t;
        f[k].q = {{cy * sp, cp * sy, -sy * sp}, cy * cp};
        f[k].t = p;
        f[k].prevFrame = k ? &f[k - 1] : &f[0];
    }
    return animation;
}

// A character's three clumps and its animation.
static int WriteEndGameCharacter(RwStream *stream, const char *skin, int seed)
{
    return WriteClump(stream, BodyClump(skin)) && WriteClump(stream, HeadPart(skin, 0.03f, 0.05f)) &&
           WriteClump(stream, HeadPart(skin, 0.05f, 0.01f)) &&
           WriteAnimation(stream, BodyAnimation(seed % 3, 1.5f + 0.25f * (RwReal)seed));
}

// The crowd rows: 8 on the lowest step, 8 on the middle one and 7 on the
// top, each a spline whose control points are where its members stand, a
// little more than a member's width apart along the middle of the step.
static int WriteEndGameCrowdRow(RwStream *stream, int row)
{
    if (row < 0 || row >= END_ROWS)
        return 0;
    int terrace = row / 8, place = row % 8, places = terrace == END_TERRACES - 1 ? END_ROWS - 16 : 8;
    float radius = TerraceInner(terrace) + END_TERRACE_DEPTH * 0.5f, y = TerraceTop(terrace);
    float span = 180.0f / (float)places, from = 180.0f + span * (float)place;
    float arc = radius * span * END_PI / 180.0f;
    int count = (int)(arc / 0.3f);
    count = count < 2 ? 2 : count > 16 ? 16 : count;
    RwV3d points[16];
    for (int k = 0; k < count; k++)
        points[k] = OnRing(radius, from + span * ((float)k + 0.5f) / (float)count, y);
    RpSpline *spline = RpSplineCreate(count, rpSPLINETYPEOPENLOOPBSPLINE, points);
    int ok = spline && RpSplineStreamWrite(spline, stream);
    RpSplineDestroy(spline);
    return ok;
}

static int WriteEndGameLumps(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "endgame\\endgame_pc.lmp");
    if (!stream)
        return 0;
    int ok = WriteChunkCount(stream, 34) && WriteWorld(stream, EndStageWorld()) && WriteAnimation(stream, CameraPath()) &&
             WriteEndGameCharacter(stream, "endgameskin", 0) && WriteWorld(stream, EndSkyWorld()) &&
             WriteClump(stream, TrophyProp()) && WriteClump(stream, FlagPolesProp()) &&
             WriteClump(stream, BillboardProp()) && WriteClump(stream, BuntingProp());
    for (int i = 0; ok && i < END_ROWS; i++)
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

// ---- the end sequence's pictures ----

static unsigned EndNoise(int x, int y, unsigned seed)
{
    unsigned h = (unsigned)x * 73856093u ^ (unsigned)y * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & 255u;
}

static void EndPut(RwImage *image, int x, int y, float r, float g, float b)
{
    RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
    const float c[3] = {r, g, b};
    for (int k = 0; k < 3; k++)
        p[k] = (RwUInt8)(c[k] < 0.0f ? 0.0f : c[k] > 250.0f ? 250.0f : c[k]);   // never pure white
    p[3] = 255;
}

static void EndBlend(RwImage *image, int x, int y, const float *c, float f)
{
    RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
    EndPut(image, x, y, p[0] + (c[0] - p[0]) * f, p[1] + (c[1] - p[1]) * f, p[2] + (c[2] - p[2]) * f);
}

// The sky: deep blue overhead paling to the horizon, soft clouds, and in the
// bottom rows a line of green hills (every picture wraps left to right).
static void PaintEndSky(RwImage *image)
{
    const int w = image->width, h = image->height, horizon = h * 3 / 4;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float f = (float)y / (float)horizon;
            f = f > 1.0f ? 1.0f : f;
            EndPut(image, x, y, 60.0f + 130.0f * f, 110.0f + 110.0f * f, 200.0f + 45.0f * f);
            float u = 2.0f * END_PI * (float)x / (float)w;
            float cloud = sinf(u * 2.0f + 0.7f) * 0.5f + sinf(u * 5.0f) * 0.3f - fabsf((float)y - h * 0.3f) / (h * 0.08f);
            if (cloud > 0.0f) {
                const float white[3] = {245, 246, 250};
                EndBlend(image, x, y, white, cloud > 1.0f ? 0.85f : cloud * 0.85f);
            }
            float hill = (float)horizon + 4.0f + 6.0f * sinf(u * 3.0f) + 3.0f * sinf(u * 7.0f + 1.0f);
            if ((float)y >= hill) {
                float n = (float)EndNoise(x, y, 1) / 255.0f, d = ((float)y - hill) / (float)(h - horizon);
                EndPut(image, x, y, 70.0f + 30.0f * n - 30.0f * d, 120.0f + 30.0f * n - 40.0f * d, 80.0f + 20.0f * n);
            }
        }
}

static void PaintEndGrass(RwImage *image)
{
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            float n = (float)EndNoise(x, y, 2) / 255.0f, m = (float)EndNoise(x / 4, y / 4, 3) / 255.0f;
            EndPut(image, x, y, 55.0f + 30.0f * n + 20.0f * m, 120.0f + 45.0f * n + 20.0f * m, 40.0f + 20.0f * n);
        }
}

// Boards eight texels wide with dark joints and a grain.
static void PaintEndStage(RwImage *image)
{
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            int board = x / 8;
            float n = (float)EndNoise(x, y / 3, 4 + board) / 255.0f, tone = board & 1 ? 0.9f : 1.0f;
            if (x % 8 == 0 || (y + 24 * board) % 64 == 0)
                EndPut(image, x, y, 55, 35, 22);
            else
                EndPut(image, x, y, (110.0f + 25.0f * n) * tone, (70.0f + 15.0f * n) * tone, (45.0f + 10.0f * n) * tone);
        }
}

// Pale stone steps with a darker nose along one edge.
static void PaintEndSeats(RwImage *image)
{
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            float n = (float)EndNoise(x, y, 5) / 255.0f;
            float edge = y < 4 ? 0.78f : 1.0f;
            EndPut(image, x, y, (205.0f + 25.0f * n) * edge, (195.0f + 20.0f * n) * edge, (170.0f + 20.0f * n) * edge);
        }
}

// The risers: cream boards under a red band and a gold trim, calm behind
// the crowd's dark figures.
static void PaintEndBanner(RwImage *image)
{
    const int h = image->height;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < image->width; x++) {
            float n = (float)EndNoise(x, y, 6) / 255.0f * 14.0f;
            if (y < 2 || y >= h - 2)
                EndPut(image, x, y, 205 + n, 165 + n, 45);
            else if (y < h / 3)
                EndPut(image, x, y, 190 - n, 45, 45);
            else
                EndPut(image, x, y, 230 - n, 220 - n, 195 - n);
        }
}

// Balloon cloth in red and yellow gores, the basket in the bottom rows.
static void PaintEndBalloon(RwImage *image)
{
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            float shade = 0.8f + 0.2f * sinf(END_PI * (float)(x % 8) / 8.0f);
            if (y >= image->height * 85 / 100)
                EndPut(image, x, y, 125 - (x % 4) * 8, 85 - (x % 4) * 5, 40);
            else if ((x / 8) & 1)
                EndPut(image, x, y, 245 * shade, 200 * shade, 60 * shade);
            else
                EndPut(image, x, y, 220 * shade, 60 * shade, 50 * shade);
        }
}

// Polished gold above (its bright bands round the cup) and dark green marble
// below (the plinth).
static void PaintEndTrophy(RwImage *image)
{
    const int h = image->height;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < image->width; x++) {
            if (y < h / 2) {
                float shine = 0.65f + 0.35f * sinf(2.0f * END_PI * (float)x / 16.0f) + 0.1f * (float)y / (float)h;
                EndPut(image, x, y, 240.0f * shine, 185.0f * shine, 60.0f * shine);
            } else {
                float vein = fabsf(sinf((float)x * 0.3f + (float)y * 0.17f + 2.0f * sinf((float)y * 0.2f)));
                float n = (float)EndNoise(x, y, 7) / 255.0f;
                EndPut(image, x, y, 35.0f + 40.0f * (1.0f - vein) + 10.0f * n, 75.0f + 40.0f * (1.0f - vein) + 10.0f * n,
                       55.0f + 30.0f * (1.0f - vein));
            }
        }
}

// A white pole strip on the left; the flags' four bands of colour.
static void PaintEndFlags(RwImage *image)
{
    static const float bands[4][3] = {{215, 50, 50}, {240, 200, 40}, {50, 90, 200}, {60, 170, 80}};
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            if (x < image->width / 5) {
                float g = 190.0f + 50.0f * sinf(END_PI * (float)x / (float)(image->width / 5));
                EndPut(image, x, y, g, g, g);
            } else {
                const float *c = bands[(y * 4 / image->height) & 3];
                float n = (float)EndNoise(x, y, 8) / 255.0f * 20.0f;
                EndPut(image, x, y, c[0] - n, c[1] - n, c[2] - n);
            }
        }
}

// The billboard: a gold cup on navy inside a gold frame, "CHAMPION" beside it.
static void PaintEndBoard(RwImage *image)
{
    const int w = image->width, h = image->height;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            float n = (float)EndNoise(x, y, 9) / 255.0f * 14.0f;
            if (frame)
                EndPut(image, x, y, 225 - n, 180 - n, 60);
            else
                EndPut(image, x, y, 25 + n, 35 + n, 95 + 2.0f * n + 40.0f * (float)y / (float)h);
        }
    // the cup: a bowl, its handles, a stem and a foot, centred at x 22
    const float gold[3] = {245, 195, 60};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < 44; x++) {
            float dx = (float)x - 22.0f, dy = (float)y;
            int bowl = dy >= 12.0f && dy <= 32.0f && fabsf(dx) <= 13.0f * sqrtf(1.0f - (dy - 12.0f) * (dy - 12.0f) / 400.0f);
            float hx = fabsf(dx) - 14.0f, hy = dy - 19.0f;
            int handle = hx * hx + hy * hy <= 25.0f && hx * hx + hy * hy >= 6.0f && fabsf(dx) > 12.0f;
            int stem = fabsf(dx) <= 2.0f && dy > 32.0f && dy <= 42.0f;
            int foot = fabsf(dx) <= 9.0f && dy > 42.0f && dy <= 48.0f;
            if (bowl || handle || stem || foot) {
                float shine = 0.75f + 0.25f * sinf(dx * 0.35f);
                const float c[3] = {gold[0] * shine, gold[1] * shine, gold[2] * shine};
                EndBlend(image, x, y, c, 1.0f);
            }
        }
    static const char text[] = "CHAMPION";
    RwRGBA ink = {245, 200, 70, 255};
    for (int i = 0; text[i]; i++)
        SampleStampGlyph(image, text[i], 50 + 9 * i + 4, 20, 24, ink);
}

// A checker of a character's colour and a darker shade of it.
static RwImage *EndSkinImage(const float *colour)
{
    RwImage *image = SampleNewImage(32, 32, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            float f = ((x / 4 + y / 4) & 1) ? 0.6f : 1.0f;
            EndPut(image, x, y, colour[0] * f, colour[1] * f, colour[2] * f);
        }
    return image;
}

RwImage *SampleEndGameImage(const char *name)
{
    // the heroes in their portraits' colours, the partner in cream
    static const char letters[] = "prdgvh";
    static const float heroes[6][3] = {{230, 180, 60}, {200, 60, 200}, {60, 200, 220},
                                       {90, 90, 230},  {230, 90, 60},  {120, 220, 90}};
    static const float partner[3] = {240, 228, 200};
    if (strcmp(name, "endgameskin") == 0)
        return EndSkinImage(partner);
    if (strlen(name) == 9 && strcmp(name + 1, "_endskin") == 0 && strchr(letters, name[0]))
        return EndSkinImage(heroes[strchr(letters, name[0]) - letters]);
    static const struct {
        const char *name;
        int width, height;
        void (*paint)(RwImage *image);
    } pictures[] = {{"endsky", 64, 128, PaintEndSky},       {"endgrass", 64, 64, PaintEndGrass},
                    {"endstage", 64, 64, PaintEndStage},    {"endseats", 64, 64, PaintEndSeats},
                    {"endbanner", 64, 32, PaintEndBanner},  {"endballoon", 64, 64, PaintEndBalloon},
                    {"endtrophy", 64, 64, PaintEndTrophy},  {"endflags", 64, 64, PaintEndFlags},
                    {"endboard", 128, 64, PaintEndBoard}};
    for (const auto &picture : pictures) {
        if (strcmp(name, picture.name) != 0)
            continue;
        RwImage *image = SampleNewImage(picture.width, picture.height, 32);
        if (!image)
            return nullptr;
        picture.paint(image);
        return image;
    }
    return nullptr;
}

static int WriteEndGameLists(const char *root)
{
    if (!SampleWriteTextureList(root, "/kivo_art/endgame/bmps/endgame_textures.lst", "/kivo_art/endgame/bmps",
                                "endgameskin\r\nendgrass\r\nendstage\r\nendseats\r\nendbanner\r\nendsky\r\n"
                                "endballoon\r\nendtrophy\r\nendflags\r\nendboard\r\n"))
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
