// swarms.cpp -- insect swarms: slots, motion, shared sounds and markers.
#include "swarms.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "effects/glow.h"
#include "effects/vehicleparticles.h"

#include <math.h>
#include <string.h>

// Keeps a fixed table of insect swarms, moves the insects round each centre from sine tables, and
// draws them as markers. A slot is free exactly when its insects pointer is null, which create,
// update, render and destroy all test. Each SwarmUpdate eases the spread, places the insects and
// then lets them compete for four sound slots shared by all swarms. Those slots keep their claims
// between calls, so the swarms' sound updates affect one another.
Swarm Swarms[SWARM_MAX];
int32_t SwarmCount;
SwarmSoundSlot SwarmSoundSlots[SWARM_SOUND_SLOTS] = {{32, {0, 0, 0}, 0}, {32, {0, 0, 0}, 0},
                                                     {32, {0, 0, 0}, 0}, {32, {0, 0, 0}, 0}};

static const float FarAway[3] = {1000.0f, 1000.0f, 1000.0f};

// Pointers handed out earlier stay valid addresses but now name empty slots, so updating, drawing
// or destroying through them does nothing.
void SwarmsClearState(void)
{
    for (int i = 0; i < SWARM_MAX; i++) {
        RwFree(Swarms[i].insects);
        memset(&Swarms[i], 0, sizeof(Swarms[i]));
    }
    SwarmCount = 0;
    for (int k = 0; k < SWARM_SOUND_SLOTS; k++)
        SwarmSoundSlots[k] = {32, {0, 0, 0}, 0};
}

Swarm *SwarmCreate(int count, const RwV3d *c, float radius)
{
    if (LowDetail || !c || count < 1 || count > SWARM_INSECTS_MAX || SwarmCount < 0 || SwarmCount >= SWARM_MAX)
        return nullptr;
    // the first free slot: swarms may be freed in any order
    Swarm *s = nullptr;
    for (int i = 0; i < SWARM_MAX && !s; i++)
        if (!Swarms[i].insects)
            s = &Swarms[i];
    if (!s)
        return nullptr;
    // Allocated before the slot is written, so a failure leaves the slot free and SwarmCount
    // unchanged.
    SwarmInsect *insects = (SwarmInsect *)RwCalloc((size_t)count, sizeof(SwarmInsect));
    if (!insects)
        return nullptr;
    s->tick = 0;
    s->radius = s->boundRadius = radius;
    s->factor = 1.0f;
    s->count = count;
    s->centre = {c->x, c->y + radius, c->z};
    s->insects = insects;
    for (int j = count - 1; j >= 0; j--) {
        SwarmInsect *b = &insects[j];
        b->colourType = 3;
        // A temporary place; the first SwarmUpdate computes the real one from the offset.
        b->position = {c->x + 1.0f, c->y + 1.0f, c->z + 1.0f};
        b->speed = RandomFloatRange(1.0f, 10.0f);
        b->size = RandomFloatRange(0.1f, 0.4f);
        b->rotation = 0.0f;
        b->offset.x = RandomFloatRange(-1.0f, 1.0f) * radius;
        b->offset.y = RandomFloatRange(-1.0f, 1.0f) * radius;
        b->offset.z = RandomFloatRange(-1.0f, 1.0f) * radius;
    }
    SwarmCount += 1;
    // This resets the slots for every live swarm, not just the new one; later sound updates hand
    // them out again.
    for (int k = 0; k < SWARM_SOUND_SLOTS; k++) {
        SwarmSoundSlots[k].position = {FarAway[0], FarAway[1], FarAway[2]};
        SwarmSoundSlots[k].distance = 32;
        SpotEffectTriggerEx(FarAway, SWARM_SOUND_FIRST + k, SPOT_SILENT_LOOP, SOUND_BANK_GLOBAL, 42);
    }
    return s;
}

static int SwarmCarNear(const Swarm *s)
{
    // Compared with a squared distance, so no root is needed: radius 3 gives 13, which a car
    // within about 3.6 units meets.
    float reach = s->radius * s->radius + 4.0f;
    for (int r = RacersInRace() - 1; r >= 0; r--) {
        Vehicle *car = &Vehicles[r];
        if (car->vehicleType == VEHICLE_NONE)
            continue;
        const RwV3d p = VehicleCurrentPose(car)->pos;
        float dx = p.x - s->centre.x, dy = p.y - s->centre.y, dz = p.z - s->centre.z;
        if (dx * dx + dy * dy + dz * dz <= reach)
            return 1;
    }
    return 0;
}

