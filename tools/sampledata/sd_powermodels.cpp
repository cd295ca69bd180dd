// sd_powermodels.cpp -- the models of power.lmp that the race draws
// (power-ups, the start bugs and the result bug): small closed boxes, each
// in its own material colour, with normals and a faint prelight so the
// course's lights colour them, sized for the scales the drawing applies. The
// pick-up box and the shield bubble carry a second morph target (squashed
// along y) and a blend there and back. The bugs are made of a few boxes: a
// body, a head and legs, the companion's wings a pair of flat plates above.
#include "sampledata.h"

#include "kitgeometry.h"
#include "kitmaterial.h"
#include "kitsample.h"

#include <math.h>

struct PowerShape {
    int index;
    RwV3d half;
    RwRGBA colour;
    RwReal squash;   // above 0: the second morph target's y scale
};

static const PowerShape powerShapes[] = {
    {0, {0.25f, 0.25f, 0.25f}, {255, 255, 255, 255}, 0.8f},     // pick-up box
    {2, {0.2f, 0.2f, 0.05f}, {255, 220, 60, 255}, 0.0f},      // countdown signal (drawn at half size, 3 ahead)
    {6, {0.35f, 0.35f, 0.35f}, {120, 200, 255, 110}, 0.6f},     // shield bubble, see-through
    {7, {0.15f, 0.15f, 0.15f}, {90, 200, 255, 255}, 0.0f},      // held shield
    {8, {0.15f, 0.01f, 0.15f}, {255, 255, 180, 255}, 0.0f},     // halo: a flat square
    {13, {0.1f, 0.1f, 0.1f}, {255, 60, 60, 255}, 0.0f},         // homing shot
    {14, {0.1f, 0.1f, 0.1f}, {255, 190, 190, 255}, 0.0f},       // straight shot
    {15, {0.3f, 0.3f, 0.3f}, {192, 64, 255, 255}, 0.0f},        // boost
    {16, {4.0f, 4.0f, 4.0f}, {90, 90, 90, 255}, 0.0f},          // smoke bomb (drawn at 0.05)
    {17, {0.125f, 0.125f, 0.125f}, {0, 220, 0, 255}, 0.0f},     // toss-trap dispenser
    {18, {0.075f, 0.075f, 0.075f}, {0, 255, 0, 255}, 0.0f},     // toss trap
    {19, {0.25f, 0.02f, 0.25f}, {150, 170, 60, 255}, 0.0f},     // drag trap: a flat plate
    {20, {0.125f, 0.125f, 0.125f}, {192, 255, 128, 255}, 0.0f}, // drag-trap dispenser
};

// A box of a model made of several: its half sizes and its centre.
struct BoxPart {
    RwV3d half, centre;
};

struct BugShape {
    int index;
    RwRGBA colour;
    const BoxPart *parts;
    int count;
};

// The result bug (model 5): the results stand it 1.5 units ahead in the
// panel at the top left and spin it about its up axis; it stands above its
// origin so that it shows in the panel over the verdict written at the
// origin's height. Its colour is the medal's (black for none).
static const BoxPart resultBug[] = {
    {{0.08f, 0.045f, 0.055f}, {-0.02f, 0.12f, 0.0f}},    // body
    {{0.035f, 0.03f, 0.035f}, {0.095f, 0.125f, 0.0f}},   // head
    {{0.06f, 0.01f, 0.075f}, {-0.02f, 0.07f, 0.0f}},     // legs
};
// The companion (model 3) stands 15 units ahead beside the rank ladder, side
// on; its wings (model 4) share its place, and the countdown's signal's.
static const BoxPart companionBug[] = {
    {{0.3f, 0.16f, 0.2f}, {0.0f, 0.22f, 0.0f}},     // body
    {{0.12f, 0.1f, 0.12f}, {0.4f, 0.26f, 0.0f}},    // head
    {{0.22f, 0.02f, 0.26f}, {0.0f, 0.04f, 0.0f}},   // legs
};
static const BoxPart companionWings[] = {
    {{0.26f, 0.01f, 0.12f}, {-0.08f, 0.4f, 0.14f}},
    {{0.26f, 0.01f, 0.12f}, {-0.08f, 0.4f, -0.14f}},
};
#define PARTS(p) p, (int)(sizeof(p) / sizeof(p[0]))
static const BugShape bugShapes[] = {
    {3, {110, 190, 70, 255}, PARTS(companionBug)},
    {4, {225, 235, 255, 150}, PARTS(companionWings)},
    {5, {255, 255, 255, 255}, PARTS(resultBug)},
};
#undef PARTS

