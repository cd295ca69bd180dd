// intface.h -- the flat interface models of the front end and the head-up
// display (panels, bars, frames, tiles) drawn one part at a time, stretched
// and tinted; the leaf border the menus show around the screen; and the
// render states every 2D routine saves, sets (culling off: the models and the
// shared quad list mix windings) and puts back.
#ifndef INTFACE_H
#define INTFACE_H

#include <stdint.h>

#include "kit.h"

enum {
    INTERFACE_VERTICES_MAX = 1024,   // the most vertices a model may have to be drawn
    INTERFACE_TRIANGLES_MAX = 2048,  // and the most triangles of one part
    INTERFACE_TEXTURE_NONE = 0, INTERFACE_TEXTURE_OUTER4 = 1, INTERFACE_TEXTURE_IFOUTER = 2,
    INTERFACE_TEXTURE_PICTURE = 100,   // + k: challenge picture k
};

// The render states a 2D routine changes, kept to be put back.
struct Saved2DStates {
    intptr_t cull, raster, filter, address, shade, vertexAlpha, zTest, zWrite, fog;
};
// Saves the states and sets culling and fog off.
Saved2DStates Begin2DStates(void);
void End2DStates(const Saved2DStates &saved);
void Set2DState(RwInt32 state, intptr_t value);

// A colour as a screen vertex takes it (0xAARRGGBB).
RwUInt32 ColourArgb(RwRGBA colour);
// The texture of a texture argument: 0 none, 1 "outer4", 2 "ifouter", 3..99
// "outer3", 100 + k challenge picture k; null for any other value, an empty
// picture or a name the permanent dictionary lacks.
RwTexture *InterfaceTexture(int texture);
// Draws part 0..4 of an interface model record: vertices beyond x limit xl
// move by xs (held at xl), likewise y; each channel times the colour / 256.
// The wborder model draws the leaf border instead. A part with no triangles,
// too many vertices or triangles, or triangles naming vertices the model has
// not, draws nothing: 1 when drawn.
int DrawInterfaceModel(const uint32_t *model, const RwRGBA &colour, int part, int x, int y, int xl, int xs, int yl,
                       int ys, int texture);
// The players' colours (white, red, green, blue; stored alpha 128) and a
// player's colour as drawn: alpha 255, white outside players 0-3.
extern const RwRGBA PlayerColours[4];
RwRGBA PlayerColour(int n);

// The leaf border around the screen: greens (1) or oranges (0); only the
// leaves leaves.mts gave matrices for and whose clumps exist. The leaves drawn.
int DrawLeafBorder(int greens);

#endif
