// antphysics.h -- ants on foot: their physics step, the heading of a
// direction, and putting an ant on the course.
#ifndef ANTPHYSICS_H
#define ANTPHYSICS_H

struct Ant;

// One on-foot update of ticks sim ticks (the motion itself is still to come:
// each chunk of at most 50 ticks runs the ghost, the end the side values).
void AntPhysicsUpdate(int ticks);
// Heading of the horizontal direction (x, z) in degrees, 0 to below 360:
// 0 along +z, 90 along +x, 180 along -z, 270 along -x; (0, 0) gives 0.
float HeadingDegrees(float x, float z);
// Puts the ant at the course's world origin + (x, y, z) facing heading
// degrees about y, with its motion and per-race state cleared.
void AntPlace(Ant *ant, float x, float y, float z, float heading);

#endif
