// vehiclecontrols.cpp -- the kart's controls and forces.
#include "vehiclecontrols.h"

#include "antmodels.h"
#include "base/racers.h"
#include "shadows.h"
#include "vehiclephysics.h"
#include "course/course.h"
#include "effects/effects.h"
#include "effects/vehicleparticles.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

// Sets karts and ants down on the ground and turns a racer's controls into the kart's motion.
// VehicleApplyControls runs a step: it clears the force accumulator, sets the steering angles,
// lets VehicleApplyForces gather drag, wheel loads, lift and drive, and then has
// VehicleEngineAndTyres add the tyre forces and change velocity and spin. Both stages share the
// accumulator, each wheel's wheelForce and activeThisStep, which keeps a slow kart from being
// brought to rest. The order matters, since the tyres use the loads, headings and wheel count
// worked out just before. Times are in ticks, 3000 to the second.
static void ResetWheelsOf(Vehicle *v)
{
    for (WheelRecord &w : v->wheels) {
        w.groundDistance = 0.0f;
        w.contactState = 1;
        w.lockCounter = 0;
        w.spinRate = 0;
        w.steerAngle = 0.0f;
        w.groundNormal[0] = w.groundNormal[2] = 0.0f;
        w.groundNormal[1] = 1.0f;
    }
    memset(v->forceAccumulator, 0, sizeof(v->forceAccumulator));
    v->startCounter = v->startResult = 0;
    v->cruiseHoldOff = 0;
    v->cruiseHeight = 0.5f;
    v->bodyContactSeconds = v->noContactTicks = v->resetGraceSeconds = 0.0f;
    v->tiltAverage[0] = v->tiltAverage[2] = 0.0f;
    v->tiltAverage[1] = -1.0f;
}

void VehicleResetWheels(int racer)
{
    if (racer >= 0 && racer < RACER_COUNT_MAX)
        ResetWheelsOf(&Vehicles[racer]);
}

// Both pose slots at the course's origin + position lowered by d, turned by
// heading degrees about y.
static void PlacePoses(RwMatrix *poses[2], const float position[3], float d, float heading)
{
    // With no course loaded the position is taken as it stands, without an origin.
    const float *origin = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    RwV3d at = {position[0] + (origin ? origin[0] : 0.0f), position[1] - d + (origin ? origin[1] : 0.0f),
                position[2] + (origin ? origin[2] : 0.0f)};
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    // Both slots get the same pose, so it does not matter which one the next step treats as
    // current. The translation replaces the old matrix first and the rotation is put in front of
    // it, so the kart turns on the spot instead of swinging round the world origin.
    for (int k = 0; k < 2; k++) {
        RwMatrixTranslate(poses[k], &at, rwCOMBINEREPLACE);
        RwMatrixRotate(poses[k], &yAxis, heading, rwCOMBINEPRECONCAT);
    }
}

// Drops the kart by the ground distance below it: a position at height 5 with ground 2 below puts
// the pose at 3, plus the course origin's height. Motion and contact history are cleared, so
// nothing from an earlier place carries over.
void VehicleInitGroundContacts(Vehicle *vehicle, const float position[3], float heading)
{
    float d = GroundDistanceBelow(position[0], position[1], position[2]);
    for (ContactPoint &c : vehicle->contacts)
        c.materialIndex = -1;
    for (WheelRecord &w : vehicle->wheels)
        w.surfaceMaterial = -1;
    vehicle->currentSlot = 0;
    vehicle->otherSlot = 1;
    vehicle->velocityHistoryIndex = 0;
    RwMatrix *poses[2] = {&vehicle->poseMatrix0, &vehicle->poseMatrix1};
    PlacePoses(poses, position, d, heading);
    // the contact points where the kart now stands, for the kart-kart test
    // of the next step (a kart not yet stepped would offer stale ones)
    RwV3dTransformPoints((RwV3d *)vehicle->worldContactPoints, (const RwV3d *)vehicle->localContactPoints,
                         RACER_CONTACT_POINTS, poses[0]);
    memset(vehicle->velocity, 0, sizeof(vehicle->velocity));
    memset(vehicle->angularVelocity, 0, sizeof(vehicle->angularVelocity));
    vehicle->wheelsOnGround = 4.0f;
    for (WheelRecord &w : vehicle->wheels)
        w.contactState = 1;
    // the kart itself, not the racer its index names: the index may not be set yet
    ResetWheelsOf(vehicle);
}

// Follows the kart's placement with feet in place of wheels, and also clears the speeds and pose
// values. Both pose slots are filled here too.
void AntInitGroundContacts(Ant *ant, const float position[3], float heading)
{
    float d = GroundDistanceBelow(position[0], position[1], position[2]);
    ant->currentSlot = 0;
    ant->otherSlot = 1;
    ant->velocityHistoryIndex = 0;
    RwMatrix *poses[2] = {&ant->poses[0], &ant->poses[1]};
    PlacePoses(poses, position, d, heading);
    for (ContactPoint &c : ant->contacts)
        c.materialIndex = -1;
    for (FootRecord &f : ant->feet) {
        f.materialIndex = -1;
        f.state = 1;
    }
    memset(ant->velocity, 0, sizeof(ant->velocity));
    memset(ant->angularVelocity, 0, sizeof(ant->angularVelocity));
    ant->speed = ant->groundSpeed = ant->angularSpeed = 0.0f;
    ant->feetOnGround = 4.0f;
    ant->lineUpPose = ant->sideValue = ant->wobble = ant->wobbleB = 0.0f;
    ant->bodyContactSeconds = ant->noFootTicks = 0.0f;
}

