// kitcamera.cpp -- camera objects; the drawing goes through the current renderer.
#include "kitcamera.h"
#include "kitbackend.h"
#include "kitworld.h"

// Keeps camera records and passes clearing, drawing brackets and presenting on to the current
// backend. Drawing runs from a begin call to an end call: the backend must accept the begin before
// the camera is marked as in update and becomes the current one, and the end undoes both marks.
// The current camera is one static pointer shared by the functions here, so destroying a camera
// has to clear it too.
static RwCamera *currentCamera;

RwCamera *RwCameraCreate(void)
{
    // Zeroed memory leaves the frame, both rasters, the world and the view offset empty and the
    // camera outside an update.
    RwCamera *camera = (RwCamera *)RwCalloc(1, sizeof(RwCamera));
    if (!camera)
        return nullptr;
    camera->viewWindow.x = camera->viewWindow.y = 1.0f;
    camera->nearPlane = 0.05f;
    camera->farPlane = 10.0f;
    camera->fogPlane = 5.0f;
    camera->projection = rwPERSPECTIVE;
    return camera;
}

RwBool RwCameraDestroy(RwCamera *camera)
{
    if (!camera)
        return FALSE;
    // Without this, RwCameraGetCurrentCamera would go on returning the freed camera. The frame and
    // rasters are not freed here.
    if (currentCamera == camera)
        currentCamera = nullptr;
    if (camera->world)
        RpWorldRemoveCamera(camera->world, camera);
    RwFree(camera);
    return TRUE;
}

RwCamera *RwCameraSetFrame(RwCamera *camera, RwFrame *frame)
{
    camera->frame = frame;
    return camera;
}

RwFrame *RwCameraGetFrame(const RwCamera *camera) { return camera->frame; }

RpWorld *RwCameraGetWorld(const RwCamera *camera) { return camera->world; }

RwCamera *RwCameraSetRaster(RwCamera *camera, RwRaster *raster)
{
    camera->frameBuffer = raster;
    return camera;
}

RwRaster *RwCameraGetRaster(const RwCamera *camera) { return camera->frameBuffer; }

RwCamera *RwCameraSetZRaster(RwCamera *camera, RwRaster *raster)
{
    camera->zBuffer = raster;
    return camera;
}

RwRaster *RwCameraGetZRaster(const RwCamera *camera) { return camera->zBuffer; }

RwCamera *RwCameraSetViewWindow(RwCamera *camera, const RwV2d *viewWindow)
{
    camera->viewWindow = *viewWindow;
    return camera;
}

RwCamera *RwCameraSetViewOffset(RwCamera *camera, const RwV2d *offset)
{
    camera->viewOffset = *offset;
    return camera;
}

RwCamera *RwCameraSetNearClipPlane(RwCamera *camera, RwReal value)
{
    camera->nearPlane = value;
    return camera;
}

RwCamera *RwCameraSetFarClipPlane(RwCamera *camera, RwReal value)
{
    // The comparison uses the near plane in force now, so set the near plane first: with the
    // default 0.05, a far plane of 0.03 is refused until near is lowered. The negated test also
    // refuses an equal value and NaN.
    if (!(value > camera->nearPlane)) {
        RwDebugMessage("camera: far plane %f not beyond the near plane %f refused\n", (double)value,
                       (double)camera->nearPlane);
        return nullptr;
    }
    camera->farPlane = value;
    return camera;
}

RwCamera *RwCameraSetFogDistance(RwCamera *camera, RwReal value)
{
    camera->fogPlane = value;
    return camera;
}

RwCamera *RwCameraSetProjection(RwCamera *camera, RwInt32 projection)
{
    camera->projection = projection;
    return camera;
}

RwCamera *RwCameraClear(RwCamera *camera, RwRGBA *colour, RwInt32 clearMode)
{
    if (!camera)
        return nullptr;
    RwRGBA black = {0, 0, 0, 255};
    // A null colour clears to opaque black.
    KitBackendCurrent()->clear(camera, colour ? colour : &black, clearMode);
    return camera;
}

RwCamera *RwCameraBeginUpdate(RwCamera *camera)
{
    if (!camera || camera->inUpdate)
        return nullptr;
    if (!KitBackendCurrent()->beginUpdate(camera))
        return nullptr;
    camera->inUpdate = 1;
    currentCamera = camera;
    return camera;
}

RwCamera *RwCameraEndUpdate(RwCamera *camera)
{
    if (!camera || !camera->inUpdate)
        return nullptr;
    KitBackendCurrent()->endUpdate(camera);
    camera->inUpdate = 0;
    // If another camera has begun since, it stays the current one.
    if (currentCamera == camera)
        currentCamera = nullptr;
    return camera;
}

RwCamera *RwCameraShowRaster(RwCamera *camera, void *, RwUInt32 flags)
{
    if (!camera)
        return nullptr;
    KitBackendCurrent()->showRaster(camera, flags);
    return camera;
}

RwCamera *RwCameraGetCurrentCamera(void) { return currentCamera; }
