// racers.h -- the eight karts and the eight ants, one of each per racer.
#ifndef RACERS_H
#define RACERS_H

#include <stdint.h>

#include "course/laps.h"

#include "kit.h"

enum { RACER_COUNT_MAX = 8 };
enum { VEHICLE_NONE = 255, VEHICLE_REBUILD = 254 };

struct AIDriverState {
    int32_t enabled;
    uint8_t traits[5];
};

// One wheel's physical state.
struct WheelRecord {
    int32_t surfaceMaterial;     // material under the wheel, -1 off the ground
};

// One foot's contact state.
struct FootRecord {
    int32_t state;               // 0 in the air
    float force[3];
    int32_t materialIndex;       // material under the foot, -1 off the ground
};

struct Vehicle {
    uint8_t vehicleType;     // VEHICLE_NONE when no kart is loaded
    int32_t launched;
    AIDriverState ai;
    TrackState track;
    RwMatrix *poseMatrices[2];   // the pose slots; poseMatrices[currentSlot] is the current pose
    int32_t currentSlot;
    float speed;
    float slipSpeed;
    int32_t resetState;      // 0 idle, 1 vanishing, 2 reappearing, 10 squash
    int32_t bumpSound;       // 1 a contact deepened, 2 a kart-kart hit; the sound code clears it
    float bumpStrength;
    WheelRecord wheels[4];
    // the power-up block
    int32_t powerCharges;    // uses still held
    int32_t shieldState;     // 2..30000 while the shield runs
    int32_t dispenserTime;   // the trap dispenser's timer
    int32_t boostTicks;
};

struct Ant {
    int32_t inVehicle;
    int32_t model;           // index into the ant models
    int32_t launched;
    AIDriverState ai;
    TrackState track;
    float lineUpPose[2];
    RwMatrix poses[2];       // the pose slots; poses[currentSlot] is the current pose
    int32_t currentSlot;
    float speed;
    float angularSpeed;
    int32_t jumpTicks;
    int32_t resetState;
    int32_t bumpSound;       // 1 a world contact, 2 an ant-ant hit; the sound code clears it
    float bumpStrength;
    FootRecord feet[4];
};

extern Vehicle Vehicles[RACER_COUNT_MAX];
extern Ant Ants[RACER_COUNT_MAX];

void RacersClearState(void);
void RacerDetachFromVehicle(int racer);
// 1 when the racer is driven by the computer (its kart's AI while it rides, else its ant's).
int RacerIsComputerDriven(int racer);

#endif
