// kitim3d.h -- immediate-mode 3D: vertices in object space (through a matrix,
// or already in world space) drawn into the current camera with the current
// render states, as lists, strips and fans of triangles or lines. Transform
// keeps the caller's vertices (they must stay put until RwIm3DEnd); each
// render call draws them, or some of them by index.
#ifndef KITIM3D_H
#define KITIM3D_H

#include "kitcore.h"

enum RwIm3DTransformFlags {
    rwIM3D_VERTEXUV = 0x01,      // the vertices' texture coordinates are used (else untextured)
    rwIM3D_ALLOPAQUE = 0x02,
    rwIM3D_NOCLIP = 0x04,
    rwIM3D_VERTEXXYZ = 0x08,
    rwIM3D_VERTEXRGBA = 0x10,
};

struct RwIm3DVertex {
    RwV3d objVertex;
    RwV3d objNormal;
    RwUInt32 color;          // 0xAARRGGBB
    RwReal u, v;
};

void RwIm3DVertexSetPos(RwIm3DVertex *vertex, RwReal x, RwReal y, RwReal z);
void RwIm3DVertexSetNormal(RwIm3DVertex *vertex, RwReal x, RwReal y, RwReal z);
void RwIm3DVertexSetRGBA(RwIm3DVertex *vertex, RwUInt8 r, RwUInt8 g, RwUInt8 b, RwUInt8 a);
void RwIm3DVertexSetU(RwIm3DVertex *vertex, RwReal u);
void RwIm3DVertexSetV(RwIm3DVertex *vertex, RwReal v);

// Takes the vertices for the render calls that follow; matrix null means
// they are in world space. Null without a current camera or vertices.
void *RwIm3DTransform(RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix, RwUInt32 flags);
// Lets the vertices go.
RwBool RwIm3DEnd(void);
RwBool RwIm3DRenderPrimitive(RwInt32 primType);
// Indices must lie below the transformed vertex count.
RwBool RwIm3DRenderIndexedPrimitive(RwInt32 primType, RwImVertexIndex *indices, RwInt32 numIndices);
RwBool RwIm3DRenderTriangle(RwInt32 v1, RwInt32 v2, RwInt32 v3);
RwBool RwIm3DRenderLine(RwInt32 v1, RwInt32 v2);

#endif
