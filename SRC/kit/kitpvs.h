// kitpvs.h -- potentially visible sets: a world's visibility flag and each
// sector's id and bit map of the sectors visible from it, with the blocks of
// worlds and sectors.
#ifndef KITPVS_H
#define KITPVS_H

#include "kitstream.h"

struct RpWorld;
struct RpWorldSector;

enum { rpPVSPLUGINID = 0x12A };

struct RpPVS {
    RwInt32 sectorID;        // this sector's bit in every map
    RwInt32 mapLength;       // bytes of map
    RwInt32 reserved;
    RwUInt8 *map;            // bit k (byte k >> 3, bit k & 7): sector k is visible
};

// Gives every sector of the world an empty map wide enough for all sectors
// (ids in storage order) and sets the world's visibility flag.
RpWorld *RpPVSWorldCreateMaps(RpWorld *world);
void RpPVSDestroy(RpPVS *pvs);
// Marks sector to as visible from sector from (or not).
RwBool RpPVSSetVisible(RpWorldSector *from, const RpWorldSector *to, RwBool visible);
// The world's visibility flag: non-zero when its sectors carry maps.
RwBool RpPVSQuery(const RpWorld *world);
// Whether to can be seen from from: 1 when from has no map, else its bit
// (0 for an id outside the map).
RwBool RpPVSWorldSectorVisible(const RpWorldSector *from, const RpWorldSector *to);

// Hooking puts the world's visibility maps in force for drawing: after the
// view position is set, RpWorldRender draws only the sectors visible from the
// sector holding it. Unhooking (or a world without maps) draws them all.
RpWorld *RpPVSHook(RpWorld *world);
RpWorld *RpPVSUnhook(RpWorld *world);
RwBool RpPVSHooked(const RpWorld *world);
// Finds the sector the position lies in (by the plane tree; none when it lies
// outside the world's box or its sector's box).
RpWorld *RpPVSSetViewPosition(RpWorld *world, const RwV3d *position);
// While hooked: whether the sector is visible from the view position's sector
// (0 for every sector when the position lies in none). Unhooked: 1.
RwBool RpPVSWorldSectorVisible(const RpWorldSector *sector);
// The atomic sector holding a point, or null.
RpWorldSector *KitWorldSectorAt(const RpWorld *world, const RwV3d *position);

RwBool KitPVSWorldRead(RwStream *stream, RwUInt32 length, void *world);
RwBool KitPVSWorldWrite(RwStream *stream, const void *world);
RwBool KitPVSSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitPVSSectorWrite(RwStream *stream, const void *sector);

#endif
