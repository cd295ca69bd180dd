// vehicleparticles.h -- the surface particles under karts and ants.
#ifndef VEHICLEPARTICLES_H
#define VEHICLEPARTICLES_H

void VehicleParticlesUpdateAndRender(float scale, int view);
void VehicleParticlesRenderBatch(void);
void VehicleParticlesFree(void);

#endif
