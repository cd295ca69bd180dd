// antphysics.cpp -- the on-foot physics: the update and its chunks, the
// sub-step with its contacts, feet and body alignment, ant-ant collisions,
// and the frame end.
#include "antphysics.h"

#include "antmove.h"
#include "grid.h"
#include "vehiclephysics.h"
#include "vec3.h"

#include "course/course.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <string.h>

// Indexed by a material's green channel through FinaleBobberIndex. An offset below -0.1 makes the
// triangles of that bobber stop counting as ground.
float FinaleBobberOffsets[FINALE_BOBBERS];

const RwRGBA AntHopColour = {204, 204, 0, 255};

// AntGatherContacts empties and refills this list on each try, and AntTestContacts then reads the
// same triangles. It therefore has to run after AntGatherContacts for the same ant, or it would
// test against another ant's surroundings.
ContactTriangleList AntTriangleList = {ContactTriangleStore, 0};

// The sub-step's scratch for the ant being stepped.
static RwV3d footPositions[ANT_FEET];
// Marks the feet that already have a triangle in this try. AntGatherContacts clears it together
// with matchedCount before matching; AntMatchFeetToTriangles relies on that and resets neither.
static int footMatched[ANT_FEET];
static int matchedCount;


int ColourIs(RwRGBA colour, RwRGBA wanted)
{
    return colour.red == wanted.red && colour.green == wanted.green && colour.blue == wanted.blue &&
           colour.alpha == wanted.alpha;
}

void TrianglePlaneNormal(const float a[3], const float b[3], const float c[3], float out[3])
{
    PlaneNormalOfPoints(a, b, c, out);
}

// Heading in [0, 360) with 0 along +z and 90 along +x. For (1, 1) the arctangent is 45, so h goes
// 180 + 45 + 180 = 405 and wraps to 45; for (1, -1) it is 180 - 45 = 135.
float HeadingDegrees(float x, float z)
{
    if (x == 0.0f && z == 0.0f)
        return 0.0f;   // the rule below would give 90
    float h;
    if (z != 0.0f) {
        h = 180.0f + atanf(x / z) * 57.2958f;
        if (z > 0.0f)
            h += 180.0f;
    } else {
        // With z at zero the quotient x / z cannot be used, so the sign of x alone picks 90 or
        // 270.
        h = x < 0.0f ? 270.0f : 90.0f;
    }
    if (h >= 360.0f)
        h -= 360.0f;
    return h;
}

// ---- the course's worlds under the ant ----

static int Route(void)
{
    // An out-of-range route falls back to 0, which keeps the lookups in the per-route world arrays
    // within bounds.
    int route = CurrentCourse->route;
    return route >= 0 && route < COURSE_MAX_ROUTES ? route : 0;
}

// The world the feet stand on: the route's invisible collision world, else the main world.
static RpWorld *GroundWorld(void)
{
    // The result may still be null when the course has neither world, so callers test it before
    // use.
    RpWorld *invisible = CurrentCourse->invisibleWorlds[Route()];
    return invisible ? invisible : CurrentCourse->world;
}

// A world's material of a sector's triangle, or null when the index lies outside its list.
static RpMaterial *SectorMaterial(const RpWorld *world, const RpWorldSector *sector, int32_t index)
{
    if (!world || index < 0 || index >= sector->numTriangles)
        return nullptr;
    // A sector triangle's matIndex counts from the sector's own window, so the window base must be
    // added before it can index the world's material list.
    int32_t m = sector->matListWindowBase + sector->triangles[index].matIndex;
    return m >= 0 && m < world->matList.numMaterials ? world->matList.materials[m] : nullptr;
}

// The index refers to the list of the world GroundWorld returns, so it is only meaningful for
// triangles gathered from that same world.
static RpMaterial *GroundMaterial(int32_t materialIndex)
{
    RpWorld *world = GroundWorld();
    if (!world || materialIndex < 0 || materialIndex >= world->matList.numMaterials)
        return nullptr;
    return world->matList.materials[materialIndex];
}

// RenderWare ends an intersection query when the callback returns null, so the value passed back
// from ContactTriangleAppend decides whether gathering goes on.
static RpCollisionTriangle *AppendTriangle(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                           RwReal, void *)
{
    return ContactTriangleAppend(&AntTriangleList, sector, triangle);
}

// Whether p lies inside the three edges of the triangle (seen along its normal).
static int InsideEdges(RwV3d p, RwV3d a, RwV3d b, RwV3d c, RwV3d n)
{
    // Cross(n, edge) points into the triangle when a, b, c run counter-clockwise about n, so each
    // product is the point's distance inside that edge, scaled by the edge's length. Zero counts
    // as inside, so a point exactly on an edge shared by two triangles is not lost between them.
    return Dot(Sub(p, a), Cross(n, Sub(b, a))) >= 0.0f && Dot(Sub(p, b), Cross(n, Sub(c, b))) >= 0.0f &&
           Dot(Sub(p, c), Cross(n, Sub(a, c))) >= 0.0f;
}

