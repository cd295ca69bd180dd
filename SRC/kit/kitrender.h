// kitrender.h -- render states and immediate-mode 2D drawing.
#ifndef KITRENDER_H
#define KITRENDER_H

#include "kitcore.h"
#include "kitraster.h"

enum RwRenderState {
    rwRENDERSTATENARENDERSTATE = 0,
    rwRENDERSTATETEXTURERASTER,
    rwRENDERSTATETEXTUREADDRESS,
    rwRENDERSTATETEXTUREADDRESSU,
    rwRENDERSTATETEXTUREADDRESSV,
    rwRENDERSTATETEXTUREPERSPECTIVE,
    rwRENDERSTATEZTESTENABLE,
    rwRENDERSTATESHADEMODE,
    rwRENDERSTATEZWRITEENABLE,
    rwRENDERSTATETEXTUREFILTER,
    rwRENDERSTATESRCBLEND,
    rwRENDERSTATEDESTBLEND,
    rwRENDERSTATEVERTEXALPHAENABLE,
    rwRENDERSTATEBORDERCOLOR,
    rwRENDERSTATEFOGENABLE,
    rwRENDERSTATEFOGCOLOR,
    rwRENDERSTATEFOGTYPE,
    rwRENDERSTATEFOGDENSITY,
    rwRENDERSTATECULLMODE = 20,
    rwRENDERSTATESTENCILENABLE,
    rwRENDERSTATEALPHATESTFUNCTION = 29,
    rwRENDERSTATEALPHATESTFUNCTIONREF,
    rwRENDERSTATECOUNT = 32,
};

enum RwBlendFunction {
    rwBLENDNABLEND = 0, rwBLENDZERO, rwBLENDONE, rwBLENDSRCCOLOR, rwBLENDINVSRCCOLOR,
    rwBLENDSRCALPHA, rwBLENDINVSRCALPHA, rwBLENDDESTALPHA, rwBLENDINVDESTALPHA,
    rwBLENDDESTCOLOR, rwBLENDINVDESTCOLOR, rwBLENDSRCALPHASAT,
};
enum RwShadeMode { rwSHADEMODENASHADEMODE = 0, rwSHADEMODEFLAT, rwSHADEMODEGOURAUD };
enum RwCullMode { rwCULLMODENACULLMODE = 0, rwCULLMODECULLNONE, rwCULLMODECULLBACK, rwCULLMODECULLFRONT };
enum RwFogType { rwFOGTYPENAFOGTYPE = 0, rwFOGTYPELINEAR, rwFOGTYPEEXPONENTIAL, rwFOGTYPEEXPONENTIAL2 };

// Render-state values travel as a pointer-sized value, as the kit's callers pass them.
RwBool RwRenderStateSet(RwInt32 state, void *value);
RwBool RwRenderStateGet(RwInt32 state, void *value);
// The record the renderer reads.
struct KitRenderStates {
    RwRaster *textureRaster;
    RwInt32 addressU, addressV;
    RwInt32 zTest, zWrite;
    RwInt32 shadeMode;
    RwInt32 filter;
    RwInt32 srcBlend, destBlend;
    RwInt32 vertexAlpha;
    RwUInt32 borderColour;
    RwInt32 fogEnable;
    RwUInt32 fogColour;
    RwInt32 fogType;
    RwReal fogDensity;
    RwInt32 cullMode;
    RwInt32 alphaTestFunction;
    RwInt32 alphaTestRef;
    RwInt32 texturePerspective;   // kept for callers; the renderer always corrects perspective
};
const KitRenderStates *KitRenderStatesCurrent(void);
// The states a 2D text printer draws its glyphs with: their raster clamped,
// alpha blended, no depth test or write, no culling, no fog, Gouraud shading,
// and the filter when one is given (0 leaves it). What was set before is kept
// in saved and put back by KitRenderStatesEndText.
enum { KIT_TEXT_STATES = 12 };
void KitRenderStatesBeginText(RwRaster *raster, RwInt32 filter, void *saved[KIT_TEXT_STATES]);
void KitRenderStatesEndText(void *const saved[KIT_TEXT_STATES]);
void KitRenderStatesReset(void);

// A 2D vertex: screen x, y, depth z, reciprocal w, ARGB colour, texture u, v.
struct RwIm2DVertex {
    RwReal x, y, z, rhw;
    RwUInt32 emissiveColor;   // 0xAARRGGBB
    RwReal u, v;
};

enum RwPrimitiveType {
    rwPRIMTYPENAPRIMTYPE = 0, rwPRIMTYPELINELIST, rwPRIMTYPEPOLYLINE, rwPRIMTYPETRILIST,
    rwPRIMTYPETRISTRIP, rwPRIMTYPETRIFAN, rwPRIMTYPEPOINTLIST,
};

RwBool RwIm2DRenderPrimitive(RwInt32 primType, RwIm2DVertex *vertices, RwInt32 numVertices);
RwBool RwIm2DRenderIndexedPrimitive(RwInt32 primType, RwIm2DVertex *vertices, RwInt32 numVertices,
                                    RwImVertexIndex *indices, RwInt32 numIndices);
RwBool RwIm2DRenderTriangle(RwIm2DVertex *vertices, RwInt32 numVertices, RwInt32 v1, RwInt32 v2, RwInt32 v3);
RwBool RwIm2DRenderLine(RwIm2DVertex *vertices, RwInt32 numVertices, RwInt32 v1, RwInt32 v2);
RwReal RwIm2DGetNearScreenZ(void);
RwReal RwIm2DGetFarScreenZ(void);

#endif
