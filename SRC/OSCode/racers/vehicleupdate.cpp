// vehicleupdate.cpp -- the racers' per-step update and reset sequences: only
// the setter that asks for a sequence so far.
#include "vehicleupdate.h"

#include "racers.h"

void VehicleSetAnimStateWithSound(Vehicle *vehicle, int state)
{
    if (vehicle)
        vehicle->resetState = state;
}
