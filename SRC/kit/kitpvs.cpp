// kitpvs.cpp -- visibility maps of world sectors and their blocks.
#include "kitpvs.h"
#include "kitworld.h"

#include <string.h>

// Keeps bit maps of which atomic sectors can be seen from a given one, and answers visibility
// questions from them. Maps come either from RpPVSWorldCreateMaps, which starts them empty for
// RpPVSSetVisible to fill, or from sector blocks in a stream. For drawing, RpPVSHook comes first
// and then RpPVSSetViewPosition, which walks the plane tree once and stores the sector found in
// the world, so the test for a sector is only a bit lookup. A sector owns its RpPVS, and
// installing a new one frees the old.
static RpPVS *PVSCreate(RwInt32 sectorID, RwInt32 mapLength)
{
    RpPVS *pvs = (RpPVS *)RwCalloc(1, sizeof(RpPVS));
    if (!pvs)
        return nullptr;
    pvs->sectorID = sectorID;
    pvs->mapLength = mapLength;
    // A zero length leaves map null; the lookups compare the byte index with mapLength first, so
    // they never touch it.
    if (mapLength && !(pvs->map = (RwUInt8 *)RwCalloc((size_t)mapLength, 1))) {
        RwFree(pvs);
        return nullptr;
    }
    return pvs;
}

void RpPVSDestroy(RpPVS *pvs)
{
    if (!pvs)
        return;
    RwFree(pvs->map);
    RwFree(pvs);
}

RpWorld *RpPVSWorldCreateMaps(RpWorld *world)
{
    if (!world)
        return nullptr;
    // One bit a sector, rounded up to whole bytes: 9 sectors need (9 + 7) / 8 = 2.
    RwInt32 bytes = (world->numAtomicSectors + 7) / 8;
    for (RwInt32 i = 0; i < world->numAtomicSectors; i++) {
        // The map starts zeroed, so a sector is not even marked visible from itself until
        // RpPVSSetVisible says so.
        RpPVS *pvs = PVSCreate(i, bytes);
        if (!pvs)
            return nullptr;
        RpPVSDestroy(world->atomicSectors[i].pvs);
        world->atomicSectors[i].pvs = pvs;
    }
    world->pvsFlag = 1;
    return world;
}

RwBool RpPVSSetVisible(RpWorldSector *from, const RpWorldSector *to, RwBool visible)
{
    if (!from || !from->pvs || !to || !to->pvs)
        return FALSE;
    // The bit lies in from's map under to's id, so the relation is one-way; the reverse needs a
    // second call. Id 10 is byte 1, bit 2.
    RwInt32 k = to->pvs->sectorID;
    if (k < 0 || (k >> 3) >= from->pvs->mapLength)
        return FALSE;
    if (visible)
        from->pvs->map[k >> 3] |= (RwUInt8)(1 << (k & 7));
    else
        from->pvs->map[k >> 3] &= (RwUInt8) ~(1 << (k & 7));
    return TRUE;
}

RwBool RpPVSQuery(const RpWorld *world) { return world && world->pvsFlag != 0; }

RwBool RpPVSWorldSectorVisible(const RpWorldSector *from, const RpWorldSector *to)
{
    // Without a map on either side nothing is known, so the sector counts as visible rather than
    // being dropped from drawing.
    if (!from || !from->pvs || !to || !to->pvs)
        return TRUE;
    RwInt32 k = to->pvs->sectorID;
    if (k < 0 || (k >> 3) >= from->pvs->mapLength)
        return FALSE;
    return (from->pvs->map[k >> 3] >> (k & 7)) & 1;
}

RwBool KitPVSWorldRead(RwStream *stream, RwUInt32, void *object)
{
    RpWorld *world = (RpWorld *)object;
    RwInt32 w[2];
    if (!KitStreamReadExact(stream, w, sizeof(w), "visibility"))
        return FALSE;
    // The second word is read only to consume the block; KitPVSWorldWrite puts 0 there.
    world->pvsFlag = w[0];
    return TRUE;
}

RwBool KitPVSWorldWrite(RwStream *stream, const void *object)
{
    const RpWorld *world = (const RpWorld *)object;
    if (!world->pvsFlag)
        return TRUE;
    RwInt32 w[2] = {world->pvsFlag, 0};
    size_t chunk = KitStreamBeginChunk(stream, rpPVSPLUGINID);
    return RwStreamWrite(stream, w, sizeof(w)) && KitStreamEndChunk(stream, chunk);
}

