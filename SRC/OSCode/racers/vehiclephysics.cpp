// vehiclephysics.cpp -- the karts' rigid-body step and their contacts with
// the course and with each other.
#include "vehiclephysics.h"

#include "grid.h"
#include "base/racers.h"
#include "vehicle.h"
#include "vehiclecontrols.h"
#include "vehicleupdate.h"
#include "views.h"
#include "course/course.h"
#include "course/laps.h"
#include "powerups/power.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "plat.h"

#include <math.h>
#include <string.h>

// Moves the karts in sub-steps of at most 25 ticks and corrects each trial pose against the course
// and the other karts. VehiclePhysicsUpdate runs timers, controls and speeds per chunk, then
// VehiclePhysicsStep integrates the pose at currentSlot into otherSlot, settles the wheels, tests
// the body points and then the other karts, and swaps the slots only when no test asks for a redo.
// Gathering, wheel matching and contact tests share one triangle list and the static scratch
// below, which hold a single kart at a time, so one kart's calls must finish in order before the
// next begins. VehiclePostPhysics then carries the poses to the frames, race clocks, track
// positions and views.
ContactTriangle ContactTriangleStore[CONTACT_TRIANGLES_MAX];
ContactTriangleList VehicleContactTriangles = {ContactTriangleStore, 0};
// Both gravity values are set by PhysicsUpdateBegin: the course's gravity over 360, and 3000
// divided by that result.
float PhysicsGravity;
float PhysicsGravityInverse;
// Goes up once per VehiclePhysicsStep and is held at 0 while the racers are frozen. Its low three
// bits pick the racer whose matrix is made orthonormal again.
uint32_t VehicleStepCounter;

// scratch of the kart being stepped
static float WorldOrigin[3];
// The wheels' places in the trial pose, at body height 0. VehicleGatherContacts must fill them and
// clear the match flags before VehicleWheelsOnTriangles reads them.
static float WorldWheelPoints[VEHICLE_WHEELS][3];
static int WheelMatched[VEHICLE_WHEELS];
static int WheelMatchCount;
// Shared by all karts, so the message in VehicleKeepFinite is printed once and later recoveries
// are silent.
static int NonFiniteLogged;

// ---------------------------------------------------------------- vectors

static inline float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
static inline void Sub(float out[3], const float a[3], const float b[3])
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
static inline void Cross(float out[3], const float a[3], const float b[3])
{
    // All three products are formed before the first write, so out may be the same array as a or
    // b.
    float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
static inline float Length(const float v[3]) { return RwV3dLength((const RwV3d *)v); }
// The kit's normalisation: a zero (or non-finite) vector stays zero.
static inline float Unit(float out[3], const float in[3]) { return RwV3dNormalize((RwV3d *)out, (const RwV3d *)in); }
static inline void AddScaled(float out[3], const float v[3], float s)
{
    out[0] += v[0] * s;
    out[1] += v[1] * s;
    out[2] += v[2] * s;
}
static inline void Scale(float v[3], float s)
{
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
}
static inline const float *Pos(const RwMatrix *m) { return &m->pos.x; }
static inline void TransformPoint(float out[3], const RwMatrix *m, const float p[3])
{
    RwV3dTransformPoints((RwV3d *)out, (const RwV3d *)p, 1, m);
}
static inline void TransformVector(float out[3], const RwMatrix *m, const float v[3])
{
    RwV3dTransformVectors((RwV3d *)out, (const RwV3d *)v, 1, m);
}
static inline int Finite3(const float v[3]) { return isfinite(v[0]) && isfinite(v[1]) && isfinite(v[2]); }

// 1 when p lies inside the triangle's three edges (seen along its normal).
static int InsideEdges(const float p[3], const float a[3], const float b[3], const float c[3], const float n[3])
{
    float e[3], m[3], d[3];
    const float *from[3] = {a, b, c}, *to[3] = {b, c, a};
    for (int i = 0; i < 3; i++) {
        Sub(e, to[i], from[i]);
        // The normal crossed with an edge points into the triangle when the corners run
        // counter-clockwise about n. A negative dot product is therefore outside, and a point
        // exactly on an edge counts as inside. Height above the plane plays no part, so callers
        // test the distance themselves.
        Cross(m, n, e);
        Sub(d, p, from[i]);
        if (Dot(d, m) < 0.0f)
            return 0;
    }
    return 1;
}

// A racer whose kart was never loaded has no frame and is not stepped.
static int VehicleHasModel(const Vehicle *v) { return v->rootFrame && v->poseMatrices[0] && v->poseMatrices[1]; }

// Picks the current route's entry from one of the course's per-route world tables. Null means no
// course, a route out of range or an empty entry, and callers must check for it.
static RpWorld *RouteWorld(RpWorld *const worlds[COURSE_MAX_ROUTES])
{
    if (!CurrentCourse || CurrentCourse->route < 0 || CurrentCourse->route >= COURSE_MAX_ROUTES)
        return nullptr;
    return worlds[CurrentCourse->route];
}

// Unit normal of (b - a) x (c - a), so the order of the points decides which way it faces. When
// the points lie on a line or the length is not finite, out is left untouched; callers preload it
// with a usable normal for that case.
void PlaneNormalOfPoints(const float a[3], const float b[3], const float c[3], float out[3])
{
    float ab[3], ac[3], n[3];
    Sub(ab, a, b);
    Sub(ac, a, c);
    Cross(n, ab, ac);
    float len = Length(n);
    if (len != 0.0f && isfinite(len)) {
        out[0] = n[0] / len;
        out[1] = n[1] / len;
        out[2] = n[2] / len;
    }
}

// ---------------------------------------------------------------- triangle gathering

RpCollisionTriangle *ContactTriangleAppend(ContactTriangleList *list, RpWorldSector *sector,
                                           RpCollisionTriangle *triangle)
{
    // A null return ends a RenderWare intersection query, so once the list is full the remaining
    // triangles of the sphere are not seen.
    if (list->count >= CONTACT_TRIANGLES_MAX)
        return nullptr;   // the store is full: end the query
    ContactTriangle *t = &list->triangles[list->count++];
    // Copies the corner positions, because the list is read after the query has ended.
    for (int k = 0; k < 3; k++)
        memcpy(t->vertices[k], triangle->vertices[k], sizeof(t->vertices[k]));
    memcpy(t->normal, &triangle->normal, sizeof(t->normal));
    // Defaults for a triangle whose material cannot be found. VehicleTestContacts and
    // VehicleGatherContacts both read index -1 as no surface, so such a triangle carries no wheel
    // and makes no body contact.
    t->materialIndex = -1;
    t->material = nullptr;
    t->colour = 0;
    RpWorld *world = sector ? sector->world : nullptr;
    if (world && triangle->index >= 0 && triangle->index < sector->numTriangles) {
        // A sector's triangles hold indices relative to its own window into the world's material
        // list. The window base must be added before indexing that list: base 12 and matIndex 3
        // give material 15.
        int index = sector->matListWindowBase + sector->triangles[triangle->index].matIndex;
        if (index >= 0 && index < world->matList.numMaterials) {
            t->materialIndex = index;
            t->material = world->matList.materials[index];
            if (t->material) {
                const RwRGBA &c = t->material->color;
                t->colour = CONTACT_COLOUR(c.red, c.green, c.blue, c.alpha);
            }
        }
    }
    return triangle;
}

RpCollisionTriangle *VehicleWorldTriangleCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                                  RwReal, void *)
{
    return ContactTriangleAppend(&VehicleContactTriangles, sector, triangle);
}

