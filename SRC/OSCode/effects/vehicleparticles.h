// vehicleparticles.h -- the surface particles under karts and ants, and
// the emitters the karts call (the start boost and stall puffs, a flyer's
// trail).
#ifndef VEHICLEPARTICLES_H
#define VEHICLEPARTICLES_H

struct RwCamera;
struct RwSphere;

void VehicleParticlesUpdateAndRender(float scale, int view);
void VehicleParticlesRenderBatch(void);
void VehicleParticlesFree(void);

// One particle of a type for the racer's kart at position; velocity null
// takes the type's own. None is emitted yet.
void VehicleParticleEmit(int racer, int type, const float position[3], const float *velocity, float variantChance,
                         float rate);
// A flying kart's trail: a particle of type 10 a little above its current pose.
void EmitVehicleParticles(int racer);

// 1 when a sphere lies within 150 units of the camera (its frame's position)
// and not wholly outside its view; 0 for a null camera or one without a frame.
int ObjectInViewRange(RwCamera *camera, const RwSphere *sphere);

#endif
