// vehicleparticles.cpp -- surface particles (none drawn yet) and the karts'
// emitters.
#include "vehicleparticles.h"

#include "base/racers.h"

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
