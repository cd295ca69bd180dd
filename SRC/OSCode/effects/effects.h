// effects.h -- short-lived sprite effects started by id from anywhere in the
// game: a pool of 512 instances, the table of registered types (ids 1..37,
// effecttypes.cpp), built-in coloured presets (ids -6..0), the per-frame
// update and the per-view sprite batch drawn with one call and one texture.
#ifndef EFFECTS_H
#define EFFECTS_H

#include <stdint.h>

#include "kitcore.h"

struct RpWorld;
struct RwRaster;
struct RwTexture;

enum {
    EFFECT_POOL_SIZE = 512,
    EFFECT_ID_MAX = 37,          // registered ids are 1..EFFECT_ID_MAX
    EFFECT_PRESET_MIN = -6,      // presets are EFFECT_PRESET_MIN..0
};

struct EffectInstance {
    RwV3d position;
    int32_t age;                 // rendered frames since the start
    float size;
    int32_t active;
    int32_t effectId;
    float uRight, uLeft;
    float vBottom, vTop;
    uint8_t red, green, blue, alpha;   // alpha is drawn doubled, at most 255
    int32_t alphaStep;           // low byte: signed alpha change a frame; some types: mode or lifetime
    int32_t variant;
    RwV3d velocity;
    RwV3d drift;                 // added to the position by the standard motion step
    float random0, random1;
    float growth;                // added to the size by the standard motion step
    int32_t depthTested;         // 0: drawn in front of everything
};

// What the effect types ask of the layers above them, registered at start-up:
// the world the bouncing sparks land on (the current course's ground world)
// and where the power-up model stands that the marker follows (0 while none);
// whether the course is wet (spray instead of dust) and where a racer's ant
// touches the ground (0 while it has no model); the world that hides the sun
// (the course's main world) and the screen pulse's mode and level.
// A null hook does nothing: no ground, no model, a dry course, no feet,
// nothing hides the sun, no pulse.
struct EffectsSceneHooks {
    RpWorld *(*groundWorld)(void);
    int (*markerModelPosition)(RwV3d *position);
    int (*wetGround)(void);
    int (*antFootPoint)(int racer, RwV3d *position);
    RpWorld *(*occluderWorld)(void);
    int (*screenPulse)(int *level);
};
extern EffectsSceneHooks EffectsScene;

typedef void (*EffectTriggerCallback)(EffectInstance *instance);
typedef void (*EffectUpdateCallback)(EffectInstance *instance, int32_t *lifetime);

struct EffectFreeStackRecord {
    int32_t indices[EFFECT_POOL_SIZE];
    int32_t top;
};

struct EffectTypeTableRecord {
    EffectUpdateCallback update[EFFECT_ID_MAX + 1];
    EffectTriggerCallback trigger[EFFECT_ID_MAX + 1];
};

extern EffectInstance EffectPool[EFFECT_POOL_SIZE];
extern EffectFreeStackRecord EffectFreeStack;
extern EffectTypeTableRecord EffectTypeTable;
// The texture "effects0" of the permanent dictionary; start-up sets it after
// loading the dictionary, and EffectsClear and every sun flare set-up take its
// raster for the batch.
extern RwTexture *EffectsTexture;
extern int32_t SpriteBatchCount;
extern RwRaster *SpriteBatchRaster;

// Registers ids 1..37 and fills the free stack; once at start-up.
void RegisterAllEffects(void);
// Stores the callbacks of a registered id; 0 for an id outside 1..37.
int RegisterEffect(int effectId, EffectTriggerCallback trigger, EffectUpdateCallback update);
// Starts one effect; the template (may be null) gives velocity, drift, alphaStep,
// variant, colour and texture cell. Does nothing when all 512 are live; an id
// with no registered type ends the program.
void EffectsTriggerEffect(int effectId, RwV3d position, float size, const EffectInstance *tmpl);
// Advances every live instance one rendered frame and frees the expired ones.
void EffectsSetUp(void);
// Stops every instance (ids cleared) and refills the free stack.
void EffectsReset(void);
// Marks every instance inactive, takes the effects texture for the batch, refills the free stack.
void EffectsClear(void);
// Takes the effects texture's raster for the batch again; live effects stay.
void SpriteBatchUseEffectsTexture(void);
// The standard motion step: alpha += signed low byte of alphaStep, size += growth, position += drift.
void MoveEffectInstance(EffectInstance *instance);

int PopFreeEffect(void);            // an index, or -1 when none is free
int PushFreeEffect(int index);      // 1, or 0 when the stack is full
void ResetFreeEffects(void);

void ResetSpriteBatch(void);
// Projects every live instance into the batch for a view (-1: the main camera) and draws it.
void BatchEffectSprites(int view, float zoom);
// Draws the quads of the batch, if any; the batch is not emptied.
void FlushSpriteBatch(void);

#endif
