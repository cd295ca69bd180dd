// kitglimmediate.cpp -- the OpenGL renderer's immediate drawing: 2D vertices
// in raster pixels and 3D vertices in world space, with the current render
// states.
#include "kitgl.h"
#include "kitcamera.h"
#include "kitim3d.h"

// Sets GL's state from the kit's render states for immediate drawing into the
// current camera. Returns 1 when a texture is bound.
static int ApplyRenderStates(const KitRenderStates *s, const RwCamera *camera, int allowTexture, int threeD)
{
    int textured = allowTexture && s->textureRaster &&
                   KitGLBindRaster(s->textureRaster, s->filter, s->addressU, s->addressV, s->borderColour);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    RwRaster *top = textured ? KitGLTopRaster(s->textureRaster) : nullptr;
    KitGLApplyBlend(s, s->vertexAlpha || (top && top->hasAlpha));
    KitGLApplyPipelineStates(s, camera, threeD);
    return textured;
}

static GLenum PrimitiveMode(RwInt32 primType)
{
    switch (primType) {
    case rwPRIMTYPELINELIST: return GL_LINES;
    case rwPRIMTYPEPOLYLINE: return GL_LINE_STRIP;
    case rwPRIMTYPETRILIST: return GL_TRIANGLES;
    case rwPRIMTYPETRISTRIP: return GL_TRIANGLE_STRIP;
    case rwPRIMTYPETRIFAN: return GL_TRIANGLE_FAN;
    case rwPRIMTYPEPOINTLIST: return GL_POINTS;
    default: return (GLenum)-1;
    }
}

// Immediate vertex i of a draw (through the indices when given), or null when out of range.
template <typename Vertex>
static const Vertex *ImmediateVertex(const Vertex *vertices, RwInt32 numVertices, const RwUInt16 *indices, RwInt32 i)
{
    RwInt32 n = indices ? indices[i] : i;
    return n >= 0 && n < numVertices ? &vertices[n] : nullptr;
}

static void ColourArgb(RwUInt32 c)
{
    glColor4ub((GLubyte)(c >> 16), (GLubyte)(c >> 8), (GLubyte)c, (GLubyte)(c >> 24));
}

// Blended by its own alpha over what is there, with no depth written: a
// fragment of alpha 0 leaves the frame (colour and alpha) as it was.
static int ZeroAlphaLeavesFrame(const KitRenderStates *s, const RwCamera *camera)
{
    return s->vertexAlpha && s->srcBlend == rwBLENDSRCALPHA && s->destBlend == rwBLENDINVSRCALPHA &&
           !(camera->zBuffer && s->zWrite);
}

static int ZeroAlpha(const RwIm2DVertex *v) { return v && (v->emissiveColor >> 24) == 0; }

int KitGLIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                  const RwUInt16 *indices, RwInt32 numIndices)
{
    GLenum mode = PrimitiveMode(primType);
    RwCamera *camera = RwCameraGetCurrentCamera();   // drawing happens inside a camera's update
    if (!kitGL.open || !camera || camera != kitGL.target || mode == (GLenum)-1)
        return 0;
    const KitRenderStates *states = KitRenderStatesCurrent();
    RwInt32 count = indices ? numIndices : numVertices;
    // A faded-out wash or sprite (every vertex at alpha 0, texture modulated
    // by it) changes no pixel: the rasteriser is spared it. The screen fades
    // stand at 0 most of a race and a particle batch carries spent sprites.
    int dropClear = ZeroAlphaLeavesFrame(states, camera);
    if (dropClear) {
        RwInt32 clear = 0;
        while (clear < count && ZeroAlpha(ImmediateVertex(vertices, numVertices, indices, clear)))
            clear++;
        if (clear == count)
            return 1;
        dropClear = mode == GL_TRIANGLES;
    }
    KitGLLoad2DMatrices();
    int textured = ApplyRenderStates(states, camera, 1, 0);
    int fog = states->fogEnable && kitGL.fogCoord;
    // With a reciprocal depth on every vertex the texture is interpolated in
    // perspective (projective coordinates u/w, v/w, 1/w).
    // (all at 1, as flat screen quads are, the plain coordinates are the same numbers)
    int projective = 1, flat = 1;
    for (RwInt32 i = 0; i < numVertices && projective; i++) {
        if (!(vertices[i].rhw > 0.0f))
            projective = 0;
        if (vertices[i].rhw != 1.0f)
            flat = 0;
    }
    if (flat)
        projective = 0;
    glBegin(mode);
    for (RwInt32 i = 0; i < count; i++) {
        if (dropClear && i % 3 == 0 && i + 2 < count && ZeroAlpha(ImmediateVertex(vertices, numVertices, indices, i)) &&
            ZeroAlpha(ImmediateVertex(vertices, numVertices, indices, i + 1)) &&
            ZeroAlpha(ImmediateVertex(vertices, numVertices, indices, i + 2))) {
            i += 2;   // a whole clear triangle of a list
            continue;
        }
        const RwIm2DVertex *v = ImmediateVertex(vertices, numVertices, indices, i);
        if (!v)
            continue;
        ColourArgb(v->emissiveColor);
        if (textured) {
            if (projective)
                glTexCoord4f(v->u * v->rhw, v->v * v->rhw, 0.0f, v->rhw);
            else
                glTexCoord2f(v->u, v->v);
        }
        if (fog)
            kitGL.fogCoord(v->rhw > 0.0f ? 1.0f / v->rhw : 0.0f);
        glVertex3f(v->x, v->y, v->z);
    }
    glEnd();
    return 1;
}

int KitGLIm3D(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
                  RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices)
{
    GLenum mode = PrimitiveMode(primType);
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!kitGL.open || !camera || camera != kitGL.target || mode == (GLenum)-1)
        return 0;
    KitGLLoad3DMatrices();
    if (matrix) {
        GLfloat m[16];
        KitGLMatrix(matrix, m);
        glMultMatrixf(m);
    }
    int textured = ApplyRenderStates(KitRenderStatesCurrent(), camera, (flags & rwIM3D_VERTEXUV) != 0, 1);
    RwInt32 count = indices ? numIndices : numVertices;
    glBegin(mode);
    for (RwInt32 i = 0; i < count; i++) {
        const RwIm3DVertex *v = ImmediateVertex(vertices, numVertices, indices, i);
        if (!v)
            continue;
        ColourArgb(v->color);
        if (textured)
            glTexCoord2f(v->u, v->v);
        glVertex3f(v->objVertex.x, v->objVertex.y, v->objVertex.z);
    }
    glEnd();
    if (matrix)
        glLoadMatrixf(kitGL.view3D);
    return 1;
}
