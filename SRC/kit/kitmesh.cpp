// kitmesh.cpp -- mesh-list and native-data blocks.
#include "kitmesh.h"
#include "kitworld.h"

#include <string.h>

// Reads a mesh list whose materials index list and whose vertex indices are
// below numVertices; a native owner's meshes carry no indices.
static RwBool ReadMeshes(RwStream *stream, const RpMaterialList *list, RwInt32 numVertices, RwBool native,
                         RpMeshHeader **out)
{
    // The three words are the flags, the number of meshes and the number of indices over the
    // meshes.
    RwUInt32 head[3];
    if (!KitStreamReadExact(stream, head, sizeof(head), "mesh list"))
        return FALSE;
    RwUInt32 flags = head[0], numMeshes = head[1], total = head[2];
    // Checked before anything is allocated, so the counts can't ask for more memory than the
    // stream can back. The unit is 8 bytes: one per mesh record, and one per two indices of 4
    // bytes. For 3 meshes and 100 indices that is 3 + 50 = 53 units, or 424 bytes. A native
    // owner's total is left out, since no indices follow.
    if (flags > 1 || !KitStreamFits(stream, (uint64_t)numMeshes + (native ? 0 : total / 2), 8, "meshes"))
        return FALSE;
    // Header, mesh records and indices share one allocation, laid out in that order, so a single
    // RwFree releases them and the pointers into it must not be freed on their own.
    size_t bytes = sizeof(RpMeshHeader) + sizeof(RpMesh) * (size_t)numMeshes +
                   (native ? 0 : sizeof(RwImVertexIndex) * (size_t)total);
    RpMeshHeader *h = (RpMeshHeader *)RwMalloc(bytes);
    if (!h)
        return FALSE;
    h->flags = flags;
    h->numMeshes = numMeshes;
    h->totalIndicesInMesh = total;
    h->meshes = (RpMesh *)(h + 1);
    h->stripIndices = flags;
    RwImVertexIndex *indices = native ? nullptr : (RwImVertexIndex *)(h->meshes + numMeshes);
    // 64 bits wide, so that adding up 32-bit counts cannot wrap round and slip under total.
    uint64_t used = 0;
    RwBool ok = TRUE;
    for (RwUInt32 i = 0; ok && i < numMeshes; i++) {
        RwUInt32 m[2];
        ok = KitStreamReadExact(stream, m, sizeof(m), "mesh");
        // The count is added and tested before the mesh's indices are read, which keeps the writes
        // below inside the room for total indices. A material index must lie within the list,
        // except that 0 is let through when the list is empty; such a mesh gets a null material.
        if (ok && ((used += m[0]) > total || (m[1] >= (RwUInt32)list->numMaterials && !(m[1] == 0 && !list->numMaterials)))) {
            RwStreamError("mesh %u: %u indices (%u in all) with material %u of %d refused", (unsigned)i, (unsigned)m[0],
                          (unsigned)total, (unsigned)m[1], (int)list->numMaterials);
            ok = FALSE;
        }
        if (!ok)
            break;
        RpMesh *mesh = &h->meshes[i];
        mesh->numIndices = m[0];
        mesh->material = list->numMaterials ? list->materials[m[1]] : nullptr;
        mesh->indices = indices;
        // A native mesh keeps its count, which still adds to used, but its indices pointer stays
        // null and nothing more is read for it.
        if (native)
            continue;
        ok = KitStreamReadIndices(stream, indices, m[0], (RwUInt32)numVertices, "mesh vertex indices");
        indices += m[0];
    }
    // The loop refuses too many indices; this refuses too few, which would leave the tail of the
    // index array unset.
    if (ok && used != total) {
        RwStreamError("mesh list: %u indices in the meshes, %u announced", (unsigned)used, (unsigned)total);
        ok = FALSE;
    }
    if (!ok) {
        RwFree(h);
        return FALSE;
    }
    // The old list goes only once the new one is complete, so a failed read leaves the owner's
    // meshes as they were.
    KitMeshDestroy(*out);
    *out = h;
    return TRUE;
}

// A mesh gets the highest list index holding its material, 0 when none does.
static RwUInt32 MaterialIndex(const RpMaterialList *list, const RpMaterial *material)
{
    // Searching from the end is what picks the last of several equal entries: in a list A, B, A,
    // material A gives 2.
    for (RwInt32 i = list->numMaterials - 1; i >= 0; i--)
        if (list->materials[i] == material)
            return (RwUInt32)i;
    // With an empty list, 0 is also the one index that ReadMeshes accepts.
    return 0;
}

// Writes the layout ReadMeshes takes. No mesh list means no chunk at all, which counts as success.
// For a native owner the counts are written without indices.
static RwBool WriteMeshes(RwStream *stream, const RpMeshHeader *h, const RpMaterialList *list, RwBool native)
{
    if (!h)
        return TRUE;
    // Any non-zero stripIndices becomes 1, because ReadMeshes refuses flags above 1.
    RwUInt32 head[3] = {h->stripIndices ? 1u : 0u, h->numMeshes, h->totalIndicesInMesh};
    size_t chunk = KitStreamBeginChunk(stream, rpMESHPLUGINID);
    RwBool ok = RwStreamWrite(stream, head, sizeof(head)) != nullptr;
    for (RwUInt32 i = 0; ok && i < h->numMeshes; i++) {
        const RpMesh *mesh = &h->meshes[i];
        RwUInt32 m[2] = {mesh->numIndices, MaterialIndex(list, mesh->material)};
        ok = RwStreamWrite(stream, m, sizeof(m)) != nullptr &&
             (native || KitStreamWriteIndices(stream, mesh->indices, mesh->numIndices));
    }
    // The value from KitStreamBeginChunk must come back here to close the chunk; after a failed
    // write the chunk is left unclosed and the result is FALSE.
    return ok && KitStreamEndChunk(stream, chunk);
}

