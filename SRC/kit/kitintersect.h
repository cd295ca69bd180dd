// kitintersect.h -- collision queries against a world's triangles: a sphere
// (or a line segment) walked down the plane-sector tree, each sector's
// triangles taken from its collision tree (all of them without one), and
// every triangle the primitive touches handed to a callback in a fixed order
// (sectors in tree order, left first; triangles in collision-tree order).
#ifndef KITINTERSECT_H
#define KITINTERSECT_H

#include "kitworld.h"

enum RpIntersectType { rpINTERSECTNONE = 0, rpINTERSECTLINE = 1, rpINTERSECTSPHERE = 4 };

struct RpLine {
    RwV3d start, end;
};

struct RpIntersection {
    RwInt32 type;            // RpIntersectType
    union {
        RpLine line;
        RwSphere sphere;
    } t;
};

// A touched triangle: its unit normal unit((v1 - v0) x (v2 - v0)), the point
// of it nearest the primitive, its index in the sector and its vertices.
struct RpCollisionTriangle {
    RwV3d normal;
    RwV3d point;
    RwInt32 index;
    RwV3d *vertices[3];
};

// distance: for a sphere the centre's distance from the triangle over the
// radius (0..1); for a line the fraction along it. Returning null stops the walk.
typedef RpCollisionTriangle *(*RpIntersectionCallBackWorldTriangle)(RpIntersection *intersection,
                                                                    RpWorldSector *sector,
                                                                    RpCollisionTriangle *triangle,
                                                                    RwReal distance, void *data);
RpWorld *RpCollisionWorldForAllIntersections(RpWorld *world, RpIntersection *intersection,
                                             RpIntersectionCallBackWorldTriangle callback, void *data);

#endif
