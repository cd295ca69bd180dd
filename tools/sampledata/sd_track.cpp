// sd_track.cpp -- the generated race track every sample course shares: a
// stadium loop (two straights along x joined by half circles, a rise on the
// far straight) with road, verges and walls, a paved infield, land with
// trees beyond the walls, in several atomic sectors under plane sectors with
// collision trees and visibility maps; its invisible collision, hop and extra
// worlds; the path's own copy with a sunk mud hole; one AI world and AI data
// file per route (route 1's with a branch beside the far straight); a sky
// dome closed below the horizon, a start gantry and a marker clump,
// placement matrices, splines around the loop and a creature animation.
#include "sampledata.h"
#include "sd_soup.h"

#include "kit.h"
#include "kitsample.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

// ---------------------------------------------------------------- the loop

static const float STRAIGHT = 100.0f;       // length of each straight
static const float BEND_RADIUS = 25.0f;     // of the centre line
static const float ROAD_HALF = 4.0f;
static const float AI_NODE_LIFT = 1.0f;      // AI data corners above the road
static const float VERGE_OUT = 10.0f;       // verge from the road edge to here
static const float WALL_HEIGHT = 1.2f;
static const float RISE = 2.5f;             // top of the rise on the far straight
static const float PI = 3.14159265f;
static const float WALL_THICKNESS = 0.3f;
static const float LAND_OUT = 90.0f;       // land beyond the walls from the road's centre line to here
static const float LAND_LIFT = -0.1f;      // the land lies this far below the road

float SampleLoopLength(void) { return 2.0f * STRAIGHT + 2.0f * PI * BEND_RADIUS; }

// The centre line at distance s from the start (the middle of the near
// straight, travelling +x), with the direction of travel.
void SampleLoopPoint(float s, RwV3d *point, RwV3d *direction)
{
    float length = SampleLoopLength();
    s = fmodf(s, length);
    if (s < 0.0f)
        s += length;
    float half = STRAIGHT * 0.5f, bend = PI * BEND_RADIUS;
    float y = 0.0f;
    if (s < half) {   // near straight, second half
        *point = {s, 0.0f, -BEND_RADIUS};
        *direction = {1.0f, 0.0f, 0.0f};
    } else if (s < half + bend) {   // right bend
        float a = (s - half) / BEND_RADIUS - PI * 0.5f;
        *point = {half + BEND_RADIUS * cosf(a), 0.0f, BEND_RADIUS * sinf(a)};
        *direction = {-sinf(a), 0.0f, cosf(a)};
    } else if (s < half + bend + STRAIGHT) {   // far straight with the rise
        float t = (s - half - bend) / STRAIGHT;
        y = RISE * sinf(PI * t) * sinf(PI * t);
        *point = {half - t * STRAIGHT, y, BEND_RADIUS};
        *direction = {-1.0f, 0.0f, 0.0f};
    } else if (s < half + 2.0f * bend + STRAIGHT) {   // left bend
        float a = (s - half - bend - STRAIGHT) / BEND_RADIUS + PI * 0.5f;
        *point = {-half + BEND_RADIUS * cosf(a), 0.0f, BEND_RADIUS * sinf(a)};
        *direction = {-sinf(a), 0.0f, cosf(a)};
    } else {   // near straight, first half
        *point = {s - length, 0.0f, -BEND_RADIUS};
        *direction = {1.0f, 0.0f, 0.0f};
    }
    point->y = y;
}

// The side of travel x up (the infield side on this loop).
static RwV3d Side(const RwV3d &direction) { return {-direction.z, 0.0f, direction.x}; }

static RwV3d Along(const RwV3d &p, const RwV3d &side, float offset, float lift)
{
    return {p.x + side.x * offset, p.y + lift, p.z + side.z * offset};
}

// The centre line the pieces below are laid along: the loop, or another
// line for as long as a writer of other courses lends it.
static const SampleCentreLine loopLine = {SampleLoopLength, SampleLoopPoint};
static const SampleCentreLine *centreLine = &loopLine;

// Piece i of the centre line cut into count pieces: its ends and the sides there.
struct LoopSpan {
    RwV3d p0, p1, s0, s1, d0;
};

static LoopSpan Span(int i, int count)
{
    LoopSpan span;
    RwV3d d1;
    float step = centreLine->length() / (float)count;
    centreLine->point((float)i * step, &span.p0, &span.d0);
    centreLine->point((float)(i + 1) * step, &span.p1, &d1);
    span.s0 = Side(span.d0);
    span.s1 = Side(d1);
    return span;
}

// A dip in the ground (the path's mud): from segment boundary dipFirst to
// dipLast the road, the verges and the walls' feet lie dipDepth lower, the
// segments before and after ramping down and up. None unless a writer sets it.
static int dipFirst = 0, dipLast = -1;
static float dipDepth = 0.0f;

static float Dip(int boundary) { return boundary >= dipFirst && boundary <= dipLast ? -dipDepth : 0.0f; }

// ---------------------------------------------------------------- triangle soup

void AddQuad(TriangleSoup &soup, const SampleVertex &a, const SampleVertex &b, const SampleVertex &c,
                    const SampleVertex &d, int material)
{
    soup.push_back({{a, b, c}, material});
    soup.push_back({{c, b, d}, material});
}

