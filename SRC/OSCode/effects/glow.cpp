// glow.cpp -- glow sprites (none drawn yet).
#include "glow.h"

int32_t GlowQuadCount;
