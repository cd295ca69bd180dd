// creatureanim.h -- what moves on a racer between the physics and the
// drawing: the kart's insect (its morph cycle, its bob under the chassis, the
// roll cage's rock), the flapping wing, and the ant's skeleton mixed from its
// model's animation channels by speed, steering, tilt, jumps, bonks, leaning
// and wobbling. The per-frame update calls VehicleAnimateRacer and
// VehicleAnimateCreatureFrame once a racer a frame.
#ifndef CREATUREANIM_H
#define CREATUREANIM_H

#include <stdint.h>

struct Vehicle;
struct Ant;

enum { ANT_TILT_RING = 8 };

// The four pose inputs of the racer being animated (rebuilt for each racer).
struct AntPoseWeightSet {
    float leanLeft, leanRight;   // 0..: leaning to either side (the larger of lean and second wobble)
    float side;                  // the side value: below 0 one way, above 0 the other
    float wobble;                // after hits: below 0 one way, above 0 the other
};
extern AntPoseWeightSet AntPoseWeights;
// Per racer, the last eight pitch weights [0] and slope weights [1] of the
// simple control's pose, newest first.
extern float AntTiltRings[8][2][ANT_TILT_RING];

// Clears the pose inputs and the tilt rings.
void CreatureAnimClearState(void);

// The kart's wing or insect morphs on by speed, then (when the renderer asked
// for it) the racer's ant is mixed on foot or riding.
void VehicleAnimateRacer(Vehicle *vehicle, int racer);
// The ant's skeleton from its channels; nothing unless its model is ready.
void AntAnimateOnFoot(Ant *ant);
void AntAnimateRiding(Vehicle *vehicle, int racer);
// The insect's frame (rest matrix, bob or rock) and then the wing; rate is
// the kart's speed x 0.0027778.
void VehicleAnimateCreatureFrame(Vehicle *model, float rate);
void VehicleFlapWing(Vehicle *model, float rate);
// The wing's angle in degrees at a rate and an animation frame count.
float WingFlapAngle(float rate, int32_t frameCount);
// The wing's pivot for a vehicle type; 0 for a type without one (the wing
// then turns about the insect's own origin).
int WingPivot(int type, float pivot[3]);

#endif
