// kitgl.cpp -- the OpenGL renderer: fixed-function GL (compatibility profile)
// on the platform's context. Every camera raster is a rectangle of the window's
// back buffer (a sub-raster is a viewport of its parent); a camera-texture
// raster is a framebuffer object drawing into the raster's own texture, with a
// renderbuffer for its depth raster. Texture rasters become GL textures when
// first drawn and again whenever their pixels are dirty.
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
#include "kitbackend.h"
#include "kitcamera.h"
#include "kitim3d.h"
#include "kitmatrix.h"
#include "kitpixels.h"
#include "kitraster.h"
#include "kitrender.h"
#include "kitclump.h"
#include "kitworld.h"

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
static PFNGLACTIVETEXTUREPROC glActiveTex;
static PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTex;
static PFNGLGENBUFFERSPROC glGenBuffersP;
static PFNGLBINDBUFFERPROC glBindBufferP;
static PFNGLBUFFERDATAPROC glBufferDataP;
static PFNGLDELETEBUFFERSPROC glDeleteBuffersP;
static PFNGLGENFRAMEBUFFERSPROC glGenFramebuffersP;
static PFNGLBINDFRAMEBUFFERPROC glBindFramebufferP;
static PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2DP;
static PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatusP;
static PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffersP;
static PFNGLGENRENDERBUFFERSPROC glGenRenderbuffersP;
static PFNGLBINDRENDERBUFFERPROC glBindRenderbufferP;
static PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorageP;
static PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbufferP;
static PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffersP;
static int glHas3D;            // buffers and texture units: the 3D path can draw
static int glHasCombineAdd;    // multiply-and-add in the texture combiner
static int glHasAlphaUnit;     // a fourth texture unit for the prelit alpha of lit draws
static RwUInt32 glGeneration;  // counts contexts, so caches of an old one are rebuilt
static GLuint glWhiteTexture;  // 1 x 1 white: a unit that only multiplies by its constant
// 2 x 1 white, alpha 0 then 1, filtered linearly: unit 3 looks a lit vertex's
// prelit alpha up in it (lighting gives its own alpha), 0 when there is no unit 3
static GLuint glAlphaRamp;

// The target being drawn: the camera, whether it is upside down (a camera
// texture) and which matrices are loaded (0 none, 2 for 2D, 3 for 3D).
static RwCamera *glTarget;
static int glFlipY;
static int glMatrices;
static GLfloat glProjection3D[16], glView3D[16];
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

