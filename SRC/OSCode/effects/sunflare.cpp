// sunflare.cpp -- sun flares and screen quads (not drawn yet).
#include "sunflare.h"

void UpdateSunFlare(int, int) {}
void RenderSunFlare(int, int) {}
void RenderSunGlare(int) {}
void DrawScreenPulse(RwCamera *) {}
