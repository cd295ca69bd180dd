// kitcamera.h -- cameras: a frame, a colour raster and a depth raster, a view
// window, near and far planes, the world they look into, and the begin/end
// bracket around everything drawn into them.
#ifndef KITCAMERA_H
#define KITCAMERA_H

#include "kitcore.h"
#include "kitframe.h"
#include "kitraster.h"

enum RwCameraClearMode { rwCAMERACLEARIMAGE = 0x1, rwCAMERACLEARZ = 0x2, rwCAMERACLEARSTENCIL = 0x4 };
enum RwCameraProjection { rwPERSPECTIVE = 1, rwPARALLEL = 2 };

struct RwCamera {
    RwFrame *frame;
    RwRaster *frameBuffer;
    RwRaster *zBuffer;
    RwV2d viewWindow;
    RwV2d viewOffset;
    RwReal nearPlane;
    RwReal farPlane;
    RwReal fogPlane;
    RwInt32 projection;
    RwInt32 inUpdate;
    struct RpWorld *world;   // the world the camera is in, or null (kitworld.h)
    KitWorldLink inWorld;
    RwMatrix viewMatrix;     // world to view space, made by RwCameraGetViewMatrix (kitview.h)
};

RwCamera *RwCameraCreate(void);
// Takes the camera out of its world first.
RwBool RwCameraDestroy(RwCamera *camera);
struct RpWorld *RwCameraGetWorld(const RwCamera *camera);
RwCamera *RwCameraSetFrame(RwCamera *camera, RwFrame *frame);
RwFrame *RwCameraGetFrame(const RwCamera *camera);
RwCamera *RwCameraSetRaster(RwCamera *camera, RwRaster *raster);
RwRaster *RwCameraGetRaster(const RwCamera *camera);
RwCamera *RwCameraSetZRaster(RwCamera *camera, RwRaster *raster);
RwRaster *RwCameraGetZRaster(const RwCamera *camera);
RwCamera *RwCameraSetViewWindow(RwCamera *camera, const RwV2d *viewWindow);
RwCamera *RwCameraSetViewOffset(RwCamera *camera, const RwV2d *offset);
RwCamera *RwCameraSetNearClipPlane(RwCamera *camera, RwReal value);
// Refuses (null, the plane kept) a far plane not beyond the near plane.
RwCamera *RwCameraSetFarClipPlane(RwCamera *camera, RwReal value);
RwCamera *RwCameraSetFogDistance(RwCamera *camera, RwReal value);
RwCamera *RwCameraSetProjection(RwCamera *camera, RwInt32 projection);
RwCamera *RwCameraClear(RwCamera *camera, RwRGBA *colour, RwInt32 clearMode);
RwCamera *RwCameraBeginUpdate(RwCamera *camera);
RwCamera *RwCameraEndUpdate(RwCamera *camera);
// Presents the camera's raster on the window. flags bit 0: wait for v-sync.
RwCamera *RwCameraShowRaster(RwCamera *camera, void *device, RwUInt32 flags);
enum { rwRASTERFLIPWAITVSYNC = 1 };

// The camera being drawn into (between begin and end), or null.
RwCamera *RwCameraGetCurrentCamera(void);

#endif
