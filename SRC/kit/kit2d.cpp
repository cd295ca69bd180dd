// kit2d.cpp -- the 2D toolkit's device, transform stack, paths, brushes, and
// text measured and shown as textured quads over the bound camera.
#include "kit2d.h"
#include "kitcamera.h"
#include "kitrender.h"

#include <math.h>

enum { TEXT_BATCH = 64 };   // glyphs a 2D call

// Borrowed from the caller: this code keeps the pointer but never destroys the camera. Null means
// no device, and calls that need a raster then return null.
static RwCamera *deviceCamera;
static RwReal layerDepth = 1.0f;
// Only the depth of the transform stack is kept, between 0 and rt2dCTMDEPTH; no matrices are
// stored here.
static RwInt32 ctmDepth;

RwBool Rt2dOpen(RwCamera *camera)
{
    deviceCamera = camera;
    layerDepth = 1.0f;
    ctmDepth = 0;
    return TRUE;
}

// Reopening with no camera also puts the layer depth back to 1 and empties the transform stack.
void Rt2dClose(void) { Rt2dOpen(nullptr); }

// Null is accepted and unbinds the camera, but the result is then FALSE. Layer depth and stack
// depth stay as they are.
RwBool Rt2dDeviceSetCamera(RwCamera *camera)
{
    deviceCamera = camera;
    return camera != nullptr;
}

RwCamera *Rt2dDeviceGetCamera(void) { return deviceCamera; }

RwBool Rt2dDeviceSetLayerDepth(RwReal depth)
{
    // The negated comparison also refuses NaN, for which depth > 0 is false; infinity needs the
    // second test.
    if (!(depth > 0.0f) || !isfinite(depth))
        return FALSE;
    layerDepth = depth;
    return TRUE;
}

RwReal Rt2dDeviceGetLayerDepth(void) { return layerDepth; }

// The bound camera's raster, or null.
static const RwRaster *DeviceRaster(void)
{
    const RwRaster *raster = deviceCamera ? deviceCamera->frameBuffer : nullptr;
    // An empty raster counts as none, since callers divide by its height.
    return raster && raster->width > 0 && raster->height > 0 ? raster : nullptr;
}

Rt2dPath *Rt2dDeviceGetClippath(Rt2dPath *path)
{
    const RwRaster *raster = DeviceRaster();
    if (!path || !raster)
        return nullptr;
    path->filled = 1;
    // The unit is the raster's height, so a 640 by 480 raster gives a rectangle 1.333 wide and 1
    // high.
    path->rect = {0.0f, 0.0f, (RwReal)raster->width / (RwReal)raster->height, 1.0f};
    return path;
}

RwBool Rt2dCTMPush(void)
{
    // A refused push leaves the depth alone, so the caller must not pop for it.
    if (ctmDepth >= rt2dCTMDEPTH)
        return FALSE;
    ctmDepth++;
    return TRUE;
}

RwBool Rt2dCTMSetIdentity(void) { return TRUE; }

RwBool Rt2dCTMPop(void)
{
    if (ctmDepth <= 0)
        return FALSE;
    ctmDepth--;
    return TRUE;
}

RwInt32 Rt2dCTMDepth(void) { return ctmDepth; }

Rt2dPath *Rt2dPathCreate(void) { return (Rt2dPath *)RwCalloc(1, sizeof(Rt2dPath)); }

RwBool Rt2dPathDestroy(Rt2dPath *path)
{
    if (!path)
        return FALSE;
    RwFree(path);
    return TRUE;
}

Rt2dPath *Rt2dPathGetBBox(Rt2dPath *path, Rt2dBBox *bbox)
{
    // A path that was never filled yields an all-zero box, not a failure.
    if (!path || !bbox)
        return nullptr;
    *bbox = path->filled ? path->rect : Rt2dBBox{0.0f, 0.0f, 0.0f, 0.0f};
    return path;
}

Rt2dBrush *Rt2dBrushCreate(void)
{
    // Every corner starts opaque white. The caller owns the brush and frees it with
    // Rt2dBrushDestroy.
    Rt2dBrush *brush = (Rt2dBrush *)RwCalloc(1, sizeof(Rt2dBrush));
    if (brush)
        for (RwRGBA &c : brush->colour)
            c = {255, 255, 255, 255};
    return brush;
}

