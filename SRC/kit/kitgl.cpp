// kitgl.cpp -- the OpenGL renderer: fixed-function GL (compatibility profile)
// on the platform's context. Every camera raster is a rectangle of the window's
// back buffer (a sub-raster is a viewport of its parent); texture rasters become
// GL textures when first drawn and again whenever their pixels are dirty.
//
// Screen depth: 2D vertex z 0 (RwIm2DGetNearScreenZ) is the nearest depth and
// 1 (RwIm2DGetFarScreenZ) the farthest; depth clears to 1, the test is less-or-equal.
// Winding: as the kit's callers expect, clockwise triangles on screen (y down)
// face the viewer.
#include "kitbackend.h"
#include "kitcamera.h"
#include "kitpixels.h"
#include "kitraster.h"
#include "kitrender.h"

#include "plat_image.h"
#include "plat_window.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <string.h>

struct GLRect { int x, y, w, h; };   // window pixels, GL's bottom-left origin

static int glOpen;
static GLint glMaxTexture = 2048;
static int glSwapInterval = -1;
static PFNGLFOGCOORDFPROC glFogCoord;
static PFNGLPROVOKINGVERTEXPROC glProvoking;
static PFNGLCOMPRESSEDTEXIMAGE2DPROC glCompressedImage;   // set when the driver takes DXT levels

// The window rectangle a camera raster covers. The top raster fills the window.
static void RasterWindowRect(const RwRaster *raster, GLRect *out)
{
    const RwRaster *top = raster->parent ? raster->parent : raster;
    int winW, winH;
    PlatWindowGetSize(&winW, &winH);
    float sx = top->width > 0 ? (float)winW / (float)top->width : 1.0f;
    float sy = top->height > 0 ? (float)winH / (float)top->height : 1.0f;
    int offX = raster == top ? 0 : raster->nOffsetX;
    int offY = raster == top ? 0 : raster->nOffsetY;
    int x0 = (int)(offX * sx + 0.5f), x1 = (int)((offX + raster->width) * sx + 0.5f);
    int y0 = (int)(offY * sy + 0.5f), y1 = (int)((offY + raster->height) * sy + 0.5f);
    out->x = x0;
    out->w = x1 > x0 ? x1 - x0 : 0;
    out->y = winH - y1;
    out->h = y1 > y0 ? y1 - y0 : 0;
}

static void ScissorTo(const RwRaster *raster)
{
    GLRect r;
    RasterWindowRect(raster, &r);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
}

static int HasExtension(const char *name)
{
    const char *list = (const char *)glGetString(GL_EXTENSIONS);
    size_t n = strlen(name);
    for (const char *p = list; p && (p = strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
            return 1;
    return 0;
}

static int GLOpen(void)
{
    if (!PlatGLCreate(0))
        return 0;
    glSwapInterval = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMaxTexture);
    if (glMaxTexture < 64)
        glMaxTexture = 64;
    if (glMaxTexture > 16384)
        glMaxTexture = 16384;
    glFogCoord = (PFNGLFOGCOORDFPROC)PlatGLGetProcAddress("glFogCoordf");
    glProvoking = (PFNGLPROVOKINGVERTEXPROC)PlatGLGetProcAddress("glProvokingVertex");
    if (glProvoking)
        glProvoking(GL_FIRST_VERTEX_CONVENTION);   // flat shading takes the first vertex's colour
    glCompressedImage = HasExtension("GL_EXT_texture_compression_s3tc")
                            ? (PFNGLCOMPRESSEDTEXIMAGE2DPROC)PlatGLGetProcAddress("glCompressedTexImage2D")
                            : nullptr;
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_CLAMP);                      // screen depths past 0..1 clamp instead of clipping
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    while (glGetError() != GL_NO_ERROR) {
    }
    glOpen = 1;
    return 1;
}

// The context belongs to the window and goes with it; texture names stay valid
// if the engine starts again on the same window.
static void GLClose(void)
{
    glOpen = 0;
}

static void GLClear(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode)
{
    if (!glOpen || !camera->frameBuffer)
        return;
    GLbitfield bits = 0;
    if (clearMode & rwCAMERACLEARIMAGE) {
        glClearColor(colour->red / 255.0f, colour->green / 255.0f, colour->blue / 255.0f, colour->alpha / 255.0f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearMode & rwCAMERACLEARZ) && camera->zBuffer) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (!bits)
        return;
    ScissorTo(camera->frameBuffer);
    glClear(bits);
    RwCamera *current = RwCameraGetCurrentCamera();
    if (current && current->frameBuffer)
        ScissorTo(current->frameBuffer);
}

