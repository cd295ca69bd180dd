// grid.cpp -- the race start, the ghost laps and the side proximity.
#include "grid.h"

#include "antphysics.h"
#include "cameramodes.h"
#include "base/racers.h"
#include "vehicle.h"
#include "vehiclephysics.h"
#include "views.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <string.h>

GhostSlot GhostSlots[2];
int32_t GridOrder[8];

void GridClearState(void)
{
    memset(GhostSlots, 0, sizeof(GhostSlots));
    memset(GridOrder, 0, sizeof(GridOrder));
}

int GhostGroupOfType(int gameType)
{
    switch (gameType) {
    case 10: case 30: case 36:
        return GHOST_GROUP_VEHICLES;
    case 50: case 70: case 76:
        return GHOST_GROUP_ANTS;
    default:
        return GHOST_GROUP_NONE;
    }
}

// ---------------------------------------------------------------- race start

// The driving bytes of a control record; the caller adds fire or the second action.
static void ClearDrivingControls(ControlRecord *c)
{
    c->left = c->right = c->up = c->down = c->accelerate = c->brake = 0;
}

void VehicleResetStartState(Vehicle *vehicle)
{
    for (WheelRecord &w : vehicle->wheels)
        w.steerAngle = 0.0f;
    vehicle->speed = 0.0f;
    vehicle->startCounter = 0;
    vehicle->startResult = 0;
}

static void SetSlot(GhostSlot *slot, int active, int racer, int playing)
{
    slot->stepCount = slot->length = slot->time = 0;
    slot->active = active;
    slot->racerIndex = racer;
    slot->playing = playing;
    slot->courseId = CurrentCourse ? CurrentCourse->courseId : 0;
    slot->route = CurrentCourse ? CurrentCourse->route : 0;
    slot->group = GhostGroupOfType(GameType);
}

void GhostReset(void)
{
    GhostSlot *ghost = &GhostSlots[GHOST_SLOT_GHOST];
    // a ghost kept on another course, route or kind of racer would steer
    // racer 1 along a path it never raced: it is dropped
    if (ghost->active && (ghost->courseId != (CurrentCourse ? CurrentCourse->courseId : 0) ||
                          ghost->route != (CurrentCourse ? CurrentCourse->route : 0) ||
                          ghost->group != GhostGroupOfType(GameType)))
        ghost->active = 0;
    if (!ghost->active)
        SetSlot(ghost, 0, 1, 1);
    SetSlot(&GhostSlots[GHOST_SLOT_RECORDER], 1, 0, 0);
}

void RaceResetControls(void)
{
    FrameCount = AnimFrameCount = 0;
    RaceCountdownTicks = RACE_COUNTDOWN_START;
    GhostReset();
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        ClearDrivingControls(&ControlRecords[i]);
        ControlRecords[i].fire = 0;
        Vehicles[i].trackState.raceTime = 0;
        Ants[i].trackState.raceTime = 0;
    }
}

// Against the clock the ghost (racer 1) starts on racer 0's slot, where its
// recording starts too; every other racer keeps its own slot, so a full grid
// in these types is not piled onto one spot.
static int GhostSharedSlotRacer(int racer) { return racer == 1 ? 0 : racer; }

// The grid entry of an ant on foot: its slot on the current route, or on the
// grand finale's course the entries of the finale's variant, which also say
// the polygon the ant starts on (-1 leaves it).
static int AntGridEntry(int racer, int *polygon)
{
    *polygon = -1;
    int route = CurrentCourse ? CurrentCourse->route : 0;
    if (CurrentCourse && CurrentCourse->courseId == 34) {
        if (GrandFinaleVariant < 2) {
            *polygon = 110;
            return racer;
        }
        if (GrandFinaleVariant < 4) {
            *polygon = 43;
            return racer + 2;
        }
        return racer + 4;
    }
    int g = (GameType == 50 || GameType == 70 || GameType == 76) ? GhostSharedSlotRacer(racer) : racer;
    return (GridOrder[g] & 7) + 8 * (route & 7);
}