// A bobber's material is recognised by red 76, and its green channel is the bobber's index.
// Anything else, including index -1 or a green value past the table, gives -1.
int FinaleBobberIndex(int32_t materialIndex)
{
    RpMaterial *material = materialIndex == -1 ? nullptr : GroundMaterial(materialIndex);
    if (!material || material->color.red != 76 || material->color.green >= FINALE_BOBBERS)
        return -1;
    return material->color.green;
}

// Ground is the default: a material that is no bobber gives 1, and so does a bobber at -0.05. Only
// a bobber lower than -0.1 gives 0.
int FinaleBobberIsGround(int32_t materialIndex)
{
    int pad = FinaleBobberIndex(materialIndex);
    return pad >= 0 && FinaleBobberOffsets[pad] < -0.1f ? 0 : 1;
}

int FinaleGroundCheck(int32_t materialIndex)
{
    return CurrentCourse->courseId == 34 ? FinaleBobberIsGround(materialIndex) : 1;
}

// ---- matching the feet ----

void AntMatchFeetToTriangles(Ant *ant, const ContactTriangleList *list)
{
    // Surfaces are filtered by tilt first. In mode 0 the normal's y must exceed 0.8, a slope of up
    // to about 37 degrees; in other modes any upward-facing triangle will do. The normal must also
    // lie within 60 degrees of the feet's own plane normal, which keeps feet off surfaces the ant
    // is not standing along.
    RwV3d fpn = V(ant->footPlaneNormal);
    float minimumUp = ant->mode == 0 ? 0.8f : 0.0f;
    for (int i = 0; i < list->count && matchedCount < ANT_FEET; i++) {
        const ContactTriangle *t = &list->triangles[i];
        RwV3d a = V(t->vertices[0]), b = V(t->vertices[1]), c = V(t->vertices[2]), n = V(t->normal);
        if (n.y <= minimumUp || Dot(n, fpn) <= 0.5f || t->colour == NO_COLLISION_COLOUR)
            continue;
        if (CurrentCourse->finaleFlag == 1 && !FinaleGroundCheck(t->materialIndex))
            continue;
        for (int k = 0; k < ANT_FEET; k++) {
            // The first triangle in list order that fits a foot keeps it; later ones are not
            // compared, even if they are nearer.
            if (footMatched[k])
                continue;
            RwV3d p = footPositions[k];
            // Signed height of the foot over the triangle's plane. The window runs from 0.25 below
            // to just under 0.02 above, so a foot that has sunk in during the step is still found
            // and can be lifted back out.
            float h = Dot(Sub(p, a), n);
            if (h < -0.25f || h >= 0.02f || !InsideEdges(p, a, b, c, n))
                continue;
            FootRecord &foot = ant->feet[k];
            footMatched[k] = 1;
            matchedCount++;
            Put(foot.normal, n);
            foot.height = h;
            foot.materialIndex = t->materialIndex;
            foot.materialColour = t->colour;
        }
    }
}

// The hop surface under the ant's origin.
struct HopQuery {
    RpWorld *world;
    RwV3d origin;
    RwV3d fpn;
    int found;
};

static RpCollisionTriangle *HopTriangle(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle, RwReal,
                                        void *data)
{
    // Returning the triangle continues the query and returning null ends it. Triangles out of
    // reach or tilted away are passed over; the first one that is really under the origin settles
    // the answer, even when its colour is not the hop colour.
    HopQuery *q = (HopQuery *)data;
    RwV3d n = triangle->normal, a = *triangle->vertices[0];
    float d = Dot(Sub(q->origin, a), n);
    if (d < -0.25f || d >= 0.25f || Dot(n, q->fpn) <= 0.5f ||
        !InsideEdges(q->origin, a, *triangle->vertices[1], *triangle->vertices[2], n))
        return triangle;
    RpMaterial *material = SectorMaterial(q->world, sector, triangle->index);
    q->found = material && ColourIs(material->color, AntHopColour);
    return nullptr;   // the first triangle under the ant decides
}

static void QuerySphere(RpWorld *world, RwV3d centre, RpIntersectionCallBackWorldTriangle callback, void *data)
{
    RpIntersection sphere;
    sphere.type = rpINTERSECTSPHERE;
    sphere.t.sphere = {centre, 1.0f};
    RpCollisionWorldForAllIntersections(world, &sphere, callback, data);
}

