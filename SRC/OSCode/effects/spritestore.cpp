// spritestore.cpp -- the shared 2D vertex store and quad index list, their
// draws, and the projection of camera-facing squares onto a view.
#include "spritestore.h"

#include "base/gamestate.h"
#include "base/viewdata.h"

#include "kit.h"

// Turns points in front of a camera into textured screen quads, cut at the view's edges, and draws
// them in batches. A caller sets up a SpriteView for one camera, lets SpriteViewQuad fill four
// vertices for each square that shows, and keeps the quad count itself. The sprite draws take that
// count and start at the first quad of SpriteVertexBuffer. Since the buffer is shared, a batch
// must be drawn before another one fills it, and BuildQuadIndices must have run before the first
// draw.
static_assert(sizeof(RwIm2DVertex) == 28, "a screen vertex is seven 32-bit words");
// 262144 / 28 gives 9362 whole vertices, and 9362 / 4 gives 2340 quads with two vertices left
// over.
static_assert(SPRITE_STORE_QUADS == 2340, "the store holds 2340 quads");

RwIm2DVertex SpriteVertexBuffer[SPRITE_STORE_VERTICES];
RwImVertexIndex QuadIndices[QUAD_INDEX_QUADS * 6];

void BuildQuadIndices(void)
{
    for (int i = 0; i < QUAD_INDEX_QUADS; i++) {
        RwImVertexIndex *q = &QuadIndices[i * 6];
        // The highest index is 4 * 4095 + 3 = 16383, which fits a 16-bit index.
        RwImVertexIndex v = (RwImVertexIndex)(4 * i);
        q[0] = v;
        q[1] = (RwImVertexIndex)(v + 1);
        q[2] = (RwImVertexIndex)(v + 3);
        q[3] = v;
        q[4] = (RwImVertexIndex)(v + 2);
        q[5] = (RwImVertexIndex)(v + 3);
    }
}

RwUInt32 SpriteColourArgb(RwRGBA colour)
{
    // Each channel is widened before its shift; an alpha of 128 or more shifted by 24 as a plain
    // int would run into the sign bit.
    return (RwUInt32)colour.alpha << 24 | (RwUInt32)colour.red << 16 | (RwUInt32)colour.green << 8 | colour.blue;
}

static void SetVertex(RwIm2DVertex *v, float x, float y, float z, float rhw, RwUInt32 colour, float u, float tv)
{
    v->x = x;
    v->y = y;
    v->z = z;
    v->rhw = rhw;
    v->emissiveColor = colour;
    v->u = u;
    v->v = tv;
}

void SpriteStoreQuad(RwIm2DVertex *v, float left, float top, float right, float bottom, float z, float rhw,
                     RwUInt32 colour, float uLeft, float vTop, float uRight, float vBottom)
{
    SetVertex(&v[0], left, top, z, rhw, colour, uLeft, vTop);
    SetVertex(&v[1], right, top, z, rhw, colour, uRight, vTop);
    SetVertex(&v[2], left, bottom, z, rhw, colour, uLeft, vBottom);
    SetVertex(&v[3], right, bottom, z, rhw, colour, uRight, vBottom);
}

void DrawStoreQuads(const RwIm2DVertex *vertices, int quads, int fog)
{
    // Quads beyond the store are dropped without notice, which also keeps the index count inside
    // QuadIndices.
    if (quads > SPRITE_STORE_QUADS)
        quads = SPRITE_STORE_QUADS;
    if (quads <= 0)
        return;
    // The starting values are what gets put back if a state cannot be read.
    RwInt32 cullMode = rwCULLMODECULLBACK, fogEnable = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cullMode);
    RwRenderStateGet(rwRENDERSTATEFOGENABLE, &fogEnable);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLNONE);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)(fog ? 1 : 0));
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, const_cast<RwIm2DVertex *>(vertices), 4 * quads, QuadIndices,
                                 6 * quads);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)cullMode);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)fogEnable);
}

void DrawSpriteQuads(RwRaster *raster, int quads)
{
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, raster);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)(intptr_t)rwFILTERLINEAR);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1);
    // Without depth writes, the see-through parts of one sprite cannot hide another drawn later
    // behind it.
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)0);
    DrawStoreQuads(SpriteVertexBuffer, quads, 0);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
}

void ScreenQuadsDraw(RwRaster *raster, int quads)
{
    // Returns before any state is touched, whereas DrawSpriteQuads sets its states even for an
    // empty batch.
    if (quads <= 0)
        return;
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, raster);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)(intptr_t)rwFILTERLINEAR);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)0);
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)(intptr_t)0);
    // SpriteStoreQuad gives all four corners one colour and one rhw, so its quads lose nothing by
    // flat shading and affine texturing.
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEFLAT);
    DrawStoreQuads(SpriteVertexBuffer, quads, 0);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEGOURAUD);
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
}

// ---------------------------------------------------------------------------
// Projection

RwCamera *SpriteViewCamera(int view)
{
    if (view == -1)
        return MainCamera;
    return view >= 0 && view < VIEW_COUNT_MAX ? Views[view].camera : nullptr;
}

float SpriteViewZoom(int view)
{
    // The negated test also turns a NaN zoom into 1.
    if (view < 0 || view >= VIEW_COUNT_MAX || !(Views[view].zoom > 0.0f))
        return 1.0f;
    return Views[view].zoom;
}

