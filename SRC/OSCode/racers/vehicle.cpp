// vehicle.cpp -- karts. Vehicle files are not read yet: a load records the type.
#include "vehicle.h"

#include "racers.h"

int VehicleLoad(int racer, int vehicleType)
{
    Vehicles[racer].vehicleType = (uint8_t)vehicleType;
    return 1;
}

void VehicleDestroy(int racer)
{
    Vehicles[racer].vehicleType = VEHICLE_NONE;
}

void VehiclePhysicsUpdate(int) {}
void VehiclePostPhysics(int) {}
