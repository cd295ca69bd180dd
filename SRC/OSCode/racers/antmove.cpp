// antmove.cpp -- an on-foot ant's controls, jumps, tricks, foot loads and
// friction, once per physics chunk; and placing an ant.
#include "antmove.h"

#include "antphysics.h"
#include "grid.h"
#include "vec3.h"
#include "views.h"

#include "course/course.h"
#include "base/gamestate.h"
#include "base/input.h"

#include <math.h>
#include <string.h>

// Turns a racer's control record into motion, one physics chunk at a time. AntDrive winds the
// timers, applies the normal or the simple control by the ant's mode, handles jumps, and then runs
// foot loads, leg forces and, for a simple-control ant in the air, levelling. Everything passes
// through the Ant record: the controls change velocity and angular velocity directly, while foot
// and gravity forces are gathered first and turned into velocity in AntLegForces. The order
// matters, because the loads must be fresh when friction uses them. AntPlace puts an ant on a spot
// and clears the state these steps carry from chunk to chunk.
static const RwV3d worldUp = {0.0f, 1.0f, 0.0f};

// Ticks added to an integer timer lose their fraction.
static int32_t AddTicks(int32_t timer, float ticks) { return (int32_t)((float)timer + ticks); }

static ControlRecord *RecordOf(int racer)
{
    // A racer number outside the table reads record 0, so callers get a usable pointer without a
    // check.
    return &ControlRecords[racer >= 0 && racer < CONTROL_RECORD_COUNT ? racer : 0];
}

// The direction the racer's view camera looks (view 0 past the views), or
// the ant's own forward without a camera.
static RwV3d CameraDirection(int racer, const Ant *ant)
{
    // View 0 also serves a racer whose number is beyond the views in use.
    int view = racer < ViewCount && racer < VIEW_COUNT_MAX ? racer : 0;
    RwCamera *camera = Views[view].camera;
    RwFrame *frame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!frame)
        return V(ant->forward);
    return RwFrameGetLTM(frame)->at;
}

