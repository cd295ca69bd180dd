// particles.h -- particle emitters, one global and one per racer.
#ifndef PARTICLES_H
#define PARTICLES_H

// Clears every emitter and sets up the global and the per-racer ones (each race).
void ParticlesReset(void);
void ParticlesAdvanceTime(void);
void ParticlesUpdateCar(int racer);
void ParticlesRenderCar(int racer, int view);
// Moves the racer's emitter to its ant (on-foot game types) or its kart.
void ParticlesSetCarEmitterPos(int racer);
// Surface particles under the racer's kart wheels, and at the feet of its ant
// on foot in the normal and the simple control.
void EmitVehicleWheelParticles(int racer);
void EmitAntFootParticles(int racer);
void EmitSimpleAntFootParticles(int racer);

#endif
