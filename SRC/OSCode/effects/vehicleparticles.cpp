// vehicleparticles.cpp -- surface particles (none drawn yet) and the karts'
// emitters.
#include "vehicleparticles.h"

#include "base/racers.h"
#include "kit.h"

void VehicleParticlesUpdateAndRender(float, int) {}
void VehicleParticlesRenderBatch(void) {}
void VehicleParticlesFree(void) {}

// The particle pools are not built: nothing is emitted.
void VehicleParticleEmit(int, int, const float *, const float *, float, float) {}

void EmitVehicleParticles(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle *v = &Vehicles[racer];
    const RwV3d &p = VehicleCurrentPose(v)->pos;
    const float at[3] = {p.x, p.y + 0.3f, p.z};
    VehicleParticleEmit(racer, 10, at, nullptr, 1.7f, v->speed * 0.0001f);
}

int ObjectInViewRange(RwCamera *camera, const RwSphere *sphere)
{
    RwFrame *frame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!frame || !sphere)
        return 0;
    const RwMatrix *m = RwFrameGetMatrix(frame);
    float dx = m->pos.x - sphere->center.x, dy = m->pos.y - sphere->center.y, dz = m->pos.z - sphere->center.z;
    if (dx * dx + dy * dy + dz * dz - sphere->radius * sphere->radius > 22500.0f)
        return 0;   // further than 150 units
    return RwCameraFrustumTestSphere(camera, sphere) != rwSPHEREOUTSIDE;
}