// The boxes in one geometry with one material in the colour.
static RpGeometry *BoxesGeometry(const BoxPart *parts, int count, RwRGBA colour)
{
    RpGeometry *g = RpGeometryCreate(8 * count, 12 * count,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | rpGEOMETRYLIGHT |
                                         rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial *material = g ? RpMaterialCreate() : nullptr;
    RwBool ok = material && KitMaterialListAppend(&g->matList, material);
    if (ok)
        material->color = colour;
    RpMaterialDestroy(material);
    RpMorphTarget *target = ok ? &g->morphTarget[0] : nullptr;
    RwBBox box = {{-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}};   // sup, inf
    for (int b = 0; ok && b < count; b++) {
        RpGeometry *one = KitSampleBox(&parts[b].half, &parts[b].centre, nullptr, 0.0f);
        ok = one != nullptr;
        for (int i = 0; ok && i < 8; i++) {
            RwV3d v = one->morphTarget[0].verts[i];
            target->verts[8 * b + i] = v;
            target->normals[8 * b + i] = one->morphTarget[0].normals[i];
            g->preLitLum[8 * b + i] = {200, 200, 200, 255};   // they stand where few lights reach
            box.sup = {fmaxf(box.sup.x, v.x), fmaxf(box.sup.y, v.y), fmaxf(box.sup.z, v.z)};
            box.inf = {fminf(box.inf.x, v.x), fminf(box.inf.y, v.y), fminf(box.inf.z, v.z)};
        }
        for (int t = 0; ok && t < 12; t++) {
            RpTriangle tri = one->triangles[t];
            for (RwUInt16 &k : tri.vertIndex)
                k = (RwUInt16)(k + 8 * b);
            tri.matIndex = 0;
            g->triangles[12 * b + t] = tri;
        }
        RpGeometryDestroy(one);
    }
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    RwV3d centre = {(box.sup.x + box.inf.x) / 2, (box.sup.y + box.inf.y) / 2, (box.sup.z + box.inf.z) / 2};
    RwV3d half = {box.sup.x - centre.x, box.sup.y - centre.y, box.sup.z - centre.z};
    target->boundingSphere = {centre, sqrtf(half.x * half.x + half.y * half.y + half.z * half.z)};
    RpGeometryBuildMeshes(g);
    return g;
}

static RpClump *BugClump(const BugShape &bug)
{
    RpGeometry *g = BoxesGeometry(bug.parts, bug.count, bug.colour);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

RpClump *SamplePowerShape(int index)
{
    for (const BugShape &bug : bugShapes)
        if (bug.index == index)
            return BugClump(bug);
    for (const PowerShape &shape : powerShapes) {
        if (shape.index != index)
            continue;
        static const RwV3d centre = {0.0f, 0.0f, 0.0f};
        RpGeometry *g = KitSampleBox(&shape.half, &centre, nullptr, shape.squash);
        if (!g)
            return nullptr;
        for (RwInt32 m = 0; m < g->matList.numMaterials; m++) {
            RpMaterialSetTexture(g->matList.materials[m], nullptr);
            g->matList.materials[m]->color = shape.colour;
        }
        RpGeometrySetFlags(g, RpGeometryGetFlags(g) & ~(RwUInt32)rpGEOMETRYTEXTURED);
        for (RwInt32 i = 0; i < g->numVertices; i++)
            g->preLitLum[i] = {64, 64, 64, 255};
        RpClump *clump = KitSampleSingleAtomicClump(g);
        RpGeometryDestroy(g);
        return clump;
    }
    return nullptr;
}