// Degrees into -180..180 (a value that is not a number counts as 0).
static float WrapDegrees(float d)
{
    // 350 becomes -10 and -190 becomes 170. Both 180 and -180 come out as 180.
    if (!isfinite(d))
        return 0.0f;
    d = fmodf(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d > 180.0f ? d - 360.0f : d;
}

// Spends the start counter: a push while startResult is 1, only a wait while 2.
static void SpendStart(Ant *ant, RwV3d push, float ticks)
{
    if ((ant->startResult != 1 && ant->startResult != 2) || ant->startCounter == 0)
        return;
    if (ant->startResult == 1)
        Put(ant->velocity, Add(V(ant->velocity), push));
    // AddTicks drops fractions, so the counter runs out slightly early: from 100 with 33.3 ticks
    // it goes 66, 32, then below zero, which makes three pushes.
    ant->startCounter = AddTicks(ant->startCounter, -ticks);
    if (ant->startCounter <= 0) {
        ant->startResult = 0;
        ant->startCounter = 0;
    }
}

// Steers by the stick relative to the camera: the body turns towards the stick's direction while
// the push already goes that way.
static void DriveNormal(int racer, Ant *ant, const ControlRecord *ctrl, float ticks)
{
    RwV3d forward = V(ant->forward);
    // With the ant's own forward in place of the camera, the two headings below cancel and the
    // stick angle is relative to the ant itself.
    RwV3d c = ctrl->reverseCamera || ant->aiDriver.enabled ? forward : CameraDirection(racer, ant);
    float x = ((float)ctrl->left - (float)ctrl->right) / 255.0f, z = ((float)ctrl->up - (float)ctrl->down) / 255.0f;
    ant->stickHeading = HeadingDegrees(x, z);
    // Left and up together would give about 1.41, so the length is capped at 1 and a diagonal is
    // no faster.
    float m = fminf(sqrtf(x * x + z * z), 1.0f);
    // The stick's angle less the ant's own angle from the camera. 0 means the ant already faces
    // where the stick points.
    float d = WrapDegrees(ant->stickHeading - (HeadingDegrees(forward.x, forward.z) - HeadingDegrees(c.x, c.z)));
    float raw = d;
    // Small angles are softened by squaring: 22.5 degrees turns as 11.25, while 45 and more stay
    // as they are. raw keeps the unsoftened angle for the push.
    if (d > 0.0f && d < 45.0f)
        d = (d / 45.0f) * (d / 45.0f) * 45.0f;
    else if (d < 0.0f && d > -45.0f)
        d = (d / -45.0f) * (d / -45.0f) * -45.0f;
    // While the racers are frozen the counter grows with the stick more than half out and shrinks
    // otherwise. The next line holds it within 0..3000.
    if (RacersFrozen == 1)
        ant->startCounter = AddTicks(ant->startCounter, m > 0.5f ? ticks : -ticks);
    ant->startCounter = ant->startCounter < 0 ? 0 : ant->startCounter > 3000 ? 3000 : ant->startCounter;
    RwV3d fpn = V(ant->footPlaneNormal);
    RwV3d run = Rotated(forward, fpn, raw);
    if (RacersFrozen == 0) {
        // The turn is set, not added, so letting go of the stick stops it at once. At 45 degrees
        // and 30 ticks the value is 45 x 0.01 x 4 = 1.8.
        Put(ant->angularVelocity, m > 0.01f ? Scale(fpn, d * ticks / 3000.0f * 4.0f) : RwV3d{0, 0, 0});
        float amount = m * ticks * ant->runForce / 4500.0f;
        // Off the ground, which here means during a jump, the push works at half strength.
        if (ant->feetOnGround == 0.0f)
            amount *= 0.5f;
        Put(ant->velocity, Add(V(ant->velocity), Scale(run, amount)));
    }
    SpendStart(ant, Scale(run, ticks * ant->runForce / 4500.0f), ticks);
}

// One of the simple control's turns; sign 1 for left, -1 for right.
static void SimpleTurn(Ant *ant, uint8_t control, int32_t holdTicks, int sign, float tilt, int tucked, float ticks)
{
    // Tells SideDamping to leave the angular velocity alone this chunk.
    ant->turning = 1;
    if (ant->speed > 64.0f)
        ant->activeThisStep = 1;
    // No steering during the idle hop, which sets its own turn.
    if (ant->autoHopTicks != 0.0f)
        return;
    int feetDown = ant->feetOnGround != 0.0f;
    float s = (float)control / 255.0f;
    // A full 255 on the ground ramps with the hold time: 0.1 after 100 ticks, up to 0.5 from 500
    // ticks on. Partial values are used as they are.
    if (control == 255 && feetDown)
        s = fminf(2.0f * (float)holdTicks, 1000.0f) / 2000.0f;   // a held key turns gently at first
    // Faster ground speed turns harder, from 1x up to 2000 to 2x at 4000.
    s *= Clamp(ant->groundSpeed / 2000.0f, 1.0f, 2.0f);
    float c = Dot(V(ant->forward), V(ant->slopeDirection));
    if (sign > 0)
        c = c < 0.0f ? 1.0f : c;
    else
        c = c < 0.0f ? -c : 1.0f;
    // The slope can take away at most half of the turn.
    if (c < 0.5f)
        c = 0.5f;
    s = s * c * ticks * 0.02f * 1.25f;
    if (!feetDown)
        s *= 2.0f;
    else if ((sign > 0 && (ant->forwardBlend - 0.5f) * 2.0f * tilt < -0.9f) ||
             (sign < 0 && (ant->forwardBlend - 0.5f) * 2.0f * tilt > 0.9f))
        s = 0.0f;
    if (tucked)
        s *= sign > 0 ? 0.5f : 0.125f;
    Put(ant->angularVelocity, Scale(V(ant->footPlaneNormal), s * (float)sign));
}

static void DriveSimple(Ant *ant, const ControlRecord *ctrl, const RwMatrix *m, float ticks)
{
    // The simple control does not build up a start: the counter is held at 100, whatever the stick
    // does.
    if (RacersFrozen == 1)
        ant->startCounter = 100;
    SpendStart(ant, Scale(V(ant->slopeDirection), ticks * 10.0f), ticks);
    RwV3d side = Vector(m, {1.0f, 0.0f, 0.0f});
    Put(ant->sideAxis, side);
    // How far the ant's side points along the slope. SimpleTurn uses it to stop a grounded ant
    // from turning further once it stands nearly straight across.
    float tilt = Dot(side, V(ant->slopeDirection));
    int tucked = RecordOf(ant->racerIndex)->secondAction != 0;
    if (ctrl->left)
        SimpleTurn(ant, ctrl->left, ant->leftHoldTicks, 1, tilt, tucked, ticks);
    if (ctrl->right)   // after the left turn: right wins when both are held
        SimpleTurn(ant, ctrl->right, ant->rightHoldTicks, -1, tilt, tucked, ticks);
}

// The spin of a landing rounded down to a scored trick (180 or less stays).
static float TrickOfSpin(float spin)
{
    // The comparison is strict, so 400 gives 360 but exactly 360 gives 180. Jumps adds a tenth
    // beforehand: a real 330 degrees arrives as 363 and scores 360.
    static const float tricks[4] = {720.0f, 540.0f, 360.0f, 180.0f};
    for (float trick : tricks)
        if (spin > trick)
            return trick;
    return spin;
}

// Steps 7-9 of the movement: spin, landing and jumps, the off-path pull.
static void Jumps(Ant *ant, const ControlRecord *ctrl, float ticks)
{
    if (ant->feetOnGround != 4.0f && ant->jumpTicks == 0.0f)
        ant->trickSpin = 0.0f;
    // The spin is summed with its sign, so turning back takes away from it. The idle hop does not
    // count towards a trick.
    if (ant->jumpTicks != 0.0f && ant->autoHopTicks == 0.0f) {
        float turn = ticks * ant->angularSpeed * 0.02f;
        ant->trickSpin += ant->angularVelocity[1] < 0.0f ? turn : -turn;
    }
    // liftOffTicks is non-zero for a short while after a jump. Without this test, feet still
    // touching just after take-off would count as a landing and end the jump.
    if (ant->liftOffTicks == 0.0f && ant->feetOnGround != 0.0f) {
        ant->fallTicks = 0.0f;
        ant->autoHopTicks = 0.0f;
        if (ant->jumpTicks != 0.0f) {
            // Clearing this makes the landing count once.
            ant->jumpTicks = 0.0f;
            ant->landingBlend = 1.0f;
            float spin = TrickOfSpin(fabsf(ant->trickSpin) * 1.1f);
            ant->trickSpin = 0.0f;
            if (ant->mode == 1 && spin >= 180.0f) {
                ant->trickValue = spin;
                ant->trickDisplayTicks = 6000.0f;
                int r = ant->racerIndex >= 0 && ant->racerIndex < RACER_COUNT_MAX ? ant->racerIndex : 0;
                // The boost is 900 ticks for 180, 3600 for 360, 5400 for 540 and 7200 for 720.
                Vehicles[r].boostTicks = (int32_t)(spin == 180.0f ? spin * 5.0f : spin * 10.0f);
            }
        }
        // The blend fades from 1 to 0 over 1000 ticks on the ground.
        if (ant->landingBlend != 0.0f)
            ant->landingBlend = fmaxf(ant->landingBlend - ticks / 1000.0f, 0.0f);
        int jump = 0;
        // The normal control jumps as soon as the button is down, with a fixed charge of 1. The
        // simple control charges while it is held and jumps on release.
        if (ant->mode == 0) {
            if (RacersFrozen == 0 && ant->resetState == 0 && ChallengePending == 0 && ant->trackState.raceTime > 500 &&
                ctrl->secondAction) {
                ant->jumpCharge = 1.0f;
                jump = 1;
            }
        } else if (ctrl->secondAction && RacersFrozen == 0) {
            // The charge starts at 1 and gains 1 per 2000 ticks. The limit of 2 is applied on
            // release.
            ant->jumpCharge = fmaxf(ant->jumpCharge, 1.0f) + ticks / 2000.0f;   // charging
        } else if (ant->jumpCharge > 0.0f) {
            ant->jumpCharge = fminf(ant->jumpCharge, 2.0f);
            jump = 1;
        }
        // the jump goes only when released (not while a simple-control charge grows)
        if (jump && ant->jumpCharge != 0.0f) {
            ant->trickSpin = 0.0f;
            // A charge of 1 adds 3300 upwards and a charge of 2 adds 6600.
            ant->velocity[1] += fmaxf(ant->jumpCharge, 0.5f) * 3000.0f * 1.1f;
            // Any non-zero value means a jump is under way, so this starts the timer as well as
            // marking the state. liftOffTicks works the same way.
            ant->jumpTicks = ticks;
            ant->jumpCharge = 0.0f;
            ant->liftOffTicks = ticks;
            ant->landingBlend = 0.75f;
        }
    }
    // the normal control pulls an ant that has strayed from its track sector back
    if (ant->mode == 0 && ant->feetOnGround != 4.0f && ant->jumpTicks == 0.0f && ant->lapLocationCode != 1) {
        int p = ant->trackState.currentPolygon;
        if (p >= 0 && p < COURSE_AI_POLYGONS) {
            // The direction across the sector is flattened before it is made a unit vector, so the
            // pull has no upward part. Its strength is the tick count, and the nearer side decides
            // its sign.
            RwV3d e = Sub(V(CurrentCourse->aiPoints[p]), V(CurrentCourse->aiCorners[0][p]));
            e.y = 0.0f;
            e = Unit(e);
            float k = ant->trackState.sideDistance2 < ant->trackState.sideDistance0 ? -ticks : ticks;
            Put(ant->velocity, Add(V(ant->velocity), Scale(e, k)));
        }
    }
}

void AntDrive(int racer, float ticks)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    const ControlRecord *ctrl = RecordOf(racer);
    RwMatrix *m = AntCurrentPose(ant);
    // Both timers run down to 0. A value above 6000 is treated as invalid and cleared too.
    int32_t *hitTimers[2] = {&ant->bodyHitTicks, &ant->wallHitTicks};
    for (int32_t *timer : hitTimers) {
        if (*timer == 0)
            continue;
        *timer = AddTicks(*timer, -ticks);
        if (*timer < 0 || *timer > 6000)
            *timer = 0;
    }
    ant->activeThisStep = 0;
    // Cleared before any force of this chunk is gathered. AntUpdateFootLoads adds gravity to it
    // and AntLegForces uses it up.
    memset(ant->forceAccumulator, 0, sizeof(ant->forceAccumulator));
    ant->leftHoldTicks = ctrl->left ? AddTicks(ant->leftHoldTicks, ticks) : 0;
    ant->rightHoldTicks = ctrl->right ? AddTicks(ant->rightHoldTicks, ticks) : 0;
    ant->turning = 0;
    // Controls need a foot on the ground and no bonk running, or a jump in progress. An ant that
    // merely falls off an edge cannot steer. The foot count is the one left from the previous
    // chunk.
    if ((ant->feetOnGround != 0.0f && ant->bonkTicks == 0.0f) || ant->jumpTicks != 0.0f) {
        if (ant->mode == 0)
            DriveNormal(racer, ant, ctrl, ticks);
        else
            DriveSimple(ant, ctrl, m, ticks);
        Jumps(ant, ctrl, ticks);
    }
    if (ant->liftOffTicks != 0.0f) {
        // Runs from the value set at take-off until it passes 200 ticks; from then on a touching
        // foot can count as a landing.
        ant->liftOffTicks += ticks;
        if (ant->liftOffTicks > 200.0f)
            ant->liftOffTicks = 0.0f;
    }
    if (ant->feetOnGround == 0.0f) {
        if (ant->autoHopTicks != 0.0f)
            ant->autoHopTicks += ticks;
        // A timer at 0 is not running, so only those already started advance. Falling without a
        // jump is timed for the normal control alone.
        if (ant->jumpTicks != 0.0f)
            ant->jumpTicks += ticks;
        else if (ant->mode == 0)
            ant->fallTicks += ticks;
    }
    if (ant->bonkTicks != 0.0f) {
        ant->bonkTicks += ticks;
        if (ant->bonkTicks >= 4500.0f)
            ant->bonkTicks = 0.0f;
        // At 30 ticks this is 0.98, so a bonked ant loses 2 percent of its motion each chunk for
        // 4500 ticks.
        float damping = 1.0f - 2.0f * ticks / 3000.0f;
        Put(ant->velocity, Scale(V(ant->velocity), damping));
        Put(ant->angularVelocity, Scale(V(ant->angularVelocity), damping));
    }
    // Loads first: friction in AntLegForces reads the normal loads, levers and gathered gravity
    // that this call sets.
    AntUpdateFootLoads(ticks, ant, m);
    AntLegForces(racer, ticks, ant, m);
    if (ant->mode == 1 && ant->feetOnGround == 0.0f)
        AntAirLevel(ant, m, ticks);
}

