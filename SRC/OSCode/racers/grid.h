// grid.h -- the race start (placing every racer on its grid slot, the settle
// step, the views), the ghost laps of the time trials (slot 1 records racer 0,
// slot 0 plays the best kept run back into racer 1) and the side proximity
// that racer 0's driver animation leans by.
#ifndef GRID_H
#define GRID_H

#include <stdint.h>

#include "kit.h"

struct Ant;
struct Vehicle;

enum {
    GHOST_SAMPLES = 1200,          // samples a slot holds
    GHOST_SAMPLE_COUNTS = 15,      // counts between two samples
    GHOST_COUNT_LIMIT = 18000,     // a recording this long is never kept
    GHOST_SLOT_GHOST = 0,
    GHOST_SLOT_RECORDER = 1,
    RACE_COUNTDOWN_START = 15000,  // sim ticks of the start countdown
};

// Which record a ghost game type records: 0 none, 1 the karts (10, 30, 36), 2 the ants (50, 70, 76).
enum { GHOST_GROUP_NONE = 0, GHOST_GROUP_VEHICLES = 1, GHOST_GROUP_ANTS = 2 };

struct GhostSlot {
    RwMatrix poses[GHOST_SAMPLES];          // sample k: the pose at count 15 k
    float velocities[GHOST_SAMPLES][3];     // sample k: the linear velocity at count 15 k
    uint32_t stepCount;                     // GhostUpdate calls since the start signal
    uint32_t length;                        // counts held by the recording played back
    int32_t active;                         // 1 the slot takes part
    int32_t playing;                        // 0 records, 1 plays back
    int32_t racerIndex;                     // racer recorded or moved; outside 0..7 inactive
    uint32_t time;                          // finish time of the recording held (clock ticks)
    // where the recording was made: a kept ghost plays only on the same
    // course, route and group of game types
    int32_t courseId, route, group;
};

extern GhostSlot GhostSlots[2];
extern int32_t GridOrder[8];               // the grid slot of each racer

void GridClearState(void);
int GhostGroupOfType(int gameType);

// Places every racer on its grid slot, runs one settle step of 60 ticks and
// resets the views; the challenge set-up calls it once per race.
void StartRace(void);
// The reset part of StartRace: frame counters, the countdown, the ghost, the
// control records and the race times.
void RaceResetControls(void);
void GhostReset(void);
// One count of the ghost: its fade, recording racer 0 and playing the kept
// run into racer 1. Called at the head of every physics chunk.
void GhostUpdate(void);
// The scoring's keep rule: slot 1 becomes the ghost when slot 0 holds none or
// time is below its time, and the recording is short enough. 1 when kept.
int GhostKeepRecording(uint32_t time);
void VehicleResetStartState(Vehicle *vehicle);

void SideProximityStepVehicle(void);
void SideProximityStepAnt(void);
void SideProximityFromVehicles(int racer);
void SideProximityFromAnts(int racer);
void SideProximityDecay(void);
void SideValueDecrease(int racer);
void SideValueIncrease(int racer);

// Zeroes the ant's motion and driver-animation state; returns the ant.
Ant *ClearCarRaceState(Ant *ant);

#endif