static RwV3d Sub(RwV3d a, RwV3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

void AddQuadFacing(TriangleSoup &soup, const SampleVertex &a, const SampleVertex &b, const SampleVertex &c,
                   const SampleVertex &d, int material, RwV3d want)
{
    RwV3d e1 = Sub(b.p, a.p), e2 = Sub(c.p, a.p), n;
    RwV3dCrossProduct(&n, &e1, &e2);
    if (RwV3dDotProduct(&n, &want) >= 0.0f)
        AddQuad(soup, a, b, c, d, material);
    else
        AddQuad(soup, a, c, b, d, material);
}

static RwRGBA Shade(int level) { return {(RwUInt8)level, (RwUInt8)level, (RwUInt8)level, 255}; }

void AddBox(TriangleSoup &soup, RwV3d lo, RwV3d hi, int material, RwRGBA colour)
{
    RwV3d c[8];
    for (int i = 0; i < 8; i++)
        c[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    static const int faces[6][4] = {{0, 4, 1, 5}, {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 6, 5, 7}, {0, 2, 4, 6}, {1, 5, 3, 7}};
    RwV3d middle = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    for (const auto &f : faces) {
        SampleVertex v[4];
        for (int k = 0; k < 4; k++)
            v[k] = {c[f[k]], {(RwReal)(k & 1), (RwReal)(k >> 1)}, colour};
        RwV3d centre = {(v[0].p.x + v[3].p.x) * 0.5f, (v[0].p.y + v[3].p.y) * 0.5f, (v[0].p.z + v[3].p.z) * 0.5f};
        AddQuadFacing(soup, v[0], v[1], v[2], v[3], material, Sub(centre, middle));
    }
}

enum { SEGMENTS = 160, AI_NODES = SAMPLE_TRACK_AI_NODES };
enum { MATERIAL_ROAD, MATERIAL_VERGE, MATERIAL_WALL, MATERIAL_INFIELD, MATERIAL_PROP, MAIN_MATERIALS };

// The track ribbon between two offsets from the centre line, from segment first to last.
static void AddRibbon(TriangleSoup &soup, float inner, float outer, float lift, int material, float uScale, int first,
                      int last, int brightness)
{
    float step = centreLine->length() / SEGMENTS;
    for (int i = first; i < last; i++) {
        LoopSpan n = Span(i, SEGMENTS);
        const RwV3d &p0 = n.p0, &p1 = n.p1, &s0 = n.s0, &s1 = n.s1;
        float v0 = i * step / 8.0f, v1 = (i + 1) * step / 8.0f;
        RwRGBA shade = Shade(brightness + ((i / 4) & 1) * 12);
        // across the start of the segment (inner to outer), then across its end: facing up
        SampleVertex a = {Along(p0, s0, inner, lift + Dip(i)), {0.0f, v0}, shade};
        SampleVertex b = {Along(p0, s0, outer, lift + Dip(i)), {uScale, v0}, shade};
        SampleVertex c = {Along(p1, s1, inner, lift + Dip(i + 1)), {0.0f, v1}, shade};
        SampleVertex d = {Along(p1, s1, outer, lift + Dip(i + 1)), {uScale, v1}, shade};
        AddQuad(soup, a, b, c, d, material);
    }
}

// A wall standing at an offset, facing the road (toward the centre line),
// along segments first to last (the whole loop when left out).
static void AddWall(TriangleSoup &soup, float offset, float height, int material, int first = 0, int last = SEGMENTS)
{
    for (int i = first; i < last; i++) {
        LoopSpan n = Span(i, SEGMENTS);
        const RwV3d &p0 = n.p0, &p1 = n.p1, &s0 = n.s0, &s1 = n.s1;
        RwV3d b0 = Along(p0, s0, offset, Dip(i)), b1 = Along(p1, s1, offset, Dip(i + 1));
        RwV3d t0 = Along(p0, s0, offset, height), t1 = Along(p1, s1, offset, height);
        RwRGBA low = Shade(150), high = Shade(220);
        SampleVertex vb0 = {b0, {0.0f, 0.0f}, low}, vb1 = {b1, {1.0f, 0.0f}, low};
        SampleVertex vt0 = {t0, {0.0f, 1.0f}, high}, vt1 = {t1, {1.0f, 1.0f}, high};
        RwV3d inward = {-s0.x * offset, 0.0f, -s0.z * offset};
        AddQuadFacing(soup, vb0, vb1, vt0, vt1, material, inward);
    }
}

// How far below the road the foot of a wall's back goes at a point of the
// centre line: down to the land beside it, and with flat (the infield behind
// it) down to the flat ground too, so no gap opens under the wall where the
// road rises over the ground behind it.
static float WallBackFoot(const RwV3d &p, int boundary, int flat)
{
    float foot = fminf(Dip(boundary), LAND_LIFT);
    return flat ? fminf(foot, LAND_LIFT - p.y) : foot;
}

// The back and the top of a wall standing at an offset (as AddWall puts it),
// a little thicker away from the road: a camera beyond the wall sees its back
// rather than through it. With flat the back reaches down to the infield.
static void AddWallBack(TriangleSoup &soup, float offset, float height, int material, int first, int last, int flat)
{
    float back = offset + (offset < 0.0f ? -WALL_THICKNESS : WALL_THICKNESS);
    for (int i = first; i < last; i++) {
        LoopSpan n = Span(i, SEGMENTS);
        RwV3d outward = {n.s0.x * back, 0.0f, n.s0.z * back};
        RwRGBA low = Shade(130), high = Shade(200);
        SampleVertex b0 = {Along(n.p0, n.s0, back, WallBackFoot(n.p0, i, flat)), {0.0f, 0.0f}, low};
        SampleVertex b1 = {Along(n.p1, n.s1, back, WallBackFoot(n.p1, i + 1, flat)), {1.0f, 0.0f}, low};
        SampleVertex t0 = {Along(n.p0, n.s0, back, height), {0.0f, 1.0f}, high};
        SampleVertex t1 = {Along(n.p1, n.s1, back, height), {1.0f, 1.0f}, high};
        AddQuadFacing(soup, b0, b1, t0, t1, material, outward);
        SampleVertex f0 = {Along(n.p0, n.s0, offset, height), {0.0f, 0.0f}, high};
        SampleVertex f1 = {Along(n.p1, n.s1, offset, height), {1.0f, 0.0f}, high};
        AddQuadFacing(soup, f0, f1, t0, t1, material, {0.0f, 1.0f, 0.0f});
    }
}

// The land beyond the walls, a little below the road, on the given sides
// (-1 the outer side, +1 the infield side) of segments first to last, with
// trees standing about on it well clear of the walls: whatever a camera sees
// over a wall is ground, never the empty clear colour.
static void AddSurroundings(TriangleSoup &soup, int first, int last, int sides, int ground, int trunk, int crown)
{
    int dipped = dipLast;   // the land keeps its level beside a dip between the walls
    dipLast = -1;
    for (int side = -1; side <= 1; side += 2) {
        if (!(sides & (side < 0 ? 1 : 2)))
            continue;
        float near = side * (VERGE_OUT + WALL_THICKNESS), far = side * (VERGE_OUT + LAND_OUT);
        AddRibbon(soup, side < 0 ? far : near, side < 0 ? near : far, LAND_LIFT, ground, LAND_OUT / 8.0f, first, last, 150);
        for (int i = first + 3; i < last; i += 9) {
            LoopSpan n = Span(i, SEGMENTS);
            float away = side * (VERGE_OUT + 18.0f + 11.0f * (float)((i / 9) % 4));
            RwV3d foot = Along(n.p0, n.s0, away, LAND_LIFT);
            float tall = 3.0f + (float)((i / 9) % 3);
            AddBox(soup, {foot.x - 0.4f, foot.y, foot.z - 0.4f}, {foot.x + 0.4f, foot.y + tall, foot.z + 0.4f}, trunk,
                   Shade(170));
            AddBox(soup, {foot.x - 2.0f, foot.y + tall, foot.z - 2.0f}, {foot.x + 2.0f, foot.y + tall + 3.0f, foot.z + 2.0f},
                   crown, Shade(160));
        }
    }
    dipLast = dipped;
}

// The infield inside the inner verges, paved, just below the road.
static void AddInfield(TriangleSoup &soup, int material)
{
    float inner = BEND_RADIUS - VERGE_OUT, y = -0.02f, half = STRAIGHT * 0.5f;
    RwRGBA shade = Shade(190);
    auto vertex = [&](float x, float z) { return SampleVertex{{x, y, z}, {x / 8.0f, z / 8.0f}, shade}; };
    for (float x = -half; x < half; x += 10.0f)
        AddQuad(soup, vertex(x, -inner), vertex(x, inner), vertex(x + 10.0f, -inner), vertex(x + 10.0f, inner), material);
    // the half discs at the ends
    for (int end = 0; end < 2; end++) {
        float cx = end ? -half : half, start = end ? PI * 0.5f : -PI * 0.5f;
        for (int k = 0; k < 16; k++) {
            float a0 = start + PI * k / 16.0f, a1 = start + PI * (k + 1) / 16.0f;
            SampleVertex centre = vertex(cx, 0.0f);
            SampleVertex e0 = vertex(cx + inner * cosf(a0), inner * sinf(a0));
            SampleVertex e1 = vertex(cx + inner * cosf(a1), inner * sinf(a1));
            soup.push_back({{centre, e1, e0}, material});
        }
    }
}

// ---------------------------------------------------------------- worlds

static RwV3d FaceNormal(const SampleTriangle &t)
{
    RwV3d e1 = Sub(t.v[1].p, t.v[0].p), e2 = Sub(t.v[2].p, t.v[0].p), n;
    RwV3dCrossProduct(&n, &e1, &e2);
    RwV3dNormalize(&n, &n);
    return n;
}

static void Grow(RwBBox *box, RwV3d p, int first)
{
    if (first) {
        box->inf = box->sup = p;
        return;
    }
    box->inf = {fminf(box->inf.x, p.x), fminf(box->inf.y, p.y), fminf(box->inf.z, p.z)};
    box->sup = {fmaxf(box->sup.x, p.x), fmaxf(box->sup.y, p.y), fmaxf(box->sup.z, p.z)};
}

static void FillSector(RpWorldSector *sector, const TriangleSoup &soup, const std::vector<int> &members)
{
    int vertex = 0;
    for (size_t k = 0; k < members.size(); k++) {
        const SampleTriangle &t = soup[members[k]];
        RwV3d n = FaceNormal(t);
        RpTriangle &out = sector->triangles[k];
        out.matIndex = (RwInt16)t.material;
        for (int c = 0; c < 3; c++, vertex++) {
            out.vertIndex[c] = (RwUInt16)vertex;
            sector->vertices[vertex] = t.v[c].p;
            Grow(&sector->boundingBox, t.v[c].p, vertex == 0);
            if (sector->normals)
                sector->normals[vertex] = {(RwInt8)(n.x * 127.0f), (RwInt8)(n.y * 127.0f), (RwInt8)(n.z * 127.0f), 0};
            if (sector->preLitLum)
                sector->preLitLum[vertex] = t.v[c].colour;
            if (sector->texCoords[0])
                sector->texCoords[0][vertex] = t.v[c].uv;
        }
    }
}

static RpMaterial *MakeMaterial(RwRGBA colour, const char *texture)
{
    RpMaterial *material = RpMaterialCreate();
    if (!material)
        return nullptr;
    material->color = colour;
    if (texture) {
        RwTexture *t = RwTextureCreate(nullptr);
        if (t) {
            RwTextureSetName(t, texture);
            RwTextureSetFilterMode(t, 2);
            RpMaterialSetTexture(material, t);
            RwTextureDestroy(t);
        }
    }
    return material;
}

// groups: triangles of each atomic sector. With five groups the tree is the
// main world's: a plane at y = -5 with the buried group 0 below it, above it
// a plane at x = 0 over planes at x = -45 and x = 45 (groups 1 to 4).
RpWorld *BuildWorld(const TriangleSoup &soup, const std::vector<std::vector<int>> &groups,
                    const std::vector<MaterialSpec> &materials, RwUInt32 format)
{
    int sectors = (int)groups.size();
    int planes = sectors == 5 ? 4 : 0;
    RpWorld *world = KitWorldCreate(planes, sectors, 3 * (RwInt32)soup.size(), (RwInt32)soup.size(), format);
    int ok = world != nullptr;
    for (size_t m = 0; ok && m < materials.size(); m++) {
        RpMaterial *material = MakeMaterial(materials[m].colour, materials[m].texture);
        ok = material && KitMaterialListAppend(&world->matList, material);
        RpMaterialDestroy(material);
    }
    for (int s = 0; ok && s < sectors; s++) {
        RpWorldSector *sector = KitWorldTakeSector(world, 3 * (RwInt32)groups[s].size(), (RwInt32)groups[s].size());
        if (!(ok = sector != nullptr))
            break;
        FillSector(sector, soup, groups[s]);
    }
    if (ok && planes) {
        RpWorldSector *sec = world->atomicSectors;
        RpPlaneSector *root = KitWorldTakePlane(world), *mid = KitWorldTakePlane(world);
        RpPlaneSector *left = KitWorldTakePlane(world), *right = KitWorldTakePlane(world);
        auto split = [](RpPlaneSector *plane, int axis, float value, RpSector *l, RpSector *r, float lHigh, float rLow) {
            *plane = {axis, value, l, r, lHigh, rLow};
        };
        split(left, 0, -45.0f, (RpSector *)&sec[1], (RpSector *)&sec[2], sec[1].boundingBox.sup.x, sec[2].boundingBox.inf.x);
        split(right, 0, 45.0f, (RpSector *)&sec[3], (RpSector *)&sec[4], sec[3].boundingBox.sup.x, sec[4].boundingBox.inf.x);
        split(mid, 0, 0.0f, (RpSector *)left, (RpSector *)right, fmaxf(sec[1].boundingBox.sup.x, sec[2].boundingBox.sup.x),
              fminf(sec[3].boundingBox.inf.x, sec[4].boundingBox.inf.x));
        float above = sec[1].boundingBox.inf.y;
        for (int s = 2; s < 5; s++)
            above = fminf(above, sec[s].boundingBox.inf.y);
        split(root, 4, -5.0f, (RpSector *)&sec[0], (RpSector *)mid, sec[0].boundingBox.sup.y, above);
        world->rootSector = (RpSector *)root;
    } else if (ok) {
        world->rootSector = (RpSector *)&world->atomicSectors[0];
    }
    ok = ok && KitWorldFinish(world) != nullptr;
    for (int s = 0; ok && s < sectors; s++)
        ok = RpCollisionWorldSectorBuildData(&world->atomicSectors[s]) != nullptr;
    if (!ok) {
        RpWorldDestroy(world);
        return nullptr;
    }
    return world;
}

std::vector<std::vector<int>> OneGroup(const TriangleSoup &soup)
{
    std::vector<std::vector<int>> groups(1);
    for (size_t i = 0; i < soup.size(); i++)
        groups[0].push_back((int)i);
    return groups;
}

static int WriteWorld(const char *root, const char *relative, RpWorld *world)
{
    RwStream *stream = world ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpWorldStreamWrite(world, stream) != nullptr);
    RpWorldDestroy(world);
    if (!ok)
        fprintf(stderr, "sampledata: cannot write %s\n", relative);
    return ok;
}

static const RwUInt32 WORLD_FORMAT =
    rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR;

// ---------------------------------------------------------------- the path's mud

// The path course's own ground: the shared loop with a mud hole across the
// near straight a little past the start line, sunk below the heights at
// which the path's runners leave ripples in mud (0.59 and 0.53 under the
// road), so the ripples lie on the mud. In the invisible world the hole's
// floor carries the mud's trigger tags: tag 1 across the road, tag 2 on the
// verges.
enum { MUD_FIRST = 8, MUD_LAST = 16 };   // segment boundaries of the hole's flat floor
static const float MUD_DEPTH = 0.75f;
// dark wet mud, so the ripples' bright rings (at most a quarter opaque) show on it
static const RwRGBA MUD_COLOUR = {72, 50, 30, 255};

static const char *const mudCourseStem = "pathmud";

const char *SampleMudWorldStem(int course) { return course == 11 ? mudCourseStem : nullptr; }

// Whether a triangle lies on the hole's floor.
static int OnMudFloor(const SampleTriangle &t)
{
    for (const SampleVertex &v : t.v)
        if (v.p.y > -MUD_DEPTH + 0.01f)
            return 0;
    return 1;
}

// How far a point lies across the near straight (where the hole is) from the centre line.
static float AcrossNearStraight(const SampleTriangle &t)
{
    return fabsf((t.v[0].p.z + t.v[1].p.z + t.v[2].p.z) / 3.0f + BEND_RADIUS);
}

// Across both ends of an open road from segment first to last: a wall from
// verge to verge (the open lines run along x).
static void AddEnds(TriangleSoup &soup, int first, int last, float height, int material)
{
    RwV3d top = Span(first, SEGMENTS).p0, bottom = Span(last - 1, SEGMENTS).p1;
    AddBox(soup, {top.x - 1.0f, top.y - 1.0f, top.z - VERGE_OUT}, {top.x, top.y + height, top.z + VERGE_OUT}, material,
           Shade(150));
    AddBox(soup, {bottom.x, bottom.y - 1.0f, bottom.z - VERGE_OUT},
           {bottom.x + 1.0f, bottom.y + height, bottom.z + VERGE_OUT}, material, Shade(150));
}

// Road, verges and walls of segments first to last; the loop's infield when
// they go round, the end walls when they do not.
static RpWorld *MainWorld(int first = 0, int last = SEGMENTS, int mud = 0)
{
    TriangleSoup soup;
    // a box buried under the ground: a sector no other sector sees
    AddBox(soup, {-2.0f, -30.0f, -2.0f}, {2.0f, -26.0f, 2.0f}, MATERIAL_WALL, Shade(100));
    size_t buried = soup.size();
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.0f, MATERIAL_ROAD, 1.0f, first, last, 200);
    AddRibbon(soup, -VERGE_OUT, -ROAD_HALF, 0.0f, MATERIAL_VERGE, 1.0f, first, last, 180);
    AddRibbon(soup, ROAD_HALF, VERGE_OUT, 0.0f, MATERIAL_VERGE, 1.0f, first, last, 180);
    AddWall(soup, -VERGE_OUT, WALL_HEIGHT, MATERIAL_WALL, first, last);
    AddWall(soup, VERGE_OUT, WALL_HEIGHT, MATERIAL_WALL, first, last);
    int loop = first == 0 && last == SEGMENTS;
    AddWallBack(soup, -VERGE_OUT, WALL_HEIGHT, MATERIAL_WALL, first, last, 0);
    AddWallBack(soup, VERGE_OUT, WALL_HEIGHT, MATERIAL_WALL, first, last, loop);
    if (loop)
        AddInfield(soup, MATERIAL_INFIELD);
    else
        AddEnds(soup, first, last, WALL_HEIGHT, MATERIAL_WALL);
    AddSurroundings(soup, first, last, loop ? 1 : 3, MATERIAL_VERGE, MATERIAL_PROP, MATERIAL_VERGE);
    for (SampleTriangle &t : soup)
        if (mud && t.material != MATERIAL_WALL && OnMudFloor(t) && t.v[0].p.y > -5.0f)
            for (SampleVertex &v : t.v)
                v.colour = MUD_COLOUR;
    std::vector<std::vector<int>> groups(5);
    for (size_t i = 0; i < soup.size(); i++) {
        float x = (soup[i].v[0].p.x + soup[i].v[1].p.x + soup[i].v[2].p.x) / 3.0f;
        int group = i < buried ? 0 : x < -45.0f ? 1 : x < 0.0f ? 2 : x < 45.0f ? 3 : 4;
        groups[group].push_back((int)i);
    }
    RwRGBA white = {255, 255, 255, 255};
    RpWorld *world = BuildWorld(soup, groups, {{white, "road"}, {white, "verge"}, {white, "wall"}, {white, "road"}, {white, "prop"}},
                                WORLD_FORMAT);
    if (world && !RpPVSWorldCreateMaps(world)) {
        RpWorldDestroy(world);
        return nullptr;
    }
    for (int from = 0; world && from < 5; from++)
        for (int to = 0; to < 5; to++)
            if (to != 0 || from == 0)
                RpPVSSetVisible(&world->atomicSectors[from], &world->atomicSectors[to], TRUE);
    return world;
}