// The route's invisible world: the sector knows its own world's materials.
RpCollisionTriangle *VehicleRouteTriangleCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                                  RwReal, void *)
{
    return ContactTriangleAppend(&VehicleContactTriangles, sector, triangle);
}

// Looks for the hoppy-world triangle under the kart's origin. Returning the triangle moves the
// query on to the next one; null ends it, so the first triangle that passes the tests decides. It
// relies on WorldOrigin and upNormal already being set for this pose.
RpCollisionTriangle *VehicleGroundTriangleCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                                   RwReal, void *data)
{
    Vehicle *v = (Vehicle *)data;
    const float *n = &triangle->normal.x;
    const float *a = &triangle->vertices[0]->x, *b = &triangle->vertices[1]->x, *c = &triangle->vertices[2]->x;
    float rel[3];
    Sub(rel, WorldOrigin, &triangle->point.x);
    float d = Dot(n, rel);
    // The origin must lie over the triangle and within 0.25 of its plane, and the triangle must
    // lean less than 60 degrees from the kart's up direction (cosine above 0.5).
    if (!InsideEdges(WorldOrigin, a, b, c, n) || d < -0.25f || d >= 0.25f || Dot(n, v->upNormal) <= 0.5f)
        return triangle;
    // While the cooldown runs, the recorded hop surface stays as it was and no second boost can be
    // added.
    if (v->hopCooldown != 0)
        return nullptr;
    RpWorld *world = sector ? sector->world : nullptr;
    v->hopSurfaceMaterial = -1;
    v->hopSurfaceColour = 0;
    if (world && triangle->index >= 0 && triangle->index < sector->numTriangles) {
        int index = sector->matListWindowBase + sector->triangles[triangle->index].matIndex;
        if (index >= 0 && index < world->matList.numMaterials && world->matList.materials[index]) {
            const RwRGBA &col = world->matList.materials[index]->color;
            v->hopSurfaceMaterial = index;
            v->hopSurfaceColour = CONTACT_COLOUR(col.red, col.green, col.blue, col.alpha);
        }
    }
    // A hop needs the hop colour, all four wheels down and speed above 2500. It adds 2000 upward,
    // which is about 5.6 units a second (2000 / 360), and blocks another for 480 ticks.
    // VehiclePhysicsUpdate counts the cooldown down.
    if (v->hopSurfaceColour == HOP_COLOUR && v->wheelsOnGround == 4.0f && v->speed > 2500.0f) {
        v->velocity[1] += 2000.0f;
        v->hopCooldown = 480;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the sub-step's parts

void VehicleIntegrateMotion(Vehicle *vehicle, const RwMatrix *from, RwMatrix *to, float ticks, uint32_t stepCounter)
{
    // 3000 ticks make one second. Velocity is stored at 360 to one unit a second, hence the
    // 0.0027778 below: at velocity 3600, a 25-tick step moves 3600 / 120 / 360, about 0.083 units.
    // Angular velocity is in radians a second.
    float s = ticks / 3000.0f;
    float w[3] = {vehicle->angularVelocity[0] * s, vehicle->angularVelocity[1] * s, vehicle->angularVelocity[2] * s};
    // The result is built in a local copy, so from stays readable throughout even if to is the
    // same matrix.
    RwMatrix out = *from;
    const float *p = Pos(from);
    float *q = &out.pos.x;
    for (int k = 0; k < 3; k++)
        q[k] = p[k] + vehicle->velocity[k] * s * 0.0027778f;
    const RwV3d *rows[3] = {&from->right, &from->up, &from->at};
    RwV3d *outRows[3] = {&out.right, &out.up, &out.at};
    for (int r = 0; r < 3; r++) {
        float t[3];
        // First-order rotation: each axis gains w x axis. This stretches and skews the axes a
        // little every step, which is why they have to be made orthonormal from time to time.
        Cross(t, w, &rows[r]->x);
        outRows[r]->x = rows[r]->x + t[0];
        outRows[r]->y = rows[r]->y + t[1];
        outRows[r]->z = rows[r]->z + t[2];
    }
    *to = out;
    // Spreads the costly clean-up over the racers: each index from 0 to 7 gets it once in eight
    // steps. It depends on racerIndex, which VehiclePhysicsUpdate sets before the sub-steps.
    if ((stepCounter & 7) == (uint32_t)vehicle->racerIndex)
        RwMatrixOrthoNormalize(to, to);
}

// Gives each wheel the first triangle in list order that it fits; later triangles cannot replace
// that match. The match flags and WheelMatchCount carry over between calls and must be reset by
// the caller.
void VehicleWheelsOnTriangles(Vehicle *vehicle, const ContactTriangleList *list)
{
    for (int i = 0; i < list->count && WheelMatchCount < VEHICLE_WHEELS; i++) {
        const ContactTriangle *t = &list->triangles[i];
        // Skips triangles marked as having no collision and those 60 degrees or more from the
        // kart's up direction, so walls beside the kart do not count as ground.
        if (t->colour == NO_COLLISION_COLOUR || Dot(t->normal, vehicle->upNormal) <= 0.5f)
            continue;
        for (int k = 0; k < VEHICLE_WHEELS; k++) {
            if (WheelMatched[k])
                continue;
            const float *p = WorldWheelPoints[k];
            if (!InsideEdges(p, t->vertices[0], t->vertices[1], t->vertices[2], t->normal))
                continue;
            float rel[3];
            Sub(rel, p, t->vertices[2]);
            float h = Dot(rel, t->normal);
            // h is the signed height over the plane, negative when the wheel has sunk in. Outside
            // the 0.25 band the triangle belongs to another level, such as a bridge above or a
            // road below.
            if (h < -0.25f || h >= 0.25f)
                continue;
            WheelRecord *w = &vehicle->wheels[k];
            memcpy(w->groundNormal, t->normal, sizeof(w->groundNormal));
            w->groundDistance = h;
            w->surfaceMaterial = t->materialIndex;
            w->surfaceColour = t->colour;
            WheelMatched[k] = 1;
            if (++WheelMatchCount == VEHICLE_WHEELS)
                return;
        }
    }
}

// Settles the trial pose on the ground: gathers nearby triangles, finds the ground under each
// wheel, updates the contact states, then shifts and turns the pose to fit. It edits the matrix at
// otherSlot in place, so VehicleIntegrateMotion must have filled that first. A redo of the step
// runs it again with the contact states the first attempt left.
void VehicleGatherContacts(Vehicle *vehicle)
{
    RwMatrix *m = vehicle->poseMatrices[vehicle->otherSlot];
    // The count from before this pass, since nothing here rewrites wheelsOnGround. It decides
    // below whether a tiny tilt is still corrected.
    int before = (int)vehicle->wheelsOnGround;
    float base[VEHICLE_WHEELS][3];
    for (int k = 0; k < VEHICLE_WHEELS; k++) {
        WheelRecord *w = &vehicle->wheels[k];
        WheelMatched[k] = 0;
        // Material -1 and distance 10 stand for no ground found. The wheel's normal and colour are
        // not cleared, so they may only be trusted when the material is set.
        w->surfaceMaterial = -1;
        w->groundDistance = 10.0f;
        base[k][0] = w->restPosition[0] * 0.2778f;
        base[k][1] = 0.0f;
        base[k][2] = w->restPosition[2] * 0.2778f;
    }
    WheelMatchCount = 0;
    static const float zero[3] = {0.0f, 0.0f, 0.0f};
    TransformPoint(WorldOrigin, m, zero);
    for (int k = 0; k < VEHICLE_WHEELS; k++)
        TransformPoint(WorldWheelPoints[k], m, base[k]);
    // Needed before any matching, because both ground tests compare triangle normals with it. If
    // the three points are degenerate, the previous up direction stays in force.
    PlaneNormalOfPoints(WorldWheelPoints[0], WorldWheelPoints[2], WorldWheelPoints[3], vehicle->upNormal);

    VehicleContactTriangles.count = 0;
    RpIntersection query;
    query.type = rpINTERSECTSPHERE;
    query.t.sphere.center = m->pos;
    query.t.sphere.radius = vehicle->bodyRadius;
    // The route's invisible world replaces the visible course world when there is one; the two are
    // not both searched. With neither, the list stays empty and the kart has no contacts.
    RpWorld *route = CurrentCourse ? RouteWorld(CurrentCourse->invisibleWorlds) : nullptr;
    if (route)
        RpCollisionWorldForAllIntersections(route, &query, VehicleRouteTriangleCallback, vehicle);
    else if (CurrentCourse && CurrentCourse->world)
        RpCollisionWorldForAllIntersections(CurrentCourse->world, &query, VehicleWorldTriangleCallback, vehicle);

    // Classes below 128 get no wheel contact: their states are cleared and the distances stay at
    // 10, so the pose correction below does nothing. Their body points are still tested later.
    if (vehicle->vehicleClass >= 128.0f) {
        VehicleWheelsOnTriangles(vehicle, &VehicleContactTriangles);
        RpWorld *hoppy = CurrentCourse ? RouteWorld(CurrentCourse->hoppyWorlds) : nullptr;
        if (hoppy) {
            RpIntersection hop;
            hop.type = rpINTERSECTSPHERE;
            hop.t.sphere.center = m->pos;
            hop.t.sphere.radius = vehicle->wheelRadius;
            RpCollisionWorldForAllIntersections(hoppy, &hop, VehicleGroundTriangleCallback, vehicle);
        }
    } else {
        for (WheelRecord &w : vehicle->wheels)
            w.contactState = 0;
    }

    // Counts wheels already in contact that have risen by 0.02 or more, and those pressed in by
    // 0.005 or more. Wheels are only let go for height when some have risen and none is pressed
    // in, so a kart rocking on uneven ground keeps its grip.
    int up = 0, down = 0;
    for (const WheelRecord &w : vehicle->wheels) {
        if (w.contactState == 1 && w.groundDistance >= 0.02f)
            up++;
        if (w.contactState == 1 && w.groundDistance <= -0.005f)
            down++;
    }
    int lifted = up > 0 && down == 0;
    float offsets[VEHICLE_WHEELS][3] = {}, ground[VEHICLE_WHEELS][3] = {};
    for (int k = 0; k < VEHICLE_WHEELS; k++) {
        WheelRecord *w = &vehicle->wheels[k];
        float g = w->groundDistance;
        // Contact takes two passes. A free wheel at or below the ground becomes 2, and on the next
        // pass 2 becomes 1 if ground is still found. Only state 1 moves the pose. A wheel at -0.01
        // is thus noted in one pass and lifted out in the next.
        if (w->contactState != 0)
            w->contactState = ((g > 0.02f && lifted) || w->surfaceMaterial == -1) ? 0 : 1;
        else if (g > -2.0f && g <= 0.0f)
            w->contactState = 2;
        if (w->contactState != 0) {
            for (int i = 0; i < 3; i++) {
                offsets[k][i] = w->groundNormal[i] * g;
                // Stepping back along the normal by the wheel's height gives the point on the
                // ground plane beneath it. These feet, not the wheels, define the plane the kart
                // is turned to.
                ground[k][i] = WorldWheelPoints[k][i] - offsets[k][i];
            }
        }
    }

    int n = 0, missing = -1;
    float mean[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < VEHICLE_WHEELS; k++) {
        if (vehicle->wheels[k].contactState == 1) {
            n++;
            AddScaled(mean, offsets[k], 1.0f);
        } else {
            missing = k;
        }
    }
    if (n > 0) {
        float *pos = &m->pos.x;
        // Moves the pose by the mean offset of the wheels in contact. With four wheels at -0.04,
        // -0.04, 0 and 0 the sum is -0.08, so the kart rises by 0.02.
        for (int i = 0; i < 3; i++)
            pos[i] -= mean[i] / (float)n;
        float normal[3] = {vehicle->upNormal[0], vehicle->upNormal[1], vehicle->upNormal[2]};
        // With three wheels down the fourth is taken as down too, borrowing ground data from its
        // pair (0 with 1, 2 with 3). The plane comes from the three real feet only.
        if (n == 3) {
            WheelRecord *w = &vehicle->wheels[missing], *partner = &vehicle->wheels[missing ^ 1];
            w->contactState = 1;
            memcpy(w->groundNormal, partner->groundNormal, sizeof(w->groundNormal));
            w->groundDistance = partner->groundDistance;
            w->surfaceMaterial = partner->surfaceMaterial;
            // Indexed by the missing wheel. The point order is chosen so the normal faces the same
            // way as upNormal; swapping two entries would turn the kart over.
            static const int order[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 3, 1}, {0, 2, 1}};
            const int *o = order[missing];
            PlaneNormalOfPoints(ground[o[0]], ground[o[1]], ground[o[2]], normal);
        } else if (n == 4) {
            // Four feet need not share a plane, so the normals of two triangles are averaged. Both
            // start as upNormal, the fallback when a triangle is degenerate.
            float n1[3] = {normal[0], normal[1], normal[2]}, n2[3] = {normal[0], normal[1], normal[2]};
            PlaneNormalOfPoints(ground[0], ground[2], ground[1], n1);
            PlaneNormalOfPoints(ground[1], ground[2], ground[3], n2);
            for (int i = 0; i < 3; i++)
                normal[i] = (n1[i] + n2[i]) * 0.5f;
        }
        // One or two wheels do not fix a plane, so the kart is then only shifted, not turned.
        if (n >= 3) {
            float axis[3];
            Cross(axis, vehicle->upNormal, normal);
            float c = Dot(vehicle->upNormal, normal);
            // a zero axis (the normals parallel) has no rotation to make
            if ((c < 0.9999f || before < 3) && Length(axis) >= 1e-6f) {
                // Rounding can carry the cosine past 1 in size, where acosf would return NaN and
                // spoil the whole pose.
                if (c > 1.0f)
                    c = 1.0f;
                if (c < -1.0f)
                    c = -1.0f;
                RwMatrix turn;
                RwMatrixSetIdentity(&turn);
                // Post-concatenation turns the matrix about the world origin, which would also
                // swing the position. Saving and restoring it makes the kart turn in place.
                RwV3d keep = m->pos;
                RwMatrixRotate(&turn, (const RwV3d *)axis, acosf(c) * 57.29578f, rwCOMBINEREPLACE);
                RwMatrixTransform(m, &turn, rwCOMBINEPOSTCONCAT);
                m->pos = keep;
            }
        }
    }

    for (WheelRecord &w : vehicle->wheels) {
        // Triangles were matched against the kart's own tilt, so a tilted kart can have its wheels
        // on a near-wall. Ground steeper than 60 degrees in world terms is let go here, and each
        // such wheel pushes the kart away along the normal.
        if (w.contactState == 1 && w.groundNormal[1] < 0.5f) {
            w.contactState = 0;
            AddScaled(vehicle->velocity, w.groundNormal, 1000.0f);
        }
    }
}

// Points 8 to 11 are left out of the tests while all four wheels are down.
static int ContactCount(const Vehicle *v) { return v->wheelsOnGround == 4.0f ? 8 : 12; }

// Tests the body points against the gathered triangles and records speed, normal and lever for
// each one moving into a surface. A later triangle overwrites an earlier one for the same point.
// VehicleTestContacts must have refreshed the world points and cleared the contacts first.
void VehicleTestContactPoints(Vehicle *vehicle, const ContactTriangleList *list)
{
    const RwMatrix *m = vehicle->poseMatrices[vehicle->otherSlot];
    int count = ContactCount(vehicle);
    float wlen = Length(vehicle->angularVelocity);
    for (int i = 0; i < list->count; i++) {
        const ContactTriangle *t = &list->triangles[i];
        if (t->colour == NO_COLLISION_COLOUR)
            continue;
        const float *n = t->normal, *a = t->vertices[0];
        for (int j = 0; j < count; j++) {
            // Points 0 to 3 go with the wheels. A wheel in contact is already handled by the pose
            // correction, and a second response would push it twice.
            if (j < 4 && vehicle->wheels[j].contactState != 0)
                continue;
            const float *p = vehicle->worldContactPoints[j];
            float rel[3];
            Sub(rel, p, a);
            float d = Dot(rel, n);
            if (d >= 0.0f || d < -0.25f || !InsideEdges(p, t->vertices[0], t->vertices[1], t->vertices[2], n))
                continue;
            // The partner point must be on the front of the plane, so only a surface the kart
            // straddles counts and a kart wholly behind a wall is not pushed. The pairs are 0 with
            // 11 and 3 with 8, then 4 with 11 and 7 with 8, and the reverse.
            int opposite = j < 4 ? 11 - j : 15 - j;
            Sub(rel, vehicle->worldContactPoints[opposite], a);
            if (Dot(rel, n) < 0.0f)
                continue;
            ContactPoint *c = &vehicle->contacts[j];
            c->depth = -d;
            float lever[3];
            Sub(lever, vehicle->localContactPoints[j], vehicle->centreOfGravity);
            Scale(lever, 3.6f);
            TransformVector(c->worldLever, m, lever);
            float u[3] = {0.0f, 0.0f, 0.0f};
            if (wlen > 0.0001f) {
                // The velocity from spin is at right angles to the lever, so the lever is turned
                // 90 degrees about the spin axis and rescaled. With spin 0.5 and leverLength 7.2
                // it is 0.5 * 360 * 7.2 / 3.6 = 360, in the same units as velocity.
                RwMatrix turn;
                RwMatrixSetIdentity(&turn);
                RwMatrixRotate(&turn, (const RwV3d *)vehicle->angularVelocity, 90.0f, rwCOMBINEREPLACE);
                TransformVector(u, &turn, c->worldLever);
                Unit(u, u);
                Scale(u, wlen * 360.0f * c->leverLength / 3.6f);
            }
            float pv[3] = {vehicle->velocity[0] + u[0], vehicle->velocity[1] + u[1], vehicle->velocity[2] + u[2]};
            float len = Length(pv);
            if (len > 0.0001f) {
                Unit(c->velocityDirection, pv);
            } else {
                len = 0.0f;
                memcpy(c->velocityDirection, pv, sizeof(pv));
            }
            float cosine = Dot(c->velocityDirection, n);
            if (cosine < -1.0f)
                cosine = -1.0f;
            // Only a point moving into the surface becomes a contact; one sliding along or leaving
            // keeps its depth but no material. approachSpeed is therefore negative, and
            // VehicleResolveContacts flips its sign.
            if (cosine < 0.0f) {
                c->approachSpeed = cosine * len;
                memcpy(c->normal, n, sizeof(c->normal));
                c->planeDistance = d;
                c->materialIndex = t->materialIndex;
            }
        }
    }
}

// Refreshes the points of the trial pose, tests them, and returns 1 if the sub-step should be
// redone. touchingContacts is counted here and is the divisor VehicleResolveContacts uses, so the
// two must run as a pair.
int VehicleTestContacts(Vehicle *vehicle)
{
    const RwMatrix *m = vehicle->poseMatrices[vehicle->otherSlot];
    int count = ContactCount(vehicle);
    for (ContactPoint &c : vehicle->contacts) {
        c.materialIndex = -1;
        // Saved before clearing, so that a redo compares against the depth of the first attempt.
        c.previousDepth = c.depth;
        c.depth = 0.0f;
    }
    RwV3dTransformPoints((RwV3d *)vehicle->worldContactPoints, (const RwV3d *)vehicle->localContactPoints,
                         RACER_CONTACT_POINTS, m);
    VehicleTestContactPoints(vehicle, &VehicleContactTriangles);
    int touching = 0, failed = 0;
    for (int j = 0; j < count; j++) {
        ContactPoint *c = &vehicle->contacts[j];
        if (c->materialIndex == -1)
            continue;
        touching++;
        // A contact fails the step only when it is no shallower than before. A new touch always
        // fails, since its previous depth is 0; going from 0.05 to 0.03 passes, so a kart already
        // working its way out is let through.
        if (!failed && c->depth >= c->previousDepth && (vehicle->vehicleClass >= 128.0f || j < 8)) {
            vehicle->bumpSound = 1;
            vehicle->aiDriver.bumpTicks = 8;
            failed = 1;
        }
    }
    vehicle->touchingContacts = touching;
    return failed;
}

void VehicleResolveContacts(Vehicle *vehicle)
{
    // twice the clock time since the last response, never negative (the clock wraps)
    float dt = (ClockSeconds - vehicle->lastContactClock) * 2.0f;
    if (!(dt >= 0.0f))
        dt = 0.0f;
    if (dt > 3.0f)
        dt = 3.0f;
    // Contact adds two seconds per clock second while VehiclePhysicsUpdate drains one, a net gain
    // of about one. The cap of 3 keeps a single touch after a long gap from using up the reset
    // limit.
    vehicle->bodyContactSeconds += dt;
    vehicle->lastContactClock = ClockSeconds;

    // Three sums are kept: linear for the push if the kart is free to spin, full for the push if
    // it is not, and moments for the total turning effort regardless of direction. Their use is
    // settled after the loop.
    float linear[3] = {0, 0, 0}, full[3] = {0, 0, 0}, torque[3] = {0, 0, 0}, moments = 0.0f;
    for (int j = 0; j < RACER_CONTACT_POINTS; j++) {
        ContactPoint *c = &vehicle->contacts[j];
        if (c->materialIndex == -1)
            continue;
        if (j >= 4)
            vehicle->bodyHitTicks = 480;
        float m = -c->approachSpeed;
        float impulse[3] = {c->normal[0] * m, c->normal[1] * m, c->normal[2] * m};
        AddScaled(linear, impulse, 1.0f);
        AddScaled(full, impulse, 1.0f);
        // A fixed push of 360, one unit a second, along the normal parts the kart from the surface
        // even at a very slow approach.
        AddScaled(linear, c->normal, 360.0f);
        AddScaled(full, c->normal, 360.0f);
        if (j >= 4) {
            float r[3], radial[3], tangential[3], axis[3];
            Unit(r, c->worldLever);
            // Splits the impulse at a body point into a part along the lever and a part across it.
            // Only the part across turns the kart; wheel points 0 to 3 add no torque.
            float along = Dot(c->normal, r) * Length(impulse);
            radial[0] = r[0] * along;
            radial[1] = r[1] * along;
            radial[2] = r[2] * along;
            Sub(tangential, impulse, radial);
            Cross(axis, radial, tangential);
            if (Dot(c->worldLever, impulse) > 0.0f)
                Scale(axis, -1.0f);
            AddScaled(linear, radial, 1.0f);
            AddScaled(full, impulse, 1.0f);
            float moment = Length(tangential) * c->leverLength * 50.24f;
            moments += moment;
            if (Length(axis) > 0.0001f) {
                Unit(axis, axis);
                AddScaled(torque, axis, -moment);
            }
        }
    }
    // Averages over the contacts, so a flat hit on four points is not four times as strong as a
    // hit on one.
    if (vehicle->touchingContacts > 0) {
        float k = 1.0f / (float)vehicle->touchingContacts;
        Scale(linear, k);
        Scale(full, k);
        Scale(torque, k);
        moments *= k;
    }
    // e is the turning effort that cancelled out. One contact leaves about 0 and linear stands.
    // Two equal and opposite moments of 10 leave no torque, so e equals moments and linear becomes
    // full: the blocked spin goes into the push instead.
    float e = moments - Length(torque);
    if (e != 0.0f && moments != 0.0f) {
        for (int i = 0; i < 3; i++)
            linear[i] += (full[i] - linear[i]) * e / moments;
    }
    vehicle->activeThisStep = 1;
    AddScaled(vehicle->angularVelocity, torque, vehicle->inverseInertia * 0.0027778f * 8.0f);
    AddScaled(vehicle->velocity, linear, 1.0f);
    // Each response costs a tenth of the speed, and with three or more contacts a tenth of the
    // spin as well, so repeated hits die down.
    Scale(vehicle->velocity, 0.9f);
    if (vehicle->touchingContacts >= 3)
        Scale(vehicle->angularVelocity, 0.9f);
    if (vehicle->wheelsOnGround == 4.0f) {
        float u[3];
        Unit(u, vehicle->velocity);
        // This is the speed along the kart's up direction; a tenth of it is removed to damp
        // bouncing while all wheels are down.
        float along = Dot(vehicle->upNormal, u) * Length(vehicle->velocity);
        AddScaled(vehicle->velocity, vehicle->upNormal, -0.1f * along);
    }
}

// p over the footprint of X (its world points 4, 5, 7, 6)
static int OverFootprint(const Vehicle *x, const float p[3])
{
    // Goes round the corners as a loop; 4, 5, 6, 7 would cross over itself. Edge normals point
    // outward here, so a point on an edge is not over. Height is ignored, leaving the caller's
    // distance check to rule out karts far above.
    static const int order[4] = {4, 5, 7, 6};
    for (int e = 0; e < 4; e++) {
        const float *s = x->worldContactPoints[order[e]], *t = x->worldContactPoints[order[(e + 1) & 3]];
        float edge[3], normal[3], rel[3];
        Sub(edge, t, s);
        Cross(normal, x->upNormal, edge);
        Sub(rel, p, s);
        if (Dot(rel, normal) >= 0.0f)
            return 0;
    }
    return 1;
}

// Trades momentum between two karts whose footprints overlap and pushes them apart; returns 1 if
// the sub-step should be redone. Points 4 to 7 of both must be up to date, and both karts need
// poses.
int VehicleCollideVehicles(Vehicle *a, Vehicle *b, int, int tries)
{
    float centre[3] = {0, 0, 0};
    int count = 0;
    for (int j = 4; j < 8; j++) {
        if (OverFootprint(b, a->worldContactPoints[j])) {
            AddScaled(centre, a->worldContactPoints[j], 1.0f);
            count++;
        }
    }
    for (int j = 4; j < 8; j++) {
        if (OverFootprint(a, b->worldContactPoints[j])) {
            AddScaled(centre, b->worldContactPoints[j], 1.0f);
            count++;
        }
    }
    if (count == 0)
        return 0;
    Scale(centre, 1.0f / (float)count);
    float dA[3], dB[3];
    Sub(dA, Pos(VehicleCurrentPose(a)), centre);
    Sub(dB, Pos(VehicleCurrentPose(b)), centre);
    Unit(dA, dA);
    Unit(dB, dB);
    float pA[3] = {a->velocity[0] * a->mass, a->velocity[1] * a->mass, a->velocity[2] * a->mass};
    float pB[3] = {b->velocity[0] * b->mass, b->velocity[1] * b->mass, b->velocity[2] * b->mass};
    float la = Length(pA), lb = Length(pB), dot = Dot(pA, pB);
    float iA[3] = {0, 0, 0}, iB[3] = {0, 0, 0};
    if (la != 0.0f) {
        // t is the cosine between the momenta, and s the share of A's momentum that B already has
        // in that direction, held to -1..0. With 10 and 4 the same way, s is -0.4 and 6 passes to
        // B; the block for B clamps to -1 and passes nothing.
        float t = dot / la;
        if (lb != 0.0f)
            t /= lb;
        float s = -(t * lb / la);
        s = s < -1.0f ? -1.0f : (s > 0.0f ? 0.0f : s);
        AddScaled(iB, pA, 1.0f + s);
        AddScaled(iA, pA, -(1.0f + s));
    }
    if (lb != 0.0f) {
        float t = dot / lb;
        if (la != 0.0f)
            t /= la;
        float s = -(t * la / lb);
        s = s < -1.0f ? -1.0f : (s > 0.0f ? 0.0f : s);
        AddScaled(iA, pB, 1.0f + s);
        AddScaled(iB, pB, -(1.0f + s));
    }
    // Dividing by the combined mass brings the karts towards a common speed. With masses of 1 and
    // velocities 10 and 4, the 6 passed on changes each by 3, and both leave at 7 before the push
    // below.
    float total = a->mass + b->mass;
    if (total > 0.0f) {
        AddScaled(a->velocity, iA, 1.0f / total);
        AddScaled(b->velocity, iB, 1.0f / total);
    }
    AddScaled(a->velocity, dA, 360.0f);
    AddScaled(b->velocity, dB, 360.0f);
    // VehiclePhysicsUpdate skips the controls of both karts while this runs, so neither can steer
    // or drive straight back in for 480 ticks.
    a->controlLockTicks = b->controlLockTicks = 480;
    a->bumpSound = b->bumpSound = 2;
    a->bumpStrength = Length(iA);
    b->bumpStrength = Length(iB);
    // Only the first attempt may ask for a redo. Later ones still apply the response but let the
    // step be committed, so two karts locked together cannot hold each other still.
    return tries == 0;
}

// ---------------------------------------------------------------- the step

// After a committed sub-step: a pose or motion gone non-finite is put back
// to the other slot's pose, at rest.
static void VehicleKeepFinite(Vehicle *v)
{
    // Runs after the slot swap, so otherSlot is the pose the kart had before this sub-step.
    RwMatrix *m = VehicleCurrentPose(v);
    if (Finite3(&m->right.x) && Finite3(&m->up.x) && Finite3(&m->at.x) && Finite3(&m->pos.x) &&
        Finite3(v->velocity) && Finite3(v->angularVelocity))
        return;
    *m = *v->poseMatrices[v->otherSlot];
    memset(v->velocity, 0, sizeof(v->velocity));
    memset(v->angularVelocity, 0, sizeof(v->angularVelocity));
    if (!NonFiniteLogged) {
        NonFiniteLogged = 1;
        DebugPrintf("Vehicle %d: its motion went out of range; it is put back\n", v->racerIndex);
    }
}

void VehiclePhysicsStep(float ticks)
{
    VehicleStepCounter++;
    if (RacersFrozen)
        VehicleStepCounter = 0;
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        Vehicle *v = &Vehicles[i];
        if (!VehicleHasModel(v))
            continue;
        const RwMatrix *current = v->poseMatrices[v->currentSlot];
        RwMatrix *next = v->poseMatrices[v->otherSlot];
        if (RacersFrozen) {
            // held at the start: the kart may settle but not roll or turn
            v->velocity[0] = v->velocity[2] = 0.0f;
            memset(v->angularVelocity, 0, sizeof(v->angularVelocity));
        }
        if (v->resetState == 1 || v->resetState == 2)
            continue;
        // At most two attempts. Each starts again from the current pose but with the velocities
        // the last response left. If the second also fails, the pose is not committed and the kart
        // stays put for this sub-step, keeping its changed motion.
        int tries = 0, committed = 0;
        while (!committed && tries < 2) {
            int clean = 1;
            VehicleIntegrateMotion(v, current, next, ticks, VehicleStepCounter);
            if (v->aiDriver.bumpTicks != 0)
                v->aiDriver.bumpTicks--;
            VehicleGatherContacts(v);
            // A kart on the track with all wheels down skips the body tests when the route has an
            // AI world. Points 4 to 7 are still moved, because the kart-to-kart test needs them.
            if (v->wheelsOnGround == 4.0f && v->onTrack == 1 && CurrentCourse && RouteWorld(CurrentCourse->aiWorlds)) {
                RwV3dTransformPoints((RwV3d *)v->worldContactPoints[4], (const RwV3d *)v->localContactPoints[4], 4,
                                     next);
            } else {
                int failed = VehicleTestContacts(v);
                if (v->touchingContacts != 0) {
                    if (v->speed > 1000.0f)
                        SetControllerRumble(1, 10, 1, i);
                    VehicleResolveContacts(v);
                    if (failed) {
                        tries++;
                        clean = 0;
                    }
                }
            }
            // Starting at i + 1 handles each pair once per attempt. The collision call changes
            // both karts, so it stands last in the condition, behind the distance, ghost and grace
            // checks.
            for (int k = i + 1; k < racers; k++) {
                Vehicle *o = &Vehicles[k];
                if (!VehicleHasModel(o))
                    continue;
                float rel[3];
                Sub(rel, Pos(VehicleCurrentPose(v)), Pos(VehicleCurrentPose(o)));
                float r = 0.75f * (v->bodyRadius + o->bodyRadius);
                if (r * r > Dot(rel, rel) && !v->ghostFlag && !o->ghostFlag && v->resetGraceSeconds == 0.0f &&
                    VehicleCollideVehicles(v, o, k, tries)) {
                    tries++;
                    clean = 0;
                }
            }
            if (clean) {
                // The trial pose becomes current and the old one becomes the space for the next
                // trial. The pointers fetched above are stale from here on.
                v->otherSlot = v->currentSlot;
                v->currentSlot = (v->currentSlot + 1) & 1;
                committed = 1;
                VehicleKeepFinite(v);
            }
        }
    }
}

