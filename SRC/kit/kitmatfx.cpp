// kitmatfx.cpp -- material effects and their blocks.
#include "kitmatfx.h"
#include "kitclump.h"
#include "kitrender.h"
#include "kittexdict.h"
#include "kitworld.h"

// Keeps a material's effects as a block of two typed slots, allocated when an effect is first set.
// RpMatFXMaterialSetEffects decides the slot types and clears their data, and the setup functions
// then fill whichever slot has their type, so they return null if called before it. Textures in
// slots are referenced, frames are plain pointers. Reading a material's block goes through the
// same call and then loads both slots, and writing mirrors that order. Atomics and world sectors
// carry just a switch, read and written as one number.
static void ClearSlot(RpMatFXSlot *slot, RwInt32 type)
{
    // Both textures must be released before the slot is overwritten, or their references would be
    // lost. The frame needs no release, as the slot holds no reference to it.
    if (slot->texture)
        RwTextureDestroy(slot->texture);
    if (slot->texture2)
        RwTextureDestroy(slot->texture2);
    *slot = RpMatFXSlot();
    slot->type = type;
    // SlotCleared tests for this same value, so the two must change together.
    slot->coefficient = 1.0f;
    if (type == rpMATFXSLOTDUAL) {
        slot->srcBlend = rwBLENDSRCALPHA;
        slot->destBlend = rwBLENDINVSRCALPHA;
    }
}

void RpMatFXMaterialDataDestroy(RpMatFXMaterial *data)
{
    if (!data)
        return;
    // Clearing is used here for its side effect of releasing the slots' textures before the block
    // is freed.
    ClearSlot(&data->slots[0], rpMATFXSLOTNONE);
    ClearSlot(&data->slots[1], rpMATFXSLOTNONE);
    RwFree(data);
}

// The slot types of each effect type.
static const RwInt32 effectSlots[5][2] = {
    {rpMATFXSLOTNONE, rpMATFXSLOTNONE}, {rpMATFXSLOTBUMP, rpMATFXSLOTNONE}, {rpMATFXSLOTENV, rpMATFXSLOTNONE},
    {rpMATFXSLOTBUMP, rpMATFXSLOTENV},  {rpMATFXSLOTDUAL, rpMATFXSLOTNONE},
};

// Setting the type a material already has also clears its slots, so the setup calls have to be
// repeated afterwards.
RpMaterial *RpMatFXMaterialSetEffects(RpMaterial *material, RwInt32 effects)
{
    // The range test also keeps the index into effectSlots within its five rows.
    if (!material || effects < 0 || effects > rpMATFXEFFECTDUAL)
        return nullptr;
    if (effects == rpMATFXEFFECTNULL) {
        RpMatFXMaterialDataDestroy(material->matfx);
        material->matfx = nullptr;
        return material;
    }
    // An existing block is reused. A new one must be zeroed, because ClearSlot releases any
    // texture pointer it finds that is not null.
    if (!material->matfx && !(material->matfx = (RpMatFXMaterial *)RwCalloc(1, sizeof(RpMatFXMaterial))))
        return nullptr;
    material->matfx->effects = effects;
    // Type 3, for example, makes slot 0 a bump slot and slot 1 an environment slot.
    for (RwInt32 i = 0; i < 2; i++)
        ClearSlot(&material->matfx->slots[i], effectSlots[effects][i]);
    return material;
}

RwInt32 RpMatFXMaterialGetEffects(const RpMaterial *material)
{
    return material && material->matfx ? material->matfx->effects : rpMATFXEFFECTNULL;
}

// The environment slot is slot 0 for effect 2 but slot 1 for effect 3, so slots are found by type
// and not by position. Type 0 is refused because it would match an unused slot.
static RpMatFXSlot *FindSlot(const RpMaterial *material, RwInt32 slotType)
{
    if (!material || !material->matfx || slotType == rpMATFXSLOTNONE)
        return nullptr;
    for (RwInt32 i = 0; i < 2; i++)
        if (material->matfx->slots[i].type == slotType)
            return &material->matfx->slots[i];
    return nullptr;
}

