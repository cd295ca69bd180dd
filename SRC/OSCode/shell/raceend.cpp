// raceend.cpp -- race end rules. No race ends yet.
#include "raceend.h"

void CheckRaceEnd(void) {}
