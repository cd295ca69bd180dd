// spritestore.h -- the one store of 2D screen vertices that every batch of
// screen quads fills from its start (effect sprites and flare quads, particles,
// glow markers, vehicle particles), the shared index list that draws them, and
// the one projection of a camera-facing square onto a view's screen that all
// of them use. A quad is four vertices: top-left, top-right, bottom-left,
// bottom-right.
#ifndef SPRITESTORE_H
#define SPRITESTORE_H

#include "kitrender.h"

#include <stdint.h>

struct RwCamera;
struct RwMatrix;

enum {
    SPRITE_STORE_BYTES = 262144,
    SPRITE_STORE_VERTICES = SPRITE_STORE_BYTES / (int)sizeof(RwIm2DVertex),
    SPRITE_STORE_QUADS = SPRITE_STORE_VERTICES / 4,   // 2340
    QUAD_INDEX_QUADS = 4096,
};

extern RwIm2DVertex SpriteVertexBuffer[SPRITE_STORE_VERTICES];
// Six indices a quad: 4i, 4i+1, 4i+3 and 4i, 4i+2, 4i+3.
extern RwImVertexIndex QuadIndices[QUAD_INDEX_QUADS * 6];

// Fills QuadIndices; called once at start-up.
void BuildQuadIndices(void);
// A colour as a screen vertex takes it (0xAARRGGBB).
RwUInt32 SpriteColourArgb(RwRGBA colour);
// Writes one quad's four corners into v (top-left, top-right, bottom-left,
// bottom-right) with one depth, reciprocal w and colour; the texture runs
// from (uLeft, vTop) to (uRight, vBottom).
void SpriteStoreQuad(RwIm2DVertex *v, float left, float top, float right, float bottom, float z, float rhw,
                     RwUInt32 colour, float uLeft, float vTop, float uRight, float vBottom);

// Draws quads 0..quads-1 of vertices (at most the store's) with QuadIndices,
// whose quads wind both ways: culling off and fog on or off as asked for the
// draw, the cull mode and fog flag restored after. Raster, filter, alpha and
// depth states are the caller's.
void DrawStoreQuads(const RwIm2DVertex *vertices, int quads, int fog);

// Draws the store's first quads as sprites: raster, linear filter, vertex
// alpha, depth tested but not written (written again after), fog off; the
// blend is the caller's.
void DrawSpriteQuads(RwRaster *raster, int quads);
// The same as the particle batches draw them: also flat shaded without
// perspective-correct texturing (Gouraud and perspective after).
void ScreenQuadsDraw(RwRaster *raster, int quads);

// The camera of a view (-1: the main camera; null for a view out of range)
// and its zoom (1 for a view without one).
RwCamera *SpriteViewCamera(int view);
float SpriteViewZoom(int view);

// A camera's screen as every sprite batch projects onto it.
struct SpriteView {
    RwCamera *camera;
    const RwMatrix *viewMatrix;
    float w, h;                     // the camera raster's size
    float nearPlane, farPlane, nearZ, farZ;
    float scaleX, scaleY;           // world size to pixels at unit depth
    float aspect;                   // widens the half width
};
// 0 when there is no camera or raster; a zoom that is not above 0 counts as 1;
// with integerAspect the aspect is W / H in whole numbers, and 0 (taller than
// wide) also refuses.
int SpriteViewSetUp(SpriteView *view, RwCamera *camera, float zoom, int integerAspect);

// A point on the screen: centre, half sizes, reciprocal depth and screen
// depth.
struct SpriteSpot {
    float sx, sy, hw, hh, rhw, z;
};
// Projects the view-space point p with half sizes in world units (signed as
// given). 0 when p lies outside the clip planes or the square wholly off the
// screen.
int SpriteProjectPoint(const SpriteView *view, const RwV3d *p, float sizeX, float sizeY, int depthTested,
                       SpriteSpot *spot);
// The same for a world position and a square of world half size.
int SpriteProject(const SpriteView *view, const RwV3d *position, float size, int depthTested, SpriteSpot *spot);
// Projects the view-space point p into one quad at out: the texture cell
// (u left, u right, v top, v bottom) is cut in proportion where the quad is
// cut at the screen edges. 0 (nothing written) when the point is not drawn,
// or when dropCovering is set and the quad would still span from below 10% to
// above 90% of the whole screen both ways (it would veil the view).
int SpriteViewQuad(const SpriteView *view, const RwV3d *p, float sizeX, float sizeY, const float cell[4],
                   int depthTested, int dropCovering, RwUInt32 colour, RwIm2DVertex *out);
// A colour with its half-scale alpha doubled (at most 255), as a screen vertex takes it.
RwUInt32 SpriteColourDoubled(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

#endif
