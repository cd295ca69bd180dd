// vehicleparticles.cpp -- surface particles (none yet).
#include "vehicleparticles.h"

void VehicleParticlesUpdateAndRender(float, int) {}
void VehicleParticlesRenderBatch(void) {}
void VehicleParticlesFree(void) {}
