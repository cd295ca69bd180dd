// antphysics.h -- ants on foot: their physics step.
#ifndef ANTPHYSICS_H
#define ANTPHYSICS_H

void AntPhysicsUpdate(int ticks);

#endif
