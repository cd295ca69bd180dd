// kitskin.h -- skinning data on geometries: four bone indices and weights a
// vertex and each bone's inverse matrix, with their plug-in blocks (the
// geometry's, and the older atomic form that is only read).
#ifndef KITSKIN_H
#define KITSKIN_H

#include "kitstream.h"

struct RpGeometry;
struct RpAtomic;

enum { rpSKINPLUGINID = 0x116, rpSKINBLOCKMARKER = (RwInt32)0xDEADDEAD };

struct RpSkin {
    RwInt32 numBones;
    RwInt32 numVertices;        // vertices covered (0 for a native geometry's skin)
    RwUInt8 *boneIndices;       // 4 a vertex, each below numBones
    RwReal *weights;            // 4 a vertex, in the order of the indices
    RwMatrix *inverseMatrices;  // numBones, each bone's inverse matrix
};

// Zeroed indices and weights, identity-less matrices (all zero).
RpSkin *RpSkinCreate(RwInt32 numVertices, RwInt32 numBones);
void RpSkinDestroy(RpSkin *skin);
// The geometry takes the skin (dropping any it had); null removes it.
RpGeometry *RpSkinGeometrySetSkin(RpGeometry *geometry, RpSkin *skin);
RpSkin *RpSkinGeometryGetSkin(const RpGeometry *geometry);
// The hierarchy whose node matrices move the atomic's skinned vertices (bone i
// follows node i); not owned. Null detaches it.
RpAtomic *RpSkinAtomicSetHAnimHierarchy(RpAtomic *atomic, struct RpHAnimHierarchy *hierarchy);
struct RpHAnimHierarchy *RpSkinAtomicGetHAnimHierarchy(const RpAtomic *atomic);

// Plug-in blocks.
RwBool KitSkinGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitSkinGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitSkinAtomicRead(RwStream *stream, RwUInt32 length, void *atomic);

#endif
