// panels.cpp -- interface-model panels and the players' colours.
#include "panels.h"

#include "trackpics.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "effects/spritestore.h"

const RwRGBA PlayerColours[4] = {{255, 255, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128}};

RwRGBA PlayerColour(int player)
{
    RwRGBA colour = player >= 0 && player < 4 ? PlayerColours[player] : PlayerColours[0];
    colour.alpha = 255;
    return colour;
}

static intptr_t PanelStateGet(RwInt32 state)
{
    void *value = nullptr;
    RwRenderStateGet(state, &value);
    return (intptr_t)value;
}

void PanelStateSet(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

PanelStates PanelStatesSave(void)
{
    return {PanelStateGet(rwRENDERSTATECULLMODE),          PanelStateGet(rwRENDERSTATETEXTURERASTER),
            PanelStateGet(rwRENDERSTATEZTESTENABLE),        PanelStateGet(rwRENDERSTATEZWRITEENABLE),
            PanelStateGet(rwRENDERSTATEVERTEXALPHAENABLE),  PanelStateGet(rwRENDERSTATETEXTUREFILTER),
            PanelStateGet(rwRENDERSTATETEXTUREADDRESS),     PanelStateGet(rwRENDERSTATESHADEMODE),
            PanelStateGet(rwRENDERSTATEFOGENABLE)};
}

void PanelStatesRestore(const PanelStates &s)
{
    PanelStateSet(rwRENDERSTATECULLMODE, s.cull);
    PanelStateSet(rwRENDERSTATETEXTURERASTER, s.raster);
    PanelStateSet(rwRENDERSTATEZTESTENABLE, s.zTest);
    PanelStateSet(rwRENDERSTATEZWRITEENABLE, s.zWrite);
    PanelStateSet(rwRENDERSTATEVERTEXALPHAENABLE, s.vertexAlpha);
    PanelStateSet(rwRENDERSTATETEXTUREFILTER, s.filter);
    PanelStateSet(rwRENDERSTATETEXTUREADDRESS, s.address);
    PanelStateSet(rwRENDERSTATESHADEMODE, s.shade);
    PanelStateSet(rwRENDERSTATEFOGENABLE, s.fog);
}

PanelStates PanelStatesBegin(RwRaster *raster)
{
    PanelStates saved = PanelStatesSave();
    PanelStateSet(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    PanelStateSet(rwRENDERSTATETEXTURERASTER, (intptr_t)raster);
    PanelStateSet(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    PanelStateSet(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    PanelStateSet(rwRENDERSTATEZTESTENABLE, 0);
    PanelStateSet(rwRENDERSTATEZWRITEENABLE, 0);
    PanelStateSet(rwRENDERSTATEFOGENABLE, 0);
    return saved;
}

RwUInt32 PanelArgb(RwRGBA c)
{
    return (RwUInt32)c.alpha << 24 | (RwUInt32)c.red << 16 | (RwUInt32)c.green << 8 | c.blue;
}

static RwTexture *PanelTexture(int texture)
{
    if (texture >= 100)
        return texture - 100 < TRACK_PIC_TEXTURES ? TrackPicTextures[texture - 100] : nullptr;
    if (texture <= 0 || !PermTexDictionary)
        return nullptr;
    const char *name = texture == 1 ? "outer4" : texture == 2 ? "ifouter" : "outer3";
    return RwTexDictionaryFindNamedTexture(PermTexDictionary, name);
}

static int Stretch(int value, int limit, int shift)
{
    if (value > limit) {
        value += shift;
        if (value < limit)
            value = limit;
    }
    return value;
}

int DrawInterfaceModel(const uint32_t *model, const RwRGBA *colour, int part, int x, int y, int xLimit, int xShift,
                       int yLimit, int yShift, int texture)
{
    if (!model || !colour || part < 0 || part >= INTERFACE_MODEL_GROUPS)
        return 0;
    uint32_t n = model[0];
    uint32_t triangles = model[1 + part];
    if (triangles == 0 || n == 0) {
        DebugPrintf("ERROR: This routine has been called but numtriangles == 0!!!!!!!!!\n");
        return 0;
    }
    if (n > (uint32_t)SPRITE_STORE_VERTICES || triangles > (uint32_t)(QUAD_INDEX_QUADS * 2))
        return 0;
    uint32_t before = 0;
    for (int k = 0; k < part; k++)
        before += model[1 + k];
    const float *xy = (const float *)&model[INTERFACE_MODEL_HEADER_WORDS];
    const uint8_t *rgba = (const uint8_t *)&model[INTERFACE_MODEL_HEADER_WORDS + 2 * n];
    const uint16_t *indices = (const uint16_t *)&model[INTERFACE_MODEL_HEADER_WORDS + 3 * n] + 3 * before;
    static RwImVertexIndex partIndices[QUAD_INDEX_QUADS * 6];
    for (uint32_t i = 0; i < 3 * triangles; i++) {
        if (indices[i] >= n)
            return 0;   // a model whose triangles name vertices it has not
        partIndices[i] = indices[i];
    }
    RwTexture *tex = PanelTexture(texture);
    float z = RwIm2DGetNearScreenZ();
    float width = ScreenWidth > 0 ? (float)ScreenWidth : 640.0f, height = ScreenHeight > 0 ? (float)ScreenHeight : 480.0f;
    for (uint32_t i = 0; i < n; i++) {
        int vx = Stretch((int)xy[2 * i], xLimit, xShift), vy = Stretch((int)xy[2 * i + 1], yLimit, yShift);
        float sx = (float)(x + vx), sy = (float)(y + vy);
        RwIm2DVertex &v = SpriteVertexBuffer[i];
        v.x = sx;
        v.y = sy;
        v.z = z;
        v.rhw = 1.0f;
        if (texture >= 100) {
            v.u = (sx - (float)x) / width * 3.25f * 3.25f + 0.5f;
            v.v = (sy - (float)y) / height * 3.25f * 3.25f + 0.5f;
        } else {
            v.u = sx / 64.0f;
            v.v = sy / 64.0f;
        }
        const uint8_t *c = &rgba[4 * i];
        RwRGBA mixed = {(RwUInt8)(colour->red * c[0] / 256), (RwUInt8)(colour->green * c[1] / 256),
                        (RwUInt8)(colour->blue * c[2] / 256), (RwUInt8)(colour->alpha * c[3] / 256)};
        v.emissiveColor = PanelArgb(mixed);
    }
    if (texture >= 100)
        TrackPicturesStale = 0;
    PanelStates saved = PanelStatesBegin(tex ? tex->raster : nullptr);
    PanelStateSet(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSWRAP);
    PanelStateSet(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, SpriteVertexBuffer, (RwInt32)n, partIndices,
                                 (RwInt32)(3 * triangles));
    PanelStatesRestore(saved);
    return 1;
}

void DrawInterfacePanel(const uint32_t *model, RwRGBA colour, int x, int y, int xLimit, int xShift, int yLimit,
                        int yShift)
{
    static const RwRGBA black = {0, 0, 0, 255}, green = {64, 255, 32, 255};
    DrawInterfaceModel(model, &black, 0, x, y, xLimit, xShift, yLimit, yShift, 0);
    DrawInterfaceModel(model, &colour, 2, x, y, xLimit, xShift, yLimit, yShift, 2);
    DrawInterfaceModel(model, &green, 1, x, y, xLimit, xShift, yLimit, yShift, 3);
}
