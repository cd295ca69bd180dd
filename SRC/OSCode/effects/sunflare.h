// sunflare.h -- the sun flare, the glare and the screen pulse of each view.
#ifndef SUNFLARE_H
#define SUNFLARE_H

#include <stdint.h>

struct RwCamera;

// Sets up a view's main sun flare for a sun at a position, with a size and an RGBA colour.
void InitSunFlare(int view, RwCamera *camera, const float position[3], float size, const uint8_t colour[4]);
void UpdateSunFlare(int view, int flare);
void RenderSunFlare(int view, int flare);
void RenderSunGlare(int view);
void DrawScreenPulse(RwCamera *camera);

#endif
