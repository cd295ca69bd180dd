// sd_powermodels.cpp -- the models of power.lmp that the race draws
// (power-ups, the start bugs and the result bug): small closed boxes, each
// in its own material colour, with normals and a faint prelight so the
// course's lights colour them, sized for the scales the drawing applies. The
// pick-up box and the shield bubble carry a second morph target (squashed
// along y) and a blend there and back. The bugs are made of a few boxes: a
// body, a head and legs, the companion's wings a pair of flat plates above.
// The loading screen's model is a gateway on a strip of dark ground.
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

// The loading screen's model (model 21). The loading screen draws ten of
// them in a row along the camera's line of sight, 4 units apart, and moves
// the row away from the camera (0.25 above the ground, 2 behind the row's
// third model, seeing half as far across as ahead and 3/8 as far up or
// down) one model's place in 128 frames, so one model passes the camera
// every 128 frames. Each is a gateway the camera passes through without any
// part of it coming into view closer than 2.2 units (the posts stand 1.1 to
// each side, the lintel 1.4 up), on a strip of dark ground 4 units long that
// joins the next model's: the row lays one ground from under the camera out
// to the fog, below the horizon, where the page's white texts stand (the
// challenge lines about 1.6 to 2.9 units ahead, the prompt 0.8 to 1.0), and
// the particles falling below it are hidden. Unlit, in prelit colours; the
// ground's two halves differ a little in shade, so the row is seen to move.
static const RwReal GATE_POST = 1.1f, GATE_HEIGHT = 1.4f, GROUND_HALF = 12.0f;
static const BoxPart loadingGate[] = {
    {{GROUND_HALF, 0.025f, 1.0f}, {0.0f, -0.025f, -1.0f}},                       // ground, nearer half
    {{GROUND_HALF, 0.025f, 1.0f}, {0.0f, -0.025f, 1.0f}},                        // ground, further half
    {{0.1f, GATE_HEIGHT / 2, 0.1f}, {-GATE_POST - 0.1f, GATE_HEIGHT / 2, 0.0f}},   // left post
    {{0.1f, GATE_HEIGHT / 2, 0.1f}, {GATE_POST + 0.1f, GATE_HEIGHT / 2, 0.0f}},    // right post
    {{GATE_POST + 0.2f, 0.09f, 0.12f}, {0.0f, GATE_HEIGHT + 0.09f, 0.0f}},         // lintel
};
static const RwRGBA loadingGateColours[] = {
    {34, 58, 32, 255}, {27, 47, 26, 255}, {150, 72, 40, 255}, {150, 72, 40, 255}, {196, 118, 52, 255}};

// The boxes in one geometry with one material in the colour; with prelight
// (a colour a box) unlit in those colours, else lit over a faint prelight.
static RpGeometry *BoxesGeometry(const BoxPart *parts, int count, RwRGBA colour, const RwRGBA *prelight)
{
    RwUInt32 lighting = prelight ? 0 : rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR;
    RpGeometry *g = RpGeometryCreate(8 * count, 12 * count,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | lighting);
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
            // lit ones stand where few lights reach
            g->preLitLum[8 * b + i] = prelight ? prelight[b] : RwRGBA{200, 200, 200, 255};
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

static RpClump *BoxesClump(const BoxPart *parts, int count, RwRGBA colour, const RwRGBA *prelight)
{
    RpGeometry *g = BoxesGeometry(parts, count, colour, prelight);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

RpClump *SamplePowerShape(int index)
{
    for (const BugShape &bug : bugShapes)
        if (bug.index == index)
            return BoxesClump(bug.parts, bug.count, bug.colour, nullptr);
    if (index == 21)
        return BoxesClump(loadingGate, (int)(sizeof(loadingGate) / sizeof(loadingGate[0])), {255, 255, 255, 255},
                          loadingGateColours);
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
