// shadows.h -- projected shadows and the ground probes under them: the
// vehicle's shadow textures and the distance to the ground below a point.
#ifndef SHADOWS_H
#define SHADOWS_H

struct Vehicle;

// Finds "shadow" (the chassis shadow; its absence ends the program) and
// "c_shad" (the creature's) in the kart's own dictionary and readies them for
// drawing under the kart.
void VehicleSetupShadowTextures(Vehicle *model);
// Distance down from the point to the course's ground within 6 units, 0 when
// nothing lies within them.
float GroundDistanceBelow(float x, float y, float z);

#endif
