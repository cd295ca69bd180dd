// rendertools.h -- render-state helpers, material helpers and texture passes.
#ifndef RENDERTOOLS_H
#define RENDERTOOLS_H

struct RwTexture;

void TextureKeyBlack(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackDim(RwTexture *texture, int red, int green, int blue);
void TextureKeyBlackGrey(RwTexture *texture);

#endif