// ---------------------------------------------------------------- the control step

static inline float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static const ControlRecord *RacerControls(int racer)
{
    // A racer on foot or out of range gets this all-zero record, so callers can read controls
    // without a null check and see nothing pressed.
    static const ControlRecord none = {};
    return racer >= 0 && racer < RACER_COUNT_MAX && Ants[racer].inVehicle ? &ControlRecords[racer] : &none;
}

void VehicleApplyControls(int racer, float ticks, Vehicle *vehicle)
{
    RwMatrix *pose = VehicleCurrentPose(vehicle);
    vehicle->activeThisStep = 0;
    // Forces are gathered afresh each step. This has to happen before VehicleApplyForces, which
    // only adds to the accumulator.
    memset(vehicle->forceAccumulator, 0, sizeof(vehicle->forceAccumulator));
    for (WheelRecord &w : vehicle->wheels)
        w.steerAngle = 0.0f;
    // The part of the speed not along the kart's forward axis: speed 100 with 80 of it forward
    // gives 20. The forward vector is still last step's, because VehicleApplyForces renews it
    // later. The zero test avoids a division by 0.
    vehicle->slipSpeed = vehicle->speed != 0.0f
                             ? (1.0f - fabsf(Dot3(vehicle->forward, vehicle->velocity)) / vehicle->speed) * vehicle->speed
                             : 0.0f;
    if (racer >= 0 && racer < RACER_COUNT_MAX && Ants[racer].inVehicle) {
        const ControlRecord *c = RacerControls(racer);
        // The hold time grows while the side is pressed and falls to 0 as soon as it is released,
        // so each new press starts again from the mild angle.
        vehicle->leftHoldTicks = c->left ? vehicle->leftHoldTicks + (int32_t)ticks : 0;
        vehicle->rightHoldTicks = c->right ? vehicle->rightHoldTicks + (int32_t)ticks : 0;
        const uint8_t amounts[2] = {c->left, c->right};
        const int32_t holds[2] = {vehicle->leftHoldTicks, vehicle->rightHoldTicks};
        for (int side = 0; side < 2; side++) {
            if (!amounts[side])
                continue;
            if (vehicle->speed > 64.0f)
                vehicle->activeThisStep = 1;
            // Full left, 255, with a maxLock of 30 gives about 14.9 degrees. Held without the
            // brake it grows steadily to twice that, about 29.9, at 6000 ticks; with the brake
            // above 128 it is a fixed 1.5 times instead.
            float a = amounts[side] * vehicle->wheels[0].maxLock / 256.0f * 0.5f;
            if (vehicle->boostTicks != 0)
                a *= 0.75f;
            if (c->brake > 128)
                a *= 1.5f;
            else
                a *= ((float)(holds[side] < 6000 ? holds[side] : 6000) + 6000.0f) / 6000.0f;
            // Only wheels 0 and 1 steer. With both sides pressed the right one wins, being handled
            // second.
            vehicle->wheels[0].steerAngle = vehicle->wheels[1].steerAngle = side ? -a : a;
        }
    }
    VehicleApplyForces(ticks, vehicle, pose);
    VehicleEngineAndTyres(racer, ticks, vehicle, pose);
    // The count was renewed by VehicleApplyForces in this step. Touching down with even one wheel
    // ends the launched state.
    if (vehicle->wheelsOnGround == 0.0f)
        VehicleAirAttitude(vehicle, pose, ticks);
    else
        vehicle->launched = 0;
}

static int ReducedGrip(void) { return CurrentCourse && CurrentCourse->reducedGripFlag == 1; }

// One player whose ant is of character 5 shifts the karts' weight less.
static int SoftLoadShift(void)
{
    return PlayerCount < 2 && Ants[0].model && Ants[0].model->type == 5;
}

// A flyer banks into a turn: the tilt the view shows.
static float VehicleFlyerBank(Vehicle *vehicle)
{
    // Four imaginary wheels stand in for the real ones; raising or lowering the two at x -0.2 tips
    // the plane through them, and that plane's normal is the tilt.
    float p[4][3] = {{0.2f, 0.0f, 0.3f}, {-0.2f, 0.0f, 0.3f}, {0.2f, 0.0f, -0.3f}, {-0.2f, 0.0f, -0.3f}};
    float side = 0.0f;
    if (vehicle->groundSpeed > 1000.0f && vehicle->controlLockTicks == 0) {
        float v[3];
        RwV3dNormalize((RwV3d *)v, (const RwV3d *)vehicle->velocity);
        float d = Dot3(vehicle->forward, v);
        if (d > 0.1f) {
            // The less the velocity points along the nose, the larger t, up to 0.5. The vertical
            // part of forward cross velocity gives the side of the drift and so the sign.
            float t = 1.0f - (d > 0.5f ? d : 0.5f);
            float y = vehicle->forward[2] * v[0] - vehicle->forward[0] * v[2];
            if (y < 0.0f)
                t = -t;
            side = t * 0.5f;
            p[1][1] = p[3][1] = (vehicle->groundSpeed - 1000.0f) / 4000.0f * side;
        }
    }
    // The tilt history is a ring of 16 entries, so the index wraps with a mask.
    vehicle->tiltIndex = (vehicle->tiltIndex + 1) & 15;
    float *tilt = vehicle->tiltHistory[vehicle->tiltIndex];
    PlaneNormalOfPoints(p[0], p[1], p[2], tilt);
    const ControlRecord *c = RacerControls(vehicle->racerIndex);
    tilt[2] = -((float)c->up - (float)c->down) / 10000.0f;
    // Drag multiplier for the caller: 1 in straight flight, 3 when d is 0.8 and side is 0.1, and
    // at most 6.
    return fabsf(side) * 20.0f + 1.0f;
}