void SwarmUpdate(Swarm *s)
{
    if (LowDetail || !s || !s->insects)
        return;
    // kept well inside int32; the wobble angles below only need it modulo 1024
    s->tick = (s->tick + 1) & 0x3fffffff;
    int near = SwarmCarNear(s);
    // Each update closes a twentieth of the remaining gap, so the spread goes 1, 1.075, 1.146 and
    // so on, slowing as it nears 2.5. It eases back towards 1 in the same way.
    if (near && s->factor < 2.5f)
        s->factor += (2.5f - s->factor) / 20.0f;
    else if (!near && s->factor > 1.0f)
        s->factor += (1.0f - s->factor) / 20.0f;
    const int64_t t = s->tick;
    const int tm = (int)(t & (SINE_TABLE_SIZE - 1));
    // This angle is shared by the whole swarm, so its 0.3 terms carry all insects round a small
    // circle together, while the angle a differs with each insect's speed.
    const int b = (tm * 10) & (SINE_TABLE_SIZE - 1);
    const float f = s->factor;
    const RwV3d c = s->centre;
    for (int j = s->count - 1; j >= 0; j--) {
        SwarmInsect *q = &s->insects[j];
        // The product can reach about ten times the largest tick, beyond int32, so it is cut to 64
        // bits before the mask.
        int a = (int)((int64_t)((double)t * q->speed) & (SINE_TABLE_SIZE - 1));
        q->position.x = q->offset.x * SineTable[a] * f + 0.3f * CosineTable[b] + c.x;
        // The two offset terms add up to a height between 0 and twice the spread offset: offset
        // 0.5 and factor 2 give 0 to 2 units above the centre.
        q->position.y = q->offset.y * CosineTable[a] * f + f * q->offset.y + c.y;
        q->position.z = q->offset.z * CosineTable[a] * f + 0.3f * SineTable[b] + c.z;
        q->rotation = 0.3f * SineTable[(((int64_t)tm + j) * 10) & (SINE_TABLE_SIZE - 1)];
    }
    SwarmUpdateSounds(s);
}

void SwarmUpdateSounds(Swarm *s)
{
    if (LowDetail || !s || !s->insects)
        return;
    const float *L = ListenerPositions[0];
    for (int j = 0; j < s->count; j++) {
        const RwV3d p = s->insects[j].position;
        float dx = L[0] - p.x, dy = L[1] - p.y, dz = L[2] - p.z;
        float d = sqrtf(dx * dx + dy * dy + dz * dz);
        for (int k = 0; k < SWARM_SOUND_SLOTS; k++) {
            // An insect takes the first slot held from farther away, and the former holder is
            // dropped, not moved on. With all slots at 1000, insects at 9.5, 6.2 and 8.1 leave 6
            // in slot 0 and 8 in slot 1. Since distances are cut to whole units, one at 7.5 cannot
            // displace one stored as 7.
            if ((float)SwarmSoundSlots[k].distance > d) {
                SwarmSoundSlots[k].distance = (int32_t)d;
                SwarmSoundSlots[k].position = p;
                break;
            }
        }
    }
    // Several swarms share the slots: a slot one swarm played this frame is
    // not muted again by a farther swarm updated after it.
    const int32_t thisFrame = FrameCount + 1;
    for (int k = 0; k < SWARM_SOUND_SLOTS; k++) {
        SwarmSoundSlot *slot = &SwarmSoundSlots[k];
        if (slot->distance < 14 && RaceSoundState == 2) {
            const float at[3] = {slot->position.x, slot->position.y, slot->position.z};
            SpotEffectTriggerEx(at, SWARM_SOUND_FIRST + k, SPOT_LOOP, SOUND_BANK_GLOBAL, 52 + k);
            // Releases the claim once played, so the next sound update can give the slot to any
            // insect closer than 1000 units.
            slot->distance = 1000;
            slot->playedFrame = thisFrame;
        } else if (slot->playedFrame != thisFrame) {
            SpotEffectTriggerEx(FarAway, SWARM_SOUND_FIRST + k, SPOT_SILENT_LOOP, SOUND_BANK_GLOBAL, 42 + k);
        }
    }
}

void SwarmRender(RwCamera *camera, Swarm *s)
{
    if (LowDetail || !s || !s->insects || !InViewRange(camera, s->centre, s->boundRadius))
        return;
    for (int j = s->count - 1; j >= 0; j--) {
        const SwarmInsect *q = &s->insects[j];
        DrawColouredMarker(camera, Views[0].zoom, q->position, (uint32_t)q->colourType, q->rotation, q->size);
    }
}

// Clearing the pointer frees the slot and makes a second call harmless to SwarmCount. Drop the
// pointer afterwards, as SwarmCreate may give the same slot to a new swarm.
void SwarmDestroy(Swarm *s)
{
    // a swarm made before low detail was chosen is still freed
    if (!s || !s->insects)
        return;
    RwFree(s->insects);
    s->insects = nullptr;
    SwarmCount -= 1;
}
