// kitdraw.h -- drawing worlds, clumps and atomics into the current camera.
// The kit decides here, the same for every renderer: the camera's frustum
// culls world sectors by their boxes and atomics by their bounding spheres;
// atomics are lit by the lights of the world the camera is in that light
// atomics, sectors by those that light the world (ambient always, point and
// spot lights only within their radius); morph targets are blended by the
// atomic's interpolator and skinned vertices follow the atomic's hierarchy;
// each material gives its texture, colour (modulating when the geometry asks,
// its alpha always), surface and material effects (environment map, dual
// texture; bump maps are drawn plain). The renderer keeps the static data.
//
// Camera space: the camera looks along its frame's at axis, up is screen up
// and the right axis points to the screen's left; the view window is the half
// width and half height at distance 1 (in world units for a parallel camera),
// shifted by the view offset. Depth runs from 0 at the near plane to 1 at the
// far plane, as the 2D screen depth does. Triangles whose vertices run
// counter-clockwise seen from in front face the viewer.
#ifndef KITDRAW_H
#define KITDRAW_H

#include "kitcamera.h"
#include "kitclump.h"
#include "kitworld.h"

typedef RpWorldSector *(*RpWorldSectorCallBackRender)(RpWorldSector *sector);

// Draws the world's sectors that the current camera can see (and, while the
// world's PVS is hooked, that are visible from the view position), each
// through the world's sector render callback. Null without a current camera.
RpWorld *RpWorldRender(RpWorld *world);
// The callback RpWorldRender hands each visible sector; null restores the kit's own.
RpWorld *RpWorldSetSectorRenderCallBack(RpWorld *world, RpWorldSectorCallBackRender callback);
RpWorldSectorCallBackRender RpWorldGetSectorRenderCallBack(const RpWorld *world);
// The kit's own sector callback: draws the sector's triangles.
RpWorldSector *RpWorldSectorRender(RpWorldSector *sector);

// Draws the atomic when the current camera can see it. Returns the atomic
// (null without a current camera or geometry).
RpAtomic *RpAtomicRender(RpAtomic *atomic);
// Draws every atomic of the clump whose render flag is set.
RpClump *RpClumpRender(RpClump *clump);

// The current camera's frustum tests (1 inside or touching, 0 outside).
RwBool KitCameraSphereVisible(const RwCamera *camera, const RwSphere *sphere);
RwBool KitCameraBoxVisible(const RwCamera *camera, const RwBBox *box);

#endif