// The weight on each wheel, the visual tilt, and the pull of a slope.
static void VehicleWheelLoads(float ticks, Vehicle *vehicle, int down)
{
    // Returning here also keeps the division by down below from meeting a zero.
    if (down == 0) {
        for (WheelRecord &w : vehicle->wheels)
            memset(w.wheelForce, 0, sizeof(w.wheelForce));
        return;
    }
    // The history has two entries and VehicleApplyForces has just written the current one, so the
    // other holds the previous step's velocity and the difference is the recent acceleration.
    const float *now = vehicle->velocityHistory[vehicle->velocityHistoryIndex];
    const float *old = vehicle->velocityHistory[vehicle->velocityHistoryIndex ^ 1];
    float dv[3] = {(now[0] - old[0]) * ticks, (now[1] - old[1]) * ticks, (now[2] - old[2]) * ticks};
    // Wheels on the ground share the weight equally, and acceleration may shift at most a third of
    // that share: a share of 300 gives loads from 200 to 400.
    float share = PhysicsGravity * vehicle->mass / (float)down, limit = share / 3.0f;
    float b[4][3];
    for (int k = 0; k < VEHICLE_WHEELS; k++) {
        WheelRecord *w = &vehicle->wheels[k];
        b[k][0] = w->restPosition[0];
        b[k][1] = 0.0f;
        b[k][2] = w->restPosition[2];
        if (w->contactState == 0) {
            w->load = 0.0f;
            continue;
        }
        float e = Dot3(w->worldOffset, dv) / 500.0f;
        if (SoftLoadShift())
            e *= 0.6f;
        e = e < -limit ? -limit : (e > limit ? limit : e);
        // The tripling comes after the clamp, so with reduced grip a share of 300 can swing from 0
        // to 600. It is undone after the load is stored, so the visible tilt is not exaggerated.
        if (ReducedGrip())
            e *= 3.0f;
        w->load = share + e;
        if (ReducedGrip())
            e /= 3.0f;
        b[k][1] = e / 300.0f;
    }
    vehicle->tiltIndex = (vehicle->tiltIndex + 1) & 15;
    float *tilt = vehicle->tiltHistory[vehicle->tiltIndex];
    PlaneNormalOfPoints(b[0], b[1], b[2], tilt);
    if (tilt[2] < 0.0f)
        tilt[2] /= 4.0f;
    for (WheelRecord &w : vehicle->wheels) {
        if (w.contactState == 0) {
            memset(w.wheelForce, 0, sizeof(w.wheelForce));
            continue;
        }
        w.grip = ReducedGrip() ? 0.75f : 1.0f;
        w.lateralGrip = w.grip * w.stickiness * 0.6f;
        w.rollingGrip = w.grip * w.stickiness * 0.02f;
        // A contact whose normal points downward would give a negative load and reverse the tyre
        // forces, so it counts as 0.
        w.verticalLoad = w.groundNormal[1] * w.load;
        if (w.verticalLoad < 0.0f)
            w.verticalLoad = 0.0f;
        float m;
        // On all four wheels only the slope's pull along the wheel's heading is kept; level
        // ground, with normal (0, 1, 0), gives none. With fewer wheels down each one pushes along
        // its ground normal instead.
        if (down == 4) {
            float l = PhysicsGravityInverse * w.load;
            float f[3] = {l * w.groundNormal[0], l * (w.groundNormal[1] - 1.0f), l * w.groundNormal[2]};
            m = RwV3dLength((const RwV3d *)f);
            float along = Dot3(w.heading, f);
            for (int i = 0; i < 3; i++)
                w.wheelForce[i] = w.heading[i] * along;
        } else {
            m = PhysicsGravityInverse * w.load / ticks;
            for (int i = 0; i < 3; i++)
                w.wheelForce[i] = w.groundNormal[i] * m;
        }
        // A strong enough slope or contact push marks the kart active, so the rest rule in
        // VehicleEngineAndTyres does not hold it still.
        if (vehicle->activeThisStep == 0 && m > 65536.0f)
            vehicle->activeThisStep = 1;
    }
}

