// sunflare.h -- the sun flare, the glare and the screen pulse of each view, and
// the screen quads that menus, the head-up display and the logo screens use.
#ifndef SUNFLARE_H
#define SUNFLARE_H

#include <stdint.h>

#include "kit.h"

// The four corners DrawRasterQuad last drew (shared with the glare).
extern RwIm2DVertex ScreenQuadVertices[4];

// Copies one screen vertex (all seven words) and returns to.
RwIm2DVertex *CopyIm2DVertex(const RwIm2DVertex *from, RwIm2DVertex *to);

// Sets up a view's main sun flare for a sun at a position, with a size and an RGBA colour.
void InitSunFlare(int view, RwCamera *camera, const float position[3], float size, const uint8_t colour[4]);
void UpdateSunFlare(int view, int flare);
void RenderSunFlare(int view, int flare);
void RenderSunGlare(int view);
void DrawScreenPulse(RwCamera *camera);

// A screen rectangle in pixels at the near screen depth, textured when texture
// is not null, in the colour (translucency follows the standing blend state).
void DrawRasterQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour);
// The same at the far screen depth; the texture must not be null.
void DrawTexturedQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour);
// An untextured rectangle at the near screen depth.
void DrawPlainQuad(float x, float y, float width, float height, RwRGBA colour);

#endif