RwBool KitPVSSectorRead(RwStream *stream, RwUInt32, void *object)
{
    RpWorldSector *sector = (RpWorldSector *)object;
    RwInt32 w[3];
    if (!KitStreamReadExact(stream, w, sizeof(w), "sector visibility"))
        return FALSE;
    // A sector not yet tied to a world gives 0 here, which refuses every id, so the world must be
    // set before its sector blocks are read.
    RwInt32 numSectors = sector->world ? sector->world->numAtomicSectors : 0;
    // The length is checked against the stream before PVSCreate allocates it. It need not match
    // the sector count, since lookups treat ids beyond a short map as not visible.
    if (w[0] < 0 || w[0] >= numSectors || w[1] < 0 || !KitStreamFits(stream, (uint64_t)w[1], 1, "visibility map")) {
        RwStreamError("sector visibility: id %d of %d sectors with a map of %d bytes refused", (int)w[0],
                      (int)numSectors, (int)w[1]);
        return FALSE;
    }
    RpPVS *pvs = PVSCreate(w[0], w[1]);
    if (!pvs || (w[1] && !KitStreamReadExact(stream, pvs->map, (size_t)w[1], "visibility map"))) {
        RpPVSDestroy(pvs);
        return FALSE;
    }
    pvs->reserved = w[2];
    // The old map goes only after the new one has been read whole, so a failed read leaves the
    // sector as it was.
    RpPVSDestroy(sector->pvs);
    sector->pvs = pvs;
    return TRUE;
}

RwBool KitPVSSectorWrite(RwStream *stream, const void *object)
{
    const RpPVS *pvs = ((const RpWorldSector *)object)->pvs;
    if (!pvs)
        return TRUE;
    RwInt32 w[3] = {pvs->sectorID, pvs->mapLength, pvs->reserved};
    size_t chunk = KitStreamBeginChunk(stream, rpPVSPLUGINID);
    return RwStreamWrite(stream, w, sizeof(w)) && (!pvs->mapLength || RwStreamWrite(stream, pvs->map, (RwUInt32)pvs->mapLength)) &&
           KitStreamEndChunk(stream, chunk);
}

static RwBool InBox(const RwBBox *b, const RwV3d *p)
{
    return p->x >= b->inf.x && p->x <= b->sup.x && p->y >= b->inf.y && p->y <= b->sup.y && p->z >= b->inf.z &&
           p->z <= b->sup.z;
}

RpWorldSector *KitWorldSectorAt(const RpWorld *world, const RwV3d *position)
{
    if (!world || !position || !InBox(&world->boundingBox, position))
        return nullptr;
    const RpSector *s = world->rootSector;
    // a tree the readers accept has fewer levels than it has sectors
    for (RwInt32 steps = 0; s && s->type != rpSECTORATOMIC && steps <= world->numPlaneSectors; steps++) {
        const RpPlaneSector *plane = (const RpPlaneSector *)s;
        if (plane->type != 0 && plane->type != 4 && plane->type != 8)
            return nullptr;
        // Types 0, 4 and 8 split on x, y and z. A point exactly on the plane goes right: with
        // value 10, x = 10 takes rightSubTree.
        RwReal c = plane->type == 0 ? position->x : plane->type == 4 ? position->y : position->z;
        s = c < plane->value ? plane->leftSubTree : plane->rightSubTree;
    }
    if (!s || s->type != rpSECTORATOMIC)
        return nullptr;
    RpWorldSector *sector = (RpWorldSector *)s;
    // The planes only narrow the point down to a leaf; the leaf's own box, edges included, decides
    // whether it really lies inside.
    return InBox(&sector->boundingBox, position) ? sector : nullptr;
}

RpWorld *RpPVSHook(RpWorld *world)
{
    if (!world)
        return nullptr;
    world->pvsHooked = 1;
    // A view sector from an earlier hooking is forgotten, so until RpPVSSetViewPosition is called
    // a world with maps reports all its sectors as not visible.
    world->pvsViewSector = nullptr;
    return world;
}

RpWorld *RpPVSUnhook(RpWorld *world)
{
    if (!world)
        return nullptr;
    world->pvsHooked = 0;
    world->pvsViewSector = nullptr;
    return world;
}

RwBool RpPVSHooked(const RpWorld *world) { return world && world->pvsHooked; }

RpWorld *RpPVSSetViewPosition(RpWorld *world, const RwV3d *position)
{
    if (!world || !position)
        return nullptr;
    // The result is kept until the next call, so this must be repeated when the viewpoint moves. A
    // position in no sector stores null and still returns the world.
    world->pvsViewSector = KitWorldSectorAt(world, position);
    return world;
}

RwBool RpPVSWorldSectorVisible(const RpWorldSector *sector)
{
    const RpWorld *world = sector ? sector->world : nullptr;
    if (!world || !world->pvsHooked || !world->pvsFlag)
        return TRUE;
    return world->pvsViewSector && RpPVSWorldSectorVisible(world->pvsViewSector, sector);
}
