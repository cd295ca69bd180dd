// grid.h -- the race start, the grid order and the ghost laps.
#ifndef GRID_H
#define GRID_H

#include <stdint.h>

extern int32_t GridOrder[8];

void ClearCarRaceState(int racer);

#endif
