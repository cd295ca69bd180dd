// vehiclecontrols.cpp -- the kart's controls and forces.
#include "vehiclecontrols.h"

#include "racers.h"
#include "shadows.h"
#include "vehiclephysics.h"
#include "shell/input.h"
#include "course/course.h"

#include <math.h>
#include <string.h>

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
    const float *origin = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    RwV3d at = {position[0] + (origin ? origin[0] : 0.0f), position[1] - d + (origin ? origin[1] : 0.0f),
                position[2] + (origin ? origin[2] : 0.0f)};
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrix *poses[2] = {&vehicle->poseMatrix0, &vehicle->poseMatrix1};
    for (RwMatrix *pose : poses) {
        RwMatrixTranslate(pose, &at, rwCOMBINEREPLACE);
        RwMatrixRotate(pose, &yAxis, heading, rwCOMBINEPRECONCAT);
    }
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

// ---------------------------------------------------------------- the control step

static inline float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static const ControlRecord *RacerControls(int racer)
{
    static const ControlRecord none = {};
    return racer >= 0 && racer < RACER_COUNT_MAX && Ants[racer].inVehicle ? &ControlRecords[racer] : &none;
}

void VehicleApplyControls(int racer, float ticks, Vehicle *vehicle)
{
    RwMatrix *pose = VehicleCurrentPose(vehicle);
    vehicle->activeThisStep = 0;
    memset(vehicle->forceAccumulator, 0, sizeof(vehicle->forceAccumulator));
    for (WheelRecord &w : vehicle->wheels)
        w.steerAngle = 0.0f;
    vehicle->slipSpeed = vehicle->speed != 0.0f
                             ? (1.0f - fabsf(Dot3(vehicle->forward, vehicle->velocity)) / vehicle->speed) * vehicle->speed
                             : 0.0f;
    if (racer >= 0 && racer < RACER_COUNT_MAX && Ants[racer].inVehicle) {
        const ControlRecord *c = RacerControls(racer);
        vehicle->leftHoldTicks = c->left ? vehicle->leftHoldTicks + (int32_t)ticks : 0;
        vehicle->rightHoldTicks = c->right ? vehicle->rightHoldTicks + (int32_t)ticks : 0;
        const uint8_t amounts[2] = {c->left, c->right};
        const int32_t holds[2] = {vehicle->leftHoldTicks, vehicle->rightHoldTicks};
        for (int side = 0; side < 2; side++) {
            if (!amounts[side])
                continue;
            if (vehicle->speed > 64.0f)
                vehicle->activeThisStep = 1;
            float a = amounts[side] * vehicle->wheels[0].maxLock / 256.0f * 0.5f;
            if (vehicle->boostTicks != 0)
                a *= 0.75f;
            if (c->brake > 128)
                a *= 1.5f;
            else
                a *= ((float)(holds[side] < 6000 ? holds[side] : 6000) + 6000.0f) / 6000.0f;
            vehicle->wheels[0].steerAngle = vehicle->wheels[1].steerAngle = side ? -a : a;
        }
    }
    VehicleApplyForces(ticks, vehicle, pose);
    VehicleEngineAndTyres(racer, ticks, vehicle, pose);
    if (vehicle->wheelsOnGround == 0.0f)
        VehicleAirAttitude(vehicle, pose, ticks);
    else
        vehicle->launched = 0;
}