// The pointer leads into the material's own block: it ends with the block, and setting effects
// again changes what it shows.
const RpMatFXSlot *RpMatFXMaterialGetSlot(const RpMaterial *material, RwInt32 slotType)
{
    return FindSlot(material, slotType);
}

static void SetTexture(RwTexture **slot, RwTexture *texture)
{
    // Referencing first means that passing the texture already in the slot cannot drop its last
    // reference.
    if (texture)
        RwTextureAddRef(texture);
    if (*slot)
        RwTextureDestroy(*slot);
    *slot = texture;
}

RpMaterial *RpMatFXMaterialSetupEnvMap(RpMaterial *material, RwTexture *texture, RwFrame *frame,
                                       RwBool useFrameBufferAlpha, RwReal coefficient)
{
    RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTENV);
    if (!slot)
        return nullptr;
    SetTexture(&slot->texture, texture);
    // No reference is taken, so the frame must outlive its use here or be replaced through
    // RpMatFXMaterialSetEnvMapFrame.
    slot->frame = frame;
    slot->useFrameBufferAlpha = useFrameBufferAlpha;
    slot->coefficient = coefficient;
    return material;
}

RpMaterial *RpMatFXMaterialSetEnvMapCoefficient(RpMaterial *material, RwReal coefficient)
{
    RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTENV);
    if (!slot)
        return nullptr;
    slot->coefficient = coefficient;
    return material;
}

RpMaterial *RpMatFXMaterialSetEnvMapFrame(RpMaterial *material, RwFrame *frame)
{
    RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTENV);
    if (!slot)
        return nullptr;
    slot->frame = frame;
    return material;
}

RwReal RpMatFXMaterialGetEnvMapCoefficient(const RpMaterial *material)
{
    const RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTENV);
    // A material without an environment slot gives 0, the same as one whose coefficient is 0.
    return slot ? slot->coefficient : 0.0f;
}

// Whether a slot is as ClearSlot left it for its type but for the coefficient
// and the environment map's own fields.
static RwBool SlotCleared(const RpMatFXSlot &slot, RwInt32 type, RwBool keepsCoefficient)
{
    // Zero blends are required, so a slot cleared as dual texture would not pass; the callers ask
    // about environment and empty slots.
    return slot.type == type && (keepsCoefficient || slot.coefficient == 1.0f) && !slot.texture2 &&
           slot.srcBlend == 0 && slot.destBlend == 0 &&
           (type == rpMATFXSLOTENV || (!slot.texture && !slot.frame && slot.useFrameBufferAlpha == 0));
}

RwBool RpMatFXMaterialHoldsEnvMap(const RpMaterial *material, const RwTexture *texture, const RwFrame *frame,
                                  RwBool useFrameBufferAlpha)
{
    const RpMatFXMaterial *fx = material ? material->matfx : nullptr;
    // The effect must be exactly the environment map. Effect 3 has such a slot too, but in slot 1
    // behind a bump map, and is answered with FALSE.
    if (!fx || fx->effects != rpMATFXEFFECTENVMAP)
        return FALSE;
    const RpMatFXSlot &env = fx->slots[0];
    // The alpha switch is compared as a number, so 1 and 2 count as different although both are
    // true.
    return SlotCleared(env, rpMATFXSLOTENV, TRUE) && env.texture == texture && env.frame == frame &&
           env.useFrameBufferAlpha == useFrameBufferAlpha && SlotCleared(fx->slots[1], rpMATFXSLOTNONE, FALSE);
}

RpMaterial *RpMatFXMaterialSetupBumpMap(RpMaterial *material, RwTexture *texture, RwFrame *frame, RwReal coefficient)
{
    RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTBUMP);
    if (!slot)
        return nullptr;
    // This sets texture A alone; texture2 keeps what reading a stream put there.
    SetTexture(&slot->texture, texture);
    slot->frame = frame;
    slot->coefficient = coefficient;
    return material;
}

