// grid.cpp -- race start state.
#include "grid.h"

int32_t GridOrder[8];

void ClearCarRaceState(int) {}
