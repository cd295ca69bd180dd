// kitbackend.cpp -- renderer selection, the render counts and the null
// renderer, which draws nothing but accepts and refuses what OpenGL does and
// keeps a camera texture's cleared pixels.
#include "kitbackend.h"
#include "kitcamera.h"
#include "kitraster.h"

#include "plat_image.h"

#include <string.h>

// Keeps the current renderer as a pointer to a table of functions and forwards calls through it,
// beside the render counts and a capture flag that callers share. The pointer starts at
// KitNullBackend, so calls made before KitBackendSelect have a renderer to go to. Most null
// functions do nothing or report success, but NullBegin refuses a camera without a drawable raster
// and NullClear fills a camera texture's CPU pixels.
int KitBackendCameraDrawable(const RwCamera *camera)
{
    const RwRaster *raster = camera ? camera->frameBuffer : nullptr;
    return raster && (raster->type == rwRASTERTYPECAMERA || raster->type == rwRASTERTYPECAMERATEXTURE) &&
           raster->width > 0 && raster->height > 0;
}

static int NullOpen(void) { return 1; }
static void NullClose(void) {}

// A camera texture cleared headless holds the clear colour, so what is read back is known.
static void NullClear(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode)
{
    RwRaster *raster = camera ? camera->frameBuffer : nullptr;
    if (!(clearMode & rwCAMERACLEARIMAGE) || !raster || raster->type != rwRASTERTYPECAMERATEXTURE ||
        !raster->cpuPixels)
        return;
    RwUInt8 rgba[4] = {colour->red, colour->green, colour->blue, colour->alpha};
    // the count and the pointer held apart from the bytes written, so the fill runs wide
    RwUInt8 *pixels = raster->cpuPixels;
    // The fill is one run over the whole raster with no step between rows, so it counts on rows
    // lying width * 4 bytes apart.
    size_t count = (size_t)raster->width * (size_t)raster->height;
    for (size_t i = 0; i < count; i++)
        memcpy(pixels + i * 4, rgba, 4);
    raster->dirty = 1;
}

static int NullBegin(RwCamera *camera) { return KitBackendCameraDrawable(camera); }
static void NullEnd(RwCamera *) {}
static void NullShow(RwCamera *, RwUInt32) {}
static int NullIm2D(RwInt32, const RwIm2DVertex *, RwInt32, const RwUInt16 *, RwInt32) { return 1; }
static void NullRelease(RwRaster *) {}
// 0, since this renderer has no shown frame to give back.
static int NullRead(RwUInt8 *, RwInt32, RwInt32) { return 0; }
static RwInt32 NullMaxTexture(void) { return 2048; }
static int NullDraw3D(const KitDraw3D *) { return 1; }
static int NullIm3D(RwInt32, const RwIm3DVertex *, RwInt32, const RwMatrix *, RwUInt32, const RwUInt16 *, RwInt32)
{
    return 1;
}
static void NullCacheRelease(KitRenderCache *) {}
// Succeeds with nothing to fetch: the CPU copy already holds what NullClear wrote.
static int NullRasterRead(RwRaster *) { return 1; }

// Filled by position, so the order must follow the members of KitBackend; a new member needs its
// entry at the same place here.
const KitBackend KitNullBackend = {
    "null", NullOpen, NullClose, NullClear, NullBegin, NullEnd, NullShow, NullIm2D, NullRelease, NullRead,
    NullMaxTexture, NullDraw3D, NullIm3D, NullCacheRelease, NullRasterRead,
};

static const KitBackend *currentBackend = &KitNullBackend;

const KitBackend *KitBackendCurrent(void) { return currentBackend; }

int KitBackendReadsDraws(void) { return currentBackend != &KitNullBackend; }

void KitBackendSelect(const KitBackend *backend)
{
    // Only the pointer changes: opening the new renderer and closing the old one are left to the
    // caller.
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

void KitRenderCacheRelease(KitRenderCache *cache)
{
    if (!cache)
        return;
    // The renderer is called only when the cache holds a buffer. Zeroing the cache afterwards
    // means a second release does not reach the renderer.
    if (cache->vertexBuffer || cache->indexBuffer)
        currentBackend->cacheRelease(cache);
    memset(cache, 0, sizeof(*cache));
}

static KitRenderStats renderStats;

KitRenderStats *KitRenderStatsGet(void) { return &renderStats; }

void KitRenderStatsReset(void) { memset(&renderStats, 0, sizeof(renderStats)); }

static int frameCapture;

void KitBackendSetFrameCapture(int on) { frameCapture = on; }

// Either request is enough, so turning the flag off does not stop frames being kept for a
// screenshot.
int KitBackendFrameCapture(void) { return frameCapture || PlatScreenshotWanted(); }
