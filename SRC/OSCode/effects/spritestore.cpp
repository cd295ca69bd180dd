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

RwUInt32 SpriteColourArgb(RwRGBA colour)
{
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
