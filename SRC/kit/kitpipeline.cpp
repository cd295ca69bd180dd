// kitpipeline.cpp -- pipeline ownership of atomics, worlds and sectors.
#include "kitpipeline.h"
#include "kitclump.h"
#include "kitworld.h"

// Clearing the id clears the data too, so an unowned pipeline carries no leftover value.
void KitPipelineSetOwner(RpPipelineOwner *owner, RwUInt32 pluginID, RwInt32 data)
{
    owner->pluginID = pluginID;
    owner->data = pluginID ? data : 0;
}

// 8 bytes: owner id and data; 4 bytes: the id alone.
static RwBool ReadOwner(RwStream *stream, RwUInt32 length, RpPipelineOwner *owner)
{
    // Zeroed, so the 4-byte form, which fills only the first word, gives data 0.
    RwInt32 w[2] = {0, 0};
    if (length != 4 && length != 8) {
        RwStreamError("pipeline owner: block of %u bytes refused", (unsigned)length);
        return FALSE;
    }
    // Reads length bytes straight into w; the check above is what keeps that within its 8 bytes.
    if (!KitStreamReadExact(stream, w, length, "pipeline owner"))
        return FALSE;
    KitPipelineSetOwner(owner, (RwUInt32)w[0], w[1]);
    return TRUE;
}

// Writes the 8-byte form, even for an owner read from the 4-byte one. Without an owner no chunk is
// written, and that is a success.
static RwBool WriteOwner(RwStream *stream, const RpPipelineOwner *owner)
{
    if (!owner->pluginID)
        return TRUE;
    RwInt32 w[2] = {(RwInt32)owner->pluginID, owner->data};
    size_t chunk = KitStreamBeginChunk(stream, rpPIPELINEOWNERPLUGINID);
    return RwStreamWrite(stream, w, sizeof(w)) && KitStreamEndChunk(stream, chunk);
}

// The owner takes its data: skinning settles on the variants it has.
static void TellOwner(RpPipelineOwner *owner)
{
    // For skinning, 2 stays and any other value, 0 and 3 included, becomes 1. Other plug-ins' data
    // is left alone. The change is made in the object itself, so a 3 that was read is written back
    // as 1 once the Done call has run.
    if (owner->pluginID == 0x116 && owner->data != rpSKINTYPEMATFX)
        owner->data = rpSKINTYPEGENERIC;
}

RwBool KitPipelineAtomicRead(RwStream *stream, RwUInt32 length, void *object)
{
    return ReadOwner(stream, length, &((RpAtomic *)object)->pipeline);
}
RwBool KitPipelineAtomicWrite(RwStream *stream, const void *object)
{
    return WriteOwner(stream, &((const RpAtomic *)object)->pipeline);
}
void KitPipelineAtomicDone(void *object) { TellOwner(&((RpAtomic *)object)->pipeline); }

RwBool KitPipelineWorldRead(RwStream *stream, RwUInt32 length, void *object)
{
    return ReadOwner(stream, length, &((RpWorld *)object)->pipeline);
}
RwBool KitPipelineWorldWrite(RwStream *stream, const void *object)
{
    return WriteOwner(stream, &((const RpWorld *)object)->pipeline);
}
void KitPipelineWorldDone(void *object) { TellOwner(&((RpWorld *)object)->pipeline); }

RwBool KitPipelineSectorRead(RwStream *stream, RwUInt32 length, void *object)
{
    return ReadOwner(stream, length, &((RpWorldSector *)object)->pipeline);
}
RwBool KitPipelineSectorWrite(RwStream *stream, const void *object)
{
    return WriteOwner(stream, &((const RpWorldSector *)object)->pipeline);
}
void KitPipelineSectorDone(void *object) { TellOwner(&((RpWorldSector *)object)->pipeline); }