static int GLBeginUpdate(RwCamera *camera)
{
    RwRaster *raster = camera->frameBuffer;
    if (!glOpen || !raster || raster->type != rwRASTERTYPECAMERA || raster->width <= 0 || raster->height <= 0)
        return 0;
    GLRect r;
    RasterWindowRect(raster, &r);
    glViewport(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    // 2D: raster pixels with y down; z 0 near (depth 0), z 1 far (depth 1)
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, raster->width, raster->height, 0.0, 0.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return 1;
}

static void GLEndUpdate(RwCamera *) {}

// Reads the back buffer into the kept frame, top row first, opaque.
static void CaptureFrame(void)
{
    int w, h;
    PlatWindowGetSize(&w, &h);
    RwUInt8 *pixels = PlatFrameStore(w, h);
    if (!pixels)
        return;
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    size_t row = (size_t)w * 4;
    for (int y = 0; y < h / 2; y++) {
        RwUInt8 *a = pixels + y * row, *b = pixels + (size_t)(h - 1 - y) * row;
        for (size_t i = 0; i < row; i++) {
            RwUInt8 t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
    for (size_t i = 3; i < row * h; i += 4)
        pixels[i] = 255;
}

static void GLShowRaster(RwCamera *, RwUInt32 flags)
{
    if (!glOpen)
        return;
    if (KitBackendFrameCapture())
        CaptureFrame();
    int vsync = (flags & rwRASTERFLIPWAITVSYNC) ? 1 : 0;
    if (vsync != glSwapInterval) {
        PlatGLSetSwapInterval(vsync);
        glSwapInterval = vsync;
    }
    PlatGLSwap();
}

static int GLReadFrame(RwUInt8 *rgba, RwInt32 width, RwInt32 height)
{
    const unsigned char *pixels;
    int w, h;
    if (!rgba || !PlatFrameGet(&pixels, &w, &h) || w != width || h != height)
        return 0;
    memcpy(rgba, pixels, (size_t)w * h * 4);
    return 1;
}

static RwInt32 GLMaxTextureSize(void) { return glMaxTexture; }

static void GLRasterRelease(RwRaster *raster)
{
    if (raster->backendHandle && glOpen) {
        GLuint name = raster->backendHandle;
        glDeleteTextures(1, &name);
    }
    raster->backendHandle = 0;
}

// Uploads a raster's stored DXT levels as they are, when the driver takes
// them and the raster's pixels were never made on the CPU (so cannot have
// changed): level 0 and each following level of the right size. Returns 1,
// or 0 to go the decoding way.
static int UploadStoredLevels(RwRaster *raster)
{
    RwInt32 compression = raster->compression;
    if (!glCompressedImage || raster->cpuPixels || !raster->nativeLevels || compression < 1 || compression > 5)
        return 0;
    GLenum format = compression == 1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                    : compression <= 3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                       : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    // the levels that can go up: their byte counts inside the kept bytes, each large enough
    const RwUInt8 *levels[16];
    RwUInt32 sizes[16];
    RwInt32 count = 0;
    size_t at = 0;
    for (RwInt32 i = 0; i < raster->numLevels && i < 16; i++) {
        RwInt32 w = raster->width >> i > 0 ? raster->width >> i : 1, h = raster->height >> i > 0 ? raster->height >> i : 1;
        RwUInt32 size;
        if (raster->nativeLevelsSize - at < 4)
            break;
        memcpy(&size, raster->nativeLevels + at, 4);
        uint64_t need = KitPixelLevelSize(0, compression, w, h);
        if (size > raster->nativeLevelsSize - at - 4 || size < need)
            break;
        levels[count] = raster->nativeLevels + at + 4;
        sizes[count++] = (RwUInt32)need;
        at += 4 + (size_t)size;
        if (w == 1 && h == 1)
            break;
    }
    if (!count)
        return 0;
    raster->hasAlpha = KitPixelHasAlpha(compression, levels[0], sizes[0], raster->width, raster->height);
    GLuint name = raster->backendHandle;
    if (!name) {
        glGenTextures(1, &name);
        raster->backendHandle = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    for (RwInt32 i = 0; i < count; i++) {
        RwInt32 w = raster->width >> i > 0 ? raster->width >> i : 1, h = raster->height >> i > 0 ? raster->height >> i : 1;
        glCompressedImage(GL_TEXTURE_2D, i, format, w, h, 0, (GLsizei)sizes[i], levels[i]);
    }
    raster->dirty = 0;
    return 1;
}

// Uploads a texture raster: its stored DXT levels where it can, else its RGBA
// pixels (made from stored levels now if need be; palettised ones through
// their palette).
static int UploadRaster(RwRaster *raster)
{
    RwInt32 w = raster->width, h = raster->height;
    if (w <= 0 || h <= 0 || w > glMaxTexture || h > glMaxTexture)
        return 0;
    if (UploadStoredLevels(raster))
        return 1;
    const RwUInt8 *pixels = KitRasterPixels(raster);
    RwUInt8 *expanded = nullptr;
    RwInt32 rowPixels = raster->stride / 4;
    if (raster->palette && raster->paletteIndices) {
        expanded = (RwUInt8 *)RwMalloc((size_t)w * h * 4);
        if (!expanded)
            return 0;
        for (RwInt32 i = 0; i < w * h; i++)
            memcpy(expanded + i * 4, raster->palette + raster->paletteIndices[i] * 4, 4);
        pixels = expanded;
        rowPixels = w;
    }
    if (!pixels || rowPixels < w)
        return 0;
    int alpha = 0;
    for (RwInt32 y = 0; y < h && !alpha; y++)
        for (RwInt32 x = 0; x < w; x++)
            if (pixels[((size_t)y * rowPixels + x) * 4 + 3] != 255) {
                alpha = 1;
                break;
            }
    raster->hasAlpha = alpha;
    GLuint name = raster->backendHandle;
    if (!name) {
        glGenTextures(1, &name);
        raster->backendHandle = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    int mipmaps = (raster->format & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP)) != 0;
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps ? GL_TRUE : GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    RwFree(expanded);
    raster->dirty = 0;
    return 1;
}

static GLint AddressMode(RwInt32 mode)
{
    switch (mode) {
    case rwTEXTUREADDRESSMIRROR: return GL_MIRRORED_REPEAT;
    case rwTEXTUREADDRESSCLAMP: return GL_CLAMP_TO_EDGE;
    case rwTEXTUREADDRESSBORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

static void ColourFromArgb(RwUInt32 argb, GLfloat out[4])
{
    out[0] = ((argb >> 16) & 0xff) / 255.0f;
    out[1] = ((argb >> 8) & 0xff) / 255.0f;
    out[2] = (argb & 0xff) / 255.0f;
    out[3] = ((argb >> 24) & 0xff) / 255.0f;
}

// Binds a raster with a filter and addressing. Returns 1, or 0 when it cannot be drawn.
static int BindRaster(RwRaster *raster, RwInt32 filter, RwInt32 addressU, RwInt32 addressV, RwUInt32 border)
{
    RwRaster *top = raster->parent ? raster->parent : raster;
    if (!top->backendHandle || top->dirty) {
        if (!UploadRaster(top))
            return 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, top->backendHandle);
    }
    // filter codes: 1 nearest, 2 linear, 3-6 nearest/linear with nearest/blended mip levels
    static const GLint minFilters[7] = {GL_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
                                        GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    if (filter < 0 || filter > 6)
        filter = rwFILTERLINEAR;
    GLint mag = (filter == rwFILTERNEAREST || filter == rwFILTERMIPNEAREST || filter == rwFILTERLINEARMIPNEAREST)
                    ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilters[filter]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressMode(addressU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressMode(addressV));
    if (addressU == rwTEXTUREADDRESSBORDER || addressV == rwTEXTUREADDRESSBORDER) {
        GLfloat colour[4];
        ColourFromArgb(border, colour);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
    }
    return 1;
}

static GLenum BlendFactor(RwInt32 code)
{
    static const GLenum factors[12] = {
        GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE,
    };
    return code >= 0 && code < 12 ? factors[code] : GL_ONE;
}

// Alpha test functions by the kit's comparison codes 1-8.
static GLenum CompareFunction(RwInt32 code)
{
    static const GLenum functions[9] = {
        GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS,
    };
    return code >= 0 && code < 9 ? functions[code] : GL_ALWAYS;
}

// Sets GL's state from the kit's render states for drawing into the current camera.
// Returns 1 when a texture is bound.
static int ApplyRenderStates(const KitRenderStates *s, const RwCamera *camera)
{
    int textured = s->textureRaster && BindRaster(s->textureRaster, s->filter, s->addressU, s->addressV, s->borderColour);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    RwRaster *top = textured ? (s->textureRaster->parent ? s->textureRaster->parent : s->textureRaster) : nullptr;
    int blend = s->vertexAlpha || (top && top->hasAlpha);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s->srcBlend), BlendFactor(s->destBlend));
        GLenum function = CompareFunction(s->alphaTestFunction);
        if (function == GL_ALWAYS) {
            glDisable(GL_ALPHA_TEST);
        } else {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(function, (s->alphaTestRef & 0xff) / 255.0f);
        }
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }

    // depth test and depth write are independent, as the states are
    if (camera->zBuffer && (s->zTest || s->zWrite)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(s->zTest ? GL_LEQUAL : GL_ALWAYS);
        glDepthMask(s->zWrite ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }

    if (s->cullMode == rwCULLMODECULLBACK || s->cullMode == rwCULLMODECULLFRONT) {
        glEnable(GL_CULL_FACE);
        glCullFace(s->cullMode == rwCULLMODECULLBACK ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }

    glShadeModel(s->shadeMode == rwSHADEMODEFLAT ? GL_FLAT : GL_SMOOTH);

    if (s->fogEnable && glFogCoord) {
        // fog by view distance, which a 2D vertex carries as 1 / rhw
        glEnable(GL_FOG);
        glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE);
        GLfloat colour[4];
        ColourFromArgb(s->fogColour, colour);
        glFogfv(GL_FOG_COLOR, colour);
        if (s->fogType == rwFOGTYPEEXPONENTIAL || s->fogType == rwFOGTYPEEXPONENTIAL2) {
            glFogi(GL_FOG_MODE, s->fogType == rwFOGTYPEEXPONENTIAL ? GL_EXP : GL_EXP2);
            glFogf(GL_FOG_DENSITY, s->fogDensity);
        } else {
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, camera->fogPlane);
            glFogf(GL_FOG_END, camera->farPlane > camera->fogPlane ? camera->farPlane : camera->fogPlane + 1.0f);
        }
    } else {
        glDisable(GL_FOG);
    }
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

static int GLIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                  const RwUInt16 *indices, RwInt32 numIndices)
{
    GLenum mode = PrimitiveMode(primType);
    RwCamera *camera = RwCameraGetCurrentCamera();   // drawing happens inside a camera's update
    if (!glOpen || !camera || mode == (GLenum)-1)
        return 0;
    const KitRenderStates *states = KitRenderStatesCurrent();
    int textured = ApplyRenderStates(states, camera);
    int fog = states->fogEnable && glFogCoord;
    // With a reciprocal depth on every vertex the texture is interpolated in
    // perspective (projective coordinates u/w, v/w, 1/w).
    int projective = 1;
    for (RwInt32 i = 0; i < numVertices && projective; i++)
        if (!(vertices[i].rhw > 0.0f))
            projective = 0;
    RwInt32 count = indices ? numIndices : numVertices;
    glBegin(mode);
    for (RwInt32 i = 0; i < count; i++) {
        RwInt32 n = indices ? indices[i] : i;
        if (n < 0 || n >= numVertices)
            continue;
        const RwIm2DVertex *v = &vertices[n];
        RwUInt32 c = v->emissiveColor;
        glColor4ub((GLubyte)(c >> 16), (GLubyte)(c >> 8), (GLubyte)c, (GLubyte)(c >> 24));
        if (textured) {
            if (projective)
                glTexCoord4f(v->u * v->rhw, v->v * v->rhw, 0.0f, v->rhw);
            else
                glTexCoord2f(v->u, v->v);
        }
        if (fog)
            glFogCoord(v->rhw > 0.0f ? 1.0f / v->rhw : 0.0f);
        glVertex3f(v->x, v->y, v->z);
    }
    glEnd();
    return 1;
}

static const KitBackend glBackend = {
    "opengl", GLOpen, GLClose, GLClear, GLBeginUpdate, GLEndUpdate, GLShowRaster, GLIm2D,
    GLRasterRelease, GLReadFrame, GLMaxTextureSize,
};

const KitBackend *KitGLBackend = &glBackend;
