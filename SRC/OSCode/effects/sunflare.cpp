// sunflare.cpp -- sun flares and screen quads (not drawn yet).
#include "sunflare.h"

void InitSunFlare(int, RwCamera *, const float *, float, const uint8_t *) {}
void UpdateSunFlare(int, int) {}
void RenderSunFlare(int, int) {}
void RenderSunGlare(int) {}
void DrawScreenPulse(RwCamera *) {}
