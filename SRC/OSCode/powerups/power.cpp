// power.cpp -- power-ups: the pick-up boxes, what a racer collects from them
// and their per-step upkeep; the use and flight are powerfire.cpp's, the
// drawing powerdraw.cpp's.
#include "power.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "course/course.h"
#include "course/positions.h"
#include "effects/effects.h"
#include "effects/glow.h"
#include "effects/vehicleparticles.h"
#include "kit.h"

#include <math.h>

Projectile Projectiles[PROJECTILE_COUNT];
PowerPickup Pickups[PICKUP_COUNT];

enum {
    SPARKLE_EFFECT = 19,
    COLLECT_SOUND = 3,
};

// The time trials, the flying collect challenge and the slalom types lay no boxes.
int PowerGameTypeHasBoxes(void)
{
    switch (GameType) {
    case 10: case 30: case 36: case 50: case 70: case 76:
        return 0;
    default:
        return 1;
    }
}

void PowerRenderCourseView(RwCamera *camera, int view)
{
    PowerRenderActive(camera, view);
    PowerRenderPickups();
}

int PowerMarkerModelPosition(RwV3d *) { return 0; }

void PowerAttachModels(void)
{
    for (int i = 0; i < PICKUP_COUNT; i++)
        Pickups[i].model = i < POWER_PICKUPS ? PowerPickupModels[i] : nullptr;
}

void PowerReset(void)
{
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        Vehicles[r].powerWord = POWER_NONE;
        Vehicles[r].powerHeld = 0;
    }
    for (int i = 0; i < PICKUP_COUNT; i++)
        Pickups[i].state = PICKUP_FREE;
    for (int i = 0; i < PROJECTILE_COUNT; i++)
        Projectiles[i].kind = 0;
}

// ---------------------------------------------------------------- layout

int PowerLayoutEntryCount(const float *layout)
{
    if (!layout)
        return 0;
    for (int n = 0; n <= PICKUP_LAYOUT_MAX_ENTRIES; n++)
        if (layout[n * PICKUP_ENTRY_FLOATS] == -1.0f)
            return n;
    return -1;
}

static const float *pickupLayoutOverride;

void PowerSetPickupLayout(const float *layout) { pickupLayoutOverride = layout; }

const float *PowerPickupLayout(void)
{
    if (pickupLayoutOverride)
        return pickupLayoutOverride;
    if (!CurrentCourse)
        return nullptr;
    return PowerLayoutFor(CurrentCourse->courseId, CurrentCourse->route, PlayerCount);
}

// ---------------------------------------------------------------- arming

void PowerPickupArm(const PowerPickup *entry, int slot)
{
    if (slot < 0 || slot >= PICKUP_COUNT || Pickups[slot].state != PICKUP_FREE)
        return;
    PowerPickup *box = &Pickups[slot];
    RpClump *model = box->model;
    *box = *entry;
    box->model = model;
    box->state = PICKUP_APPEARING;
    box->timer = BOX_APPEAR_TICKS;
}

// Racer 0's race record: its kart's while the ant rides, else the ant's.
static const TrackState *LeadRecord(void)
{
    return Ants[0].inVehicle ? &Vehicles[0].trackState : &Ants[0].trackState;
}

static int ConditionHolds(float condition)
{
    if (RacersFrozen)
        return 0;
    const TrackState *t = LeadRecord();
    if (condition >= 1000.0f)
        return (float)t->raceTime / 3000000.0f > (condition - 1000.0f) / 3000.0f;
    return (float)t->laps >= condition;
}

static void BoxFromEntry(PowerPickup *box, const float *e)
{
    *box = PowerPickup{};
    box->slot = (int32_t)e[0];
    box->position[0] = e[1];
    box->position[1] = e[2];
    box->position[2] = e[3];
    box->lifetime = e[4];
    box->rearmDelay = e[5];
    box->armCondition = e[6];
    for (int i = 0; i < PICKUP_ITEMS; i++) {
        box->kinds[i] = (int32_t)e[7 + 3 * i];
        box->weights[i] = e[8 + 3 * i];
        box->counts[i] = (int32_t)e[9 + 3 * i];
    }
    box->aiClass = (int32_t)e[28];
    box->positionBiased = (int32_t)e[29];
}

