// kitskin.cpp -- skinning data and its plug-in blocks.
#include "kitskin.h"
#include "kitclump.h"

#include <string.h>

// Builds, frees, attaches and streams the bone influences of a geometry's vertices and the inverse
// matrices of its bones. RpSkinCreate allocates the arrays, the two stream readers fill them, and
// RpSkinGeometrySetSkin then hands the finished skin to the geometry, which owns it from there. A
// reader attaches a skin only after all its data has been read and checked, so a failed read
// leaves the geometry as it was. The atomic reader needs the atomic's geometry to be set already,
// because the vertex count comes from it.
RpSkin *RpSkinCreate(RwInt32 numVertices, RwInt32 numBones)
{
    if (numVertices < 0 || numBones < 0)
        return nullptr;
    RpSkin *skin = (RpSkin *)RwCalloc(1, sizeof(RpSkin));
    if (!skin)
        return nullptr;
    skin->numVertices = numVertices;
    skin->numBones = numBones;
    RwBool ok = TRUE;
    if (numVertices) {
        skin->boneIndices = (RwUInt8 *)RwCalloc((size_t)numVertices, 4);
        skin->weights = (RwReal *)RwCalloc((size_t)numVertices, 4 * sizeof(RwReal));
        ok = skin->boneIndices && skin->weights;
    }
    if (ok && numBones)
        ok = (skin->inverseMatrices = (RwMatrix *)RwCalloc((size_t)numBones, sizeof(RwMatrix))) != nullptr;
    if (!ok) {
        // The struct was zeroed, so arrays not reached yet are null and RpSkinDestroy can take a
        // half-built skin.
        RpSkinDestroy(skin);
        return nullptr;
    }
    return skin;
}

void RpSkinDestroy(RpSkin *skin)
{
    if (!skin)
        return;
    RwFree(skin->boneIndices);
    RwFree(skin->weights);
    RwFree(skin->inverseMatrices);
    RwFree(skin);
}

RpGeometry *RpSkinGeometrySetSkin(RpGeometry *geometry, RpSkin *skin)
{
    if (!geometry)
        return nullptr;
    // Setting the skin the geometry already has must not free it, or the pointer stored below
    // would dangle. A null geometry returns before this point, leaving the skin with the caller.
    if (geometry->skin != skin)
        RpSkinDestroy(geometry->skin);
    geometry->skin = skin;
    return geometry;
}

RpSkin *RpSkinGeometryGetSkin(const RpGeometry *geometry) { return geometry ? geometry->skin : nullptr; }

RpAtomic *RpSkinAtomicSetHAnimHierarchy(RpAtomic *atomic, RpHAnimHierarchy *hierarchy)
{
    if (!atomic)
        return nullptr;
    atomic->skinHierarchy = hierarchy;
    return atomic;
}

RpHAnimHierarchy *RpSkinAtomicGetHAnimHierarchy(const RpAtomic *atomic)
{
    return atomic ? atomic->skinHierarchy : nullptr;
}

// Reads the bone count, checked against the bytes the rest needs: per vertex
// 20 bytes, per bone boneBytes (after headBytes more).
static RpSkin *ReadSkinHead(RwStream *stream, RwInt32 numVertices, RwUInt32 headBytes, RwUInt32 boneBytes)
{
    RwInt32 numBones = 0;
    RwUInt8 ignored[4];
    if (!KitStreamReadInt32(stream, &numBones, "skin bone count") ||
        (headBytes && !KitStreamReadExact(stream, ignored, headBytes, "skin")))
        return nullptr;
    // The need is summed in 64 bits and checked before RpSkinCreate runs, so a false count cannot
    // cause a large allocation. In the geometry's form, 100 vertices and 3 bones need 20 * 100 +
    // 68 * 3 = 2204 bytes.
    if (numBones < 0 || numBones > 256 ||
        20 * (uint64_t)numVertices + boneBytes * (uint64_t)numBones > KitStreamRemaining(stream)) {
        RwStreamError("skin: %d bones for %d vertices refused", (int)numBones, (int)numVertices);
        return nullptr;
    }
    return RpSkinCreate(numVertices, numBones);
}

// The indices and weights of every vertex; each index must name a bone.
static RwBool ReadSkinVertices(RwStream *stream, RpSkin *skin)
{
    size_t v = (size_t)skin->numVertices;
    if (!v)
        return TRUE;
    if (!KitStreamReadExact(stream, skin->boneIndices, 4 * v, "skin bone indices") ||
        !KitStreamReadExact(stream, skin->weights, 16 * v, "skin weights"))
        return FALSE;
    for (size_t i = 0; i < 4 * v; i++) {
        // With zero bones even index 0 is refused, so a skin read for one or more vertices has at
        // least one bone.
        if (skin->boneIndices[i] >= skin->numBones) {
            RwStreamError("skin: vertex %d uses bone %d of %d", (int)(i / 4), (int)skin->boneIndices[i],
                          (int)skin->numBones);
            return FALSE;
        }
    }
    return TRUE;
}

