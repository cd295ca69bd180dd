// kitmatfx.h -- material effects: bump maps, environment maps (coefficient,
// frame-buffer alpha, texture and the frame that orients them) and dual
// textures (blend modes), in two effect slots a material; the switch that
// puts atomics and world sectors on the effects pipeline; and their blocks.
#ifndef KITMATFX_H
#define KITMATFX_H

#include "kitstream.h"

struct RpMaterial;
struct RpAtomic;
struct RpWorldSector;
struct RwTexture;
struct RwFrame;

enum { rpMATFXPLUGINID = 0x120 };

enum RpMatFXMaterialFlags {
    rpMATFXEFFECTNULL = 0,
    rpMATFXEFFECTBUMPMAP = 1,
    rpMATFXEFFECTENVMAP = 2,
    rpMATFXEFFECTBUMPENVMAP = 3,
    rpMATFXEFFECTDUAL = 4,
};
// Slot types as stored.
enum { rpMATFXSLOTNONE = 0, rpMATFXSLOTBUMP = 1, rpMATFXSLOTENV = 2, rpMATFXSLOTDUAL = 4 };

struct RpMatFXSlot {
    RwInt32 type;            // slot type
    RwReal coefficient;      // bump and environment maps
    RwInt32 useFrameBufferAlpha;   // environment map
    RwInt32 srcBlend, destBlend;   // dual texture (blend codes of kitrender.h)
    RwTexture *texture;      // the slot's texture (bump: texture A); one reference
    RwTexture *texture2;     // bump: texture B, the source of the bump texture
    RwFrame *frame;          // bump and environment maps; set at run time, not stored
};

struct RpMatFXMaterial {
    RwInt32 effects;         // RpMatFXMaterialFlags
    RpMatFXSlot slots[2];
};

// Sets a material's effect type: the slots the type needs (bump slot 0;
// environment map slot 0, or slot 1 after a bump map; dual texture slot 0
// with blends 5 and 6), their data cleared. Type 0 removes the effects.
// Unknown types return null.
RpMaterial *RpMatFXMaterialSetEffects(RpMaterial *material, RwInt32 effects);
RwInt32 RpMatFXMaterialGetEffects(const RpMaterial *material);
void RpMatFXMaterialDataDestroy(RpMatFXMaterial *data);
// Each returns null when the material has no slot of that kind.
RpMaterial *RpMatFXMaterialSetupEnvMap(RpMaterial *material, RwTexture *texture, RwFrame *frame,
                                       RwBool useFrameBufferAlpha, RwReal coefficient);
RpMaterial *RpMatFXMaterialSetEnvMapCoefficient(RpMaterial *material, RwReal coefficient);
RpMaterial *RpMatFXMaterialSetEnvMapFrame(RpMaterial *material, RwFrame *frame);
RwReal RpMatFXMaterialGetEnvMapCoefficient(const RpMaterial *material);
// 1 when the material holds just what setting the environment-map effect and
// then RpMatFXMaterialSetupEnvMap with these would leave, the coefficient
// aside: then setting the coefficient alone ends in the same state.
RwBool RpMatFXMaterialHoldsEnvMap(const RpMaterial *material, const RwTexture *texture, const RwFrame *frame,
                                  RwBool useFrameBufferAlpha);
RpMaterial *RpMatFXMaterialSetupBumpMap(RpMaterial *material, RwTexture *texture, RwFrame *frame, RwReal coefficient);
RpMaterial *RpMatFXMaterialSetupDualTexture(RpMaterial *material, RwTexture *texture, RwInt32 srcBlend,
                                            RwInt32 destBlend);
// The slot of a kind (rpMATFXSLOT...), or null.
const RpMatFXSlot *RpMatFXMaterialGetSlot(const RpMaterial *material, RwInt32 slotType);
// The bump texture: texture A, else the one built from texture B.
RwTexture *RpMatFXMaterialGetBumpTexture(const RpMaterial *material);

RpAtomic *RpMatFXAtomicEnableEffects(RpAtomic *atomic);
RwBool RpMatFXAtomicQueryEffects(const RpAtomic *atomic);
RpWorldSector *RpMatFXWorldSectorEnableEffects(RpWorldSector *sector);
RwBool RpMatFXWorldSectorQueryEffects(const RpWorldSector *sector);

RwBool KitMatFXMaterialRead(RwStream *stream, RwUInt32 length, void *material);
RwBool KitMatFXMaterialWrite(RwStream *stream, const void *material);
RwBool KitMatFXAtomicRead(RwStream *stream, RwUInt32 length, void *atomic);
RwBool KitMatFXAtomicWrite(RwStream *stream, const void *atomic);
RwBool KitMatFXSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitMatFXSectorWrite(RwStream *stream, const void *sector);

#endif
