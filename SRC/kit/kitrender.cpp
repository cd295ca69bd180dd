// kitrender.cpp -- the render-state record and the 2D drawing entry points.
#include "kitrender.h"
#include "kitbackend.h"
#include "kitcamera.h"

#include <stdint.h>
#include <string.h>

// Keeps the current render states in one static record and checks 2D draws before passing them to
// KitBackendIm2D. RwRenderStateSet and RwRenderStateGet handle the states of special type or
// meaning themselves and reach the plain integer ones through StateSlot. The text pair is built on
// those two calls: it saves, replaces and later restores a fixed table of states. The record
// starts as all zeros, so KitRenderStatesReset has to run before the defaults, such as depth
// testing and culling, hold.
static KitRenderStates renderStates;

void KitRenderStatesReset(void)
{
    // Clears what has no default below: no raster, vertex alpha and fog off, colours and the alpha
    // test reference 0.
    memset(&renderStates, 0, sizeof(renderStates));
    renderStates.addressU = renderStates.addressV = rwTEXTUREADDRESSWRAP;
    renderStates.zTest = renderStates.zWrite = 1;
    renderStates.shadeMode = rwSHADEMODEGOURAUD;
    renderStates.filter = rwFILTERLINEAR;
    renderStates.srcBlend = rwBLENDSRCALPHA;
    renderStates.destBlend = rwBLENDINVSRCALPHA;
    renderStates.fogType = rwFOGTYPELINEAR;
    renderStates.fogDensity = 1.0f;
    renderStates.cullMode = rwCULLMODECULLBACK;
    renderStates.texturePerspective = 1;
    renderStates.alphaTestFunction = 5;   // greater
}

// Hands out the live record, not a copy, so a later RwRenderStateSet shows through a pointer
// already held.
const KitRenderStates *KitRenderStatesCurrent(void) { return &renderStates; }

// Maps a state to its field when that field is a plain RwInt32, and gives null for the rest.
// States with another type, or that fill two fields, must be caught by the callers' own cases
// first.
static RwInt32 *StateSlot(RwInt32 state)
{
    switch (state) {
    case rwRENDERSTATETEXTUREADDRESSU: return &renderStates.addressU;
    case rwRENDERSTATETEXTUREADDRESSV: return &renderStates.addressV;
    case rwRENDERSTATEZTESTENABLE: return &renderStates.zTest;
    case rwRENDERSTATESHADEMODE: return &renderStates.shadeMode;
    case rwRENDERSTATEZWRITEENABLE: return &renderStates.zWrite;
    case rwRENDERSTATETEXTUREFILTER: return &renderStates.filter;
    case rwRENDERSTATESRCBLEND: return &renderStates.srcBlend;
    case rwRENDERSTATEDESTBLEND: return &renderStates.destBlend;
    case rwRENDERSTATEVERTEXALPHAENABLE: return &renderStates.vertexAlpha;
    case rwRENDERSTATEFOGENABLE: return &renderStates.fogEnable;
    case rwRENDERSTATEFOGTYPE: return &renderStates.fogType;
    case rwRENDERSTATECULLMODE: return &renderStates.cullMode;
    case rwRENDERSTATETEXTUREPERSPECTIVE: return &renderStates.texturePerspective;
    case rwRENDERSTATEALPHATESTFUNCTION: return &renderStates.alphaTestFunction;
    case rwRENDERSTATEALPHATESTFUNCTIONREF: return &renderStates.alphaTestRef;
    default: return nullptr;
    }
}

// The pointer usually is the value itself, cast; only the fog density is read through it. A state
// with no case and no slot returns FALSE and changes nothing.
RwBool RwRenderStateSet(RwInt32 state, void *value)
{
    intptr_t v = (intptr_t)value;
    switch (state) {
    case rwRENDERSTATETEXTURERASTER:
        renderStates.textureRaster = (RwRaster *)value;
        return TRUE;
    case rwRENDERSTATETEXTUREADDRESS:
        renderStates.addressU = renderStates.addressV = (RwInt32)v;
        return TRUE;
    case rwRENDERSTATEBORDERCOLOR:
        renderStates.borderColour = (RwUInt32)v;
        return TRUE;
    case rwRENDERSTATEFOGCOLOR:
        renderStates.fogColour = (RwUInt32)v;
        return TRUE;
    case rwRENDERSTATEFOGDENSITY:
        // The number is copied during the call, so the caller's variable need not outlive it; null
        // means density 0.
        renderStates.fogDensity = value ? *(RwReal *)value : 0.0f;
        return TRUE;
    case rwRENDERSTATESTENCILENABLE:
        return TRUE;
    default: {
        RwInt32 *slot = StateSlot(state);
        if (!slot)
            return FALSE;
        *slot = (RwInt32)v;
        return TRUE;
    }
    }
}

