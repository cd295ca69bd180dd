// text.cpp -- fonts and language texts (no font is opened yet, so no text is drawn).
#include "text.h"

void FontsOpen(void) {}
void TextSetLayerDepth(float) {}
void TextScreenSetUp(RwCamera *) {}
void DrawTextId(int, float, float, RwRGBA, int, int, float, int) {}
