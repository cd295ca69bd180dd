// effects.cpp -- the effect pool with its free stack, the type table, starting
// and advancing effects, the presets, and the sprite batch of one view.
#include "effects.h"
#include "effecttypes.h"
#include "spritestore.h"

#include "base/viewdata.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "kit.h"

#include <stdint.h>

// A fixed pool of sprite effects is run here, and a pool index is either on the free stack or held
// by an active instance. EffectsTriggerEffect pops an index, fills the slot and lets the type's
// trigger or a preset finish it. EffectsSetUp then ages the active slots and pushes expired ones
// back, and BatchEffectSprites projects what is active into the shared vertex buffer and draws it.
// RegisterAllEffects has to run before an id above 0 is started, because an id without callbacks
// ends the program.
EffectInstance EffectPool[EFFECT_POOL_SIZE];
EffectFreeStackRecord EffectFreeStack;
EffectTypeTableRecord EffectTypeTable;
RwTexture *EffectsTexture;
int32_t SpriteBatchCount;
EffectsSceneHooks EffectsScene;
RwRaster *SpriteBatchRaster;

// ---------------------------------------------------------------------------
// Free stack

int PopFreeEffect(void)
{
    if (EffectFreeStack.top <= 0)
        return -1;
    // top counts the entries, so the last one sits at top - 1 and the count drops before the read.
    EffectFreeStack.top -= 1;
    return EffectFreeStack.indices[EffectFreeStack.top];
}

int PushFreeEffect(int index)
{
    if (EffectFreeStack.top < 0) {
        // a log line names the fault before the exit, as the unregistered
        // effect's exit does: the exit's own line gives only the code
        DebugPrintf("\nERROR : PushFreeEffect(), free stack top %d\n", EffectFreeStack.top);
        FatalExit(-42);
    }
    // Nothing looks for an index that is already stacked, so callers push an index once for each
    // pop.
    if (EffectFreeStack.top >= EFFECT_POOL_SIZE)
        return 0;
    EffectFreeStack.indices[EffectFreeStack.top] = index;
    EffectFreeStack.top += 1;
    return 1;
}

void ResetFreeEffects(void)
{
    EffectFreeStack.top = 0;
    // Pushed in rising order, so the first pop after a reset gives index 511, then 510.
    for (int i = 0; i < EFFECT_POOL_SIZE; i++)
        PushFreeEffect(i);
}

// ---------------------------------------------------------------------------
// Registry

int RegisterEffect(int effectId, EffectTriggerCallback trigger, EffectUpdateCallback update)
{
    if (effectId < 1 || effectId > EFFECT_ID_MAX)
        return 0;
    // Both tables have EFFECT_ID_MAX + 1 entries, so an id indexes them directly and entry 0 stays
    // empty.
    EffectTypeTable.trigger[effectId] = trigger;
    EffectTypeTable.update[effectId] = update;
    return 1;
}

void RegisterAllEffects(void)
{
    ResetFreeEffects();
    // The list counts from 0 and ids from 1: id 37 is entry 36.
    for (int id = 1; id <= EFFECT_ID_MAX; id++)
        RegisterEffect(id, EffectTypeList[id - 1].trigger, EffectTypeList[id - 1].update);
}

// The callbacks of an id, or null for an id outside the table.
static EffectTriggerCallback TriggerOf(int effectId)
{
    return effectId >= 1 && effectId <= EFFECT_ID_MAX ? EffectTypeTable.trigger[effectId] : nullptr;
}

static EffectUpdateCallback UpdateOf(int effectId)
{
    return effectId >= 1 && effectId <= EFFECT_ID_MAX ? EffectTypeTable.update[effectId] : nullptr;
}

// ---------------------------------------------------------------------------
// Presets: markers drawn for one frame, ids -6..0

struct EffectPreset {
    uint8_t red, green, blue, alpha;
    float uLeft, uRight, vTop, vBottom;
    int32_t depthTested;
};

// One row per id in rising order, found at id + 6: id -3 is row 3, the yellow one.
static const EffectPreset effectPresets[1 - EFFECT_PRESET_MIN] = {
    {255, 255, 255, 255, 0.25f, 0.5f, 0.125f, 0.25f, 0},   // -6
    {255, 128, 0, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},      // -5
    {0, 255, 255, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},      // -4
    {255, 255, 0, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},      // -3
    {0, 0, 255, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},        // -2
    {0, 255, 0, 64, 0.0f, 0.25f, 0.0f, 0.125f, 0},         // -1
    {255, 255, 255, 255, 0.0f, 1.0f, 0.0f, 0.5f, 1},       // 0
};

// Runs after the template was copied, so a preset's colour and cell win over the template's.
static void ApplyPreset(EffectInstance *e)
{
    if (e->effectId < EFFECT_PRESET_MIN)
        return;   // no preset: the generic set-up and the template's look only
    const EffectPreset *p = &effectPresets[e->effectId - EFFECT_PRESET_MIN];
    e->red = p->red;
    e->green = p->green;
    e->blue = p->blue;
    e->alpha = p->alpha;
    e->uLeft = p->uLeft;
    e->uRight = p->uRight;
    e->vTop = p->vTop;
    e->vBottom = p->vBottom;
    e->depthTested = p->depthTested;
}

// ---------------------------------------------------------------------------
// Starting, advancing, resetting

static void ReportUnregistered(const char *where, int effectId)
{
    DebugPrintf("\nERROR : %s Effect %d not registered\n", where, effectId);
    FatalExit(-666);
}

