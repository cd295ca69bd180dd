// spritestore.cpp -- the shared 2D vertex store and quad index list.
#include "spritestore.h"

static_assert(sizeof(RwIm2DVertex) == 28, "a screen vertex is seven 32-bit words");
static_assert(SPRITE_STORE_QUADS == 2340, "the store holds 2340 quads");

RwIm2DVertex SpriteVertexBuffer[SPRITE_STORE_VERTICES];
RwImVertexIndex QuadIndices[QUAD_INDEX_QUADS * 6];

void BuildQuadIndices(void)
{
    for (int i = 0; i < QUAD_INDEX_QUADS; i++) {
        RwImVertexIndex *q = &QuadIndices[i * 6];
        RwImVertexIndex v = (RwImVertexIndex)(4 * i);
        q[0] = v;
        q[1] = (RwImVertexIndex)(v + 1);
        q[2] = (RwImVertexIndex)(v + 3);
        q[3] = v;
        q[4] = (RwImVertexIndex)(v + 2);
        q[5] = (RwImVertexIndex)(v + 3);
    }
}