RpMaterial *RpMatFXMaterialSetupDualTexture(RpMaterial *material, RwTexture *texture, RwInt32 srcBlend,
                                            RwInt32 destBlend)
{
    // The blends given here replace the defaults that ClearSlot chose for this slot type.
    RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTDUAL);
    if (!slot)
        return nullptr;
    SetTexture(&slot->texture, texture);
    slot->srcBlend = srcBlend;
    slot->destBlend = destBlend;
    return material;
}

RwTexture *RpMatFXMaterialGetBumpTexture(const RpMaterial *material)
{
    const RpMatFXSlot *slot = FindSlot(material, rpMATFXSLOTBUMP);
    // The result is null both without a bump slot and with a slot that has neither texture. The
    // caller gets no reference of its own.
    return !slot ? nullptr : slot->texture ? slot->texture : slot->texture2;
}

RpAtomic *RpMatFXAtomicEnableEffects(RpAtomic *atomic)
{
    if (atomic)
        atomic->matfxEnabled = 1;
    return atomic;
}

RwBool RpMatFXAtomicQueryEffects(const RpAtomic *atomic) { return atomic && atomic->matfxEnabled; }

RpWorldSector *RpMatFXWorldSectorEnableEffects(RpWorldSector *sector)
{
    if (sector)
        sector->matfxEnabled = 1;
    return sector;
}

RwBool RpMatFXWorldSectorQueryEffects(const RpWorldSector *sector) { return sector && sector->matfxEnabled; }

// ---- blocks ----

static RwBool ReadTexture(RwStream *stream, RwTexture **out)
{
    RwInt32 present = 0;
    if (!KitStreamReadInt32(stream, &present, "effect texture flag"))
        return FALSE;
    // A flag of 0 is a success that leaves out untouched; it is still null there, since ReadSlot
    // cleared the slot first.
    if (!present)
        return TRUE;
    if (!RwStreamFindChunk(stream, rwID_TEXTURE, nullptr, nullptr)) {
        RwStreamError("material effects: Texture chunk missing");
        return FALSE;
    }
    return KitTextureStreamRead(stream, out);
}

static RwBool WriteTexture(RwStream *stream, const RwTexture *texture)
{
    // The flag is written even without a texture, because ReadTexture expects it before the
    // optional chunk.
    RwInt32 present = texture != nullptr;
    return RwStreamWrite(stream, &present, 4) && (!texture || RwTextureStreamWrite(texture, stream));
}

static RwBool ReadSlot(RwStream *stream, RpMatFXSlot *slot)
{
    RwInt32 type = 0;
    if (!KitStreamReadInt32(stream, &type, "effect slot"))
        return FALSE;
    // What follows depends on the type, so an unknown one leaves no way to tell how much to read.
    if (type != rpMATFXSLOTNONE && type != rpMATFXSLOTBUMP && type != rpMATFXSLOTENV && type != rpMATFXSLOTDUAL) {
        RwStreamError("material effects: slot type %d unknown", (int)type);
        return FALSE;
    }
    // The stored type replaces the one RpMatFXMaterialSetEffects gave the slot. Fields not in the
    // stream, such as the frame, keep their cleared values.
    ClearSlot(slot, type);
    switch (type) {
    // The chained conditions run left to right, so their order is the order of the fields in the
    // stream, and the first failure ends the reading.
    case rpMATFXSLOTBUMP:
        return KitStreamReadExact(stream, &slot->coefficient, 4, "bump coefficient") &&
               ReadTexture(stream, &slot->texture) && ReadTexture(stream, &slot->texture2);
    case rpMATFXSLOTENV:
        return KitStreamReadExact(stream, &slot->coefficient, 4, "environment map coefficient") &&
               KitStreamReadInt32(stream, &slot->useFrameBufferAlpha, "environment map") &&
               ReadTexture(stream, &slot->texture);
    case rpMATFXSLOTDUAL:
        return KitStreamReadInt32(stream, &slot->srcBlend, "dual texture") &&
               KitStreamReadInt32(stream, &slot->destBlend, "dual texture") && ReadTexture(stream, &slot->texture);
    }
    // An empty slot has nothing behind its type.
    return TRUE;
}

