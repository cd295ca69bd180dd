// menudraw.h -- drawing the open menu from its script: the layers the frame
// calls each frame and the button legend the parser measures. Only the
// drawing's bookkeeping (the title page flag, the challenge model, the grid
// choices) is done yet; the drawing itself is still to come.
#ifndef MENUDRAW_H
#define MENUDRAW_H

#include <stdint.h>

// The shrink of the challenge name and descriptions (-1024 fully shown .. 256 hidden).
extern int32_t ChallengeTitleReveal;

// Row q's script for one pass (0-3).
void MenuDraw(int q, int pass);
void DrawMenuLayerBack(int q);
void DrawMenuLayerFront(int q);
// Lays out (and in pass 3 draws) the legend of a kind for row q; draw 0 measures it.
void DrawButtonLegend(int kind, int q, int draw, int pass);

#endif
