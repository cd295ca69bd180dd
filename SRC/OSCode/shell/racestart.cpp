// racestart.cpp -- start countdown, start bug and attract cameras (not drawn yet).
#include "racestart.h"

void UpdateStartBug(void) {}
void SetAttractCamera(int, int, int) {}
void DrawRaceStartCountdown(RwCamera *, int) {}
