// sd_fonts.cpp -- the text fonts and the "digits" texture. Glyphs come from
// DejaVu Sans Condensed (narrow enough for the room the pages give their
// labels and values) when the platform can rasterise it, else from the kit's
// own 8 x 8 characters scaled up (accented letters then show their base
// letter). "16" has printable ASCII and 0xA0-0xFF, "pc" the digits, with the
// menu legends' symbols 1 to 5 drawn as the keyboard keys they stand for;
// "digits" holds the 23 cells the race numbers are cut from.
#include "sampledata.h"

#include "kit.h"

#include "plat_font.h"

#include <stdlib.h>
#include <string.h>

static const char sampleFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

enum { SAMPLE_FONT_PIXELS = 64, FALLBACK_SCALE = 8, FALLBACK_ADVANCE = 6 };

// The base letter the kit's font draws for each Latin-1 code from 0xA0.
static const char latin1Base[] = " !cL*Y|S\"ca<--r-o+23'uP.,1o>///?AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";

// The codes of printable ASCII and of 0xA0-0xFF, or of the digits.
static int FontCodes(int latin1, int *codes)
{
    int n = 0;
    if (!latin1) {
        codes[n++] = ' ';
        for (int c = '0'; c <= '9'; c++)
            codes[n++] = c;
        return n;
    }
    for (int c = 0x20; c <= 0x7E; c++)
        codes[n++] = c;
    for (int c = 0xA0; c <= 0xFF; c++)
        codes[n++] = c;
    return n;
}

// The kit's 8 x 8 characters scaled up, one cell each, in rows of 16.
static unsigned char *FallbackGlyphs(const int *codes, int count, int atlasWidth, PlatGlyphBox *boxes, int *atlasHeight,
                                     int *ascent)
{
    RwRGBA white = {255, 255, 255, 255}, none = {0, 0, 0, 0};
    RtCharset *charset = RtCharsetCreate(&white, &none);
    const int cell = 8 * FALLBACK_SCALE, perRow = atlasWidth / cell;
    *atlasHeight = ((count + perRow - 1) / perRow) * cell;
    *ascent = 7 * FALLBACK_SCALE;
    unsigned char *atlas = charset ? (unsigned char *)calloc((size_t)atlasWidth * *atlasHeight, 1) : nullptr;
    for (int i = 0; atlas && i < count; i++) {
        int code = codes[i] >= 0xA0 ? latin1Base[codes[i] - 0xA0] : codes[i];
        PlatGlyphBox *b = &boxes[i];
        *b = {codes[i], (i % perRow) * cell, (i / perRow) * cell, cell, cell, 0, *ascent, FALLBACK_ADVANCE * FALLBACK_SCALE};
        const RwRaster *font = charset->raster;
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++) {
                int fx = (code % 16) * 8 + x / FALLBACK_SCALE, fy = (code / 16) * 8 + y / FALLBACK_SCALE;
                atlas[(size_t)(b->y + y) * atlasWidth + b->x + x] = font->cpuPixels[fy * font->stride + fx * 4 + 3];
            }
    }
    RtCharsetDestroy(charset);
    return atlas;
}

// ---- the legend symbols as keys ----

// The menus' legends put symbol 1 before "select", 4 before "back" and 5
// before "resume" (2 and 3 are the menu's up and down keys); on a keyboard
// those are Return, Escape, P, Y and H.
static const char *const keycapLabels[5] = {"Enter", "Y", "H", "Esc", "P"};
enum { KEYCAP_WIDTH = 66, KEYCAP_HEIGHT = 52, KEYCAP_ABOVE = 46, KEYCAP_LABEL_PIXELS = 24, KEYCAP_EDGE = 3 };