void AntUpdateFootLoads(float ticks, Ant *ant, RwMatrix *m)
{
    int down = 0;
    for (const FootRecord &foot : ant->feet)
        down += foot.state != 0;
    // From here on in the chunk the count is fresh; the controls above still worked with the old
    // one.
    ant->feetOnGround = (float)down;
    for (int k = 0; k < ANT_FEET; k++)
        Put(ant->feet[k].worldLever, Vector(m, V(ant->localContactPoints[k])));
    RwV3d forward = Vector(m, {0.0f, 0.0f, 1.0f});
    Put(ant->forward, forward);
    // The index flips between 0 and 1, so the history holds this velocity and the one before.
    ant->velocityHistoryIndex = (ant->velocityHistoryIndex + 1) & 1;
    memcpy(ant->velocityHistory[ant->velocityHistoryIndex], ant->velocity, sizeof(ant->velocity));

    float v = ant->speed < 0.0001f ? 0.0f : ant->speed;
    // Drag grows with speed and is then applied as a share of velocity, so the speed lost grows
    // with the square of the speed.
    float drag = 0.075f * 0.5f * 1.29f * v;
    if (down == 0)
        drag *= 0.5f;
    if (ant->mode == 1) {
        drag *= 0.25f;
        const ControlRecord *own = RecordOf(ant->racerIndex);
        // Up at 160 gives (160 - 64) / 192 = 0.5; values up to 64 do nothing.
        float tuck = own->up > 64 ? ((float)own->up - 64.0f) / 192.0f : 0.0f;
        if (own->secondAction)
            tuck = 1.0f;
        float step = ticks / 600.0f;
        // The blend moves at most one whole unit per 600 ticks and stops exactly at its target.
        ant->tuckBlend = ant->tuckBlend < tuck ? fminf(ant->tuckBlend + step, tuck) : fmaxf(ant->tuckBlend - step, tuck);
        // a run force at or below nothing (a progress rule, or no defaults yet) changes nothing
        float ratio = ant->baseRunForce != 0.0f ? ant->runForce / ant->baseRunForce : 1.0f;
        if (!(ratio > 0.0f) || !isfinite(ratio))
            ratio = 1.0f;
        // At a run force equal to its base, an upright simple-control ant has a quarter of the
        // normal control's drag and a fully tucked one an eighth.
        drag = drag * 0.25f * (2.0f - ant->tuckBlend) / ratio * 2.0f;
    }
    // drag slows the ant down, never turns it round
    float keep = fmaxf(1.0f - drag * ant->inverseMass * ticks / 3000.0f, 0.0f);
    Put(ant->velocity, Scale(V(ant->velocity), keep));

    float weight = PhysicsGravity * ant->mass;
    for (FootRecord &foot : ant->feet) {
        if (ant->mode == 0 || foot.state == 0)
            memset(foot.force, 0, sizeof(foot.force));
        if (foot.state == 0)
            continue;
        foot.weight = weight;
        foot.gripScale = 1.0f;
        foot.load = foot.gripScale * foot.loadFactor;
        // In the simple control a tilted surface carries less: a normal with y = 0.8 gives 80
        // percent of the weight. An overhang would give a negative load and is held at 0.
        foot.normalLoad = fmaxf(ant->mode == 0 ? weight : foot.normal[1] * weight, 0.0f);
        if (ant->mode == 1) {
            // the slope pulls the foot downhill along the ant's forward axis only
            float k = PhysicsGravityInverse * foot.weight;
            // The surface normal less straight up, so flat ground gives no pull. A normal of (0.6,
            // 0.8, 0) gives (0.6, -0.2, 0) times k, sideways and down.
            RwV3d pull = {foot.normal[0] * k, (foot.normal[1] - 1.0f) * k, foot.normal[2] * k};
            float length = Length(pull);
            if (length != 0.0f)
                pull = Scale(forward, (Dot(forward, pull) / length) * length);
            Put(foot.force, pull);
            if (ant->activeThisStep == 0 && length > 65536.0f)
                ant->activeThisStep = 1;
        }
    }
    if (ant->mode == 0)
        ant->activeThisStep = 0;
    if (down == 0) {
        // The factor 3000 cancels the division by 3000 in AntLegForces. With no foot down, gravity
        // acts here on the whole body.
        ant->forceAccumulator[1] -= PhysicsGravity * ant->mass * 3000.0f;
        ant->activeThisStep = 1;
    }
}

