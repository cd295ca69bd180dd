// kitglstate.cpp -- the OpenGL renderer's context: opening it, its entry
// points and what the driver offers, the cache of what the 3D path last set,
// the kit's render states turned into GL's (blending, depth, culling,
// shading, fog) and the renderer's table.
#include "kitgl.h"
#include "kitcamera.h"

#include "plat_window.h"

#include <string.h>

// Opens the GL context, records which entry points and extensions the driver gives, and turns the
// kit's render states into GL calls. Everything is kept in the one shared kitGL below, so GLOpen
// has to succeed before the other functions are of use. The per-unit and per-texture caches in it
// let setters skip GL calls that would change nothing, which holds as long as the cached values
// match the context. Drawing code calls KitGLApplyBlend and KitGLApplyPipelineStates before its
// vertices, and the engine reaches the renderer through the table at the end.
KitGLState kitGL;

// Matches whole names in the space-separated list. A null list, as glGetString gives on failure,
// counts as not found.
static int HasExtension(const char *name)
{
    const char *all = (const char *)glGetString(GL_EXTENSIONS);
    size_t n = strlen(name);
    // A hit inside a longer name is stepped over and the search goes on: looking for GL_EXT_fog in
    // "GL_EXT_fog_coord GL_EXT_fog" rejects the first hit, which is followed by an underscore, and
    // accepts the second.
    for (const char *p = all; p && (p = strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
            return 1;
    return 0;
}

#define GLPROC(type, name) (type) PlatGLGetProcAddress(name)

// Needs a current context, since it also queries limits and extensions. A missing entry point is
// left null and turns off the feature that depends on it.
static void LoadEntryPoints(void)
{
    kitGL.activeTexture = GLPROC(PFNGLACTIVETEXTUREPROC, "glActiveTexture");
    kitGL.clientActiveTexture = GLPROC(PFNGLCLIENTACTIVETEXTUREARBPROC, "glClientActiveTexture");
    kitGL.genBuffers = GLPROC(PFNGLGENBUFFERSPROC, "glGenBuffers");
    kitGL.bindBuffer = GLPROC(PFNGLBINDBUFFERPROC, "glBindBuffer");
    kitGL.bufferData = GLPROC(PFNGLBUFFERDATAPROC, "glBufferData");
    kitGL.deleteBuffers = GLPROC(PFNGLDELETEBUFFERSPROC, "glDeleteBuffers");
    kitGL.genFramebuffers = GLPROC(PFNGLGENFRAMEBUFFERSPROC, "glGenFramebuffers");
    kitGL.bindFramebuffer = GLPROC(PFNGLBINDFRAMEBUFFERPROC, "glBindFramebuffer");
    kitGL.framebufferTexture2D = GLPROC(PFNGLFRAMEBUFFERTEXTURE2DPROC, "glFramebufferTexture2D");
    kitGL.checkFramebufferStatus = GLPROC(PFNGLCHECKFRAMEBUFFERSTATUSPROC, "glCheckFramebufferStatus");
    kitGL.deleteFramebuffers = GLPROC(PFNGLDELETEFRAMEBUFFERSPROC, "glDeleteFramebuffers");
    kitGL.genRenderbuffers = GLPROC(PFNGLGENRENDERBUFFERSPROC, "glGenRenderbuffers");
    kitGL.bindRenderbuffer = GLPROC(PFNGLBINDRENDERBUFFERPROC, "glBindRenderbuffer");
    kitGL.renderbufferStorage = GLPROC(PFNGLRENDERBUFFERSTORAGEPROC, "glRenderbufferStorage");
    kitGL.framebufferRenderbuffer = GLPROC(PFNGLFRAMEBUFFERRENDERBUFFERPROC, "glFramebufferRenderbuffer");
    kitGL.deleteRenderbuffers = GLPROC(PFNGLDELETERENDERBUFFERSPROC, "glDeleteRenderbuffers");
    // Starts at 0 so that a query that writes nothing leaves has3D and hasAlphaUnit off.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    kitGL.has3D = kitGL.activeTexture && kitGL.clientActiveTexture && kitGL.genBuffers && kitGL.bindBuffer &&
                  kitGL.bufferData && kitGL.deleteBuffers && units >= 3;
    kitGL.hasCombineAdd = HasExtension("GL_ATI_texture_env_combine3");
    kitGL.hasAlphaUnit = units >= 4;
    // One missing function makes the whole set unusable, so genFramebuffers alone stands for it
    // and is cleared. The two delete functions are not part of this test; KitGLRasterRelease
    // checks each before calling it.
    if (!kitGL.genFramebuffers || !kitGL.bindFramebuffer || !kitGL.framebufferTexture2D ||
        !kitGL.checkFramebufferStatus || !kitGL.genRenderbuffers || !kitGL.bindRenderbuffer ||
        !kitGL.renderbufferStorage || !kitGL.framebufferRenderbuffer)
        kitGL.genFramebuffers = nullptr;   // no camera textures
}

// Call this whenever a texture name is made or deleted, because GL hands deleted names out again
// with default parameters. No filter or wrap mode is 0, so a zeroed entry makes the next
// KitGLBindRaster set all four. Names from kTexParamNames up have no entry and are set on every
// bind.
void KitGLForgetTexParams(GLuint name)
{
    if (name < kTexParamNames)
        kitGL.texParams[name] = TexParams{0, 0, 0, 0};
}

static void ForgetUnits(void)
{
    // -1 equals neither on nor off, so the next setter is sure to call GL. A constant has no such
    // impossible value, hence its separate flag.
    for (UnitState &u : kitGL.units) {
        u.texture2D = u.texGen = u.env = u.identity = -1;
        u.constantKnown = 0;
    }
}

// The GL call acts on the active unit, so the caller must have made this unit active first;
// otherwise the cache records a change made to another one.
void KitGLSetUnitTexture2D(int unit, int on)
{
    if (kitGL.units[unit].texture2D == on)
        return;
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    kitGL.units[unit].texture2D = on;
}

void KitGLSetUnitConstant(int unit, const GLfloat constant[4])
{
    UnitState &u = kitGL.units[unit];
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs a spare call but
    // never skips a needed one.
    if (u.constantKnown && memcmp(u.constant, constant, sizeof(u.constant)) == 0)
        return;
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    memcpy(u.constant, constant, sizeof(u.constant));
    u.constantKnown = 1;
}

// The active unit without generated coordinates and with the identity
// texture matrix.
void KitGLPlainUnitCoordinates(int unit)
{
    UnitState &u = kitGL.units[unit];
    // Tests against 0 rather than for 1, so the unknown state -1 is also switched off.
    if (u.texGen != 0) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        u.texGen = 0;
    }
    if (u.identity != 1) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        // The matrix mode is global. Left on GL_TEXTURE, later matrix loads that do not set the
        // mode would land in the texture matrix.
        glMatrixMode(GL_MODELVIEW);
        u.identity = 1;
    }
}