// The feet's state machine: lifted feet touch down, planted ones stay or lift.
static void UpdateFootStates(Ant *ant, RwV3d offsets[ANT_FEET], RwV3d ground[ANT_FEET])
{
    // Foot states: 0 is lifted, 2 has touched down in this sub-step, 1 is planted. A foot in state
    // 2 becomes 1 at the next sub-step if it still stands, so a landing foot does not count as
    // planted in AntGatherContacts until then. Only feet already in state 1 enter these two
    // counts.
    int up = 0, down = 0;
    for (const FootRecord &foot : ant->feet) {
        up += foot.state == 1 && foot.height >= 0.02f;
        down += foot.state == 1 && foot.height <= -0.005f;
    }
    int allAbove = up > 0 && down == 0;
    for (int k = 0; k < ANT_FEET; k++) {
        FootRecord &foot = ant->feet[k];
        int stands;
        if (foot.state != 0) {
            // A foot without a triangle has materialIndex -1 and lifts whatever the others do. The
            // height rule lifts a foot only when no planted foot is pressed 0.005 or more into the
            // ground.
            stands = !((foot.height > 0.02f && allAbove) || foot.materialIndex == -1);
            foot.state = stands ? 1 : 0;
        } else {
            stands = foot.height > -2.0f && foot.height <= 0.02f;
            if (stands)
                foot.state = 2;
        }
        if (stands) {
            // The offset is the foot's height along its ground normal, and taking it away gives
            // the point on the ground below the foot. Feet that do not stand keep the zeros the
            // caller put in both arrays.
            offsets[k] = Scale(V(foot.normal), foot.height);
            ground[k] = Sub(footPositions[k], offsets[k]);
        }
    }
}

// The plane the planted feet stand on: through three of their ground points,
// the mean of two such planes for four, or the mean of the touching feet's
// normals for fewer (fallback for ground points on a line: the mean normal).
static RwV3d GroundPlaneNormal(const Ant *ant, const RwV3d ground[ANT_FEET], int planted, RwV3d fallback)
{
    float n[3];
    Put(n, fallback);
    // The count covers feet in state 1 only, but the sum below also takes in feet that have just
    // touched down, so a landing foot already influences the plane.
    if (planted < 3) {
        RwV3d sum = {0, 0, 0};
        for (const FootRecord &foot : ant->feet)
            if (foot.state != 0)
                sum = Add(sum, V(foot.normal));
        return Unit(sum);
    }
    float g[ANT_FEET][3];
    for (int k = 0; k < ANT_FEET; k++)
        Put(g[k], ground[k]);
    if (planted == 3) {
        int idx[3], m = 0;
        for (int k = 0; k < ANT_FEET; k++)
            if (ant->feet[k].state == 1)
                idx[m++] = k;
        TrianglePlaneNormal(g[idx[0]], g[idx[1]], g[idx[2]], n);
        return V(n);
    }
    float n2[3];
    Put(n2, fallback);
    TrianglePlaneNormal(g[0], g[2], g[1], n);
    TrianglePlaneNormal(g[1], g[2], g[3], n2);
    // The mean of the two normals is not brought back to unit length; it is slightly shorter than
    // 1 when the two halves are tilted against each other.
    return Scale(Add(V(n), V(n2)), 0.5f);
}

