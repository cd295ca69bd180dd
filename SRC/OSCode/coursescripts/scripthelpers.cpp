// scripthelpers.cpp -- shared course-script helpers: the route's AI data, the
// ground probe (a line query over the world's sectors through their collision
// trees), morph loops, obstacle pushes and trigger tags.
#include "scripthelpers.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/laps.h"
#include "racers/racers.h"
#include "shell/frames.h"
#include "shell/gamestate.h"
#include "shell/misc.h"

#include <math.h>

// ---------------------------------------------------------------- AI data

void PrepareRouteAIData(Course *course, int options)
{
    int route = course->route;
    RpWorld *aiWorld = route >= 0 && route < COURSE_MAX_ROUTES ? course->aiWorlds[route] : nullptr;
    if ((options & PREPARE_TEST_AI_WORLD) && !aiWorld)
        return;
    DebugPrintf("setting up course length\n");
    SetAIPolygonCountFromWorld(aiWorld, course);
    DebugPrintf("reseting car lap data \n");
    for (int i = 0; i < RacersInRace(); i++) {
        ClearTrackState(&Vehicles[i].trackState);
        if (options & PREPARE_CLEAR_ANTS)
            ClearTrackState(&Ants[i].trackState);
    }
    DebugPrintf("creating lap path data\n");
    LoadAIDataFile(course, (options & PREPARE_ROUTE_ZERO) ? 0 : route);
}

// ---------------------------------------------------------------- ground probe

struct LineQuery {
    RwV3d start, delta;      // the segment start .. start + delta
    const RpWorldSector *sector;
    float fraction;          // of the first hit, or -1
};

// Fraction along the segment at which it crosses the triangle (either face), or -1.
static float SegmentTriangle(const LineQuery &q, const RwV3d &a, const RwV3d &b, const RwV3d &c)
{
    RwV3d e1 = {b.x - a.x, b.y - a.y, b.z - a.z}, e2 = {c.x - a.x, c.y - a.y, c.z - a.z};
    const RwV3d &d = q.delta;
    RwV3d p = {d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
    float det = e1.x * p.x + e1.y * p.y + e1.z * p.z;
    if (fabsf(det) < 1e-12f)
        return -1.0f;
    float inv = 1.0f / det;
    RwV3d s = {q.start.x - a.x, q.start.y - a.y, q.start.z - a.z};
    float u = (s.x * p.x + s.y * p.y + s.z * p.z) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    RwV3d r = {s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x};
    float v = (d.x * r.x + d.y * r.y + d.z * r.z) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    float t = (e2.x * r.x + e2.y * r.y + e2.z * r.z) * inv;
    return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

// Tests one triangle of the query's sector; stops the walk at the first hit.
static RwBool LineTriangleCB(RwInt32 index, void *data)
{
    LineQuery *q = (LineQuery *)data;
    const RpWorldSector *s = q->sector;
    if (index < 0 || index >= s->numTriangles)
        return TRUE;
    const RwUInt16 *v = s->triangles[index].vertIndex;
    if (v[0] >= s->numVertices || v[1] >= s->numVertices || v[2] >= s->numVertices)
        return TRUE;
    float t = SegmentTriangle(*q, s->vertices[v[0]], s->vertices[v[1]], s->vertices[v[2]]);
    if (t < 0.0f)
        return TRUE;
    q->fraction = t;
    return FALSE;
}

static int BoxesOverlap(const RwBBox &a, const RwBBox &b)
{
    return a.inf.x <= b.sup.x && b.inf.x <= a.sup.x && a.inf.y <= b.sup.y && b.inf.y <= a.sup.y &&
           a.inf.z <= b.sup.z && b.inf.z <= a.sup.z;
}

// The first triangle the segment meets, sector by sector, as its fraction along the segment, or -1.
static float FirstLineHit(const RpWorld *world, const RwV3d &start, const RwV3d &end)
{
    LineQuery q = {start, {end.x - start.x, end.y - start.y, end.z - start.z}, nullptr, -1.0f};
    RwBBox box = {{fmaxf(start.x, end.x), fmaxf(start.y, end.y), fmaxf(start.z, end.z)},
                  {fminf(start.x, end.x), fminf(start.y, end.y), fminf(start.z, end.z)}};
    for (int i = 0; i < world->numAtomicSectors && q.fraction < 0.0f; i++) {
        const RpWorldSector *s = &world->atomicSectors[i];
        if (!s->triangles || !s->vertices || !BoxesOverlap(box, s->boundingBox))
            continue;
        q.sector = s;
        if (s->collision) {
            RpCollisionTreeForAllBoxTriangles(s->collision, &box, LineTriangleCB, &q);
        } else {
            for (int t = 0; t < s->numTriangles && LineTriangleCB(t, &q); t++) {
            }
        }
    }
    return q.fraction;
}

float FindGroundBelow(RpWorld *world, const RwV3d *point)
{
    if (!world || !point)
        return -1.0f;
    RwV3d end = {point->x, point->y - 1.0f, point->z};
    float result = FirstLineHit(world, *point, end);
    return result >= 0.0f && result <= 1.0f ? result : -1.0f;
}

// ---------------------------------------------------------------- morph loops

RpAtomic *MorphAtomicSetUpLoop(RpAtomic *atomic, void *)
{
    // Clones sharing one geometry each rebuild its blends; the kit replaces
    // (and frees) the previous set, so the last call leaves one set.
    float duration = 2.0f;
    return AtomicSetupMorphLoopCB(atomic, &duration);
}

RpAtomic *MorphAtomicAdvanceCallback(RpAtomic *atomic, void *data)
{
    RpMorphAtomicAddTime(atomic, *(const float *)data);
    return atomic;
}

void ClumpAdvanceMorph(RpClump *clump, float time)
{
    float scaled = time * 10.0f;
    if (clump)
        RpClumpForAllAtomics(clump, MorphAtomicAdvanceCallback, &scaled);
}

// ---------------------------------------------------------------- cars

void PushCarsFromClump(RpClump *clump, float radius)
{
    if (!clump || !clump->frame)
        return;
    // the frame's own matrix: the obstacles hang from the world's origin
    const RwV3d c = clump->frame->modelling.pos;
    for (int i = 0; i < RacersInRace(); i++) {
        Vehicle *car = &Vehicles[i];
        const RwV3d q = VehicleCurrentPose(car)->pos;
        RwV3d d = {c.x - q.x, c.y - q.y, c.z - q.z};
        if (sqrtf(d.x * d.x + d.y * d.y + d.z * d.z) - (radius + car->bodyRadius) > 0.0f)
            continue;
        float hx = q.x - c.x, hz = q.z - c.z;
        if (sqrtf(hx * hx + hz * hz) >= radius)
            continue;
        float k = car->speed * 0.5f;
        if (k < 1000.0f)
            k = 1000.0f;
        car->velocity[0] += hx * k;
        car->velocity[2] += hz * k;
    }
}

uint32_t GetCarTriggerMaterial(Course *, int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    Vehicle *car = &Vehicles[racer];
    uint32_t tag = car->hopSurfaceColour;
    if (car->wheelsOnGround == 0.0f)
        car->hopSurfaceColour = 0;
    return tag == TRIGGER_TAG_1 || tag == TRIGGER_TAG_2 || tag == TRIGGER_TAG_3 ? tag : 0;
}
