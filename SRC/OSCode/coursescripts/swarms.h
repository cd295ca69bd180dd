// swarms.h -- clouds of glowing insects that course scripts place: up to ten
// live swarms, each hovering round a point, spreading out while a car is close
// and buzzing through four looping positional sounds shared by every swarm.
// Nothing happens in low detail.
#ifndef SWARMS_H
#define SWARMS_H

#include <stdint.h>

#include "kitcore.h"

struct RwCamera;

enum { SWARM_MAX = 10, SWARM_SOUND_SLOTS = 4, SWARM_SOUND_FIRST = 21, SWARM_INSECTS_MAX = 4096 };

struct SwarmInsect {
    RwV3d position;
    float speed;          // angular speed of its own wobble, 1..10
    int32_t colourType;   // marker colour code, always 3
    float size;           // 0.1..0.4
    float rotation;       // sprite rotation, radians
    RwV3d offset;         // each -radius..radius
};

struct Swarm {
    RwV3d centre;         // the given centre raised by the radius
    float boundRadius;
    int32_t count;
    float radius;
    float factor;         // spread, 1..2.5
    SwarmInsect *insects; // null while the slot is free
    int32_t tick;         // updates since creation
};

struct SwarmSoundSlot {
    int32_t distance;     // whole units to the insect holding it; 1000 once played
    RwV3d position;
    int32_t playedFrame;  // FrameCount + 1 of the frame it last played in, 0 never
};

extern Swarm Swarms[SWARM_MAX];
extern int32_t SwarmCount;   // live swarms
extern SwarmSoundSlot SwarmSoundSlots[SWARM_SOUND_SLOTS];

// A swarm of count insects round centre in the first free slot; null (nothing
// created) in low detail, with ten live, for a count outside 1..4096 or
// when the insects cannot be allocated.
Swarm *SwarmCreate(int count, const RwV3d *centre, float radius);
// One update: the spread, every insect's place, then the sounds.
void SwarmUpdate(Swarm *swarm);
// Draws the insects as markers when the swarm is in view range (world pass).
void SwarmRender(RwCamera *camera, Swarm *swarm);
// Frees the insects and the slot; null does nothing.
void SwarmDestroy(Swarm *swarm);
// The four shared sounds: nearest insects take the slots, near ones play.
void SwarmUpdateSounds(Swarm *swarm);
// Back to program start: no swarm, slot distances 32.
void SwarmsClearState(void);

#endif
