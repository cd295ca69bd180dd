// particles.cpp -- particle emitters (none yet).
#include "particles.h"

void ParticlesReset(void) {}
void ParticlesAdvanceTime(void) {}
void ParticlesUpdateCar(int) {}
void ParticlesRenderCar(int, int) {}
void ParticlesSetCarEmitterPos(int) {}
void EmitVehicleWheelParticles(int) {}
void EmitAntFootParticles(int) {}
void EmitSimpleAntFootParticles(int) {}
