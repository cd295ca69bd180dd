// kitplugins.h -- attaching the kit's plug-ins (world, collision, LOD, skin,
// animation hierarchy, random numbers, PVS, splines, material effects and
// morphs) before the engine opens. Each returns 1 when attached.
#ifndef KITPLUGINS_H
#define KITPLUGINS_H

#include "kitcore.h"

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
