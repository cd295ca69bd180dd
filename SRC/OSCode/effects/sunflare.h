// sunflare.h -- the sun flare, the glare and the screen pulse of each view.
#ifndef SUNFLARE_H
#define SUNFLARE_H

struct RwCamera;

void UpdateSunFlare(int view, int flare);
void RenderSunFlare(int view, int flare);
void RenderSunGlare(int view);
void DrawScreenPulse(RwCamera *camera);

#endif