// The state decides how many bytes are written to value: a pointer for the raster, an RwReal for
// the fog density, 32 bits for the others. On FALSE nothing is written.
RwBool RwRenderStateGet(RwInt32 state, void *value)
{
    if (!value)
        return FALSE;
    switch (state) {
    case rwRENDERSTATETEXTURERASTER:
        *(RwRaster **)value = renderStates.textureRaster;
        return TRUE;
    // Answers with the u mode alone, so a v mode set separately has to be read through its own
    // state.
    case rwRENDERSTATETEXTUREADDRESS:
        *(RwInt32 *)value = renderStates.addressU;
        return TRUE;
    case rwRENDERSTATEBORDERCOLOR:
        *(RwUInt32 *)value = renderStates.borderColour;
        return TRUE;
    case rwRENDERSTATEFOGCOLOR:
        *(RwUInt32 *)value = renderStates.fogColour;
        return TRUE;
    case rwRENDERSTATEFOGDENSITY:
        *(RwReal *)value = renderStates.fogDensity;
        return TRUE;
    default: {
        RwInt32 *slot = StateSlot(state);
        if (!slot)
            return FALSE;
        *(RwInt32 *)value = *slot;
        return TRUE;
    }
    }
}

// The text states and the values a print gives them (the raster and the
// filter come from the caller).
static const RwInt32 textStates[KIT_TEXT_STATES][2] = {
    {rwRENDERSTATETEXTURERASTER, 0},
    {rwRENDERSTATETEXTUREFILTER, 0},
    {rwRENDERSTATETEXTUREADDRESSU, rwTEXTUREADDRESSCLAMP},
    {rwRENDERSTATETEXTUREADDRESSV, rwTEXTUREADDRESSCLAMP},
    {rwRENDERSTATEVERTEXALPHAENABLE, 1},
    {rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA},
    {rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA},
    {rwRENDERSTATEZTESTENABLE, 0},
    {rwRENDERSTATEZWRITEENABLE, 0},
    {rwRENDERSTATECULLMODE, rwCULLMODECULLNONE},
    {rwRENDERSTATEFOGENABLE, 0},
    {rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD},
};

// Saves each state in table order, in the form RwRenderStateSet takes back. A state added to the
// table must therefore carry its value in the pointer; fog density, passed by address, would not
// fit.
void KitRenderStatesBeginText(RwRaster *raster, RwInt32 filter, void *saved[KIT_TEXT_STATES])
{
    for (int i = 0; i < KIT_TEXT_STATES; i++) {
        RwInt32 state = textStates[i][0];
        saved[i] = nullptr;
        if (state == rwRENDERSTATETEXTURERASTER) {
            RwRenderStateGet(state, &saved[i]);
            RwRenderStateSet(state, raster);
            continue;
        }
        // Read through a 32-bit local because RwRenderStateGet writes only 32 bits here, which
        // would fill just part of a 64-bit saved slot.
        RwInt32 value = 0;
        RwRenderStateGet(state, &value);
        saved[i] = (void *)(intptr_t)value;
        if (state != rwRENDERSTATETEXTUREFILTER || filter != 0)
            RwRenderStateSet(state, (void *)(intptr_t)(state == rwRENDERSTATETEXTUREFILTER ? filter : textStates[i][1]));
    }
}

// Relies on the array being filled by KitRenderStatesBeginText, since position i means state i of
// the table. Nested pairs work if each has its own array.
void KitRenderStatesEndText(void *const saved[KIT_TEXT_STATES])
{
    for (int i = 0; i < KIT_TEXT_STATES; i++)
        RwRenderStateSet(textStates[i][0], saved[i]);
}

RwBool RwIm2DRenderPrimitive(RwInt32 primType, RwIm2DVertex *vertices, RwInt32 numVertices)
{
    if (!vertices || numVertices <= 0)
        return FALSE;
    return KitBackendIm2D(primType, vertices, numVertices, nullptr, 0);
}

RwBool RwIm2DRenderIndexedPrimitive(RwInt32 primType, RwIm2DVertex *vertices, RwInt32 numVertices,
                                    RwImVertexIndex *indices, RwInt32 numIndices)
{
    if (!vertices || numVertices <= 0 || !indices || numIndices <= 0)
        return FALSE;
    // One index out of range rejects the whole draw: with 4 vertices, index 3 passes and index 4
    // returns FALSE before the backend is called.
    for (RwInt32 i = 0; i < numIndices; i++)
        if (indices[i] >= numVertices)
            return FALSE;
    return KitBackendIm2D(primType, vertices, numVertices, indices, numIndices);
}

RwBool RwIm2DRenderTriangle(RwIm2DVertex *vertices, RwInt32 numVertices, RwInt32 v1, RwInt32 v2, RwInt32 v3)
{
    RwImVertexIndex indices[3] = {(RwImVertexIndex)v1, (RwImVertexIndex)v2, (RwImVertexIndex)v3};
    // Goes through the indexed call so that the three corners get its range check.
    return RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, vertices, numVertices, indices, 3);
}

RwBool RwIm2DRenderLine(RwIm2DVertex *vertices, RwInt32 numVertices, RwInt32 v1, RwInt32 v2)
{
    RwImVertexIndex indices[2] = {(RwImVertexIndex)v1, (RwImVertexIndex)v2};
    return RwIm2DRenderIndexedPrimitive(rwPRIMTYPELINELIST, vertices, numVertices, indices, 2);
}

RwReal RwIm2DGetNearScreenZ(void) { return 0.0f; }
RwReal RwIm2DGetFarScreenZ(void) { return 1.0f; }