// The fields must go out in the order in which ReadSlot takes them in. An empty slot is its type
// alone.
static RwBool WriteSlot(RwStream *stream, const RpMatFXSlot *slot)
{
    if (!RwStreamWrite(stream, &slot->type, 4))
        return FALSE;
    switch (slot->type) {
    case rpMATFXSLOTBUMP:
        return RwStreamWrite(stream, &slot->coefficient, 4) && WriteTexture(stream, slot->texture) &&
               WriteTexture(stream, slot->texture2);
    case rpMATFXSLOTENV:
        return RwStreamWrite(stream, &slot->coefficient, 4) && RwStreamWrite(stream, &slot->useFrameBufferAlpha, 4) &&
               WriteTexture(stream, slot->texture);
    case rpMATFXSLOTDUAL:
        return RwStreamWrite(stream, &slot->srcBlend, 4) && RwStreamWrite(stream, &slot->destBlend, 4) &&
               WriteTexture(stream, slot->texture);
    }
    return TRUE;
}

RwBool KitMatFXMaterialRead(RwStream *stream, RwUInt32, void *object)
{
    RpMaterial *material = (RpMaterial *)object;
    RwInt32 effects = 0;
    if (!KitStreamReadInt32(stream, &effects, "material effects"))
        return FALSE;
    // Effect 0 is refused as well: a material without effects is written with no block at all.
    if (effects < rpMATFXEFFECTBUMPMAP || effects > rpMATFXEFFECTDUAL) {
        RwStreamError("material effects: effect type %d unknown", (int)effects);
        return FALSE;
    }
    // the material's destruction frees what was read when a slot fails
    return RpMatFXMaterialSetEffects(material, effects) && ReadSlot(stream, &material->matfx->slots[0]) &&
           ReadSlot(stream, &material->matfx->slots[1]);
}

RwBool KitMatFXMaterialWrite(RwStream *stream, const void *object)
{
    const RpMatFXMaterial *fx = ((const RpMaterial *)object)->matfx;
    // Having nothing to write counts as success, so the caller can go on with the material's other
    // data.
    if (!fx || fx->effects == rpMATFXEFFECTNULL)
        return TRUE;
    size_t chunk = KitStreamBeginChunk(stream, rpMATFXPLUGINID);
    return RwStreamWrite(stream, &fx->effects, 4) && WriteSlot(stream, &fx->slots[0]) &&
           WriteSlot(stream, &fx->slots[1]) && KitStreamEndChunk(stream, chunk);
}

static RwBool ReadEnabled(RwStream *stream, RwInt32 *enabled)
{
    return KitStreamReadInt32(stream, enabled, "effects switch");
}

// The switch is written as a chunk even when it is 0, unlike a material's effects.
static RwBool WriteEnabled(RwStream *stream, RwInt32 enabled)
{
    size_t chunk = KitStreamBeginChunk(stream, rpMATFXPLUGINID);
    return RwStreamWrite(stream, &enabled, 4) && KitStreamEndChunk(stream, chunk);
}

RwBool KitMatFXAtomicRead(RwStream *stream, RwUInt32, void *object)
{
    // The number is stored as read and not reduced to 0 or 1; the query function treats any value
    // but 0 as on.
    return ReadEnabled(stream, &((RpAtomic *)object)->matfxEnabled);
}
RwBool KitMatFXAtomicWrite(RwStream *stream, const void *object)
{
    return WriteEnabled(stream, ((const RpAtomic *)object)->matfxEnabled);
}
RwBool KitMatFXSectorRead(RwStream *stream, RwUInt32, void *object)
{
    return ReadEnabled(stream, &((RpWorldSector *)object)->matfxEnabled);
}
RwBool KitMatFXSectorWrite(RwStream *stream, const void *object)
{
    return WriteEnabled(stream, ((const RpWorldSector *)object)->matfxEnabled);
}
