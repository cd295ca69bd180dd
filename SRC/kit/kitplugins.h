// kitplugins.h -- the kit's own plug-ins: the table of those that keep data in
// Extension chunks, and attaching the plug-ins (world, collision, LOD, skin,
// animation hierarchy, random numbers, PVS, splines, material effects and
// morphs) before the engine opens.
#ifndef KITPLUGINS_H
#define KITPLUGINS_H

#include "kitcore.h"
#include "kitstream.h"

// The kit's plug-ins with Extension-chunk data (skinning, animation
// hierarchies, morphs, levels of detail, collision, visibility, material
// effects, meshes, native data and pipeline ownership), in registration order:
// the stream layer registers them before any other, and writers write their
// blocks in this order.
struct KitBuiltinPlugin {
    RwInt32 owner;        // KitPluginOwner
    RwUInt32 id;
    KitPluginReadFn read;
    KitPluginWriteFn write;
    KitPluginDoneFn done;    // told the object's Extension chunk was read, or null
};
extern const KitBuiltinPlugin KitBuiltinPlugins[];
extern const RwInt32 KitBuiltinPluginCount;

// Each returns 1 when attached.
RwBool RpWorldPluginAttach(void);
RwBool RpCollisionPluginAttach(void);
RwBool RpLODAtomicPluginAttach(void);
RwBool RpSkinPluginAttach(void);
RwBool RpHAnimPluginAttach(void);
RwBool RpRandomPluginAttach(void);
RwBool RpPVSPluginAttach(void);
RwBool RpSplinePluginAttach(void);
RwBool RpMatFXPluginAttach(void);
RwBool RpMorphPluginAttach(void);

#endif
