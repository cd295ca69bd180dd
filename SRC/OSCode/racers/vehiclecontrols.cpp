// vehiclecontrols.cpp -- the kart's controls and forces.
#include "vehiclecontrols.h"

#include "racers.h"
#include "shadows.h"
#include "course/course.h"

#include <string.h>

void VehicleResetWheels(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle *v = &Vehicles[racer];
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
    memset(vehicle->velocity, 0, sizeof(vehicle->velocity));
    memset(vehicle->angularVelocity, 0, sizeof(vehicle->angularVelocity));
    vehicle->wheelsOnGround = 4.0f;
    for (WheelRecord &w : vehicle->wheels)
        w.contactState = 1;
    VehicleResetWheels(vehicle->racerIndex);
}