// Works on the pose in otherSlot, the one AntIntegrateMotion has just written, and changes it in
// place: the feet are matched and their states updated, then the body is turned onto the ground
// plane and shifted so the feet meet the ground. It also resets the contact scratch, so it comes
// before AntTestContacts in each try.
int AntGatherContacts(Ant *ant)
{
    RwMatrix *m = &ant->poses[ant->otherSlot & 1];
    for (int k = 0; k < ANT_FEET; k++) {
        // Index -1 and height 10 mean "no ground found". Feet that AntMatchFeetToTriangles does
        // not reach keep these values, which UpdateFootStates reads as off the ground.
        ant->feet[k].materialIndex = -1;
        ant->feet[k].height = 10.0f;
        footMatched[k] = 0;
        footPositions[k] = Point(m, ant->localContactPoints[k]);
    }
    float p0[3], p1[3], p2[3];
    Put(p0, footPositions[0]), Put(p1, footPositions[1]), Put(p2, footPositions[2]);
    TrianglePlaneNormal(p0, p2, p1, ant->footPlaneNormal);
    RwV3d fpn = V(ant->footPlaneNormal), slope = Sub(fpn, {0.0f, 1.0f, 0.0f});
    // The difference between the normal and straight up leans downhill: a normal of (0.6, 0.8, 0)
    // gives (0.6, -0.2, 0), or about (0.95, -0.32, 0) as a unit vector. On level ground the
    // difference is zero and has no direction, so straight up is stored instead.
    Put(ant->slopeDirection, Length(slope) > 0.0f ? Unit(slope) : RwV3d{0.0f, 1.0f, 0.0f});

    matchedCount = 0;
    // Emptied even when there is no world to query, so that the contact test finds no triangles
    // left over from another ant.
    AntTriangleList.count = 0;
    RpWorld *world = GroundWorld();
    if (world)
        QuerySphere(world, m->pos, AppendTriangle, nullptr);
    AntMatchFeetToTriangles(ant, &AntTriangleList);

    ant->aiDriver.onJumpSurface = 0;
    if (RpWorld *hoppy = CurrentCourse->hoppyWorlds[Route()]) {
        HopQuery hop = {hoppy, m->pos, fpn, 0};
        QuerySphere(hoppy, m->pos, HopTriangle, &hop);
        if (hop.found)
            ant->aiDriver.onJumpSurface = 1;
    }

    RwV3d offsets[ANT_FEET] = {}, ground[ANT_FEET] = {};
    UpdateFootStates(ant, offsets, ground);

    RwV3d averageOffset = {0, 0, 0}, plane = fpn;
    // Each pass takes the averages over the planted feet and fits a plane, then accepts it if it
    // lies within about 16 degrees (cosine 0.96) of the mean normal. Otherwise one foot is lifted
    // and everything is computed again. Modes other than 0 and a single planted foot accept the
    // first plane, and the pass limit ends the loop in any case.
    for (int pass = 0;; pass++) {
        int planted = 0;
        RwV3d normalSum = {0, 0, 0};
        averageOffset = {0, 0, 0};
        for (int k = 0; k < ANT_FEET; k++) {
            if (ant->feet[k].state != 1)
                continue;
            planted++;
            normalSum = Add(normalSum, V(ant->feet[k].normal));
            averageOffset = Add(averageOffset, offsets[k]);
        }
        if (planted == 0)
            return 0;   // nothing to align to
        RwV3d averageNormal = Unit(Scale(normalSum, 1.0f / (float)planted));
        averageOffset = Scale(averageOffset, 1.0f / (float)planted);
        plane = GroundPlaneNormal(ant, ground, planted, averageNormal);
        if (ant->mode != 0 || planted == 1 || Dot(averageNormal, plane) >= 0.96f || pass >= ANT_FEET)
            break;
        // the feet disagree with the plane: lift the lowest one and try again
        int lowest = -1;
        // At least one foot is planted here, so a lowest foot is always found and the index below
        // is valid. Feet in state 2 are candidates too, in which case the planted count stays the
        // same for the next pass.
        for (int k = 0; k < ANT_FEET; k++)
            if (ant->feet[k].state != 0 && (lowest < 0 || ground[k].y < ground[lowest].y))
                lowest = k;
        ant->feet[lowest].state = 0;
    }

    // the body turns onto the ground plane
    RwV3d axis = Cross(fpn, plane);
    float c = Clamp(Dot(fpn, plane), -1.0f, 1.0f);
    // Turns smaller than about 0.8 degrees are skipped, and so is a zero axis, which gives no
    // direction to turn about.
    if (Length(axis) > 0.0f && c < 0.9999f) {
        RwMatrix r;
        if (RwMatrixRotate(&r, &axis, acosf(c) * 57.29578f, rwCOMBINEREPLACE)) {
            // The rotation is about the world origin and would swing the position around with the
            // axes, so the position is saved and put back.
            RwV3d position = m->pos;
            RwMatrixTransform(m, &r, rwCOMBINEPOSTCONCAT);
            m->pos = position;
        }
        RwV3d velocity = V(ant->velocity);
        if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) {
            RwV3d u = Unit(velocity);
            // The dot product is the sine of the angle between the motion and the plane; it is
            // used directly as the angle in radians, which is close for small angles: 0.1 gives
            // 5.73 degrees where the exact angle is 5.74. Turning by it lays the velocity along
            // the new ground, so the ant follows a slope instead of running into or off it.
            float degrees = Clamp(Dot(u, plane), -1.0f, 1.0f) * 57.29578f;
            RwV3d about = Cross(plane, u);
            Put(ant->velocity, Rotated(velocity, about, degrees));
            Put(ant->angularVelocity, Rotated(V(ant->angularVelocity), about, degrees));
        }
        RwV3d f = Unit(V(ant->previousForward));
        float degrees = Clamp(Dot(f, plane), -1.0f, 1.0f) * 57.29578f;
        Put(ant->previousForward, Rotated(V(ant->previousForward), Cross(plane, f), degrees));
    }
    // Moves the body by the mean foot offset, also when no turn was needed. Feet sunk 0.1 into
    // level ground have an offset of -0.1 in y, so the body rises by 0.1.
    m->pos = Sub(m->pos, averageOffset);
    return 0;
}

// ---- contact points ----

