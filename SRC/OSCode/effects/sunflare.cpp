// sunflare.cpp -- the sun flare of each view (ghost discs, halo and disc, the
// line-of-sight fade), the glare, the screen pulse and the screen quads.
#include "sunflare.h"

#include "effects.h"
#include "spritestore.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/viewdata.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

RwIm2DVertex ScreenQuadVertices[4];
SunFlare SunFlares[VIEW_COUNT_MAX][SUN_FLARES_PER_VIEW];

static const float ghostCells[5][4] = {
    {0.0f, 0.25f, 0.0f, 0.125f}, {0.25f, 0.5f, 0.0f, 0.125f}, {0.5f, 0.75f, 0.0f, 0.125f},
    {0.75f, 1.0f, 0.0f, 0.125f}, {0.0f, 0.25f, 0.125f, 0.25f},
};

static const struct {
    float offset, size;
    int cell;
    uint8_t red, green, blue;
} ghostDiscs[SUN_FLARE_GHOSTS] = {
    {-20, 1.1f, 4, 255, 255, 255}, {-16, 2.3f, 1, 64, 255, 64},  {-13, 1.0f, 3, 64, 64, 255},
    {-10, 4.3f, 2, 64, 64, 255},   {-6, 1.9f, 1, 255, 64, 255},  {-3, 1.1f, 0, 64, 255, 255},
    {-2, 3.2f, 4, 255, 64, 64},    {2, 1.6f, 2, 64, 255, 64},    {6, 3.3f, 3, 64, 64, 255},
    {8, 1.2f, 0, 64, 64, 255},     {11, 1.4f, 3, 255, 64, 255},  {15, 3.6f, 4, 64, 192, 255},
    {18, 2.0f, 0, 255, 64, 64},    {24, 4.6f, 3, 64, 255, 64},   {30, 1.8f, 2, 64, 64, 255},
    {36, 2.9f, 0, 255, 64, 64},    {44, 3.3f, 1, 64, 255, 64},   {52, 2.4f, 3, 64, 64, 255},
    {60, 4.6f, 1, 192, 64, 220},   {70, 2.8f, 0, 255, 64, 64},
};

static void SetCell(EffectInstance *e, float uLeft, float uRight, float vTop, float vBottom)
{
    e->uLeft = uLeft;
    e->uRight = uRight;
    e->vTop = vTop;
    e->vBottom = vBottom;
}

// The main flare's mode is the view's sun switch; the further records keep their own.
static int FlareMode(int view, int f)
{
    return f == 0 ? Views[view].sunShown : SunFlares[view][f].mode;
}

static SunFlare *FlareOf(int view, int f)
{
    if (view < 0 || view >= VIEW_COUNT_MAX || f < 0 || f >= SUN_FLARES_PER_VIEW)
        return nullptr;
    return &SunFlares[view][f];
}

void SunFlareInit(SunFlare *flare, const float offset[3], float sunSize, const uint8_t colour[4])
{
    RwTextureSetMipmapping(FALSE);
    flare->sunOffset = RwV3d{offset[0], offset[1], offset[2]};
    for (int i = 0; i < SUN_FLARE_GHOSTS; i++) {
        FlareElement *el = &flare->elements[i];
        EffectInstance *e = &el->instance;
        memset(e, 0, sizeof(*e));
        el->lineOffset = ghostDiscs[i].offset;
        e->size = ghostDiscs[i].size;
        const float *c = ghostCells[ghostDiscs[i].cell];
        SetCell(e, c[0], c[1], c[2], c[3]);
        e->red = ghostDiscs[i].red;
        e->green = ghostDiscs[i].green;
        e->blue = ghostDiscs[i].blue;
        e->alpha = 48;
        e->depthTested = 0;
    }
    for (int i = SUN_FLARE_GHOSTS; i < SUN_FLARE_ELEMENTS; i++) {
        FlareElement *el = &flare->elements[i];
        EffectInstance *e = &el->instance;
        memset(e, 0, sizeof(*e));
        el->lineOffset = 0.0f;
        e->red = colour[0];
        e->green = colour[1];
        e->blue = colour[2];
        e->alpha = 128;
        SetCell(e, 0.0f, 0.25f, 0.0f, 0.125f);
    }
    EffectInstance *halo = &flare->elements[20].instance;
    halo->alpha = 64;
    halo->size = 12.0f * sunSize;
    SetCell(halo, 0.5f, 1.0f, 0.25f, 0.5f);
    EffectInstance *sunHalo = &flare->elements[21].instance;
    sunHalo->alpha = 96;
    sunHalo->size = 3.0f * sunSize;
    SetCell(sunHalo, 0.25f, 0.5f, 0.0f, 0.125f);
    sunHalo->depthTested = 1;
    EffectInstance *disc = &flare->elements[22].instance;
    disc->red = 255;
    disc->green = 255;
    disc->blue = 200;
    disc->alpha = 64;
    disc->size = sunSize;
    SetCell(disc, 0.25f, 0.5f, 0.0f, 0.125f);
    disc->depthTested = 1;
    // the flare's quads go into the effects' batch: take its texture again, but
    // leave the effects running (a course that starts torches and then sets its
    // time of day keeps their flames)
    SpriteBatchUseEffectsTexture();
}