// The friction of the feet on the ground, gathered into their force.
static float FootFriction(Ant *ant, float speed, float angularSpeed)
{
    float sideSkid = 0.0f;
    RwV3d velocity = V(ant->velocity), w = V(ant->angularVelocity), forward = V(ant->forward);
    for (FootRecord &foot : ant->feet) {
        if (foot.state == 0)
            continue;
        RwV3d skid;
        float l;
        // When the ant spins, each foot also moves sideways around the body, so its skid is worked
        // out from its own lever. Without spin the skid is simply the reverse of the velocity.
        if (angularSpeed > 0.0001f) {
            RwV3d q = Rotated(V(foot.worldLever), w, 270.0f);
            q = Scale(q, (angularSpeed / 50.24f) * fmaxf(speed / 125.0f, 8.0f) * 360.0f);
            skid = Sub(q, velocity);
            l = Length(skid);
        } else {
            skid = Scale(velocity, -1.0f);
            l = speed;
        }
        if (l <= 0.0001f)
            continue;
        RwV3d u = Scale(skid, 1.0f / l);
        float n = foot.load * foot.normalLoad * PhysicsGravityInverse;
        if (ant->mode == 0)
            n *= 0.125f;
        // Grip grows with the skid up to 1024 and then stays: a skid of 512 gives half of n.
        l = fminf(l, 1024.0f);
        n = n * l / 1024.0f;
        RwV3d along = Scale(forward, Dot(forward, u));
        RwV3d side = Sub(u, along);
        float s = Length(side);
        sideSkid += l * s;
        // The simple control holds firmly along its forward axis below a speed of 100 and almost
        // lets go above it, so it can glide.
        float mu = ant->mode == 0 ? 0.1f * foot.normalLoad : (speed < 100.0f ? 0.3f : 0.001f) * foot.normalLoad;
        mu *= PhysicsGravityInverse;
        // Sideways grip fades in: s x speed of 25 gives half of it, and 50 or more gives all, with
        // no jump in between. This avoids a jerk near standstill.
        float g = s * speed < 50.0f ? s * speed * 0.02f * n : n;
        Put(foot.force, Add(V(foot.force), Add(Scale(along, mu), Scale(side, g))));
    }
    return sideSkid;
}

