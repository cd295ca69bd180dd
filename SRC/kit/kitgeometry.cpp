// kitgeometry.cpp -- geometries and Geometry chunks. The arrays are copied
// from the stream in bulk; only the triangles are reordered in place.
#include "kitgeometry.h"

#include <string.h>

// Bits 16 to 23 hold an explicit set count, which wins over the two textured flags: 0x00030004
// gives 3, while 0x84 has no count and gives 2. The count can be as high as 255, so callers
// compare it with rwMAXTEXTURECOORDS before they index texCoords.
RwInt32 KitFormatTexCoordSets(RwUInt32 flags)
{
    RwInt32 sets = (flags >> 16) & 0xFF;
    if (sets)
        return sets;
    return (flags & rpGEOMETRYTEXTURED2) ? 2 : (flags & rpGEOMETRYTEXTURED) ? 1 : 0;
}

// Drops the set count byte and works the textured flags out again from numSets, so they agree with
// the count even when the incoming flags did not: three sets keep only rpGEOMETRYTEXTURED2. The
// exact count has to be stored apart, in numTexCoordSets.
RwUInt32 KitFormatKeptFlags(RwUInt32 flags, RwInt32 numSets)
{
    RwUInt32 kept = flags & (0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40 | rpGEOMETRYNATIVE | rpWORLDSECTORSOVERLAP);
    if (numSets == 1)
        kept |= rpGEOMETRYTEXTURED;
    else if (numSets >= 2)
        kept |= rpGEOMETRYTEXTURED2;
    return kept;
}

// An array of count items: zeroed for a new geometry, left as it comes for a
// reader that fills it.
static void *Array(size_t count, size_t size, RwBool zeroed, RwBool *ok)
{
    // Once one allocation has failed, the later ones do nothing, so a run of calls needs a single
    // check of ok at its end. A count of zero also gives null but leaves ok alone: null by itself
    // is no failure.
    if (!*ok || !count)
        return nullptr;
    void *p = zeroed ? RwCalloc(count, size) : RwMalloc(count * size);
    if (!p)
        *ok = FALSE;
    return p;
}

// Allocates the arrays of a geometry whose counts and flags are set (the
// morph target records always zeroed).
static RwBool AllocateArrays(RpGeometry *g, RwBool native, RwBool zeroed)
{
    // The geometry must come in zeroed. On failure the arrays already made stay attached to it,
    // and the caller frees them through RpGeometryDestroy, which relies on the others being null.
    RwBool ok = TRUE;
    size_t v = (size_t)g->numVertices;
    // Zeroed even for a reader: if reading stops at a later target, RpGeometryDestroy still frees
    // the verts and normals of every record.
    g->morphTarget = (RpMorphTarget *)Array((size_t)g->numMorphTargets, sizeof(RpMorphTarget), TRUE, &ok);
    if (native)
        return ok;
    if (g->flags & rpGEOMETRYPRELIT)
        g->preLitLum = (RwRGBA *)Array(v, sizeof(RwRGBA), zeroed, &ok);
    for (RwInt32 i = 0; i < g->numTexCoordSets; i++)
        g->texCoords[i] = (RwTexCoords *)Array(v, sizeof(RwTexCoords), zeroed, &ok);
    g->triangles = (RpTriangle *)Array((size_t)g->numTriangles, sizeof(RpTriangle), zeroed, &ok);
    return ok;
}

struct TriangleRange {
    KitI16x8 beyond;         // lanes where a vertex index reached the vertex count
    KitI16x8 limit;          // the vertex count less one, with the sign bit flipped
    KitI16x8 low, high;      // least and greatest material index per lane
};

// Selects the vertex indices of two reordered triangles; lanes 3 and 7 are their material indices.
static const KitU16x8 vertexLanes = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};