enum { INVISIBLE_GRASS = 3, INVISIBLE_RESET = 4, INVISIBLE_RESET_B = 5, INVISIBLE_WATER = 6 };

// Road (the dusty surface) and verges with walls at both edges; a strip of
// water across the road a little ahead of the grid; one quad of the road carries a
// trigger tag, and a sheet over the inner verge the no-collision colour (the
// ground stays under it: racers on the road never meet it); grass patches on
// the infield verge of both straights, and beyond the outer wall a reset
// strip all round (whatever lands there is put back on the track), red on
// the first half of the loop and red with blue 64 on the second.
static RpWorld *InvisibleWorld(const RwV3d *pads, int padCount, int mud = 0)
{
    TriangleSoup soup;
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.0f, 0, 1.0f, 0, SEGMENTS, 255);
    AddWall(soup, -VERGE_OUT, 3.0f, 0);
    AddWall(soup, VERGE_OUT, 3.0f, 0);
    soup[20].material = soup[21].material = 1;   // segment 10: trigger tag
    for (int t = 4; t < 10; t++)
        soup[t].material = INVISIBLE_WATER;       // segments 2..4: water across the road
    AddRibbon(soup, ROAD_HALF, VERGE_OUT, 0.3f, 2, 1.0f, 20, 21, 255);   // segment 20: no collision
    AddRibbon(soup, -VERGE_OUT, -ROAD_HALF, 0.0f, 0, 1.0f, 0, SEGMENTS, 255);
    int from = 0;
    for (int grass : {30, 110}) {
        AddRibbon(soup, ROAD_HALF, VERGE_OUT, 0.0f, 0, 1.0f, from, grass, 255);
        AddRibbon(soup, ROAD_HALF, VERGE_OUT, 0.0f, INVISIBLE_GRASS, 1.0f, grass, grass + 6, 255);
        from = grass + 6;
    }
    AddRibbon(soup, ROAD_HALF, VERGE_OUT, 0.0f, 0, 1.0f, from, SEGMENTS, 255);
    AddRibbon(soup, -VERGE_OUT - 6.0f, -VERGE_OUT, 0.0f, INVISIBLE_RESET, 1.0f, 0, SEGMENTS / 2, 255);
    AddRibbon(soup, -VERGE_OUT - 6.0f, -VERGE_OUT, 0.0f, INVISIBLE_RESET_B, 1.0f, SEGMENTS / 2, SEGMENTS, 255);
    std::vector<MaterialSpec> materials = {{{255, 255, 0, 255}, nullptr}, {{1, 1, 1, 255}, nullptr},
                                           {{99, 99, 99, 255}, nullptr},   {{0, 64, 0, 255}, nullptr},
                                           {{255, 0, 0, 255}, nullptr},    {{255, 0, 64, 255}, nullptr},
                                           {{0, 0, 255, 255}, nullptr}};
    // floating pads: a flat square a hair above the road each, red 76 and the
    // pad's number in green
    for (int i = 0; i < padCount; i++) {
        const RwV3d &p = pads[i];
        RwRGBA shade = Shade(255);
        const float h = 0.6f, lift = 0.02f;
        SampleVertex a = {{p.x - h, p.y + lift, p.z - h}, {0, 0}, shade}, b = {{p.x - h, p.y + lift, p.z + h}, {1, 0}, shade};
        SampleVertex c = {{p.x + h, p.y + lift, p.z - h}, {0, 1}, shade}, d = {{p.x + h, p.y + lift, p.z + h}, {1, 1}, shade};
        AddQuadFacing(soup, a, b, c, d, (int)materials.size(), {0.0f, 1.0f, 0.0f});
        materials.push_back({{76, (RwUInt8)i, 0, 255}, nullptr});
    }
    if (mud) {   // the floor of the mud hole: tag 1 on the road, tag 2 on the verges
        for (SampleTriangle &t : soup)
            if (OnMudFloor(t) && AcrossNearStraight(t) < VERGE_OUT)
                t.material = AcrossNearStraight(t) < ROAD_HALF ? 1 : (int)materials.size();
        materials.push_back({{2, 2, 2, 255}, nullptr});
    }
    return BuildWorld(soup, OneGroup(soup), materials, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS);
}