void EffectsTriggerEffect(int effectId, RwV3d position, float size, const EffectInstance *tmpl)
{
    int index = PopFreeEffect();
    if (index < 0)
        return;
    EffectInstance *e = &EffectPool[index];
    e->effectId = effectId;
    e->position = position;
    e->size = size;
    e->age = 0;
    e->active = 1;
    e->alphaStep = 0;
    // The three randoms are left at full range here; triggers divide them down to steps, and many
    // types use growth as a third random number instead of a size step.
    e->random0 = RandomFloatRange(-1.0f, 1.0f);
    e->random1 = RandomFloatRange(-1.0f, 1.0f);
    e->growth = RandomFloatRange(-1.0f, 1.0f);
    e->depthTested = 1;
    // Copied before the trigger runs, so a trigger can read the template's values and then replace
    // them. Types that work from velocity, drift or variant therefore depend on a template.
    if (tmpl) {
        e->velocity = tmpl->velocity;
        e->drift = tmpl->drift;
        e->alphaStep = tmpl->alphaStep;
        e->variant = tmpl->variant;
        e->red = tmpl->red;
        e->green = tmpl->green;
        e->blue = tmpl->blue;
        e->alpha = tmpl->alpha;
        e->uRight = tmpl->uRight;
        e->vBottom = tmpl->vBottom;
        e->uLeft = tmpl->uLeft;
        e->vTop = tmpl->vTop;
    }
    if (effectId > 0) {
        EffectTriggerCallback trigger = TriggerOf(effectId);
        if (!trigger)
            ReportUnregistered("EffectsTriggerEffect(),", effectId);
        trigger(e);
    } else {
        ApplyPreset(e);
    }
}

void EffectsSetUp(void)
{
    for (int i = EFFECT_POOL_SIZE - 1; i >= 0; i--) {
        EffectInstance *e = &EffectPool[i];
        if (!e->active)
            continue;
        // Stands for presets, which have no update to set it: age 0 passes the test below, and age
        // 1 frees the slot on the next call.
        int32_t lifetime = 1;
        if (e->effectId <= 0) {
            e->alpha = (uint8_t)(e->alpha - 8);
        } else {
            EffectUpdateCallback update = UpdateOf(e->effectId);
            if (!update)
                ReportUnregistered("EffectsSetUp()", e->effectId);
            update(e, &lifetime);
        }
        // The age is tested before it is raised. With a lifetime of 5 the updates at ages 0 to 4
        // leave the effect active, and a sixth at age 5 frees it, so what that last update writes
        // is not drawn.
        e->active = e->age < lifetime;
        e->age += 1;
        if (!e->active)
            PushFreeEffect(i);
    }
}

void EffectsReset(void)
{
    for (int i = 0; i < EFFECT_POOL_SIZE; i++) {
        EffectPool[i].active = 0;
        EffectPool[i].effectId = 0;
    }
    // The active flags are cleared first, since every index becomes available again here.
    ResetFreeEffects();
}

void EffectsClear(void)
{
    for (int i = 0; i < EFFECT_POOL_SIZE; i++)
        EffectPool[i].active = 0;
    SpriteBatchUseEffectsTexture();
    ResetFreeEffects();
}

void SpriteBatchUseEffectsTexture(void)
{
    SpriteBatchRaster = EffectsTexture ? RwTextureGetRaster(EffectsTexture) : nullptr;
}

void MoveEffectInstance(EffectInstance *e)
{
    // Only the low byte counts, read as signed: 0xFF is -1. The sum wraps at 256 and is not
    // clamped, so start alpha, step and lifetime have to fit together.
    e->alpha = (uint8_t)(e->alpha + (int8_t)(e->alphaStep & 0xFF));
    e->size += e->growth;
    e->position.x += e->drift.x;
    e->position.y += e->drift.y;
    e->position.z += e->drift.z;
}

// ---------------------------------------------------------------------------
// The sprite batch

void ResetSpriteBatch(void) { SpriteBatchCount = 0; }

// Sprites are added behind those already counted and the flush draws them all, so ResetSpriteBatch
// comes first when a view is to show only its own.
void BatchEffectSprites(int view, float zoom)
{
    SpriteView sv;
    if (!SpriteViewSetUp(&sv, SpriteViewCamera(view), zoom, 0)) {
        FlushSpriteBatch();
        return;
    }
    // The walk ends when the vertex store is full; effects at lower indices are then left out for
    // this view.
    for (int i = EFFECT_POOL_SIZE - 1; i >= 0 && SpriteBatchCount < SPRITE_STORE_QUADS; i--) {
        const EffectInstance *e = &EffectPool[i];
        if (!e->active)
            continue;
        RwV3d p;
        RwV3dTransformPoints(&p, &e->position, 1, sv.viewMatrix);
        const float cell[4] = {e->uLeft, e->uRight, e->vTop, e->vBottom};
        // The count rises only for an accepted quad, so the next sprite reuses the place of a
        // refused one. A quad takes four vertices: quad 3 starts at vertex 12.
        if (SpriteViewQuad(&sv, &p, e->size, e->size, cell, e->depthTested, 1,
                           SpriteColourDoubled(e->red, e->green, e->blue, e->alpha),
                           &SpriteVertexBuffer[4 * SpriteBatchCount]))
            SpriteBatchCount += 1;
    }
    FlushSpriteBatch();
}

void FlushSpriteBatch(void)
{
    if (SpriteBatchCount <= 0)
        return;
    DrawSpriteQuads(SpriteBatchRaster, SpriteBatchCount);
}