RwBool KitSkinGeometryRead(RwStream *stream, RwUInt32, void *object)
{
    RpGeometry *geometry = (RpGeometry *)object;
    RpSkin *skin = nullptr;
    RwBool ok;
    if (geometry->flags & rpGEOMETRYNATIVE) {
        // a native geometry keeps only its platform and bone count
        RwInt32 s[2] = {0, 0};
        ok = KitStreamReadStruct(stream, s, sizeof(s), nullptr, "native skin");
        if (ok && (s[0] != 8 || s[1] < 0 || s[1] > 256)) {
            RwStreamError("skin: native platform %d with %d bones refused", (int)s[0], (int)s[1]);
            ok = FALSE;
        }
        // Zero vertices leave the index and weight arrays null, and the matrices stay zero.
        ok = ok && (skin = RpSkinCreate(0, s[1])) != nullptr;
    } else {
        // The 68 bytes a bone are a 4-byte marker and a 64-byte matrix.
        ok = (skin = ReadSkinHead(stream, geometry->numVertices, 0, 68)) != nullptr && ReadSkinVertices(stream, skin);
        for (RwInt32 b = 0; ok && b < skin->numBones; b++) {
            RwInt32 marker;
            ok = KitStreamReadInt32(stream, &marker, "skin bone marker") &&
                 KitStreamReadExact(stream, &skin->inverseMatrices[b], sizeof(RwMatrix), "skin bone matrix");
        }
    }
    if (!ok) {
        RpSkinDestroy(skin);
        return FALSE;
    }
    RpSkinGeometrySetSkin(geometry, skin);
    return TRUE;
}

// The block holds no vertex count: the reader takes it from the geometry, so a skin covering
// another number of vertices would be read back out of step and is left out. TRUE therefore also
// covers the case where no chunk was written.
RwBool KitSkinGeometryWrite(RwStream *stream, const void *object)
{
    const RpGeometry *geometry = (const RpGeometry *)object;
    const RpSkin *skin = geometry->skin;
    // a native geometry's skin is never written
    if (!skin || (geometry->flags & rpGEOMETRYNATIVE) || skin->numVertices != geometry->numVertices)
        return TRUE;
    size_t v = (size_t)skin->numVertices;
    size_t chunk = KitStreamBeginChunk(stream, rpSKINPLUGINID);
    RwBool ok = RwStreamWrite(stream, &skin->numBones, 4) &&
                (!v || (RwStreamWrite(stream, skin->boneIndices, (RwUInt32)(4 * v)) &&
                        RwStreamWrite(stream, skin->weights, (RwUInt32)(16 * v))));
    RwInt32 marker = rpSKINBLOCKMARKER;
    for (RwInt32 b = 0; ok && b < skin->numBones; b++)
        ok = RwStreamWrite(stream, &marker, 4) && RwStreamWrite(stream, &skin->inverseMatrices[b], sizeof(RwMatrix));
    return ok && KitStreamEndChunk(stream, chunk);
}

RwBool KitSkinAtomicRead(RwStream *stream, RwUInt32, void *object)
{
    RpAtomic *atomic = (RpAtomic *)object;
    RpGeometry *geometry = atomic->geometry;
    // Atomics may share a geometry, so once one of them has given it a skin the later ones stop
    // here.
    if (!geometry || geometry->skin || (geometry->flags & rpGEOMETRYNATIVE))
        return TRUE;   // the geometry's own data wins (the rest of the block is skipped)
    // This form has 4 extra bytes after the bone count and 12 bytes before each matrix, hence 12 +
    // 64 = 76 a bone.
    RpSkin *skin = ReadSkinHead(stream, geometry->numVertices, 4, 76);
    RwBool ok = skin && ReadSkinVertices(stream, skin);
    for (RwInt32 b = 0; ok && b < skin->numBones; b++) {
        RwUInt8 ignored[12];
        ok = KitStreamReadExact(stream, ignored, sizeof(ignored), "skin bone") &&
             KitStreamReadExact(stream, &skin->inverseMatrices[b], sizeof(RwMatrix), "skin bone matrix");
    }
    if (!ok) {
        RpSkinDestroy(skin);
        return FALSE;
    }
    RpSkinGeometrySetSkin(geometry, skin);
    return TRUE;
}
