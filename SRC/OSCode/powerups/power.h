// power.h -- power-ups: use, flight, pick-ups: the boxes the course's layout
// table arms, the power word and charges a racer collects, the per-step upkeep.
#ifndef POWER_H
#define POWER_H

#include <stdint.h>

#include "kitcore.h"

struct RwCamera;
struct RwV3d;
struct RpClump;
struct Vehicle;
struct Ant;

enum { PROJECTILE_COUNT = 32, PICKUP_COUNT = 16 };
enum { PROJECTILE_SMOKE_BOMB = 0x400 };

// One flying or lying power-up; free while kind is 0.
struct Projectile {
    int32_t kind;            // the power word that launched it
    int32_t owner;           // the racer who launched it
    int32_t chargeNumber;
    float age;               // ticks since launch
    float launchSoundPending;   // 1.0 at launch; the launch sound sets it to 0
    RwMatrix poses[2];       // poses[currentPose] is where it is; the step writes the other
    float hoverHeight;       // drawn this far above the pose
    float velocity[3];       // x 360
    float direction[3];      // unit launch velocity
    float floorDepth;        // centre above the last floor found; 10 when none was
    float floorNormal[3];
    int32_t currentPose;
    int32_t previousPose;
};

// The power words a racer can hold; the high byte is the class a use acts on.
enum {
    POWER_NONE = 0, POWER_SHOT = 1, POWER_HOMING_SHOT = 2, POWER_TOSS_TRAPS = 257, POWER_DRAG_TRAPS = 258,
    POWER_BOOST = 512, POWER_SHIELD = 768, POWER_SMOKE_BOMB = 1024,
};
enum { PICKUP_ITEMS = 7, PICKUP_ENTRY_FLOATS = 31, PICKUP_LAYOUT_MAX_ENTRIES = 64, PICKUP_LAYOUT_TABLES = 59 };
// Box states: free, appearing, available, disappearing, just collected, hidden.
enum { PICKUP_FREE, PICKUP_APPEARING, PICKUP_READY, PICKUP_EXPIRING, PICKUP_COLLECTED, PICKUP_HIDDEN };
enum {
    BOX_APPEAR_TICKS = 2000,     // appearing, and disappearing after expiry
    BOX_COLLECTED_TICKS = 1000,  // shrinking after a collection
};

// One pick-up box. Arming builds it field by field from a layout entry and
// keeps model; a charge code of 2000 or more marks an item of the second list.
struct PowerPickup {
    RpClump *model;
    float position[3];
    int32_t state;
    float timer;             // ticks left while appearing, disappearing, collected or hidden
    float lifetime;          // ticks it stays available
    float rearmDelay;
    float armCondition;      // below 1000 laps of racer 0; else 1000 + race ticks
    int32_t slot;
    int32_t kinds[PICKUP_ITEMS];
    int32_t counts[PICKUP_ITEMS];
    float weights[PICKUP_ITEMS];
    int32_t aiClass;
    int32_t positionBiased;  // 1: racers behind the leader draw from the second list
    int32_t inView;
};

extern Projectile Projectiles[PROJECTILE_COUNT];
extern PowerPickup Pickups[PICKUP_COUNT];

// One simulation step of power use, boosts and the flying power-ups (powerfire.cpp).
void PowerUpdate(int ticks);
void PowerStep(int ticks);
// The per-racer shield timers over one physics update; while the racers are
// held at the start it also clears boosts and dispensers and ends any shield.
void PowerUpdateBugTimers(int ticks);
// Starts the small camera kick of the view that follows this racer.
void PowerKickCamera(int racer);
// 0 in the game types that lay no boxes (time trials, flying collect, slaloms).
int PowerGameTypeHasBoxes(void);
// Empties every racer's power-ups, the pick-up boxes and the flying power-ups.
void PowerReset(void);
// Per view, inside the camera's update in the course's light world: the
// flying power-ups, held smoke bombs and boosts with their glow; then the
// pick-up boxes, held shields, circling shots and dispensers, whose drawing
// also runs the dispenser's timeline (powerdraw.cpp).
void PowerRenderActive(RwCamera *camera, int view);
void PowerRenderPickups(void);
// AnimFrameCount (the arguments are not used).
int PowerAnimPhase(int count, int racer);
// The racer's position wobbled by phase; returns the height 0.8 to raise it by.
float PowerWobbleOffset(RwV3d *out, int phase, int racer);
// The course's power-up pass of a view: the active ones, then the pick-ups.
void PowerRenderCourseView(RwCamera *camera, int view);
// The current course's pick-up layout (by course id, route and whether more
// than one player races): entries of PICKUP_ENTRY_FLOATS floats ([0] slot,
// [1..3] position, [4] lifetime, [5] re-arm delay, [6] condition, then seven
// items of word, weight and charge code, [28] the drivers' class, [29] the
// second-list flag), ended by one -1.0f; null for a course without boxes.
// Every walk stops after PICKUP_LAYOUT_MAX_ENTRIES entries.
const float *PowerPickupLayout(void);
// Puts a layout in place of the course's (the caller keeps it); null gives the course's back.
void PowerSetPickupLayout(const float *layout);
// Layout table n (1..PICKUP_LAYOUT_TABLES) or null, and the selection itself.
const float *PowerLayoutTable(int n);
const float *PowerLayoutFor(int courseId, int route, int players);
// Entries before the end mark; -1 when no mark lies within the bound.
int PowerLayoutEntryCount(const float *layout);
// Arms free boxes whose table condition holds (racer 0's laps or race clock).
void PowerPickupsUpdate(void);
// Copies a prepared box into its slot when that is free (model kept): appearing for 2000 ticks.
void PowerPickupArm(const PowerPickup *entry, int slot);
// A racer collects a box: the weighted draw, the charges, the sound at the box.
void PowerChooseRandom(PowerPickup *box, Vehicle *vehicle, Ant *ant);
// The item a collector draws for u in [0, 0.99]: a racer behind the leader
// (behind 1) draws a biased box's second list; held is the word the racer
// still has charges of (-1 none), which the draw avoids as far as the list allows.
int PowerDrawItem(const PowerPickup *box, int behind, int held, float u);
// Charges a code gives: less 1000 while above 1000, at most 8.
int PowerChargesForCode(int code);
// Gives the boxes the models power.lmp made (null ones draw nothing).
void PowerAttachModels(void);
// The position of the power-up model that the marker effect follows; 0 while no model is loaded.
int PowerMarkerModelPosition(RwV3d *position);

#endif
