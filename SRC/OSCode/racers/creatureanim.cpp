// creatureanim.cpp -- creature and ant animation (not built yet: the racers
// keep their rest poses).
#include "creatureanim.h"

void VehicleAnimateRacer(Vehicle *, int) {}
void VehicleAnimateCreatureFrame(Vehicle *, float) {}
