// kitpvs.h -- potentially visible sets: a world's visibility flag and each
// sector's id and bit map of the sectors visible from it, with the blocks of
// worlds and sectors; and the view position's sector, from which a hooked
// world answers which sectors are visible.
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

// While a world is hooked, RpPVSWorldSectorVisible(sector) answers from the
// sector holding the view position: the sector's bit in that sector's map (1
// when it has none), and 0 for every sector when the position lay outside the
// world's box. An unhooked world's sectors are all visible.
RpWorld *RpPVSHook(RpWorld *world);
RpWorld *RpPVSUnhook(RpWorld *world);
// Finds the sector holding the position by the plane-sector tree; returns the
// world, or null when the position is outside the world's box.
RpWorld *RpPVSSetViewPosition(RpWorld *world, const RwV3d *position);
RwBool RpPVSWorldSectorVisible(const RpWorldSector *sector);
// The atomic sector whose part of space holds the point, or null outside the world's box.
RpWorldSector *KitWorldSectorAtPoint(const RpWorld *world, const RwV3d *point);

RwBool KitPVSWorldRead(RwStream *stream, RwUInt32 length, void *world);
RwBool KitPVSWorldWrite(RwStream *stream, const void *world);
RwBool KitPVSSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitPVSSectorWrite(RwStream *stream, const void *sector);

#endif
