// vehiclecontrols.h -- the kart's controls and forces: resetting the wheels
// and putting a kart on the ground at a place and heading.
#ifndef VEHICLECONTROLS_H
#define VEHICLECONTROLS_H

struct Vehicle;

// The wheels and timers of the racer's kart back to rest.
void VehicleResetWheels(int racer);
// Puts the kart on the ground below position (course coordinates), facing
// heading degrees about y; both pose slots, at rest.
void VehicleInitGroundContacts(Vehicle *vehicle, const float position[3], float heading);

#endif
