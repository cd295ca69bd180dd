// intface.cpp -- interface models and the leaf border. A model record (see
// base/loaders.h) holds its vertices in pixels relative to its origin; a
// part is stretched by moving the vertices beyond a limit, tinted per
// vertex, and drawn with culling off since the models mix windings.
#include "intface.h"

#include "trackpics.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "course/course.h"

#include <string.h>

// Draws flat panel models and the animated leaves of a screen border, and puts the render states
// back afterwards. Both drawing routines finish their checks before Begin2DStates, so a rejected
// call leaves the states alone, and both end with End2DStates. DrawInterfaceModel fills one shared
// static vertex buffer and submits it before returning; given the wborder model it hands over to
// DrawLeafBorder, which needs a loaded course and the main camera's frame.
static intptr_t GetState(RwInt32 state)
{
    // Cleared first because a state written back as a 32-bit value would fill only half of a
    // 64-bit pointer, and the other half must be zero.
    void *value = nullptr;
    RwRenderStateGet(state, &value);
    return (intptr_t)value;
}

void Set2DState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

Saved2DStates Begin2DStates(void)
{
    // The initialiser is positional: its order must match the fields of Saved2DStates, or
    // End2DStates would put values back into the wrong states.
    Saved2DStates s = {GetState(rwRENDERSTATECULLMODE),      GetState(rwRENDERSTATETEXTURERASTER),
                       GetState(rwRENDERSTATETEXTUREFILTER),  GetState(rwRENDERSTATETEXTUREADDRESS),
                       GetState(rwRENDERSTATESHADEMODE),      GetState(rwRENDERSTATEVERTEXALPHAENABLE),
                       GetState(rwRENDERSTATEZTESTENABLE),    GetState(rwRENDERSTATEZWRITEENABLE),
                       GetState(rwRENDERSTATEFOGENABLE)};
    Set2DState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    Set2DState(rwRENDERSTATEFOGENABLE, 0);
    return s;
}

void End2DStates(const Saved2DStates &s)
{
    Set2DState(rwRENDERSTATECULLMODE, s.cull);
    Set2DState(rwRENDERSTATETEXTURERASTER, s.raster);
    Set2DState(rwRENDERSTATETEXTUREFILTER, s.filter);
    Set2DState(rwRENDERSTATETEXTUREADDRESS, s.address);
    Set2DState(rwRENDERSTATESHADEMODE, s.shade);
    Set2DState(rwRENDERSTATEVERTEXALPHAENABLE, s.vertexAlpha);
    Set2DState(rwRENDERSTATEZTESTENABLE, s.zTest);
    Set2DState(rwRENDERSTATEZWRITEENABLE, s.zWrite);
    Set2DState(rwRENDERSTATEFOGENABLE, s.fog);
}

RwUInt32 ColourArgb(RwRGBA c)
{
    return (RwUInt32)c.alpha << 24 | (RwUInt32)c.red << 16 | (RwUInt32)c.green << 8 | c.blue;
}

static RwTexture *PermTexture(const char *name)
{
    return PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, name) : nullptr;
}

// The tests run from the single values to the ranges: 50 gives "outer3", 103 gives picture 3, and
// 0 or a negative number makes k negative and falls through to null.
RwTexture *InterfaceTexture(int texture)
{
    if (texture == INTERFACE_TEXTURE_OUTER4)
        return PermTexture("outer4");
    if (texture == INTERFACE_TEXTURE_IFOUTER)
        return PermTexture("ifouter");
    if (texture >= 3 && texture < INTERFACE_TEXTURE_PICTURE)
        return PermTexture("outer3");
    int k = texture - INTERFACE_TEXTURE_PICTURE;
    if (k >= 0 && k < TRACK_PIC_TEXTURES)
        return TrackPicTextures[k];
    return nullptr;
}

const RwRGBA PlayerColours[4] = {{255, 255, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128}};

RwRGBA PlayerColour(int n)
{
    RwRGBA c = PlayerColours[n >= 0 && n < 4 ? n : 0];
    c.alpha = 255;
    return c;
}