// Must run before anything reads the gravity values. The negated comparison also catches NaN, so a
// course without usable gravity gets the default and the division below never meets zero. Ticks
// beyond the cap are dropped, so a very long frame slows the game rather than adding sub-steps.
int PhysicsUpdateBegin(int ticks)
{
    float gravity = CurrentCourse ? CurrentCourse->gravity : 0.0f;
    if (!(gravity > 0.0f) || !isfinite(gravity))
        gravity = (float)PHYSICS_GRAVITY_DEFAULT;
    PhysicsGravity = gravity * 0.0027778f;
    PhysicsGravityInverse = 3000.0f / PhysicsGravity;
    return ticks > PHYSICS_TICKS_MAX ? PHYSICS_TICKS_MAX : ticks;
}

// Runs a whole frame of kart physics, or returns 0 when racer 0 is on foot or no time has passed.
// 120 ticks become chunks of 50, 50 and 20, stepped as 25, 25, 25, 25 and 20.
int VehiclePhysicsUpdate(int ticks)
{
    if (!Ants[0].inVehicle || ticks <= 0)
        return 0;
    ticks = PhysicsUpdateBegin(ticks);
    int racers = RacersInRace();
    while (ticks > 0) {
        int chunk = ticks < 50 ? ticks : 50;
        GhostUpdate();
        for (int i = 0; i < racers; i++) {
            Vehicle *v = &Vehicles[i];
            if (!VehicleHasModel(v))
                continue;
            if (v->hopCooldown)
                v->hopCooldown = v->hopCooldown > chunk ? v->hopCooldown - chunk : 0;
            if (v->bodyHitTicks)
                v->bodyHitTicks = v->bodyHitTicks > chunk ? v->bodyHitTicks - chunk : 0;
            // The chunk that brings the lock to 0 still skips the controls; they return in the
            // next one. A lock of 480 in chunks of 50 therefore lasts ten chunks.
            if (v->controlLockTicks)
                v->controlLockTicks = v->controlLockTicks > chunk ? v->controlLockTicks - chunk : 0;
            else
                VehicleApplyControls(i, (float)chunk, v);
        }
        for (int i = 0; i < racers; i++) {
            Vehicle *v = &Vehicles[i];
            // Index and speeds are set after the controls and before the sub-steps, which read
            // them for the matrix clean-up, the hop and the rumble. They are not renewed between
            // sub-steps.
            v->racerIndex = i;
            v->speed = Length(v->velocity);
            v->angularSpeed = Length(v->angularVelocity);
            float dec = (float)chunk / 3000.0f;
            if (v->bodyContactSeconds != 0.0f)
                v->bodyContactSeconds = v->bodyContactSeconds > dec ? v->bodyContactSeconds - dec : 0.0f;
            if (v->resetGraceSeconds != 0.0f)
                v->resetGraceSeconds = v->resetGraceSeconds > dec ? v->resetGraceSeconds - dec : 0.0f;
            float u[3];
            Unit(u, v->velocity);
            // Not the horizontal speed: it falls off faster with slope. Level motion keeps all of
            // it, a 45-degree climb about 0.29, and vertical motion none.
            v->groundSpeed = (1.0f - fabsf(u[1])) * v->speed;
        }
        for (int rest = chunk; rest > 0; rest -= 25)
            VehiclePhysicsStep((float)(rest < 25 ? rest : 25));
        ticks -= chunk;
    }
    for (int i = 0; i < racers; i++) {
        Vehicle *v = &Vehicles[i];
        if (!VehicleHasModel(v))
            continue;
        if (v->currentSlot == 1) {
            v->otherSlot = 1;
            v->currentSlot = 0;
            *v->poseMatrices[1] = *v->poseMatrices[0];
        }
        int reset = 0;
        if (v->vehicleClass > 128.0f) {
            // Any wheel down, or the freeze at the start, clears the airborne time; only an
            // unbroken stretch above 15000 asks for a reset.
            if (RacersFrozen || v->wheelsOnGround != 0.0f) {
                v->noContactTicks = 0.0f;
            } else {
                v->noContactTicks += (float)FrameTime;
                reset |= v->noContactTicks > 15000.0f;
            }
        }
        // Classes below 128 may stay in body contact for 25 seconds before a reset, the others for
        // 15.
        float limit = v->vehicleClass < 128.0f ? 25.0f : 15.0f;
        reset |= v->bodyContactSeconds > limit;
        // a kart already in a sequence is not asked again: the sound would
        // restart every frame and the reappearing kart would be sent back
        if (reset && v->resetState == 0)
            VehicleSetAnimStateWithSound(v, 1);
    }
    SideProximityStepVehicle();
    return 1;
}

