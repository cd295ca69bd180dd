// torches.cpp -- torch flames: two pulsing flame effects and an emitter each.
#include "torches.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "effects/effects.h"
#include "effects/particles.h"

#include <string.h>

// Keeps a fixed table of torches that one create call fills and per-frame calls walk.
// TorchesCreate starts two flame effects and one particle emitter per point, and stamps the set
// with the current particle reset count. TorchesUpdate and TorchesRender both go through
// TorchesForEach, which compares that stamp before it hands out an index, so a set from before a
// reset is dropped instead of walked.
Torch Torches[TORCH_MAX];
int32_t TorchCount;
EffectInstance TorchFlameTemplates[2];

const RwRGBA TorchFlameRamp[3] = {{250, 230, 220, 32}, {246, 214, 0, 64}, {255, 0, 0, 64}};

const float TorchFlameFrames[TORCH_FLAME_FRAMES][4] = {
    {0.0f / 8, 1.0f / 8, 0.5f, 0.6f}, {1.0f / 8, 2.0f / 8, 0.5f, 0.6f}, {2.0f / 8, 3.0f / 8, 0.5f, 0.6f},
    {3.0f / 8, 4.0f / 8, 0.5f, 0.6f}, {4.0f / 8, 5.0f / 8, 0.5f, 0.6f}, {5.0f / 8, 6.0f / 8, 0.5f, 0.6f},
    {6.0f / 8, 7.0f / 8, 0.5f, 0.6f}, {7.0f / 8, 8.0f / 8, 0.5f, 0.6f},
};

// The particle reset count the torch set was made under.
static uint32_t TorchesMadeUnder;

// The template is zeroed first, so fields not set here stay 0. velocity carries vx, size and alpha
// in its three components, not a direction.
static void SetFlameTemplate(EffectInstance *t, const float cell[4], const uint8_t rgb[3], int mode, float vx,
                             float size, float alpha)
{
    memset(t, 0, sizeof(*t));
    t->uRight = cell[0];
    t->uLeft = cell[1];
    t->vBottom = cell[2];
    t->vTop = cell[3];
    t->red = rgb[0];
    t->green = rgb[1];
    t->blue = rgb[2];
    t->alphaStep = mode;
    t->variant = 0;
    t->velocity = {vx, size, alpha};
}

int TorchesCreate(const RwV3d *positions, int count, float scale)
{
    if (count > TORCH_MAX) {
        DebugPrintf("ERROR : Too many torches (Max is %d)\n", TORCH_MAX);
        return 0;
    }
    // Both rejections come before the first write, so a refused call leaves the old set intact. A
    // count of 0 passes even with null positions and empties the set.
    if (count < 0 || (count > 0 && !positions))
        return 0;
    TorchCount = count;
    // TorchesForEach compares this stamp with the live count to tell whether the emitter pointers
    // still belong to the torches.
    TorchesMadeUnder = ParticlesResetCount;
    static const float largeCell[4] = {0.5f, 0.25f, 0.125f, 0.0f}, innerCell[4] = {0.5f, 0.0f, 0.5f, 0.25f};
    static const uint8_t largeRgb[3] = {210, 160, 16}, innerRgb[3] = {215, 128, 16};
    SetFlameTemplate(&TorchFlameTemplates[0], largeCell, largeRgb, 0, 16.0f, 6.5f * scale, 30.0f);
    SetFlameTemplate(&TorchFlameTemplates[1], innerCell, innerRgb, 1, 32.0f, 3.5f * scale, 40.0f);
    const RwV3d up = {0.0f, 1.0f, 0.0f}, still = {0.0f, 0.0f, 0.0f};
    const float sizes[2] = {0.55f * scale, 0.7f * scale}, shrink[2] = {0.5f * scale, 0.5f * scale};
    for (int i = 0; i < count; i++) {
        Torch *t = &Torches[i];
        t->active = 1;
        t->position = positions[i];
        EffectsTriggerEffect(TORCH_FLAME_EFFECT, t->position, scale, &TorchFlameTemplates[0]);
        EffectsTriggerEffect(TORCH_FLAME_EFFECT, t->position, scale, &TorchFlameTemplates[1]);
        t->emitter = ParticlesCreateEmitter(32, &t->position, &up, 0.7f * scale, 4.4f * scale, 1, TorchFlameFrames,
                                            TORCH_FLAME_FRAMES, 0.5f, sizes, shrink, &still);
        // Without an emitter the torch stays active with its two flame effects; the update and
        // render steps skip it.
        if (t->emitter) {
            ParticlesSetBounce(t->emitter, 4, 0.0f, 0.0f);
            ParticlesSetColourRamp(t->emitter, TorchFlameRamp, 3);
        }
    }
    for (int i = count; i < TORCH_MAX; i++)
        Torches[i].active = 0;
    return 1;
}

void TorchesForEach(void (*fn)(int), int first, int count)
{
    // emitters made before the last particle reset belong to someone else now
    if (TorchesMadeUnder != ParticlesResetCount)
        TorchCount = 0;
    // Clamping after the reset check matters: TorchesUpdate reads TorchCount before the call, so a
    // stale 5 passed in is cut to 0 here.
    if (count > TorchCount)
        count = TorchCount;
    if (count > TORCH_MAX)
        count = TORCH_MAX;
    for (int i = first < 0 ? 0 : first; i < count; i++)
        fn(i);
}

void TorchUpdateOne(int i)
{
    if (Torches[i].active && Torches[i].emitter)
        ParticlesEmitAndUpdate(Torches[i].emitter, FrameSeconds);
}

void TorchRenderOne(int i)
{
    if (Torches[i].active && Torches[i].emitter)
        ParticlesRender(Torches[i].emitter, CurrentViewIndex);
}

void TorchesUpdate(void) { TorchesForEach(TorchUpdateOne, 0, TorchCount); }
void TorchesRender(void) { TorchesForEach(TorchRenderOne, 0, TorchCount); }
