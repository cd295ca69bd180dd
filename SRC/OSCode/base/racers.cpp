// racers.cpp -- the racer records.
#include "racers.h"

#include "gamestate.h"

#include <string.h>

Vehicle Vehicles[RACER_COUNT_MAX];
Ant Ants[RACER_COUNT_MAX];
float RacerShade[RACER_COUNT_MAX];

void RacersClearState(void)
{
    memset(Vehicles, 0, sizeof(Vehicles));
    memset(Ants, 0, sizeof(Ants));
    // the slots point into their own record, so the pose can be read before
    // the first load
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicle &v = Vehicles[i];
        v.poseMatrices[0] = &v.poseMatrix0;
        v.poseMatrices[1] = &v.poseMatrix1;
        v.racerIndex = Ants[i].racerIndex = i;
        // full light until the per-frame update has measured the ground
        RacerShade[i] = 1.0f;
    }
}

RwMatrix *VehicleCurrentPose(Vehicle *vehicle)
{
    return (vehicle->currentSlot & 1) ? &vehicle->poseMatrix1 : &vehicle->poseMatrix0;
}

RwMatrix *AntCurrentPose(Ant *ant)
{
    return &ant->poses[ant->currentSlot & 1];
}

int RacersInRace(void)
{
    return RacerCount < 0 ? 0 : (RacerCount > RACER_COUNT_MAX ? RACER_COUNT_MAX : (int)RacerCount);
}

int RacerIsComputerDriven(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    return Ants[racer].inVehicle ? Vehicles[racer].aiDriver.enabled : Ants[racer].aiDriver.enabled;
}

void AntSetAnimState(Ant *ant, int state)
{
    if (ant)
        ant->resetState = state;
}