// A key's outline (rounded corners) and its label centred in it, into the
// cell at (left, top) of a coverage atlas atlasWidth wide.
static void DrawKeycap(unsigned char *atlas, int atlasWidth, int left, int top, const char *label)
{
    for (int y = 0; y < KEYCAP_HEIGHT; y++)
        for (int x = 0; x < KEYCAP_WIDTH; x++) {
            int dx = x < 6 ? 6 - x : (x >= KEYCAP_WIDTH - 6 ? x - (KEYCAP_WIDTH - 7) : 0);
            int dy = y < 6 ? 6 - y : (y >= KEYCAP_HEIGHT - 6 ? y - (KEYCAP_HEIGHT - 7) : 0);
            int outside = dx * dx + dy * dy > 36;
            int edge = x < KEYCAP_EDGE || y < KEYCAP_EDGE || x >= KEYCAP_WIDTH - KEYCAP_EDGE ||
                       y >= KEYCAP_HEIGHT - KEYCAP_EDGE || dx * dx + dy * dy > 9;
            atlas[(size_t)(top + y) * atlasWidth + left + x] = outside ? 0 : (edge ? 255 : 0);
        }
    int codes[8], n = 0;
    for (const char *c = label; *c && n < 8; c++)
        codes[n++] = (unsigned char)*c;
    PlatGlyphBox boxes[8];
    int glyphs = 0, height = 0, ascent = 0;
    unsigned char *small =
        PlatRasteriseFont(sampleFontFile, KEYCAP_LABEL_PIXELS, codes, n, 256, boxes, &glyphs, &height, &ascent);
    if (!small || glyphs != n) {
        free(small);
        return;
    }
    int width = 0;
    for (int i = 0; i < n; i++)
        width += boxes[i].advance;
    int pen = left + (KEYCAP_WIDTH - width) / 2, baseline = top + KEYCAP_HEIGHT / 2 + 8;
    for (int i = 0; i < n; i++) {
        const PlatGlyphBox &b = boxes[i];
        for (int y = 0; y < b.height; y++)
            for (int x = 0; x < b.width; x++) {
                int ax = pen + b.bearingX + x, ay = baseline - b.bearingY + y;
                if (ax > left + KEYCAP_EDGE && ax < left + KEYCAP_WIDTH - KEYCAP_EDGE && ay > top + KEYCAP_EDGE &&
                    ay < top + KEYCAP_HEIGHT - KEYCAP_EDGE)
                    atlas[(size_t)ay * atlasWidth + ax] = small[(size_t)(b.y + y) * 256 + b.x + x];
            }
        pen += b.advance;
    }
    free(small);
}

// The atlas grown by a row of five keys, glyphs '1' to '5' moved onto them.
static unsigned char *AddKeycaps(unsigned char *coverage, int atlasWidth, int *height, PlatGlyphBox *boxes, int glyphs)
{
    if (atlasWidth < 5 * (KEYCAP_WIDTH + 2))
        return coverage;
    int top = *height + 2;
    unsigned char *grown = (unsigned char *)realloc(coverage, (size_t)atlasWidth * (top + KEYCAP_HEIGHT));
    if (!grown)
        return coverage;
    memset(grown + (size_t)atlasWidth * *height, 0, (size_t)atlasWidth * (top + KEYCAP_HEIGHT - *height));
    *height = top + KEYCAP_HEIGHT;
    for (int k = 0; k < 5; k++) {
        int left = k * (KEYCAP_WIDTH + 2);
        DrawKeycap(grown, atlasWidth, left, top, keycapLabels[k]);
        for (int i = 0; i < glyphs; i++)
            if (boxes[i].code == '1' + k)
                boxes[i] = {boxes[i].code, left, top, KEYCAP_WIDTH, KEYCAP_HEIGHT, 1, KEYCAP_ABOVE, KEYCAP_WIDTH + 2};
    }
    return grown;
}

// ---- the dark rim round the text glyphs ----

// Texts stand on panels but also on the race and the scenes behind the
// pages, in colours of their own (the players' blue among them): a dark rim
// round every glyph keeps them readable on a light sky or grass as on a dark
// road. Each glyph moves into a box grown by the rim on every side (rows laid
// left to right), and each texel's index holds both its ink and its rim (the
// ink spread over a disc of RIM_PIXELS), 16 levels each; the palette turns
// that into white ink over a black rim. Null (the coverage freed) when no
// room can be had.
enum { RIM_PIXELS = 5, RIM_GROW = RIM_PIXELS + 1, RIM_LEVELS = 16 };

