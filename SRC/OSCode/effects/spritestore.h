// spritestore.h -- the one store of 2D screen vertices that every batch of
// screen quads fills from its start (effect sprites and flare quads, particles,
// glow markers, vehicle particles), and the shared index list that draws them.
// A quad is four vertices: top-left, top-right, bottom-left, bottom-right.
#ifndef SPRITESTORE_H
#define SPRITESTORE_H

#include "kitrender.h"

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

#endif