// The ground of an open road as the ants stand on it: road, verges and
// walls of the dusty surface.
static RpWorld *OpenInvisibleWorld(int first, int last)
{
    TriangleSoup soup;
    AddRibbon(soup, -VERGE_OUT, VERGE_OUT, 0.0f, 0, 1.0f, first, last, 255);
    AddWall(soup, -VERGE_OUT, 3.0f, 0, first, last);
    AddWall(soup, VERGE_OUT, 3.0f, 0, first, last);
    AddEnds(soup, first, last, 3.0f, 0);
    return BuildWorld(soup, OneGroup(soup), {{{255, 255, 0, 255}, nullptr}}, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS);
}

// A kart hop pad, and further on the patch where computer ants jump.
static RpWorld *HopWorld(void)
{
    TriangleSoup soup;
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.05f, 0, 1.0f, 60, 61, 255);
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.05f, 1, 1.0f, 90, 91, 255);
    return BuildWorld(soup, OneGroup(soup), {{{255, 255, 128, 255}, nullptr}, {{204, 204, 0, 255}, nullptr}},
                      rpGEOMETRYPRELIT | rpGEOMETRYNORMALS);
}

// The spiders' trigger road: three flat patches tagged 1, 2 and 3 (pull
// point one, pull point two, the pull or upset), the first two across the
// road, the third on the outer verge: across the road it would upset every
// car, and the reset would put each back on it, upset again, for ever.
static RpWorld *TagWorld(void)
{
    TriangleSoup soup;
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.05f, 0, 1.0f, 40, 42, 255);
    AddRibbon(soup, -ROAD_HALF, ROAD_HALF, 0.05f, 1, 1.0f, 70, 72, 255);
    AddRibbon(soup, -VERGE_OUT, -ROAD_HALF, 0.05f, 2, 1.0f, 100, 102, 255);
    return BuildWorld(soup, OneGroup(soup),
                      {{{1, 1, 1, 255}, nullptr}, {{2, 2, 2, 255}, nullptr}, {{3, 3, 3, 255}, nullptr}},
                      rpGEOMETRYPRELIT | rpGEOMETRYNORMALS);
}

