// menudraw.h -- drawing the open menu from its script: the title with its
// panel, a bar per item with its text, extra lines, the value bars of the
// volume and gamma items, the button legend (which the parser also measures)
// and the challenge name and descriptions. The layers are called each frame
// by the presentation frame: MenuDraw(q, 2), back, front, MenuDraw(q, 3).
#ifndef MENUDRAW_H
#define MENUDRAW_H

#include <stdint.h>

#include "kit.h"

enum { MENU_BAR_COLOURS = 8, MENU_DRAWN_ITEMS = 9, MENU_GAMMA = 57 };

// The shrink of the challenge name and descriptions (-1024 fully shown .. 256 hidden).
extern int32_t ChallengeTitleReveal;
// The shrink of the text being drawn (256 - s; -512 with no change running).
extern int32_t TextReveal;
extern const RwRGBA MenuBarColours[MENU_BAR_COLOURS];

// Row q's script for one pass (0-3).
void MenuDraw(int q, int pass);
void DrawMenuLayerBack(int q);
void DrawMenuLayerFront(int q);
// Lays out (and in pass 3 draws) the legend of a kind for row q; draw 0
// measures it into the row's legend width. Kinds outside 1..7 draw nothing.
void DrawButtonLegend(int kind, int q, int draw, int pass);
// One legend entry ending at x; the x where the next entry must end.
float DrawMenuItemText(int text, int action, int shrink, float x, float y, float size, int draw);
// The challenge name and descriptions of the challenge page.
void MenuScrollTitle(void);

// The shrink at a slide clock for the title (item -1) or item k.
int32_t MenuTextReveal(int32_t clock, int item);
// The legend's shrink at a slide clock (hidden from 401 to 1200).
int32_t MenuLegendReveal(int32_t clock);
// The highlight's brightening of a colour at a frame count (RGB only, held to 255).
RwRGBA MenuHighlight(RwRGBA colour, int32_t frameCount);
// The button symbol of a legend action text: 17 -> 1, 18 -> 4, 19 -> 3, 20 -> 2, else 5.
int MenuLegendSymbol(int action);

#endif
