// kitmorph.h -- morph interpolators on geometries: blends from one morph
// target to another over a time, chained by the index of the next one, with
// the geometry's plug-in block.
#ifndef KITMORPH_H
#define KITMORPH_H

#include "kitstream.h"

struct RpGeometry;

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

RwBool KitMorphGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitMorphGeometryWrite(RwStream *stream, const void *geometry);

#endif
