// creatureanim.h -- the karts' insects and the ants' skeletons brought to
// life once a frame: the creature's morph cycle and bob, the wing's flap and
// the ant's animation mix.
#ifndef CREATUREANIM_H
#define CREATUREANIM_H

struct Vehicle;

// Morphs and the ant's mix of one racer, once a frame.
void VehicleAnimateRacer(Vehicle *vehicle, int racer);
// The creature's frame (bob, or the roll cage's rock) and the wing's flap;
// rate is the kart's speed x 0.0027778.
void VehicleAnimateCreatureFrame(Vehicle *model, float rate);

#endif
