// grid.h -- the race start, the grid order and the ghost laps.
#ifndef GRID_H
#define GRID_H

#include <stdint.h>

extern int32_t GridOrder[8];
// 1 while the racers are held at the start (the countdown clears it).
extern int32_t RacersFrozen;

void ClearCarRaceState(int racer);
// The ghost recorder's step (once per physics chunk) and the ants' side
// proximity (once per ant update); neither records anything yet.
void GhostUpdate(void);
void SideProximityStepAnt(void);

#endif
