// kitmorph.h -- morph interpolators on geometries: blends from one morph
// target to another over a time, chained by the index of the next one, with
// the geometry's plug-in block.
#ifndef KITMORPH_H
#define KITMORPH_H

#include "kitstream.h"

struct RpGeometry;
struct RpAtomic;

enum { rpMORPHPLUGINID = 0x105 };

struct RpMorphInterpolator {
    RwInt32 flags;
    RwInt16 startMorphTarget;   // below the geometry's morph target count
    RwInt16 endMorphTarget;
    RwReal time;                // seconds from start to end
    RwInt32 next;               // index of the next interpolator (below the count)
};

// Gives the geometry count interpolators (zeroed, each running 0 to 0 and
// chained to itself); 0 removes them.
RpGeometry *RpMorphGeometryCreateInterpolators(RpGeometry *geometry, RwInt32 count);
// Sets interpolator index; the targets and next must be in range. Returns the geometry or null.
RpGeometry *RpMorphGeometrySetInterpolator(RpGeometry *geometry, RwInt32 index, RwInt32 startTarget,
                                           RwInt32 endTarget, RwReal time, RwInt32 next);

// An atomic's place in its geometry's interpolators (kept on the atomic, so
// atomics sharing a geometry morph on their own).
struct RpMorphAtomicState {
    RwInt32 currentInterpolator;
    RwReal time;             // seconds into the current interpolator
};

// Start the interpolator at time 0; null for an index out of range.
RpAtomic *RpMorphAtomicSetCurrentInterpolator(RpAtomic *atomic, RwInt32 index);
RwInt32 RpMorphAtomicGetCurrentInterpolator(const RpAtomic *atomic);
// The time into the current interpolator, clamped to 0..its time.
RpAtomic *RpMorphAtomicSetTime(RpAtomic *atomic, RwReal time);
RwReal RpMorphAtomicGetTime(const RpAtomic *atomic);
// Moves the time on; past the end of an interpolator the time carries into
// the next one (as many as it spans; whole loops are dropped). A negative
// total stops at 0. Null when the geometry has no interpolators.
RpAtomic *RpMorphAtomicAddTime(RpAtomic *atomic, RwReal delta);
// The targets being blended and how far from start (0) to end (1).
RwBool RpMorphAtomicGetBlend(const RpAtomic *atomic, RwInt32 *startTarget, RwInt32 *endTarget, RwReal *alpha);

RwBool KitMorphGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitMorphGeometryWrite(RwStream *stream, const void *geometry);

#endif