// The feet's forces into the body: the radial parts whole, the tangential
// parts in the share in which their turning effects cancel.
static RwV3d FootResultant(const Ant *ant)
{
    RwV3d linear = {0, 0, 0}, total = {0, 0, 0}, torque = {0, 0, 0};
    float torqueMagnitude = 0.0f;
    for (const FootRecord &foot : ant->feet) {
        RwV3d f = V(foot.force);
        if (Length(f) <= 0.0001f)
            continue;
        RwV3d r = Unit(V(foot.worldLever));
        float along = Dot(f, r);
        RwV3d radial = Scale(r, along), tangential = Sub(f, radial);
        RwV3d axis = Cross(radial, tangential);
        // The radial part points with or against the lever. The flip makes the turning sense the
        // same in both cases, so the feet's effects can be summed.
        if (along > 0.0f)
            axis = Scale(axis, -1.0f);
        linear = Add(linear, radial);
        total = Add(total, f);
        float t = Length(Scale(tangential, foot.leverLength)) * 50.24f;
        torqueMagnitude += t;
        float axisLength = Length(axis);
        if (axisLength > 0.0001f)
            torque = Sub(torque, Scale(axis, t / axisLength));
    }
    // If the feet's turning effects cancel fully, the sum is 0 and the whole tangential force goes
    // in. If they all turn the same way, the difference is 0 and none does.
    float e = torqueMagnitude - Length(torque);
    if (e != 0.0f && torqueMagnitude > 0.0f)
        linear = Add(linear, Scale(Sub(total, linear), e / torqueMagnitude));
    return linear;
}

