// racers.h -- the eight karts and the eight ants, one of each per racer.
#ifndef RACERS_H
#define RACERS_H

#include <stdint.h>

#include "course/laps.h"

struct RwMatrix;

enum { RACER_COUNT_MAX = 8 };
enum { VEHICLE_NONE = 255, VEHICLE_REBUILD = 254 };

enum { ANT_CONTACT_POINTS = 12, ANT_FEET = 4 };

// A point of a body that touches the ground: its lever arm (length x 3.6).
struct ContactPoint {
    float leverLength;
};

struct FootRecord {
    float leverLength;
};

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
    float viewDistance[4];   // to each view's camera
};

struct Ant {
    int32_t inVehicle;
    int32_t model;           // index into the ant models
    int32_t launched;
    AIDriverState ai;
    TrackState track;
    float lineUpPose[2];
    float viewDistance[4];   // to each view's camera
    int32_t mode;            // 0 the normal control, 1 the simple one
    float mass, inverseMass;
    float localContactPoints[ANT_CONTACT_POINTS][3];
    ContactPoint contacts[ANT_CONTACT_POINTS];
    FootRecord feet[ANT_FEET];
    float runForce, runLimit, baseRunForce, baseRunLimit;
};

extern Vehicle Vehicles[RACER_COUNT_MAX];
extern Ant Ants[RACER_COUNT_MAX];

void RacersClearState(void);
void RacerDetachFromVehicle(int racer);
// 1 when the racer is driven by the computer (its kart's AI while it rides, else its ant's).
int RacerIsComputerDriven(int racer);

#endif
