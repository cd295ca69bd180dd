// power.h -- power-ups: use, flight, pick-ups.
#ifndef POWER_H
#define POWER_H

#include <stdint.h>

struct RwCamera;
struct RwV3d;
struct RpClump;

enum { PROJECTILE_COUNT = 32, PICKUP_COUNT = 16 };
enum { PROJECTILE_SMOKE_BOMB = 0x400 };

// One flying or lying power-up; free while kind is 0.
struct Projectile {
    int32_t kind;            // the power word that launched it
    int32_t owner;           // the racer who launched it
    int32_t chargeNumber;
    float age;               // ticks since launch
    float launchSoundPending;   // 1.0 at launch; the launch sound sets it to 0
};

// One pick-up box.
struct PowerPickup {
    RpClump *model;
    float position[3];
    int32_t state;           // 2 while it stands ready to be collected
};

extern Projectile Projectiles[PROJECTILE_COUNT];
extern PowerPickup Pickups[PICKUP_COUNT];

void PowerUpdate(int ticks);
void PowerStep(int ticks);
// The per-racer timers of the power-up creature (the shield) over one physics
// update; none runs yet.
void PowerUpdateBugTimers(int ticks);
// Empties every racer's power-ups, the pick-up boxes and the flying power-ups.
void PowerReset(void);
// Per view, inside the camera's update in the course's light world: the
// flying and held power-ups with their glow, then the pick-up boxes.
void PowerRenderActive(RwCamera *camera, int view);
void PowerRenderPickups(void);
// The course's power-up pass of a view: the active ones, then the pick-ups.
void PowerRenderCourseView(RwCamera *camera, int view);
// The current course's pick-up layout: entries of 31 floats ([0] the pick-up
// slot, [1..3] its position, [28] its kind), ended by a -1 in [0]; null while
// the course has none (no course lays pick-ups out yet).
const float *PowerPickupLayout(void);
// Sets the layout (the caller keeps it), or none with null.
void PowerSetPickupLayout(const float *layout);
// The position of the power-up model that the marker effect follows; 0 while no model is loaded.
int PowerMarkerModelPosition(RwV3d *position);

#endif
