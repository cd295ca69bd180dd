// rendertools.cpp -- texture passes (not applied yet).
#include "rendertools.h"

void TextureKeyBlack(RwTexture *, int, int, int) {}
void TextureKeyBlackDim(RwTexture *, int, int, int) {}
void TextureKeyBlackGrey(RwTexture *) {}