// A flyer's spin controls and its hold of the cruise height.
static void VehicleFlightControls(float ticks, Vehicle *vehicle, const RwMatrix *pose)
{
    const ControlRecord *c = RacerControls(vehicle->racerIndex);
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f};
    float r[3];
    // r is the kart's own x axis in world space, the axis that the pitch controls turn about.
    RwV3dTransformVectors((RwV3d *)r, &xAxis, 1, pose);
    float m = c->accelerate && c->brake ? 0.75f : 1.0f;
    float *w = vehicle->angularVelocity;
    const uint8_t turns[2] = {c->left, c->right};
    for (int side = 0; side < 2; side++) {
        if (!turns[side])
            continue;
        // A left value of 128 over a 60-tick step adds 16 to the spin, or about 21 with throttle
        // and brake held together. Dividing by ticks makes the push per step smaller for longer
        // steps.
        float q = (float)turns[side] / (8.0f * m) * 60.0f / ticks * (side ? -1.0f : 1.0f);
        // Three quarters of the turn also goes into roll about the forward axis, so the flyer
        // leans as it yaws.
        for (int i = 0; i < 3; i++)
            w[i] += vehicle->upNormal[i] * q - vehicle->forward[i] * 0.75f * q;
    }
    if (c->up) {
        float q = (float)c->up / 6.0f * 60.0f / ticks * vehicle->pitchPower / 100.0f * 2.0f;
        for (int i = 0; i < 3; i++)
            w[i] += r[i] * q;
    }
    if (c->down) {
        float q = (float)c->down / 8.0f * 60.0f / ticks * vehicle->pitchPower / 100.0f * 2.0f;
        for (int i = 0; i < 3; i++)
            w[i] -= r[i] * q;
        // Down adds upward force as well as pitch, so a flyer climbs even before its nose has come
        // round.
        vehicle->forceAccumulator[1] += 200.0f * vehicle->drivePower;
    }
    float h = vehicle->poseMatrices[0]->pos.y - vehicle->chassisShadow.groundY, h0 = vehicle->cruiseHeight;
    // Below cruise height the flyer is pushed up, five times harder when more than 0.2 too low.
    // All its velocity is also damped, by 2 percent in a 60-tick step, which takes the bounce out
    // of the push.
    if (h >= 0.0f && h < h0) {
        vehicle->velocity[1] += (h < h0 - 0.2f ? 5.0f : 1.0f) * ticks;
        for (float &v : vehicle->velocity)
            v *= 1.0f - ticks / 3000.0f;
    }
    // Corrects pitch only near the ground and only while no hold-off is set. From h0 to h0 + 0.2
    // nothing is done, so the flyer does not hunt about its height. At h 1.7, h0 0.5 and 60 ticks
    // the correction is 1.1 * 8 * 60 * 0.02, about 10.6; on this side it is kept within 4 to 16.
    if (vehicle->cruiseHoldOff == 0 && h > 0.2f && h < 5.0f) {
        if (h < h0) {
            float k = (h0 + 0.1f - h) * 16.0f * ticks * 0.02f;
            k = k > 4.0f ? k : 4.0f;
            for (int i = 0; i < 3; i++)
                w[i] -= r[i] * k;
        } else if (h > h0 + 0.2f) {
            float k = (h - h0 - 0.1f) * 8.0f * ticks * 0.02f;
            k = k < 4.0f ? 4.0f : (k > 16.0f ? 16.0f : k);
            for (int i = 0; i < 3; i++)
                w[i] += r[i] * k;
        }
    }
}

// The dust off a flyer's wings, thicker with speed, and its trail.
static void VehicleWingEffect(float ticks, Vehicle *vehicle, const RwMatrix *pose)
{
    EffectInstance dust;
    memset(&dust, 0, sizeof(dust));
    float n = vehicle->speed / 500.0f;
    dust.alphaStep = (int32_t)(n < 10.0f ? n : 10.0f);
    dust.variant = 0;
    // Ticks over 3000 gives seconds and 0.0027778 is 1/360, the scale between velocity and world
    // units, so the dust receives the distance the kart covers in this step.
    float step = ticks / 3000.0f * 0.0027778f;
    dust.velocity = {vehicle->velocity[0] * step, vehicle->velocity[1] * step, vehicle->velocity[2] * step};
    const RwMatrix *frame = vehicle->rootFrame ? RwFrameGetMatrix(vehicle->rootFrame) : pose;
    static const RwV3d wings[2] = {{0.25f, 0.5f, -0.1f}, {-0.25f, 0.5f, -0.1f}};
    for (const RwV3d &wing : wings) {
        RwV3d at;
        RwV3dTransformPoints(&at, &wing, 1, frame);
        EffectsTriggerEffect(26, at, 0.15f, &dust);
    }
    if (vehicle->speed > 1000.0f)
        EmitVehicleParticles(vehicle->racerIndex);
}

