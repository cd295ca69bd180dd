// kitbackend.h -- the one interface between the kit and a renderer.
// Two renderers fill it: the null one (headless tests) and OpenGL.
#ifndef KITBACKEND_H
#define KITBACKEND_H

#include "kitcore.h"

struct RwCamera;
struct RwRaster;
struct RwIm2DVertex;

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
};

extern const KitBackend KitNullBackend;
// The OpenGL renderer (kitgl.cpp).
extern const KitBackend *KitGLBackend;

// The renderer in use (the null one until the engine opens another).
const KitBackend *KitBackendCurrent(void);
void KitBackendSelect(const KitBackend *backend);

// Calls through the current renderer.
int KitBackendIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                   const RwUInt16 *indices, RwInt32 numIndices);
void KitBackendRasterRelease(RwRaster *raster);

// Asks the renderer to keep a CPU copy of every shown frame (for readFrame);
// frames are kept anyway when a screenshot file is asked for.
void KitBackendSetFrameCapture(int on);
int KitBackendFrameCapture(void);

#endif
