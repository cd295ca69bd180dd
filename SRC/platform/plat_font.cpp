// plat_font.cpp -- TrueType glyphs into an alpha atlas, packed in shelves.
// The rasteriser is compiled here as static functions, so it cannot meet the
// copy in the libraries ImGui links.
#include "plat_font.h"
#include "plat_files.h"

#include <stdlib.h>
#include <string.h>

#if PLAT_HAVE_IMGUI
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "imstb_truetype.h"
#pragma GCC diagnostic pop

// Turns a list of character codes into one coverage atlas: the font is loaded and scaled, each
// glyph found is measured and given a place, then a second pass over the same boxes draws them
// into the buffer. The font info points into the loaded file's bytes, so these must stay until the
// last glyph is drawn and are freed after it. The caller owns the atlas that comes back. Without
// ImGui the same function only gives null.
enum { FONT_FILE_MAX = 32 << 20, ATLAS_ROWS_MAX = 4096, GLYPH_PAD = 1 };

unsigned char *PlatRasteriseFont(const char *path, int pixelHeight, const int *codes, int count, int atlasWidth,
                                 PlatGlyphBox *boxes, int *glyphCount, int *atlasHeight, int *ascent)
{
    if (!path || !codes || !boxes || !glyphCount || !atlasHeight || !ascent || pixelHeight < 4 ||
        pixelHeight > 512 || atlasWidth < pixelHeight || atlasWidth > 4096 || count < 0)
        return nullptr;
    long size = 0;
    unsigned char *file = PlatFileLoad(path, FONT_FILE_MAX, &size);
    stbtt_fontinfo info;
    if (!file || stbtt_GetNumberOfFonts(file) < 1 || !stbtt_InitFont(&info, file, stbtt_GetFontOffsetForIndex(file, 0))) {
        PlatFileFree(file);
        return nullptr;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, (float)pixelHeight);
    int fontAscent, fontDescent, lineGap;
    stbtt_GetFontVMetrics(&info, &fontAscent, &fontDescent, &lineGap);
    *ascent = (int)(fontAscent * scale + 0.5f);
    // place the glyphs in shelves as high as the cell
    int n = 0, penX = 0, penY = 0, shelf = pixelHeight + 2 * GLYPH_PAD;
    for (int i = 0; i < count; i++) {
        int glyph = stbtt_FindGlyphIndex(&info, codes[i]);
        // Glyph 0 is the font's mark for a missing character. Boxes are filled without gaps, so
        // boxes[i] need not belong to codes[i]; the caller finds a glyph by its code field.
        if (glyph == 0)
            continue;
        int advance, lsb, x0, y0, x1, y1;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        PlatGlyphBox *b = &boxes[n++];
        b->code = codes[i];
        b->width = x1 - x0;
        b->height = y1 - y0;
        b->bearingX = x0;
        b->bearingY = -y0;
        b->advance = (int)(advance * scale + 0.5f);
        // A taller glyph would run into the shelf below. At pixelHeight 16 a shelf is 18 rows, so
        // a glyph 17 high fails (17 + 2 > 18).
        if (b->width + 2 * GLYPH_PAD > atlasWidth || b->height + 2 * GLYPH_PAD > shelf) {
            b->width = b->height = 0;   // drawn as nothing, still advancing
        }
        if (penX + b->width + 2 * GLYPH_PAD > atlasWidth) {
            penX = 0;
            penY += shelf;
        }
        b->x = penX + GLYPH_PAD;
        b->y = penY + GLYPH_PAD;
        penX += b->width + 2 * GLYPH_PAD;
    }
    int rows = penY + shelf;
    // Zeroed, so the padding has no coverage. With too many rows atlas stays null, the drawing
    // loop does nothing, and the file is still freed.
    unsigned char *atlas = rows <= ATLAS_ROWS_MAX ? (unsigned char *)calloc((size_t)atlasWidth * rows, 1) : nullptr;
    for (int i = 0; atlas && i < n; i++) {
        const PlatGlyphBox *b = &boxes[i];
        if (b->width > 0 && b->height > 0)
            stbtt_MakeCodepointBitmap(&info, atlas + (size_t)b->y * atlasWidth + b->x, b->width, b->height, atlasWidth,
                                      scale, scale, b->code);
    }
    PlatFileFree(file);
    *glyphCount = n;
    *atlasHeight = rows;
    return atlas;
}
#else
unsigned char *PlatRasteriseFont(const char *, int, const int *, int, int, PlatGlyphBox *, int *, int *, int *)
{
    return nullptr;
}
#endif
