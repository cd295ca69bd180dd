// powerfire.h -- using held power-ups and flying the launched ones: the
// fresh press of the use button by class, the boost push, the projectiles'
// steps (trails, homing, lifetimes), their motion against the course's floors
// and walls, the hits that throw a racer, the shield timers and the camera
// kick. Also the holder helpers the power-up drawing shares.
#ifndef POWERFIRE_H
#define POWERFIRE_H

#include "power.h"

#include "kitintersect.h"

enum { BOOST_TICKS = 4500, SHIELD_END = 30000, PROJECTILE_NO_FLOOR = 10 };

// Set by the world-triangle callback when the nose meets a wall.
extern int32_t WallHitFlag;
// The current world test's points: [0] the nose, [1] the centre.
extern RwV3d WorldTestPoints[2];

// The first free slot takes the launch (both poses the given one); nothing when all are taken.
void PowerSpawnProjectile(const RwMatrix *pose, const RwV3d *velocity, int kind, int owner, float hoverHeight,
                          int chargeNumber);
// Ages one projectile by ticks: trail, hover, homing, damping, and freeing by age.
void PowerProjectileStep(int index, int ticks);
// The homing shot's trail, and past 500 ticks its turn toward the best rival ahead.
void PowerProjectileHoming(int index, int ticks);
// One collision sub-step of every projectile: motion with two tries, then racer hits.
void PowerProjectilesCollide(float ticks);
// to = from advanced by the projectile's velocity over ticks, same orientation.
void PowerIntegrateMotion(Projectile *p, const RwMatrix *from, RwMatrix *to, float ticks);
// Tests the candidate pose against the course: 1 when the nose met a wall
// (the velocity mirrored), else 0 after falling, rising or settling.
int PowerProjectileWorldTest(Projectile *p);
RpCollisionTriangle *PowerWorldCollisionCallback(RpIntersection *intersection, RpWorldSector *sector,
                                                 RpCollisionTriangle *triangle, RwReal distance, void *data);

// Holders: a racer takes part unless it rides without a kart.
int PowerRacerPresent(int racer);
int PowerRacerRides(int racer);
// The holder's pose (its kart's first pose while it rides, else its ant's),
// velocity and forward vector.
RwMatrix *PowerHolderPose(int racer);
float *PowerHolderVelocity(int racer);
const float *PowerHolderForward(int racer);
// The height of circling shot i of the racer (the launched shot starts there).
float PowerShotHover(int racer, int index);
// The phase of circling shot i: ((i & 7) + 1) x AnimFrameCount + 23 racer + 23 i.
double PowerShotPhase(int racer, int index);

#endif
