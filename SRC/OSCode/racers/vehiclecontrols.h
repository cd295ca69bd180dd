// vehiclecontrols.h -- the kart's controls and forces, once per control
// chunk between the rigid-body sub-steps: steering, drag, gravity, drive and
// brake, the start boost, a flyer's lift and wing dust, and levelling in the
// air; resetting the wheels and putting a kart (or an ant) on the ground at a
// place and heading.
#ifndef VEHICLECONTROLS_H
#define VEHICLECONTROLS_H

struct Ant;
struct Vehicle;
struct RwMatrix;

// One control step of the racer's kart over ticks (at most 50).
void VehicleApplyControls(int racer, float ticks, Vehicle *vehicle);
void VehicleApplyForces(float ticks, Vehicle *vehicle, RwMatrix *pose);
void VehicleEngineAndTyres(int racer, float ticks, Vehicle *vehicle, RwMatrix *pose);
// Takes a share of the pitch and roll out of a kart with no wheel down.
void VehicleAirAttitude(Vehicle *vehicle, RwMatrix *pose, float ticks);

// The wheels and timers of the racer's kart back to rest.
void VehicleResetWheels(int racer);
// Puts the kart on the ground below position (course coordinates), facing
// heading degrees about y; both pose slots, at rest.
void VehicleInitGroundContacts(Vehicle *vehicle, const float position[3], float heading);
// The same for an ant on foot: on the ground, at rest, its feet planted.
void AntInitGroundContacts(Ant *ant, const float position[3], float heading);

#endif
