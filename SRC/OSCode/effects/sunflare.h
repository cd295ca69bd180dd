// sunflare.h -- the sun flare, the glare and the screen pulse of each view, and
// the screen quads that menus, the head-up display and the logo screens use.
#ifndef SUNFLARE_H
#define SUNFLARE_H

#include <stdint.h>

#include "kit.h"
#include "base/viewdata.h"

#include "effects.h"

enum { SUN_FLARE_GHOSTS = 20, SUN_FLARE_ELEMENTS = 24, SUN_FLARES_PER_VIEW = 17 };

// One piece of a flare: a ghost disc lineOffset from the flare's centre along
// the sun's direction, or a glow at the sun; the instance carries position,
// size, colour, texture cell and depth test.
struct FlareElement {
    float lineOffset;
    EffectInstance instance;
};

struct SunFlare {
    RwV3d direction;         // unit, camera towards the sun
    RwV3d sunOffset;         // the sun relative to the camera: it travels with it
    RwV3d worldPosition;
    float facing;            // direction . the camera's forward axis
    RwV3d centre;            // 20 units ahead of the camera
    FlareElement elements[SUN_FLARE_ELEMENTS];   // 0..19 ghosts, 20 big halo, 21 sun halo, 22 disc
    int32_t visible, wasVisible;
    int32_t fadeCount;       // counts left of the running fade, 0 none
    int32_t fadeDirection;   // 1 in, 2 out
    uint8_t mode;            // 0 off, 1 sun; the main flare's switch is its view's sunShown
};

// Per view: the main flare (0) and 16 further records that stay off.
extern SunFlare SunFlares[VIEW_COUNT_MAX][SUN_FLARES_PER_VIEW];

// The four corners DrawRasterQuad last drew (shared with the glare).
extern RwIm2DVertex ScreenQuadVertices[4];

// Copies one screen vertex (all seven words) and returns to.
RwIm2DVertex *CopyIm2DVertex(const RwIm2DVertex *from, RwIm2DVertex *to);

// Sets up a view's main sun flare for a sun at a position, with a size and an
// RGBA colour; the effects' batch takes the effects texture again, and the
// effects already running go on.
void InitSunFlare(int view, RwCamera *camera, const float position[3], float size, const uint8_t colour[4]);
void UpdateSunFlare(int view, int flare);
void RenderSunFlare(int view, int flare);
void RenderSunGlare(int view);
void DrawScreenPulse(RwCamera *camera);

void SunFlareInit(SunFlare *flare, const float offset[3], float sunSize, const uint8_t colour[4]);
void SunFlareUpdate(SunFlare *flare, RwCamera *camera);
// Sets visible from the line between sun and camera, both ways, against the
// occluding world (none: visible while facing the sun).
void TestSunVisibility(SunFlare *flare, const RwV3d *cameraPosition);
// Projects one flare element into the sprite batch of a view (-1: the main camera).
void AddFlareQuad(EffectInstance *element, int view, float zoom);
// The glare's alpha this frame; runs the flare's fade counter down.
int SunGlareAlpha(SunFlare *flare);
// The pulse's corner colours (top-left, top-right, bottom-left, bottom-right)
// at an animation frame and a level of 0..256.
void ScreenPulseColours(int frame, int level, RwUInt32 corners[4]);

// A screen rectangle in pixels at the near screen depth, textured when texture
// is not null, in the colour (translucency follows the standing blend state).
void DrawRasterQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour);
// The same at the far screen depth; the texture must not be null.
void DrawTexturedQuad(RwTexture *texture, float x, float y, float width, float height, RwRGBA colour);
// An untextured rectangle at the near screen depth.
void DrawPlainQuad(float x, float y, float width, float height, RwRGBA colour);

#endif
