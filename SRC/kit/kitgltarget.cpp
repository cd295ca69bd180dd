// kitgltarget.cpp -- where the OpenGL renderer draws: the window's back
// buffer or a camera texture's framebuffer, the 2D and 3D matrices of the
// camera being drawn, clearing, showing the frame and reading it back.
#include "kitgl.h"
#include "kitcamera.h"
#include "kitmatrix.h"

#include "plat_image.h"
#include "plat_window.h"

#include <string.h>

struct GLRect { int x, y, w, h; };   // window pixels, GL's bottom-left origin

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

// Binds a camera texture's framebuffer with the camera's depth raster, making
// the texture and buffers on first use. Returns 1, or 0 when it cannot be drawn into.
static int BindCameraTexture(RwCamera *camera)
{
    RwRaster *top = KitGLTopRaster(camera->frameBuffer);
    if (!kitGL.genFramebuffers)
        return 0;
    if (!top->backendHandle || (top->dirty && !top->drawnOnGPU)) {
        if (!KitGLUploadRaster(top))
            return 0;
    }
    top->hasAlpha = 1;
    if (!top->backendTarget) {
        GLuint name;
        kitGL.genFramebuffers(1, &name);
        top->backendTarget = name;
    }
    kitGL.bindFramebuffer(GL_FRAMEBUFFER, top->backendTarget);
    kitGL.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, top->backendHandle, 0);
    GLuint depth = 0;
    RwRaster *z = camera->zBuffer ? KitGLTopRaster(camera->zBuffer) : nullptr;
    if (z && z->width > 0 && z->height > 0) {
        if (!z->backendTarget) {
            GLuint name;
            kitGL.genRenderbuffers(1, &name);
            kitGL.bindRenderbuffer(GL_RENDERBUFFER, name);
            kitGL.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, z->width, z->height);
            kitGL.bindRenderbuffer(GL_RENDERBUFFER, 0);
            z->backendTarget = name;
        }
        depth = z->backendTarget;
    }
    kitGL.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (kitGL.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        kitGL.bindFramebuffer(GL_FRAMEBUFFER, 0);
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
        RwRaster *top = KitGLTopRaster(raster);
        r.x = raster == top ? 0 : raster->nOffsetX;
        r.y = raster == top ? 0 : raster->nOffsetY;
        r.w = raster->width;
        r.h = raster->height;
    } else {
        if (kitGL.bindFramebuffer)
            kitGL.bindFramebuffer(GL_FRAMEBUFFER, 0);
        RasterWindowRect(raster, &r);
    }
    glViewport(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    return 1;
}

void KitGLClear(RwCamera *camera, const RwRGBA *colour, RwInt32 clearMode)
{
    if (!kitGL.open || !KitBackendCameraDrawable(camera))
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
    if (kitGL.target && kitGL.target != camera)
        BindTarget(kitGL.target);
    else if (!kitGL.target && kitGL.bindFramebuffer)
        kitGL.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

int KitGLBeginUpdate(RwCamera *camera)
{
    if (!kitGL.open || !KitBackendCameraDrawable(camera) || !BindTarget(camera))
        return 0;
    kitGL.target = camera;
    kitGL.flipY = camera->frameBuffer->type == rwRASTERTYPECAMERATEXTURE;
    kitGL.matrices = 0;
    return 1;
}

void KitGLEndUpdate(RwCamera *camera)
{
    if (kitGL.target == camera) {
        if (kitGL.flipY && kitGL.bindFramebuffer)
            kitGL.bindFramebuffer(GL_FRAMEBUFFER, 0);
        kitGL.target = nullptr;
        kitGL.flipY = 0;
    }
}

// 2D: raster pixels with y down; z 0 near (depth 0), z 1 far (depth 1).
void KitGLLoad2DMatrices(void)
{
    if (kitGL.matrices == 2 || !kitGL.target)
        return;
    const RwRaster *raster = kitGL.target->frameBuffer;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (kitGL.flipY)
        glOrtho(0.0, raster->width, 0.0, raster->height, 0.0, -1.0);
    else
        glOrtho(0.0, raster->width, raster->height, 0.0, 0.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_CLAMP);   // screen depths past 0..1 clamp instead of clipping
    glFrontFace(kitGL.flipY ? GL_CCW : GL_CW);
    kitGL.matrices = 2;
}

// 3D: the camera's projection and view. GL's eye space has x to the screen's
// right (against the camera's right axis), y up and looks down -z.
void KitGLLoad3DMatrices(void)
{
    if (kitGL.matrices == 3 || !kitGL.target)
        return;
    const RwCamera *c = kitGL.target;
    RwMatrix ltm;
    if (c->frame)
        ltm = *RwFrameGetLTM(c->frame);
    else
        RwMatrixSetIdentity(&ltm);
    const RwV3d &R = ltm.right, &U = ltm.up, &A = ltm.at, &P = ltm.pos;
    GLfloat *v = kitGL.view3D;
    v[0] = -R.x, v[4] = -R.y, v[8] = -R.z, v[12] = R.x * P.x + R.y * P.y + R.z * P.z;
    v[1] = U.x, v[5] = U.y, v[9] = U.z, v[13] = -(U.x * P.x + U.y * P.y + U.z * P.z);
    v[2] = -A.x, v[6] = -A.y, v[10] = -A.z, v[14] = A.x * P.x + A.y * P.y + A.z * P.z;
    v[3] = v[7] = v[11] = 0.0f, v[15] = 1.0f;
    double far = c->farPlane > 0.0f ? c->farPlane : 1.0;
    double near = c->nearPlane > 0.0f && c->nearPlane < far ? c->nearPlane : far * 1e-4;
    double wx = c->viewWindow.x, wy = c->viewWindow.y, ox = c->viewOffset.x, oy = c->viewOffset.y;
    double left = -ox - wx, right = wx - ox, bottom = oy - wy, top = oy + wy;
    if (kitGL.flipY) {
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
    glGetFloatv(GL_PROJECTION_MATRIX, kitGL.projection3D);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(kitGL.view3D);
    glDisable(GL_DEPTH_CLAMP);   // 3D clips at the near and far planes
    glFrontFace(kitGL.flipY ? GL_CW : GL_CCW);
    kitGL.matrices = 3;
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

void KitGLShowRaster(RwCamera *, RwUInt32 flags)
{
    if (!kitGL.open)
        return;
    if (KitBackendFrameCapture())
        CaptureFrame();
    int vsync = (flags & rwRASTERFLIPWAITVSYNC) ? 1 : 0;
    if (vsync != kitGL.swapInterval) {
        PlatGLSetSwapInterval(vsync);
        kitGL.swapInterval = vsync;
    }
    PlatGLSwap();
}

int KitGLReadFrame(RwUInt8 *rgba, RwInt32 width, RwInt32 height)
{
    const unsigned char *pixels;
    int w, h;
    if (!rgba || !PlatFrameGet(&pixels, &w, &h) || w != width || h != height)
        return 0;
    memcpy(rgba, pixels, (size_t)w * h * 4);
    return 1;
}
