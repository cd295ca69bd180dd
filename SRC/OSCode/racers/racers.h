// racers.h -- the eight karts and the eight ants, one of each per racer.
#ifndef RACERS_H
#define RACERS_H

#include <stdint.h>

#include "course/laps.h"

struct RwMatrix;

enum { RACER_COUNT_MAX = 8 };
enum { VEHICLE_NONE = 255, VEHICLE_REBUILD = 254 };

struct AIDriverState {
    int32_t enabled;
    uint8_t traits[5];
};

struct Vehicle {
    uint8_t vehicleType;     // VEHICLE_NONE when no kart is loaded
    int32_t launched;
    AIDriverState ai;
    TrackState track;
    RwMatrix *poseMatrices[2];   // the pose slots; poseMatrices[currentSlot] is the current pose
    int32_t currentSlot;
};

struct Ant {
    int32_t inVehicle;
    int32_t model;           // index into the ant models
    int32_t launched;
    AIDriverState ai;
    TrackState track;
    float lineUpPose[2];
};

extern Vehicle Vehicles[RACER_COUNT_MAX];
extern Ant Ants[RACER_COUNT_MAX];

void RacersClearState(void);
void RacerDetachFromVehicle(int racer);
// 1 when the racer is driven by the computer (its kart's AI while it rides, else its ant's).
int RacerIsComputerDriven(int racer);

#endif
