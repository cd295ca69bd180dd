// kitlod.cpp -- level-of-detail atomics and their atomic block.
#include "kitlod.h"
#include "kitclump.h"

// Keeps a table of geometries for an atomic, picks one by distance, and reads and writes the table
// as a chunk in the atomic's stream. RpLODAtomicCreate makes the block, with the atomic's own
// geometry in ownSlot, and must come before the other slots are filled. The block holds a
// reference on each geometry in its table and gives them back in RpLODAtomicDestroy. Selecting a
// level and fetching its geometry are separate steps, and an empty slot falls back to the atomic's
// geometry.
RpAtomic *RpLODAtomicCreate(RpAtomic *atomic, RwInt32 ownSlot, RwReal indexScale)
{
    if (!atomic || ownSlot < 0 || ownSlot >= rpLODATOMICMAXLOD)
        return nullptr;
    RpLODAtomic *lod = (RpLODAtomic *)RwCalloc(1, sizeof(RpLODAtomic));
    if (!lod)
        return nullptr;
    lod->range = -1.0f;
    lod->indexScale = indexScale;
    lod->ownSlot = ownSlot;
    if (atomic->geometry)
        lod->geometries[ownSlot] = RpGeometryAddRef(atomic->geometry);
    RpLODAtomicDestroy(atomic->lod);
    atomic->lod = lod;
    return atomic;
}

void RpLODAtomicDestroy(RpLODAtomic *lod)
{
    if (!lod)
        return;
    for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; i++)
        RpGeometryDestroy(lod->geometries[i]);
    RwFree(lod);
}

RpAtomic *RpLODAtomicSetGeometry(RpAtomic *atomic, RwInt32 slot, RpGeometry *geometry)
{
    if (!atomic || !atomic->lod || slot < 0 || slot >= rpLODATOMICMAXLOD)
        return nullptr;
    // The new reference is taken before the old one is dropped; otherwise setting the same
    // geometry again could free it in between.
    if (geometry)
        RpGeometryAddRef(geometry);
    RpGeometryDestroy(atomic->lod->geometries[slot]);
    atomic->lod->geometries[slot] = geometry;
    return atomic;
}

RwInt32 RpLODAtomicSelectLevel(const RpAtomic *atomic, RwReal distance)
{
    if (!atomic || !atomic->lod)
        return 0;
    RwReal level = distance * atomic->lod->indexScale;
    // Written so that NaN also gives level 0, like zero and negative values.
    if (!(level > 0.0f))
        return 0;
    // With indexScale 0.25, distance 10 gives 2.5 and so level 2, and distance 100 gives 25, held
    // to the last slot. Clamping before the cast keeps huge values out of the integer conversion.
    return level >= rpLODATOMICMAXLOD - 1 ? rpLODATOMICMAXLOD - 1 : (RwInt32)level;
}

RpGeometry *RpLODAtomicGetLevelGeometry(const RpAtomic *atomic, RwInt32 level)
{
    if (!atomic)
        return nullptr;
    if (atomic->lod && level >= 0 && level < rpLODATOMICMAXLOD && atomic->lod->geometries[level])
        return atomic->lod->geometries[level];
    return atomic->geometry;
}

// The stream layout, so field order and sizes must stay. Reading uses only range, indexScale,
// ownSlot and slots; a slot is nonzero when it has a geometry.
struct LODStruct {
    RwInt32 installed;
    RwInt32 renderRoutine;
    RwInt32 selectRoutine;
    RwReal range;
    RwReal indexScale;
    RwInt32 ownSlot;
    RwInt32 slots[rpLODATOMICMAXLOD];
};
// Six fields of 4 bytes and ten slots make 24 + 40 = 64, so changing the number of levels breaks
// the format and stops the build here.
static_assert(sizeof(LODStruct) == 64, "level-of-detail Struct is 64 bytes");

RwBool KitLODAtomicRead(RwStream *stream, RwUInt32, void *object)
{
    RpAtomic *atomic = (RpAtomic *)object;
    LODStruct s;
    RwUInt32 length = 0;
    if (!KitStreamReadStruct(stream, &s, sizeof(s), &length, "level of detail"))
        return FALSE;
    if (length < sizeof(s) || s.ownSlot < 0 || s.ownSlot >= rpLODATOMICMAXLOD) {
        RwStreamError("level of detail: Struct of %u bytes with own slot %d refused", (unsigned)length, (int)s.ownSlot);
        return FALSE;
    }
    if (!RpLODAtomicCreate(atomic, s.ownSlot, s.indexScale))
        return FALSE;
    atomic->lod->range = s.range;
    for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; i++) {
        // The own slot has no geometry in the chunk: RpLODAtomicCreate has already filled it from
        // the atomic.
        if (!s.slots[i] || i == s.ownSlot)
            continue;
        RpGeometry *g = nullptr;
        if (RwStreamFindChunk(stream, rwID_GEOMETRY, nullptr, nullptr))
            g = RpGeometryStreamRead(stream);
        else
            RwStreamError("level of detail: geometry of slot %d missing", (int)i);
        if (!g)
            return FALSE;   // the atomic's destruction frees what was read
        // No reference is added, as the slot takes over the one that came with reading.
        atomic->lod->geometries[i] = g;
    }
    return TRUE;
}

RwBool KitLODAtomicWrite(RwStream *stream, const void *object)
{
    const RpAtomic *atomic = (const RpAtomic *)object;
    const RpLODAtomic *lod = atomic->lod;
    if (!lod)
        return TRUE;
    LODStruct s = {1, 0, 0, lod->range, lod->indexScale, lod->ownSlot, {0}};
    // The own slot is also marked when only the atomic itself has a geometry.
    for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; i++)
        s.slots[i] = lod->geometries[i] != nullptr || (i == lod->ownSlot && atomic->geometry);
    size_t chunk = KitStreamBeginChunk(stream, rpLODPLUGINID);
    RwBool ok = KitStreamWriteStruct(stream, &s, sizeof(s));
    // Geometries follow in slot order, the order reading expects. With own slot 0 and slots 0 and
    // 2 filled, only the geometry of slot 2 is written.
    for (RwInt32 i = 0; ok && i < rpLODATOMICMAXLOD; i++)
        if (s.slots[i] && i != lod->ownSlot)
            ok = RpGeometryStreamWrite(lod->geometries[i], stream) != nullptr;
    return ok && KitStreamEndChunk(stream, chunk);
}