// A crate in the infield.
static RpWorld *PropWorld(void)
{
    TriangleSoup soup;
    AddBox(soup, {28.0f, 0.0f, -3.0f}, {34.0f, 3.0f, 3.0f}, 0, Shade(220));
    return BuildWorld(soup, OneGroup(soup), {{{255, 255, 255, 255}, "prop"}}, WORLD_FORMAT);
}

// Where an AI node lies: the loop piece it covers and its band across the
// road (from lo to hi, corners 0 and 1 on the hi side). On the branch route
// the main line's nodes on the branch's stretch take the infield lane and the
// branch's nodes the rest of the road, the centre line included, so a kart
// that keeps to the middle is on the branch.
struct NodeShape {
    int piece;
    float lo, hi;
};
static const float BRANCH_SPLIT = 1.5f;   // from the centre line toward the infield

static int NodeCount(int branch, int nodes) { return nodes + (branch ? SAMPLE_BRANCH_NODES : 0); }

static NodeShape NodeShapeOf(int n, int branch, int nodes)
{
    if (n >= nodes)
        return {SAMPLE_BRANCH_FROM + 1 + (n - AI_NODES), -ROAD_HALF, BRANCH_SPLIT};
    if (branch && n > SAMPLE_BRANCH_FROM && n < SAMPLE_BRANCH_TO)
        return {n, BRANCH_SPLIT, ROAD_HALF};
    return {n, -ROAD_HALF, ROAD_HALF};
}

