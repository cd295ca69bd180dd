// vehiclerender.cpp -- kart drawing (nothing to draw yet).
#include "vehiclerender.h"

void RacersClearDrawnFlags(void) {}
int PortraitCameraCreate(void) { return 1; }