static unsigned char *AddRims(unsigned char *coverage, int atlasWidth, int *height, PlatGlyphBox *boxes, int glyphs)
{
    static int placedX[rt2dFONTMAXGLYPHS], placedY[rt2dFONTMAXGLYPHS];
    int x = 0, y = 0, row = 0;
    for (int i = 0; i < glyphs; i++) {
        const PlatGlyphBox &b = boxes[i];
        if (b.width == 0 || b.height == 0)
            continue;
        int w = b.width + 2 * RIM_GROW, h = b.height + 2 * RIM_GROW;
        if (x + w > atlasWidth)
            x = 0, y += row + 1, row = 0;
        placedX[i] = x, placedY[i] = y;
        x += w + 1;
        row = h > row ? h : row;
    }
    const int grownHeight = y + row;
    unsigned char *out = (unsigned char *)calloc((size_t)atlasWidth * (grownHeight > 0 ? grownHeight : 1), 1);
    if (!out) {
        free(coverage);   // no font rather than one whose palette misreads its atlas
        return nullptr;
    }
    for (int i = 0; i < glyphs; i++) {
        PlatGlyphBox &b = boxes[i];
        if (b.width == 0 || b.height == 0)
            continue;
        const int w = b.width + 2 * RIM_GROW, h = b.height + 2 * RIM_GROW;
        auto ink = [&](int gx, int gy) {
            gx -= RIM_GROW, gy -= RIM_GROW;
            return gx < 0 || gy < 0 || gx >= b.width || gy >= b.height
                       ? 0
                       : (int)coverage[(size_t)(b.y + gy) * atlasWidth + b.x + gx];
        };
        for (int gy = 0; gy < h; gy++)
            for (int gx = 0; gx < w; gx++) {
                int rim = 0;
                for (int dy = -RIM_PIXELS; dy <= RIM_PIXELS; dy++)
                    for (int dx = -RIM_PIXELS; dx <= RIM_PIXELS; dx++)
                        if (dx * dx + dy * dy <= RIM_PIXELS * RIM_PIXELS) {
                            int c = ink(gx + dx, gy + dy);
                            rim = c > rim ? c : rim;
                        }
                const int levels = RIM_LEVELS - 1, f = (ink(gx, gy) * levels + 127) / 255, o = (rim * levels + 127) / 255;
                out[(size_t)(placedY[i] + gy) * atlasWidth + placedX[i] + gx] = (unsigned char)(f * RIM_LEVELS + o);
            }
        b.x = placedX[i], b.y = placedY[i], b.width = w, b.height = h;
        b.bearingX -= RIM_GROW, b.bearingY += RIM_GROW;
    }
    free(coverage);
    *height = grownHeight;
    return out;
}

// The palette of a rimmed atlas: index ink x 16 + rim, white ink laid over a black rim.
static RwRGBA RimColour(int index)
{
    const float levels = (float)(RIM_LEVELS - 1), f = (float)(index / RIM_LEVELS) / levels,
                o = (float)(index % RIM_LEVELS) / levels, a = f + o * (1.0f - f);
    RwUInt8 grey = (RwUInt8)(a > 0.0f ? 255.0f * f / a + 0.5f : 255.0f);
    return {grey, grey, grey, (RwUInt8)(255.0f * a + 0.5f)};
}

// A font of the codes at about SAMPLE_FONT_PIXELS, from DejaVu Sans Condensed or the kit's characters.
// What a font is made for: the digits texture's cells, the text (its glyphs
// at eight thirteenths of its cell, so a line of text leaves room above and
// below it as the pages' bars and panels expect, and a label ends well short
// of the value the pages put 48 pixels after its start), or the legend symbols (drawn as
// keys when the face could be rasterised).
enum { FONT_CELLS, FONT_TEXT, FONT_SYMBOLS };
static const int textCellPixels = SAMPLE_FONT_PIXELS * 13 / 8;

