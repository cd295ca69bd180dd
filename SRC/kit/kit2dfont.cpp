// kit2dfont.cpp -- the 2D toolkit's fonts: made from metrics, glyphs and an
// atlas (colour and coverage) after checking every number against the atlas,
// read and written as one font chunk (a Struct of metrics and glyphs, then the
// atlas's Image chunk), found in the font folder.
#include "kit2d.h"
#include "kitimagefile.h"

#include <stdio.h>
#include <string.h>

// Turns font data, from a caller or a stream, into a font whose glyph table, code lookup and
// raster agree. Rt2dFontRead builds a path from fontFolder, finds the font chunk and hands the
// stream to Rt2dFontStreamRead, which copies out the metrics, glyphs and atlas and ends in
// Rt2dFontCreate. Both routes so pass FontFault before a font is allocated, and the tables built
// afterwards rely on its checks. fontFolder is shared state: until Rt2dFontSetPath is called it is
// empty and names are looked up from the working directory.
enum { FONT_STRUCT_MAX = sizeof(Rt2dFontMetrics) + rt2dFONTMAXGLYPHS * sizeof(Rt2dGlyph) };

static char fontFolder[256];

RwBool Rt2dFontSetPath(const RwChar *path)
{
    // The 2 leaves room for an added separator and the terminator: the longest path taken has 254
    // characters and fills the 256 bytes when a separator is added. A refused path leaves the old
    // folder in place.
    if (!path || strlen(path) + 2 > sizeof(fontFolder))
        return FALSE;
    size_t n = strlen(path);
    snprintf(fontFolder, sizeof(fontFolder), "%s%s", path, n && path[n - 1] != '/' && path[n - 1] != '\\' ? "/" : "");
    return TRUE;
}

static int InPixels(RwInt32 v, RwInt32 low) { return v >= low && v <= rt2dFONTMAXPIXELS; }

// Why the font is refused, or null when it is sound.
static const char *FontFault(const Rt2dFontMetrics *m, const Rt2dGlyph *glyphs, const RwImage *atlas)
{
    if (!atlas || !atlas->cpPixels || (atlas->depth != 8 && atlas->depth != 32))
        return "atlas missing or not of depth 8 or 32";
    if (atlas->width > rwIMAGEMAXSIDE || atlas->height > rwIMAGEMAXSIDE)
        return "atlas too large";
    if (m->version != rt2dFONTVERSION)
        return "unknown version";
    if (m->glyphCount < 1 || m->glyphCount > rt2dFONTMAXGLYPHS)
        return "glyph count out of range";
    if (!InPixels(m->cellHeight, 1) || !InPixels(m->baseline, 0) || m->baseline > m->cellHeight ||
        !InPixels(m->spacing, -rt2dFONTMAXPIXELS))
        return "metrics out of range";
    char seen[256] = {0};
    for (RwInt32 i = 0; i < m->glyphCount; i++) {
        const Rt2dGlyph *g = &glyphs[i];
        // The range tests come before seen[] is indexed. A repeat is refused because glyphOfCode
        // has room for one glyph a code.
        if (g->code < 0 || g->code > 255 || seen[g->code])
            return "glyph code out of range or repeated";
        seen[g->code] = 1;
        // Subtracting from the atlas side avoids the overflow that x + width could give: in an
        // atlas 256 wide, x 250 leaves 6, so width 6 passes and 7 is refused. Glyphs of zero size
        // pass.
        if (g->x < 0 || g->y < 0 || g->width < 0 || g->height < 0 || g->width > atlas->width - g->x ||
            g->height > atlas->height - g->y)
            return "glyph rectangle outside the atlas";
        if (!InPixels(g->bearingX, -rt2dFONTMAXPIXELS) || !InPixels(g->bearingY, -rt2dFONTMAXPIXELS) ||
            !InPixels(g->advance, -rt2dFONTMAXPIXELS))
            return "glyph metrics out of range";
    }
    return nullptr;
}

// The atlas as a texture raster: its colours, its coverage as alpha. A
// glyph drawn from it takes the text's colour times the atlas's, so white
// ink shows the text's colour and a dark rim round it stays dark.
static RwRaster *AtlasRaster(const RwImage *atlas)
{
    RwRaster *raster = RwRasterCreate(atlas->width, atlas->height, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    if (!raster || !raster->cpuPixels) {
        RwRasterDestroy(raster);
        return nullptr;
    }
    for (RwInt32 y = 0; y < atlas->height; y++)
        for (RwInt32 x = 0; x < atlas->width; x++) {
            // Image and raster rows may differ in stride, so each offset uses its own. A depth 8
            // pixel is an index into the palette.
            const RwUInt8 *src = atlas->cpPixels + (size_t)y * atlas->stride;
            const RwRGBA c = atlas->depth == 32 ? RwRGBA{src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]}
                                                : atlas->palette[src[x]];
            RwUInt8 *p = raster->cpuPixels + (size_t)y * raster->stride + x * 4;
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = c.alpha;
        }
    raster->hasAlpha = 1;
    raster->dirty = 1;
    return raster;
}