// One quad over the road per AI node (the loop cut into nodes pieces),
// lifted so a kart's sphere touches it; node n's material colour holds n,
// and two spare materials end the list.
static RpWorld *AIWorld(int branch, int nodes)
{
    TriangleSoup quads;
    for (int n = 0; n < NodeCount(branch, nodes); n++) {
        NodeShape shape = NodeShapeOf(n, branch, nodes);
        LoopSpan span = Span(shape.piece, nodes);
        RwRGBA shade = Shade(255);
        // across the start of the node (lo to hi), then across its end: facing up
        SampleVertex a = {Along(span.p0, span.s0, shape.lo, 0.35f), {0.0f, 0.0f}, shade};
        SampleVertex b = {Along(span.p0, span.s0, shape.hi, 0.35f), {1.0f, 0.0f}, shade};
        SampleVertex c = {Along(span.p1, span.s1, shape.lo, 0.35f), {0.0f, 1.0f}, shade};
        SampleVertex d = {Along(span.p1, span.s1, shape.hi, 0.35f), {1.0f, 1.0f}, shade};
        AddQuad(quads, a, b, c, d, n);
    }
    std::vector<MaterialSpec> materials;
    for (int n = 0; n < NodeCount(branch, nodes) + 2; n++)
        materials.push_back({{(RwUInt8)(n & 255), (RwUInt8)(n >> 8), 0, 255}, nullptr});
    return BuildWorld(quads, OneGroup(quads), materials, rpGEOMETRYNORMALS);
}

// ---------------------------------------------------------------- AI data

// 4 + 72 x N bytes: N, the normals, the plane points, then four corners a node.
// Node n's span and its corners: 0 and 1 on the travel x up side, 2 and 3
// across from them; the node lies above a kart's centre, so a kart on the
// road reads as on the track. Its plane point is the middle of corners 0 and 3.
static LoopSpan NodeCorners(int n, int branch, int nodes, RwV3d c[4], RwV3d *centre)
{
    NodeShape shape = NodeShapeOf(n, branch, nodes);
    LoopSpan span = Span(shape.piece, nodes);
    c[0] = Along(span.p0, span.s0, shape.hi, AI_NODE_LIFT);
    c[1] = Along(span.p1, span.s1, shape.hi, AI_NODE_LIFT);
    c[2] = Along(span.p1, span.s1, shape.lo, AI_NODE_LIFT);
    c[3] = Along(span.p0, span.s0, shape.lo, AI_NODE_LIFT);
    *centre = {(c[0].x + c[3].x) * 0.5f, (c[0].y + c[3].y) * 0.5f, (c[0].z + c[3].z) * 0.5f};
    return span;
}

static int WriteAIData(const char *root, const char *relative, int branch, int nodes)
{
    std::vector<float> normals, points, corners;
    for (int n = 0; n < NodeCount(branch, nodes); n++) {
        RwV3d c[4], centre;
        LoopSpan span = NodeCorners(n, branch, nodes, c, &centre);
        const RwV3d &p0 = span.p0, &p1 = span.p1, &d0 = span.d0;
        // the direction of travel with the node's own slope (its chord's), so the
        // node's plane tests follow the quad over a change of slope
        float hl = sqrtf(d0.x * d0.x + d0.z * d0.z), cx = p1.x - p0.x, cz = p1.z - p0.z;
        float slope = (p1.y - p0.y) / sqrtf(cx * cx + cz * cz);
        RwV3d normal = {d0.x / hl, slope, d0.z / hl};
        RwV3dNormalize(&normal, &normal);
        normals.insert(normals.end(), {normal.x, normal.y, normal.z});
        points.insert(points.end(), {centre.x, centre.y, centre.z});
        for (const RwV3d &k : c)
            corners.insert(corners.end(), {k.x, k.y, k.z});
    }
    RwStream *stream = SampleOpenForWriting(root, relative);
    if (!stream)
        return 0;
    RwInt32 count = NodeCount(branch, nodes);
    int ok = RwStreamWrite(stream, &count, 4) && RwStreamWrite(stream, normals.data(), 4 * (RwUInt32)normals.size()) &&
             RwStreamWrite(stream, points.data(), 4 * (RwUInt32)points.size()) &&
             RwStreamWrite(stream, corners.data(), 4 * (RwUInt32)corners.size());
    return SampleFinish(stream, ok);
}

// ---------------------------------------------------------------- clumps