void PowerPickupsUpdate(void)
{
    if (!PowerGameTypeHasBoxes() || ChallengePending)
        return;
    const float *e = PowerPickupLayout();
    if (!e)
        return;
    for (int n = 0; n < PICKUP_LAYOUT_MAX_ENTRIES && e[0] != -1.0f; n++, e += PICKUP_ENTRY_FLOATS) {
        float slotValue = e[0];
        if (!(slotValue >= 0.0f && slotValue < (float)PICKUP_COUNT))
            continue;   // no such slot: the entry is skipped
        int slot = (int)slotValue;
        if (Pickups[slot].state != PICKUP_FREE || !ConditionHolds(e[6]))
            continue;
        PowerPickup box;
        BoxFromEntry(&box, e);
        PowerPickupArm(&box, slot);
    }
}

// ---------------------------------------------------------------- collecting

int PowerChargesForCode(int code)
{
    int charges = code > 1000 ? (code - 1) % 1000 + 1 : code;
    if (charges < 0)
        return 0;
    return charges > 8 ? 8 : charges;
}

// The first item at which the running sum of weights from start reaches u; item 6 when none does.
static int DrawFrom(const PowerPickup *box, int start, float u)
{
    float sum = 0.0f;
    for (int i = start; i < PICKUP_ITEMS; i++) {
        sum += box->weights[i];
        if (sum >= u)
            return i;
    }
    return PICKUP_ITEMS - 1;
}

static int FirstSecondListItem(const PowerPickup *box)
{
    for (int i = 0; i < PICKUP_ITEMS; i++)
        if (box->counts[i] >= 2000)
            return i;
    return -1;
}

int PowerDrawItem(const PowerPickup *box, int behind, int held, float u)
{
    int second = behind && box->positionBiased == 1 ? FirstSecondListItem(box) : -1;
    int i;
    if (second >= 0) {
        i = DrawFrom(box, second, u);
        if (box->kinds[i] == held) {
            i = second;
            while (i < PICKUP_ITEMS - 1 && box->kinds[i] == held)
                i++;
            if (box->counts[i] == 0)
                i = 0;
        }
    } else {   // the first list: not biased, leading, or no second list to draw from
        i = DrawFrom(box, 0, u);
        if (box->kinds[i] == held) {
            i = i != 0 ? 0 : 1;
            if (box->counts[i] == 0)
                i = 0;
        }
    }
    return i;
}

void PowerChooseRandom(PowerPickup *box, Vehicle *vehicle, Ant *ant)
{
    box->state = PICKUP_COLLECTED;
    box->timer = BOX_COLLECTED_TICKS;
    float u = RandomFloatRange(0.0f, 0.99f);
    int behind = 0;
    if (box->positionBiased == 1)
        behind = (!ant || ant->inVehicle ? VehicleRacePosition(vehicle) : AntRacePosition(ant)) != 0;
    int i = PowerDrawItem(box, behind, vehicle->powerHeld > 0 ? vehicle->powerWord : -1, u);
    vehicle->powerHeld = PowerChargesForCode(box->counts[i]);
    vehicle->powerWord = box->kinds[i];
    vehicle->shieldTimer = 0;
    vehicle->shieldMorphTime = 0.0f;
    vehicle->boostTicks = 0;
    vehicle->powerTimer = 0;
    vehicle->dispenserDrops = 0;
    long racer = vehicle - Vehicles;
    if (vehicle->powerWord == POWER_SHIELD && racer >= 0 && racer < RACER_COUNT_MAX) {
        RpAtomic *shield = PowerBugModels[racer] ? ClumpGetFirstAtomic(PowerBugModels[racer]) : nullptr;
        if (shield) {
            RpMorphAtomicSetCurrentInterpolator(shield, 0);
            RpMorphAtomicSetTime(shield, 0.0f);
        }
    }
    SpotEffectTrigger(box->position, COLLECT_SOUND, SPOT_ONCE, SOUND_BANK_GLOBAL);
}

