// particles.cpp -- particle emitters (none yet).
#include "particles.h"

void ParticlesAdvanceTime(void) {}
void ParticlesUpdateCar(int) {}
void ParticlesRenderCar(int, int) {}
