// plat_font.h -- TrueType glyphs rasterised into one alpha atlas with their
// metrics (with Dear ImGui's copy of the TrueType rasteriser; without ImGui
// there is none and the call fails).
#ifndef PLAT_FONT_H
#define PLAT_FONT_H

// One glyph in the atlas, in pixels: its rectangle, where it stands from the
// pen (left edge to the right, top edge above the baseline) and its advance.
struct PlatGlyphBox {
    int code;
    int x, y, width, height;
    int bearingX, bearingY;
    int advance;
};

// Rasterises the characters codes[0..count) (Unicode, so Latin-1 codes are
// themselves) of the TrueType file at path so that the font's ascent plus
// descent is pixelHeight, into an atlas atlasWidth pixels wide. Characters the
// font lacks are left out. Returns the coverage bytes (atlasWidth x
// *atlasHeight, free with free()) with boxes[0..*glyphCount) and the baseline
// below the cell's top in *ascent; null when the file cannot be read, is not
// a font, or the glyphs do not fit in 4096 rows.
unsigned char *PlatRasteriseFont(const char *path, int pixelHeight, const int *codes, int count, int atlasWidth,
                                 PlatGlyphBox *boxes, int *glyphCount, int *atlasHeight, int *ascent);

#endif
