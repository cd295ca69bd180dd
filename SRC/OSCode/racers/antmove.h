// antmove.h -- ant movement: an on-foot ant's controls turned into motion
// once per physics chunk (steering, running, the start push, jumps and
// scored tricks in the normal and the simple control), the feet's loads,
// drag and friction, and placing an ant on the course with its race state
// cleared.
#ifndef ANTMOVE_H
#define ANTMOVE_H

#include "base/racers.h"

// The controls and forces of one chunk (ticks at most 50) for racer's ant.
void AntDrive(int racer, float ticks);
void AntUpdateFootLoads(float ticks, Ant *ant, RwMatrix *m);
void AntLegForces(int racer, float ticks, Ant *ant, RwMatrix *m);
// Turns a simple-control ant in the air toward level.
void AntAirLevel(Ant *ant, RwMatrix *m, float ticks);
// Puts the ant at the course's origin + (x, y, z) facing the heading
// (degrees about +y, 0 along +z), at rest, with its race state cleared.
void AntPlace(Ant *ant, float x, float y, float z, float headingDegrees);

#endif
