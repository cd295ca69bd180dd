// vehiclerender.h -- drawing the karts: which parts a view shows, the wheels,
// chassis, creature and wing drawn into the view's camera, the kart's
// projected shadow (whose gathering refreshes the kart's ground probes), and
// the portraits.
#ifndef VEHICLERENDER_H
#define VEHICLERENDER_H

struct Vehicle;

void RacersClearDrawnFlags(void);
int PortraitCameraCreate(void);
// Sets every draw switch of the racer's kart (wing, wheels, chassis,
// creature, kart shadow) to 1 or 0.
void VehicleShowParts(Vehicle *vehicle, int racer);
void VehicleHideParts(Vehicle *vehicle, int racer);
// Draws a racer's kart into a view; called inside the view's camera update.
void VehicleRender(Vehicle *vehicle, int racer, int view);
// The silhouette camera over a racer, and the racer drawn into it for a view.
void PortraitCameraPosition(int racer);
void PortraitCameraRenderVehicle(int racer, int view);

#endif
