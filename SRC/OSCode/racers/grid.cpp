// grid.cpp -- race start state.
#include "grid.h"

int32_t GridOrder[8];
int32_t RacersFrozen;

void ClearCarRaceState(int) {}

void GhostUpdate(void) {}
void SideProximityStepAnt(void) {}
