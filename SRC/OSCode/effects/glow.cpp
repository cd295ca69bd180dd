// glow.cpp -- glow sprites and coloured markers, batched from the texture
// "power" (a top row and a bottom row of eight cells 0.125 wide: top cells
// 0-2 the marker's outer layer, 3 its inner layer, 4-7 glow frames 0-3; the
// bottom row glow frames 4-11).
#include "glow.h"

#include "spritestore.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "kit.h"

#include <math.h>

// Runs a fixed pool of short glow animations and turns them, and two-layer markers, into textured
// screen quads. PowerSpawnEffect fills a pool slot, PowerUpdateEffects picks its cell and colour
// and moves it, and PowerBatchEffects projects the live slots. Markers bypass the pool:
// DrawColouredMarker fills MarkerSprite and BatchMarkerQuad projects it. Both paths append at
// GlowQuadCount in the shared SpriteVertexBuffer, and PowerDrawGlows draws that many quads, so it
// has to run before the particle batch writes to the start of the same store.
PowerEffect PowerEffects[POWER_EFFECT_COUNT];
int32_t PowerEffectCursor;
PowerEffect MarkerSprite;
int32_t GlowQuadCount;

static const float CELL = 0.125f;

// Colour, cell and depthTested are not set here but by PowerUpdateEffects, so an update has to
// come between the spawn and the batch.
void PowerSpawnEffect(int, RwV3d position, float size, const PowerEffect *tmpl)
{
    if (PowerEffectCursor >= POWER_EFFECT_COUNT || PowerEffectCursor < 0)
        PowerEffectCursor = 0;
    int slot = -1;
    // Starts at the slot used last and wraps round, so a free slot anywhere is found; with the
    // cursor at 62 the order is 62, 63, 0, 1 and so on.
    for (int n = 0; n < POWER_EFFECT_COUNT; n++) {
        int i = (PowerEffectCursor + n) % POWER_EFFECT_COUNT;
        if (!PowerEffects[i].inUse) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return;
    PowerEffectCursor = slot;
    PowerEffect *e = &PowerEffects[slot];
    e->position = position;
    e->frame = 0;
    e->size = size;
    e->inUse = 1;
    e->jitter.x = RandomFloatRange(-1.0f, 1.0f);
    e->jitter.y = RandomFloatRange(-1.0f, 1.0f);
    e->jitter.z = RandomFloatRange(-1.0f, 1.0f);
    e->velocity = tmpl ? tmpl->velocity : RwV3d{0.0f, 0.0f, 0.0f};
}

void PowerUpdateEffects(void)
{
    for (int i = 0; i < POWER_EFFECT_COUNT; i++) {
        PowerEffect *e = &PowerEffects[i];
        if (!e->inUse)
            continue;
        e->red = e->green = e->blue = 255;
        e->alpha = 128;
        int f = e->frame;
        if (f < 4) {   // the right half of the top row
            // Frame 2 gives 0.5 + 0.25 = 0.75, the seventh cell; below, frame 7 gives 3 / 8 =
            // 0.375, the fourth cell of the bottom row.
            e->uLeft = 0.5f + (float)f / 8.0f;
            e->vTop = 0.0f;
            e->vBottom = 0.5f;
        } else {       // the bottom row
            e->uLeft = (float)(f - 4) / 8.0f;
            e->vTop = 0.5f;
            e->vBottom = 1.0f;
        }
        e->uRight = e->uLeft + CELL;
        // The jitter is a steady drift of at most 0.005 a step in x and z and 0.002 in y; unlike
        // the velocity it is not damped.
        e->position.x += e->velocity.x + e->jitter.x / 200.0f;
        e->position.y += e->velocity.y + e->jitter.y / 500.0f;
        e->position.z += e->velocity.z + e->jitter.z / 200.0f;
        e->velocity.x *= 0.99f;
        e->velocity.y *= 0.99f;
        e->velocity.z *= 0.99f;
        e->size *= 0.9f;
        e->alpha = (uint8_t)(e->alpha - 4);
        // Raised after the cell is chosen, so the first update shows frame 0.
        e->frame += 1;
        if (e->frame > POWER_EFFECT_LAST_FRAME)
            e->inUse = 0;
        e->depthTested = 1;
    }
}

// ---------------------------------------------------------------- the batch

// The glow batch writes from the store's start; it stops where the store ends.
// The next quad's place, or null when the store is full.
static RwIm2DVertex *GlowQuadSlot(void)
{
    // Does not reserve the place: callers raise GlowQuadCount themselves, and until they do the
    // same four vertices are handed out again.
    if (GlowQuadCount < 0)
        GlowQuadCount = 0;
    if (GlowQuadCount >= SPRITE_STORE_QUADS)
        return nullptr;
    return &SpriteVertexBuffer[4 * GlowQuadCount];
}

void PowerBatchEffectQuad(const PowerEffect *sprite, RwCamera *camera, float zoom)
{
    SpriteView sv;
    RwIm2DVertex *v = GlowQuadSlot();
    if (!v || !SpriteViewSetUp(&sv, camera, zoom, 1))
        return;
    RwV3d p;
    RwV3dTransformPoints(&p, &sprite->position, 1, sv.viewMatrix);
    // SpriteViewQuad takes left, right, top, bottom, which is not the order of the fields in
    // PowerEffect.
    const float cell[4] = {sprite->uLeft, sprite->uRight, sprite->vTop, sprite->vBottom};
    // The count rises only when a quad was written; a rejected sprite leaves its place to the next
    // one.
    if (SpriteViewQuad(&sv, &p, sprite->size, sprite->size, cell, sprite->depthTested, 0,
                       SpriteColourDoubled(sprite->red, sprite->green, sprite->blue, sprite->alpha), v))
        GlowQuadCount += 1;
}

void PowerBatchEffects(RwCamera *camera, float zoom)
{
    for (int i = 0; i < POWER_EFFECT_COUNT; i++)
        if (PowerEffects[i].inUse)
            PowerBatchEffectQuad(&PowerEffects[i], camera, zoom);
}

struct Corner {
    float x, y;
};

static void SetCorner(RwIm2DVertex *v, Corner c, float z, float rhw, RwUInt32 colour, float u, float tv)
{
    v->x = c.x;
    v->y = c.y;
    v->z = z;
    v->rhw = rhw;
    v->emissiveColor = colour;
    v->u = u;
    v->v = tv;
}

void BatchMarkerQuad(RwCamera *camera, float zoom, float rotation)
{
    const PowerEffect *m = &MarkerSprite;
    SpriteView sv;
    SpriteSpot at;
    if (!SpriteViewSetUp(&sv, camera, zoom, 1) || !SpriteProject(&sv, &m->position, m->size, m->depthTested, &at))
        return;
    // a square of the half-diagonal turned about its centre
    float r = sqrtf(at.hw * at.hw + at.hh * at.hh), a = rotation + 0.7854f;
    // 0.7854 is 45 degrees. With rotation 0 and at.hw and at.hh both 10, r is 14.14 and c and s
    // are both 10, so the corners lie 10 to each side of the centre.
    float c = r * cosf(a), s = r * sinf(a);
    Corner tl = {at.sx - c, at.sy - s}, tr = {at.sx + s, at.sy - c};
    Corner bl = {at.sx - s, at.sy + c}, br = {at.sx + c, at.sy + s};
    float uLeft = m->uLeft, uRight = m->uRight, vTop = m->vTop, vBottom = m->vBottom;
    if (tl.y < 0.0f) {
        // f is the share of the height beyond the edge, and the texture is cut by the same share
        // so that the picture is not squeezed. For an unturned marker with at.hh 10 and tl.y -5, f
        // is 0.25 and a cell from 0 to 0.5 starts at 0.125.
        float f = (0.0f - tl.y) / (2.0f * at.hh);
        vTop = m->vBottom - (1.0f - f) * (m->vBottom - m->vTop);
        tl.y = tr.y = 0.0f;
    }
    if (bl.y > sv.h) {
        float f = (bl.y - sv.h) / (2.0f * at.hh);
        // Worked out from m's own cell, not from the cut values, so cuts at opposite edges do not
        // add up.
        vBottom = m->vBottom - f * (m->vBottom - m->vTop);
        bl.y = br.y = sv.h;
    }
    if (tr.x > sv.w) {
        float f = (tr.x - sv.w) / (2.0f * at.hw);
        uRight = m->uRight - f * (m->uRight - m->uLeft);
        tr.x = br.x = sv.w;
    }
    if (tl.x < 0.0f) {
        float f = (0.0f - tl.x) / (2.0f * at.hw);
        uLeft = m->uRight - (1.0f - f) * (m->uRight - m->uLeft);
        tl.x = bl.x = 0.0f;
    }
    RwIm2DVertex *v = GlowQuadSlot();
    if (!v)
        return;
    GlowQuadCount += 1;
    RwUInt32 colour = SpriteColourDoubled(m->red, m->green, m->blue, m->alpha);
    SetCorner(&v[0], tl, at.z, at.rhw, colour, uLeft, vTop);
    SetCorner(&v[1], tr, at.z, at.rhw, colour, uRight, vTop);
    SetCorner(&v[2], bl, at.z, at.rhw, colour, uLeft, vBottom);
    SetCorner(&v[3], br, at.z, at.rhw, colour, uRight, vBottom);
}

// The inner layer's colour by code; codes 17 and above grey.
static const uint8_t MarkerColours[17][3] = {
    {255, 64, 64},  {64, 255, 64},  {64, 64, 255},  {255, 255, 128}, {255, 255, 255}, {255, 0, 0},
    {0, 255, 0},    {0, 114, 255},  {255, 228, 0},  {255, 144, 0},   {255, 0, 246},   {163, 0, 255},
    {255, 255, 255}, {255, 0, 0},   {0, 255, 0},    {0, 0, 255},     {255, 178, 29},
};

static void SetMarkerColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    MarkerSprite.red = r;
    MarkerSprite.green = g;
    MarkerSprite.blue = b;
    MarkerSprite.alpha = a;
}

