// sunflare.cpp -- the screen quads; sun flares, glare and the pulse are not
// drawn yet.
#include "sunflare.h"

#include <string.h>

#include "spritestore.h"

#include <stdint.h>

RwIm2DVertex ScreenQuadVertices[4];

void InitSunFlare(int, RwCamera *, const float *, float, const uint8_t *) {}
void UpdateSunFlare(int, int) {}
void RenderSunFlare(int, int) {}
void RenderSunGlare(int) {}
void DrawScreenPulse(RwCamera *) {}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// The one quad pattern: corners top-left, top-right, bottom-left,
// bottom-right; a strip of four with depth test and write off.
static void DrawQuad(RwIm2DVertex *v, RwRaster *raster, float x, float y, float width, float height, RwRGBA colour,
                     float z)
{
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    SpriteStoreQuad(v, x, y, x + width, y + height, z, 1.0f, SpriteColourArgb(colour), 0.0f, 0.0f, 1.0f, 1.0f);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)raster);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    SetState(rwRENDERSTATEZWRITEENABLE, 0);
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, v, 4);
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
}

void DrawRasterQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour)
{
    DrawQuad(ScreenQuadVertices, texture ? texture->raster : nullptr, x, y, width, height, colour,
             RwIm2DGetNearScreenZ());
}

void DrawTexturedQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour)
{
    if (!texture)
        return;
    RwIm2DVertex v[4];
    DrawQuad(v, texture->raster, x, y, width, height, colour, RwIm2DGetFarScreenZ());
}

void DrawPlainQuad(float x, float y, float width, float height, RwRGBA colour)
{
    RwIm2DVertex v[4];
    DrawQuad(v, nullptr, x, y, width, height, colour, RwIm2DGetNearScreenZ());
}

RwIm2DVertex *CopyIm2DVertex(const RwIm2DVertex *from, RwIm2DVertex *to)
{
    memcpy(to, from, sizeof(RwIm2DVertex));
    return to;
}
