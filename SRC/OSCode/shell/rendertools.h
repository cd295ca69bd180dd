// rendertools.h -- render-state helpers, material helpers and texture passes.
#ifndef RENDERTOOLS_H
#define RENDERTOOLS_H

struct RwTexture;

void TextureKeyBlack(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackDim(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackGrey(RwTexture *texture);

// Uniform in low..high from the kit's random numbers (high itself on the largest draws).
float RandomFloatRange(float low, float high);
// Uniform in low..high inclusive; high must not be below low.
int RandomIntRange(int low, int high);

#endif
