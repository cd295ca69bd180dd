// kitintersect.cpp -- line and sphere queries against the triangles of
// worlds and atomics. The walks use explicit stacks and visit sectors and
// collision-tree leaves in tree order, so a query repeats exactly.
#include "kitintersect.h"
#include "kitcollision.h"
#include "kitmatrix.h"

#include <math.h>

// Answers line and sphere queries by narrowing the triangles with a box and then testing the
// remaining ones exactly. Each entry point has QueryPrepare turn the caller's intersection into a
// Query, whose box picks plane sectors and collision-tree leaves. A visitor then checks each
// candidate index, finds the three corners and runs TestTriangle, and on a hit calls the caller's
// callback. A visitor returns FALSE only when the callback returned null, which asks the walk to
// end. Exact tests run in world space for atomics too; only the box is taken into the geometry's
// own space.
struct Query {
    RpIntersection *intersection;
    RwBool line;
    RwV3d start, delta;      // line
    RwV3d centre;            // sphere
    RwReal radius, radius2;
    RwBBox box;              // the primitive's bounds
};

static RwBool Finite(const RwV3d &v) { return isfinite(v.x) && isfinite(v.y) && isfinite(v.z); }
static RwV3d Sub(const RwV3d &a, const RwV3d &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static RwReal Dot(const RwV3d &a, const RwV3d &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
static RwV3d Cross(const RwV3d &a, const RwV3d &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
static RwReal Min(RwReal a, RwReal b) { return a < b ? a : b; }
static RwReal Max(RwReal a, RwReal b) { return a > b ? a : b; }

// Fills the query from the intersection; 0 for an unknown type, a negative
// radius or a coordinate that is not a finite number.
static RwBool QueryPrepare(Query *q, RpIntersection *intersection)
{
    q->intersection = intersection;
    const RpIntersectData &t = intersection->t;
    switch (intersection->type) {
    case rpINTERSECTLINE:
        if (!Finite(t.line.start) || !Finite(t.line.end))
            return FALSE;
        q->line = TRUE;
        q->start = t.line.start;
        // The delta keeps its full length, so a fraction of it is already the distance handed to
        // the callback: 0 at start, 1 at end.
        q->delta = Sub(t.line.end, t.line.start);
        q->box.inf = {Min(t.line.start.x, t.line.end.x), Min(t.line.start.y, t.line.end.y),
                      Min(t.line.start.z, t.line.end.z)};
        q->box.sup = {Max(t.line.start.x, t.line.end.x), Max(t.line.start.y, t.line.end.y),
                      Max(t.line.start.z, t.line.end.z)};
        return TRUE;
    case rpINTERSECTSPHERE: {
        RwV3d c = t.sphere.center;
        RwReal r = t.sphere.radius;
        // The negated comparison refuses NaN as well as negative radii; an infinite radius passes
        // it and needs the second check. Zero is accepted, making the sphere a point.
        if (!Finite(c) || !(r >= 0.0f) || !isfinite(r))
            return FALSE;
        q->line = FALSE;
        q->centre = c;
        q->radius = r;
        q->radius2 = r * r;
        q->box.inf = {c.x - r, c.y - r, c.z - r};
        q->box.sup = {c.x + r, c.y + r, c.z + r};
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The segment against the triangle from either side: 1 with the fraction
// along the segment where it meets it.
static RwBool LineTriangle(const Query *q, const RwV3d &a, const RwV3d &b, const RwV3d &c, RwReal *distance)
{
    // Solves for u and v, the weights of b and c at the meeting point, and f, the fraction along
    // the segment. With a (0,0,0), b (1,0,0), c (0,1,0) and a segment from (0.25,0.25,1) to
    // (0.25,0.25,-1), det is 2, u and v are 0.25 and f is 0.5.
    const RwV3d e1 = Sub(b, a), e2 = Sub(c, a);
    RwV3d p = Cross(q->delta, e2);
    RwReal det = Dot(e1, p);
    // The determinant is zero when the segment runs parallel to the plane, has no length, or the
    // triangle has no area. Its sign only tells which side the segment comes from, so either sign
    // goes on.
    if (!(det != 0.0f))
        return FALSE;
    RwReal inv = 1.0f / det;
    RwV3d s = Sub(q->start, a);
    RwReal u = Dot(s, p) * inv;
    if (!(u >= 0.0f && u <= 1.0f))
        return FALSE;
    RwV3d r = Cross(s, e1);
    RwReal v = Dot(q->delta, r) * inv;
    if (!(v >= 0.0f && u + v <= 1.0f))
        return FALSE;
    RwReal f = Dot(e2, r) * inv;
    if (!(f >= 0.0f && f <= 1.0f))
        return FALSE;
    *distance = f;
    return TRUE;
}

// The sphere against the triangle: 1 when the nearest point of the triangle
// lies within the radius, with its distance over the radius.
static RwBool SphereTriangle(const Query *q, const RwV3d &a, const RwV3d &b, const RwV3d &c, RwReal *distance)
{
    const RwV3d ab = Sub(b, a), ac = Sub(c, a), ap = Sub(q->centre, a);
    // far from the plane: no need for the nearest point
    const RwV3d n = Cross(ab, ac);
    // h is the distance to the plane times the length of n, so comparing squares avoids a root and
    // a division. With n (0,0,4), a centre 3 above the plane and radius 2, h is 12 and 144 > 4 *
    // 16 refuses the triangle.
    RwReal h = Dot(n, ap), nn = Dot(n, n);
    if (h * h > q->radius2 * nn)
        return FALSE;
    // the nearest point by the region of the triangle the centre lies over
    RwV3d nearest;
    // d1 to d6 project the centre on edges ab and ac, seen from a, b and c in turn. va, vb and vc
    // are the unscaled weights of the corners; one that is not positive puts the centre on or
    // beyond the edge opposite that corner. The branches rely on their order, as later ones assume
    // the earlier regions are ruled out.
    RwReal d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    RwV3d bp = Sub(q->centre, b);
    RwReal d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    RwV3d cp = Sub(q->centre, c);
    RwReal d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    RwReal va = d3 * d6 - d5 * d4, vb = d5 * d2 - d1 * d6, vc = d1 * d4 - d3 * d2;
    if (d1 <= 0.0f && d2 <= 0.0f) {
        nearest = a;
    } else if (d3 >= 0.0f && d4 <= d3) {
        nearest = b;
    } else if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // d1 - d3 equals the squared length of ab, so k is the fraction along the edge. For an
        // edge 4 long with the centre 1 past a, d1 is 4, d3 is -12 and k is 4 / 16 = 0.25.
        RwReal k = d1 / (d1 - d3);
        nearest = {a.x + ab.x * k, a.y + ab.y * k, a.z + ab.z * k};
    } else if (d6 >= 0.0f && d5 <= d6) {
        nearest = c;
    } else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        RwReal k = d2 / (d2 - d6);
        nearest = {a.x + ac.x * k, a.y + ac.y * k, a.z + ac.z * k};
    } else if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
        RwReal k = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        nearest = {b.x + (c.x - b.x) * k, b.y + (c.y - b.y) * k, b.z + (c.z - b.z) * k};
    } else {
        // Over the inside, dividing by the sum makes the three weights add up to 1; the weight of
        // a is implied by starting from a.
        RwReal inv = 1.0f / (va + vb + vc);
        RwReal v = vb * inv, w = vc * inv;
        nearest = {a.x + ab.x * v + ac.x * w, a.y + ab.y * v + ac.y * w, a.z + ab.z * v + ac.z * w};
    }
    RwV3d d = Sub(q->centre, nearest);
    RwReal d2n = Dot(d, d);
    // A nearest point exactly at the radius still counts. With radius zero only a centre on the
    // triangle passes, and the distance is then set to 0 because the division would be 0 / 0.
    if (!(d2n <= q->radius2))
        return FALSE;
    *distance = q->radius > 0.0f ? sqrtf(d2n) / q->radius : 0.0f;
    return TRUE;
}

// Whether the triangle lies wholly beyond one face of the primitive's box.
static RwBool OutsideBox(const RwBBox &box, const RwV3d &a, const RwV3d &b, const RwV3d &c)
{
    // All three corners must be strictly beyond the same face, so a triangle touching the box is
    // kept. A slanting triangle can pass here and still miss the box; the exact test settles that.
    return (a.x < box.inf.x && b.x < box.inf.x && c.x < box.inf.x) || (a.x > box.sup.x && b.x > box.sup.x && c.x > box.sup.x) ||
           (a.z < box.inf.z && b.z < box.inf.z && c.z < box.inf.z) || (a.z > box.sup.z && b.z > box.sup.z && c.z > box.sup.z) ||
           (a.y < box.inf.y && b.y < box.inf.y && c.y < box.inf.y) || (a.y > box.sup.y && b.y > box.sup.y && c.y > box.sup.y);
}

// The exact test; on a hit the triangle record is filled.
static RwBool TestTriangle(const Query *q, RwV3d *a, RwV3d *b, RwV3d *c, RwInt32 index, RpCollisionTriangle *out,
                           RwReal *distance)
{
    // The cheap box test comes first. It is needed even after a collision tree, whose candidates
    // are not tested exactly.
    if (OutsideBox(q->box, *a, *b, *c))
        return FALSE;
    if (!(q->line ? LineTriangle(q, *a, *b, *c, distance) : SphereTriangle(q, *a, *b, *c, distance)))
        return FALSE;
    RwV3d n = Cross(Sub(*b, *a), Sub(*c, *a));
    RwReal length = sqrtf(Dot(n, n));
    // A triangle without area gets a zero normal instead of a division by zero. The normal follows
    // the corner order and is not turned towards the query.
    RwReal k = length > 0.0f ? 1.0f / length : 0.0f;
    out->normal = {n.x * k, n.y * k, n.z * k};
    out->point = *a;
    out->index = index;
    out->vertices[0] = a;
    out->vertices[1] = b;
    out->vertices[2] = c;
    return TRUE;
}

// ---- worlds ----

struct SectorVisit {
    const Query *query;
    RpWorldSector *sector;
    RpIntersectionCallBackWorldTriangle callback;
    void *data;
    // Set when the callback ends the query; it carries the stop from one sector's triangles to the
    // walk over sectors.
    RwBool stopped;
};

static RwBool VisitSectorTriangle(RwInt32 index, void *data)
{
    SectorVisit *v = (SectorVisit *)data;
    RpWorldSector *s = v->sector;
    // Indices out of range are skipped with TRUE, so one bad triangle or vertex number does not
    // end the query for the rest.
    if (index < 0 || index >= s->numTriangles)
        return TRUE;
    const RwUInt16 *t = s->triangles[index].vertIndex;
    if (t[0] >= s->numVertices || t[1] >= s->numVertices || t[2] >= s->numVertices)
        return TRUE;
    RpCollisionTriangle triangle;
    RwReal distance;
    if (!TestTriangle(v->query, &s->vertices[t[0]], &s->vertices[t[1]], &s->vertices[t[2]], index, &triangle, &distance))
        return TRUE;
    if (v->callback(v->query->intersection, s, &triangle, distance, v->data))
        return TRUE;
    v->stopped = TRUE;
    return FALSE;
}

RpWorld *RpCollisionWorldForAllIntersections(RpWorld *world, RpIntersection *intersection,
                                             RpIntersectionCallBackWorldTriangle callback, void *data)
{
    Query q;
    if (!world || !intersection || !callback || !QueryPrepare(&q, intersection))
        return nullptr;
    SectorVisit visit = {&q, nullptr, callback, data, FALSE};
    // each plane sector is reached once, so the stack holds at most one more
    // sector than there are planes
    KitWalkStack stack;
    KitWalkStackInit(&stack, (size_t)world->numPlaneSectors + 2);
    // go turns 0 when there is no root, a push fails or the callback stops the query; each of
    // these ends the walk through the same cleanup.
    RwBool go = world->rootSector && KitWalkStackPush(&stack, (uintptr_t)world->rootSector);
    while (go && stack.top) {
        RpSector *sector = (RpSector *)stack.items[--stack.top];
        // For a plane sector the type is also the axis it splits, which is why it is passed to
        // KitAxisValue below.
        if (sector->type != rpSECTORATOMIC) {
            const RpPlaneSector *p = (const RpPlaneSector *)sector;
            // The right side is pushed first so that the left is popped and visited first. The two
            // sides may overlap: with leftValue 10 and rightValue 8, a box from 9 to 12 on the
            // axis enters both, while one from 11 to 12 enters only the right.
            if (p->rightSubTree && !(KitAxisValue(&q.box.sup, p->type) < p->rightValue))
                go = KitWalkStackPush(&stack, (uintptr_t)p->rightSubTree);
            if (go && p->leftSubTree && !(KitAxisValue(&q.box.inf, p->type) > p->leftValue))
                go = KitWalkStackPush(&stack, (uintptr_t)p->leftSubTree);
            continue;
        }
        RpWorldSector *s = (RpWorldSector *)sector;
        if (!s->triangles || !s->vertices)
            continue;
        visit.sector = s;
        if (s->collision) {
            RpCollisionTreeForAllBoxTriangles(s->collision, &q.box, VisitSectorTriangle, &visit);
        } else {
            for (RwInt32 i = 0; !visit.stopped && i < s->numTriangles; i++)
                VisitSectorTriangle(i, &visit);
        }
        go = !visit.stopped;
    }
    KitWalkStackFree(&stack);
    return world;
}

// ---- atomics ----

struct AtomicVisit {
    // Unlike SectorVisit this needs no stopped flag: one geometry is a single walk, so the
    // visitor's return value is enough.
    const Query *query;
    const RpGeometry *geometry;
    const RwV3d *vertices;
    const RwMatrix *ltm;
    RpIntersectionCallBackGeometryTriangle callback;
    void *data;
};

static RwBool VisitGeometryTriangle(RwInt32 index, void *data)
{
    AtomicVisit *v = (AtomicVisit *)data;
    const RpGeometry *g = v->geometry;
    if (index < 0 || index >= g->numTriangles)
        return TRUE;
    const RwUInt16 *t = g->triangles[index].vertIndex;
    if (t[0] >= g->numVertices || t[1] >= g->numVertices || t[2] >= g->numVertices)
        return TRUE;
    // The corners are moved into the world rather than the query into the geometry, because a
    // scaling matrix would distort a sphere and its distances.
    RwV3d placed[3];
    for (RwInt32 k = 0; k < 3; k++)
        RwV3dTransformPoint(&placed[k], &v->vertices[t[k]], v->ltm);
    RpCollisionTriangle triangle;
    RwReal distance;
    if (!TestTriangle(v->query, &placed[0], &placed[1], &placed[2], index, &triangle, &distance))
        return TRUE;
    return v->callback(v->query->intersection, &triangle, distance, v->data) != nullptr;
}

// The box in the geometry's own space that holds the world box.
static RwBool LocalBox(const RwBBox *box, const RwMatrix *ltm, RwBBox *out)
{
    RwMatrix inverse;
    // A matrix without an inverse gives 0, and the caller then tests every triangle instead of
    // using the tree.
    if (!RwMatrixInvert(&inverse, ltm))
        return FALSE;
    // The bits of i choose the corner: 5 takes sup.x, inf.y and sup.z. All eight are needed, since
    // after a rotation any of them may be the extreme one. The result can be larger than the
    // turned box, which only adds candidates.
    for (RwInt32 i = 0; i < 8; i++) {
        RwV3d corner = {(i & 1) ? box->sup.x : box->inf.x, (i & 2) ? box->sup.y : box->inf.y,
                        (i & 4) ? box->sup.z : box->inf.z};
        RwV3d p;
        RwV3dTransformPoint(&p, &corner, &inverse);
        if (i == 0) {
            out->inf = out->sup = p;
            continue;
        }
        out->inf = {Min(out->inf.x, p.x), Min(out->inf.y, p.y), Min(out->inf.z, p.z)};
        out->sup = {Max(out->sup.x, p.x), Max(out->sup.y, p.y), Max(out->sup.z, p.z)};
    }
    return TRUE;
}

RpAtomic *RpAtomicForAllIntersections(RpAtomic *atomic, RpIntersection *intersection,
                                      RpIntersectionCallBackGeometryTriangle callback, void *data)
{
    Query q;
    if (!atomic || !intersection || !callback || !QueryPrepare(&q, intersection))
        return nullptr;
    const RpGeometry *g = atomic->geometry;
    // A geometry with nothing to test is not an error: the query simply meets no triangle.
    if (!g || !g->triangles || !g->morphTarget || !g->morphTarget[0].verts)
        return atomic;
    // Declared at this level because ltm may point to it until the walk is over. An atomic without
    // a frame is tested where its vertices stand.
    RwMatrix identity;
    const RwMatrix *ltm = atomic->frame ? RwFrameGetLTM(atomic->frame) : RwMatrixSetIdentity(&identity);
    AtomicVisit visit = {&q, g, g->morphTarget[0].verts, ltm, callback, data};
    RwBBox local;
    // The tree is searched with the local box, while TestTriangle goes on using the world box in
    // q.
    if (g->collision && LocalBox(&q.box, ltm, &local)) {
        RpCollisionTreeForAllBoxTriangles(g->collision, &local, VisitGeometryTriangle, &visit);
    } else {
        for (RwInt32 i = 0; i < g->numTriangles; i++)
            if (!VisitGeometryTriangle(i, &visit))
                break;
    }
    return atomic;
}
