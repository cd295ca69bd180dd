// kitbackend.cpp -- renderer selection and the null renderer, which draws nothing.
#include "kitbackend.h"

#include "plat_image.h"

static int NullOpen(void) { return 1; }
static void NullClose(void) {}
static void NullClear(RwCamera *, const RwRGBA *, RwInt32) {}
static int NullBegin(RwCamera *) { return 1; }
static void NullEnd(RwCamera *) {}
static void NullShow(RwCamera *, RwUInt32) {}
static int NullIm2D(RwInt32, const RwIm2DVertex *, RwInt32, const RwUInt16 *, RwInt32) { return 1; }
static void NullRelease(RwRaster *) {}
static int NullRead(RwUInt8 *, RwInt32, RwInt32) { return 0; }
static RwInt32 NullMaxTexture(void) { return 2048; }

const KitBackend KitNullBackend = {
    "null", NullOpen, NullClose, NullClear, NullBegin, NullEnd, NullShow, NullIm2D, NullRelease, NullRead, NullMaxTexture,
};

static const KitBackend *currentBackend = &KitNullBackend;

const KitBackend *KitBackendCurrent(void) { return currentBackend; }

void KitBackendSelect(const KitBackend *backend)
{
    currentBackend = backend ? backend : &KitNullBackend;
}

int KitBackendIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                   const RwUInt16 *indices, RwInt32 numIndices)
{
    return currentBackend->im2d(primType, vertices, numVertices, indices, numIndices);
}

void KitBackendRasterRelease(RwRaster *raster)
{
    currentBackend->rasterRelease(raster);
}

static int frameCapture;

void KitBackendSetFrameCapture(int on) { frameCapture = on; }

int KitBackendFrameCapture(void) { return frameCapture || PlatScreenshotWanted(); }