Rt2dFont *Rt2dFontCreate(const Rt2dFontMetrics *metrics, const Rt2dGlyph *glyphs, RwImage *atlas)
{
    const char *fault = metrics && glyphs ? FontFault(metrics, glyphs, atlas) : "no metrics";
    if (fault) {
        RwStreamError("font refused: %s", fault);
        RwImageDestroy(atlas);
        return nullptr;
    }
    Rt2dFont *font = (Rt2dFont *)RwCalloc(1, sizeof(Rt2dFont));
    if (!font) {
        RwImageDestroy(atlas);
        return nullptr;
    }
    font->metrics = *metrics;
    memcpy(font->glyphs, glyphs, sizeof(Rt2dGlyph) * (size_t)metrics->glyphCount);
    // Bytes of 0xFF make each 16-bit entry -1, so codes not filled in below read as absent.
    memset(font->glyphOfCode, 0xFF, sizeof(font->glyphOfCode));
    for (RwInt32 i = 0; i < metrics->glyphCount; i++)
        font->glyphOfCode[glyphs[i].code] = (RwInt16)i;
    // Kept as a fraction of the cell so that it scales with the text: spacing 2 in a cell of 32
    // gives 0.0625. FontFault has made sure cellHeight is at least 1.
    font->intergap = (RwReal)metrics->spacing / (RwReal)metrics->cellHeight;
    font->atlas = atlas;
    font->raster = AtlasRaster(atlas);
    if (!font->raster) {
        // The font owns the atlas by now, so destroying the font releases it; a separate
        // RwImageDestroy here would free it twice.
        Rt2dFontDestroy(font);
        return nullptr;
    }
    return font;
}

RwBool Rt2dFontDestroy(Rt2dFont *font)
{
    if (!font)
        return FALSE;
    RwRasterDestroy(font->raster);
    RwImageDestroy(font->atlas);
    RwFree(font);
    return TRUE;
}

Rt2dFont *Rt2dFontStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    static RwUInt8 body[FONT_STRUCT_MAX];
    RwUInt32 length = 0;
    Rt2dFont *font = nullptr;
    Rt2dFontMetrics m;
    if (KitStreamReadStruct(stream, body, sizeof(body), &length, "font")) {
        memcpy(&m, body, sizeof(m));
        // The count is bounded before it is multiplied, and the Struct must be long enough for the
        // glyphs it promises: 95 glyphs need 20 + 95 * 32 = 3060 bytes. Bytes beyond that are
        // ignored.
        if (length < sizeof(m) || m.glyphCount < 1 || m.glyphCount > rt2dFONTMAXGLYPHS ||
            length < sizeof(m) + (RwUInt32)m.glyphCount * sizeof(Rt2dGlyph)) {
            RwStreamError("font: %u bytes of metrics for %d glyphs refused", (unsigned)length, (int)m.glyphCount);
        } else if (!RwStreamFindChunk(stream, rwID_IMAGE, nullptr, nullptr)) {
            RwStreamError("font: no atlas");
        } else {
            static Rt2dGlyph glyphs[rt2dFONTMAXGLYPHS];
            memcpy(glyphs, body + sizeof(m), sizeof(Rt2dGlyph) * (size_t)m.glyphCount);
            RwImage *atlas = RwImageStreamRead(stream);
            font = atlas ? Rt2dFontCreate(&m, glyphs, atlas) : nullptr;
        }
    }
    KitStreamLeave(stream, outer, font != nullptr);
    return font;
}

const Rt2dFont *Rt2dFontStreamWrite(const Rt2dFont *font, RwStream *stream)
{
    if (!font || !stream)
        return nullptr;
    size_t chunk = KitStreamBeginChunk(stream, rwID_2DFONT);
    RwUInt32 glyphBytes = (RwUInt32)(sizeof(Rt2dGlyph) * (size_t)font->metrics.glyphCount);
    // The chain stops at the first failed write and keeps the order the reader expects. The
    // Struct's size is worked out beforehand because its header goes out first.
    RwBool ok = RwStreamWriteChunkHeader(stream, rwID_STRUCT, (RwInt32)(sizeof(Rt2dFontMetrics) + glyphBytes)) &&
                RwStreamWrite(stream, &font->metrics, sizeof(Rt2dFontMetrics)) &&
                RwStreamWrite(stream, font->glyphs, glyphBytes) && RwImageStreamWrite(font->atlas, stream) &&
                KitStreamEndChunk(stream, chunk);
    return ok ? font : nullptr;
}

Rt2dFont *Rt2dFontRead(const RwChar *name)
{
    char path[sizeof(fontFolder) + 64];
    // snprintf returns the length it wanted, so a result of 320 or more means the path was cut
    // short and would name another file.
    if (!name || snprintf(path, sizeof(path), "%s%s.fnt", fontFolder, name) >= (int)sizeof(path)) {
        RwStreamError("font: name too long");
        return nullptr;
    }
    RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path);
    if (!stream) {
        RwStreamError("font %s: cannot open", path);
        return nullptr;
    }
    Rt2dFont *font = nullptr;
    if (RwStreamFindChunk(stream, rwID_2DFONT, nullptr, nullptr))
        font = Rt2dFontStreamRead(stream);
    else
        RwStreamError("font %s: no font chunk", path);
    RwStreamClose(stream, nullptr);
    return font;
}

Rt2dFont *Rt2dFontSetIntergapSpacing(Rt2dFont *font, RwReal gap)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!font || !(gap > -1.0f && gap < 1.0f))
        return nullptr;
    // metrics.spacing, the value Rt2dFontStreamWrite saves, is left as it was.
    font->intergap = gap;
    return font;
}
