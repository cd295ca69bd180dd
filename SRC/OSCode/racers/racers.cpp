// racers.cpp -- the racer records.
#include "racers.h"

#include <string.h>

// Stores karts and ants in parallel arrays that share one racer index.
Vehicle Vehicles[RACER_COUNT_MAX];
Ant Ants[RACER_COUNT_MAX];

void RacersClearState(void)
{
    memset(Vehicles, 0, sizeof(Vehicles));
    memset(Ants, 0, sizeof(Ants));
}

// Clears only the ant's flag, so RacerIsComputerDriven then reads the ant's AI.
void RacerDetachFromVehicle(int racer)
{
    Ants[racer].inVehicle = 0;
}

int RacerIsComputerDriven(int racer)
{
    return Ants[racer].inVehicle ? Vehicles[racer].ai.enabled : Ants[racer].ai.enabled;
}