// ---------------------------------------------------------------- models

static RwIm2DVertex modelVertices[INTERFACE_VERTICES_MAX];

// A model coordinate beyond the limit moves by the shift, held at the limit;
// in the model's own fractions of a pixel.
static float StretchCoordinate(float v, int limit, int shift)
{
    // With limit 64, a vertex at 70 moves to 90 for shift 20, but for shift -10 it would reach 60
    // and is held at 64, so shrinking cannot fold the model over its fixed side. A vertex exactly
    // on the limit stays put.
    if (v > (float)limit) {
        v += (float)shift;
        if (v < (float)limit)
            v = (float)limit;
    }
    return v;
}

int DrawInterfaceModel(const uint32_t *model, const RwRGBA &colour, int part, int x, int y, int xl, int xs, int yl,
                        int ys, int texture)
{
    if (!model)
        return 0;
    // For this model the part, position, stretch and texture are ignored; the red channel alone
    // picks the leaf colours, and the leaf count is reduced to 0 or 1.
    if (model == WBorderModel)
        return DrawLeafBorder(colour.red > 128) > 0;
    if (part < 0 || part >= INTERFACE_MODEL_GROUPS)
        return 0;
    uint32_t triangles = model[1 + part];
    if (triangles == 0) {
        DebugPrintf("ERROR: This routine has been called but numtriangles == 0!!!!!!!!!\n");
        return 0;
    }
    uint32_t count = model[0];
    if (count > INTERFACE_VERTICES_MAX) {
        DebugPrintf("ERROR: interface model has %u vertices, at most %d are drawn\n", (unsigned)count,
                    INTERFACE_VERTICES_MAX);
        return 0;
    }
    if (triangles > INTERFACE_TRIANGLES_MAX)
        return 0;
    // The parts' triangles lie one after another in a single index list. If parts 0 and 1 have 10
    // and 6 triangles, part 2 starts at triangle 16, which is index 48.
    uint32_t first = 0;
    for (int p = 0; p < part; p++)
        first += model[1 + p];
    // After the header come two floats per vertex, then one 32-bit colour per vertex, then the
    // indices. The final 3 * first is added after the cast, so it steps over indices and not
    // words.
    const float *xy = (const float *)&model[INTERFACE_MODEL_HEADER_WORDS];
    const RwRGBA *lit = (const RwRGBA *)&model[INTERFACE_MODEL_HEADER_WORDS + 2 * count];
    const RwImVertexIndex *indices = (const RwImVertexIndex *)&model[INTERFACE_MODEL_HEADER_WORDS + 3 * count] + 3 * first;
    for (uint32_t i = 0; i < 3 * triangles; i++)
        if (indices[i] >= count)
            return 0;   // a part whose triangles name vertices the model has not
    RwTexture *tex = InterfaceTexture(texture);
    int picture = texture >= INTERFACE_TEXTURE_PICTURE;
    // Drawing a picture that is present clears the stale mark, which RenderLoadingScreen tests
    // before it shows anything but black.
    if (picture && tex)
        TrackPicturesStale = 0;
    float z = RwIm2DGetNearScreenZ(), w = (float)ScreenWidth, h = (float)ScreenHeight;
    // The whole vertex list is transformed, whichever part is drawn, because the indices count
    // from the model's first vertex.
    for (uint32_t i = 0; i < count; i++) {
        float sx = (float)x + StretchCoordinate(xy[2 * i], xl, xs);
        float sy = (float)y + StretchCoordinate(xy[2 * i + 1], yl, ys);
        RwRGBA c = {(RwUInt8)(colour.red * lit[i].red / 256), (RwUInt8)(colour.green * lit[i].green / 256),
                    (RwUInt8)(colour.blue * lit[i].blue / 256), (RwUInt8)(colour.alpha * lit[i].alpha / 256)};
        // Taken from the screen position, the texture repeats every 64 pixels and runs on unbroken
        // between neighbouring models; this relies on the wrap addressing set below.
        float u = sx / 64.0f, v = sy / 64.0f;
        // A picture is instead measured from the model's origin, so it moves with the model and
        // has its centre there. On a 640-wide screen a vertex 30 pixels right gets u = 30 / 640 *
        // 10.5625 + 0.5, about 0.995.
        if (picture) {
            u = (sx - (float)x) / w * 3.25f * 3.25f + 0.5f;
            v = (sy - (float)y) / h * 3.25f * 3.25f + 0.5f;
        }
        modelVertices[i] = {sx, sy, z, 1.0f, ColourArgb(c), u, v};
    }
    Saved2DStates saved = Begin2DStates();
    // Without a texture the raster is set to null, so the part shows its plain vertex colours
    // instead of the last raster used.
    Set2DState(rwRENDERSTATETEXTURERASTER, (intptr_t)(tex ? tex->raster : nullptr));
    if (tex) {
        Set2DState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
        Set2DState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSWRAP);
    }
    Set2DState(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
    Set2DState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, modelVertices, (RwInt32)count,
                                 (RwImVertexIndex *)indices, (RwInt32)(3 * triangles));
    End2DStates(saved);
    return 1;
}