// The block's length is not used; the counts in the block decide how much is read. The geometry's
// material list, vertex count and flags must already be filled in, since the meshes are checked
// against them.
RwBool KitMeshGeometryRead(RwStream *stream, RwUInt32, void *object)
{
    RpGeometry *g = (RpGeometry *)object;
    return ReadMeshes(stream, &g->matList, g->numVertices, (g->flags & rpGEOMETRYNATIVE) != 0, &g->mesh);
}

RwBool KitMeshGeometryWrite(RwStream *stream, const void *object)
{
    const RpGeometry *g = (const RpGeometry *)object;
    RwBool native = (g->flags & rpGEOMETRYNATIVE) != 0;
    // Existing meshes are written as they are. Without meshes, a native geometry or one without
    // triangles writes nothing and still succeeds.
    if (g->mesh || native || !g->triangles)
        return WriteMeshes(stream, g->mesh, &g->matList, native);
    // meshes not built yet: write the ones a reader would build
    RpMeshHeader *built = KitMeshBuild(g->triangles, g->numTriangles, 0, &g->matList, g->flags & rpGEOMETRYTRISTRIP);
    // The list built here is only for this write: the geometry is const and does not keep it, so
    // it is destroyed again below. A failed build fails the write.
    RwBool ok = built && WriteMeshes(stream, built, &g->matList, FALSE);
    KitMeshDestroy(built);
    return ok;
}

RwBool KitMeshSectorRead(RwStream *stream, RwUInt32, void *object)
{
    // A sector has no material list or format flags of its own, so its world pointer must be set,
    // and the world's list and flags read, before this runs.
    RpWorldSector *s = (RpWorldSector *)object;
    return ReadMeshes(stream, &s->world->matList, s->numVertices, (s->world->flags & rpGEOMETRYNATIVE) != 0, &s->mesh);
}

RwBool KitMeshSectorWrite(RwStream *stream, const void *object)
{
    const RpWorldSector *s = (const RpWorldSector *)object;
    return WriteMeshes(stream, s->mesh, &s->world->matList, (s->world->flags & rpGEOMETRYNATIVE) != 0);
}

// ---- native data ----

void KitNativeDataDestroy(KitNativeData *native)
{
    // Null is accepted because ReadNative passes the owner's old block here, and on a first read
    // there is none.
    if (!native)
        return;
    RwFree(native->bytes);
    RwFree(native);
}

static RwBool ReadNative(RwStream *stream, RwUInt32 length, KitNativeData **out)
{
    // check the Struct's platform and header size, then keep the whole block
    if (length < rwCHUNKHEADERSIZE + 8 || !KitStreamFits(stream, length, 1, "native data")) {
        RwStreamError("native data: block of %u bytes refused", (unsigned)length);
        return FALSE;
    }
    // Zeroed, so that bytes is null if the second allocation is not reached.
    KitNativeData *native = (KitNativeData *)RwCalloc(1, sizeof(KitNativeData));
    if (!native || !(native->bytes = (RwUInt8 *)RwMalloc(length))) {
        RwFree(native);
        return FALSE;
    }
    native->size = length;
    if (!KitStreamReadExact(stream, native->bytes, length, "native data")) {
        KitNativeDataDestroy(native);
        return FALSE;
    }
    RwUInt32 type, size, platform, headerSize;
    // Offsets count from the start of the block: the Struct's type at 0 and size at 4, then its
    // first two data words, platform at 12 and header size at 16. The word at 8 is not checked.
    memcpy(&type, native->bytes, 4);
    memcpy(&size, native->bytes + 4, 4);
    memcpy(&platform, native->bytes + 12, 4);
    memcpy(&headerSize, native->bytes + 16, 4);
    // The order of the tests matters because the arithmetic is unsigned. The length check at the
    // top keeps length - rwCHUNKHEADERSIZE from wrapping, and size < 8 is ruled out before size -
    // 8 is used. A Struct of 40 bytes can thus announce a header of at most 32.
    if (type != rwID_STRUCT || size > length - rwCHUNKHEADERSIZE || size < 8 || platform != rpNATIVEDATAPLATFORM ||
        headerSize > size - 8) {
        RwStreamError("native data: Struct of %u bytes, platform %u, header of %u bytes refused", (unsigned)size,
                      (unsigned)platform, (unsigned)headerSize);
        KitNativeDataDestroy(native);
        return FALSE;
    }
    // As with meshes, the owner's old block is replaced only after the new one has passed the
    // checks.
    KitNativeDataDestroy(*out);
    *out = native;
    return TRUE;
}

static RwBool WriteNative(RwStream *stream, const KitNativeData *native)
{
    if (!native)
        return TRUE;
    // The kept bytes already start with the inner Struct's header, so only the outer chunk header
    // is added and the block goes out as it came in.
    return RwStreamWriteChunkHeader(stream, rpNATIVEDATAPLUGINID, (RwInt32)native->size) &&
           RwStreamWrite(stream, native->bytes, native->size);
}

RwBool KitNativeGeometryRead(RwStream *stream, RwUInt32 length, void *object)
{
    return ReadNative(stream, length, &((RpGeometry *)object)->native);
}
RwBool KitNativeGeometryWrite(RwStream *stream, const void *object)
{
    return WriteNative(stream, ((const RpGeometry *)object)->native);
}
RwBool KitNativeSectorRead(RwStream *stream, RwUInt32 length, void *object)
{
    return ReadNative(stream, length, &((RpWorldSector *)object)->native);
}
RwBool KitNativeSectorWrite(RwStream *stream, const void *object)
{
    return WriteNative(stream, ((const RpWorldSector *)object)->native);
}