void InitSunFlare(int view, RwCamera *, const float position[3], float size, const uint8_t colour[4])
{
    SunFlare *flare = FlareOf(view, 0);
    if (flare && position && colour)
        SunFlareInit(flare, position, size, colour);
}

// ---------------------------------------------------------------------------
// Line of sight

static RpCollisionTriangle *SunOccludedCallback(RpIntersection *, RpWorldSector *, RpCollisionTriangle *, RwReal,
                                                void *data)
{
    *(int32_t *)data = 0;
    return nullptr;
}

static void TestLine(RpWorld *world, RwV3d from, RwV3d to, int32_t *visible)
{
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = from;
    line.t.line.end = to;
    RpCollisionWorldForAllIntersections(world, &line, SunOccludedCallback, visible);
}

void TestSunVisibility(SunFlare *flare, const RwV3d *cameraPosition)
{
    flare->wasVisible = flare->visible;
    if (!(flare->facing > 0.0f)) {
        flare->visible = 0;
        return;
    }
    flare->visible = 1;
    RpWorld *world = EffectsScene.occluderWorld ? EffectsScene.occluderWorld() : nullptr;
    if (!world)
        return;
    // both ways: a triangle seen from its back in one direction is met in the other
    TestLine(world, flare->worldPosition, *cameraPosition, &flare->visible);
    if (flare->visible)
        TestLine(world, *cameraPosition, flare->worldPosition, &flare->visible);
}

// ---------------------------------------------------------------------------
// Update and drawing

// max(0, facing - 0.6) in double, so that looking straight at the sun reaches the full scale.
static double FacingExcess(float facing)
{
    double d = (double)facing - 0.6;
    return d > 0.0 ? d : 0.0;
}

// The fade's factor, counting the running fade down: fading in (top - count)
// x step, fading out count x step; with no fade, steady while visible, else 0.
static int FadeFactor(SunFlare *flare, int top, int step, int steady)
{
    if (flare->fadeCount <= 0)
        return flare->visible ? steady : 0;
    int f = flare->fadeDirection == 1 ? (top - flare->fadeCount) * step : flare->fadeCount * step;
    flare->fadeCount -= 1;
    return f;
}

void SunFlareUpdate(SunFlare *flare, RwCamera *camera)
{
    RwFrame *frame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!frame)
        return;
    const RwMatrix *m = RwFrameGetLTM(frame);
    RwV3d p = m->pos, a = m->at;
    flare->worldPosition = RwV3d{p.x + flare->sunOffset.x, p.y + flare->sunOffset.y, p.z + flare->sunOffset.z};
    RwV3d d = flare->sunOffset;
    float len = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0.0f)
        flare->direction = RwV3d{d.x / len, d.y / len, d.z / len};
    else
        flare->direction = RwV3d{0.0f, 0.0f, 0.0f};   // no offset: no facing, no flare
    flare->centre = RwV3d{p.x + 20.0f * a.x, p.y + 20.0f * a.y, p.z + 20.0f * a.z};
    flare->facing = flare->direction.x * a.x + flare->direction.y * a.y + flare->direction.z * a.z;
    int intensity = (int)(FacingExcess(flare->facing) * FadeFactor(flare, 12, 5, 60));
    for (int i = 0; i < SUN_FLARE_GHOSTS; i++) {
        EffectInstance *e = &flare->elements[i].instance;
        float off = flare->elements[i].lineOffset;
        e->position = RwV3d{flare->centre.x + off * flare->direction.x, flare->centre.y + off * flare->direction.y,
                            flare->centre.z + off * flare->direction.z};
        e->alpha = (uint8_t)intensity;
    }
    for (int i = SUN_FLARE_GHOSTS; i < SUN_FLARE_ELEMENTS; i++)
        flare->elements[i].instance.position = flare->worldPosition;
    flare->elements[20].instance.alpha = (uint8_t)(2 * intensity);
    TestSunVisibility(flare, &p);
    if (flare->wasVisible != flare->visible) {
        flare->fadeDirection = flare->visible ? 1 : 2;
        if (flare->fadeCount <= 0)
            flare->fadeCount = 12;
    }
}

void UpdateSunFlare(int view, int f)
{
    SunFlare *flare = FlareOf(view, f);
    if (!flare || LowDetail || !FlareMode(view, f))
        return;
    SunFlareUpdate(flare, Views[view].camera);
}

void AddFlareQuad(EffectInstance *e, int view, float zoom)
{
    SpriteView sv;
    if (SpriteBatchCount >= SPRITE_STORE_QUADS || !SpriteViewSetUp(&sv, SpriteViewCamera(view), zoom, 0))
        return;
    RwV3d p;
    RwV3dTransformPoints(&p, &e->position, 1, sv.viewMatrix);
    const float cell[4] = {e->uLeft, e->uRight, e->vTop, e->vBottom};
    RwUInt32 colour = SpriteColourArgb(RwRGBA{e->red, e->green, e->blue, e->alpha});
    if (SpriteViewQuad(&sv, &p, e->size, e->size, cell, e->depthTested, 0, colour,
                       &SpriteVertexBuffer[4 * SpriteBatchCount]))
        SpriteBatchCount += 1;
}