// Reorders two stored triangles to first, second, third, material and adds
// them to the range. Vertex indices compare unsigned through the flipped sign
// bit; the lanes without a material hold values that move neither end of the
// material range.
static inline __attribute__((always_inline)) KitU16x8 ReorderPair(KitU16x8 w, RwInt32 order, TriangleRange *r)
{
    if (order == kitTRIANGLESGEOMETRY)   // second, first, material, third
        w = __builtin_shufflevector(w, w, 1, 0, 3, 2, 5, 4, 7, 6);
    else                                 // material, first, second, third
        w = __builtin_shufflevector(w, w, 1, 2, 3, 0, 5, 6, 7, 4);
    // Flipping the sign bit maps 0..65535 onto -32768..32767 in the same order, so a signed
    // compare serves. With 100 vertices the limit is 99 flipped, -32669, and index 100 becomes
    // -32668, which is above it. The material lanes are masked to 0 first and so become -32768,
    // which exceeds no limit.
    KitI16x8 vertices = (KitI16x8)((w & vertexLanes) ^ 0x8000);
    r->beyond |= (KitI16x8)(vertices > r->limit);
    KitI16x8 material = (KitI16x8)(w & ~vertexLanes);
    // Vertex lanes become 32767 for the minimum and -32768 for the maximum. Material indices
    // compare as signed, so 0xFFFF counts as -1.
    KitI16x8 forLow = material | (KitI16x8)(vertexLanes & 0x7FFF), forHigh = material | (KitI16x8)(vertexLanes & 0x8000);
    r->low = forLow < r->low ? forLow : r->low;
    r->high = forHigh > r->high ? forHigh : r->high;
    return w;
}

// The copies through memcpy let src have any alignment. Both callers pass a constant order, so
// once inlined the choice of shuffle need not be made for each pair.
static inline __attribute__((always_inline)) void ReorderTriangles(const RwUInt8 *src, RpTriangle *out, size_t count,
                                                                   RwInt32 order, TriangleRange *r)
{
    size_t pairs = count / 2;
    for (size_t i = 0; i < pairs; i++) {
        KitU16x8 w;
        memcpy(&w, src + 16 * i, 16);
        w = ReorderPair(w, order, r);
        memcpy((RwUInt8 *)out + 16 * i, &w, 16);
    }
    // Doubling it fills all eight lanes with real indices, so no stray value reaches the range.
    // Only 8 bytes are stored, as out has no room for the copy: with 5 triangles, the last is read
    // and written at byte 32.
    if (count & 1) {   // the last triangle of an odd count, twice
        KitU16x8 w;
        memcpy(&w, src + 16 * pairs, 8);
        memcpy((RwUInt8 *)&w + 8, src + 16 * pairs, 8);
        w = ReorderPair(w, order, r);
        memcpy((RwUInt8 *)out + 16 * pairs, &w, 8);
    }
}

// The check comes after the reordering, so on a bad vertex index out has already been filled and
// must be discarded. The material range is only reported, because a geometry's material list comes
// later in the stream.
RwBool KitReadTriangles(RwStream *stream, RpTriangle *out, RwInt32 count, RwInt32 numVertices, RwInt32 order,
                        RwInt32 *lowMaterial, RwInt32 *highMaterial)
{
    static_assert(sizeof(RpTriangle) == 8, "a triangle is four 16-bit words");
    *lowMaterial = *highMaterial = 0;
    // An empty list succeeds with the range 0 to 0, whatever the vertex count.
    if (count <= 0)
        return TRUE;
    const RwUInt8 *src = KitStreamTake(stream, 8 * (size_t)count, "triangles");
    if (!src)
        return FALSE;
    // one pass, two triangles at a time, without a branch on their contents
    if (numVertices <= 0) {
        RwStreamError("%d triangles without vertices", (int)count);
        return FALSE;
    }
    // A 16-bit index cannot exceed 0xFFFF, so larger vertex counts are clamped to a limit that
    // every index meets.
    RwUInt32 last = numVertices > 0x10000 ? 0xFFFF : (RwUInt32)numVertices - 1;
    TriangleRange r;
    // OR-ing a scalar into this zero vector spreads it over all eight lanes.
    KitI16x8 zero = (KitI16x8)(vertexLanes & 0);
    r.beyond = zero;
    r.limit = zero | (RwInt16)(RwUInt16)(last ^ 0x8000);
    // Each end starts at the opposite extreme, so the first material index read replaces it.
    r.low = zero | (RwInt16)INT16_MAX;
    r.high = zero | (RwInt16)INT16_MIN;
    if (order == kitTRIANGLESGEOMETRY)
        ReorderTriangles(src, out, (size_t)count, kitTRIANGLESGEOMETRY, &r);
    else
        ReorderTriangles(src, out, (size_t)count, kitTRIANGLESSECTOR, &r);
    // Folds the lanes into single values. The vertex lanes still hold the starting extremes and so
    // change neither end.
    RwInt32 beyond = 0, low = 0x7FFF, high = -0x8000;
    for (int k = 0; k < 8; k++) {
        beyond |= r.beyond[k];
        low = r.low[k] < low ? r.low[k] : low;
        high = r.high[k] > high ? r.high[k] : high;
    }
    *lowMaterial = low;
    *highMaterial = high;
    if (!beyond)
        return TRUE;
    // The vector pass only tells that some index was too large, so this slower scan runs on
    // failure alone, to name the first triangle at fault.
    for (RwInt32 i = 0; i < count; i++) {
        const RpTriangle &t = out[i];
        if (t.vertIndex[0] >= numVertices || t.vertIndex[1] >= numVertices || t.vertIndex[2] >= numVertices) {
            RwStreamError("triangle %d refers to a vertex beyond %d", (int)i, (int)numVertices);
            break;
        }
    }
    return FALSE;
}

