// vehiclephysics.h -- the karts' rigid-body step: fixed sub-steps of at most
// 25 ticks inside control chunks of at most 50, wheel and body contacts
// against the course's collision worlds, kart-kart collisions, the stuck and
// air-time resets, and the frames, track and view values after the step.
#ifndef VEHICLEPHYSICS_H
#define VEHICLEPHYSICS_H

#include <stdint.h>

#include "kit.h"

struct Vehicle;

enum { CONTACT_TRIANGLES_MAX = 4369 };
// Triangles of this colour carry no wheel and stop no point; the hop pads'
// colour in the hoppy worlds. Red is the low byte.
#define CONTACT_COLOUR(r, g, b, a) ((uint32_t)(r) | (uint32_t)(g) << 8 | (uint32_t)(b) << 16 | (uint32_t)(a) << 24)
enum : uint32_t { NO_COLLISION_COLOUR = CONTACT_COLOUR(99, 99, 99, 255), HOP_COLOUR = CONTACT_COLOUR(255, 255, 128, 255) };

// One gathered course triangle.
struct ContactTriangle {
    float vertices[3][3];
    float normal[3];
    int32_t materialIndex;
    RpMaterial *material;
    uint32_t colour;
};

// The triangles of one sub-step of one racer, in the query's order. The ant
// step keeps its own count over the same store.
struct ContactTriangleList {
    ContactTriangle *triangles;
    int32_t count;
};
extern ContactTriangle ContactTriangleStore[CONTACT_TRIANGLES_MAX];
extern ContactTriangleList VehicleContactTriangles;
// Appends a queried triangle with its world material and colour; null (ending
// the query) when the store is full.
RpCollisionTriangle *ContactTriangleAppend(ContactTriangleList *list, RpWorldSector *sector,
                                           RpCollisionTriangle *triangle);

extern float PhysicsGravity;          // Course.gravity x 0.0027778
extern float PhysicsGravityInverse;   // 3000 / PhysicsGravity

// The one rule of both physics updates (karts and ants): an update covers at
// most PHYSICS_TICKS_MAX ticks (a longer frame is simulated as 1/15 s), and a
// course gravity of 0 or less (or no course) is the default. Sets the two
// gravity values and returns the ticks to simulate.
enum { PHYSICS_TICKS_MAX = 200, PHYSICS_GRAVITY_DEFAULT = 980 };
int PhysicsUpdateBegin(int ticks);
extern uint32_t VehicleStepCounter;   // +1 per sub-step

// Steps every kart by ticks (chunks of 50, sub-steps of 25); 0 and nothing
// done while racer 0's ant is out of its kart or ticks is not positive.
int VehiclePhysicsUpdate(int ticks);
void VehiclePhysicsStep(float ticks);
void VehicleIntegrateMotion(Vehicle *vehicle, const RwMatrix *from, RwMatrix *to, float ticks, uint32_t stepCounter);
void VehicleGatherContacts(Vehicle *vehicle);
void VehicleWheelsOnTriangles(Vehicle *vehicle, const ContactTriangleList *list);
RpCollisionTriangle *VehicleWorldTriangleCallback(RpIntersection *intersection, RpWorldSector *sector,
                                                  RpCollisionTriangle *triangle, RwReal distance, void *data);
RpCollisionTriangle *VehicleRouteTriangleCallback(RpIntersection *intersection, RpWorldSector *sector,
                                                  RpCollisionTriangle *triangle, RwReal distance, void *data);
RpCollisionTriangle *VehicleGroundTriangleCallback(RpIntersection *intersection, RpWorldSector *sector,
                                                   RpCollisionTriangle *triangle, RwReal distance, void *data);
// 1 when a touching contact point did not get shallower (a failed try).
int VehicleTestContacts(Vehicle *vehicle);
void VehicleTestContactPoints(Vehicle *vehicle, const ContactTriangleList *list);
void VehicleResolveContacts(Vehicle *vehicle);
// 1 when the two karts collided and tries is 0.
int VehicleCollideVehicles(Vehicle *a, Vehicle *b, int indexB, int tries);
// Unit normal of (a - b) x (a - c); out is left untouched for points on a line.
void PlaneNormalOfPoints(const float a[3], const float b[3], const float c[3], float out[3]);

int VehiclePostPhysics(int ticks);
void VehicleFramesFromPoses(void);
void VehicleUpdateTrackAndViews(Vehicle *vehicle, int racer);

#endif
