// Small 3D scenes for the drawing tests, under either renderer: a camera on a
// frame, boxes with a material a face, a sphere, a panel of two morph
// targets, a two-bone limb, and where the camera's projection puts a point.
#ifndef SCENE3D_H
#define SCENE3D_H

#include "kit.h"
#include "kitbackend.h"

#include <math.h>

// Places the camera's frame at pos, turned by yaw degrees about +y (at = (sin, 0, cos)).
inline void PlaceCamera(RwCamera *camera, RwV3d pos, RwReal yaw = 0.0f)
{
    RwFrame *frame = RwCameraGetFrame(camera);
    if (!frame) {
        frame = RwFrameCreate();
        RwCameraSetFrame(camera, frame);
    }
    RwV3d up = {0, 1, 0};
    RwFrameRotate(frame, &up, yaw, rwCOMBINEREPLACE);
    RwFrameTranslate(frame, &pos, rwCOMBINEPOSTCONCAT);
}

// The usual 4:3 perspective: view window 0.5 x 0.375, near 0.5, far 100.
inline void SetLens(RwCamera *camera, RwReal near = 0.5f, RwReal far = 100.0f)
{
    RwV2d window = {0.5f, 0.375f};
    RwCameraSetViewWindow(camera, &window);
    RwCameraSetNearClipPlane(camera, near);
    RwCameraSetFarClipPlane(camera, far);
}

// A camera with a frame raster and a depth raster of its own (and, once
// placed, a frame); DestroyCamera takes all of them.
inline RwCamera *MakeCamera(RwInt32 width, RwInt32 height)
{
    RwCamera *camera = RwCameraCreate();
    RwCameraSetRaster(camera, RwRasterCreate(width, height, 0, rwRASTERTYPECAMERA));
    RwCameraSetZRaster(camera, RwRasterCreate(width, height, 0, rwRASTERTYPEZBUFFER));
    return camera;
}
inline void DestroyCamera(RwCamera *camera)
{
    RwRaster *raster = camera->frameBuffer, *depth = camera->zBuffer;
    RwFrameDestroy(camera->frame);
    RwCameraDestroy(camera);
    RwRasterDestroy(raster);
    RwRasterDestroy(depth);
}

// Where the camera's projection puts a world point on its raster (pixels).
inline void ScreenOf(RwCamera *camera, RwV3d p, float *x, float *y)
{
    RwV3d v;
    RwV3dTransformPoints(&v, &p, 1, RwCameraGetViewMatrix(camera));
    *x = camera->frameBuffer->width * v.x / v.z;
    *y = camera->frameBuffer->height * v.y / v.z;
}

// Writes face f of a box (4 vertices from 4f, 2 triangles from 2f): outward
// normal n and up u; seen from outside, (u0, v0) at the top-left corner.
inline void BoxFace(RpGeometry *g, RwInt32 f, RwV3d centre, RwReal h, RwV3d n, RwV3d u, RwInt16 material)
{
    RwV3d r;   // the right of someone looking at the face from outside
    RwV3dCrossProduct(&r, &u, &n);
    const RwReal corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};   // TL, TR, BL, BR in (right, up)
    for (RwInt32 k = 0; k < 4; k++) {
        RwInt32 i = 4 * f + k;
        RwReal a = corners[k][0] * h, b = corners[k][1] * h;
        g->morphTarget[0].verts[i] = {centre.x + n.x * h + r.x * a + u.x * b, centre.y + n.y * h + r.y * a + u.y * b,
                                      centre.z + n.z * h + r.z * a + u.z * b};
        if (g->morphTarget[0].normals)
            g->morphTarget[0].normals[i] = n;
        if (g->texCoords[0])
            g->texCoords[0][i] = {(RwReal)(k & 1), (RwReal)(k >> 1)};
    }
    RwUInt16 b = (RwUInt16)(4 * f);
    // counter-clockwise seen from outside: TL, BL, BR and TL, BR, TR
    g->triangles[2 * f] = {{b, (RwUInt16)(b + 2), (RwUInt16)(b + 3)}, material};
    g->triangles[2 * f + 1] = {{b, (RwUInt16)(b + 3), (RwUInt16)(b + 1)}, material};
}