void AntTestPointsAgainstTriangles(Ant *ant, const ContactTriangleList *list)
{
    const RwMatrix *m = &ant->poses[ant->otherSlot & 1];
    // With feet on the ground only points 4 to 7 are tested, since the feet are already handled by
    // AntGatherContacts. In the air all points up to 11 are tested, feet included.
    int count = ant->feetOnGround != 0.0f ? 8 : 12;
    int first = ant->feetOnGround != 0.0f ? ANT_FEET : 0;
    RwV3d w = V(ant->angularVelocity), velocity = V(ant->velocity);
    float spin = Length(w);
    for (int i = 0; i < list->count; i++) {
        const ContactTriangle *t = &list->triangles[i];
        RwV3d a = V(t->vertices[0]), b = V(t->vertices[1]), c = V(t->vertices[2]), n = V(t->normal);
        for (int j = first; j < count; j++) {
            RwV3d p = V(ant->worldContactPoints[j]);
            float d = Dot(Sub(p, a), n);
            // Only points below the surface by at most 0.25 touch it; deeper ones are taken to
            // belong to some other surface.
            if (d >= 0.0f || d < -0.25f || !InsideEdges(p, a, b, c, n))
                continue;
            if (CurrentCourse->finaleFlag == 1 && !FinaleGroundCheck(t->materialIndex))
                continue;
            ContactPoint &contact = ant->contacts[j];
            // The depth is stored before the direction of motion is known, so it is set even for a
            // point that is moving out of the surface and is not counted as a contact.
            contact.depth = -d;
            RwV3d lever = Vector(m, Scale(V(ant->localContactPoints[j]), 3.6f));
            Put(contact.worldLever, lever);
            RwV3d turn = {0, 0, 0};
            // A quarter turn of the lever about the spin axis gives the direction in which the
            // spin carries the point. The factor 360 puts the spin's speed into the units of
            // velocity, where 360 means one world unit per second in AntIntegrateMotion.
            if (spin > 0.0001f)
                turn = Scale(Unit(Rotated(lever, w, 90.0f)), spin * 360.0f * contact.leverLength / 3.6f);
            RwV3d pointVelocity = Add(velocity, turn);
            float length = Length(pointVelocity);
            RwV3d direction = {0, 0, 0};
            if (length > 0.0001f)
                direction = Scale(pointVelocity, 1.0f / length);
            else
                length = 0.0f;
            Put(contact.velocityDirection, direction);
            float cosine = Clamp(Dot(direction, n), -1.0f, 1.0f);
            // A negative cosine means the point is moving into the surface. Only then is the
            // material index set, and that is what marks the contact as touching; a point at rest
            // has a zero direction and does not count.
            if (cosine < 0.0f) {
                contact.approachCosine = cosine;
                contact.approachSpeed = cosine * length;
                Put(contact.normal, n);
                contact.planeDistance = d;
                contact.materialIndex = t->materialIndex;
            }
        }
    }
}

// Returns 1 when some touching point is at least as deep as at the previous test, and
// AntPhysicsStep then rejects the pose. A point going from 0.05 to 0.03 is working its way out and
// passes; a new contact has a previous depth of 0 and fails.
int AntTestContacts(Ant *ant)
{
    const RwMatrix *m = &ant->poses[ant->otherSlot & 1];
    int count = ant->feetOnGround != 0.0f ? 8 : 12;
    for (int j = 0; j < RACER_CONTACT_POINTS; j++) {
        ContactPoint &contact = ant->contacts[j];
        contact.materialIndex = -1;
        // The old depth must be saved before it is cleared, because the comparison below needs it.
        // On a second try it is the depth of the first try.
        contact.previousDepth = contact.depth;
        contact.depth = 0.0f;
        Put(ant->worldContactPoints[j], Point(m, ant->localContactPoints[j]));
    }
    AntTestPointsAgainstTriangles(ant, &AntTriangleList);
    int touching = 0, failed = 0;
    for (int j = 0; j < count; j++) {
        const ContactPoint &contact = ant->contacts[j];
        if (contact.materialIndex == -1)
            continue;
        touching++;
        if (!failed && contact.depth >= contact.previousDepth) {
            ant->bumpSound = 1;
            ant->aiDriver.bumpTicks = 8;
            failed = 1;
        }
    }
    ant->touchingContacts = touching;
    return failed;
}

// Pushes the velocity out along the contact normals. The approach speeds are negative, so every k
// is positive: with 1 the motion into the surface is cancelled, and with more it bounces. A single
// body contact at -400 with feet down adds 800 along the normal, leaving 400 outward, and the
// damping below makes that 360.
void AntResolveContacts(Ant *ant)
{
    RwV3d sum = {0, 0, 0};
    int body = 0;
    int feetDown = ant->feetOnGround != 0.0f;
    for (int j = 0; j < RACER_CONTACT_POINTS; j++) {
        const ContactPoint &contact = ant->contacts[j];
        if (contact.materialIndex == -1)
            continue;
        float k;
        if (j < ANT_FEET) {
            k = -1.0f * contact.approachSpeed;
            if (ant->mode == 0 && contact.normal[1] < 0.8f)
                k = -1.25f * contact.approachSpeed;
        } else {
            body = 1;
            if (feetDown) {
                k = -2.0f * contact.approachSpeed;
                ant->bodyHitTicks = 3000;
                if (contact.approachCosine < -0.7f) {
                    // A bonk starts only from zero, at a speed above 1200 and within about 37
                    // degrees of head-on. The else branch takes the weaker hits, and also a second
                    // body point in the same call, since the first has by then set bonkTicks.
                    if (ant->bonkTicks == 0.0f && ant->speed > 1200.0f && contact.approachCosine < -0.8f)
                        ant->bonkTicks = 1.0f;
                    else
                        ant->wallHitTicks = 1500;
                }
            } else {
                k = -1.5f * contact.approachSpeed;
            }
        }
        sum = Add(sum, Scale(V(contact.normal), k));
        // a body that touches with no foot down is turned upright
        if (j >= ANT_FEET && !feetDown && Clamp(ant->footPlaneNormal[1], -1.0f, 1.0f) < 0.9999f)
            Put(ant->angularVelocity, Add(V(ant->angularVelocity), Cross(V(ant->footPlaneNormal), {0.0f, 1.0f, 0.0f})));
    }
    // The pushes are averaged over the touching contacts, so hitting a wall with several points
    // does not throw the ant back several times as hard.
    if (ant->touchingContacts > 0)
        Put(ant->velocity, Add(V(ant->velocity), Scale(sum, 1.0f / (float)ant->touchingContacts)));
    ant->activeThisStep = 1;
    Put(ant->velocity, Scale(V(ant->velocity), 0.9f));
    if (body) {
        // Adds twice the time since the last body hit, at most 3 seconds, while AntPhysicsUpdate
        // takes away the time that passes. Lasting contact thus gains about one second per second
        // until the 15 second limit there is reached, and occasional knocks drain away. A second
        // call at the same clock value adds nothing.
        float dt = fminf((ClockSeconds - ant->lastBodyHitClock) * 2.0f, 3.0f);
        ant->bodyContactSeconds += dt;
        ant->lastBodyHitClock = ClockSeconds;
    }
}

