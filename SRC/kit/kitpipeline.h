// kitpipeline.h -- pipeline ownership: which plug-in renders an atomic, world
// or world sector, with its data, and the block that records it. After an
// object's Extension chunk is read the owner is told its data; for skinning
// (0x116) that is the variant: 1 plain, 2 with material effects, 3 another
// variant this kit treats as 1.
#ifndef KITPIPELINE_H
#define KITPIPELINE_H

#include "kitstream.h"

enum { rpPIPELINEOWNERPLUGINID = 0x1F };
enum RpSkinType { rpSKINTYPEGENERIC = 1, rpSKINTYPEMATFX = 2, rpSKINTYPETOON = 3 };

struct RpPipelineOwner {
    RwUInt32 pluginID;       // 0 when no plug-in owns the pipeline
    RwInt32 data;
};

// Sets (or with plugin id 0 clears) an owner.
void KitPipelineSetOwner(RpPipelineOwner *owner, RwUInt32 pluginID, RwInt32 data);

RwBool KitPipelineAtomicRead(RwStream *stream, RwUInt32 length, void *atomic);
RwBool KitPipelineAtomicWrite(RwStream *stream, const void *atomic);
void KitPipelineAtomicDone(void *atomic);
RwBool KitPipelineWorldRead(RwStream *stream, RwUInt32 length, void *world);
RwBool KitPipelineWorldWrite(RwStream *stream, const void *world);
void KitPipelineWorldDone(void *world);
RwBool KitPipelineSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitPipelineSectorWrite(RwStream *stream, const void *sector);
void KitPipelineSectorDone(void *sector);

#endif
