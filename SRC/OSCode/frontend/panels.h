// panels.h -- the framed screen panel the head-up display and the results
// page draw (three parts of an interface model), and the states a screen
// panel sets over the 2D ones of intface.
#ifndef PANELS_H
#define PANELS_H

#include "intface.h"

// Saves the 2D states and sets those of a screen panel: drawn from both
// sides, the raster (null for none) linearly filtered, vertex alpha on, no
// depth test or write, no fog. End2DStates puts the saved ones back.
Saved2DStates PanelStatesBegin(RwRaster *raster);

// A framed panel: part 0 black, part 2 in colour, part 1 green, same place and stretch.
void DrawInterfacePanel(const uint32_t *model, RwRGBA colour, int x, int y, int xLimit, int xShift, int yLimit,
                        int yShift);

#endif