// Damps the sideways motion of an ant standing on the ground, and stops a slow one.
static void SideDamping(Ant *ant, float sideSkid)
{
    RwV3d velocity = V(ant->velocity), forward = V(ant->forward);
    RwV3d side = Sub(velocity, Scale(forward, Dot(forward, velocity)));
    float q = sideSkid * ant->speed;
    int simple = ant->mode == 1;
    if (q > 32768.0f) {
        // In a strong skid the damping shrinks as the skid grows, from about 0.1 to nothing at
        // 10000000, so a hard slide carries on. The simple control damps three times as much.
        float f = fmaxf((10000000.0f - q) / 10000000.0f, 0.0f) * 0.1f * (simple ? 3.0f : 1.0f);
        Put(ant->velocity, Sub(velocity, Scale(side, f)));
        if (!ant->turning && simple)
            Put(ant->angularVelocity, Scale(V(ant->angularVelocity), 1.0f - f));
        return;
    }
    // In a weak skid the sideways motion is cut heavily: all of it near q = 0, half at 16384 and
    // never less than a tenth.
    float f = fmaxf((32768.0f - q) / 32768.0f, 0.1f);
    Put(ant->velocity, Sub(velocity, Scale(side, f)));
    if (!ant->turning) {
        f = fmaxf(f, 0.5f);
        if (simple)
            Put(ant->angularVelocity, Scale(V(ant->angularVelocity), 1.0f - f));
    }
    if (simple || ant->activeThisStep == 0) {
        // Below this speed the ant is stopped outright, so it does not creep.
        if (ant->speed < (simple ? 32.0f : 16.0f)) {
            ant->speed = 0.0f;
            memset(ant->velocity, 0, sizeof(ant->velocity));
        }
    }
}