void VehicleApplyForces(float ticks, Vehicle *vehicle, RwMatrix *pose)
{
    float k = vehicle->dragFactor;
    int flyer = vehicle->vehicleClass < 128.0f;
    // The bank reads the forward vector before it is renewed below, so it works with the previous
    // step's heading.
    if (flyer)
        k *= VehicleFlyerBank(vehicle);
    static const RwV3d ahead = {0.0f, 0.0f, 1.0f}, yAxis = {0.0f, 1.0f, 0.0f};
    RwV3dTransformVectors((RwV3d *)vehicle->forward, &ahead, 1, pose);
    int down = 0;
    for (const WheelRecord &w : vehicle->wheels)
        down += w.contactState != 0;
    vehicle->wheelsOnGround = (float)down;
    for (WheelRecord &w : vehicle->wheels) {
        // The wheel's height is dropped, so worldOffset is the lever arm in the kart's own floor
        // plane, turned with the pose.
        RwV3d flat = {w.restPosition[0], 0.0f, w.restPosition[2]};
        RwV3dTransformVectors((RwV3d *)w.worldOffset, &flat, 1, pose);
        // An unsteered wheel simply takes the kart's forward vector; the rotation is built only
        // when there is an angle.
        if (w.steerAngle != 0.0f) {
            RwMatrix turn;
            RwMatrixSetIdentity(&turn);
            RwMatrixRotate(&turn, &yAxis, w.steerAngle, rwCOMBINEREPLACE);
            RwV3dTransformVectors((RwV3d *)w.heading, (const RwV3d *)vehicle->forward, 1, &turn);
        } else {
            memcpy(w.heading, vehicle->forward, sizeof(w.heading));
        }
    }
    // Has to be stored before VehicleWheelLoads, which reads this entry and the other one to find
    // the acceleration.
    vehicle->velocityHistoryIndex = (vehicle->velocityHistoryIndex + 1) & 1;
    memcpy(vehicle->velocityHistory[vehicle->velocityHistoryIndex], vehicle->velocity, sizeof(vehicle->velocity));
    // air drag
    float s = vehicle->speed < 0.0001f ? 0.0f : vehicle->speed;
    // Drag grows in proportion to speed and is halved unless all four wheels are down. If drag
    // times inverseMass is 5, a 60-tick step keeps 1 - 5 * 60 / 3000 = 0.9 of the velocity.
    float drag = vehicle->dragBase * k * vehicle->dragScale * s;
    if (down != 4)
        drag *= 0.5f;
    float keep = 1.0f - drag * vehicle->inverseMass * ticks / 3000.0f;
    for (float &c : vehicle->velocity)
        c *= keep;
    VehicleWheelLoads(ticks, vehicle, down);
    // with fewer than three wheels down the weight acts on the body
    if (down < 3) {
        // The factor 3000 cancels the division by 3000 where VehicleEngineAndTyres turns force
        // into velocity, so the fall per tick is PhysicsGravity when inverseMass is 1 / mass.
        vehicle->forceAccumulator[1] -= PhysicsGravity * vehicle->mass * 3000.0f;
        vehicle->activeThisStep = 1;
    }
    if (flyer) {
        float v[3];
        RwV3dNormalize((RwV3d *)v, (const RwV3d *)vehicle->velocity);
        float d = Dot3(vehicle->forward, v);
        d = d < 0.5f ? 0.5f : (d > 1.0f ? 1.0f : d);
        // Lift follows airspeed, with a lower class giving more: speed 3600, 60 ticks, class 16
        // and flight along the nose give 13500. Flying off the nose lowers it, but by no more than
        // half.
        float x = d * vehicle->speed * ticks / vehicle->vehicleClass;
        // On the ground, lift waits until it exceeds the weight. In the air it acts only while the
        // flyer is not moving toward its own up side, so it does not feed a climb without end.
        if ((PhysicsGravity * 3000.0f < x || down == 0) && (Dot3(vehicle->upNormal, v) <= 0.0f || down != 0)) {
            vehicle->activeThisStep = 1;
            vehicle->forceAccumulator[1] += x * vehicle->mass * vehicle->upNormal[1];
        }
    }
    // drive and brake; only a pressed pedal keeps the kart from the rest
    // rule, so a kart left alone on the ground comes to rest. A flying kart
    // never has a wheel down, and its lift, its climb on down and its height
    // hold all push upwards only, so its wings pull it along the same way:
    // the throttle and the brake are its only push along its heading
    // (without them a flyer hovers on the spot and its race never ends)
    const ControlRecord *c = RacerControls(vehicle->racerIndex);
    if ((down != 0 || flyer) && vehicle->bodyHitTicks == 0) {
        if (c->accelerate || c->brake)
            vehicle->activeThisStep = 1;
        if (c->accelerate) {
            // Pedal travel past 160 adds nothing. With drivePower 1000 a full throttle pushes
            // 200000 forward and a full brake 40000 backward, a fifth as much.
            float a = c->accelerate < 160 ? c->accelerate : 160;
            for (int i = 0; i < 3; i++)
                vehicle->forceAccumulator[i] += vehicle->forward[i] * a * vehicle->drivePower * 1.25f;
        }
        if (c->brake) {
            float b = c->brake < 160 ? c->brake : 160;
            for (int i = 0; i < 3; i++)
                vehicle->forceAccumulator[i] += vehicle->forward[i] * b * vehicle->drivePower * -0.25f;
        }
    }
    if (flyer) {
        VehicleFlightControls(ticks, vehicle, pose);
        if (!vehicle->ghostFlag)
            VehicleWingEffect(ticks, vehicle, pose);
    }
}

// The force of each gear at the kart's speed; over is the lowest gear that
// does not over-rev.
static int VehicleGearTorques(const Vehicle *vehicle, float torque[5])
{
    float top = vehicle->topSpeed, q = vehicle->acceleration;
    int over = 0;
    for (int g = 0; g < 5; g++) {
        torque[g] = 0.0f;
        float r = vehicle->gearRatios[g];
        // A missing ratio leaves its gear without force and uncounted, and avoids dividing by 0.
        if (r == 0.0f || top <= 0.0f)
            continue;
        // With topSpeed 7500 and ratios 6, 3, 1.4, 1.1 and 1, speed 3000 gives 18000 and 9000 in
        // the first two gears and 4200 in the third, so over is 2. The last gear is never counted,
        // which keeps the result within 0 to 4.
        float rpm = vehicle->speed * r;
        if (rpm > top) {
            rpm = top;
            if (g < 4)
                over++;
        }
        float x = rpm / top * q / r;
        // The revs map to an angle from 0 to 90 degrees, so the loss term vanishes at top revs. At
        // 4200 of 7500 with acceleration 70000 and ratio 1.4, x is 28000 and the force about
        // 23400.
        float sine = sinf((rpm / (top / 90.0f)) / 57.2958f);
        torque[g] = x - (x - x * sine) / r;
        // At a standstill the formula gives 0; this floor lets the kart pull away.
        if (g == 0 && torque[g] < 16000.0f)
            torque[g] = 16000.0f;
    }
    return over;
}

