// kitbackend.h -- the one interface between the kit and a renderer.
// Two renderers fill it: the null one (headless tests) and OpenGL. The kit's
// front end (kitdraw, kitim3d) makes every decision -- what is culled, which
// lights and materials apply, what blends -- and hands the renderer resolved
// draws, so both renderers see the same work.
#ifndef KITBACKEND_H
#define KITBACKEND_H

#include "kitcore.h"
#include "kitmesh.h"

struct RwCamera;
struct RwRaster;
struct RwIm2DVertex;
struct RwIm3DVertex;
struct RpVertexNormal;
struct RwTexCoords;
struct RpMeshHeader;

enum { kitMAXLIGHTS = 8 };

// A light chosen for a draw, in world space.
struct KitLight {
    RwInt32 type;            // RpLightType: directional, point, spot or soft spot
    RwRGBAReal colour;
    RwV3d position;          // point and spot
    RwV3d direction;         // unit; the way the light shines (directional and spot)
    RwReal radius;           // point and spot
    RwReal coneAngle;        // spot: half angle in degrees
};

// The static arrays of a geometry or a world sector; the renderer copies them
// into its cache on the first draw and when the owner has changed.
struct KitMeshSource {
    RwInt32 numVertices;
    const RwV3d *positions;
    const RwV3d *normals;                 // or null
    const RpVertexNormal *packedNormals;  // a world sector's, or null
    const RwRGBA *colours;                // prelit colours, or null
    const RwTexCoords *texCoords[2];      // sets 0 and 1, or null
    const RpMeshHeader *mesh;             // the index lists, one a material
};

// One run of the mesh's indices drawn with one material.
struct KitDrawPart {
    RwInt32 firstIndex, numIndices;   // into the mesh's index lists laid end to end
    RwInt32 strip;                    // a triangle strip, else a list
    RwRaster *texture;                // null: untextured
    RwInt32 filter, addressU, addressV;
    RwRGBAReal colour;                // material colour (white when it does not modulate; alpha always)
    RwReal ambient, diffuse;          // the material's surface: how much ambient and direct light it takes
    RwInt32 blend;                    // drawn blended (vertex, material or texture alpha)
    // environment map: a second texture lit by the normals seen from its frame
    RwRaster *envTexture;             // null: none
    RwReal envCoefficient;
    RwMatrix envFrame;                // world matrix of the frame the map hangs from
    // dual texture: a second texture over the first by its blend modes
    RwRaster *dualTexture;            // null: none
    RwInt32 dualSrcBlend, dualDestBlend;
    RwInt32 dualAddressU, dualAddressV, dualFilter;
};

// One 3D draw of a geometry or a world sector.
struct KitDraw3D {
    KitRenderCache *cache;            // the owner's cache
    RwInt32 rebuild;                  // the owner changed since the cache was built
    const KitMeshSource *source;
    const RwV3d *positions;           // this frame's morphed or skinned positions, or null
    const RwV3d *normals;             // and normals, or null
    const RwMatrix *transform;        // object to world; null: the identity
    const KitDrawPart *parts;
    RwInt32 numParts;
    RwInt32 lit;                      // lit by the lights below (needs normals)
    RwRGBAReal ambient;               // the ambient lights' sum
    KitLight lights[kitMAXLIGHTS];
    RwInt32 numLights;
};

// Counts of the work handed to the renderer since the last reset.
struct KitRenderStats {
    RwInt32 sectors;          // world sectors drawn
    RwInt32 atomics;          // atomics drawn
    RwInt32 triangles;        // triangles of sectors and atomics
    RwInt32 im3DTriangles;    // immediate-mode 3D triangles
    RwInt32 culledSectors, culledAtomics;   // outside the camera's frustum
    RwInt32 hiddenSectors;    // inside it but not visible from the PVS view sector
    RwUInt32 staticBytes;     // static vertex and index bytes sent to the renderer
    RwUInt32 dynamicBytes;    // morphed and skinned vertex bytes sent
};

struct KitBackend {
    const char *name;
    int (*open)(void);                      // 1 or 0
    void (*close)(void);
    void (*clear)(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode);
    int (*beginUpdate)(RwCamera *camera);   // 1 or 0
    void (*endUpdate)(RwCamera *camera);
    void (*showRaster)(RwCamera *camera, RwUInt32 flags);
    int (*im2d)(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                const RwUInt16 *indices, RwInt32 numIndices);
    void (*rasterRelease)(RwRaster *raster);
    // Reads the last shown frame as RGBA rows, top row first. 1 or 0.
    int (*readFrame)(RwUInt8 *rgba, RwInt32 width, RwInt32 height);
    RwInt32 (*maxTextureSize)(void);
    // 3D: one geometry or sector draw into the current camera. 1 or 0.
    int (*draw3d)(const KitDraw3D *draw);
    // Immediate 3D: vertices (object space, through matrix when not null) with
    // the current render states. 1 or 0.
    int (*im3d)(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
                RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices);
    void (*cacheRelease)(KitRenderCache *cache);
    // Brings a camera-texture raster's drawn pixels back into its CPU copy
    // (rows top first). 1 or 0.
    int (*rasterRead)(RwRaster *raster);
};

extern const KitBackend KitNullBackend;
// The OpenGL renderer (kitgl.h and the kitgl*.cpp files).
extern const KitBackend *KitGLBackend;

// The renderer in use (the null one until the engine opens another).
const KitBackend *KitBackendCurrent(void);
void KitBackendSelect(const KitBackend *backend);
// 1 when the renderer in use reads what a 3D draw carries (its vertices,
// lights and materials); the null renderer takes or refuses a draw on what
// it is drawn into alone, so the work that only fills a draw can be left out.
int KitBackendReadsDraws(void);

// Calls through the current renderer.
int KitBackendIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                   const RwUInt16 *indices, RwInt32 numIndices);
void KitBackendRasterRelease(RwRaster *raster);

// Whether a camera can be drawn into: a camera or camera-texture raster of
// positive size. Both renderers refuse the same updates.
int KitBackendCameraDrawable(const RwCamera *camera);

// The counts (the front end and the renderers add to them).
KitRenderStats *KitRenderStatsGet(void);
void KitRenderStatsReset(void);

// Asks the renderer to keep a CPU copy of every shown frame (for readFrame);
// frames are kept anyway when a screenshot file is asked for.
void KitBackendSetFrameCapture(int on);
int KitBackendFrameCapture(void);

#endif