int SpriteViewSetUp(SpriteView *view, RwCamera *camera, float zoom, int integerAspect)
{
    RwRaster *raster = camera ? RwCameraGetRaster(camera) : nullptr;
    if (!raster || RwRasterGetWidth(raster) <= 0 || RwRasterGetHeight(raster) <= 0)
        return 0;
    if (!(zoom > 0.0f))
        zoom = 1.0f;
    int w = RwRasterGetWidth(raster), h = RwRasterGetHeight(raster);
    view->camera = camera;
    // Kept as a pointer, so the SpriteView must not outlive its camera.
    view->viewMatrix = RwCameraGetViewMatrix(camera);
    view->w = (float)w;
    view->h = (float)h;
    view->nearPlane = camera->nearPlane;
    view->farPlane = camera->farPlane;
    view->nearZ = RwIm2DGetNearScreenZ();
    view->farZ = RwIm2DGetFarScreenZ();
    // A zoom of 1.6 cancels the 1.6 factor: a 640 pixel wide raster then gives 320, against 512 at
    // zoom 1.
    view->scaleX = (view->w / 2.0f) * 1.6f / zoom;
    view->scaleY = (view->h / 2.0f) * 1.6f / zoom;
    // 640 x 480 gives 1 in whole numbers and 1.333 otherwise; 480 x 640 gives 0 in whole numbers,
    // which the return refuses after the fields are filled.
    view->aspect = integerAspect ? (float)(w / h) : view->w / view->h;
    return view->aspect > 0.0f;
}

int SpriteProjectPoint(const SpriteView *view, const RwV3d *p, float sizeX, float sizeY, int depthTested,
                       SpriteSpot *spot)
{
    // Must come before the division by depth; on this exit the spot is left unwritten.
    if (!(p->z > view->nearPlane && p->z < view->farPlane))
        return 0;
    float r = 1.0f / p->z;
    // View space already maps the visible width and height to 0..1 after the division by depth, so
    // no half-screen offset is added.
    spot->sx = r * view->w * p->x;
    spot->sy = r * view->h * p->y;
    spot->hw = r * sizeX * view->scaleX * view->aspect;
    spot->hh = r * sizeY * view->scaleY;
    spot->rhw = r;
    // With depthTested 0 the spot sits at the near screen depth. With 1 it runs from nearZ at the
    // near plane to farZ at the far plane, but not linearly: for planes 1 and 100, a point at
    // depth 2 is already 50/99 of the way.
    spot->z = view->nearZ + (float)depthTested * (view->farZ - view->nearZ) / (view->farPlane - view->nearPlane) *
                                (p->z - view->nearPlane) * (view->farPlane / p->z);
    return -spot->hw < spot->sx && spot->sx < view->w + spot->hw && -spot->hh < spot->sy &&
           spot->sy < view->h + spot->hh;
}

int SpriteProject(const SpriteView *view, const RwV3d *position, float size, int depthTested, SpriteSpot *spot)
{
    RwV3d p;
    RwV3dTransformPoints(&p, position, 1, view->viewMatrix);
    return SpriteProjectPoint(view, &p, size, size, depthTested, spot);
}

int SpriteViewQuad(const SpriteView *view, const RwV3d *p, float sizeX, float sizeY, const float cell[4],
                   int depthTested, int dropCovering, RwUInt32 colour, RwIm2DVertex *out)
{
    SpriteSpot at;
    if (!SpriteProjectPoint(view, p, sizeX, sizeY, depthTested, &at))
        return 0;
    const float w = view->w, h = view->h, hw = at.hw, hh = at.hh;
    float left = at.sx - hw, right = at.sx + hw, top = at.sy - hh, bottom = at.sy + hh;
    const float uLeft0 = cell[0], uRight0 = cell[1], vTop0 = cell[2], vBottom0 = cell[3];
    float uLeft = uLeft0, uRight = uRight0, vTop = vTop0, vBottom = vBottom0;
    // cut at the edges, the texture in proportion: top, bottom, right, left
    if (top < 0.0f) {
        // f is the share of the height cut off. With sy = -10 and hh = 20, top is -30 and f is
        // 0.75, so only the lowest quarter of the cell remains. A zero half size never reaches
        // these divisions, because the projection needs its centre strictly inside the screen.
        float f = (0.0f - top) / (2.0f * hh);
        vTop = vBottom0 - (1.0f - f) * (vBottom0 - vTop0);
        top = 0.0f;
    }
    if (bottom > h) {
        float f = (bottom - h) / (2.0f * hh);
        // Works from the uncut cell values, so a quad cut at both ends keeps the right
        // proportions.
        vBottom = vBottom0 - f * (vBottom0 - vTop0);
        bottom = h;
    }
    if (right > w) {
        float f = (right - w) / (2.0f * hw);
        uRight = uRight0 - f * (uRight0 - uLeft0);
        right = w;
    }
    if (left < 0.0f) {
        float f = (0.0f - left) / (2.0f * hw);
        uLeft = uRight0 - (1.0f - f) * (uRight0 - uLeft0);
        left = 0.0f;
    }
    const float sw = (float)ScreenWidth, sh = (float)ScreenHeight;
    // Tested after the cut, when right is at most w, so a view narrower than 90% of the screen
    // never drops a quad here.
    if (dropCovering && left < 0.1f * sw && right > 0.9f * sw && top < 0.1f * sh && bottom > 0.9f * sh)
        return 0;
    SpriteStoreQuad(out, left, top, right, bottom, at.z, at.rhw, colour, uLeft, vTop, uRight, vBottom);
    return 1;
}

RwUInt32 SpriteColourDoubled(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Doubled as an int so it cannot wrap: 48 becomes 96, while 128 becomes 256 and is held at
    // 255.
    int a = 2 * alpha;
    if (a > 255)
        a = 255;
    return (RwUInt32)a << 24 | (RwUInt32)red << 16 | (RwUInt32)green << 8 | blue;
}
