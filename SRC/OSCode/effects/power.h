// power.h -- power-ups: use, flight, pick-ups.
#ifndef POWER_H
#define POWER_H

struct RwV3d;

void PowerUpdate(int ticks);
void PowerStep(int ticks);
// The position of the power-up model that the marker effect follows; 0 while no model is loaded.
int PowerMarkerModelPosition(RwV3d *position);

#endif
