// kit2d.h -- the 2D text toolkit: bitmap fonts (glyph metrics and an alpha
// atlas in one chunk of their own, read from a font folder), brushes with four
// corner colours, the 2D device bound to a camera (its layer depth and clip
// path), the transform stack, paths and their bounding boxes, and text shown
// anchored at the left end of its baseline.
//
// Layer units: y runs from 0 at the bottom of the camera's raster to 1 at its
// top, x from 0 at the left to width / height at the right. Text is drawn as
// textured 2D quads over the bound camera (culling off, depth test off); the
// render states it changes are put back afterwards.
#ifndef KIT2D_H
#define KIT2D_H

#include "kitcore.h"
#include "kitimage.h"
#include "kitraster.h"
#include "kitstream.h"

struct RwCamera;

enum {
    rwID_2DFONT = 0x1D,          // a font: a Struct of metrics, then an Image chunk (the atlas)
    rt2dFONTVERSION = 1,
    rt2dFONTMAXGLYPHS = 256,     // one glyph a character code at most
    rt2dFONTMAXPIXELS = 4096,    // bound of every metric in atlas pixels
    rt2dCTMDEPTH = 16,
};

// One glyph, in atlas pixels: its rectangle, where it stands from the pen
// (left edge to the right, top edge above the baseline) and how far it moves
// the pen.
struct Rt2dGlyph {
    RwInt32 code;                // 0..255, the character's byte
    RwInt32 x, y, width, height;
    RwInt32 bearingX, bearingY;
    RwInt32 advance;
};

// The font's own numbers, in atlas pixels: the cell height (what a text of
// height h scales to h), the baseline below the cell's top, the default gap
// between glyphs, and the number of glyphs that follow in the Struct.
struct Rt2dFontMetrics {
    RwInt32 version;
    RwInt32 glyphCount;
    RwInt32 cellHeight;
    RwInt32 baseline;
    RwInt32 spacing;
};

struct Rt2dFont {
    Rt2dFontMetrics metrics;
    Rt2dGlyph glyphs[rt2dFONTMAXGLYPHS];
    RwInt16 glyphOfCode[256];    // index into glyphs, -1 for a code the font lacks
    RwReal intergap;             // extra gap after each glyph, in text heights
    RwImage *atlas;              // colour and coverage (alpha): its pixels (depth 32) or palette (depth 8)
    RwRaster *raster;            // the atlas's colours, its coverage as alpha
};

struct Rt2dBrush {
    RwRGBA colour[4];            // top-left, top-right, bottom-left, bottom-right of the text
};

struct Rt2dBBox { RwReal x, y, w, h; };

struct Rt2dPath {
    RwInt32 filled;              // 1 once a rectangle is in it
    Rt2dBBox rect;
};

// ---- the device ----
RwBool Rt2dOpen(RwCamera *camera);
void Rt2dClose(void);
RwBool Rt2dDeviceSetCamera(RwCamera *camera);
RwCamera *Rt2dDeviceGetCamera(void);
// The layer's distance in front of the camera (> 0); kept for the callers,
// the text is drawn at the nearest screen depth without depth testing.
RwBool Rt2dDeviceSetLayerDepth(RwReal depth);
RwReal Rt2dDeviceGetLayerDepth(void);
// Fills path with the visible rectangle of the layer {0, 0, width / height, 1};
// null when no camera with a raster is bound.
Rt2dPath *Rt2dDeviceGetClippath(Rt2dPath *path);

// ---- the transform stack (only the identity is ever set) ----
RwBool Rt2dCTMPush(void);
RwBool Rt2dCTMSetIdentity(void);
RwBool Rt2dCTMPop(void);
RwInt32 Rt2dCTMDepth(void);

// ---- paths and brushes ----
Rt2dPath *Rt2dPathCreate(void);
RwBool Rt2dPathDestroy(Rt2dPath *path);
Rt2dPath *Rt2dPathGetBBox(Rt2dPath *path, Rt2dBBox *bbox);
Rt2dBrush *Rt2dBrushCreate(void);
RwBool Rt2dBrushDestroy(Rt2dBrush *brush);
Rt2dBrush *Rt2dBrushSetRGBA(Rt2dBrush *brush, const RwRGBA *topLeft, const RwRGBA *topRight,
                            const RwRGBA *bottomLeft, const RwRGBA *bottomRight);

// ---- fonts ----
// The folder Rt2dFontRead looks in (up to 255 characters; a separator is added
// when it has none).
RwBool Rt2dFontSetPath(const RwChar *path);
// Reads NAME.fnt from the font folder; null (with a line through
// RwStreamError) when it is missing or refused.
Rt2dFont *Rt2dFontRead(const RwChar *name);
// A font from its metrics, glyphs and atlas (the font takes the atlas, also
// on failure). Refuses more than 256 glyphs, a code twice or outside 0..255,
// a rectangle outside the atlas, an atlas side above rwIMAGEMAXSIDE, an atlas
// that is not depth 8 or 32 and metrics beyond rt2dFONTMAXPIXELS.
Rt2dFont *Rt2dFontCreate(const Rt2dFontMetrics *metrics, const Rt2dGlyph *glyphs, RwImage *atlas);
RwBool Rt2dFontDestroy(Rt2dFont *font);
// The reader expects the stream just after the font chunk's header.
Rt2dFont *Rt2dFontStreamRead(RwStream *stream);
const Rt2dFont *Rt2dFontStreamWrite(const Rt2dFont *font, RwStream *stream);
// The extra gap after each glyph, in text heights.
Rt2dFont *Rt2dFontSetIntergapSpacing(Rt2dFont *font, RwReal gap);
// The width of string at the given height, in layer units; codes the font
// lacks take no room.
RwReal Rt2dFontGetStringWidth(const Rt2dFont *font, const RwChar *string, RwReal height);
// Draws string with the left end of its baseline at anchor (layer units), the
// font's cell scaled to height, in the brush's colours.
Rt2dFont *Rt2dFontShow(Rt2dFont *font, const RwChar *string, RwReal height, const RwV2d *anchor,
                       const Rt2dBrush *brush);

#endif
