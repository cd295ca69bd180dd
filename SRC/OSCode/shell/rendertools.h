// rendertools.h -- render-state helpers, material helpers and texture passes.
#ifndef RENDERTOOLS_H
#define RENDERTOOLS_H

#include "kit.h"

void TextureKeyBlack(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackDim(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackGrey(RwTexture *texture);
// Turns a 16- or 256-colour palette into an alpha ramp: each entry's alpha
// takes its red, its colour becomes the given one. 1, or 0 for other rasters.
int TexturePaletteTint(RwTexture *texture, RwRGBA colour);

// Uniform in low..high from the kit's random numbers (high itself on the largest draws).
float RandomFloatRange(float low, float high);
// Uniform in low..high inclusive; high must not be below low.
int RandomIntRange(int low, int high);

#endif