void StartRace(void)
{
    RaceResetControls();
    int count = RacersInRace();
    int ghostTypes = GameType == 10 || GameType == 30 || GameType == 36;
    for (int i = 0; i < count; i++) {
        Vehicle *vehicle = &Vehicles[i];
        Ant *ant = &Ants[i];
        vehicle->resetState = vehicle->resetFrame = 0;
        VehiclePlaceAtStart(vehicle, GridOrder[ghostTypes ? GhostSharedSlotRacer(i) : i]);
        VehicleResetStartState(vehicle);
        ClearTrackState(&ant->trackState);
        vehicle->trackState.startTime = ant->trackState.startTime = TimerRead();
        if (!ant->inVehicle) {
            int polygon;
            int entry = AntGridEntry(i, &polygon) & (COURSE_MAX_GRID - 1);
            const float *at = CurrentCourse ? CurrentCourse->gridPositions[entry] : nullptr;
            AntPlace(ant, at ? at[0] : 0.0f, at ? at[1] : 0.0f, at ? at[2] : 0.0f,
                     CurrentCourse ? CurrentCourse->gridHeadings[entry] : 0.0f);
            if (polygon >= 0)
                ant->trackState.currentPolygon = polygon;
        }
        vehicle->trackState.startTime = TimerRead();
    }
    // the settle step: one step of 60 ticks lets the racers come to rest
    FrameTime = 60;
    VehiclePhysicsUpdate(60);
    AntPhysicsUpdate(60);
    VehiclePostPhysics(60);
    UpdateCourse(60, CurrentCourse);
    int views = ViewCount < VIEW_COUNT_MAX ? ViewCount : VIEW_COUNT_MAX;
    for (int v = 0; v < views; v++) {
        if (Ants[v].inVehicle)
            ViewResetForVehicle(&Views[v]);
        else
            ViewResetForAnt(&Views[v]);
    }
    for (int n = 0; n < 32; n++)
        SetUpSplitScreen();
    for (int v = 0; v < views; v++)
        UpdateViewCamera(&Views[v], v < RacerCount ? v : RacerCount - 1);
}

// ---------------------------------------------------------------- ghost laps

static RwMatrix *GhostPose(int group, int racer)
{
    return group == GHOST_GROUP_VEHICLES ? VehicleCurrentPose(&Vehicles[racer]) : AntCurrentPose(&Ants[racer]);
}

static float *GhostVelocity(int group, int racer)
{
    return group == GHOST_GROUP_VEHICLES ? Vehicles[racer].velocity : Ants[racer].velocity;
}

static TrackState *GhostTrack(int group, int racer)
{
    return group == GHOST_GROUP_VEHICLES ? &Vehicles[racer].trackState : &Ants[racer].trackState;
}

static void BlendVector(RwV3d *out, const RwV3d *a, const RwV3d *b, float u, float t)
{
    out->x = u * a->x + t * b->x;
    out->y = u * a->y + t * b->y;
    out->z = u * a->z + t * b->z;
}

static void GhostRecord(GhostSlot *slot, int group)
{
    uint32_t n = slot->stepCount;
    if (n % GHOST_SAMPLE_COUNTS == 0 && n < GHOST_COUNT_LIMIT) {
        uint32_t k = n / GHOST_SAMPLE_COUNTS;
        slot->poses[k] = *GhostPose(group, slot->racerIndex);
        memcpy(slot->velocities[k], GhostVelocity(group, slot->racerIndex), sizeof(slot->velocities[k]));
    }
    slot->stepCount += 1;
}

