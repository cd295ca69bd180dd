// kitintersect.h -- collision queries: the triangles of a world (or of one
// atomic's geometry) that a line or a sphere touches, handed one by
// one to a callback in a fixed order, with the exact test's distance.
#ifndef KITINTERSECT_H
#define KITINTERSECT_H

#include "kitclump.h"
#include "kitworld.h"

enum RpIntersectType {
    rpINTERSECTNONE = 0,
    rpINTERSECTLINE = 1,     // the segment from start to end
    rpINTERSECTSPHERE = 3,
};

struct RwLine {
    RwV3d start, end;
};

union RpIntersectData {
    RwLine line;
    RwSphere sphere;
};

struct RpIntersection {
    RpIntersectData t;
    RwInt32 type;            // RpIntersectType
};

// A triangle met by a query. The normal is unit((v1 - v0) x (v2 - v0)) with
// vertices[0..2] = v0, v1, v2 in the triangle's own order; point is v0; index
// is the triangle's number in its sector (or geometry). For a world the
// vertices point into the sector's vertex array; for an atomic they point at
// the vertices placed in the world, valid during the callback only.
struct RpCollisionTriangle {
    RwV3d normal;
    RwV3d point;
    RwInt32 index;
    RwV3d *vertices[3];
};

// Distances: for a line the fraction 0..1 along it where it meets the
// triangle's plane; for a sphere the distance from its centre to the nearest
// point of the triangle over the radius (0..1). Both sides of a triangle
// count, and so do its edges. A callback returning null stops the query.
typedef RpCollisionTriangle *(*RpIntersectionCallBackWorldTriangle)(RpIntersection *intersection,
                                                                    RpWorldSector *sector,
                                                                    RpCollisionTriangle *triangle, RwReal distance,
                                                                    void *data);
typedef RpCollisionTriangle *(*RpIntersectionCallBackGeometryTriangle)(RpIntersection *intersection,
                                                                       RpCollisionTriangle *triangle,
                                                                       RwReal distance, void *data);

// Walks the plane-sector tree by the primitive's box (left before right), and
// in each sector reached the triangles its collision tree gives for that box
// (all of them, in order, without a tree). The sector's material of a
// triangle is matList.materials[sector->matListWindowBase + matIndex].
// Null for a bad argument or an unknown type; the world otherwise.
RpWorld *RpCollisionWorldForAllIntersections(RpWorld *world, RpIntersection *intersection,
                                             RpIntersectionCallBackWorldTriangle callback, void *data);
// The same for the triangles of the atomic's geometry (its first morph
// target) placed by the atomic's frame; through the geometry's collision tree
// when it has one.
RpAtomic *RpAtomicForAllIntersections(RpAtomic *atomic, RpIntersection *intersection,
                                      RpIntersectionCallBackGeometryTriangle callback, void *data);

#endif