// A box of half size h about the origin, face f with material f: 0 -z, 1 +z,
// 2 -x, 3 +x, 4 +y, 5 -y. Colours modulate; texture (if any) on material 0.
inline RpGeometry *MakeBox(RwReal h, const RwRGBA colours[6], RwTexture *texture, RwUInt32 extraFlags = 0)
{
    RpGeometry *g = RpGeometryCreate(24, 12, rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED |
                                                 rpGEOMETRYMODULATEMATERIALCOLOR | extraFlags);
    if (!g)
        return nullptr;
    for (RwInt32 m = 0; m < 6; m++) {
        RpMaterial *material = RpMaterialCreate();
        material->color = colours[m];
        if (m == 0 && texture)
            RpMaterialSetTexture(material, texture);
        KitMaterialListAppend(&g->matList, material);
        RpMaterialDestroy(material);
    }
    const RwV3d normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const RwV3d ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (RwInt32 f = 0; f < 6; f++)
        BoxFace(g, f, {0, 0, 0}, h, normals[f], ups[f], (RwInt16)f);
    g->morphTarget[0].boundingSphere = {{0, 0, 0}, h * 1.7320508f};
    RpGeometryBuildMeshes(g);
    return g;
}

inline RwRGBA Rgba(int r, int g, int b, int a = 255) { return {(RwUInt8)r, (RwUInt8)g, (RwUInt8)b, (RwUInt8)a}; }

// A sphere of radius r (rings x segments quads) with normals, one material.
inline RpGeometry *MakeSphere(RwReal r, RwInt32 rings, RwInt32 segments, RwRGBA colour, RwUInt32 extraFlags = 0)
{
    RwInt32 numVerts = (rings + 1) * (segments + 1);
    RpGeometry *g = RpGeometryCreate(numVerts, 2 * rings * segments,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYMODULATEMATERIALCOLOR |
                                         extraFlags);
    RpMaterial *material = RpMaterialCreate();
    material->color = colour;
    KitMaterialListAppend(&g->matList, material);
    RpMaterialDestroy(material);
    for (RwInt32 i = 0; i <= rings; i++) {
        RwReal theta = 3.14159265f * i / rings;   // from the top
        for (RwInt32 j = 0; j <= segments; j++) {
            RwReal phi = 6.2831853f * j / segments;
            RwV3d n = {sinf(theta) * cosf(phi), cosf(theta), sinf(theta) * sinf(phi)};
            RwInt32 k = i * (segments + 1) + j;
            g->morphTarget[0].verts[k] = {n.x * r, n.y * r, n.z * r};
            g->morphTarget[0].normals[k] = n;
        }
    }
    RwInt32 t = 0;
    for (RwInt32 i = 0; i < rings; i++) {
        for (RwInt32 j = 0; j < segments; j++) {
            RwUInt16 a = (RwUInt16)(i * (segments + 1) + j), b = (RwUInt16)(a + 1),
                     c = (RwUInt16)(a + segments + 1), d = (RwUInt16)(c + 1);
            // outward: a (upper) -> b (upper, on) -> c (lower) winds counter-clockwise from outside
            g->triangles[t++] = {{a, b, c}, 0};
            g->triangles[t++] = {{b, d, c}, 0};
        }
    }
    g->morphTarget[0].boundingSphere = {{0, 0, 0}, r};
    RpGeometryBuildMeshes(g);
    return g;
}

// An atomic on its own frame at pos holding the geometry (the reference passes to it).
inline RpAtomic *MakeAtomic(RpGeometry *g, RwV3d pos)
{
    RpAtomic *atomic = RpAtomicCreate();
    RwFrame *frame = RwFrameCreate();
    RwFrameTranslate(frame, &pos, rwCOMBINEREPLACE);
    RpAtomicSetFrame(atomic, frame);
    RpAtomicSetGeometry(atomic, g);
    RpGeometryDestroy(g);
    return atomic;
}

inline void DestroyAtomic(RpAtomic *atomic)
{
    RwFrame *frame = atomic->frame;
    RpAtomicDestroy(atomic);
    RwFrameDestroy(frame);
}

#endif