void VehicleApplyForces(float ticks, Vehicle *vehicle, RwMatrix *pose)
{
    float k = vehicle->dragFactor;
    static const RwV3d ahead = {0.0f, 0.0f, 1.0f}, yAxis = {0.0f, 1.0f, 0.0f};
    RwV3dTransformVectors((RwV3d *)vehicle->forward, &ahead, 1, pose);
    int down = 0;
    for (const WheelRecord &w : vehicle->wheels)
        down += w.contactState != 0;
    vehicle->wheelsOnGround = (float)down;
    for (WheelRecord &w : vehicle->wheels) {
        RwV3d flat = {w.restPosition[0], 0.0f, w.restPosition[2]};
        RwV3dTransformVectors((RwV3d *)w.worldOffset, &flat, 1, pose);
        if (w.steerAngle != 0.0f) {
            RwMatrix turn;
            RwMatrixSetIdentity(&turn);
            RwMatrixRotate(&turn, &yAxis, w.steerAngle, rwCOMBINEREPLACE);
            RwV3dTransformVectors((RwV3d *)w.heading, (const RwV3d *)vehicle->forward, 1, &turn);
        } else {
            memcpy(w.heading, vehicle->forward, sizeof(w.heading));
        }
    }
    vehicle->velocityHistoryIndex = (vehicle->velocityHistoryIndex + 1) & 1;
    memcpy(vehicle->velocityHistory[vehicle->velocityHistoryIndex], vehicle->velocity, sizeof(vehicle->velocity));
    // air drag
    float s = vehicle->speed < 0.0001f ? 0.0f : vehicle->speed;
    float drag = vehicle->dragBase * k * vehicle->dragScale * s;
    if (down != 4)
        drag *= 0.5f;
    float keep = 1.0f - drag * vehicle->inverseMass * ticks / 3000.0f;
    for (float &c : vehicle->velocity)
        c *= keep;
    // with fewer than three wheels down the weight acts on the body
    if (down < 3) {
        vehicle->forceAccumulator[1] -= PhysicsGravity * vehicle->mass * 3000.0f;
        vehicle->activeThisStep = 1;
    }
    // drive and brake
    const ControlRecord *c = RacerControls(vehicle->racerIndex);
    if (down != 0 && vehicle->bodyHitTicks == 0) {
        vehicle->activeThisStep = 1;
        if (c->accelerate) {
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
}

void VehicleEngineAndTyres(int, float ticks, Vehicle *vehicle, RwMatrix *)
{
    float linear[3];
    for (int i = 0; i < 3; i++)
        linear[i] = vehicle->forceAccumulator[i];
    for (int i = 0; i < 3; i++)
        vehicle->velocity[i] += linear[i] * ticks * vehicle->inverseMass / 3000.0f;
    vehicle->speed = RwV3dLength((const RwV3d *)vehicle->velocity);
    if (vehicle->speed != 0.0f && vehicle->wheelsOnGround == 4.0f) {
        float along = Dot3(vehicle->forward, vehicle->velocity);
        float side[3];
        for (int i = 0; i < 3; i++)
            side[i] = vehicle->velocity[i] - vehicle->forward[i] * along;
        float skid = 0.0f;
        float k = skid * vehicle->speed;
        if (k > 32768.0f) {
            float q = (10000000.0f - k) / 10000000.0f;
            q = (q > 0.0f ? q : 0.0f) * 0.1f;
            for (int i = 0; i < 3; i++) {
                vehicle->velocity[i] -= side[i] * q;
                vehicle->angularVelocity[i] *= 1.0f - q;
            }
        } else {
            float q = (32768.0f - k) / 32768.0f;
            q = q > 0.1f ? q : 0.1f;
            float spin = 1.0f - (q > 0.5f ? q : 0.5f);
            for (int i = 0; i < 3; i++) {
                vehicle->velocity[i] -= side[i] * q;
                vehicle->angularVelocity[i] *= spin;
            }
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
    float a = pose->at.y < -1.0f ? -1.0f : (pose->at.y > 1.0f ? 1.0f : pose->at.y);
    RwMatrixRotate(pose, &xAxis, -k * (acosf(a) * 57.2958f - 90.0f), rwCOMBINEPRECONCAT);
    float b = pose->right.y < -1.0f ? -1.0f : (pose->right.y > 1.0f ? 1.0f : pose->right.y);
    RwMatrixRotate(pose, &zAxis, k * (acosf(b) * 57.2958f - 90.0f), rwCOMBINEPRECONCAT);
    vehicle->angularVelocity[0] *= k;
    vehicle->angularVelocity[2] *= k;
    if (vehicle->launched != 1)
        vehicle->angularVelocity[1] *= k;
}
