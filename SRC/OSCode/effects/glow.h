// glow.h -- glow sprites: the glow quads batched for the view being drawn.
#ifndef GLOW_H
#define GLOW_H

#include <stdint.h>

// Glow quads batched for the current view; the course renderer zeroes it per view.
extern int32_t GlowQuadCount;

#endif
