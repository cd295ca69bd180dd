// sd_powermodels.cpp -- the models of power.lmp that the race draws
// (power-ups, the start bugs and the result bug), each in its own material
// colour, with normals and a faint prelight so the course's lights colour
// them, sized for the scales the drawing applies: most are small closed
// boxes; the shots and the smoke bomb are balls, the shield bubble a
// see-through ball round the kart, the held shield a kite-shaped plate with
// a boss, the halo a flat ring. The pick-up box and the shield bubble carry
// a second morph target (squashed along y) and a blend there and back. The
// bugs are made of a few boxes: a body, a head and legs, the companion's
// wings a pair of flat plates above. The loading screen's model is a
// gateway on a strip of dark ground.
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
    {15, {0.3f, 0.3f, 0.3f}, {192, 64, 255, 255}, 0.0f},        // boost
    {17, {0.125f, 0.125f, 0.125f}, {0, 220, 0, 255}, 0.0f},     // toss-trap dispenser
    {18, {0.075f, 0.075f, 0.075f}, {0, 255, 0, 255}, 0.0f},     // toss trap
    {19, {0.25f, 0.02f, 0.25f}, {150, 170, 60, 255}, 0.0f},     // drag trap: a flat plate
    {20, {0.125f, 0.125f, 0.125f}, {192, 255, 128, 255}, 0.0f}, // drag-trap dispenser
};

// A box of a model made of several: its half sizes and its centre.
struct BoxPart {
    RwV3d half, centre;
};

