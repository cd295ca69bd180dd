// vehiclerender.h -- drawing the karts, the position icons and the portraits.
#ifndef VEHICLERENDER_H
#define VEHICLERENDER_H

void RacersClearDrawnFlags(void);
int PortraitCameraCreate(void);

#endif
