// A font of boxes for drawing texts through a recording renderer: every code
// from 0x20 a glyph 4 x 10 in a cell of 10 with its baseline at 8, advancing
// 5; the space draws nothing.
#ifndef BOXFONT_H
#define BOXFONT_H

#include "kit.h"

#include <string.h>

inline Rt2dFont *BoxFont(void)
{
    RwImage *atlas = RwImageCreate(4, 10, 32);
    if (!atlas || !RwImageAllocatePixels(atlas))
        return nullptr;
    memset(atlas->cpPixels, 255, (size_t)atlas->stride * 10);
    static Rt2dGlyph glyphs[224];
    for (int i = 0; i < 224; i++)
        glyphs[i] = {0x20 + i, 0, 0, i == 0 ? 0 : 4, i == 0 ? 0 : 10, 0, 8, 5};
    Rt2dFontMetrics metrics = {rt2dFONTVERSION, 224, 10, 8, 0};
    return Rt2dFontCreate(&metrics, glyphs, atlas);
}

#endif
