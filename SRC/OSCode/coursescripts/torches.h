// torches.h -- burning torches at a list of points that course scripts set up
// at every race start: each is a rising-flame particle emitter plus two
// never-ending flame effects. Up to 72 torches; a particle reset since the
// set was made empties it, so stale emitters are never walked.
#ifndef TORCHES_H
#define TORCHES_H

#include <stdint.h>

#include "kitcore.h"

struct ParticleEmitter;
struct EffectInstance;

enum { TORCH_MAX = 72, TORCH_FLAME_FRAMES = 8, TORCH_FLAME_EFFECT = 14 };

struct Torch {
    int32_t active;
    RwV3d position;
    ParticleEmitter *emitter;   // null when it has none
};

extern Torch Torches[TORCH_MAX];
extern int32_t TorchCount;
extern const RwRGBA TorchFlameRamp[3];
extern const float TorchFlameFrames[TORCH_FLAME_FRAMES][4];
extern EffectInstance TorchFlameTemplates[2];   // large flame, inner flame

// Replaces the torch set with count torches at positions, sized by scale;
// 0 (with an error line, nothing changed) when count is above 72 or below 0.
int TorchesCreate(const RwV3d *positions, int count, float scale);
void TorchesUpdate(void);
// Draws every torch emitter for the view being drawn (world pass).
void TorchesRender(void);
// fn(i) for i = max(first, 0) .. min(count, 72, live torches) - 1.
void TorchesForEach(void (*fn)(int), int first, int count);
void TorchUpdateOne(int i);
void TorchRenderOne(int i);

#endif
