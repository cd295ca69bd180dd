// kitgeometry.h -- geometries: vertices (positions and normals in morph
// targets, prelit colours, texture coordinate sets), triangles, a material
// list and meshes, and their Geometry chunks in streams. Also the format
// flags geometries share with worlds.
#ifndef KITGEOMETRY_H
#define KITGEOMETRY_H

#include "kitmaterial.h"
#include "kitmesh.h"
#include "kitcollision.h"
#include "kitmorph.h"
#include "kitskin.h"

enum RpGeometryFlag {
    rpGEOMETRYTRISTRIP = 0x01,
    rpGEOMETRYPOSITIONS = 0x02,
    rpGEOMETRYTEXTURED = 0x04,
    rpGEOMETRYPRELIT = 0x08,
    rpGEOMETRYNORMALS = 0x10,
    rpGEOMETRYLIGHT = 0x20,
    rpGEOMETRYMODULATEMATERIALCOLOR = 0x40,
    rpGEOMETRYTEXTURED2 = 0x80,
    rpGEOMETRYNATIVE = 0x01000000,
    rpWORLDSECTORSOVERLAP = 0x40000000,
};
enum { rwMAXTEXTURECOORDS = 8, rpGEOMETRYMAXVERTICES = 65535 };

struct RpGeometry;

struct RpMorphTarget {
    RpGeometry *parentGeom;
    RwSphere boundingSphere;
    RwV3d *verts;            // null when the target has no positions
    RwV3d *normals;          // null when it has no normals
};

struct RpGeometry {
    RwUInt32 flags;          // RpGeometryFlag bits (without the set count)
    RwInt32 numTriangles;
    RwInt32 numVertices;
    RwInt32 numMorphTargets;
    RwInt32 numTexCoordSets;
    RwSurfaceProperties surfaceProps;
    RwRGBA *preLitLum;
    RwTexCoords *texCoords[rwMAXTEXTURECOORDS];
    RpTriangle *triangles;
    RpMorphTarget *morphTarget;
    RpMaterialList matList;
    RpMeshHeader *mesh;
    RwInt32 refCount;
    // plug-in data
    RpSkin *skin;                        // skinning, or null
    RpMorphInterpolator *interpolators;  // numInterpolators morph blends
    RwInt32 numInterpolators;
    RpCollisionTree *collision;          // or null
    KitNativeData *native;               // a native geometry's instancing data, or null
    RwInt32 lockedSinceLastInst;         // RpGeometryLockMode bits locked since the renderer last looked
    KitRenderCache renderCache;          // the renderer's copy of the static data
};

enum RpGeometryLockMode {
    rpGEOMETRYLOCKPOLYGONS = 0x01, rpGEOMETRYLOCKVERTICES = 0x02, rpGEOMETRYLOCKNORMALS = 0x04,
    rpGEOMETRYLOCKPRELIGHT = 0x08, rpGEOMETRYLOCKTEXCOORDS = 0x10, rpGEOMETRYLOCKALL = 0xFF,
};

// Texture coordinate sets named by format flags, and the flags a reader keeps.
RwInt32 KitFormatTexCoordSets(RwUInt32 flags);
RwUInt32 KitFormatKeptFlags(RwUInt32 flags, RwInt32 numSets);

// Triangle records as files store them: a geometry's (second vertex, first,
// material, third) and a world sector's (material, first, second, third).
enum KitTriangleOrder { kitTRIANGLESGEOMETRY, kitTRIANGLESSECTOR };
// Reads count stored triangles into out in one pass, checking every vertex
// index below numVertices (logs the first bad triangle and returns 0). The
// least and greatest material index come back for the caller to check.
RwBool KitReadTriangles(RwStream *stream, RpTriangle *out, RwInt32 count, RwInt32 numVertices, RwInt32 order,
                        RwInt32 *lowMaterial, RwInt32 *highMaterial);

// Makes a geometry with one morph target holding positions (and normals with
// rpGEOMETRYNORMALS), prelit colours with rpGEOMETRYPRELIT, and the texture
// coordinate sets the flags name.
RpGeometry *RpGeometryCreate(RwInt32 numVerts, RwInt32 numTriangles, RwUInt32 format);
// A geometry with no vertices or triangles whose one morph target bounds a
// sphere of the radius about the origin: a holder for morph interpolators.
RpGeometry *RpGeometryCreateSpace(RwReal radius);
RwBool RpGeometryDestroy(RpGeometry *geometry);   // drops one reference
RpGeometry *RpGeometryAddRef(RpGeometry *geometry);
// Rebuilds the meshes from the triangles.
RpGeometry *RpGeometryBuildMeshes(RpGeometry *geometry);
// Locking marks the arrays named by lockMode as changing; unlocking rebuilds
// the meshes when the triangles were locked.
RpGeometry *RpGeometryLock(RpGeometry *geometry, RwInt32 lockMode);
RpGeometry *RpGeometryUnlock(RpGeometry *geometry);
RwUInt32 RpGeometryGetFlags(const RpGeometry *geometry);
RpGeometry *RpGeometrySetFlags(RpGeometry *geometry, RwUInt32 flags);
// Visits the material list in order; stops when a callback returns null.
RpGeometry *RpGeometryForAllMaterials(RpGeometry *geometry, RpMaterialCallBack callback, void *data);

// Reads after the Geometry header.
RpGeometry *RpGeometryStreamRead(RwStream *stream);
const RpGeometry *RpGeometryStreamWrite(const RpGeometry *geometry, RwStream *stream);

#endif