static int HasExtension(const char *name)
{
    const char *all = (const char *)glGetString(GL_EXTENSIONS);
    size_t n = strlen(name);
    for (const char *p = all; p && (p = strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
            return 1;
    return 0;
}

#define GLPROC(type, name) (type) PlatGLGetProcAddress(name)

static void LoadEntryPoints(void)
{
    glActiveTex = GLPROC(PFNGLACTIVETEXTUREPROC, "glActiveTexture");
    glClientActiveTex = GLPROC(PFNGLCLIENTACTIVETEXTUREARBPROC, "glClientActiveTexture");
    glGenBuffersP = GLPROC(PFNGLGENBUFFERSPROC, "glGenBuffers");
    glBindBufferP = GLPROC(PFNGLBINDBUFFERPROC, "glBindBuffer");
    glBufferDataP = GLPROC(PFNGLBUFFERDATAPROC, "glBufferData");
    glDeleteBuffersP = GLPROC(PFNGLDELETEBUFFERSPROC, "glDeleteBuffers");
    glGenFramebuffersP = GLPROC(PFNGLGENFRAMEBUFFERSPROC, "glGenFramebuffers");
    glBindFramebufferP = GLPROC(PFNGLBINDFRAMEBUFFERPROC, "glBindFramebuffer");
    glFramebufferTexture2DP = GLPROC(PFNGLFRAMEBUFFERTEXTURE2DPROC, "glFramebufferTexture2D");
    glCheckFramebufferStatusP = GLPROC(PFNGLCHECKFRAMEBUFFERSTATUSPROC, "glCheckFramebufferStatus");
    glDeleteFramebuffersP = GLPROC(PFNGLDELETEFRAMEBUFFERSPROC, "glDeleteFramebuffers");
    glGenRenderbuffersP = GLPROC(PFNGLGENRENDERBUFFERSPROC, "glGenRenderbuffers");
    glBindRenderbufferP = GLPROC(PFNGLBINDRENDERBUFFERPROC, "glBindRenderbuffer");
    glRenderbufferStorageP = GLPROC(PFNGLRENDERBUFFERSTORAGEPROC, "glRenderbufferStorage");
    glFramebufferRenderbufferP = GLPROC(PFNGLFRAMEBUFFERRENDERBUFFERPROC, "glFramebufferRenderbuffer");
    glDeleteRenderbuffersP = GLPROC(PFNGLDELETERENDERBUFFERSPROC, "glDeleteRenderbuffers");
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glHas3D = glActiveTex && glClientActiveTex && glGenBuffersP && glBindBufferP && glBufferDataP &&
              glDeleteBuffersP && units >= 3;
    glHasCombineAdd = HasExtension("GL_ATI_texture_env_combine3");
    glHasAlphaUnit = units >= 4;
    if (!glGenFramebuffersP || !glBindFramebufferP || !glFramebufferTexture2DP || !glCheckFramebufferStatusP ||
        !glGenRenderbuffersP || !glBindRenderbufferP || !glRenderbufferStorageP || !glFramebufferRenderbufferP)
        glGenFramebuffersP = nullptr;   // no camera textures
}

// What the 3D path last set, so a draw of many small parts skips the GL calls
// that would change nothing. Texture parameters belong to the texture object:
// kept by texture name (names past the table are always set). Units 1 and 2
// are touched only by the 3D path; -1 is "not known", which sets again.
enum { kTexParamNames = 4096 };
struct TexParams {
    GLint minFilter, magFilter, wrapS, wrapT;   // 0: not known
};
static TexParams glTexParams[kTexParamNames];

enum { kUnitModulate = 0, kUnitColour = 1, kUnitOther = 2 };
struct UnitState {
    int texture2D;   // GL_TEXTURE_2D enabled
    int texGen;      // S, T and R generation enabled
    int env;         // kUnit* or -1
    int identity;    // texture matrix is the identity
    GLfloat constant[4];
    int constantKnown;
};
static UnitState glUnits[4];

static void ForgetTexParams(GLuint name)
{
    if (name < kTexParamNames)
        glTexParams[name] = TexParams{0, 0, 0, 0};
}

static void ForgetUnits(void)
{
    for (UnitState &u : glUnits) {
        u.texture2D = u.texGen = u.env = u.identity = -1;
        u.constantKnown = 0;
    }
}

static void SetUnitTexture2D(int unit, int on)
{
    if (glUnits[unit].texture2D == on)
        return;
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glUnits[unit].texture2D = on;
}

static void SetUnitConstant(int unit, const GLfloat constant[4])
{
    UnitState &u = glUnits[unit];
    if (u.constantKnown && memcmp(u.constant, constant, sizeof(u.constant)) == 0)
        return;
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    memcpy(u.constant, constant, sizeof(u.constant));
    u.constantKnown = 1;
}

// The active unit without generated coordinates and with the identity
// texture matrix.
static void PlainUnitCoordinates(int unit)
{
    UnitState &u = glUnits[unit];
    if (u.texGen != 0) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        u.texGen = 0;
    }
    if (u.identity != 1) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        u.identity = 1;
    }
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
    LoadEntryPoints();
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
    glGeneration++;
    memset(glTexParams, 0, sizeof(glTexParams));
    ForgetUnits();
    glWhiteTexture = 0;
    if (glHas3D) {
        const GLubyte white[4] = {255, 255, 255, 255};
        glGenTextures(1, &glWhiteTexture);
        glBindTexture(GL_TEXTURE_2D, glWhiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glAlphaRamp = 0;
    if (glHas3D && glHasAlphaUnit) {
        // coordinate 0.25 + 0.5 a samples alpha a exactly between the two texel centres
        const GLubyte ramp[8] = {255, 255, 255, 0, 255, 255, 255, 255};
        glGenTextures(1, &glAlphaRamp);
        glBindTexture(GL_TEXTURE_2D, glAlphaRamp);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glOpen = 1;
    return 1;
}

// The context belongs to the window and goes with it; texture names stay valid
// if the engine starts again on the same window.
// The context belongs to the window and goes with it; texture names stay valid
// if the engine starts again on the same window.
static void GLClose(void)
{
    glOpen = 0;
    glTarget = nullptr;
}

// ---- targets: the window's back buffer or a camera texture's framebuffer ----

static RwRaster *TopRaster(const RwRaster *raster) { return raster->parent ? raster->parent : (RwRaster *)raster; }

static void ColourFromArgb(RwUInt32 argb, GLfloat out[4]);
static int UploadRaster(RwRaster *raster);

// Binds a camera texture's framebuffer with the camera's depth raster, making
// the texture and buffers on first use. Returns 1, or 0 when it cannot be drawn into.
static int BindCameraTexture(RwCamera *camera)
{
    RwRaster *top = TopRaster(camera->frameBuffer);
    if (!glGenFramebuffersP)
        return 0;
    if (!top->backendHandle || (top->dirty && !top->drawnOnGPU)) {
        if (!UploadRaster(top))
            return 0;
    }
    top->hasAlpha = 1;
    if (!top->backendTarget) {
        GLuint name;
        glGenFramebuffersP(1, &name);
        top->backendTarget = name;
    }
    glBindFramebufferP(GL_FRAMEBUFFER, top->backendTarget);
    glFramebufferTexture2DP(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, top->backendHandle, 0);
    GLuint depth = 0;
    RwRaster *z = camera->zBuffer ? TopRaster(camera->zBuffer) : nullptr;
    if (z && z->width > 0 && z->height > 0) {
        if (!z->backendTarget) {
            GLuint name;
            glGenRenderbuffersP(1, &name);
            glBindRenderbufferP(GL_RENDERBUFFER, name);
            glRenderbufferStorageP(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, z->width, z->height);
            glBindRenderbufferP(GL_RENDERBUFFER, 0);
            z->backendTarget = name;
        }
        depth = z->backendTarget;
    }
    glFramebufferRenderbufferP(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatusP(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebufferP(GL_FRAMEBUFFER, 0);
        return 0;
    }
    top->drawnOnGPU = 1;
    top->dirty = 0;
    return 1;
}

// Makes the camera's raster the target, with its viewport and scissor. 1 or 0.
static int BindTarget(RwCamera *camera)
{
    RwRaster *raster = camera->frameBuffer;
    GLRect r;
    if (raster->type == rwRASTERTYPECAMERATEXTURE) {
        if (!BindCameraTexture(camera))
            return 0;
        // drawn upside down, so the raster's rows and the framebuffer's coincide
        RwRaster *top = TopRaster(raster);
        r.x = raster == top ? 0 : raster->nOffsetX;
        r.y = raster == top ? 0 : raster->nOffsetY;
        r.w = raster->width;
        r.h = raster->height;
    } else {
        if (glBindFramebufferP)
            glBindFramebufferP(GL_FRAMEBUFFER, 0);
        RasterWindowRect(raster, &r);
    }
    glViewport(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    return 1;
}

static void GLClear(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode)
{
    if (!glOpen || !KitBackendCameraDrawable(camera))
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
    if (!bits || !BindTarget(camera))
        return;
    glClear(bits);
    if (glTarget && glTarget != camera)
        BindTarget(glTarget);
    else if (!glTarget && glBindFramebufferP)
        glBindFramebufferP(GL_FRAMEBUFFER, 0);
}

static int GLBeginUpdate(RwCamera *camera)
{
    if (!glOpen || !KitBackendCameraDrawable(camera) || !BindTarget(camera))
        return 0;
    glTarget = camera;
    glFlipY = camera->frameBuffer->type == rwRASTERTYPECAMERATEXTURE;
    glMatrices = 0;
    return 1;
}

static void GLEndUpdate(RwCamera *camera)
{
    if (glTarget == camera) {
        if (glFlipY && glBindFramebufferP)
            glBindFramebufferP(GL_FRAMEBUFFER, 0);
        glTarget = nullptr;
        glFlipY = 0;
    }
}

// 2D: raster pixels with y down; z 0 near (depth 0), z 1 far (depth 1).
static void Load2DMatrices(void)
{
    if (glMatrices == 2 || !glTarget)
        return;
    const RwRaster *raster = glTarget->frameBuffer;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (glFlipY)
        glOrtho(0.0, raster->width, 0.0, raster->height, 0.0, -1.0);
    else
        glOrtho(0.0, raster->width, raster->height, 0.0, 0.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_CLAMP);   // screen depths past 0..1 clamp instead of clipping
    glFrontFace(glFlipY ? GL_CCW : GL_CW);
    glMatrices = 2;
}

// 3D: the camera's projection and view. GL's eye space has x to the screen's
// right (against the camera's right axis), y up and looks down -z.
static void Load3DMatrices(void)
{
    if (glMatrices == 3 || !glTarget)
        return;
    const RwCamera *c = glTarget;
    RwMatrix ltm;
    if (c->frame)
        ltm = *RwFrameGetLTM(c->frame);
    else
        RwMatrixSetIdentity(&ltm);
    const RwV3d &R = ltm.right, &U = ltm.up, &A = ltm.at, &P = ltm.pos;
    GLfloat *v = glView3D;
    v[0] = -R.x, v[4] = -R.y, v[8] = -R.z, v[12] = R.x * P.x + R.y * P.y + R.z * P.z;
    v[1] = U.x, v[5] = U.y, v[9] = U.z, v[13] = -(U.x * P.x + U.y * P.y + U.z * P.z);
    v[2] = -A.x, v[6] = -A.y, v[10] = -A.z, v[14] = A.x * P.x + A.y * P.y + A.z * P.z;
    v[3] = v[7] = v[11] = 0.0f, v[15] = 1.0f;
    double far = c->farPlane > 0.0f ? c->farPlane : 1.0;
    double near = c->nearPlane > 0.0f && c->nearPlane < far ? c->nearPlane : far * 1e-4;
    double wx = c->viewWindow.x, wy = c->viewWindow.y, ox = c->viewOffset.x, oy = c->viewOffset.y;
    double left = -ox - wx, right = wx - ox, bottom = oy - wy, top = oy + wy;
    if (glFlipY) {
        double t = bottom;
        bottom = top;
        top = t;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (left == right || bottom == top)
        left -= 1.0, right += 1.0, bottom -= 1.0, top += 1.0;
    if (c->projection == rwPARALLEL)
        glOrtho(left, right, bottom, top, near, far);
    else
        glFrustum(left * near, right * near, bottom * near, top * near, near, far);
    glGetFloatv(GL_PROJECTION_MATRIX, glProjection3D);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glView3D);
    glDisable(GL_DEPTH_CLAMP);   // 3D clips at the near and far planes
    glFrontFace(glFlipY ? GL_CW : GL_CCW);
    glMatrices = 3;
}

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
    PlatFrameFilled();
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
    if (glOpen && raster->backendTarget) {
        GLuint name = raster->backendTarget;
        if (raster->type == rwRASTERTYPEZBUFFER && glDeleteRenderbuffersP)
            glDeleteRenderbuffersP(1, &name);
        else if (raster->type == rwRASTERTYPECAMERATEXTURE && glDeleteFramebuffersP)
            glDeleteFramebuffersP(1, &name);
    }
    if (raster->backendHandle && glOpen) {
        GLuint name = raster->backendHandle;
        glDeleteTextures(1, &name);
        ForgetTexParams(name);
    }
    raster->backendHandle = 0;
    raster->backendTarget = 0;
}

// A camera texture's pixels back into its CPU copy: the framebuffer's row 0
// is the raster's top row, as the texture was drawn upside down.
static int GLRasterRead(RwRaster *raster)
{
    RwRaster *top = TopRaster(raster);
    if (!glOpen || !top->backendHandle || !top->cpuPixels || top->palette)
        return 0;
    glBindTexture(GL_TEXTURE_2D, top->backendHandle);
    glPixelStorei(GL_PACK_ROW_LENGTH, top->stride / 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, top->cpuPixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return 1;
}

// Uploads a raster's stored DXT levels as they are, when the driver takes
// them and the raster's pixels were never made on the CPU (so cannot have
// changed): every stored level. Returns 1, or 0 to go the decoding way.
static int UploadStoredLevels(RwRaster *raster)
{
    RwInt32 compression = raster->compression;
    if (!glCompressedImage || raster->cpuPixels || !raster->nativeLevels || compression < 1 || compression > 5)
        return 0;
    GLenum format = compression == 1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                    : compression <= 3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                       : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    // every stored level (the reader has checked that each holds its blocks)
    const RwUInt8 *levels[16];
    RwUInt32 sizes[16];
    RwInt32 count = 0;
    for (RwInt32 i = 0; i < raster->numLevels && i < 16; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        uint64_t need = KitPixelLevelSize(0, compression, w, h);
        if (!KitRasterStoredLevel(raster, i, &levels[count], &sizes[count]) || sizes[count] < need)
            break;
        sizes[count++] = (RwUInt32)need;
    }
    if (!count)
        return 0;
    // see-through when any level is: a smaller level is what shows from afar
    raster->hasAlpha = 0;
    for (RwInt32 i = 0; i < count && !raster->hasAlpha; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        raster->hasAlpha = KitPixelHasAlpha(compression, levels[i], sizes[i], w, h);
    }
    GLuint name = raster->backendHandle;
    if (!name) {
        glGenTextures(1, &name);
        ForgetTexParams(name);
        raster->backendHandle = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    for (RwInt32 i = 0; i < count; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        glCompressedImage(GL_TEXTURE_2D, i, format, w, h, 0, (GLsizei)sizes[i], levels[i]);
    }
    raster->dirty = 0;
    raster->drawnOnGPU = 0;
    return 1;
}

// Whether any of w x h RGBA pixels (rows rowPixels apart) is not opaque.
static int PixelsHaveAlpha(const RwUInt8 *pixels, RwInt32 w, RwInt32 h, RwInt32 rowPixels)
{
    for (RwInt32 y = 0; y < h; y++)
        for (RwInt32 x = 0; x < w; x++)
            if (pixels[((size_t)y * rowPixels + x) * 4 + 3] != 255)
                return 1;
    return 0;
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
    raster->hasAlpha = PixelsHaveAlpha(pixels, w, h, rowPixels);
    GLuint name = raster->backendHandle;
    if (!name) {
        glGenTextures(1, &name);
        ForgetTexParams(name);
        raster->backendHandle = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // the stored mip levels below level 0 go up as they are (level 0 may have
    // been changed on the CPU; the others keep their pixels); without them
    // a mipmapped raster has its levels made from level 0
    RwInt32 stored = raster->nativeLevels && raster->numLevels > 1 ? raster->numLevels : 1;
    RwUInt8 *level = stored > 1 ? (RwUInt8 *)RwMalloc((size_t)w * h * 4) : nullptr;
    if (!level)
        stored = 1;
    int mipmaps = stored == 1 && (raster->format & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP)) != 0;
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps ? GL_TRUE : GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : stored - 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    RwFree(expanded);
    for (RwInt32 i = 1; i < stored; i++) {
        RwInt32 lw, lh;
        KitRasterLevelSize(raster, i, &lw, &lh);
        if (!KitRasterDecodeLevel(raster, i, level))
            memset(level, 0, (size_t)lw * lh * 4);
        if (!raster->hasAlpha)   // see-through when any level is: a smaller one shows from afar
            raster->hasAlpha = PixelsHaveAlpha(level, lw, lh, lw);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
    }
    RwFree(level);
    raster->dirty = 0;
    raster->drawnOnGPU = 0;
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
    GLint wrapS = AddressMode(addressU), wrapT = AddressMode(addressV);
    TexParams spare = {0, 0, 0, 0};
    TexParams *known = top->backendHandle < kTexParamNames ? &glTexParams[top->backendHandle] : &spare;
    if (known->minFilter != minFilters[filter])
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilters[filter]);
    if (known->magFilter != mag)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    if (known->wrapS != wrapS)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    if (known->wrapT != wrapT)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    *known = TexParams{minFilters[filter], mag, wrapS, wrapT};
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

// Blending and the alpha test from the states, when the draw blends.
static void ApplyBlend(const KitRenderStates *s, int blend)
{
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
}

// Whether blending by the states leaves an opaque fragment (alpha 1) exactly
// as it would be drawn without blending: source alpha over inverse source
// alpha, and an alpha test that alpha 1 passes.
static int OpaqueDrawsUnblended(const KitRenderStates *s)
{
    if (s->srcBlend != rwBLENDSRCALPHA || s->destBlend != rwBLENDINVSRCALPHA)
        return 0;
    RwInt32 ref = s->alphaTestRef & 0xff;
    switch (CompareFunction(s->alphaTestFunction)) {
    case GL_ALWAYS: case GL_GEQUAL: return 1;
    case GL_GREATER: case GL_NOTEQUAL: return ref < 255;
    case GL_LEQUAL: case GL_EQUAL: return ref == 255;
    default: return 0;
    }
}

// Depth, culling, shading and fog from the states. 2D vertices carry their
// view distance as 1 / rhw for the fog; in 3D it is the fragment's depth.
static void ApplyPipelineStates(const KitRenderStates *s, const RwCamera *camera, int threeD)
{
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

    if (s->fogEnable && (glFogCoord || threeD)) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_COORDINATE_SOURCE, threeD ? GL_FRAGMENT_DEPTH : GL_FOG_COORDINATE);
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
}

// Sets GL's state from the kit's render states for immediate drawing into the
// current camera. Returns 1 when a texture is bound.
static int ApplyRenderStates(const KitRenderStates *s, const RwCamera *camera, int allowTexture, int threeD)
{
    int textured = allowTexture && s->textureRaster &&
                   BindRaster(s->textureRaster, s->filter, s->addressU, s->addressV, s->borderColour);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    RwRaster *top = textured ? TopRaster(s->textureRaster) : nullptr;
    ApplyBlend(s, s->vertexAlpha || (top && top->hasAlpha));
    ApplyPipelineStates(s, camera, threeD);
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

static int GLIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices,
                  const RwUInt16 *indices, RwInt32 numIndices)
{
    GLenum mode = PrimitiveMode(primType);
    RwCamera *camera = RwCameraGetCurrentCamera();   // drawing happens inside a camera's update
    if (!glOpen || !camera || camera != glTarget || mode == (GLenum)-1)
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
    Load2DMatrices();
    int textured = ApplyRenderStates(states, camera, 1, 0);
    int fog = states->fogEnable && glFogCoord;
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
            glFogCoord(v->rhw > 0.0f ? 1.0f / v->rhw : 0.0f);
        glVertex3f(v->x, v->y, v->z);
    }
    glEnd();
    return 1;
}

// A kit matrix (row vectors: right, up, at, pos) as a GL matrix.
static void MatrixToGL(const RwMatrix *m, GLfloat out[16])
{
    const RwV3d *rows[4] = {&m->right, &m->up, &m->at, &m->pos};
    for (int c = 0; c < 4; c++) {
        out[c * 4 + 0] = rows[c]->x;
        out[c * 4 + 1] = rows[c]->y;
        out[c * 4 + 2] = rows[c]->z;
        out[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

static int GLIm3D(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
                  RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices)
{
    GLenum mode = PrimitiveMode(primType);
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!glOpen || !camera || camera != glTarget || mode == (GLenum)-1)
        return 0;
    Load3DMatrices();
    if (matrix) {
        GLfloat m[16];
        MatrixToGL(matrix, m);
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
        glLoadMatrixf(glView3D);
    return 1;
}

// ---- 3D: cached geometry, lights and materials ----

struct GLVertex {
    GLfloat position[3];
    GLfloat normal[3];
    GLubyte colour[4];
    GLfloat uv[2][2];
    GLfloat alphaCoord;   // the prelit alpha as a coordinate into glAlphaRamp
};

static void GLCacheRelease(KitRenderCache *cache)
{
    if (glOpen && cache->generation == glGeneration && glDeleteBuffersP) {
        GLuint names[2] = {cache->vertexBuffer, cache->indexBuffer};
        glDeleteBuffersP(2, names);
    }
    cache->vertexBuffer = cache->indexBuffer = 0;
}

// Puts the owner's static vertices and indices into buffer objects, on the
// first draw, when the owner changed, and in a new context. 1 or 0.
static int BuildCache(const KitDraw3D *d)
{
    KitRenderCache *cache = d->cache;
    const KitMeshSource *src = d->source;
    if (cache->vertexBuffer && cache->generation == glGeneration && !d->rebuild)
        return 1;
    if (cache->generation != glGeneration)
        cache->vertexBuffer = cache->indexBuffer = 0;   // names of a context that is gone
    RwInt32 numIndices = 0;
    for (RwUInt32 i = 0; i < src->mesh->numMeshes; i++)
        numIndices += (RwInt32)src->mesh->meshes[i].numIndices;
    size_t vertexBytes = sizeof(GLVertex) * (size_t)src->numVertices, indexBytes = 2 * (size_t)numIndices;
    GLVertex *vertices = (GLVertex *)RwCalloc((size_t)src->numVertices, sizeof(GLVertex));
    GLushort *indices = (GLushort *)RwMalloc(indexBytes ? indexBytes : 1);
    if (!vertices || !indices) {
        RwFree(vertices);
        RwFree(indices);
        return 0;
    }
    int alpha = 0;
    for (RwInt32 i = 0; i < src->numVertices; i++) {
        GLVertex *v = &vertices[i];
        v->position[0] = src->positions[i].x, v->position[1] = src->positions[i].y;
        v->position[2] = src->positions[i].z;
        if (src->normals) {
            v->normal[0] = src->normals[i].x, v->normal[1] = src->normals[i].y, v->normal[2] = src->normals[i].z;
        } else if (src->packedNormals) {
            v->normal[0] = src->packedNormals[i].x / 127.0f;
            v->normal[1] = src->packedNormals[i].y / 127.0f;
            v->normal[2] = src->packedNormals[i].z / 127.0f;
        }
        if (src->colours) {
            const RwRGBA &c = src->colours[i];
            v->colour[0] = c.red, v->colour[1] = c.green, v->colour[2] = c.blue, v->colour[3] = c.alpha;
            alpha |= c.alpha != 255;
            v->alphaCoord = 0.25f + 0.5f * (c.alpha / 255.0f);
        }
        for (int k = 0; k < 2; k++)
            if (src->texCoords[k])
                v->uv[k][0] = src->texCoords[k][i].u, v->uv[k][1] = src->texCoords[k][i].v;
    }
    RwInt32 n = 0;
    for (RwUInt32 i = 0; i < src->mesh->numMeshes; i++) {
        const RpMesh *m = &src->mesh->meshes[i];
        for (RwUInt32 k = 0; k < m->numIndices; k++, n++)
            indices[n] = m->indices[k] < src->numVertices ? m->indices[k] : 0;
    }
    if (!cache->vertexBuffer) {
        GLuint names[2];
        glGenBuffersP(2, names);
        cache->vertexBuffer = names[0];
        cache->indexBuffer = names[1];
    }
    glBindBufferP(GL_ARRAY_BUFFER, cache->vertexBuffer);
    glBufferDataP(GL_ARRAY_BUFFER, (GLsizeiptr)vertexBytes, vertices, GL_STATIC_DRAW);
    glBindBufferP(GL_ELEMENT_ARRAY_BUFFER, cache->indexBuffer);
    glBufferDataP(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indexBytes, indices, GL_STATIC_DRAW);
    RwFree(vertices);
    RwFree(indices);
    cache->generation = glGeneration;
    cache->numVertices = src->numVertices;
    cache->numIndices = numIndices;
    cache->vertexAlpha = alpha;
    KitRenderStatsGet()->staticBytes += (RwUInt32)(vertexBytes + indexBytes);
    return 1;
}

static void SetLights(const KitDraw3D *d)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    GLfloat ambient[4] = {d->ambient.red, d->ambient.green, d->ambient.blue, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < kitMAXLIGHTS; i++) {
        GLenum id = GL_LIGHT0 + i;
        if (i >= d->numLights) {
            glDisable(id);
            continue;
        }
        const KitLight *l = &d->lights[i];
        glEnable(id);
        GLfloat colour[4] = {l->colour.red, l->colour.green, l->colour.blue, 1.0f};
        glLightfv(id, GL_DIFFUSE, colour);
        glLightfv(id, GL_AMBIENT, black);
        glLightfv(id, GL_SPECULAR, black);
        if (l->type == rpLIGHTDIRECTIONAL) {
            // towards the light, with w 0
            GLfloat towards[4] = {-l->direction.x, -l->direction.y, -l->direction.z, 0.0f};
            glLightfv(id, GL_POSITION, towards);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        GLfloat position[4] = {l->position.x, l->position.y, l->position.z, 1.0f};
        glLightfv(id, GL_POSITION, position);
        // point and spot lights fade with distance, to a fifth at their radius
        RwReal r = l->radius > 0.0f ? l->radius : 1.0f;
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 4.0f / (r * r));
        if (l->type == rpLIGHTSPOT || l->type == rpLIGHTSPOTSOFT) {
            GLfloat direction[3] = {l->direction.x, l->direction.y, l->direction.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            RwReal cone = l->coneAngle < 0.0f ? 0.0f : l->coneAngle > 90.0f ? 90.0f : l->coneAngle;
            glLightf(id, GL_SPOT_CUTOFF, cone);
            glLightf(id, GL_SPOT_EXPONENT, l->type == rpLIGHTSPOTSOFT ? 4.0f : 0.0f);
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
}

static void SetCombine(GLenum rgb, GLenum src0, GLenum src1, GLenum src2, GLenum operand2)
{
    glUnits[2].env = kUnitOther;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, rgb);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, src0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, src1);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, src2);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, operand2);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// Unit 2: the environment map (texture coordinates from the eye-space normal,
// turned into the map frame's space: u = 0.5 - 0.5 n.right, v = 0.5 - 0.5 n.up)
// added by its coefficient.
static int SetEnvironmentMap(const KitDrawPart *p, const RwMatrix *camera)
{
    if (!BindRaster(p->envTexture, rwFILTERLINEAR, rwTEXTUREADDRESSCLAMP, rwTEXTUREADDRESSCLAMP, 0))
        return 0;
    SetUnitTexture2D(2, 1);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glUnits[2].texGen = 1;
    RwV3d fr, fu;
    RwV3dNormalize(&fr, &p->envFrame.right);
    RwV3dNormalize(&fu, &p->envFrame.up);
    // eye (x, y, z) is -x right + y up - z at of the camera in world space
    const RwV3d *axes[3] = {&camera->right, &camera->up, &camera->at};
    const float signs[3] = {-1.0f, 1.0f, -1.0f};
    GLfloat m[16] = {0};
    for (int k = 0; k < 3; k++) {
        m[k * 4 + 0] = -0.5f * signs[k] * RwV3dDotProduct(axes[k], &fr);
        m[k * 4 + 1] = -0.5f * signs[k] * RwV3dDotProduct(axes[k], &fu);
    }
    m[12] = 0.5f, m[13] = 0.5f, m[15] = 1.0f;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    glUnits[2].identity = 0;
    GLfloat c = p->envCoefficient < 0.0f ? 0.0f : p->envCoefficient > 1.0f ? 1.0f : p->envCoefficient;
    GLfloat constant[4] = {c, c, c, c};
    SetUnitConstant(2, constant);
    if (glHasCombineAdd)   // previous + map x coefficient
        SetCombine(GL_MODULATE_ADD_ATI, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    else                   // between the two by the coefficient
        SetCombine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    return 1;
}

// Unit 2: a dual texture over the base, by its blend modes read as the second
// texture being the source and what is below it the destination.
static int SetDualTexture(const KitDrawPart *p)
{
    if (!BindRaster(p->dualTexture, p->dualFilter, p->dualAddressU, p->dualAddressV, 0))
        return 0;
    SetUnitTexture2D(2, 1);
    PlainUnitCoordinates(2);
    RwInt32 src = p->dualSrcBlend, dest = p->dualDestBlend;
    if (src == rwBLENDONE && dest == rwBLENDONE)
        SetCombine(GL_ADD, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    else if (src == rwBLENDSRCALPHA && dest == rwBLENDINVSRCALPHA)
        SetCombine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE, GL_SRC_ALPHA);
    else if (src == rwBLENDSRCALPHA && dest == rwBLENDONE && glHasCombineAdd)
        SetCombine(GL_MODULATE_ADD_ATI, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE, GL_SRC_ALPHA);
    else   // zero / source colour, destination colour / zero and the rest multiply
        SetCombine(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    return 1;
}

// Unit 1, 2 or 3 off. What else it holds (its combiner, generated coordinates,
// texture matrix) does nothing while it is off, and whoever turns it on sets
// those. Changes the active unit only when there is something to turn off:
// callers choose the unit after.
static void DisableUnit(int unit)
{
    if (glUnits[unit].texture2D == 0)
        return;
    glActiveTex(GL_TEXTURE0 + unit);
    SetUnitTexture2D(unit, 0);
}


// Whether a draw needs unit 3: lighting replaces the vertex colour's alpha,
// so a lit draw whose prelit colours are not all opaque takes it from there.
static int PrelitAlphaUnit(const KitDraw3D *d)
{
    return glAlphaRamp && d->lit && d->source->colours && d->cache->vertexAlpha;
}

// Unit 3: the colour so far, its alpha times the vertex's prelit alpha.
static void SetPrelitAlpha(void)
{
    glActiveTex(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, glAlphaRamp);
    SetUnitTexture2D(3, 1);
    PlainUnitCoordinates(3);
    if (glUnits[3].env != kUnitOther) {
        glUnits[3].env = kUnitOther;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }
}

// The arrays from the cache, with this frame's positions and normals over them.
static void SetArrays(const KitDraw3D *d, int dualFromSecondSet)
{
    const KitMeshSource *src = d->source;
    const GLsizei stride = sizeof(GLVertex);
    glBindBufferP(GL_ARRAY_BUFFER, d->cache->vertexBuffer);
    glBindBufferP(GL_ELEMENT_ARRAY_BUFFER, d->cache->indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, (const void *)offsetof(GLVertex, position));
    int normals = src->normals || src->packedNormals;
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, (const void *)offsetof(GLVertex, normal));
    }
    if (src->colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, (const void *)offsetof(GLVertex, colour));
    }
    glClientActiveTex(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, (const void *)offsetof(GLVertex, uv));
    glClientActiveTex(GL_TEXTURE2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, (const void *)(offsetof(GLVertex, uv) + (dualFromSecondSet ? 8 : 0)));
    if (PrelitAlphaUnit(d)) {
        glClientActiveTex(GL_TEXTURE3);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(1, GL_FLOAT, stride, (const void *)offsetof(GLVertex, alphaCoord));
    }
    glClientActiveTex(GL_TEXTURE0);
    if (d->positions) {
        KitRenderStats *stats = KitRenderStatsGet();
        glBindBufferP(GL_ARRAY_BUFFER, 0);
        glVertexPointer(3, GL_FLOAT, 0, d->positions);
        stats->dynamicBytes += (RwUInt32)(12 * src->numVertices);
        if (normals && d->normals) {
            glNormalPointer(GL_FLOAT, 0, d->normals);
            stats->dynamicBytes += (RwUInt32)(12 * src->numVertices);
        }
    }
}

static void ResetArrays(void)
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (glHasAlphaUnit) {
        glClientActiveTex(GL_TEXTURE3);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTex(GL_TEXTURE2);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTex(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBufferP(GL_ARRAY_BUFFER, 0);
    glBindBufferP(GL_ELEMENT_ARRAY_BUFFER, 0);
}

static int GLDraw3D(const KitDraw3D *d)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!glOpen || !glHas3D || !camera || camera != glTarget || !d->source->mesh || d->numParts <= 0)
        return 0;
    if (!BuildCache(d))
        return 0;
    Load3DMatrices();
    const KitRenderStates *states = KitRenderStatesCurrent();
    ApplyPipelineStates(states, camera, 1);

    // lights are placed in world space, before the object's matrix
    if (d->lit) {
        SetLights(d);
        if (d->source->colours) {   // prelit colours add to the light
            glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            glDisable(GL_COLOR_MATERIAL);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        }
    } else {
        glDisable(GL_LIGHTING);
        if (!d->source->colours)
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glEnable(GL_NORMALIZE);   // frames may scale
    if (d->transform) {
        GLfloat m[16];
        MatrixToGL(d->transform, m);
        glMultMatrixf(m);
    }
    int dualFromSecondSet = d->source->texCoords[1] != nullptr;
    SetArrays(d, dualFromSecondSet);
    if (PrelitAlphaUnit(d))
        SetPrelitAlpha();
    const int opaqueUnblended = OpaqueDrawsUnblended(states);
    RwMatrix cameraLTM;
    if (camera->frame)
        cameraLTM = *RwFrameGetLTM(camera->frame);
    else
        RwMatrixSetIdentity(&cameraLTM);

    for (RwInt32 i = 0; i < d->numParts; i++) {
        const KitDrawPart *p = &d->parts[i];
        if (p->numIndices <= 0 || p->firstIndex < 0 || p->firstIndex + p->numIndices > d->cache->numIndices)
            continue;
        if (d->lit) {
            GLfloat a[4] = {p->ambient, p->ambient, p->ambient, 1.0f};
            GLfloat f[4] = {p->diffuse, p->diffuse, p->diffuse, 1.0f};
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, f);
        }
        // unit 0: the texture times the vertex colour
        glActiveTex(GL_TEXTURE0);
        int textured = p->texture && BindRaster(p->texture, p->filter, p->addressU, p->addressV, 0);
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            if (glUnits[0].env != kUnitModulate) {
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                glUnits[0].env = kUnitModulate;
            }
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // unit 1: times the material colour
        glActiveTex(GL_TEXTURE1);
        const RwRGBAReal &c = p->colour;
        if (c.red != 1.0f || c.green != 1.0f || c.blue != 1.0f || c.alpha != 1.0f) {
            glBindTexture(GL_TEXTURE_2D, glWhiteTexture);
            SetUnitTexture2D(1, 1);
            PlainUnitCoordinates(1);
            GLfloat constant[4] = {c.red, c.green, c.blue, c.alpha};
            SetUnitConstant(1, constant);
        }
        if (glUnits[1].texture2D == 1 && glUnits[1].env != kUnitColour) {
            glUnits[1].env = kUnitColour;
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
        }
        if (c.red == 1.0f && c.green == 1.0f && c.blue == 1.0f && c.alpha == 1.0f)
            SetUnitTexture2D(1, 0);
        // unit 2: the environment map or the dual texture
        glActiveTex(GL_TEXTURE2);
        int second = 0;
        if (p->envTexture && (d->source->normals || d->source->packedNormals))
            second = SetEnvironmentMap(p, &cameraLTM);
        else if (p->dualTexture)
            second = SetDualTexture(p);
        if (!second)
            DisableUnit(2);
        glActiveTex(GL_TEXTURE0);

        RwRaster *top = textured ? TopRaster(p->texture) : nullptr;
        // with no alpha below 1 in the material, the vertices or the texture
        // every fragment is opaque: blended only because the states say so,
        // it is drawn unblended (the same pixels, without reading the frame)
        int seeThrough = p->colour.alpha != 1.0f || d->cache->vertexAlpha || (top && top->hasAlpha);
        ApplyBlend(states, seeThrough || (p->blend && !opaqueUnblended));
        glDrawElements(p->strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, p->numIndices, GL_UNSIGNED_SHORT,
                       (const void *)(size_t)(2 * p->firstIndex));
    }

    // back to what the 2D path and the next draw expect
    ResetArrays();
    if (glHasAlphaUnit)
        DisableUnit(3);
    DisableUnit(2);
    DisableUnit(1);
    glActiveTex(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glLoadMatrixf(glView3D);
    return 1;
}

static const KitBackend glBackend = {
    "opengl", GLOpen, GLClose, GLClear, GLBeginUpdate, GLEndUpdate, GLShowRaster, GLIm2D,
    GLRasterRelease, GLReadFrame, GLMaxTextureSize, GLDraw3D, GLIm3D, GLCacheRelease, GLRasterRead,
};

const KitBackend *KitGLBackend = &glBackend;
