// kitcharset.cpp -- character sets. (Glyph drawing comes with the renderer.)
#include "kitcharset.h"

// Makes and frees a character set record holding copies of two colours and a fixed 8 by 8 cell
// size, and reports that size through a descriptor.
RtCharset *RtCharsetCreate(const RwRGBA *foreground, const RwRGBA *background)
{
    RtCharset *charset = (RtCharset *)RwCalloc(1, sizeof(RtCharset));
    if (!charset)
        return nullptr;
    charset->foreground = *foreground;
    charset->background = *background;
    charset->charWidth = 8;
    charset->charHeight = 8;
    return charset;
}

RwBool RtCharsetDestroy(RtCharset *charset)
{
    if (!charset)
        return FALSE;
    // The raster belongs to the charset and is destroyed with it.
    RwRasterDestroy(charset->raster);
    RwFree(charset);
    return TRUE;
}

RtCharset *RtCharsetPrint(RtCharset *charset, const RwChar *string, RwInt32, RwInt32)
{
    if (!charset || !string)
        return nullptr;
    return charset;
}

RtCharset *RtCharsetGetDesc(RtCharset *charset, RtCharsetDesc *desc)
{
    desc->width = charset->charWidth;
    desc->height = charset->charHeight;
    // 16 by 8 cells make 128 characters.
    desc->count = 128;
    return charset;
}
