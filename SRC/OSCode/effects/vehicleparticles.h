// vehicleparticles.h -- the particles racers throw up: dust, spray, splashes
// and skid puffs chosen by the surface under wheels and feet, a flyer's wake
// and the start puffs. 18 types, 32 pools of 128 particles shared out among
// the racers, counted in drawn frames of view 0, drawn per view in one call.
#ifndef VEHICLEPARTICLES_H
#define VEHICLEPARTICLES_H

struct RwCamera;
struct RwSphere;

#include <stdint.h>

#include "kit.h"

enum {
    VEHICLE_PARTICLE_TYPES = 18,
    VEHICLE_PARTICLE_POOLS = 32,
    VEHICLE_PARTICLE_POOL_SIZE = 128,
};

struct VehicleParticleType {
    uint8_t colour[4];      // red, green, blue, alpha the fade starts from
    float mass;             // divisor of controlForce
    float scale[2];         // half width and height at birth, world units
    int32_t duration;       // frames at strength 1
    float initialVel[3];
    float controlForce[3];
    float uMin, uMax, vMin, vMax;
    int32_t zTest;
    float spacing;          // no particle closer than this to the pool's newest
    float expansion;
};

struct VehicleParticle {
    RwV3d origin;
    RwV3d velocity;
    uint32_t deathFrame;
    float sizeX, sizeY;
    RwV3d *position;        // its entry of the pool's positions
    int32_t lifetime;
    uint8_t colour[4];
    int32_t alive;
    int32_t type;
};

struct VehicleParticlePool {
    VehicleParticle particles[VEHICLE_PARTICLE_POOL_SIZE];
    int32_t count;
    int32_t firstLive;      // every particle below this one is spent
    RwV3d positions[VEHICLE_PARTICLE_POOL_SIZE];
    RwV3d boundCentre;
    float boundRadius;
    int32_t sealed;
    uint32_t maxDeathFrame;
    RwV3d boxMax, boxMin;
};

extern VehicleParticleType VehicleParticleTypes[VEHICLE_PARTICLE_TYPES];
extern VehicleParticlePool VehicleParticlePools[VEHICLE_PARTICLE_POOLS];
extern int32_t *VehicleParticleRanges;     // per racer: first and last pool
extern int32_t *VehicleParticleCursors;    // per racer: the pool it emits into
extern int32_t VehicleParticleRacers;      // racers the two arrays hold
extern uint32_t VehicleParticleClock;
extern int32_t VehicleParticleQuadCount;
extern float SignedRandomTable[100];
extern float UnitRandomTable[100];
extern int32_t RandomTableCursor;
// Fireflies light the 0xFF80FFFF surface (set by the course that has them).
extern int32_t FirefliesOn;

// Once a challenge: random tables, empty pools shared out among racerCount
// racers (clamped to 1..8), the type table.
void VehicleParticlesInit(int racerCount);
void VehicleParticlesFree(void);
float NextRandomSigned(float x);
float NextRandomUnit(float x);

// For view 0 advances the clock and moves the particles; for every view
// projects the visible ones into the shared store. scale has no effect.
void VehicleParticlesUpdateAndRender(float scale, int view);
void VehicleParticlesRenderBatch(void);

// At most one particle of a type (1..17) for the racer at position; velocity
// null takes the type's own. variantChance: against a unit random x 10, a
// burst (six times the life, 1.6 times the rise); rate scales the life.
void VehicleParticleEmit(int racer, int type, const float position[3], const float *velocity, float variantChance,
                         float rate);
// A flying kart's trail: a particle of type 10 a little above its current pose.
void EmitVehicleParticles(int racer);
void VehicleParticlePoolClear(VehicleParticlePool *pool);

// 1 when a sphere lies within 150 units of the camera (its frame's position)
// and not wholly outside its view; 0 for a null camera or one without a frame.
int ObjectInViewRange(RwCamera *camera, const RwSphere *sphere);
// The same for a sphere given by its centre and radius.
static inline int InViewRange(RwCamera *camera, const RwV3d &centre, float radius)
{
    RwSphere sphere = {centre, radius};
    return ObjectInViewRange(camera, &sphere);
}

#endif