static Rt2dFont *MakeSampleFont(const int *codes, int count, int atlasWidth, int spacing, int kind)
{
    static PlatGlyphBox boxes[rt2dFONTMAXGLYPHS];
    int glyphs = 0, height = 0, ascent = 0;
    unsigned char *coverage =
        PlatRasteriseFont(sampleFontFile, SAMPLE_FONT_PIXELS, codes, count, atlasWidth, boxes, &glyphs, &height, &ascent);
    int rasterised = coverage && glyphs == count;
    if (!rasterised) {
        free(coverage);
        glyphs = count;
        coverage = FallbackGlyphs(codes, count, atlasWidth, boxes, &height, &ascent);
    }
    if (coverage && kind == FONT_SYMBOLS && rasterised)
        coverage = AddKeycaps(coverage, atlasWidth, &height, boxes, glyphs);
    const int rims = kind != FONT_CELLS;
    if (coverage && rims)
        coverage = AddRims(coverage, atlasWidth, &height, boxes, glyphs);
    RwImage *atlas = coverage ? RwImageCreate(atlasWidth, height, 8) : nullptr;
    if (!atlas || !RwImageAllocatePixels(atlas)) {
        free(coverage);
        RwImageDestroy(atlas);
        return nullptr;
    }
    for (int i = 0; i < 256; i++)
        atlas->palette[i] = rims ? RimColour(i) : RwRGBA{255, 255, 255, (RwUInt8)i};
    for (int y = 0; y < height; y++)
        memcpy(atlas->cpPixels + (size_t)y * atlas->stride, coverage + (size_t)y * atlasWidth, (size_t)atlasWidth);
    free(coverage);
    static Rt2dGlyph out[rt2dFONTMAXGLYPHS];
    for (int i = 0; i < glyphs; i++) {
        const PlatGlyphBox &b = boxes[i];
        out[i] = {b.code, b.x, b.y, b.width, b.height, b.bearingX, b.bearingY, b.advance};
    }
    int cell = kind == FONT_TEXT ? textCellPixels : (int)SAMPLE_FONT_PIXELS;
    Rt2dFontMetrics metrics = {rt2dFONTVERSION, glyphs, cell, ascent + (cell - SAMPLE_FONT_PIXELS) / 2, spacing};
    return Rt2dFontCreate(&metrics, out, atlas);
}

static int WriteFont(const char *root, const char *relative, int latin1, int atlasWidth, int spacing)
{
    int codes[rt2dFONTMAXGLYPHS];
    int count = FontCodes(latin1, codes);
    Rt2dFont *font = MakeSampleFont(codes, count, atlasWidth, spacing, latin1 ? FONT_TEXT : FONT_SYMBOLS);
    RwStream *stream = font ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, Rt2dFontStreamWrite(font, stream) != nullptr);
    Rt2dFontDestroy(font);
    return ok;
}

int SampleWriteFonts(const char *root)
{
    return WriteFont(root, "bmpfont\\24bit\\16.fnt", 1, 1024, 2) && WriteFont(root, "bmpfont\\pc.fnt", 0, 512, 0);
}

// ---- the "digits" texture ----

// The 23 cells: character, left and right column of 256, band (0 the upper).
struct DigitCell {
    int code, left, right, band;
};
static const DigitCell digitCells[23] = {
    {'0', 26, 38, 0},   {'1', 39, 48, 0},   {'2', 50, 63, 0},    {'3', 67, 79, 0},   {'4', 82, 95, 0},
    {'5', 99, 111, 0},  {'6', 114, 127, 0}, {'7', 131, 143, 0},  {'8', 146, 159, 0}, {'9', 163, 174, 0},
    {':', 178, 185, 0}, {'/', 10, 22, 0},   {'.', 0, 6, 0},      {'s', 3, 13, 1},    {'t', 16, 24, 1},
    {'n', 27, 37, 1},   {'d', 40, 50, 1},   {'r', 54, 63, 1},    {'h', 68, 78, 1},   {'e', 83, 93, 1},
    {'m', 98, 114, 1},  {0xE8, 118, 129, 1}, {0xB0, 134, 144, 1},
};
// The bands' top and bottom rows (v 0.025-0.37 and 116/256-212/256).
static const int digitBands[2][2] = {{7, 94}, {116, 212}};

// The glyph's cell (its advance wide, the font's cell high) squeezed into the
// rectangle, each target pixel the mean of the coverage it covers: white with
// the coverage as alpha, or with ink laid over the image by the coverage.
static void StretchGlyph(const Rt2dFont *font, const Rt2dGlyph *g, RwImage *image, int left, int top, int width,
                         int height, const RwRGBA *ink = nullptr)
{
    const int cell = font->metrics.cellHeight, advance = g->advance > 0 ? g->advance : 1;
    const RwImage *atlas = font->atlas;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // the footprint in the glyph's cell, pen at 0, cell top at 0
            int fx0 = x * advance / width, fx1 = (x + 1) * advance / width;
            int fy0 = y * cell / height, fy1 = (y + 1) * cell / height;
            fx1 = fx1 > fx0 ? fx1 : fx0 + 1;
            fy1 = fy1 > fy0 ? fy1 : fy0 + 1;
            int sum = 0;
            for (int fy = fy0; fy < fy1; fy++)
                for (int fx = fx0; fx < fx1; fx++) {
                    int ax = fx - g->bearingX, ay = fy - (font->metrics.baseline - g->bearingY);
                    if (ax >= 0 && ay >= 0 && ax < g->width && ay < g->height)
                        sum += atlas->palette[atlas->cpPixels[(size_t)(g->y + ay) * atlas->stride + g->x + ax]].alpha;
                }
            if (left + x < 0 || top + y < 0 || left + x >= image->width || top + y >= image->height)
                continue;
            RwUInt8 *p = image->cpPixels + (size_t)(top + y) * image->stride + (left + x) * 4;
            int cover = sum / ((fx1 - fx0) * (fy1 - fy0));
            if (!ink) {
                p[0] = p[1] = p[2] = 255;
                p[3] = (RwUInt8)cover;
                continue;
            }
            const RwUInt8 c[3] = {ink->red, ink->green, ink->blue};
            for (int k = 0; k < 3; k++)
                p[k] = (RwUInt8)((c[k] * cover + p[k] * (255 - cover)) / 255);
        }
}