// ---- ants meeting ----

// Whether p lies in the quadrilateral of the ant's world points 4, 5, 7, 6.
static int InBodyBox(const Ant *ant, RwV3d p)
{
    // The corners are listed as a ring around the body. The points are judged along the ant's foot
    // plane normal, so height above or below the body is not considered here; a point exactly on
    // an edge counts as outside.
    static const int corners[4] = {4, 5, 7, 6};
    RwV3d g = V(ant->footPlaneNormal);
    for (int e = 0; e < 4; e++) {
        RwV3d q = V(ant->worldContactPoints[corners[e]]), next = V(ant->worldContactPoints[corners[(e + 1) & 3]]);
        if (Dot(Sub(p, q), Cross(g, Sub(next, q))) >= 0.0f)
            return 0;
    }
    return 1;
}

// The impulse one ant's momentum gives, for the other's direction of motion.
static RwV3d ShareOfMomentum(RwV3d p, float length, float otherLength, float dot)
{
    // Passes on the part of p that the other ant's motion does not already share. With lengths 100
    // and 50 in the same direction the ratio is 0.5 and half of p is given; at equal momentum
    // nothing is, and when the ants move against each other all of p is. The length must not be
    // zero, which the caller checks.
    float t = dot / length;
    if (otherLength != 0.0f)
        t /= otherLength;
    float s = Clamp(-(t * otherLength / length), -1.0f, 0.0f);
    return Scale(p, 1.0f + s);
}

// Tests whether a body corner of either ant lies inside the other's box and, if so, pushes both
// apart. Both ants' world points 4 to 7 must be up to date. Returns 1 only on the first try, so
// the step is repeated once with the new velocities but a second meeting cannot block it.
int AntCollideAnts(Ant *a, Ant *b, int indexB, int tries)
{
    (void)indexB;
    RwV3d centre = {0, 0, 0};
    int inside = 0;
    for (int pair = 0; pair < 2; pair++) {
        const Ant *from = pair ? b : a, *box = pair ? a : b;
        for (int j = 4; j < 8; j++) {
            RwV3d p = V(from->worldContactPoints[j]);
            if (InBodyBox(box, p)) {
                centre = Add(centre, p);
                inside++;
            }
        }
    }
    if (inside == 0)
        return 0;
    centre = Scale(centre, 1.0f / (float)inside);
    RwV3d dA = Unit(Sub(AntCurrentPose(a)->pos, centre)), dB = Unit(Sub(AntCurrentPose(b)->pos, centre));
    RwV3d pA = Scale(V(a->velocity), a->mass), pB = Scale(V(b->velocity), b->mass);
    float lA = Length(pA), lB = Length(pB), dot = Dot(pA, pB);
    RwV3d iA = {0, 0, 0}, iB = {0, 0, 0};
    // What one ant gives is taken from itself, so the two impulses stay equal and opposite. An ant
    // at rest has no momentum to share and is skipped.
    if (lA != 0.0f) {
        RwV3d w = ShareOfMomentum(pA, lA, lB, dot);
        iB = w;
        iA = Scale(w, -1.0f);
    }
    if (lB != 0.0f) {
        RwV3d w = ShareOfMomentum(pB, lB, lA, dot);
        iA = Add(iA, w);
        iB = Sub(iB, w);
    }
    RwV3d *impulses[2] = {&iA, &iB};
    Ant *ants[2] = {a, b};
    for (int k = 0; k < 2; k++) {
        float length = Length(*impulses[k]);
        ants[k]->bumpStrength = length;
        // Even a slight touch pushes with a strength of 5000. Two impulses of zero have no
        // direction, so the ants are sent along +x and -x to get them apart.
        if (length < 5000.0f) {
            *impulses[k] = length == 0.0f ? RwV3d{k ? -5000.0f : 5000.0f, 0.0f, 0.0f}
                                          : Scale(*impulses[k], 5000.0f / length);
            ants[k]->bumpStrength = 5000.0f;
        }
    }
    float masses = a->mass + b->mass;
    if (masses > 0.0f) {
        Put(a->velocity, Add(V(a->velocity), Scale(iA, 1.0f / masses)));
        Put(b->velocity, Add(V(b->velocity), Scale(iB, 1.0f / masses)));
    }
    // A further 100 drives each ant away from the middle of the overlapping corners, whatever the
    // direction of the impulses.
    Put(a->velocity, Add(V(a->velocity), Scale(dA, 100.0f)));
    Put(b->velocity, Add(V(b->velocity), Scale(dB, 100.0f)));
    for (Ant *ant : ants) {
        // While this runs down AntPhysicsUpdate does not call AntDrive for the ant; at 50 ticks a
        // chunk that is ten chunks without control.
        ant->controlLockTicks = 480;
        ant->bumpSound = 2;
        // The strength is weighted by speed: at speed 2000 a strength of 12000 gives 3 * 12000 =
        // 36000 and starts a wobble to a random side, while the minimum of 5000 needs a speed
        // above 5000.
        if ((ant->speed + 1000.0f) / 1000.0f * ant->bumpStrength > 30000.0f)
            ant->wobble = RandomIntRange(0, 1) ? 1.0f : -1.0f;
    }
    return tries == 0;
}

