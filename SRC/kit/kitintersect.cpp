// kitintersect.cpp -- sphere and line queries against a world's triangles.
#include "kitintersect.h"

#include "kitmatrix.h"

#include <math.h>

namespace {

struct Query {
    RpIntersection *intersection;
    RpIntersectionCallBackWorldTriangle callback;
    void *data;
    RpWorldSector *sector;
    RwBBox box;
    RwBool stopped;
};

RwV3d Sub(const RwV3d &a, const RwV3d &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwReal Dot(const RwV3d &a, const RwV3d &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
RwV3d Mad(const RwV3d &a, const RwV3d &b, RwReal s) { return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s}; }

// The point of triangle abc nearest p.
RwV3d ClosestOnTriangle(const RwV3d &p, const RwV3d &a, const RwV3d &b, const RwV3d &c)
{
    RwV3d ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    RwReal d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    RwV3d bp = Sub(p, b);
    RwReal d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    RwReal vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return Mad(a, ab, d1 / (d1 - d3));
    RwV3d cp = Sub(p, c);
    RwReal d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    RwReal vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return Mad(a, ac, d2 / (d2 - d6));
    RwReal va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return Mad(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    RwReal denom = 1.0f / (va + vb + vc);
    return Mad(Mad(a, ab, vb * denom), ac, vc * denom);
}

// The fraction along the segment at which it crosses the triangle, or -1.
RwReal LineHit(const RpLine &line, const RwV3d &a, const RwV3d &b, const RwV3d &c)
{
    RwV3d dir = Sub(line.end, line.start), e1 = Sub(b, a), e2 = Sub(c, a), h, q;
    RwV3dCrossProduct(&h, &dir, &e2);
    RwReal det = Dot(e1, h);
    if (fabsf(det) < 1e-12f)
        return -1.0f;
    RwReal inv = 1.0f / det;
    RwV3d s = Sub(line.start, a);
    RwReal u = Dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    RwV3dCrossProduct(&q, &s, &e1);
    RwReal v = Dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    RwReal t = Dot(e2, q) * inv;
    return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

RwBool TestTriangle(RwInt32 index, void *data)
{
    Query *q = (Query *)data;
    RpWorldSector *sector = q->sector;
    if (index < 0 || index >= sector->numTriangles)
        return TRUE;
    const RpTriangle *t = &sector->triangles[index];
    RwV3d *v[3];
    for (int k = 0; k < 3; k++) {
        if (t->vertIndex[k] >= sector->numVertices)
            return TRUE;
        v[k] = &sector->vertices[t->vertIndex[k]];
    }
    RpCollisionTriangle tri;
    RwV3d e1 = Sub(*v[1], *v[0]), e2 = Sub(*v[2], *v[0]), n;
    RwV3dCrossProduct(&n, &e1, &e2);
    if (RwV3dNormalize(&tri.normal, &n) <= 0.0f)
        return TRUE;   // a degenerate triangle has no side to touch
    tri.index = index;
    tri.vertices[0] = v[0], tri.vertices[1] = v[1], tri.vertices[2] = v[2];
    RwReal distance;
    const RpIntersection *is = q->intersection;
    if (is->type == rpINTERSECTSPHERE) {
        tri.point = ClosestOnTriangle(is->t.sphere.center, *v[0], *v[1], *v[2]);
        RwV3d d = Sub(is->t.sphere.center, tri.point);
        RwReal length = sqrtf(Dot(d, d));
        if (!(length <= is->t.sphere.radius) || is->t.sphere.radius <= 0.0f)
            return TRUE;
        distance = length / is->t.sphere.radius;
    } else {
        distance = LineHit(is->t.line, *v[0], *v[1], *v[2]);
        if (distance < 0.0f)
            return TRUE;
        tri.point = Mad(is->t.line.start, Sub(is->t.line.end, is->t.line.start), distance);
    }
    if (!q->callback(q->intersection, sector, &tri, distance, q->data)) {
        q->stopped = TRUE;
        return FALSE;
    }
    return TRUE;
}

RwBool BoxesMeet(const RwBBox &a, const RwBBox &b)
{
    return a.inf.x <= b.sup.x && a.sup.x >= b.inf.x && a.inf.y <= b.sup.y && a.sup.y >= b.inf.y &&
           a.inf.z <= b.sup.z && a.sup.z >= b.inf.z;
}

RwReal Axis(const RwV3d &v, RwInt32 type) { return type == 4 ? v.y : type == 8 ? v.z : v.x; }

void WalkSector(Query *q, RpSector *sector, int depth)
{
    if (!sector || q->stopped || depth > 64)
        return;
    if (sector->type == rpSECTORATOMIC) {
        RpWorldSector *ws = (RpWorldSector *)sector;
        if (!BoxesMeet(ws->boundingBox, q->box))
            return;
        q->sector = ws;
        if (ws->collision) {
            RpCollisionTreeForAllBoxTriangles(ws->collision, &q->box, TestTriangle, q);
        } else {
            for (RwInt32 i = 0; i < ws->numTriangles && !q->stopped; i++)
                TestTriangle(i, q);
        }
        return;
    }
    RpPlaneSector *plane = (RpPlaneSector *)sector;
    if (Axis(q->box.inf, plane->type) <= plane->leftValue)
        WalkSector(q, plane->leftSubTree, depth + 1);
    if (Axis(q->box.sup, plane->type) >= plane->rightValue)
        WalkSector(q, plane->rightSubTree, depth + 1);
}

}   // namespace

RpWorld *RpCollisionWorldForAllIntersections(RpWorld *world, RpIntersection *intersection,
                                             RpIntersectionCallBackWorldTriangle callback, void *data)
{
    if (!world || !intersection || !callback)
        return nullptr;
    Query q = {intersection, callback, data, nullptr, {}, FALSE};
    if (intersection->type == rpINTERSECTSPHERE) {
        const RwSphere &s = intersection->t.sphere;
        q.box.inf = {s.center.x - s.radius, s.center.y - s.radius, s.center.z - s.radius};
        q.box.sup = {s.center.x + s.radius, s.center.y + s.radius, s.center.z + s.radius};
    } else if (intersection->type == rpINTERSECTLINE) {
        const RpLine &l = intersection->t.line;
        q.box.inf = {fminf(l.start.x, l.end.x), fminf(l.start.y, l.end.y), fminf(l.start.z, l.end.z)};
        q.box.sup = {fmaxf(l.start.x, l.end.x), fmaxf(l.start.y, l.end.y), fmaxf(l.start.z, l.end.z)};
    } else {
        return nullptr;
    }
    WalkSector(&q, world->rootSector, 0);
    return world;
}