RpGeometry *SoupGeometry(const TriangleSoup &soup, const char *texture)
{
    RpGeometry *g = RpGeometryCreate(3 * (RwInt32)soup.size(), (RwInt32)soup.size(),
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT |
                                         rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial *material = g ? MakeMaterial({255, 255, 255, 255}, texture) : nullptr;
    int ok = material && KitMaterialListAppend(&g->matList, material);
    RpMaterialDestroy(material);
    RwBBox box = {};
    for (size_t k = 0; ok && k < soup.size(); k++) {
        for (int c = 0; c < 3; c++) {
            int i = 3 * (int)k + c;
            g->morphTarget[0].verts[i] = soup[k].v[c].p;
            g->preLitLum[i] = soup[k].v[c].colour;
            g->texCoords[0][i] = soup[k].v[c].uv;
            g->triangles[k].vertIndex[c] = (RwUInt16)i;
            Grow(&box, soup[k].v[c].p, i == 0);
        }
        g->triangles[k].matIndex = 0;
    }
    if (ok) {
        RwSphere &sphere = g->morphTarget[0].boundingSphere;
        sphere.center = {(box.inf.x + box.sup.x) * 0.5f, (box.inf.y + box.sup.y) * 0.5f, (box.inf.z + box.sup.z) * 0.5f};
        RwV3d half = Sub(box.sup, sphere.center);
        sphere.radius = RwV3dLength(&half);
        ok = RpGeometryBuildMeshes(g) != nullptr;
    }
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

static int WriteClump(const char *root, const char *relative, const TriangleSoup &soup, const char *texture)
{
    RpGeometry *g = SoupGeometry(soup, texture);
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    RpClumpDestroy(clump);
    return ok;
}

// A whole sphere seen from inside: overhead the day's blue, paler down to a
// ragged line of dark far-off hills round the horizon, and below them the
// hazy green of far-off land, so that no direction shows the empty clear
// colour whatever the course around it lacks. The hills' crests are a fixed
// run of peaks and saddles, one height a slice: low rolling green hills
// (about 3 to 12 degrees round the dome's centre), each a little darker or
// lighter, and behind them ahead of the start straight (towards +x), where
// the challenge page looks, a high blue-grey ridge (27 to 36) so that the
// players' white, red and green standings on that page read on dark ground.
// Each is darkest at its foot and a touch lighter at its crest, and the sky
// starts sharp just above it. The dome's texture is a pale blue check that
// multiplies every vertex colour, so the hills' colours are lifted in red
// and green to come out green and grey under it. It goes once round (the
// land takes the horizon's row); the seam where it meets itself lies to the
// side of the start straight (towards -z), not ahead of the grid.
static TriangleSoup SkyDome(float radius)
{
    TriangleSoup soup;
    enum { RINGS = 6, LAND_RINGS = 3, OVER_HILLS = 3, SLICES = 64 };
    // a point at the angle up (degrees above the dome's horizon, below it
    // when negative) and slice (of SLICES round) in the colour
    auto vertex = [&](float up, int slice, RwRGBA colour) {
        float a = up * PI / 180.0f, round = 2.0f * PI * slice / SLICES - PI * 0.5f;
        return SampleVertex{{radius * cosf(a) * cosf(round), radius * sinf(a) - 20.0f, radius * cosf(a) * sinf(round)},
                            {(RwReal)slice / SLICES, up < 0.0f ? 0.0f : up / 90.0f},
                            colour};
    };
    auto sky = [](float up) {
        float t = up / 90.0f;
        return RwRGBA{(RwUInt8)(120.0f - 60.0f * t), (RwUInt8)(170.0f - 50.0f * t), (RwUInt8)(170.0f + 80.0f * t), 255};
    };
    auto land = [](int ring) {
        return RwRGBA{(RwUInt8)(100 + 10 * ring), (RwUInt8)(150 + 15 * ring), (RwUInt8)(95 + 10 * ring), 255};
    };
    // each slice's crests: low rolling green hills all round (front), and
    // behind them a high blue-grey ridge (top) on the side the challenge page
    // looks toward (+x, round slice RIDGE); top is the front's crest where
    // there is no ridge. Each front hill is a little darker or lighter.
    enum { RIDGE = 13, RIDGE_TOP = 7, RIDGE_FOOT = 12 };
    float front[SLICES + 1], top[SLICES + 1];
    int shade[SLICES + 1];
    for (int s = 0; s <= SLICES; s++) {
        int k = s % SLICES, off = (k - RIDGE + SLICES) % SLICES;
        int d = off < SLICES - off ? off : SLICES - off;
        float t = 2.0f * PI * (float)k / SLICES, jitter = (float)(k * 7 % 5 - 2);
        float ridge = d < RIDGE_TOP ? 1.0f : d < RIDGE_FOOT ? (float)(RIDGE_FOOT - d) / (RIDGE_FOOT - RIDGE_TOP) : 0.0f;
        front[s] = 8.0f + 2.5f * sinf(3.0f * t + 0.6f) + 1.5f * sinf(7.0f * t + 1.9f) + 1.0f * sinf(13.0f * t + 0.4f) +
                   0.5f * jitter;
        float high = ridge * (33.0f + 3.5f * sinf(9.0f * t + 2.3f) + 2.0f * sinf(17.0f * t + 0.9f) - 0.6f * jitter);
        top[s] = high > front[s] ? high : front[s];
        shade[s] = k * 5 % 11 % 3;
    }
    static const RwRGBA FOOT[3] = {{33, 41, 26, 255}, {30, 38, 24, 255}, {36, 43, 30, 255}};
    static const RwRGBA CREST[3] = {{52, 60, 36, 255}, {48, 56, 34, 255}, {56, 62, 42, 255}};
    static const RwRGBA RIDGE_FOOT_COLOUR = {50, 48, 50, 255}, RIDGE_CREST = {60, 56, 60, 255};
    float landStep = 90.0f / LAND_RINGS, skyStep = 90.0f / RINGS;
    for (int s = 0; s < SLICES; s++) {
        RwV3d centre = {0.0f, -20.0f, 0.0f};
        auto quad = [&](const SampleVertex &a, const SampleVertex &b, const SampleVertex &c, const SampleVertex &d) {
            AddQuadFacing(soup, a, b, c, d, 0, Sub(centre, a.p));
        };
        int g = shade[s];
        for (int r = -LAND_RINGS; r < 0; r++) {
            RwRGBA above = r + 1 < 0 ? land(r + 1) : FOOT[g];
            quad(vertex(r * landStep, s + 1, land(r)), vertex(r * landStep, s, land(r)),
                 vertex((r + 1) * landStep, s + 1, above), vertex((r + 1) * landStep, s, above));
        }
        // the front hill, the ridge over it, then the sky from just above the crest
        quad(vertex(0.0f, s + 1, FOOT[g]), vertex(0.0f, s, FOOT[g]), vertex(front[s + 1], s + 1, CREST[g]),
             vertex(front[s], s, CREST[g]));
        if (top[s] > front[s] || top[s + 1] > front[s + 1])
            quad(vertex(front[s + 1], s + 1, RIDGE_FOOT_COLOUR), vertex(front[s], s, RIDGE_FOOT_COLOUR),
                 vertex(top[s + 1], s + 1, RIDGE_CREST), vertex(top[s], s, RIDGE_CREST));
        float over = OVER_HILLS * skyStep;
        quad(vertex(top[s + 1], s + 1, sky(top[s + 1])), vertex(top[s], s, sky(top[s])),
             vertex(over, s + 1, sky(over)), vertex(over, s, sky(over)));
        for (int r = OVER_HILLS; r < RINGS; r++)
            quad(vertex(r * skyStep, s + 1, sky(r * skyStep)), vertex(r * skyStep, s, sky(r * skyStep)),
                 vertex((r + 1) * skyStep, s + 1, sky((r + 1) * skyStep)),
                 vertex((r + 1) * skyStep, s, sky((r + 1) * skyStep)));
    }
    return soup;
}

static TriangleSoup Gantry(void)
{
    TriangleSoup soup;
    RwRGBA shade = Shade(230);
    // across the road at the start line
    float edge = ROAD_HALF + 0.6f, z = -BEND_RADIUS;
    AddBox(soup, {-0.3f, 0.0f, z - edge - 0.3f}, {0.3f, 4.0f, z - edge + 0.3f}, 0, shade);
    AddBox(soup, {-0.3f, 0.0f, z + edge - 0.3f}, {0.3f, 4.0f, z + edge + 0.3f}, 0, shade);
    AddBox(soup, {-0.4f, 4.0f, z - edge - 0.3f}, {0.4f, 5.0f, z + edge + 0.3f}, 0, shade);
    return soup;
}

static TriangleSoup Marker(void)
{
    TriangleSoup soup;
    AddBox(soup, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0, Shade(255));
    return soup;
}

// ---------------------------------------------------------------- the rest

static int WriteSplines(const char *root)
{
    enum { POINTS = 16 };
    int ok = 1;
    for (int k = 0; ok && k < SAMPLE_TRACK_SPLINES; k++) {
        RwV3d points[POINTS];
        for (int i = 0; i < POINTS; i++) {
            RwV3d p, d;
            SampleLoopPoint(SampleLoopLength() * i / POINTS, &p, &d);
            RwV3d side = Side(d);
            // each spline runs at its own offset across the road and height
            points[i] = Along(p, side, -3.0f + 0.4f * (float)k, 1.5f + 0.25f * (float)k);
        }
        char name[16];
        snprintf(name, sizeof(name), "path%02d", k);
        ok = SampleWriteSpline(root, name, POINTS, rpSPLINETYPECLOSEDLOOPBSPLINE, points);
    }
    return ok;
}

static int WritePlacements(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, SAMPLE_TRACK_FOLDER "\\props.mts");
    int ok = stream != nullptr;
    for (int i = 0; ok && i < 8; i++) {
        RwV3d p, d;
        SampleLoopPoint(SampleLoopLength() * i / 8.0f, &p, &d);
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        m.pos = Along(p, Side(d), -VERGE_OUT - 2.0f, 0.0f);
        ok = RwMatrixStreamWrite(&m, stream) != nullptr;
    }
    return stream && SampleFinish(stream, ok);
}

// A creature that bobs and turns: one node, four keyframes over two seconds.
static int WriteCreatureAnimation(const char *root)
{
    RpHAnimAnimation *animation = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 4, 0, 2.0f);
    if (!animation)
        return 0;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
    for (int i = 0; i < 4; i++) {
        RwReal half = 0.2617994f * (RwReal)i;
        f[i].time = (RwReal)i * 2.0f / 3.0f;
        f[i].q = {{0.0f, sinf(half), 0.0f}, cosf(half)};
        f[i].t = {0.0f, (i & 1) ? 0.5f : 0.0f, 0.0f};
        f[i].prevFrame = i ? &f[i - 1] : &f[0];
    }
    RwStream *stream = SampleOpenForWriting(root, SAMPLE_TRACK_FOLDER "\\anims\\creature.anm");
    int ok = stream && SampleFinish(stream, RpHAnimAnimationStreamWrite(animation, stream) != nullptr);
    RpHAnimAnimationDestroy(animation);
    return ok;
}

