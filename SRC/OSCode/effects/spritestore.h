// spritestore.h -- the one store of 2D screen vertices that every batch of
// screen quads fills from its start (effect sprites and flare quads, particles,
// glow markers, vehicle particles), and the shared index list that draws them.
// A quad is four vertices: top-left, top-right, bottom-left, bottom-right.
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

// A camera's screen as the sprite batches project onto it.
struct SpriteView {
    const RwMatrix *viewMatrix;
    float w, h;                     // the camera raster's size
    float nearPlane, farPlane, nearZ, farZ;
    float scaleX, scaleY;           // world size to pixels at unit depth
    float aspect;                   // widens the half width
};
// 0 when there is no camera or raster; with integerAspect the aspect is W / H
// in whole numbers, and 0 (taller than wide) also refuses.
int SpriteViewSetUp(SpriteView *view, RwCamera *camera, float zoom, int integerAspect);

// A screen quad before it is stored: edges in pixels and texture coordinates.
struct SpriteQuad {
    float left, right, top, bottom;
    float uLeft, uRight, vTop, vBottom;
};
// A world point on the screen: centre, half sizes of a square of world half
// size, reciprocal depth and screen depth. 0 when outside the clip planes or
// wholly off the screen.
struct SpriteSpot {
    float sx, sy, hw, hh, rhw, z;
};
int SpriteProject(const SpriteView *view, const RwV3d *position, float size, int depthTested, SpriteSpot *spot);
// Cuts an axis-aligned quad at the screen edges, its texture in proportion.
void SpriteClipQuad(SpriteQuad *q, float w, float h, float hw, float hh);
// A quad still spanning from below 10% to above 90% of the screen both ways
// would veil the whole view.
int SpriteQuadCoversScreen(const SpriteQuad *q, float w, float h);
// A colour with its half-scale alpha doubled (at most 255), as a screen vertex takes it.
RwUInt32 SpriteColourDoubled(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

#endif