// The simple control's push, brake and fall-line turns, and its idle hop.
static void SimpleSlopeForces(Ant *ant, const ControlRecord *ctrl, const RwMatrix *m, float ticks)
{
    RwV3d forward = V(ant->forward), slope = V(ant->slopeDirection), fpn = V(ant->footPlaneNormal);
    int feetDown = ant->feetOnGround != 0.0f;
    if (feetDown) {
        uint8_t strongest = ctrl->left > ctrl->right ? ctrl->left : ctrl->right;
        strongest = strongest > ctrl->up ? strongest : ctrl->up;
        // At most 60 per chunk, added whole whatever the tick count.
        float a = (float)strongest / 255.0f * 60.0f;
        if (ant->forwardBlend == 0.0f)
            a = -a;
        Put(ant->velocity, Add(V(ant->velocity), Scale(forward, a)));
    }
    RwV3d side = Vector(m, {1.0f, 0.0f, 0.0f});
    Put(ant->sideAxis, side);
    int pushing = ctrl->down > 64 && feetDown;
    // Braking builds up over 1000 ticks and drains at the same rate, so its effects outlast the
    // button.
    ant->brakeTicks = Clamp(ant->brakeTicks + (pushing ? ticks : -ticks), 0.0f, 1000.0f);
    int sloped = fpn.y != 1.0f;
    if (ant->feetOnGround == 4.0f && ant->brakeTicks != 0.0f && sloped) {
        // While braking, the side axis is turned towards the slope, which sets the ant across it.
        // After release the forward axis is turned back.
        RwV3d a = pushing ? side : forward;
        RwV3d t = Cross(a, slope);
        float c = Dot(a, slope);
        float s = ((c > 0.0f && t.y < 0.0f) || (c <= 0.0f && t.y > 0.0f)) ? -0.5f : 0.5f;
        // The last factor falls from 100 to its floor of 30 as the brake builds up. At 500 brake
        // ticks and 30 ticks the turn is 0.5 x 0.01 x 50 = 0.25.
        s = Clamp(s * ticks / 3000.0f * fmaxf((1000.0f - ant->brakeTicks) * 0.1f, 30.0f), -3.0f, 3.0f);
        Put(ant->angularVelocity, Add(V(ant->angularVelocity), Scale(fpn, s)));
        if (ant->brakeTicks == 1000.0f)
            Put(ant->velocity, Scale(V(ant->velocity), fmaxf(1.0f - ticks / 750.0f, 0.0f)));
    }
    if ((ant->brakeTicks == 0.0f || !pushing) && feetDown && sloped) {
        float c = Dot(forward, slope);
        RwV3d t = Cross(forward, slope);
        // 0 when the ant faces exactly along or against the slope direction and 1 in size when it
        // stands straight across. The turn below also scales with speed, so a resting ant is not
        // swung round.
        float e = c > 0.0f ? (1.0f - c) * (t.y < 0.0f ? -1.0f : 1.0f) : (1.0f + c) * (t.y > 0.0f ? -1.0f : 1.0f);
        Put(ant->angularVelocity, Add(V(ant->angularVelocity), Scale(fpn, e * ant->speed / 4000.0f * ticks / 3000.0f * 4.0f)));
        if (!ctrl->up && !ctrl->down && !ctrl->left && !ctrl->right && ant->trackState.raceTime > 3000000u &&
            ant->speed < 500.0f && RacersFrozen == 0 && ant->trackState.finished == 0) {
            Put(ant->velocity, Add(V(ant->velocity), Scale(fpn, 1500.0f)));
            ant->jumpTicks = ticks;
            // Sets this apart from a player's jump: Jumps gathers no spin from it and SimpleTurn
            // does not steer.
            ant->autoHopTicks = ticks;
            ant->jumpCharge = 0.0f;
            ant->liftOffTicks = 0.0f;
            Put(ant->angularVelocity, Add(V(ant->angularVelocity), Scale(fpn, e * ticks / 3000.0f * 200.0f)));
        }
    }
}

void AntLegForces(int racer, float ticks, Ant *ant, RwMatrix *m)
{
    // Measured again because the drag has just changed the velocity. It is measured once more
    // after the forces, for the damping below.
    ant->speed = Length(V(ant->velocity));
    ant->angularSpeed = Length(V(ant->angularVelocity));
    float sideSkid = FootFriction(ant, ant->speed, ant->angularSpeed);
    RwV3d linear = Add(FootResultant(ant), V(ant->forceAccumulator));
    // Gathered force times inverse mass over ticks / 3000: this is where foot forces and gravity
    // become speed.
    Put(ant->velocity, Add(V(ant->velocity), Scale(linear, ticks * ant->inverseMass / 3000.0f)));
    ant->speed = Length(V(ant->velocity));
    // the last foot's state tells whether the ant stands on the ground
    if (ant->speed != 0.0f && ant->feet[ANT_FEET - 1].state != 0)
        SideDamping(ant, sideSkid);
    if (ant->mode == 1)
        SimpleSlopeForces(ant, RecordOf(racer), m, ticks);
}

void AntAirLevel(Ant *ant, RwMatrix *m, float ticks)
{
    (void)ant;
    float k = 0.05f * ticks * 0.02f;
    // The clamp keeps a rounding error just past 1 from giving acosf an invalid argument. With
    // at.y = 0.5 the angle is 60 - 90 = -30, and at 30 ticks k is 0.03, so 0.9 degrees are taken
    // back this chunk.
    float a1 = acosf(Clamp(m->at.y, -1.0f, 1.0f)) * 57.2958f - 90.0f;
    RwV3d x = {1.0f, 0.0f, 0.0f}, z = {0.0f, 0.0f, 1.0f};
    RwMatrixRotate(m, &x, -a1 * k, rwCOMBINEPRECONCAT);
    float a2 = acosf(Clamp(m->right.y, -1.0f, 1.0f)) * 57.2958f - 90.0f;
    RwMatrixRotate(m, &z, a2 * k, rwCOMBINEPRECONCAT);
}

