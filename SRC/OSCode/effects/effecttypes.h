// effecttypes.h -- the 37 registered effect types: for each id 1..37 a trigger
// callback that gives a new instance its look and motion, and an update
// callback that animates it once a rendered frame and gives its lifetime.
#ifndef EFFECTTYPES_H
#define EFFECTTYPES_H

#include "effects.h"

struct RpWorld;

struct EffectTypeEntry {
    EffectTriggerCallback trigger;
    EffectUpdateCallback update;
};

// Entry id - 1 holds the callbacks of id.
extern const EffectTypeEntry EffectTypeList[EFFECT_ID_MAX];

// How the bouncing sparks (id 23) look for the ground: FindGroundBelow.
extern float (*EffectsGroundProbe)(RpWorld *world, const RwV3d *point);

#endif