int SampleStampGlyph(RwImage *image, int code, int centreX, int top, int height, RwRGBA ink)
{
    Rt2dFont *font = MakeSampleFont(&code, 1, 256, 0, FONT_CELLS);
    if (!font || !image || image->depth != 32) {
        Rt2dFontDestroy(font);
        return 0;
    }
    if (code < 0 || code > 255 || font->glyphOfCode[code] < 0) {
        Rt2dFontDestroy(font);
        return 0;
    }
    const Rt2dGlyph *g = &font->glyphs[font->glyphOfCode[code]];
    int width = height * (g->advance > 0 ? g->advance : 1) / font->metrics.cellHeight;
    StretchGlyph(font, g, image, centreX - width / 2, top, width, height, &ink);
    Rt2dFontDestroy(font);
    return 1;
}

// A dark rim round the glyph of a cell, so that the figures drawn from it in
// a player's colour read on a light sky, on grass or on a dark road alike:
// the glyph's coverage spread over an ellipse of OUTLINE_X by OUTLINE_Y
// texels (the cells are drawn about a sixth as tall and two thirds as wide
// as they are, so that is about a pixel each way on the screen) becomes a
// black layer under the white glyph. It stays inside the cell.
static const float OUTLINE_X = 1.6f, OUTLINE_Y = 6.5f;

static void OutlineCell(RwImage *image, int left, int top, int right, int bottom)
{
    const int w = right - left, h = bottom - top, rx = (int)OUTLINE_X, ry = (int)OUTLINE_Y;
    unsigned char *glyph = (unsigned char *)malloc((size_t)w * h);
    if (!glyph)
        return;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            glyph[y * w + x] = image->cpPixels[(size_t)(top + y) * image->stride + (left + x) * 4 + 3];
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int rim = 0;
            for (int dy = -ry; dy <= ry; dy++)
                for (int dx = -rx; dx <= rx; dx++) {
                    int nx = x + dx, ny = y + dy;
                    float ex = dx / OUTLINE_X, ey = dy / OUTLINE_Y;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && ex * ex + ey * ey <= 1.0f && glyph[ny * w + nx] > rim)
                        rim = glyph[ny * w + nx];
                }
            int a = glyph[y * w + x], all = a + rim * (255 - a) / 255;
            RwUInt8 *p = image->cpPixels + (size_t)(top + y) * image->stride + (left + x) * 4;
            p[0] = p[1] = p[2] = (RwUInt8)(all ? 255 * a / all : 255);
            p[3] = (RwUInt8)all;
        }
    free(glyph);
}

RwImage *SampleDigitsImage(void)
{
    int codes[23];
    for (int i = 0; i < 23; i++)
        codes[i] = digitCells[i].code;
    Rt2dFont *font = MakeSampleFont(codes, 23, 512, 0, FONT_CELLS);
    RwImage *image = font ? RwImageCreate(256, 256, 32) : nullptr;
    if (!image || !RwImageAllocatePixels(image)) {
        RwImageDestroy(image);
        Rt2dFontDestroy(font);
        return nullptr;
    }
    for (const DigitCell &c : digitCells) {
        const int *band = digitBands[c.band];
        StretchGlyph(font, &font->glyphs[font->glyphOfCode[c.code]], image, c.left, band[0], c.right - c.left,
                     band[1] - band[0]);
        OutlineCell(image, c.left, band[0], c.right, band[1]);
    }
    Rt2dFontDestroy(font);
    return image;
}
