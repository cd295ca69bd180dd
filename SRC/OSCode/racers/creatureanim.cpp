// creatureanim.cpp -- the kart's insect and wing, and the ant animation mixer.
#include "creatureanim.h"

#include "racers.h"

#include <string.h>

AntPoseWeightSet AntPoseWeights;
float AntTiltRings[8][2][ANT_TILT_RING];

void CreatureAnimClearState(void)
{
    memset(&AntPoseWeights, 0, sizeof(AntPoseWeights));
    memset(AntTiltRings, 0, sizeof(AntTiltRings));
}

void VehicleAnimateRacer(Vehicle *, int) {}
void AntAnimateOnFoot(Ant *) {}
void AntAnimateRiding(Vehicle *, int) {}
void VehicleAnimateCreatureFrame(Vehicle *, float) {}
void VehicleFlapWing(Vehicle *, float) {}
float WingFlapAngle(float, int32_t) { return 0.0f; }
int WingPivot(int, float pivot[3])
{
    pivot[0] = pivot[1] = pivot[2] = 0.0f;
    return 0;
}
