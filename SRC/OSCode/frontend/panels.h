// panels.h -- the flat interface models drawn as screen panels: one part of
// a model stretched and tinted (DrawInterfaceModel), the three-part framed
// panel built of it, the four players' colours, and the render states a
// screen panel changes, kept and put back. Only what the head-up display and
// the results page draw with; the menus grow it.
#ifndef PANELS_H
#define PANELS_H

#include <stdint.h>

#include "kit.h"

// White, red, green, blue; stored with alpha 128 and drawn with alpha 255.
extern const RwRGBA PlayerColours[4];

// Player p's colour with alpha 255 (white outside 0..3).
RwRGBA PlayerColour(int player);

// The render states a screen panel changes.
struct PanelStates {
    intptr_t cull, raster, zTest, zWrite, vertexAlpha, filter, address, shade, fog;
};
PanelStates PanelStatesSave(void);
void PanelStatesRestore(const PanelStates &states);
void PanelStateSet(RwInt32 state, intptr_t value);
// Saves the states and sets those of a screen panel: drawn from both sides,
// the raster (null for none) linearly filtered, vertex alpha on, no depth
// test or write, no fog. PanelStatesRestore puts the saved ones back.
PanelStates PanelStatesBegin(RwRaster *raster);

// A colour as a screen vertex takes it.
RwUInt32 PanelArgb(RwRGBA colour);

// Draws one part (0-4) of an interface model at (x, y) pixels: vertices
// beyond x limit move by x shift (never back past the limit), the same for
// y; each colour channel is colour x vertex / 256. Texture 0 none, 1
// "outer4", 2 "ifouter", 3-99 "outer3", 100 + k challenge picture k. A part
// with no triangles logs the fault and draws nothing. 1 when drawn.
int DrawInterfaceModel(const uint32_t *model, const RwRGBA *colour, int part, int x, int y, int xLimit, int xShift,
                       int yLimit, int yShift, int texture);
// A framed panel: part 0 black, part 2 in colour, part 1 green, same place and stretch.
void DrawInterfacePanel(const uint32_t *model, RwRGBA colour, int x, int y, int xLimit, int xShift, int yLimit,
                        int yShift);

#endif