void AntPlace(Ant *ant, float x, float y, float z, float headingDegrees)
{
    for (ContactPoint &contact : ant->contacts)
        contact.materialIndex = -1;
    for (FootRecord &foot : ant->feet) {
        foot.materialIndex = -1;
        foot.state = 0;
    }
    ant->currentSlot = 0;
    ant->otherSlot = 1;
    ant->velocityHistoryIndex = 0;
    // The position is given relative to the course's world origin.
    RwV3d at = {CurrentCourse->worldOrigin[0] + x, CurrentCourse->worldOrigin[1] + y, CurrentCourse->worldOrigin[2] + z};
    RwMatrixTranslate(&ant->poses[0], &at, rwCOMBINEREPLACE);
    // Combined before the translation, so the ant turns on the spot and is not swung around the
    // world origin.
    RwMatrixRotate(&ant->poses[0], &worldUp, headingDegrees, rwCOMBINEPRECONCAT);
    // Both pose slots get the same pose, so the first step starts from no movement between them.
    ant->poses[1] = ant->poses[0];
    float feet[3][3];
    for (int k = 0; k < 3; k++)
        Put(feet[k], Point(&ant->poses[1], ant->localContactPoints[k]));
    // The order of the three feet decides which side the normal points to; swapping two would turn
    // it upside down.
    TrianglePlaneNormal(feet[0], feet[2], feet[1], ant->footPlaneNormal);
    memset(ant->velocity, 0, sizeof(ant->velocity));
    memset(ant->angularVelocity, 0, sizeof(ant->angularVelocity));
    for (RwMatrix &trail : ant->poseTrail)
        trail = ant->poses[0];
    ant->lapLocationCode = 0;
    Put(ant->slopeDirection, {1.0f, 0.0f, 0.0f});
    // Fixed starting axes, not taken from the heading. AntUpdateFootLoads works out forward from
    // the pose in the next chunk.
    Put(ant->forward, {1.0f, 0.0f, 0.0f});
    Put(ant->sideAxis, {0.0f, 0.0f, 1.0f});
    // The feet's states were just cleared, yet the count says four, so the first AntDrive accepts
    // the controls. AntUpdateFootLoads then counts the real states.
    ant->feetOnGround = 4.0f;
    ant->speed = ant->groundSpeed = ant->angularSpeed = ant->brakeTicks = 0.0f;
    memset(ant->forceAccumulator, 0, sizeof(ant->forceAccumulator));
    memset(ant->velocityHistory, 0, sizeof(ant->velocityHistory));
    ant->touchingContacts = ant->activeThisStep = ant->turning = 0;
    ant->controlLockTicks = ant->resetState = ant->resetFrame = 0;
    ant->bodyHitTicks = ant->wallHitTicks = ant->leftHoldTicks = ant->rightHoldTicks = 0;
    // Drops whatever change the run force and limit had picked up and returns them to the ant's
    // base values.
    ant->runForce = ant->baseRunForce;
    ant->runLimit = ant->baseRunLimit;
    ant->forwardBlend = ant->jumpCharge = ant->liftOffTicks = ant->jumpTicks = ant->autoHopTicks = 0.0f;
    ant->landingBlend = ant->fallTicks = ant->trickSpin = ant->trickDisplayTicks = ant->bonkTicks = 0.0f;
    ant->tuckBlend = ant->stickHeading = 0.0f;
    // Copied after forward is set above, so the first comparison of the two sees no turn.
    memcpy(ant->previousForward, ant->forward, sizeof(ant->forward));
    ant->wobble = ant->wobbleB = 0.0f;
    ant->bumpSound = 0;
    ant->bumpStrength = ant->sideValue = 0.0f;
    ant->shadow.groundY = 0.0f;
    ant->pitch = ant->spinTicks = ant->resetScale = ant->tumbleBlend = ant->lineUpPose = 0.0f;
    ant->spinDirection = 0;
    ant->trackState.currentPolygon = 0;
    ant->trackState.pp = 0.0f;
    if (ant->racerIndex >= 0 && ant->racerIndex < VIEW_COUNT_MAX)
        for (RwMatrix &matrix : Views[ant->racerIndex].history)
            RwMatrixSetIdentity(&matrix);
    ant->bodyContactSeconds = ant->noFootTicks = ant->resetGraceSeconds = 0.0f;
    ant->startCounter = ant->startResult = 0;
}
