// grid.h -- the race start, the grid order and the ghost laps.
#ifndef GRID_H
#define GRID_H

#include <stdint.h>

#include "kit.h"

enum { GHOST_SAMPLES = 1200 };

// A ghost lap: slot 1 records racer 0, slot 0 plays the best recording back.
struct GhostSlot {
    RwMatrix poses[GHOST_SAMPLES];
    float velocities[GHOST_SAMPLES][3];
    uint32_t stepCount;        // updates counted since the start signal
    uint32_t length;
    int32_t active;
    int32_t playing;
    int32_t racerIndex;
    uint32_t time;
};

extern int32_t GridOrder[8];
extern GhostSlot GhostSlots[2];

void ClearCarRaceState(int racer);
// The ghost recorder's step (once per physics chunk) and the ants' side
// proximity (once per ant update); neither records anything yet.
void GhostUpdate(void);
void SideProximityStepAnt(void);

#endif
