// kitcharset.h -- a character set: a small fixed-size font drawn as 2D quads.
#ifndef KITCHARSET_H
#define KITCHARSET_H

#include "kitcore.h"
#include "kitraster.h"

struct RtCharset {
    RwRaster *raster;        // the glyphs, 16 x 8 cells of 8 x 8 pixels (cell n = character n)
    RwRGBA foreground;
    RwRGBA background;
    RwInt32 charWidth, charHeight;
};

struct RtCharsetDesc { RwInt32 width, height, count; };

RtCharset *RtCharsetCreate(const RwRGBA *foreground, const RwRGBA *background);
RwBool RtCharsetDestroy(RtCharset *charset);
RtCharset *RtCharsetPrint(RtCharset *charset, const RwChar *string, RwInt32 x, RwInt32 y);
RtCharset *RtCharsetGetDesc(RtCharset *charset, RtCharsetDesc *desc);

#endif
