// views.cpp -- view records and their cameras: creation as whole cameras or as
// sub-cameras of the main camera, sizing, destruction and the view window.
// The per-view camera placement does not move the cameras yet.
#include "views.h"

#include "racers.h"
#include "course/course.h"
#include "shell/misc.h"

#include <string.h>

ViewData Views[VIEW_COUNT_MAX];
ViewData MainView;

void ViewsClearState(void)
{
    memset(Views, 0, sizeof(Views));
    memset(&MainView, 0, sizeof(MainView));
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        Views[v].zoom = 1.0f;
    MainView.zoom = 1.0f;
}

void CameraSetClipPlanes(RwCamera *camera)
{
    RwCameraSetNearClipPlane(camera, 0.22f);
    RwCameraSetFarClipPlane(camera, 1500.0f);
}

// Frees what a half-made camera has: its frame and whichever rasters exist.
static void CameraFreeParts(RwCamera *camera, RwFrame *frame, RwRaster *raster, RwRaster *zRaster)
{
    RwRasterDestroy(raster);
    RwRasterDestroy(zRaster);
    if (frame)
        RwFrameDestroy(frame);
    if (camera)
        RwCameraDestroy(camera);
}

// The camera, its frame and two rasters of the given kind; subView makes the
// rasters empty for RwRasterSubRaster.
static RwCamera *CameraBuild(int width, int height, int subView)
{
    RwCamera *camera = RwCameraCreate();
    RwFrame *frame = camera ? RwFrameCreate() : nullptr;
    int extra = subView ? rwRASTERDONTALLOCATE : 0;
    RwRaster *raster = frame ? RwRasterCreate(width, height, 0, rwRASTERTYPECAMERA | extra) : nullptr;
    RwRaster *zRaster = raster ? RwRasterCreate(width, height, 0, rwRASTERTYPEZBUFFER | extra) : nullptr;
    if (!zRaster) {
        CameraFreeParts(camera, frame, raster, zRaster);
        return nullptr;
    }
    RwFrameSetIdentity(frame);
    RwCameraSetFrame(camera, frame);
    RwCameraSetRaster(camera, raster);
    RwCameraSetZRaster(camera, zRaster);
    RwMatrix *m = RwFrameGetMatrix(frame);
    if (CurrentCourse) {
        m->pos.x += CurrentCourse->worldOrigin[0];
        m->pos.y += CurrentCourse->worldOrigin[1];
        m->pos.z += CurrentCourse->worldOrigin[2];
    }
    RwFrameUpdateObjects(frame);
    CameraSetClipPlanes(camera);
    return camera;
}

RwCamera *CameraCreate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return CameraBuild(width, height, 0);
}

RwCamera *CameraCreateSubView(const RwRect *rect, RwCamera *parent, ViewData *view)
{
    if (!rect || !parent || !view || !RwCameraGetRaster(parent) || !RwCameraGetZRaster(parent))
        return nullptr;
    RwCamera *camera = CameraBuild(0, 0, 1);
    if (!camera)
        return nullptr;
    RwRect r = *rect;
    RwRasterSubRaster(RwCameraGetRaster(camera), RwCameraGetRaster(parent), &r);
    RwRasterSubRaster(RwCameraGetZRaster(camera), RwCameraGetZRaster(parent), &r);
    view->baseWindow.x = 0.5f;
    view->baseWindow.y = 0.375f;
    view->zoom = 1.0f;
    RwCameraSetViewWindow(camera, &view->baseWindow);
    return camera;
}

// Re-crops a sub-raster within its parent; a raster that is its own parent
// (a whole camera) keeps its pixels and size.
static void RasterRecrop(RwRaster *raster, const RwRect *rect)
{
    if (!raster || raster->parent == raster)
        return;
    RwRect r = *rect;
    RwRasterSubRaster(raster, raster->parent, &r);
}

void CameraResize(ViewData *view, const RwRect *rect, float size, float aspect)
{
    if (!view || !view->camera) {
        DebugPrintf("\nCAMERA ERROR: resizing camera\n");
        return;
    }
    RwCamera *camera = view->camera;
    RwRaster *raster = RwCameraGetRaster(camera);
    RwRect r = {0, 0, 0, 0};
    RwVideoMode mode;
    int fullScreen = RwEngineGetVideoModeInfo(&mode, RwEngineGetCurrentVideoMode()) &&
                     (mode.flags & rwVIDEOMODEEXCLUSIVE);
    if (fullScreen) {
        r.w = mode.width;
        r.h = mode.height;
    } else if (rect) {
        r = *rect;
    } else if (raster) {
        r.w = RwRasterGetWidth(raster);
        r.h = RwRasterGetHeight(raster);
    }
    if (r.w <= 0 || r.h <= 0)
        return;
    RwV2d window;
    if (fullScreen) {
        window.x = size;
        window.y = size / aspect;
    } else if (r.h < r.w) {
        window.x = size;
        window.y = size * (float)r.h / (float)r.w;
    } else {
        window.x = size * (float)r.w / (float)r.h;
        window.y = size;
    }
    RasterRecrop(raster, &r);
    RasterRecrop(RwCameraGetZRaster(camera), &r);
    view->baseWindow = window;
    view->zoom = 1.0f;
    RwCameraSetViewWindow(camera, &window);
}

void CameraDestroy(RwCamera *camera)
{
    if (!camera)
        return;
    RwFrame *frame = RwCameraGetFrame(camera);
    RwCameraSetFrame(camera, nullptr);
    if (frame)
        RwFrameDestroy(frame);
    // A sub-view's rasters are windows on the parent camera's, which stay with
    // the parent: each camera frees only the rasters it made.
    RwRasterDestroy(RwCameraGetRaster(camera));
    RwRasterDestroy(RwCameraGetZRaster(camera));
    RwCameraSetRaster(camera, nullptr);
    RwCameraSetZRaster(camera, nullptr);
    RwCameraDestroy(camera);
}

void CameraSetViewWindow(ViewData *view)
{
    if (!view || !view->camera)
        return;
    float aspect = view->aspect != 0.0f ? view->aspect : 1.0f;
    RwV2d window = {view->baseWindow.x * view->zoom, view->baseWindow.y * view->zoom / aspect};
    RwCameraSetViewWindow(view->camera, &window);
}

void ViewResetForVehicle(ViewData *view)
{
    if (!view || view->followedRacer < 0 || view->followedRacer >= RACER_COUNT_MAX)
        return;
    memset(view->historyTicks, 0, sizeof(view->historyTicks));
}

void ViewResetForAnt(ViewData *view)
{
    if (!view || view->followedRacer < 0 || view->followedRacer >= RACER_COUNT_MAX)
        return;
    memset(view->historyTicks, 0, sizeof(view->historyTicks));
    Ant *ant = &Ants[view->followedRacer];
    memcpy(ant->previousForward, ant->forward, sizeof(ant->forward));
}

void SetUpSplitScreen(void) {}
void UpdateLineUpCamera(ViewData *, int, float) {}
void UpdateViewCamera(ViewData *, int) {}
void CameraUpdateFrame(ViewData *) {}