// ---------------------------------------------------------------- after the step

void VehicleFramesFromPoses(void)
{
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        Vehicle *v = &Vehicles[i];
        if (v->rootFrame && VehicleHasModel(v))
            RwFrameTransform(v->rootFrame, VehicleCurrentPose(v), rwCOMBINEREPLACE);
    }
}

// Writes only the entries of views in use; the rest keep their old values. A view without a camera
// gets 0, the same result RenderWare gives for a sphere outside the frustum.
static void ViewsOfSphere(const float centre[3], float radius, int32_t visibility[4], float distance[4])
{
    RwSphere sphere;
    sphere.center = {centre[0], centre[1], centre[2]};
    sphere.radius = radius;
    int views = ViewCount < 0 ? 0 : (ViewCount > VIEW_COUNT_MAX ? VIEW_COUNT_MAX : ViewCount);
    for (int i = 0; i < views; i++) {
        visibility[i] = Views[i].camera ? (int32_t)RwCameraFrustumTestSphere(Views[i].camera, &sphere) : 0;
        float rel[3];
        Sub(rel, &Views[i].position.x, centre);
        distance[i] = Length(rel);
    }
}

// The track position is updated even for a kart without a model; the view tests need a pose and
// are skipped for it. The ant is handled only while on foot.
void VehicleUpdateTrackAndViews(Vehicle *vehicle, int racer)
{
    int route = CurrentCourse ? CurrentCourse->route : -1;
    RpWorld *aiWorld = route >= 0 && route < COURSE_MAX_ROUTES ? CurrentCourse->aiWorlds[route] : nullptr;
    if (aiWorld) {
        UpdateVehicleTrackPosition(vehicle, aiWorld);
        if (!Ants[racer].inVehicle)
            UpdateAntTrackPosition(&Ants[racer], aiWorld);
    }
    if (!VehicleHasModel(vehicle))
        return;
    const float *p = Pos(VehicleCurrentPose(vehicle));
    ViewsOfSphere(p, 1.1f * vehicle->bodyRadius, vehicle->viewVisibility, vehicle->viewDistance);
    Ant *ant = &Ants[racer];
    if (!ant->inVehicle)
        ViewsOfSphere(Pos(AntCurrentPose(ant)), 0.5f, ant->viewVisibility, ant->viewDistance);
}