static int GLOpen(void)
{
    // The context comes first, as every GL call and entry point lookup below depends on it. On
    // failure nothing in kitGL has been touched.
    if (!PlatGLCreate(0))
        return 0;
    kitGL.swapInterval = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &kitGL.maxTexture);
    // KitGLUploadRaster refuses rasters beyond this limit. The upper bound also keeps its 32-bit
    // byte offsets in range: 16384 x 16384 x 4 is 2^30.
    if (kitGL.maxTexture < 64)
        kitGL.maxTexture = 64;
    if (kitGL.maxTexture > 16384)
        kitGL.maxTexture = 16384;
    // May be null: 2D drawing then goes without fog, while 3D fog does not need it.
    kitGL.fogCoord = (PFNGLFOGCOORDFPROC)PlatGLGetProcAddress("glFogCoordf");
    PFNGLPROVOKINGVERTEXPROC provoking = (PFNGLPROVOKINGVERTEXPROC)PlatGLGetProcAddress("glProvokingVertex");
    LoadEntryPoints();
    if (provoking)
        provoking(GL_FIRST_VERTEX_CONVENTION);   // flat shading takes the first vertex's colour
    // Left null without the extension, which sends UploadStoredLevels back with 0 and has the
    // levels decoded to RGBA instead.
    kitGL.compressedTexImage = HasExtension("GL_EXT_texture_compression_s3tc")
                            ? (PFNGLCOMPRESSEDTEXIMAGE2DPROC)PlatGLGetProcAddress("glCompressedTexImage2D")
                            : nullptr;
    // Decides what GL_BACK and GL_FRONT mean when KitGLApplyPipelineStates culls.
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
    kitGL.generation++;
    memset(kitGL.texParams, 0, sizeof(kitGL.texParams));
    ForgetUnits();
    kitGL.whiteTexture = 0;
    if (kitGL.has3D) {
        const GLubyte white[4] = {255, 255, 255, 255};
        glGenTextures(1, &kitGL.whiteTexture);
        glBindTexture(GL_TEXTURE_2D, kitGL.whiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    kitGL.alphaRamp = 0;
    if (kitGL.has3D && kitGL.hasAlphaUnit) {
        // coordinate 0.25 + 0.5 a samples alpha a exactly between the two texel centres
        const GLubyte ramp[8] = {255, 255, 255, 0, 255, 255, 255, 255};
        glGenTextures(1, &kitGL.alphaRamp);
        glBindTexture(GL_TEXTURE_2D, kitGL.alphaRamp);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Linear filtering is what makes the ramp: alpha 0.5 gives coordinate 0.5, halfway between
        // the centres at 0.25 and 0.75, and so samples 0.5.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Each glGetError call clears one recorded error, so it takes a loop to keep setup errors from
    // showing up in a later check.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Set last, since drawing, reading back and releasing test this flag before they touch GL.
    kitGL.open = 1;
    return 1;
}

// The context belongs to the window and goes with it; texture names stay valid
// if the engine starts again on the same window.
static void GLClose(void)
{
    // From here KitGLIm2D and KitGLIm3D return 0, and KitGLRasterRelease clears a raster's handles
    // without calling GL.
    kitGL.open = 0;
    kitGL.target = nullptr;
}

// Alpha is the top byte but goes last: 0x80FF0000 becomes 1, 0, 0, 0.502.
void KitGLColourFromArgb(RwUInt32 argb, GLfloat out[4])
{
    out[0] = ((argb >> 16) & 0xff) / 255.0f;
    out[1] = ((argb >> 8) & 0xff) / 255.0f;
    out[2] = (argb & 0xff) / 255.0f;
    out[3] = ((argb >> 24) & 0xff) / 255.0f;
}

static GLenum BlendFactor(RwInt32 code)
{
    static const GLenum factors[12] = {
        GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE,
    };
    // Codes outside the table fall back to GL_ONE, the same as code 0.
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
void KitGLApplyBlend(const KitRenderStates *s, int blend)
{
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s->srcBlend), BlendFactor(s->destBlend));
        GLenum function = CompareFunction(s->alphaTestFunction);
        // A test that passes everything is the same as none, so it is switched off.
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
int KitGLOpaqueDrawsUnblended(const KitRenderStates *s)
{
    // With these factors alpha 1 gives source x 1 + frame x 0, the plain source colour. Other
    // pairs are answered with 0 without looking further.
    if (s->srcBlend != rwBLENDSRCALPHA || s->destBlend != rwBLENDINVSRCALPHA)
        return 0;
    RwInt32 ref = s->alphaTestRef & 0xff;
    // Alpha 1 is compared as 255. GL_GREATER passes it with ref 254 but not 255, and GL_LEQUAL
    // needs ref 255. GL_LESS and GL_NEVER can never pass it.
    switch (CompareFunction(s->alphaTestFunction)) {
    case GL_ALWAYS: case GL_GEQUAL: return 1;
    case GL_GREATER: case GL_NOTEQUAL: return ref < 255;
    case GL_LEQUAL: case GL_EQUAL: return ref == 255;
    default: return 0;
    }
}

// Depth, culling, shading and fog from the states. 2D vertices carry their
// view distance as 1 / rhw for the fog; in 3D it is the fragment's depth.
void KitGLApplyPipelineStates(const KitRenderStates *s, const RwCamera *camera, int threeD)
{
    // depth test and depth write are independent, as the states are
    if (camera->zBuffer && (s->zTest || s->zWrite)) {
        // GL writes no depth while the depth test is disabled, so a draw that writes without
        // testing keeps it enabled and uses GL_ALWAYS.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(s->zTest ? GL_LEQUAL : GL_ALWAYS);
        // The mask also governs glClear, so depth cannot be cleared while it is GL_FALSE.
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

    if (s->fogEnable && (kitGL.fogCoord || threeD)) {
        glEnable(GL_FOG);
        // KitGLIm2D sends the distance per vertex, for example 100 for an rhw of 0.01.
        glFogi(GL_FOG_COORDINATE_SOURCE, threeD ? GL_FRAGMENT_DEPTH : GL_FOG_COORDINATE);
        GLfloat colour[4];
        KitGLColourFromArgb(s->fogColour, colour);
        glFogfv(GL_FOG_COLOR, colour);
        if (s->fogType == rwFOGTYPEEXPONENTIAL || s->fogType == rwFOGTYPEEXPONENTIAL2) {
            glFogi(GL_FOG_MODE, s->fogType == rwFOGTYPEEXPONENTIAL ? GL_EXP : GL_EXP2);
            glFogf(GL_FOG_DENSITY, s->fogDensity);
        } else {
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, camera->fogPlane);
            // Linear fog divides by end minus start, so end is kept above start: fogPlane 500 with
            // farPlane 400 ends at 501.
            glFogf(GL_FOG_END, camera->farPlane > camera->fogPlane ? camera->farPlane : camera->fogPlane + 1.0f);
        }
    } else {
        glDisable(GL_FOG);
    }
}

// Filled by position, so the order here must follow the fields of KitBackend.
static const KitBackend glBackend = {
    "opengl", GLOpen, GLClose, KitGLClear, KitGLBeginUpdate, KitGLEndUpdate, KitGLShowRaster, KitGLIm2D,
    KitGLRasterRelease, KitGLReadFrame, KitGLMaxTextureSize, KitGLDraw3D, KitGLIm3D, KitGLCacheRelease, KitGLRasterRead,
};

const KitBackend *KitGLBackend = &glBackend;