static float VehicleDrive(Vehicle *vehicle, float ticks)
{
    float torque[5];
    int over = VehicleGearTorques(vehicle, torque);
    // A new gear is considered only once the previous shift has run out, so the gearbox cannot
    // flutter between two gears.
    if (over != vehicle->gear && vehicle->shiftTimer == 0) {
        if (over > vehicle->gear) {
            vehicle->shiftTimer = 3000;
        } else {
            // Going down, the lower gear is skipped for the next one up when their forces are
            // close: 20000 against 18000 gives 20000 / 2000 = 10, above 5, so the higher gear is
            // taken and no shift time starts.
            float gap = over < 4 ? torque[over] - torque[over + 1] : 0.0f;
            float q = gap != 0.0f ? torque[over] / gap : 0.0f;
            if (q > 5.0f && over < 4)
                over++;
            else
                vehicle->shiftTimer = -3000;
        }
        vehicle->gear = over;
    }
    int gear = vehicle->gear < 0 ? 0 : (vehicle->gear > 4 ? 4 : vehicle->gear);
    float drive = torque[gear];
    if (vehicle->shiftTimer > 0) {
        vehicle->shiftTimer -= (int32_t)ticks;
        if (vehicle->shiftTimer < 0)
            vehicle->shiftTimer = 0;
        // Force drops to about half at the start of a shift and climbs back to full as the timer
        // runs to 0. Down-shifts do the same with a negative timer.
        drive *= (6000.0f - (float)vehicle->shiftTimer) / 6000.0f;
    } else if (vehicle->shiftTimer < 0) {
        vehicle->shiftTimer += (int32_t)ticks;
        if (vehicle->shiftTimer > 0)
            vehicle->shiftTimer = 0;
        drive *= ((float)vehicle->shiftTimer + 6000.0f) / 6000.0f;
    }
    return drive;
}