// The caller gets the one reference. No meshes are built here: fill the triangles, then call
// RpGeometryBuildMeshes, or lock the polygons and unlock.
RpGeometry *RpGeometryCreate(RwInt32 numVerts, RwInt32 numTriangles, RwUInt32 format)
{
    if (numVerts < 0 || numVerts > rpGEOMETRYMAXVERTICES || numTriangles < 0)
        return nullptr;
    RpGeometry *g = (RpGeometry *)RwCalloc(1, sizeof(RpGeometry));
    if (!g)
        return nullptr;
    g->refCount = 1;
    g->numVertices = numVerts;
    g->numTriangles = numTriangles;
    g->numMorphTargets = 1;
    g->numTexCoordSets = KitFormatTexCoordSets(format);
    g->flags = KitFormatKeptFlags(format, g->numTexCoordSets);
    g->surfaceProps = {1.0f, 1.0f, 1.0f};
    // The set count is tested first because AllocateArrays would otherwise write past the end of
    // texCoords.
    RwBool ok = g->numTexCoordSets <= rwMAXTEXTURECOORDS && AllocateArrays(g, FALSE, TRUE);
    if (ok) {
        g->morphTarget[0].parentGeom = g;
        g->morphTarget[0].verts = (RwV3d *)Array((size_t)numVerts, sizeof(RwV3d), TRUE, &ok);
        if (format & rpGEOMETRYNORMALS)
            g->morphTarget[0].normals = (RwV3d *)Array((size_t)numVerts, sizeof(RwV3d), TRUE, &ok);
    }
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

RpGeometry *RpGeometryCreateSpace(RwReal radius)
{
    RpGeometry *g = RpGeometryCreate(0, 0, 0);
    if (g)
        g->morphTarget[0].boundingSphere = {{0.0f, 0.0f, 0.0f}, radius};
    return g;
}

// Returns TRUE both when references remain and when the geometry is freed. RpGeometryCreate and
// the reader also use it to clean up half-built geometries, whose single reference makes this call
// free them at once.
RwBool RpGeometryDestroy(RpGeometry *g)
{
    if (!g)
        return FALSE;
    if (--g->refCount > 0)
        return TRUE;
    KitRenderCacheRelease(&g->renderCache);
    RwFree(g->preLitLum);
    // Goes over every slot, not numTexCoordSets, which may be larger than the array when
    // RpGeometryCreate refuses a format.
    for (RwInt32 i = 0; i < rwMAXTEXTURECOORDS; i++)
        RwFree(g->texCoords[i]);
    RwFree(g->triangles);
    // numMorphTargets is set before the records are allocated, so the pointer is tested too.
    for (RwInt32 i = 0; g->morphTarget && i < g->numMorphTargets; i++) {
        RwFree(g->morphTarget[i].verts);
        RwFree(g->morphTarget[i].normals);
    }
    RwFree(g->morphTarget);
    KitMaterialListDeinitialise(&g->matList);
    KitMeshDestroy(g->mesh);
    RpSkinDestroy(g->skin);
    RwFree(g->interpolators);
    RpCollisionTreeDestroy(g->collision);
    KitNativeDataDestroy(g->native);
    RwFree(g);
    return TRUE;
}

// Each call must be matched by one more RpGeometryDestroy.
RpGeometry *RpGeometryAddRef(RpGeometry *g)
{
    g->refCount++;
    return g;
}

// The old meshes go first, so after a failed build the geometry has none. Null then reports the
// failure, but the geometry still belongs to the caller.
RpGeometry *RpGeometryBuildMeshes(RpGeometry *g)
{
    KitMeshDestroy(g->mesh);
    g->mesh = KitMeshBuild(g->triangles, g->triangles ? g->numTriangles : 0, 0, &g->matList, g->flags & rpGEOMETRYTRISTRIP);
    return g->mesh ? g : nullptr;
}

// Bits add up over several locks, and neither this nor RpGeometryUnlock clears them.
RpGeometry *RpGeometryLock(RpGeometry *g, RwInt32 lockMode)
{
    if (!g)
        return nullptr;
    g->lockedSinceLastInst |= lockMode;
    return g;
}

RpGeometry *RpGeometryUnlock(RpGeometry *g)
{
    if (!g)
        return nullptr;
    // The test is on the accumulated bits, so while the polygon bit stays set, unlocking after a
    // vertex-only lock rebuilds the meshes as well.
    if ((g->lockedSinceLastInst & rpGEOMETRYLOCKPOLYGONS) && !(g->flags & rpGEOMETRYNATIVE))
        RpGeometryBuildMeshes(g);
    return g;
}

RwUInt32 RpGeometryGetFlags(const RpGeometry *g) { return g->flags; }

// Replaces the whole flag word and nothing else. Arrays, set count and meshes stay as they were,
// so a changed rpGEOMETRYTRISTRIP shows only after the meshes are rebuilt.
RpGeometry *RpGeometrySetFlags(RpGeometry *g, RwUInt32 flags)
{
    g->flags = flags;
    return g;
}

// Returns the geometry even when a callback ended the walk early.
RpGeometry *RpGeometryForAllMaterials(RpGeometry *g, RpMaterialCallBack callback, void *data)
{
    if (!g)
        return nullptr;
    KitMaterialListForAll(&g->matList, callback, data);
    return g;
}

// Copied to and from the stream as raw bytes, so field order and sizes are the stored layout: four
// 4-byte words and three floats.
struct GeometryHeader {
    RwUInt32 format;
    RwInt32 numTriangles;
    RwInt32 numVertices;
    RwInt32 numMorphTargets;
    RwSurfaceProperties surfaceProps;
};
static_assert(sizeof(GeometryHeader) == 28, "geometry Struct starts with 28 bytes");

struct MorphTargetHeader {
    RwSphere boundingSphere;
    RwInt32 hasVerts;
    RwInt32 hasNormals;
};
static_assert(sizeof(MorphTargetHeader) == 24, "morph target record is 24 bytes");

static RwBool ReadBulk(RwStream *stream, void *dst, size_t bytes, const char *what)
{
    return KitStreamReadExact(stream, dst, bytes, what);
}

// Reads the Geometry Struct; the stream is bounded by the Struct body.
// The least and greatest material index of the triangles come back to be
// checked once the material list is read.
static RpGeometry *ReadGeometryStruct(RwStream *stream, RwInt32 *lowMaterial, RwInt32 *highMaterial)
{
    GeometryHeader h;
    if (!ReadBulk(stream, &h, sizeof(h), "geometry"))
        return nullptr;
    RwBool native = (h.format & rpGEOMETRYNATIVE) != 0;
    RwInt32 sets = KitFormatTexCoordSets(h.format);
    // Refused before anything is allocated; the counts size the arrays and the set count indexes
    // texCoords.
    if (h.numVertices < 0 || h.numVertices > rpGEOMETRYMAXVERTICES || h.numTriangles < 0 || h.numMorphTargets < 1 ||
        sets > rwMAXTEXTURECOORDS) {
        RwStreamError("geometry: %d vertices, %d triangles, %d morph targets, %d texture sets refused",
                      (int)h.numVertices, (int)h.numTriangles, (int)h.numMorphTargets, (int)sets);
        return nullptr;
    }
    // Worked out in 64 bits so that no product wraps. For 100 vertices with prelit colours and one
    // texture set, 50 triangles and one morph target, the Struct must still hold 400 + 800 + 400 +
    // 24 = 1624 bytes. Positions and normals are left out, since each target's record tells
    // whether it has them.
    uint64_t v = (uint64_t)h.numVertices, arrays = 0;
    if (!native && v > 0)
        arrays = ((h.format & rpGEOMETRYPRELIT) ? 4 * v : 0) + 8 * v * sets + 8 * (uint64_t)h.numTriangles;
    if (arrays + 24 * (uint64_t)h.numMorphTargets > KitStreamRemaining(stream)) {
        RwStreamError("geometry: arrays of %d vertices and %d triangles overrun the Struct", (int)h.numVertices,
                      (int)h.numTriangles);
        return nullptr;
    }
    RpGeometry *g = (RpGeometry *)RwCalloc(1, sizeof(RpGeometry));
    if (!g)
        return nullptr;
    g->refCount = 1;
    g->numVertices = h.numVertices;
    g->numTriangles = h.numTriangles;
    g->numMorphTargets = h.numMorphTargets;
    g->numTexCoordSets = sets;
    g->flags = KitFormatKeptFlags(h.format, sets);
    g->surfaceProps = h.surfaceProps;
    // With no vertices the call is made as for a native geometry, so triangles stays null even if
    // numTriangles is not zero. Later code therefore tests the pointer as well as the count.
    RwBool ok = AllocateArrays(g, native || v == 0, FALSE);
    // The reads must keep the stored order: colours, texture sets, triangles, then the morph
    // targets.
    if (ok && !native && v > 0) {
        if (g->preLitLum)
            ok = ReadBulk(stream, g->preLitLum, 4 * v, "geometry prelit colours");
        for (RwInt32 i = 0; ok && i < sets; i++)
            ok = ReadBulk(stream, g->texCoords[i], 8 * v, "geometry texture coordinates");
        ok = ok && KitReadTriangles(stream, g->triangles, g->numTriangles, h.numVertices, kitTRIANGLESGEOMETRY,
                                    lowMaterial, highMaterial);
    }
    for (RwInt32 i = 0; ok && i < g->numMorphTargets; i++) {
        MorphTargetHeader m;
        RpMorphTarget *target = &g->morphTarget[i];
        target->parentGeom = g;
        ok = ReadBulk(stream, &m, sizeof(m), "morph target");
        if (!ok)
            break;
        target->boundingSphere = m.boundingSphere;
        // The two flags are per target, so one target may have normals and the next none.
        if (m.hasVerts && v) {
            ok = (target->verts = (RwV3d *)Array(v, sizeof(RwV3d), FALSE, &ok)) &&
                 ReadBulk(stream, target->verts, 12 * v, "morph target positions");
        }
        if (ok && m.hasNormals && v) {
            ok = (target->normals = (RwV3d *)Array(v, sizeof(RwV3d), FALSE, &ok)) &&
                 ReadBulk(stream, target->normals, 12 * v, "morph target normals");
        }
    }
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

// The order is fixed: Struct, material list, extensions, then meshes if still needed. On any
// failure the geometry is destroyed and null returned, and the stream is left through
// KitStreamLeave either way.
RpGeometry *RpGeometryStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RpGeometry *g = nullptr;
    RwInt32 lowMaterial = 0, highMaterial = 0;
    if (RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr)) {
        size_t inner = KitStreamEnter(stream);
        g = ReadGeometryStruct(stream, &lowMaterial, &highMaterial);
        KitStreamLeave(stream, inner, g != nullptr);
    } else {
        RwStreamError("geometry: no Struct chunk");
    }
    RwBool ok = g && KitMaterialListStreamRead(stream, &g->matList);
    // With 3 materials, indices -1 to 2 pass. Without a triangle array the range is still 0 to 0,
    // which an empty list would wrongly fail, hence the test of the pointer.
    if (ok && g->triangles && g->numTriangles && (lowMaterial < -1 || highMaterial >= g->matList.numMaterials)) {
        RwStreamError("geometry: triangle materials %d to %d, %d in the list", (int)lowMaterial, (int)highMaterial,
                      (int)g->matList.numMaterials);
        ok = FALSE;
    }
    ok = ok && KitStreamReadExtension(stream, kitOWNERGEOMETRY, g);
    // Meshes are built from the triangles only when reading the extensions left none.
    if (ok && !g->mesh && !(g->flags & rpGEOMETRYNATIVE))
        ok = RpGeometryBuildMeshes(g) != nullptr;
    if (!ok && g) {
        RpGeometryDestroy(g);
        g = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return g;
}

// Nothing to write is a success, but a null array with a size is a failure. A prelit flag without
// colours thus fails the write instead of giving a short Struct.
static RwBool WriteArray(RwStream *stream, const void *data, size_t bytes)
{
    return !bytes || (data && RwStreamWrite(stream, data, (RwUInt32)bytes));
}

// Returns null on failure; what was written by then stays in the stream, with its chunks not
// ended.
const RpGeometry *RpGeometryStreamWrite(const RpGeometry *g, RwStream *stream)
{
    if (!g || !stream)
        return nullptr;
    RwBool native = (g->flags & rpGEOMETRYNATIVE) != 0;
    size_t v = (size_t)g->numVertices;
    // Puts the set count back into bits 16 to 23, where KitFormatTexCoordSets looks for it: flags
    // 0x80 with two sets are written as 0x00020080.
    GeometryHeader h = {(g->flags & 0xFF00FFFFu) | ((RwUInt32)g->numTexCoordSets << 16), g->numTriangles,
                        g->numVertices, g->numMorphTargets, g->surfaceProps};
    size_t chunk = KitStreamBeginChunk(stream, rwID_GEOMETRY);
    size_t body = KitStreamBeginChunk(stream, rwID_STRUCT);
    RwBool ok = RwStreamWrite(stream, &h, sizeof(h)) != nullptr;
    if (ok && !native && v > 0) {
        if (g->flags & rpGEOMETRYPRELIT)
            ok = WriteArray(stream, g->preLitLum, 4 * v);
        for (RwInt32 i = 0; ok && i < g->numTexCoordSets; i++)
            ok = WriteArray(stream, g->texCoords[i], 8 * v);
        for (RwInt32 i = 0; ok && i < g->numTriangles; i++) {
            const RpTriangle &t = g->triangles[i];
            // The reverse of the reader's shuffle: vertices 4, 5, 6 with material 1 are stored as
            // 5, 4, 1, 6.
            RwUInt16 out[4] = {t.vertIndex[1], t.vertIndex[0], (RwUInt16)t.matIndex, t.vertIndex[2]};
            ok = RwStreamWrite(stream, out, sizeof(out)) != nullptr;
        }
    }
    for (RwInt32 i = 0; ok && i < g->numMorphTargets; i++) {
        const RpMorphTarget &target = g->morphTarget[i];
        // The flags come from the pointers and the vertex count, so they announce exactly the
        // arrays that follow.
        MorphTargetHeader m = {target.boundingSphere, target.verts && v, target.normals && v};
        ok = RwStreamWrite(stream, &m, sizeof(m)) && (!m.hasVerts || WriteArray(stream, target.verts, 12 * v)) &&
             (!m.hasNormals || WriteArray(stream, target.normals, 12 * v));
    }
    // The Struct must end before the material list starts, while the outer chunk ends last so that
    // it encloses the list and the extensions.
    ok = ok && KitStreamEndChunk(stream, body) && KitMaterialListStreamWrite(&g->matList, stream) &&
         KitStreamWriteExtension(stream, kitOWNERGEOMETRY, g) && KitStreamEndChunk(stream, chunk);
    return ok ? g : nullptr;
}
