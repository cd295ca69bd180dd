// particles.h -- particle emitters: fountains of small camera-facing sprites
// with gravity, a colour ramp, a strip of texture cells and an optional floor.
// Up to 128 created emitters (course scenery), one per racer slot (sparks
// around a racer) and one global emitter (the loading screen), on one clock
// of seconds. Their quads are projected and drawn with the sprite store's
// routines (spritestore.h).
#ifndef PARTICLES_H
#define PARTICLES_H

#include <stdint.h>

#include "kit.h"

enum {
    PARTICLE_SLOTS = 512,
    PARTICLE_COUNT_MAX = 511,
    PARTICLE_EMITTERS_MAX = 128,
    PARTICLE_CAR_EMITTERS = 8,
};

struct Particle {
    RwV3d *position;        // its entry of the emitter's particlePositions
    RwV3d velocity;         // units a second
    float width, height;
    RwRGBA colour;          // alpha on a half scale: drawn doubled, at most 255
    float mass;
    float age;              // seconds lived
    float deathTime;        // ParticleTime at which it dies
    int32_t cell;
    int32_t alive;
};

struct ParticleEmitter {
    int32_t maxParticles;   // slots in use, at most 511
    RwV3d position;
    float boundRadius;      // culling sphere round position; grows as particles fly out
    Particle particles[PARTICLE_SLOTS];
    RwV3d particlePositions[PARTICLE_SLOTS];
    RwV3d direction;        // unit launch direction
    RwV3d gravity;
    float startWidth, startHeight;
    float widthShrink, heightShrink;   // fraction lost over a life; negative grows
    const float (*cellTable)[4];       // u left, u right, v top, v bottom (not owned)
    int32_t lastCell;
    const RwRGBA *colourKeys;          // not owned
    int32_t lastKey;
    int32_t currentKey;
    float lifetime;         // seconds; 0 freezes the particles
    float speed;
    int32_t floorMode;      // 0 settle and fade, 1 bounce, else no floor
    float floorHeight;
    float bounce;           // bounce factor, stored negated
    float spread;
    int32_t spawnPerCall;
    int32_t spawnCursor;
    int32_t depthTested;
};

extern ParticleEmitter ParticleEmitters[PARTICLE_EMITTERS_MAX];
extern int32_t EmitterCount;
extern ParticleEmitter CarEmitters[PARTICLE_CAR_EMITTERS];
extern ParticleEmitter GlobalEmitter;
extern float ParticleTime;
// Counts ParticlesReset calls: a holder of created emitters compares it with
// the count it saw when it created them, which the reset has since reused.
extern uint32_t ParticlesResetCount;
extern int32_t ParticleBatchCount;
extern RwRaster *ParticleRaster;

// The next created emitter, or null when 128 exist. count 512 or more gives
// 511 slots; a count below 1, a cell count below 1 or a negative lifetime is
// refused (null). The colour ramp must be set before the first spawn.
ParticleEmitter *ParticlesCreateEmitter(unsigned count, const RwV3d *position, const RwV3d *direction, float spread,
                                        float speed, int spawnPerCall, const float (*cellTable)[4], int cellCount,
                                        float lifetime, const float startSize[2], const float shrink[2],
                                        const RwV3d *gravity);
void ParticlesSetBounce(ParticleEmitter *emitter, int floorMode, float floorHeight, float bounce);
// Keys are not owned; 0 when count is below 1 (nothing changes).
int ParticlesSetColourRamp(ParticleEmitter *emitter, const RwRGBA *keys, int count);
void ParticlesEmitAndUpdate(ParticleEmitter *emitter, float dt);
// Batches and draws the emitter for a view (-1: the main camera, zoom 1).
void ParticlesRender(ParticleEmitter *emitter, int view);
void ParticlesSpawn(ParticleEmitter *emitter);
void ParticlesUpdate(ParticleEmitter *emitter, float dt);
void ParticlesBatchEmitter(ParticleEmitter *emitter, RwCamera *camera, int view);
void ParticlesFlush(int view);

// Once per simulation step.
void ParticlesAdvanceTime(void);
// Clears every emitter and sets up the global and the per-racer ones (each race).
void ParticlesReset(void);
void ParticlesInitGlobalEmitter(void);
ParticleEmitter *ParticlesGlobalEmitter(void);
void ParticlesInitCarEmitter(int racer);
// Moves the racer's emitter to its ant (on-foot game types) or its kart and starts a particle.
void ParticlesSetCarEmitterPos(int racer);
void ParticlesUpdateCar(int racer);
void ParticlesRenderCar(int racer, int view);

// Surface particles under the racer's kart wheels, and at the feet of its ant
// on foot in the normal and the simple control (vehicleparticles.cpp).
void EmitVehicleWheelParticles(int racer);
void EmitAntFootParticles(int racer);
void EmitSimpleAntFootParticles(int racer);

#endif