void VehicleEngineAndTyres(int racer, float ticks, Vehicle *vehicle, RwMatrix *pose)
{
    const ControlRecord *c = RacerControls(racer);
    int inKart = racer >= 0 && racer < RACER_COUNT_MAX && Ants[racer].inVehicle;
    // Drag and the height hold have changed the velocity since speed was last measured, so it is
    // taken again before the gears use it.
    vehicle->speed = RwV3dLength((const RwV3d *)vehicle->velocity);
    vehicle->angularSpeed = RwV3dLength((const RwV3d *)vehicle->angularVelocity);
    float drive = VehicleDrive(vehicle, ticks);
    int gear = vehicle->gear < 0 ? 0 : (vehicle->gear > 4 ? 4 : vehicle->gear);
    float throttle = c->accelerate < 160 ? c->accelerate : 160;
    int spinning = 0;
    // Low speed in a low gear breaks the tyres loose: at rest, 16000 * 6 / 10 * 160 is 1536000,
    // far over the limit, and half the drive is lost.
    if (drive * vehicle->gearRatios[gear] / (vehicle->speed / 100.0f + 10.0f) * throttle > 350000.0f) {
        spinning = 1;
        drive *= 0.5f;
    }
    float skid = 0.0f, linear[3] = {0, 0, 0}, full[3] = {0, 0, 0}, torque[3] = {0, 0, 0}, moments = 0.0f;
    for (int k = 0; k < VEHICLE_WHEELS; k++) {
        WheelRecord *w = &vehicle->wheels[k];
        int accelerating = 0, driven = w->status == 2;
        if (driven && w->contactState != 0) {
            // during the countdown one driven wheel (0 or 2) charges the
            // start counter while the throttle is held and drains it otherwise
            int charges = (k == 0 || k == 2) && RacersFrozen;
            if (c->accelerate) {
                vehicle->activeThisStep = 1;
                for (int i = 0; i < 3; i++)
                    vehicle->forceAccumulator[i] += w->heading[i] * throttle * drive;
                // The 2 here less the 1 taken below nets one tick gained per tick held, so a full
                // charge takes 3000 ticks.
                if (charges)
                    vehicle->startCounter += 2 * (int32_t)ticks;
                accelerating = 1;
            }
            if (charges) {
                vehicle->startCounter -= (int32_t)ticks;
                vehicle->startCounter = vehicle->startCounter < 0 ? 0 : (vehicle->startCounter > 3000 ? 3000 : vehicle->startCounter);
            }
            int result = vehicle->startResult;
            if ((result == 1 || result == 2) && vehicle->startCounter != 0) {
                // the boost pushes, the stall loses the step's forces
                if (result == 1)
                    for (int i = 0; i < 3; i++)
                        vehicle->forceAccumulator[i] += w->heading[i] * 2000000.0f;
                else
                    memset(vehicle->forceAccumulator, 0, sizeof(vehicle->forceAccumulator));
                // Each driven wheel on the ground drains the counter, so the boost or stall lasts
                // a shorter time with more driven wheels. At 0 the result is cleared and normal
                // driving resumes.
                vehicle->startCounter -= (int32_t)ticks;
                if (vehicle->startCounter <= 0)
                    vehicle->startResult = vehicle->startCounter = 0;
                if (AnimFrameCount & 1) {
                    const float at[3] = {pose->pos.x + w->worldOffset[0] / 3.6f, pose->pos.y + w->worldOffset[1] / 3.6f + 0.1f,
                                         pose->pos.z + w->worldOffset[2] / 3.6f};
                    VehicleParticleEmit(vehicle->racerIndex, result == 1 ? 15 : 16, at, nullptr, 1.0f, 1.0f);
                }
            }
        }
        // A wheel with radius 0 gets spin rate 0 instead of a division by 0.
        float circumference = 6.2832f * w->radius / 3.6f;
        w->spinRate = circumference != 0.0f ? (int32_t)(Dot3(w->heading, vehicle->velocity) / circumference) : 0;
        if (spinning && driven) {
            // lockCounter tells the tyre code how the wheel behaves: 0 rolls, 256 plus the brake
            // value is locked, and from 512 up it spins. The count past 512 also speeds up the
            // spin rate by 64 per step.
            w->lockCounter += 1;
            if (w->lockCounter < 512)
                w->lockCounter = 512;
            w->spinRate += (w->lockCounter - 512) * 64;
        } else {
            w->lockCounter = 0;
        }
        if (w->contactState != 0) {
            if (inKart && c->brake) {
                vehicle->activeThisStep = 1;
                // The brake reverses a kart that is standing or rolling back, through its driven
                // wheels. While it still rolls forward the brake locks only the rear pair, 2 and
                // 3.
                if (w->spinRate <= 0 && driven)
                    for (int i = 0; i < 3; i++)
                        w->wheelForce[i] += w->heading[i] * (float)c->brake * -2000.0f;
                if (w->spinRate > 0 && k >= 2)
                    w->lockCounter = 256 + c->brake;
            }
            float u[3], len;
            if (vehicle->angularSpeed > 0.0001f) {
                RwMatrix turn;
                RwMatrixSetIdentity(&turn);
                // A 270-degree turn about the spin axis points against the wheel's circling
                // motion. With the velocity subtracted as well, u points opposite to the wheel's
                // travel, the direction in which friction acts.
                RwMatrixRotate(&turn, (const RwV3d *)vehicle->angularVelocity, 270.0f, rwCOMBINEREPLACE);
                RwV3dTransformVectors((RwV3d *)u, (const RwV3d *)w->worldOffset, 1, &turn);
                float spin = vehicle->angularSpeed / 50.24f * fmaxf(vehicle->speed / 125.0f, 8.0f) * 360.0f;
                for (int i = 0; i < 3; i++)
                    u[i] = u[i] * spin - vehicle->velocity[i];
                len = RwV3dLength((const RwV3d *)u);
            } else {
                for (int i = 0; i < 3; i++)
                    u[i] = -vehicle->velocity[i];
                len = vehicle->speed;
            }
            // Tyre friction needs all four wheels down; with fewer, a wheel keeps only the forces
            // already given to it.
            if (len > 0.0001f && vehicle->wheelsOnGround == 4.0f) {
                float dir[3], along[3], across[3], acc[3];
                RwV3dNormalize((RwV3d *)dir, (const RwV3d *)u);
                // Sideways grip rises in proportion to slip and levels off at 1024, so a slip of
                // 512 gives half of the full force.
                float capped = len < 1024.0f ? len : 1024.0f;
                float f = w->lateralGrip * w->verticalLoad * PhysicsGravityInverse * capped / 1024.0f;
                float h = Dot3(w->heading, dir);
                for (int i = 0; i < 3; i++) {
                    along[i] = w->heading[i] * h;
                    across[i] = dir[i] - along[i];
                }
                float acrossLength = RwV3dLength((const RwV3d *)across);
                skid += capped * acrossLength;
                if (w->lockCounter & 256) {
                    // A brake value of 128 makes lockCounter 384, so the wheel resists at 3 * 384
                    // / 512 = 2.25 times its load term, or half that with the throttle held too.
                    float g = 3.0f * w->verticalLoad * PhysicsGravityInverse * (float)w->lockCounter / 512.0f;
                    if (accelerating)
                        g *= 0.5f;
                    for (int i = 0; i < 3; i++)
                        acc[i] = across[i] * f * 0.85f + along[i] * g;
                } else if (w->lockCounter == 0) {
                    float roll = w->rollingGrip * w->verticalLoad * PhysicsGravityInverse;
                    // For small sideways slip the force fades out: a product of 25 gives half of
                    // f. Without this a kart running almost straight would be shoved sideways at
                    // full force.
                    float side = acrossLength * vehicle->speed < 50.0f ? acrossLength * vehicle->speed * 0.02f * f : f;
                    for (int i = 0; i < 3; i++)
                        acc[i] = along[i] * roll + across[i] * side;
                } else {
                    // A spinning wheel holds a little sideways but does nothing against motion
                    // along its heading.
                    for (int i = 0; i < 3; i++)
                        acc[i] = across[i] * f;
                }
                for (int i = 0; i < 3; i++)
                    w->wheelForce[i] += acc[i];
            }
        }
        if (RwV3dLength((const RwV3d *)w->wheelForce) > 0.0001f && w->lever > 0.0f) {
            float n[3], radial[3], tangential[3], axis[3];
            // The force is split along and across the lever arm. The part along it can only push
            // the kart, while the part across it turns the kart. The lever test above protects
            // this division.
            for (int i = 0; i < 3; i++)
                n[i] = w->worldOffset[i] / w->lever;
            float along = Dot3(w->wheelForce, n);
            for (int i = 0; i < 3; i++) {
                radial[i] = n[i] * along;
                tangential[i] = w->wheelForce[i] - radial[i];
            }
            axis[0] = radial[1] * tangential[2] - radial[2] * tangential[1];
            axis[1] = radial[2] * tangential[0] - radial[0] * tangential[2];
            axis[2] = radial[0] * tangential[1] - radial[1] * tangential[0];
            // The sign of along would otherwise flip the axis. With this and the subtraction
            // below, the torque follows offset cross force for both directions.
            if (along > 0.0f)
                for (float &a : axis)
                    a = -a;
            float moment = RwV3dLength((const RwV3d *)tangential) * w->lever * 50.24f;
            for (int i = 0; i < 3; i++) {
                linear[i] += radial[i];
                full[i] += w->wheelForce[i];
            }
            moments += moment;
            if (RwV3dLength((const RwV3d *)axis) > 0.0001f) {
                RwV3dNormalize((RwV3d *)axis, (const RwV3d *)axis);
                for (int i = 0; i < 3; i++)
                    torque[i] -= axis[i] * moment;
            }
        }
    }
    for (int i = 0; i < 3; i++)
        vehicle->angularVelocity[i] += torque[i] * ticks * vehicle->inverseInertia / 3000.0f * 0.0027778f;
    // The turning effort that wheels cancel out between them goes into pushing the kart. If two
    // wheels turn it equally in opposite senses, torque is 0 and the whole of their force moves
    // it; if all turn it the same way, e is 0 and only the radial parts do.
    float e = moments - RwV3dLength((const RwV3d *)torque);
    if (e != 0.0f && moments != 0.0f)
        for (int i = 0; i < 3; i++)
            linear[i] += (full[i] - linear[i]) * e / moments;
    for (int i = 0; i < 3; i++) {
        // The accumulated drive, weight and lift join only here, after the torque, so they move
        // the kart without turning it.
        linear[i] += vehicle->forceAccumulator[i];
        vehicle->velocity[i] += linear[i] * ticks * vehicle->inverseMass / 3000.0f;
    }
    vehicle->speed = RwV3dLength((const RwV3d *)vehicle->velocity);
    if (vehicle->speed != 0.0f && vehicle->wheelsOnGround == 4.0f) {
        float along = Dot3(vehicle->forward, vehicle->velocity);
        float side[3];
        for (int i = 0; i < 3; i++)
            side[i] = vehicle->velocity[i] - vehicle->forward[i] * along;
        float k = skid * vehicle->speed;
        if (k > 32768.0f) {
            // In a heavy skid little sideways motion is removed: 5 percent at a k of 5000000 and
            // none from 10000000 up, so the kart keeps sliding.
            float q = (10000000.0f - k) / 10000000.0f;
            q = (q > 0.0f ? q : 0.0f) * 0.1f;
            for (int i = 0; i < 3; i++) {
                vehicle->velocity[i] -= side[i] * q;
                vehicle->angularVelocity[i] *= 1.0f - q;
            }
        } else {
            // With good grip k is small and most of the sideways motion goes: all of it at 0, half
            // at 16384, and never less than a tenth. Spin is cut by at least half, and wholly at
            // 0.
            float q = (32768.0f - k) / 32768.0f;
            q = q > 0.1f ? q : 0.1f;
            float spin = 1.0f - (q > 0.5f ? q : 0.5f);
            for (int i = 0; i < 3; i++) {
                vehicle->velocity[i] -= side[i] * q;
                vehicle->angularVelocity[i] *= spin;
            }
            // The rest rule: a slow kart that no pedal, steep slope or steering has marked active
            // is stopped dead, so leftover forces cannot make it creep.
            if (vehicle->activeThisStep == 0 && vehicle->speed < 16.0f) {
                memset(vehicle->velocity, 0, sizeof(vehicle->velocity));
                memset(vehicle->angularVelocity, 0, sizeof(vehicle->angularVelocity));
            }
        }
    }
}

