// kitlod.h -- level-of-detail atomics: up to ten geometries, one slot holding
// the atomic's own, chosen by distance along the view direction, with the
// atomic's plug-in block.
#ifndef KITLOD_H
#define KITLOD_H

#include "kitstream.h"

struct RpAtomic;
struct RpGeometry;

enum { rpLODPLUGINID = 0x112, rpLODATOMICMAXLOD = 10 };

struct RpLODAtomic {
    RwReal range;            // -1 when unset
    RwReal indexScale;       // level = distance x indexScale, clamped to 0..9
    RwInt32 ownSlot;         // the slot holding the atomic's own geometry
    RpGeometry *geometries[rpLODATOMICMAXLOD];   // one reference each, null where absent
};

// Makes the atomic a level-of-detail atomic whose own geometry sits in ownSlot.
RpAtomic *RpLODAtomicCreate(RpAtomic *atomic, RwInt32 ownSlot, RwReal indexScale);
void RpLODAtomicDestroy(RpLODAtomic *lod);
// Puts a geometry (a reference is taken) into a slot; null empties it.
RpAtomic *RpLODAtomicSetGeometry(RpAtomic *atomic, RwInt32 slot, RpGeometry *geometry);
// The level for a distance along the camera's view direction.
RwInt32 RpLODAtomicSelectLevel(const RpAtomic *atomic, RwReal distance);
// The geometry drawn at a level: that slot's, else the atomic's own.
RpGeometry *RpLODAtomicGetLevelGeometry(const RpAtomic *atomic, RwInt32 level);

RwBool KitLODAtomicRead(RwStream *stream, RwUInt32 length, void *atomic);
RwBool KitLODAtomicWrite(RwStream *stream, const void *atomic);

#endif