// To be called after the physics update. Poses reach the frames first, so the visuals work with
// this frame's placement.
int VehiclePostPhysics(int ticks)
{
    VehicleFramesFromPoses();
    int racers = RacersInRace();
    // each racer's race clock: its kart's while its ant rides, else its ant's
    for (int i = 0; i < racers; i++)
        TrackStateUpdateRaceTime(Ants[i].inVehicle ? &Vehicles[i].trackState : &Ants[i].trackState);
    for (int i = 0; i < racers; i++) {
        VehicleUpdateTrackAndViews(&Vehicles[i], i);
        VehicleUpdateVisuals(&Vehicles[i], ticks, i);
    }
    PowerUpdateBugTimers(ticks);
    // Comes after the visuals, so during the line-up or the freeze the tilt ends each frame as
    // straight down (0, -1, 0), and the race starts without leftover lean.
    if (MainState == MAIN_LINE_UP || RacersFrozen) {
        for (int i = 0; i < racers; i++) {
            Vehicle *v = &Vehicles[i];
            for (int h = 0; h < TILT_HISTORY; h++) {
                v->tiltHistory[h][0] = v->tiltHistory[h][2] = 0.0f;
                v->tiltHistory[h][1] = -1.0f;
            }
            v->tiltAverage[0] = v->tiltAverage[2] = 0.0f;
            v->tiltAverage[1] = -1.0f;
        }
    }
    return 1;
}