RwBool Rt2dBrushDestroy(Rt2dBrush *brush)
{
    if (!brush)
        return FALSE;
    RwFree(brush);
    return TRUE;
}

Rt2dBrush *Rt2dBrushSetRGBA(Rt2dBrush *brush, const RwRGBA *topLeft, const RwRGBA *topRight,
                            const RwRGBA *bottomLeft, const RwRGBA *bottomRight)
{
    // All four corners are needed; if one is missing the brush keeps its old colours.
    if (!brush || !topLeft || !topRight || !bottomLeft || !bottomRight)
        return nullptr;
    brush->colour[0] = *topLeft;
    brush->colour[1] = *topRight;
    brush->colour[2] = *bottomLeft;
    brush->colour[3] = *bottomRight;
    return brush;
}

// Calls visit for each glyph of the string the font has, with the pen's
// distance from the start in atlas pixels (the gap given in pixels too).
// Returns the pen's end.
template <typename Visit>
static RwReal WalkGlyphs(const Rt2dFont *font, const RwChar *string, RwReal gapPixels, Visit visit)
{
    RwReal pen = 0.0f;
    int first = 1;
    // Unsigned characters keep codes 128 to 255 from becoming negative indices.
    for (const unsigned char *s = (const unsigned char *)string; *s; s++) {
        RwInt16 index = font->glyphOfCode[*s];
        if (index < 0)
            continue;
        // The gap goes only between glyphs the font has. Advances of 10 and 8 with a gap of 2 put
        // the pens at 0 and 12 and the end at 20.
        if (!first)
            pen += gapPixels;
        first = 0;
        visit(&font->glyphs[index], pen);
        pen += (RwReal)font->glyphs[index].advance;
    }
    return pen;
}

RwReal Rt2dFontGetStringWidth(const Rt2dFont *font, const RwChar *string, RwReal height)
{
    if (!font || !string || !(height > 0.0f))
        return 0.0f;
    RwReal cell = (RwReal)font->metrics.cellHeight;
    RwReal pixels = WalkGlyphs(font, string, font->intergap * cell, [](const Rt2dGlyph *, RwReal) {});
    // Scales atlas pixels to the height's unit: 64 pixels in a 32-pixel cell at height 0.5 are 1.0
    // wide.
    return pixels * height / cell;
}

static RwUInt8 Mix(RwUInt8 a, RwUInt8 b, RwReal t) { return (RwUInt8)lrintf((RwReal)a + ((RwReal)b - (RwReal)a) * t); }

// The brush's colour at (tx, ty) of the text's box (0..1 from the top-left), as ARGB.
static RwUInt32 BrushColour(const Rt2dBrush *brush, RwReal tx, RwReal ty)
{
    // A glyph's bearings can carry it outside the text's box; clamping keeps Mix between its two
    // colours, so the result fits a byte.
    tx = tx < 0.0f ? 0.0f : (tx > 1.0f ? 1.0f : tx);
    ty = ty < 0.0f ? 0.0f : (ty > 1.0f ? 1.0f : ty);
    const RwRGBA *c = brush->colour;
    RwUInt8 out[4];
    // Reads each colour as four bytes from red on, so it relies on RwRGBA holding red, green, blue
    // and alpha in that order.
    const RwUInt8 *corner[4] = {&c[0].red, &c[1].red, &c[2].red, &c[3].red};
    for (int k = 0; k < 4; k++)
        out[k] = Mix(Mix(corner[0][k], corner[1][k], tx), Mix(corner[2][k], corner[3][k], tx), ty);
    return (RwUInt32)out[3] << 24 | (RwUInt32)out[0] << 16 | (RwUInt32)out[1] << 8 | out[2];
}

// Two triangles a quad over vertices 0 1 2 3 (top-left, top-right,
// bottom-left, bottom-right): one of each winding, so culling must be off.
static void QuadBatchIndices(RwImVertexIndex *indices, int quads)
{
    for (int i = 0; i < quads; i++) {
        static const RwImVertexIndex quad[6] = {0, 1, 3, 0, 2, 3};
        // Quad 1, for example, gets 4, 5, 7, 4, 6, 7.
        for (int k = 0; k < 6; k++)
            indices[i * 6 + k] = (RwImVertexIndex)(i * 4 + quad[k]);
    }
}

