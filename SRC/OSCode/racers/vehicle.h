// vehicle.h -- karts: loading a vehicle file, its physics step and post-step.
#ifndef VEHICLE_H
#define VEHICLE_H

int VehicleLoad(int racer, int vehicleType);
void VehicleDestroy(int racer);
void VehiclePhysicsUpdate(int ticks);
void VehiclePostPhysics(int ticks);

#endif