// ---------------------------------------------------------------- the step

static int OwnsLiveProjectile(int racer)
{
    for (int i = 0; i < PROJECTILE_COUNT; i++)
        if (Projectiles[i].kind != 0 && Projectiles[i].owner == racer)
            return 1;
    return 0;
}

static void CollectBox(PowerPickup *box)
{
    int racers = RacersInRace();
    if (racers > RACER_COUNT_MAX)
        racers = RACER_COUNT_MAX;
    for (int r = 0; r < racers; r++) {
        if (Vehicles[r].ghostFlag == 1)
            continue;   // a ghost takes no boxes
        int riding = Ants[r].inVehicle == 1;
        const RwMatrix *pose = riding ? VehicleCurrentPose(&Vehicles[r]) : AntCurrentPose(&Ants[r]);
        if (!pose)
            continue;
        float h = riding ? 0.8f : 0.55f;
        float dx = pose->pos.x - box->position[0], dy = pose->pos.y - box->position[1],
              dz = pose->pos.z - box->position[2];
        if (-h < dx && dx < h && -h < dz && dz < h && -0.8f < dy && dy < 2.0f)
            PowerChooseRandom(box, &Vehicles[r], &Ants[r]);
    }
}

// One timer test; 1 when it ran out.
static int RunOut(PowerPickup *box, int ticks)
{
    if (box->timer == 0.0f)
        return 0;
    box->timer -= (float)ticks;
    return box->timer <= 0.0f;
}

static void BoxTimers(PowerPickup *box, int ticks)
{
    if (box->state == PICKUP_READY && box->lifetime > 0.0f) {
        box->lifetime -= (float)ticks;
        if (box->lifetime <= 0.0f) {
            box->state = PICKUP_EXPIRING;
            box->timer = BOX_APPEAR_TICKS;
        }
    }
    if (box->state == PICKUP_APPEARING && RunOut(box, ticks)) {
        box->state = PICKUP_READY;
        box->timer = 0.0f;
    }
    if ((box->state == PICKUP_EXPIRING || box->state == PICKUP_COLLECTED) && RunOut(box, ticks)) {
        box->timer = box->rearmDelay;
        box->state = PICKUP_HIDDEN;
    }
    if (box->state == PICKUP_HIDDEN && RunOut(box, ticks)) {
        box->timer = 0.0f;
        box->state = PICKUP_FREE;
    }
}

void PowerStep(int ticks)
{
    if (!PowerGameTypeHasBoxes())
        return;
    if (RacersFrozen) {
        for (int r = 0; r < RACER_COUNT_MAX; r++)
            Vehicles[r].powerHeld = 0;
    } else if (HomingShotsOption) {
        for (int r = 0; r < RACER_COUNT_MAX; r++) {
            if (OwnsLiveProjectile(r))
                continue;
            Vehicles[r].powerHeld = 1;
            Vehicles[r].powerWord = POWER_HOMING_SHOT;
            Vehicles[r].shieldTimer = 0;
        }
    }
    float rx = RandomFloatRange(-0.25f, 0.25f), rz = RandomFloatRange(-0.25f, 0.25f);
    PowerPickupsUpdate();
    for (int i = 0; i < PICKUP_COUNT; i++) {
        PowerPickup *box = &Pickups[i];
        if (box->state == PICKUP_FREE)
            continue;
        RwSphere sphere = {{box->position[0], box->position[1], box->position[2]}, 1.0f};
        box->inView = PlayerCount < 2 ? ObjectInViewRange(Views[0].camera, &sphere) : 1;
        if (box->state <= PICKUP_READY && box->inView && (AnimFrameCount & 3) == 0) {
            RwV3d at = {box->position[0] + rx, box->position[1] + 0.25f, box->position[2] + rz};
            EffectsTriggerEffect(SPARKLE_EFFECT, at, 0.25f, nullptr);
        }
        if (box->state != PICKUP_COLLECTED && box->state != PICKUP_HIDDEN)
            CollectBox(box);
        BoxTimers(box, ticks);
    }
}
