// kitcollision.h -- collision trees over the triangles of a geometry or a
// world sector: axis-aligned splits down to leaves that each cover a run of
// the triangle map, the query walk that visits the triangles a box may touch,
// and the plug-in block of both owners.
#ifndef KITCOLLISION_H
#define KITCOLLISION_H

#include "kitstream.h"

struct RpGeometry;
struct RpTriangle;
struct RpWorldSector;

enum { rpCOLLISIONPLUGINID = 0x11D, rpCOLTREELEAF = 1, rpCOLTREESPLIT = 2 };

// A point's coordinate on an axis given as a byte offset (0 x, 4 y, 8 z), as
// plane sectors and collision-tree splits name them.
static inline RwReal KitAxisValue(const RwV3d *v, RwInt32 axis) { return axis == 0 ? v->x : axis == 4 ? v->y : v->z; }

struct RpColTreeSplit {
    RwInt32 axis;            // byte offset of the coordinate: 0 x, 4 y, 8 z
    RwInt32 leftType, rightType;     // rpCOLTREELEAF or rpCOLTREESPLIT
    RwInt32 leftIndex, rightIndex;   // into the leaves or the splits; splits only forward
    RwReal leftValue;        // upper boundary of the left child
    RwReal rightValue;       // lower boundary of the right child
};

struct RpColTreeLeaf {
    RwInt32 numTriangles;
    RwInt32 firstTriangle;   // into the triangle map
};

struct RpCollisionTree {
    RwInt32 numLeaves;       // at least 1; numLeaves - 1 splits
    RwInt32 numTriangles;    // entries of the triangle map
    RpColTreeSplit *splits;
    RpColTreeLeaf *leaves;
    RwUInt16 *triangleMap;   // owner triangle indices
};

// A tree with one leaf covering triangles 0..numTriangles-1 in order.
RpCollisionTree *RpCollisionTreeCreateFlat(RwInt32 numTriangles);
void RpCollisionTreeDestroy(RpCollisionTree *tree);
// Checks the splits, leaves and map against the owner's triangle count: axes
// and types known, split indices forward, every node reached at most once,
// leaf runs inside the map, map entries below ownerTriangles. Logs and returns 0 when not.
RwBool RpCollisionTreeValid(const RpCollisionTree *tree, RwInt32 ownerTriangles);

// Called with each owner triangle index a box may touch; return 0 to stop.
typedef RwBool (*RpCollisionTriangleCallBack)(RwInt32 triangleIndex, void *data);
// Walks from the root: a box wholly below a split's right value goes only
// left, one wholly above its left value only right, any other box both ways.
// Returns 0 when a callback stopped the walk.
RwBool RpCollisionTreeForAllBoxTriangles(const RpCollisionTree *tree, const RwBBox *box,
                                         RpCollisionTriangleCallBack callback, void *data);

// Builds a tree over triangles: runs of at most four triangles under splits
// at the median of their centres along the widest axis.
RpCollisionTree *RpCollisionTreeBuild(const RwV3d *vertices, const RpTriangle *triangles, RwInt32 numTriangles);
RpGeometry *RpCollisionGeometryBuildData(RpGeometry *geometry);
RpWorldSector *RpCollisionWorldSectorBuildData(RpWorldSector *sector);

RwBool KitCollisionGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitCollisionGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitCollisionSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitCollisionSectorWrite(RwStream *stream, const void *sector);

#endif
