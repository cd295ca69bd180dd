// vehiclerender.cpp -- kart drawing (nothing to draw yet).
#include "vehiclerender.h"

void RacersClearDrawnFlags(void) {}
int PortraitCameraCreate(void) { return 1; }
void VehicleRender(Vehicle *, int, int) {}
void PortraitCameraPosition(int) {}
void PortraitCameraRenderVehicle(int, int) {}
