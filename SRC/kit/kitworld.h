// kitworld.h -- worlds: a material list and a tree of plane sectors whose
// leaves are atomic sectors holding the static triangles, and their World,
// Plane sector and Atomic sector chunks in streams; the cameras, lights and
// clumps a world holds.
#ifndef KITWORLD_H
#define KITWORLD_H

#include "kitgeometry.h"
#include "kitpipeline.h"
#include "kitpvs.h"

enum { rpSECTORATOMIC = -1, kitLEGACYCOLLISIONSIZE = 384 };

// Both kinds of sector begin with their type: rpSECTORATOMIC, or the plane's
// axis as the byte offset of the coordinate (0 x, 4 y, 8 z).
struct RpSector {
    RwInt32 type;
};

struct RpPlaneSector {
    RwInt32 type;
    RwReal value;
    RpSector *leftSubTree, *rightSubTree;
    RwReal leftValue;        // upper boundary of the left child
    RwReal rightValue;       // lower boundary of the right child
};

struct RpVertexNormal {
    RwInt8 x, y, z;          // component x 128
    RwUInt8 pad;
};

struct RpWorld;
struct RpLight;
struct RpClump;
struct RwCamera;

struct RpWorldSector {
    RwInt32 type;            // rpSECTORATOMIC
    RpWorld *world;
    RwInt32 matListWindowBase;
    RwInt32 numTriangles;
    RwInt32 numVertices;
    RwV3d *vertices;
    RpVertexNormal *normals;
    RwRGBA *preLitLum;
    RwTexCoords *texCoords[rwMAXTEXTURECOORDS];
    RpTriangle *triangles;   // material indices relative to the window base
    RwBBox boundingBox;
    RwUInt8 *legacyCollision;   // kitLEGACYCOLLISIONSIZE bytes, or null
    RwInt32 reserved;
    RpMeshHeader *mesh;
    // plug-in data
    RpPVS *pvs;              // visibility map, or null
    RpCollisionTree *collision;
    RwInt32 matfxEnabled;
    RpPipelineOwner pipeline;
    KitNativeData *native;
    KitRenderCache renderCache;   // the renderer's copy of the static data
};

struct RpWorld {
    RwUInt32 flags;          // format flags as kept by the reader
    RwInt32 numTexCoordSets;
    RwV3d invOrigin;
    RwSurfaceProperties surfaceProps;
    RpMaterialList matList;
    RpSector *rootSector;
    RwInt32 numTriangles, numVertices;
    RwInt32 numPlaneSectors, numAtomicSectors;
    RwInt32 colSectorSize;
    RwBBox boundingBox;
    // storage: the sectors and their arrays, each sized from the totals
    RpPlaneSector *planeSectors;
    RpWorldSector *atomicSectors;
    void *storage;
    // plug-in data
    RwInt32 pvsFlag;         // non-zero when the sectors carry visibility maps
    RpPipelineOwner pipeline;
    // what the world holds, each list oldest first
    KitWorldList lights, clumps, cameras;
    RwV3d origin;            // filled by RpWorldGetOrigin
    // drawing (kitdraw.h, kitpvs.h)
    RpWorldSector *(*renderCallBack)(RpWorldSector *sector);   // null: the kit's own
    RwInt32 pvsHooked;                   // RpPVSHook is in force
    RpWorldSector *pvsViewSector;        // the sector the PVS view position lies in, or null
};

// Makes a world whose storage holds the given numbers of sectors, vertices and
// triangles (with normals, prelit colours and texture sets per format); the
// caller then builds the tree with KitWorldTakeSector and KitWorldTakePlane.
RpWorld *KitWorldCreate(RwInt32 numPlaneSectors, RwInt32 numAtomicSectors, RwInt32 numVertices, RwInt32 numTriangles,
                        RwUInt32 format);
// The next unused sector with room for its arrays, or null when the storage is used up.
RpWorldSector *KitWorldTakeSector(RpWorld *world, RwInt32 numVertices, RwInt32 numTriangles);
RpPlaneSector *KitWorldTakePlane(RpWorld *world);
// Bounding box from the sectors and meshes for the sectors without them.
RpWorld *KitWorldFinish(RpWorld *world);
// Takes the cameras, lights and clumps out of the world (they stay alive) and destroys it.
RwBool RpWorldDestroy(RpWorld *world);

// An empty world with the given box: one atomic sector without triangles.
RpWorld *RpWorldCreate(const RwBBox *boundingBox);
// The world's origin, minus the offset stored with it.
const RwV3d *RpWorldGetOrigin(RpWorld *world);
const RwBBox *RpWorldGetBBox(const RpWorld *world);

// Membership: an object is in at most one world; adding it to another takes it
// out of the first. Removing an object the world does not hold returns null.
// Destroying a camera, light or clump takes it out of its world.
RpWorld *RpWorldAddCamera(RpWorld *world, RwCamera *camera);
RpWorld *RpWorldRemoveCamera(RpWorld *world, RwCamera *camera);
RpWorld *RpWorldAddLight(RpWorld *world, RpLight *light);
RpWorld *RpWorldRemoveLight(RpWorld *world, RpLight *light);
RpWorld *RpWorldAddClump(RpWorld *world, RpClump *clump);
RpWorld *RpWorldRemoveClump(RpWorld *world, RpClump *clump);
// Visit the lights or clumps in the order they were added; a callback
// returning null stops. The walk takes the next one before calling back, so a
// callback may remove or destroy the one it is given.
typedef RpLight *(*RpLightCallBack)(RpLight *light, void *data);
RpWorld *RpWorldForAllLights(RpWorld *world, RpLightCallBack callback, void *data);
// Visits the world's material list in order; stops when a callback returns null.
RpWorld *RpWorldForAllMaterials(RpWorld *world, RpMaterialCallBack callback, void *data);
RpWorld *RpWorldForAllClumps(RpWorld *world, RpClump *(*callback)(RpClump *clump, void *data), void *data);

// Reads after the World header.
RpWorld *RpWorldStreamRead(RwStream *stream);
const RpWorld *RpWorldStreamWrite(const RpWorld *world, RwStream *stream);

#endif