int SampleWriteLoopRoute(const char *root, const char *world, const char *aid, int nodes)
{
    return WriteWorld(root, world, AIWorld(0, nodes)) && WriteAIData(root, aid, 0, nodes);
}

void SampleRouteMapBox(const SampleCentreLine *line, int branch, int nodes, float *minX, float *minZ, float *maxX,
                       float *maxZ)
{
    centreLine = line;
    *minX = *minZ = 100000.0f;
    *maxX = *maxZ = -100000.0f;
    for (int n = 0; n < NodeCount(branch, nodes); n++) {
        RwV3d c[4], p;
        NodeCorners(n, branch, nodes, c, &p);
        float dx = p.x - c[0].x, dz = p.z - c[0].z, len = sqrtf(dx * dx + dz * dz);
        if (len > 0.0f) {
            p.x += dx / len;
            p.z += dz / len;
        }
        *minX = p.x < *minX ? p.x : *minX;
        *minZ = p.z < *minZ ? p.z : *minZ;
        *maxX = p.x > *maxX ? p.x : *maxX;
        *maxZ = p.z > *maxZ ? p.z : *maxZ;
    }
    centreLine = &loopLine;
}

int SampleWriteInvisibleWithPads(const char *root, const char *relative, const RwV3d *pads, int count)
{
    return WriteWorld(root, relative, InvisibleWorld(pads, count));
}

int SampleWriteOpenRoad(const char *root, const SampleCentreLine *line, int first, int last, const char *stem)
{
    centreLine = line;
    char relative[4][96];
    snprintf(relative[0], sizeof(relative[0]), SAMPLE_TRACK_FOLDER "\\pcbsps\\%s.bsp", stem);
    snprintf(relative[1], sizeof(relative[1]), SAMPLE_TRACK_FOLDER "\\lowpcbsps\\%s.bsp", stem);
    snprintf(relative[2], sizeof(relative[2]), SAMPLE_TRACK_FOLDER "\\pcbsps\\%sinvisible.bsp", stem);
    snprintf(relative[3], sizeof(relative[3]), SAMPLE_TRACK_FOLDER "\\pcbsps\\%shop.bsp", stem);
    int ok = WriteWorld(root, relative[0], MainWorld(first, last)) && WriteWorld(root, relative[1], MainWorld(first, last)) &&
             WriteWorld(root, relative[2], OpenInvisibleWorld(first, last)) && WriteWorld(root, relative[3], HopWorld());
    centreLine = &loopLine;
    return ok;
}

int SampleWriteRouteAlong(const char *root, const SampleCentreLine *line, const char *world, const char *aid, int nodes)
{
    centreLine = line;
    int ok = SampleWriteLoopRoute(root, world, aid, nodes);
    centreLine = &loopLine;
    return ok;
}

static RpWorld *MudMainWorld(void)
{
    dipFirst = MUD_FIRST, dipLast = MUD_LAST, dipDepth = MUD_DEPTH;
    RpWorld *world = MainWorld(0, SEGMENTS, 1);
    dipFirst = 0, dipLast = -1, dipDepth = 0.0f;
    return world;
}

static RpWorld *MudInvisibleWorld(void)
{
    dipFirst = MUD_FIRST, dipLast = MUD_LAST, dipDepth = MUD_DEPTH;
    RpWorld *world = InvisibleWorld(nullptr, 0, 1);
    dipFirst = 0, dipLast = -1, dipDepth = 0.0f;
    return world;
}

int SampleWriteTrack(const char *root)
{
    int ok = WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\loop.bsp", MainWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\lowpcbsps\\loop.bsp", MainWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\loopinvisible.bsp", InvisibleWorld(nullptr, 0)) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\loophop.bsp", HopWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\looptags.bsp", TagWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\loopprop.bsp", PropWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\pathmud.bsp", MudMainWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\lowpcbsps\\pathmud.bsp", MudMainWorld()) &&
             WriteWorld(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\pathmudinvisible.bsp", MudInvisibleWorld());
    for (int r = 0; ok && r < 4; r++) {
        char relative[64];
        snprintf(relative, sizeof(relative), SAMPLE_TRACK_FOLDER "\\pcbsps\\loopai%d.bsp", r);
        ok = WriteWorld(root, relative, AIWorld(r == SAMPLE_BRANCH_ROUTE, AI_NODES));
        snprintf(relative, sizeof(relative), SAMPLE_TRACK_FOLDER "\\loop_%d.aid", r);
        ok = ok && WriteAIData(root, relative, r == SAMPLE_BRANCH_ROUTE, AI_NODES);
    }
    return ok && WriteClump(root, SAMPLE_TRACK_FOLDER "\\models\\skydome.dff", SkyDome(250.0f), "skydome") &&
           WriteClump(root, SAMPLE_TRACK_FOLDER "\\models\\gantry.dff", Gantry(), "gantry") &&
           WriteClump(root, SAMPLE_TRACK_FOLDER "\\models\\marker.dff", Marker(), "prop") && WriteSplines(root) &&
           WritePlacements(root) && WriteCreatureAnimation(root);
}
