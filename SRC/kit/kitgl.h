// kitgl.h -- the OpenGL renderer's own interface, shared by its files and by
// nothing else in the kit (the kit reaches the renderer through KitGLBackend).
// Fixed-function GL (compatibility profile) on the platform's context. Every
// camera raster is a rectangle of the window's back buffer (a sub-raster is a
// viewport of its parent); a camera-texture raster is a framebuffer object
// drawing into the raster's own texture, with a renderbuffer for its depth
// raster. Texture rasters become GL textures when first drawn and again
// whenever their pixels are dirty.
//
// 3D: geometries and world sectors go into buffer objects on their first draw
// (and again when their owner changed); GL transforms, lights (GL_LIGHT0-7),
// clips and fogs them. Texture unit 0 holds the material's texture, unit 1
// the material colour (a constant multiplied in), unit 2 an environment map
// (normals seen from its frame) or a dual texture. Morphed and skinned
// vertices come from the kit each draw.
//
// Screen depth: 2D vertex z 0 (RwIm2DGetNearScreenZ) is the nearest depth and
// 1 (RwIm2DGetFarScreenZ) the farthest; a 3D point at the near plane has depth
// 0 and one at the far plane 1 (f (z - n) / (z (f - n))). Depth clears to 1,
// the test is less-or-equal.
// Winding: as the kit's callers expect, clockwise triangles on screen (y down)
// face the viewer in 2D; in 3D triangles counter-clockwise seen from in front
// do. Camera textures are drawn upside down (GL's rows run bottom up, the
// kit's top down) with the windings swapped, so row 0 is the top row.
//
// The files: kitglstate.cpp (the context, its entry points, the state cache
// and the render states), kitgltarget.cpp (targets, matrices, showing and
// reading the frame), kitglimage.cpp (textures and their uploads),
// kitglimmediate.cpp (immediate 2D and 3D vertices) and kitgl3d.cpp (cached
// geometry, lights and materials).
#ifndef KITGL_H
#define KITGL_H

#include "kitbackend.h"
#include "kitraster.h"
#include "kitrender.h"

#include <GL/gl.h>
#include <GL/glext.h>

// What the 3D path last set, so a draw of many small parts skips the GL calls
// that would change nothing. Texture parameters belong to the texture object:
// kept by texture name (names past the table are always set). Units 1 and 2
// are touched only by the 3D path; -1 is "not known", which sets again.
enum { kTexParamNames = 4096 };
struct TexParams {
    GLint minFilter, magFilter, wrapS, wrapT;   // 0: not known
};

enum { kUnitModulate = 0, kUnitColour = 1, kUnitOther = 2 };
struct UnitState {
    int texture2D;   // GL_TEXTURE_2D enabled
    int texGen;      // S, T and R generation enabled
    int env;         // kUnit* or -1
    int identity;    // texture matrix is the identity
    GLfloat constant[4];
    int constantKnown;
};

// The renderer's state: the context, its entry points and what it can do,
// the target being drawn and the state cache.
struct KitGLState {
    int open;
    GLint maxTexture = 2048;
    int swapInterval = -1;
    PFNGLFOGCOORDFPROC fogCoord;
    PFNGLACTIVETEXTUREPROC activeTexture;
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture;
    PFNGLGENBUFFERSPROC genBuffers;
    PFNGLBINDBUFFERPROC bindBuffer;
    PFNGLBUFFERDATAPROC bufferData;
    PFNGLDELETEBUFFERSPROC deleteBuffers;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;   // null: no camera textures
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC compressedTexImage;   // set when the driver takes DXT levels
    int has3D;             // buffers and texture units: the 3D path can draw
    int hasCombineAdd;     // multiply-and-add in the texture combiner
    int hasAlphaUnit;      // a fourth texture unit for the prelit alpha of lit draws
    RwUInt32 generation;   // counts contexts, so caches of an old one are rebuilt
    GLuint whiteTexture;   // 1 x 1 white: a unit that only multiplies by its constant
    // 2 x 1 white, alpha 0 then 1, filtered linearly: unit 3 looks a lit vertex's
    // prelit alpha up in it (lighting gives its own alpha), 0 when there is no unit 3
    GLuint alphaRamp;

    // The target being drawn: the camera, whether it is upside down (a camera
    // texture) and which matrices are loaded (0 none, 2 for 2D, 3 for 3D).
    RwCamera *target;
    int flipY;
    int matrices;
    GLfloat projection3D[16], view3D[16];

    TexParams texParams[kTexParamNames];
    UnitState units[4];
};
extern KitGLState kitGL;

inline RwRaster *KitGLTopRaster(const RwRaster *raster)
{
    return raster->parent ? raster->parent : (RwRaster *)raster;
}

// kitglstate.cpp: the state cache and the render states
void KitGLForgetTexParams(GLuint name);
void KitGLSetUnitTexture2D(int unit, int on);
void KitGLSetUnitConstant(int unit, const GLfloat constant[4]);
void KitGLPlainUnitCoordinates(int unit);
void KitGLColourFromArgb(RwUInt32 argb, GLfloat out[4]);
void KitGLApplyBlend(const KitRenderStates *s, int blend);
int KitGLOpaqueDrawsUnblended(const KitRenderStates *s);
void KitGLApplyPipelineStates(const KitRenderStates *s, const RwCamera *camera, int threeD);

// kitgltarget.cpp
void KitGLLoad2DMatrices(void);
void KitGLLoad3DMatrices(void);
void KitGLClear(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode);
int KitGLBeginUpdate(RwCamera *camera);
void KitGLEndUpdate(RwCamera *camera);
void KitGLShowRaster(RwCamera *camera, RwUInt32 flags);
int KitGLReadFrame(RwUInt8 *rgba, RwInt32 width, RwInt32 height);

// kitglimage.cpp
int KitGLUploadRaster(RwRaster *raster);
int KitGLBindRaster(RwRaster *raster, RwInt32 filter, RwInt32 addressU, RwInt32 addressV, RwUInt32 border);
RwInt32 KitGLMaxTextureSize(void);
void KitGLRasterRelease(RwRaster *raster);
int KitGLRasterRead(RwRaster *raster);

// kitglimmediate.cpp
int KitGLIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *indices,
              RwInt32 numIndices);
int KitGLIm3D(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
              RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices);

// kitgl3d.cpp
void KitGLMatrix(const RwMatrix *m, GLfloat out[16]);
int KitGLDraw3D(const KitDraw3D *d);
void KitGLCacheRelease(KitRenderCache *cache);

#endif
