// kitplugins.cpp -- the kit's plug-ins: the table of those whose data rides in
// Extension chunks (the stream layer registers it before any other plug-in)
// and plug-in attachment, which has nothing to set up since the kit's modules
// are always linked in.
#include "kitplugins.h"
#include "kitclump.h"
#include "kitworld.h"

// The kit's own plug-ins, in registration order: the world library's own
// blocks (pipelines, meshes, native data), then collision, level of detail,
// skin, hierarchies, visibility, material effects and morph, as the game
// attaches them. Writers put each object's blocks out in this order.
const KitBuiltinPlugin KitBuiltinPlugins[] = {
    {kitOWNERATOMIC, rpPIPELINEOWNERPLUGINID, KitPipelineAtomicRead, KitPipelineAtomicWrite, KitPipelineAtomicDone},
    {kitOWNERWORLD, rpPIPELINEOWNERPLUGINID, KitPipelineWorldRead, KitPipelineWorldWrite, KitPipelineWorldDone},
    {kitOWNERSECTOR, rpPIPELINEOWNERPLUGINID, KitPipelineSectorRead, KitPipelineSectorWrite, KitPipelineSectorDone},
    {kitOWNERGEOMETRY, rpMESHPLUGINID, KitMeshGeometryRead, KitMeshGeometryWrite, nullptr},
    {kitOWNERSECTOR, rpMESHPLUGINID, KitMeshSectorRead, KitMeshSectorWrite, nullptr},
    {kitOWNERGEOMETRY, rpNATIVEDATAPLUGINID, KitNativeGeometryRead, KitNativeGeometryWrite, nullptr},
    {kitOWNERSECTOR, rpNATIVEDATAPLUGINID, KitNativeSectorRead, KitNativeSectorWrite, nullptr},
    {kitOWNERGEOMETRY, rpCOLLISIONPLUGINID, KitCollisionGeometryRead, KitCollisionGeometryWrite, nullptr},
    {kitOWNERSECTOR, rpCOLLISIONPLUGINID, KitCollisionSectorRead, KitCollisionSectorWrite, nullptr},
    {kitOWNERATOMIC, rpLODPLUGINID, KitLODAtomicRead, KitLODAtomicWrite, nullptr},
    {kitOWNERGEOMETRY, rpSKINPLUGINID, KitSkinGeometryRead, KitSkinGeometryWrite, nullptr},
    {kitOWNERATOMIC, rpSKINPLUGINID, KitSkinAtomicRead, nullptr, nullptr},
    {kitOWNERFRAME, rpHANIMPLUGINID, KitHAnimFrameRead, KitHAnimFrameWrite, nullptr},
    {kitOWNERWORLD, rpPVSPLUGINID, KitPVSWorldRead, KitPVSWorldWrite, nullptr},
    {kitOWNERSECTOR, rpPVSPLUGINID, KitPVSSectorRead, KitPVSSectorWrite, nullptr},
    {kitOWNERMATERIAL, rpMATFXPLUGINID, KitMatFXMaterialRead, KitMatFXMaterialWrite, nullptr},
    {kitOWNERATOMIC, rpMATFXPLUGINID, KitMatFXAtomicRead, KitMatFXAtomicWrite, nullptr},
    {kitOWNERSECTOR, rpMATFXPLUGINID, KitMatFXSectorRead, KitMatFXSectorWrite, nullptr},
    {kitOWNERGEOMETRY, rpMORPHPLUGINID, KitMorphGeometryRead, KitMorphGeometryWrite, nullptr},
};

const RwInt32 KitBuiltinPluginCount = (RwInt32)(sizeof(KitBuiltinPlugins) / sizeof(KitBuiltinPlugins[0]));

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