// ---------------------------------------------------------------- leaf border

static const RwRGBA leafGreens[4] = {{4, 160, 4, 230}, {82, 140, 51, 230}, {3, 132, 1, 230}, {100, 160, 4, 230}};
static const RwRGBA leafOranges[4] = {
    {174, 153, 10, 230}, {174, 130, 10, 230}, {174, 103, 10, 230}, {174, 76, 10, 230}};

int DrawLeafBorder(int greens)
{
    if (!CurrentCourse || !CurrentCourse->world || MainState < MAIN_RUNNING || !MainCamera ||
        !RwCameraGetFrame(MainCamera))
        return 0;
    // The leaf matrices are relative to the camera, so its world matrix carries them along with
    // the view.
    const RwMatrix *camera = RwFrameGetLTM(RwCameraGetFrame(MainCamera));
    int count = LeafBorderCount < LEAF_BORDER_LEAVES ? LeafBorderCount : LEAF_BORDER_LEAVES, drawn = 0;
    // over whatever depth the frame's screen quads left
    Saved2DStates saved = Begin2DStates();
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    for (int i = 0; i < count; i++) {
        RpClump *clump = LeafBorderLeaves[i];
        if (!clump || !clump->frame)
            continue;
        RwRGBA colour = (greens ? leafGreens : leafOranges)[i & 3];
        // Leaves beyond this depth in their own matrix are drawn at half brightness, so a red of
        // 174 becomes 87; alpha is kept.
        if (LeafBorderMatrices[i].pos.z > -0.25f) {
            colour.red /= 2;
            colour.green /= 2;
            colour.blue /= 2;
        }
        ClumpSetMaterialColour(clump, nullptr, &colour);
        RwFrame *frame = clump->frame;
        // Replacing the frame's matrix first discards last frame's result; otherwise the camera
        // transform, the push of 8.5 units along the view and the swing would pile up from frame
        // to frame.
        RwFrameTransform(frame, &LeafBorderMatrices[i], rwCOMBINEREPLACE);
        RwFrameTransform(frame, camera, rwCOMBINEPOSTCONCAT);
        RwV3d move;
        RwV3dScale(&move, &camera->at, 8.5f);
        RwFrameTranslate(frame, &move, rwCOMBINEPOSTCONCAT);
        // unsigned, so a long run's frame count cannot overflow the product
        uint32_t phase = ((uint32_t)FrameCount * (uint32_t)(i & 7) + 1u) & (SINE_TABLE_SIZE - 1);
        // The low three bits of the index set the swing's speed: leaf 3 advances three table
        // entries a frame, while leaves 0 and 8 stay on entry 1. The mask that wraps the phase
        // needs a table size that is a power of two.
        RwFrameRotate(frame, &camera->at, 5.0f * SineTable[phase], rwCOMBINEPRECONCAT);
        RpClumpRender(clump);
        drawn++;
    }
    End2DStates(saved);
    return drawn;
}