void RenderSunFlare(int view, int f)
{
    SunFlare *flare = FlareOf(view, f);
    if (!flare || LowDetail || !FlareMode(view, f) || !(flare->facing > 0.0f))
        return;
    AddFlareQuad(&flare->elements[21].instance, view, 1.6f);
    AddFlareQuad(&flare->elements[22].instance, view, 1.6f);
    if (!flare->visible && flare->fadeCount <= 0)
        return;
    AddFlareQuad(&flare->elements[20].instance, view, 1.6f);
    for (int i = 0; i < SUN_FLARE_GHOSTS; i++)
        AddFlareQuad(&flare->elements[i].instance, view, 1.6f);
}

// Draws the four vertices as the triangles 0, 1, 3 and 0, 2, 3 untextured,
// without depth test or write, cull and fog off and restored. The glare and
// the screen pulse share it. Cull mode and fog are put back as the sprite
// store puts them back: the wash runs only while the sun is in view or the
// pulse is on, so leaving cull none behind would make the culling of what
// the next view draws depend on where the sun stood; and fog, which the GL
// renderer applies to 2D vertices by their 1 / rhw, would tint a screen
// wash by a depth it does not have. Depth writes go off and on as the pulse
// sets them; with the depth test off nothing is written anyway, so for the
// glare this changes nothing.
static void DrawScreenWash(RwIm2DVertex *v)
{
    static RwImVertexIndex corners[6] = {0, 1, 3, 0, 2, 3};
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, nullptr);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)0);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)0);
    RwInt32 cullMode = rwCULLMODECULLBACK, fogEnable = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cullMode);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLNONE);
    RwRenderStateGet(rwRENDERSTATEFOGENABLE, &fogEnable);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, corners, 6);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)cullMode);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)fogEnable);
    if (!RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1))
        DebugPrintf("RENDERSTATE SET ERROR: could not return ztest to true\n");
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEGOURAUD);
}

int SunGlareAlpha(SunFlare *flare)
{
    return (int)(FacingExcess(flare->facing) * FadeFactor(flare, 30, 6, 180)) & 0xFF;
}

void RenderSunGlare(int view)
{
    SunFlare *flare = FlareOf(view, 0);
    if (!flare || LowDetail || Views[view].sunShown != 1)
        return;
    // The glare counts the fade down beside the update whichever way the
    // camera looks, so a fade lasts as long with the sun behind it.
    int alpha = SunGlareAlpha(flare);
    if (!(flare->facing > 0.0f))
        return;   // nothing to wash the screen with
    const EffectInstance *sun = &flare->elements[20].instance;
    RwUInt32 colour = (RwUInt32)alpha << 24 | (RwUInt32)sun->red << 16 | (RwUInt32)sun->green << 8 | sun->blue;
    SpriteStoreQuad(ScreenQuadVertices, 0.0f, 0.0f, (float)ScreenWidth, (float)ScreenHeight,
                    RwIm2DGetFarScreenZ(), 1.0f, colour, 0.0f, 0.0f, 1.0f, 1.0f);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEFLAT);
    DrawScreenWash(ScreenQuadVertices);
}

void ScreenPulseColours(int frame, int level, RwUInt32 corners[4])
{
    int p = frame & 127;
    if (p > 64)
        p = 127 - p;
    int q = frame & 255;
    if (q > 128)
        q = 255 - q;
    float a = (float)p / 64.0f, b = (float)q / 128.0f, g = (float)level / 256.0f;
    auto argb = [](float al, float r, float gr, float bl) {
        return (RwUInt32)(int)al << 24 | (RwUInt32)(int)r << 16 | (RwUInt32)(int)gr << 8 | (RwUInt32)(int)bl;
    };
    corners[0] = argb(128.0f * a * g, 32.0f * b, 32.0f * a, 64.0f * a);
    corners[1] = argb(128.0f * b * g, 32.0f * a, 32.0f * a, 64.0f * b);
    corners[2] = corners[3] = argb(64.0f * g, 0.0f, 0.0f, 64.0f);
}

void DrawScreenPulse(RwCamera *)
{
    int level = 0;
    int mode = EffectsScene.screenPulse ? EffectsScene.screenPulse(&level) : 0;
    if (mode != 1)
        return;
    if (level < 0)
        level = 0;
    if (level > 256)
        level = 256;
    RwUInt32 corners[4];
    ScreenPulseColours(AnimFrameCount, level, corners);
    RwIm2DVertex v[4];
    SpriteStoreQuad(v, 0.0f, 0.0f, (float)ScreenWidth, (float)ScreenHeight, RwIm2DGetNearScreenZ(), 1.0f, 0, 0.0f,
                    0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 4; i++)
        v[i].emissiveColor = corners[i];
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEGOURAUD);
    DrawScreenWash(v);
}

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