// ---- the step ----

void AntIntegrateMotion(Ant *ant, const RwMatrix *from, RwMatrix *to, float ticks)
{
    // A freeze stops sideways motion and spin but keeps the vertical speed, so an ant can still
    // settle onto the ground. In modes other than 0 the racers after the first lose that as well.
    if (RacersFrozen == 1) {
        ant->velocity[0] = ant->velocity[2] = 0.0f;
        memset(ant->angularVelocity, 0, sizeof(ant->angularVelocity));
        if (ant->mode != 0 && ant->racerIndex != 0)
            ant->velocity[1] = 0.0f;
    }
    // 3000 ticks make a second, and a velocity of 360 moves one unit in that time. At velocity
    // 1200 a 25-tick sub-step moves the ant about 0.028 units.
    float s = ticks / 3000.0f;
    RwMatrix out = *from;
    out.pos = Add(from->pos, Scale(V(ant->velocity), s * 0.0027778f));
    RwV3d turn = Scale(V(ant->angularVelocity), s);
    out.right = Add(from->right, Cross(turn, from->right));
    out.up = Add(from->up, Cross(turn, from->up));
    out.at = Add(from->at, Cross(turn, from->at));
    // Adding the cross products is only a first-order turn and stretches the axes a little, so
    // they are made orthonormal again before anything is measured with the new pose.
    RwMatrixOrthoNormalize(to, &out);
}

void AntPhysicsStep(float ticks)
{
    int racers = RacersInRace();
    if (RacersFrozen == 1)
        for (int i = 0; i < racers; i++)
            for (FootRecord &foot : Ants[i].feet)
                foot.loadFactor = 1.0f;
    RpWorld *aiWorld = CurrentCourse->aiWorlds[Route()];
    for (int i = 0; i < racers; i++) {
        Ant *ant = &Ants[i];
        if (ant->inVehicle || ant->resetState != 0)
            continue;
        int tries = 0, committed = 0;
        // Each try starts again from the committed pose, but with the velocity the previous try
        // has left. If the second try fails its contact test too, the ant keeps its old pose for
        // this sub-step and only its velocity has changed.
        while (!committed && tries < 2) {
            int clean = 1;
            const RwMatrix *current = &ant->poses[ant->currentSlot & 1];
            RwMatrix *next = &ant->poses[ant->otherSlot & 1];
            AntIntegrateMotion(ant, current, next, ticks);
            AntGatherContacts(ant);
            if (ant->aiDriver.bumpTicks)
                ant->aiDriver.bumpTicks--;
            // The contact test is skipped only for a mode 0 ant with feet down and lap location
            // code 1 on a route that has an AI world.
            if (ant->feetOnGround == 0.0f || ant->lapLocationCode != 1 || !aiWorld || ant->mode != 0) {
                int failed = AntTestContacts(ant);
                if (ant->touchingContacts) {
                    if (ant->speed > 1000.0f)
                        SetControllerRumble(1, 10, 1, i);
                    AntResolveContacts(ant);
                    if (failed)
                        tries++, clean = 0;
                }
            } else {
                // planted inside its track sector: only the body box moves on
                for (int j = 4; j < 8; j++)
                    Put(ant->worldContactPoints[j], Point(next, ant->localContactPoints[j]));
            }
            // Starting at i + 1 lets each pair meet once per sub-step, not once from each side.
            for (int k = i + 1; k < racers; k++) {
                Ant *other = &Ants[k];
                // only ants on foot and in play meet (a seated or resetting one has no body here)
                if (other->inVehicle || other->resetState != 0)
                    continue;
                RwV3d gap = Sub(AntCurrentPose(ant)->pos, AntCurrentPose(other)->pos);
                // The gap is squared, so ants more than about 0.42 units apart are passed over
                // before the costlier corner test.
                if (Dot(gap, gap) >= 0.18f || Vehicles[i].ghostFlag || Vehicles[k].ghostFlag ||
                    ant->resetGraceSeconds != 0.0f)
                    continue;
                if (AntCollideAnts(ant, other, k, tries))
                    tries++, clean = 0;
            }
            if (clean) {
                // Accepts the new pose by swapping the slots. The old slot must be noted before
                // currentSlot changes; the next try then writes over the older pose.
                ant->otherSlot = ant->currentSlot;
                ant->currentSlot = (ant->currentSlot + 1) & 1;
                committed = 1;
            }
        }
    }
}