static void GhostPlay(GhostSlot *slot, int group)
{
    uint32_t n = slot->stepCount;
    if (n >= slot->length - 1)
        n = slot->length - 2;
    if (n >= slot->length)
        return;
    int racer = slot->racerIndex;
    // a racer without its record in the race is not moved
    if (racer >= RacersInRace())
        return;
    uint32_t k = n / GHOST_SAMPLE_COUNTS;
    float t = (float)(n % GHOST_SAMPLE_COUNTS) / (float)GHOST_SAMPLE_COUNTS;
    // the recording holds samples 0 to (length - 1) / 15: past the last one
    // the ghost holds its last pose
    uint32_t last = (slot->length - 1) / GHOST_SAMPLE_COUNTS;
    if (last > GHOST_SAMPLES - 1)
        last = GHOST_SAMPLES - 1;
    if (k > last)
        return;
    uint32_t next = k + 1;
    if (next > last) {
        next = k;
        t = 0.0f;
    }
    float u = 1.0f - t;
    const RwMatrix *a = &slot->poses[k], *b = &slot->poses[next];
    RwMatrix m = *a;
    BlendVector(&m.right, &a->right, &b->right, u, t);
    BlendVector(&m.up, &a->up, &b->up, u, t);
    BlendVector(&m.at, &a->at, &b->at, u, t);
    BlendVector(&m.pos, &a->pos, &b->pos, u, t);
    RwMatrixOrthoNormalize(&m, &m);
    *GhostPose(group, racer) = m;
    if (group == GHOST_GROUP_ANTS)
        for (int c = 0; c < 3; c++)
            Ants[racer].velocity[c] = u * slot->velocities[k][c] + t * slot->velocities[next][c];
    ClearDrivingControls(&ControlRecords[racer]);
    ControlRecords[racer].secondAction = 0;
    Vehicle *vehicle = &Vehicles[racer];
    memset(vehicle->velocity, 0, sizeof(vehicle->velocity));
    memset(vehicle->angularVelocity, 0, sizeof(vehicle->angularVelocity));
    memset(Ants[racer].angularVelocity, 0, sizeof(Ants[racer].angularVelocity));
    vehicle->gear = 0;
    slot->stepCount += 1;
}

void GhostUpdate(void)
{
    int group = GhostGroupOfType(GameType);
    if (group == GHOST_GROUP_NONE)
        return;
    // the ghost fades in from 0.4 s to about 3 s after the start and vanishes
    // when the player finishes (worked in signed numbers: the first 0.4 s
    // would otherwise wrap round to fully visible)
    int32_t alpha = (int32_t)(GhostTrack(group, 1)->raceTime / 60000u) - 20;
    if (alpha < 0)
        alpha = 0;
    if (alpha > 128)
        alpha = 128;
    if (RaceCountdownTicks != 0 || GhostTrack(group, 0)->finished)
        alpha = 0;
    Vehicles[1].tint[3] = (uint8_t)alpha;
    if (!GhostSlots[GHOST_SLOT_GHOST].active) {
        Vehicles[1].tint[3] = 0;
        ClearDrivingControls(&ControlRecords[1]);
        ControlRecords[1].secondAction = 0;
    }
    if (RaceOver && (group == GHOST_GROUP_VEHICLES || Ants[0].mode == 0)) {
        for (int i = 0; i < RACER_COUNT_MAX; i++) {
            ClearDrivingControls(&ControlRecords[i]);
            ControlRecords[i].secondAction = 0;
        }
    }
    for (GhostSlot &slot : GhostSlots) {
        if (!slot.active || slot.racerIndex < 0 || slot.racerIndex >= RACER_COUNT_MAX)
            continue;
        if (slot.playing)
            GhostPlay(&slot, group);
        else
            GhostRecord(&slot, group);
    }
}

int GhostKeepRecording(uint32_t time)
{
    GhostSlot *ghost = &GhostSlots[GHOST_SLOT_GHOST], *recorder = &GhostSlots[GHOST_SLOT_RECORDER];
    if (ghost->active && time >= ghost->time)
        return 0;
    if (recorder->stepCount >= GHOST_COUNT_LIMIT)
        return 0;
    *ghost = *recorder;
    ghost->length = recorder->stepCount;
    ghost->stepCount = 0;
    ghost->active = 1;
    ghost->time = time;
    ghost->racerIndex = 1;
    ghost->playing = 1;
    return 1;
}

// ---------------------------------------------------------------- side proximity

