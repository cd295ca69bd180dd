// vehiclerender.h -- drawing the karts, the position icons and the portraits.
#ifndef VEHICLERENDER_H
#define VEHICLERENDER_H

struct Vehicle;

void RacersClearDrawnFlags(void);
int PortraitCameraCreate(void);
// Draws a racer's kart (or the ant on foot) into a view.
void VehicleRender(Vehicle *vehicle, int racer, int view);
// The silhouette camera over a racer, and the racer drawn into it for a view.
void PortraitCameraPosition(int racer);
void PortraitCameraRenderVehicle(int racer, int view);

#endif