static void DrawBatch(RwIm2DVertex *vertices, RwImVertexIndex *indices, int quads)
{
    if (quads > 0)
        RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, vertices, quads * 4, indices, quads * 6);
}

// Walks the string twice, first for its whole width, which the brush's blend needs, then to draw.
// Bad input or no usable raster returns null before any render state is touched.
Rt2dFont *Rt2dFontShow(Rt2dFont *font, const RwChar *string, RwReal height, const RwV2d *anchor,
                       const Rt2dBrush *brush)
{
    const RwRaster *target = DeviceRaster();
    if (!font || !string || !anchor || !brush || !target || !(height > 0.0f) || !isfinite(height) ||
        !isfinite(anchor->x) || !isfinite(anchor->y))
        return nullptr;
    // atlas pixels to screen pixels; the layer's unit is the raster's height
    const RwReal screenHeight = (RwReal)target->height, cell = (RwReal)font->metrics.cellHeight;
    // Height 0.1 on a 480-line raster with a 32-pixel cell gives 48 / 32 = 1.5.
    const RwReal scale = height * screenHeight / cell;
    // The anchor's y runs upwards and screen y downwards: anchor (0.5, 0.25) on 480 lines puts
    // left at 240 and the baseline at 360.
    const RwReal left = anchor->x * screenHeight, baseline = (1.0f - anchor->y) * screenHeight;
    const RwReal gap = font->intergap * cell;
    const RwReal width = WalkGlyphs(font, string, gap, [](const Rt2dGlyph *, RwReal) {}) * scale;
    const RwReal top = baseline - (RwReal)font->metrics.baseline * scale, boxHeight = height * screenHeight;

    void *saved[KIT_TEXT_STATES];
    // From here on each path must reach KitRenderStatesEndText, which takes the saved states back.
    KitRenderStatesBeginText(font->raster, 0, saved);

    static RwIm2DVertex vertices[TEXT_BATCH * 4];
    static RwImVertexIndex indices[TEXT_BATCH * 6];
    QuadBatchIndices(indices, TEXT_BATCH);
    const RwReal z = RwIm2DGetNearScreenZ();
    const RwReal atlasW = (RwReal)font->atlas->width, atlasH = (RwReal)font->atlas->height;
    int quads = 0;
    WalkGlyphs(font, string, gap, [&](const Rt2dGlyph *g, RwReal pen) {
        // A glyph without an image, such as a blank, takes no quad; WalkGlyphs still moves the pen
        // past it.
        if (g->width == 0 || g->height == 0)
            return;
        RwReal x0 = left + (pen + (RwReal)g->bearingX) * scale, y0 = baseline - (RwReal)g->bearingY * scale;
        RwReal x1 = x0 + (RwReal)g->width * scale, y1 = y0 + (RwReal)g->height * scale;
        RwReal u0 = (RwReal)g->x / atlasW, v0 = (RwReal)g->y / atlasH;
        RwReal u1 = (RwReal)(g->x + g->width) / atlasW, v1 = (RwReal)(g->y + g->height) / atlasH;
        const RwReal corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}};
        RwIm2DVertex *q = vertices + quads * 4;
        for (int k = 0; k < 4; k++) {
            q[k].x = corners[k][0];
            q[k].y = corners[k][1];
            q[k].z = z;
            q[k].rhw = 1.0f;
            // The blend spans the whole string, not each glyph. A zero width would divide by zero,
            // so it takes the left edge's colour.
            q[k].emissiveColor = BrushColour(brush, width > 0.0f ? (corners[k][0] - left) / width : 0.0f,
                                             (corners[k][1] - top) / boxHeight);
            q[k].u = corners[k][2];
            q[k].v = corners[k][3];
        }
        // Flushing at 64 keeps the next quad inside the vertex array.
        if (++quads == TEXT_BATCH) {
            DrawBatch(vertices, indices, quads);
            quads = 0;
        }
    });
    // Draws what the last full batch left: 70 visible glyphs go out as 64 and then 6.
    DrawBatch(vertices, indices, quads);
    KitRenderStatesEndText(saved);
    return font;
}