void SideValueDecrease(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float &value = Ants[racer].sideValue;
    value -= (float)FrameTime / 200.0f;
    if (value < -1.0f)
        value = -1.0f;
}

void SideValueIncrease(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float &value = Ants[racer].sideValue;
    value += (float)FrameTime / 200.0f;
    if (value > 1.0f)
        value = 1.0f;
}

void SideProximityDecay(void)
{
    float d = (float)FrameTime / 600.0f;
    for (Ant &ant : Ants) {
        if (ant.sideValue > 0.0f) {
            ant.sideValue -= d;
            if (ant.sideValue < 0.0f)
                ant.sideValue = 0.0f;
        }
        if (ant.sideValue < 0.0f) {
            ant.sideValue += d;
            if (ant.sideValue > 0.0f)
                ant.sideValue = 0.0f;
        }
    }
}

// Pushes racer r's side value by every other racer within 2.5 of it, by the
// bearing of that racer seen from r's heading; positions[k] is racer k's.
// Only the racers in the race count, not all eight records: a record past
// the race's racers keeps the place its racer had in an earlier race (or
// none), so counting it would lean the driver away from a kart that is not
// on the course.
static void SideProximityPush(int r, const RwV3d *const positions[RACER_COUNT_MAX], const float *forward)
{
    int count = RacersInRace();
    if (r < 0 || r >= count || !positions[r])
        return;
    for (int k = 0; k < count; k++) {
        if (k == r || !positions[k])
            continue;
        RwV3d d = {positions[r]->x - positions[k]->x, positions[r]->y - positions[k]->y,
                   positions[r]->z - positions[k]->z};
        float length = RwV3dNormalize(&d, &d);
        if (!(length < 2.5f) || length == 0.0f)
            continue;
        float rel = HeadingDegrees(forward[0], forward[2]) - HeadingDegrees(d.x, d.z);
        if (rel < 0.0f)
            rel += 360.0f;
        if (rel >= 360.0f)
            rel -= 360.0f;
        if (rel > 90.0f && rel < 140.0f)
            SideValueDecrease(r);
        else if (rel > 220.0f && rel < 270.0f)
            SideValueIncrease(r);
    }
}

static int VehicleLoaded(const Vehicle *vehicle)
{
    return vehicle->vehicleType >= 1 && vehicle->vehicleType <= VEHICLE_TYPE_MAX && vehicle->poseMatrices[0];
}

void SideProximityFromVehicles(int racer)
{
    const RwV3d *positions[RACER_COUNT_MAX] = {};
    for (int k = 0; k < RACER_COUNT_MAX; k++)
        if (VehicleLoaded(&Vehicles[k]))
            positions[k] = &Vehicles[k].poseMatrices[0]->pos;
    if (racer >= 0 && racer < RACER_COUNT_MAX)
        SideProximityPush(racer, positions, Vehicles[racer].forward);
}

void SideProximityFromAnts(int racer)
{
    const RwV3d *positions[RACER_COUNT_MAX] = {};
    for (int k = 0; k < RACER_COUNT_MAX; k++)
        positions[k] = &Ants[k].poses[0].pos;
    if (racer >= 0 && racer < RACER_COUNT_MAX)
        SideProximityPush(racer, positions, Ants[racer].forward);
}

void SideProximityStepVehicle(void)
{
    SideProximityDecay();
    if (!RacersFrozen)
        SideProximityFromVehicles(0);
}

void SideProximityStepAnt(void)
{
    if (Ants[0].inVehicle)
        return;
    SideProximityDecay();
    if (!RacersFrozen)
        SideProximityFromAnts(0);
}

Ant *ClearCarRaceState(Ant *ant)
{
    if (!ant)
        return nullptr;
    ant->bonkTicks = 0.0f;
    ant->spinDirection = 0;
    ant->jumpTicks = 0.0f;
    ant->groundSpeed = ant->angularSpeed = 0.0f;
    ant->fallTicks = ant->tumbleBlend = ant->jumpCharge = ant->landingBlend = 0.0f;
    ant->pitch = ant->tuckBlend = 0.0f;
    return ant;
}
