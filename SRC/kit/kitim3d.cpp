// kitim3d.cpp -- immediate-mode 3D through the current renderer.
#include "kitim3d.h"
#include "kitbackend.h"
#include "kitcamera.h"
#include "kitrender.h"

// Keeps one set of caller vertices in a single static state and draws from it. RwIm3DTransform
// fills that state, the render calls check their arguments and end in Render, which passes the
// vertices, matrix and flags to the current backend, and RwIm3DEnd empties it. No vertex is
// transformed here: the matrix travels with each draw. A render call outside a Transform/End pair
// returns FALSE.
struct Im3DState {
    const RwIm3DVertex *vertices;
    RwInt32 numVertices;
    RwMatrix matrix;
    RwInt32 hasMatrix;
    RwUInt32 flags;
};
static Im3DState im3d;

void RwIm3DVertexSetPos(RwIm3DVertex *v, RwReal x, RwReal y, RwReal z) { v->objVertex = {x, y, z}; }
void RwIm3DVertexSetNormal(RwIm3DVertex *v, RwReal x, RwReal y, RwReal z) { v->objNormal = {x, y, z}; }

void RwIm3DVertexSetRGBA(RwIm3DVertex *v, RwUInt8 r, RwUInt8 g, RwUInt8 b, RwUInt8 a)
{
    // Red 0x11, green 0x22, blue 0x33 and alpha 0xFF pack to 0xFF112233.
    v->color = (RwUInt32)a << 24 | (RwUInt32)r << 16 | (RwUInt32)g << 8 | b;
}

void RwIm3DVertexSetU(RwIm3DVertex *v, RwReal u) { v->u = u; }
void RwIm3DVertexSetV(RwIm3DVertex *v, RwReal value) { v->v = value; }

void *RwIm3DTransform(RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix, RwUInt32 flags)
{
    // 65536 is the most a 16-bit index can address (0..65535). A refused call leaves the previous
    // state as it was.
    if (!vertices || numVertices <= 0 || numVertices > 65536 || !RwCameraGetCurrentCamera())
        return nullptr;
    im3d.vertices = vertices;
    im3d.numVertices = numVertices;
    im3d.hasMatrix = matrix != nullptr;
    // The matrix is copied, unlike the vertices, so the caller may reuse its own straight away.
    if (matrix)
        im3d.matrix = *matrix;
    im3d.flags = flags;
    return vertices;
}

RwBool RwIm3DEnd(void)
{
    im3d.vertices = nullptr;
    im3d.numVertices = 0;
    return TRUE;
}

static RwInt32 Triangles(RwInt32 primType, RwInt32 count)
{
    switch (primType) {
    // 7 vertices make 2 triangles as a list and 5 as a strip or fan; lines and points count none.
    case rwPRIMTYPETRILIST: return count / 3;
    case rwPRIMTYPETRISTRIP:
    case rwPRIMTYPETRIFAN: return count > 2 ? count - 2 : 0;
    default: return 0;
    }
}

static RwBool Render(RwInt32 primType, const RwUInt16 *indices, RwInt32 numIndices)
{
    // The camera is checked again because it may have changed since the transform.
    if (!im3d.vertices || !RwCameraGetCurrentCamera() || primType < rwPRIMTYPELINELIST ||
        primType > rwPRIMTYPEPOINTLIST)
        return FALSE;
    if (!KitBackendCurrent()->im3d(primType, im3d.vertices, im3d.numVertices, im3d.hasMatrix ? &im3d.matrix : nullptr,
                                   im3d.flags, indices, numIndices))
        return FALSE;
    KitRenderStatsGet()->im3DTriangles += Triangles(primType, indices ? numIndices : im3d.numVertices);
    return TRUE;
}

RwBool RwIm3DRenderPrimitive(RwInt32 primType) { return Render(primType, nullptr, 0); }

RwBool RwIm3DRenderIndexedPrimitive(RwInt32 primType, RwImVertexIndex *indices, RwInt32 numIndices)
{
    if (!indices || numIndices <= 0)
        return FALSE;
    // Every index is checked before anything is drawn, so a bad one draws nothing.
    for (RwInt32 i = 0; i < numIndices; i++)
        if (indices[i] >= im3d.numVertices)
            return FALSE;
    return Render(primType, indices, numIndices);
}

RwBool RwIm3DRenderTriangle(RwInt32 v1, RwInt32 v2, RwInt32 v3)
{
    RwImVertexIndex indices[3] = {(RwImVertexIndex)v1, (RwImVertexIndex)v2, (RwImVertexIndex)v3};
    // The cast would turn -1 into 65535, a valid index in a full set, so negatives are refused
    // here.
    if (v1 < 0 || v2 < 0 || v3 < 0)
        return FALSE;
    return RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, indices, 3);
}

RwBool RwIm3DRenderLine(RwInt32 v1, RwInt32 v2)
{
    RwImVertexIndex indices[2] = {(RwImVertexIndex)v1, (RwImVertexIndex)v2};
    if (v1 < 0 || v2 < 0)
        return FALSE;
    return RwIm3DRenderIndexedPrimitive(rwPRIMTYPELINELIST, indices, 2);
}