void DrawColouredMarker(RwCamera *camera, float zoom, RwV3d position, uint32_t colour, float rotation, float size)
{
    // A non-zero top byte marks a packed colour: 0x80FF4020 is red 0x20, green 0x40, blue 0xFF,
    // alpha 0x80. With a top byte of 0 the value is read as a colour code instead.
    int packed = colour > 0xFFFFFFu;
    uint8_t pr = (uint8_t)colour, pg = (uint8_t)(colour >> 8), pb = (uint8_t)(colour >> 16),
            pa = (uint8_t)(colour >> 24);
    PowerEffect *m = &MarkerSprite;
    m->position = position;
    m->depthTested = 1;
    // the outer layer: cells 0, 1, 2, 1 of the top row
    int cell = AnimFrameCount & 3;
    // Cell 3 is the inner layer's, so the fourth step shows cell 1 again and the animation swings
    // back and forth.
    if (cell == 3)
        cell = 1;
    if (packed)
        SetMarkerColour(pr, pg, pb, pa);
    else
        SetMarkerColour(255, 255, 255, 255);
    m->uLeft = (float)cell * CELL;
    m->uRight = m->uLeft + CELL;
    m->vTop = 0.0f;
    m->vBottom = 0.5f;
    m->size = size;
    BatchMarkerQuad(camera, zoom, rotation);
    if (colour == 255)
        return;   // a plain white marker
    // the inner layer: cell 3 of the top row, half the size
    if (packed) {
        SetMarkerColour(pr, pg, pb, pa);
    } else {
        const uint8_t *c = colour < 17 ? MarkerColours[colour] : nullptr;
        if (c)
            SetMarkerColour(c[0], c[1], c[2], 255);
        else
            SetMarkerColour(64, 64, 64, 255);
    }
    // Position, depth flag and the v range stay as the outer layer left them. This quad comes
    // second in the batch, after the outer one it lies on.
    m->uLeft = 3.0f * CELL;
    m->uRight = 4.0f * CELL;
    m->size = size / 2.0f;
    BatchMarkerQuad(camera, zoom, rotation);
}

void PowerDrawGlows(void)
{
    // GlowQuadCount is left as it is, so unless it is zeroed before the next view, the old quads
    // are drawn again there. A missing dictionary, texture or raster skips the draw.
    if (GlowQuadCount <= 0)
        return;
    RwTexture *texture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "power") : nullptr;
    RwRaster *raster = texture ? RwTextureGetRaster(texture) : nullptr;
    if (!raster)
        return;
    DrawSpriteQuads(raster, GlowQuadCount);
}
