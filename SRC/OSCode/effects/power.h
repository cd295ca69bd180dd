// power.h -- power-ups: use, flight, pick-ups.
#ifndef POWER_H
#define POWER_H

struct RwCamera;
struct RwV3d;

void PowerUpdate(int ticks);
void PowerStep(int ticks);
// Empties every racer's power-ups, the pick-up boxes and the flying power-ups.
void PowerReset(void);
// Per view, inside the camera's update in the course's light world: the
// flying and held power-ups with their glow, then the pick-up boxes.
void PowerRenderActive(RwCamera *camera, int view);
void PowerRenderPickups(void);
// The position of the power-up model that the marker effect follows; 0 while no model is loaded.
int PowerMarkerModelPosition(RwV3d *position);

#endif
