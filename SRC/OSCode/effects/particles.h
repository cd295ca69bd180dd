// particles.h -- particle emitters, one global and one per racer.
#ifndef PARTICLES_H
#define PARTICLES_H

void ParticlesAdvanceTime(void);
void ParticlesUpdateCar(int racer);
void ParticlesRenderCar(int racer, int view);

#endif
