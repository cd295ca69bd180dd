// particles.h -- particle emitters, one global and one per racer.
#ifndef PARTICLES_H
#define PARTICLES_H

// Clears every emitter and sets up the global and the per-racer ones (each race).
void ParticlesReset(void);
void ParticlesAdvanceTime(void);
void ParticlesUpdateCar(int racer);
void ParticlesRenderCar(int racer, int view);

#endif
