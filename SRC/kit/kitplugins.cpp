// kitplugins.cpp -- plug-in attachment. The kit's modules are always linked
// in, so attaching has nothing to set up; the plug-ins whose data rides in
// Extension chunks register their stream blocks with KitStreamRegisterPlugin.
#include "kitplugins.h"

RwBool RpWorldPluginAttach(void) { return TRUE; }
RwBool RpCollisionPluginAttach(void) { return TRUE; }
RwBool RpLODAtomicPluginAttach(void) { return TRUE; }
RwBool RpSkinPluginAttach(void) { return TRUE; }
RwBool RpHAnimPluginAttach(void) { return TRUE; }
RwBool RpRandomPluginAttach(void) { return TRUE; }
RwBool RpPVSPluginAttach(void) { return TRUE; }
RwBool RpSplinePluginAttach(void) { return TRUE; }
RwBool RpMatFXPluginAttach(void) { return TRUE; }
RwBool RpMorphPluginAttach(void) { return TRUE; }