// Moves the value toward zero from either side without crossing it, so 0.02 reduced by 0.05 ends
// at 0.
static void Decay(float *value, float amount)
{
    if (*value > 0.0f)
        *value = fmaxf(*value - amount, 0.0f);
    if (*value < 0.0f)
        *value = fminf(*value + amount, 0.0f);
}

// Splits the update into chunks of at most 50 ticks for the controls and sub-steps of at most 25
// for motion and contacts: 120 ticks give chunks of 50, 50 and 20, and sub-steps of 25 four times
// and then 20. In each chunk all ants are driven before any of them moves.
int AntPhysicsUpdate(int ticks)
{
    ticks = PhysicsUpdateBegin(ticks);
    int racers = RacersInRace();
    for (int remaining = ticks; remaining > 0;) {
        int chunk = remaining < 50 ? remaining : 50;
        GhostUpdate();
        for (int i = 0; i < racers; i++) {
            Ant *ant = &Ants[i];
            if (ant->inVehicle)
                continue;
            if (ant->controlLockTicks != 0)
                ant->controlLockTicks = ant->controlLockTicks > chunk ? ant->controlLockTicks - chunk : 0;
            else
                AntDrive(i, (float)chunk);
        }
        for (int i = 0; i < racers; i++) {
            Ant *ant = &Ants[i];
            ant->racerIndex = i;
            if (ant->inVehicle)
                continue;
            // Measured once per chunk, after the controls. The sub-steps use this value for their
            // bump, bonk and rumble limits even after a contact has changed the velocity.
            ant->speed = Length(V(ant->velocity));
            ant->angularSpeed = Length(V(ant->angularVelocity));
            float seconds = (float)chunk / 3000.0f;
            if (ant->bodyContactSeconds != 0.0f)
                ant->bodyContactSeconds = fmaxf(ant->bodyContactSeconds - seconds, 0.0f);
            if (ant->resetGraceSeconds != 0.0f)
                ant->resetGraceSeconds = fmaxf(ant->resetGraceSeconds - seconds, 0.0f);
            if (ant->speed != 0.0f) {
                float e = ant->velocity[1] / ant->speed;
                // Scales the speed down by the vertical share of the motion, which is not the same
                // as the horizontal length: velocity (0, 3, 4) has speed 5 and share 0.6, giving
                // 2.
                ant->groundSpeed = (1.0f - fabsf(e)) * ant->speed;
                // the whole update's ticks, in every chunk
                float step = (float)ticks / 1000.0f;
                if (Dot(V(ant->forward), V(ant->velocity)) >= 0.0f)
                    ant->forwardBlend = fminf(ant->forwardBlend + step, 1.0f);
                else
                    ant->forwardBlend = fmaxf(ant->forwardBlend - step, 0.0f);
            }
        }
        for (int rest = chunk; rest > 0;) {
            int sub = rest < 25 ? rest : 25;
            AntPhysicsStep((float)sub);
            rest -= sub;
        }
        remaining -= chunk;
    }
    for (int i = 0; i < racers; i++) {
        Ant *ant = &Ants[i];
        // after an odd number of clean sub-steps the newest pose is in slot 1;
        // the fold keeps slot 0's (the one before) and drops it
        if (ant->currentSlot == 1) {
            // Both slots hold the same pose afterwards, so every ant enters the next update with
            // slot 0 as its current one.
            ant->otherSlot = 1;
            ant->currentSlot = 0;
            ant->poses[1] = ant->poses[0];
        }
        memcpy(ant->previousForward, ant->forward, sizeof(ant->forward));
        if (RacersFrozen == 1 || ant->feetOnGround != 0.0f) {
            ant->noFootTicks = 0.0f;
        } else {
            // Any update that ends with a foot down, or during a freeze, starts this count over,
            // so only an unbroken stretch off the ground reaches the limit.
            ant->noFootTicks += (float)FrameTime;
            if (ant->noFootTicks > 15000.0f)
                AntSetAnimState(ant, 1);
        }
        if (ant->bodyContactSeconds > 15.0f)
            AntSetAnimState(ant, 1);
        // A full wobble of 1 fades out in a third of a second.
        Decay(&ant->wobble, 3.0f * FrameSeconds);
        Decay(&ant->wobbleB, 3.0f * FrameSeconds);
    }
    SideProximityStepAnt();
    return 1;
}
