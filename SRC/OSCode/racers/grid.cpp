// grid.cpp -- race start state.
#include "grid.h"

int32_t GridOrder[8];
GhostSlot GhostSlots[2];

void ClearCarRaceState(int) {}
void GhostUpdate(void) {}
void SideProximityStepAnt(void) {}
