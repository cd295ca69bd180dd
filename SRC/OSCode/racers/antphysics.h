// antphysics.h -- ants on foot: the physics update (chunks of at most 50
// ticks, each with the ants' controls and sub-steps of at most 25), the
// sub-step (integration into the other pose slot, the course triangles
// around the ant, its four feet matched and the body aligned to them, the
// contact test and response, ant-ant collisions, the commit), the frame end
// and the shared helpers: plane normals and headings.
#ifndef ANTPHYSICS_H
#define ANTPHYSICS_H

#include <stdint.h>

#include "antmove.h"
#include "base/racers.h"
#include "vehiclephysics.h"

// The triangles one ant's sub-step gathers: the karts' store, counted apart
// (a query ends when it is full).
extern ContactTriangleList AntTriangleList;

// Where the computer-driven ants jump: (204, 204, 0, 255) in the hoppy world.
extern const RwRGBA AntHopColour;

// One physics update of every ant (ticks of 1/3000 s; none for 0 or less); returns 1.
int AntPhysicsUpdate(int ticks);
// One sub-step of every ant on foot.
void AntPhysicsStep(float ticks);
void AntIntegrateMotion(Ant *ant, const RwMatrix *from, RwMatrix *to, float ticks);
// Gathers the triangles around the freshly integrated pose, matches and aligns the feet; returns 0.
int AntGatherContacts(Ant *ant);
void AntMatchFeetToTriangles(Ant *ant, const ContactTriangleList *list);
// 1 when a touching contact point went deeper than in the last test.
int AntTestContacts(Ant *ant);
void AntTestPointsAgainstTriangles(Ant *ant, const ContactTriangleList *list);
void AntResolveContacts(Ant *ant);
// 1 when the two ants' body boxes met and tries was 0.
int AntCollideAnts(Ant *a, Ant *b, int indexB, int tries);
// The grand finale's floating objects, moved by its script: each one's
// current height offset (below -0.1 it is sunk and carries no racer); level
// until the script moves them.
enum { FINALE_BOBBERS = 194 };
extern float FinaleBobberOffsets[FINALE_BOBBERS];
// Whether a material of the current ground world may be stood on (course 34's sunk floats may not).
int FinaleGroundCheck(int32_t materialIndex);
// The float a material of the current ground world belongs to: the green of
// a red-76 colour below FINALE_BOBBERS, else -1 (as for an index outside the list).
int FinaleBobberIndex(int32_t materialIndex);
int FinaleBobberIsGround(int32_t materialIndex);
// The unit normal of (a - b) x (a - c); out is left alone for points on a line.
void TrianglePlaneNormal(const float a[3], const float b[3], const float c[3], float out[3]);
// The heading of a horizontal direction in degrees: 0 along +z, 90 along +x, 0 up to 360; (0, 0) is 0.
float HeadingDegrees(float x, float z);
// Two RGBA colours byte for byte.
int ColourIs(RwRGBA colour, RwRGBA wanted);

#endif
