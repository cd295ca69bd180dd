// vehiclerender.cpp -- kart drawing: visibility per view, the wheels and
// chassis, the creature and its shadow, the translucent wing and the kart's
// shadow, with the depth states left as the call found them.
#include "vehiclerender.h"

#include "kit.h"
#include "racers.h"
#include "shadows.h"
#include "shell/gamestate.h"

static void SetPartSwitches(Vehicle *vehicle, int on)
{
    vehicle->wingDraw = on;
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        wheel.draw = on;
    vehicle->chassisDraw = on;
    vehicle->creaturePart.draw = on;
    vehicle->chassisShadow.enabled = on;
}

void VehicleShowParts(Vehicle *vehicle, int) { SetPartSwitches(vehicle, 1); }
void VehicleHideParts(Vehicle *vehicle, int) { SetPartSwitches(vehicle, 0); }

void RacersClearDrawnFlags(void)
{
    for (Vehicle &vehicle : Vehicles) {
        vehicle.wingDrawn = 0;
        vehicle.creaturePart.drawn = 0;
    }
}

int PortraitCameraCreate(void) { return 1; }
void PortraitCameraPosition(int) {}
void PortraitCameraRenderVehicle(int, int) {}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

static void DrawAtomic(RpAtomic *atomic)
{
    if (atomic)
        RpAtomicRender(atomic);
}

void VehicleRender(Vehicle *vehicle, int racer, int view)
{
    if (!vehicle || racer < 0 || racer >= RACER_COUNT_MAX || view < 0 || view >= 4)
        return;
    if (vehicle->vehicleType == VEHICLE_NONE || vehicle->vehicleType == VEHICLE_REBUILD || !vehicle->chassisAtomic)
        return;
    float blink = vehicle->resetGraceSeconds;

    // visibility in this view
    if (!vehicle->viewVisibility[view])
        VehicleHideParts(vehicle, racer);
    else
        VehicleShowParts(vehicle, racer);

    int silhouette = vehicle->ghostFlag == 2;
    if (silhouette) {
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        SetState(rwRENDERSTATEZWRITEENABLE, 0);
    }

    // wheels and chassis
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        if (wheel.draw)
            DrawAtomic(wheel.atomic);
    if (vehicle->chassisDraw)
        DrawAtomic(vehicle->chassisAtomic);

    // the creature, with its own shadow once it has left the kart
    VehicleCreaturePart *creature = &vehicle->creaturePart;
    if (!creature->attached) {
        creature->draw = 1;
        vehicle->wingDraw = 1;
    }
    if (creature->draw && creature->atomic) {
        creature->drawn = 1;
        if (!creature->attached) {
            RwFrame *frame = RpAtomicGetFrame(creature->atomic);
            if (frame) {
                const RwMatrix *m = RwFrameGetLTM(frame);
                ShadowGatherTriangles(&vehicle->creatureShadow, m->pos.x, m->pos.y, m->pos.z);
                ShadowRender(&vehicle->creatureShadow, frame, 1.0f, 0.5f, 0.7f, 0.5f, 0.1f);
            }
        }
        DrawAtomic(creature->atomic);
    }

    // the wing: translucent on all but the winged insects
    if (vehicle->wingDraw && vehicle->wingAtomic) {
        vehicle->wingDrawn = 1;
        int winged = vehicle->vehicleType >= 5 && vehicle->vehicleType <= 8;
        SetState(rwRENDERSTATEZWRITEENABLE, winged);
        DrawAtomic(vehicle->wingAtomic);
        SetState(rwRENDERSTATEZWRITEENABLE, !silhouette);
    }

    // the kart's shadow; its gathering is also the kart's ground probe
    int shadowOn = vehicle->chassisShadow.enabled && !silhouette &&
                   !(PlayerCount > 2 && vehicle->vehicleClass >= 128.0f);
    if (shadowOn && blink < 12.75f && vehicle->rootFrame) {
        const RwMatrix *m = RwFrameGetLTM(vehicle->rootFrame);
        ShadowGatherTriangles(&vehicle->chassisShadow, m->pos.x, m->pos.y, m->pos.z);
        if (vehicle->vehicleClass < 128.0f)
            ShadowProbeAbove(&vehicle->chassisShadow, m->pos.x, m->pos.y, m->pos.z);
        ShadowRenderIfVisible(&vehicle->chassisShadow, vehicle->rootFrame, blink, 0.5f, 0.7f, 0.5f, 0.1f, 1.0f);
    }

    // a silhouette leaves depth testing off: every racer after it and the
    // late pass expect it on
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
}