void VehicleAirAttitude(Vehicle *vehicle, RwMatrix *pose, float ticks)
{
    float k = ticks * 0.05f * 0.02f;
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, zAxis = {0.0f, 0.0f, 1.0f};
    // Rounding can take the component just outside -1 to 1, where acosf returns NaN.
    float a = pose->at.y < -1.0f ? -1.0f : (pose->at.y > 1.0f ? 1.0f : pose->at.y);
    // Eases the nose toward level about the kart's own x axis. With at.y 0.5 the angle is 60 - 90
    // = -30 degrees, and a 60-tick step makes k 0.06, so it turns back 1.8 degrees. Roll is then
    // levelled the same way from the already pitched matrix.
    RwMatrixRotate(pose, &xAxis, -k * (acosf(a) * 57.2958f - 90.0f), rwCOMBINEPRECONCAT);
    float b = pose->right.y < -1.0f ? -1.0f : (pose->right.y > 1.0f ? 1.0f : pose->right.y);
    RwMatrixRotate(pose, &zAxis, k * (acosf(b) * 57.2958f - 90.0f), rwCOMBINEPRECONCAT);
    // k is small, 0.06 for a 60-tick step, so tumbling nearly stops in one step. Spin about the
    // vertical survives only for a launched kart.
    vehicle->angularVelocity[0] *= k;
    vehicle->angularVelocity[2] *= k;
    if (vehicle->launched != 1)
        vehicle->angularVelocity[1] *= k;
}