// A model of several boxes, lit over a prelight of its own: the bugs stand
// where few lights reach, the held shield in the race's light.
struct PartsShape {
    int index;
    RwRGBA colour;
    const BoxPart *parts;
    int count;
    RwUInt8 glow;   // the prelight's grey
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
// The held shield (model 7) floats 0.7 above the holder's origin and 0.5
// behind it, half size on foot: a kite-shaped plate facing back at the
// chasing camera, a boss on its face.
static const BoxPart heldShield[] = {
    {{0.11f, 0.09f, 0.015f}, {0.0f, 0.03f, 0.0f}},      // the plate's broad top
    {{0.07f, 0.05f, 0.015f}, {0.0f, -0.1f, 0.0f}},      // narrowing
    {{0.03f, 0.04f, 0.015f}, {0.0f, -0.18f, 0.0f}},     // its point
    {{0.035f, 0.035f, 0.02f}, {0.0f, 0.0f, -0.025f}},   // the boss
};
#define PARTS(p) p, (int)(sizeof(p) / sizeof(p[0]))
static const PartsShape partsShapes[] = {
    {3, {110, 190, 70, 255}, PARTS(companionBug), 200},
    {4, {225, 235, 255, 150}, PARTS(companionWings), 200},
    {5, {255, 255, 255, 255}, PARTS(resultBug), 200},
    {7, {40, 100, 230, 255}, PARTS(heldShield), 64},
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
// (a colour a box) unlit in those colours, else lit over a prelight of grey glow.
static RpGeometry *BoxesGeometry(const BoxPart *parts, int count, RwRGBA colour, const RwRGBA *prelight,
                                 RwUInt8 glow)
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
            g->preLitLum[8 * b + i] = prelight ? prelight[b] : RwRGBA{glow, glow, glow, 255};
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

static RpClump *GeometryClump(RpGeometry *g)
{
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    return clump;
}

static RpClump *BoxesClump(const BoxPart *parts, int count, RwRGBA colour, const RwRGBA *prelight, RwUInt8 glow)
{
    return GeometryClump(BoxesGeometry(parts, count, colour, prelight, glow));
}

// ---- round shapes: the shield bubble and the halo

// A lit geometry of one material in the colour over a faint prelight, its
// vertices and triangles to be filled in.
static RpGeometry *LitGeometry(int vertices, int triangles, RwRGBA colour)
{
    RpGeometry *g = RpGeometryCreate(vertices, triangles,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | rpGEOMETRYLIGHT |
                                         rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial *material = g ? RpMaterialCreate() : nullptr;
    RwBool ok = material && KitMaterialListAppend(&g->matList, material);
    if (ok)
        material->color = colour;
    RpMaterialDestroy(material);
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    for (int i = 0; i < vertices; i++)
        g->preLitLum[i] = {64, 64, 64, 255};
    return g;
}

// Turns each triangle to face along its first vertex's normal (the side the
// drawing keeps), sets the bounding sphere about centre and builds the meshes.
static RpGeometry *FinishLitGeometry(RpGeometry *g, RwV3d centre)
{
    RpMorphTarget *target = &g->morphTarget[0];
    RwReal radius = 0.0f;
    for (int i = 0; i < g->numVertices; i++) {
        RwV3d d = {target->verts[i].x - centre.x, target->verts[i].y - centre.y, target->verts[i].z - centre.z};
        radius = fmaxf(radius, sqrtf(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    for (int t = 0; t < g->numTriangles; t++) {
        RwUInt16 *k = g->triangles[t].vertIndex;
        RwV3d a = target->verts[k[0]], b = target->verts[k[1]], c = target->verts[k[2]], n = target->normals[k[0]];
        RwV3d u = {b.x - a.x, b.y - a.y, b.z - a.z}, v = {c.x - a.x, c.y - a.y, c.z - a.z};
        RwV3d facing = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        if (facing.x * n.x + facing.y * n.y + facing.z * n.z < 0.0f) {
            RwUInt16 swap = k[1];
            k[1] = k[2];
            k[2] = swap;
        }
    }
    target->boundingSphere = {centre, radius};
    RpGeometryBuildMeshes(g);
    return g;
}

// A ball of the radius about centre in the colour, its poles on the y axis.
enum { BALL_STACKS = 8, BALL_SLICES = 16 };

static RpGeometry *BallGeometry(RwV3d centre, RwReal r, RwRGBA colour)
{
    enum { RINGS = BALL_STACKS - 1, VERTICES = 2 + RINGS * BALL_SLICES, TRIANGLES = 2 * BALL_SLICES * RINGS };
    RpGeometry *g = LitGeometry(VERTICES, TRIANGLES, colour);
    if (!g)
        return nullptr;
    RpMorphTarget *target = &g->morphTarget[0];
    // the poles first and last, the rings of slices between
    for (int v = 0; v < VERTICES; v++) {
        int ring = v == 0 ? 0 : v == VERTICES - 1 ? BALL_STACKS : 1 + (v - 1) / BALL_SLICES;
        int slice = v == 0 || v == VERTICES - 1 ? 0 : (v - 1) % BALL_SLICES;
        RwReal up = 3.14159265f * (RwReal)ring / BALL_STACKS, round = 6.2831853f * (RwReal)slice / BALL_SLICES;
        RwV3d n = {sinf(up) * cosf(round), cosf(up), sinf(up) * sinf(round)};
        target->normals[v] = n;
        target->verts[v] = {centre.x + r * n.x, centre.y + r * n.y, centre.z + r * n.z};
    }
    auto at = [](int ring, int slice) { return (RwUInt16)(1 + (ring - 1) * BALL_SLICES + (slice % BALL_SLICES)); };
    int t = 0;
    for (int s = 0; s < BALL_SLICES; s++) {
        g->triangles[t++] = {{0, at(1, s), at(1, s + 1)}, 0};
        g->triangles[t++] = {{(RwUInt16)(VERTICES - 1), at(RINGS, s + 1), at(RINGS, s)}, 0};
        for (int ring = 1; ring < RINGS; ring++) {
            g->triangles[t++] = {{at(ring, s), at(ring + 1, s), at(ring + 1, s + 1)}, 0};
            g->triangles[t++] = {{at(ring, s), at(ring + 1, s + 1), at(ring, s + 1)}, 0};
        }
    }
    return FinishLitGeometry(g, centre);
}

// The round items: the shots are pellets, the smoke bomb (drawn at 0.05) a
// dark ball 0.24 across, which a held one wears over its holder's head
// without hiding it from the cameras that follow or watch the race.
struct BallShape {
    int index;
    RwReal radius;
    RwRGBA colour;
};
static const BallShape ballShapes[] = {
    {13, 0.1f, {255, 60, 60, 255}},     // homing shot
    {14, 0.1f, {255, 190, 190, 255}},   // straight shot
    {16, 2.4f, {70, 70, 80, 255}},      // smoke bomb
};

// The shield bubble (model 6). A running shield is drawn 0.7 above the
// holder's origin and 0.5 behind it, scaled 1.5 x 1.75 once it has grown
// (from 1.5 as it starts): this ball then stands round the sample kart,
// centred 0.25 above its origin, 0.66 out each way, so it holds the
// wheels, the body and the driver and the cameras that follow the kart see
// it from outside. See-through and pale blue, a second shape a little
// squashed for its wobble as it grows.
static const RwReal BUBBLE_SCALE = 2.625f, BUBBLE_LIFT = 0.7f, BUBBLE_BACK = 0.5f;
static const RwReal BUBBLE_RADIUS = 0.66f, BUBBLE_CENTRE_HEIGHT = 0.25f;

static RpGeometry *BubbleGeometry(void)
{
    const RwV3d centre = {0.0f, (BUBBLE_CENTRE_HEIGHT - BUBBLE_LIFT) / BUBBLE_SCALE, BUBBLE_BACK / BUBBLE_SCALE};
    RpGeometry *g = BallGeometry(centre, BUBBLE_RADIUS / BUBBLE_SCALE, {150, 205, 255, 90});
    static const float squash[1] = {0.85f};
    if (g && !SampleAddSquashedShapes(g, squash, 1)) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

// The halo (model 8) the held and flying items wear: a flat ring 0.3
// across, pale gold, both faces.
enum { HALO_SEGMENTS = 16 };
static const RwReal HALO_OUTER = 0.15f, HALO_INNER = 0.11f, HALO_HALF_THICKNESS = 0.008f;

static RpGeometry *HaloGeometry(void)
{
    // four circles of vertices: outer and inner on the top face, then on the bottom one
    RpGeometry *g = LitGeometry(4 * HALO_SEGMENTS, 4 * HALO_SEGMENTS, {255, 225, 120, 255});
    if (!g)
        return nullptr;
    RpMorphTarget *target = &g->morphTarget[0];
    for (int v = 0; v < 4 * HALO_SEGMENTS; v++) {
        int circle = v / HALO_SEGMENTS, k = v % HALO_SEGMENTS;
        RwReal a = 6.2831853f * (RwReal)k / HALO_SEGMENTS, radius = circle & 1 ? HALO_INNER : HALO_OUTER;
        RwReal side = circle < 2 ? 1.0f : -1.0f;
        target->verts[v] = {radius * cosf(a), side * HALO_HALF_THICKNESS, radius * sinf(a)};
        target->normals[v] = {0.0f, side, 0.0f};
    }
    int t = 0;
    for (int face = 0; face < 2; face++)
        for (int k = 0; k < HALO_SEGMENTS; k++) {
            RwUInt16 o = (RwUInt16)(2 * face * HALO_SEGMENTS), next = (RwUInt16)((k + 1) % HALO_SEGMENTS);
            RwUInt16 outer0 = (RwUInt16)(o + k), outer1 = (RwUInt16)(o + next);
            RwUInt16 inner0 = (RwUInt16)(o + HALO_SEGMENTS + k), inner1 = (RwUInt16)(o + HALO_SEGMENTS + next);
            g->triangles[t++] = {{outer0, outer1, inner1}, 0};
            g->triangles[t++] = {{outer0, inner1, inner0}, 0};
        }
    return FinishLitGeometry(g, {0.0f, 0.0f, 0.0f});
}

RpClump *SamplePowerShape(int index)
{
    for (const PartsShape &shape : partsShapes)
        if (shape.index == index)
            return BoxesClump(shape.parts, shape.count, shape.colour, nullptr, shape.glow);
    for (const BallShape &ball : ballShapes)
        if (ball.index == index)
            return GeometryClump(BallGeometry({0.0f, 0.0f, 0.0f}, ball.radius, ball.colour));
    if (index == 6)
        return GeometryClump(BubbleGeometry());
    if (index == 8)
        return GeometryClump(HaloGeometry());
    if (index == 21)
        return BoxesClump(loadingGate, (int)(sizeof(loadingGate) / sizeof(loadingGate[0])), {255, 255, 255, 255},
                          loadingGateColours, 0);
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
