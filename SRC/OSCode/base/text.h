// text.h -- the bitmap fonts and the text tables of the languages: opening the
// fonts, the 2D text layer and drawing a text of the current language.
#ifndef TEXT_H
#define TEXT_H

#include "kit.h"

void FontsOpen(void);
void TextSetLayerDepth(float depth);
void TextScreenSetUp(RwCamera *camera);
// Text id of the current language at (x, y) of the 640 x 480 screen; draws
// nothing while the fonts are not open.
void DrawTextId(int id, float x, float y, RwRGBA colour, int sizeClass, int flags, float scale, int fade);

#endif
