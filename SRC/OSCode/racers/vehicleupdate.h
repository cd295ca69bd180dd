// vehicleupdate.h -- what each racer shows after a physics step and the
// reset-to-track and squash sequences with the setters that start them.
// Only the setter the computer drivers call is here yet.
#ifndef VEHICLEUPDATE_H
#define VEHICLEUPDATE_H

struct Vehicle;

// Start a sequence (1 reset to the track, 10 squash) with the reset sound.
void VehicleSetAnimStateWithSound(Vehicle *vehicle, int state);

#endif
