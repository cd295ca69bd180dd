// sd_textures.cpp -- the texture lists and their images that the game's
// texture-dictionary build (run mode 1) turns into dictionaries: the effects
// list with the permanent textures, the logo lists, the challenge pictures
// and a few course and vehicle lists. Lists have CRLF lines; a "_A" line names the alpha mask of
// the texture before it. Images are BMP (24 bits, or 8 bits with a palette)
// and PNG.
#include "sampledata.h"

#include "kit.h"

#include "shell/texbuild.h"

#include "plat_files.h"

#include <stdio.h>
#include <math.h>
#include <string.h>
#include <sys/stat.h>

struct SampleTextureList {
    const char *list;     // under the root
    const char *folder;   // the images, under the root
    const char *lines;    // the list's text
};

// (The course lists are written with the sample courses.)
static const SampleTextureList sampleTextureLists[] = {
    {"/kivo_art/effects/ntscPC.lst", "/kivo_art/effects/bmps",
     "effects0\r\npower\r\npower_A\r\ndigits\r\ncrowdants4bit\r\nrefmap\r\nifouter\r\nouter3\r\nouter4\r\ningame\r\n"
     "slalomcross\r\nblack\r\npellmug\r\nrillamug\r\ndovramug\r\ngosselmug\r\nvelkormug\r\nhanrikmug\r\n"
     "shadow\r\nshadow_A\r\n1to4\r\npellskin\r\nrillaskin\r\ndovraskin\r\ngosselskin\r\nvelkorskin\r\nhanrikskin\r\n"},
    {"/logo/logo.lst", "/logo", "logo\r\n"},
    {"/logo/english.lst", "/logo", "english\r\n"},
    {"/logo/french.lst", "/logo", "french\r\n"},
    {"/logo/spanish.lst", "/logo", "spanish\r\n"},
    {"/logo/italian.lst", "/logo", "italian\r\n"},
    // the challenge pictures of each character, in challenge order, and of multiplayer
    {"/trackpic/p_tracks.lst", "/trackpic/p",
     "p_track0\r\np_track1\r\np_track2\r\np_track3\r\np_track4\r\np_track5\r\n"
     "p_track6\r\np_track7\r\n"},
    {"/trackpic/r_tracks.lst", "/trackpic/r",
     "r_track0\r\nr_track1\r\nr_track2\r\nr_track3\r\nr_track4\r\nr_track5\r\n"
     "r_track6\r\nr_track7\r\nr_track8\r\n"},
    {"/trackpic/d_tracks.lst", "/trackpic/d",
     "d_track0\r\nd_track1\r\nd_track2\r\nd_track3\r\nd_track4\r\nd_track5\r\n"
     "d_track6\r\nd_track7\r\nd_track8\r\n"},
    {"/trackpic/g_tracks.lst", "/trackpic/g",
     "g_track0\r\ng_track1\r\ng_track2\r\ng_track3\r\ng_track4\r\ng_track5\r\n"
     "g_track6\r\ng_track7\r\ng_track8\r\ng_track9\r\n"},
    {"/trackpic/v_tracks.lst", "/trackpic/v",
     "v_track0\r\nv_track1\r\nv_track2\r\nv_track3\r\nv_track4\r\nv_track5\r\n"
     "v_track6\r\nv_track7\r\nv_track8\r\nv_track9\r\n"},
    {"/trackpic/h_tracks.lst", "/trackpic/h",
     "h_track0\r\nh_track1\r\nh_track2\r\nh_track3\r\nh_track4\r\nh_track5\r\n"
     "h_track6\r\nh_track7\r\nh_track8\r\nh_track9\r\n"},
    {"/trackpic/multi.lst", "/trackpic/multi",
     "multi0\r\nmulti1\r\nmulti2\r\nmulti3\r\nmulti4\r\nmulti5\r\n"
     "multi6\r\nmulti7\r\nmulti8\r\nmulti9\r\nmulti10\r\nmulti11\r\n"
     "multi12\r\nmulti13\r\nmulti14\r\nmulti15\r\n"},
};

enum { SAMPLE_PATH_BYTES = 1024 };


static unsigned NameHash(const char *name)
{
    unsigned h = 2166136261u;
    for (; *name; name++)
        h = (h ^ (unsigned char)*name) * 16777619u;
    return h;
}

// The panel textures the interface models tile every 64 pixels.
static int PanelTexture(const char *name)
{
    return strcmp(name, "ifouter") == 0 || strcmp(name, "outer3") == 0 || strcmp(name, "outer4") == 0;
}

// The two colours of a texture that has none of its own, from its name.
static void NameColours(const char *name, RwUInt8 colours[2][3])
{
    unsigned h = NameHash(name);
    const RwUInt8 c[2][3] = {{(RwUInt8)(h | 1), (RwUInt8)(h >> 8), (RwUInt8)(h >> 16)},
                             {(RwUInt8)(h >> 24), (RwUInt8)((h >> 4) | 1), (RwUInt8)(h >> 12)}};
    memcpy(colours, c, sizeof(c));
}

// A dark grey with a darker one-pixel grid every 16 pixels (a panel texture:
// the bars and panels it is drawn on take a third of their colours, so the
// pale titles and items the menus write on them read clearly); null for
// other names.
static RwImage *MakePanelImage(const char *name)
{
    if (!PanelTexture(name))
        return nullptr;
    RwImage *image = SampleNewImage(64, 64, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            RwRGBA c = x % 16 == 0 || y % 16 == 0 ? RwRGBA{64, 64, 64, 255} : RwRGBA{84, 84, 84, 255};
            memcpy(image->cpPixels + (size_t)y * image->stride + x * 4, &c, 4);
        }
    return image;
}

// ---- the portraits ----

// Each character's portrait: its own background colour (the one the pages
// are told apart by), its ant's head in the two colours of its skin, the
// head's own proportions and the set of its feelers, and its initial on a
// badge. No pixel is pure black or the grey (2, 2, 2): the game keys those
// out of the portraits.
struct SamplePortrait {
    const char *name, *skin;
    char initial;
    RwRGBA background;
    float headWidth, headHeight;   // half sizes in pixels of 128
    float feelerSpread;            // how far out the feelers' tips lean
};
static const SamplePortrait samplePortraits[] = {
    {"pellmug", "pellskin", 'P', {230, 180, 60, 255}, 34.0f, 30.0f, 30.0f},
    {"rillamug", "rillaskin", 'R', {200, 60, 200, 255}, 28.0f, 32.0f, 20.0f},
    {"dovramug", "dovraskin", 'D', {60, 200, 220, 255}, 38.0f, 27.0f, 40.0f},
    {"gosselmug", "gosselskin", 'G', {90, 90, 230, 255}, 32.0f, 34.0f, 14.0f},
    {"velkormug", "velkorskin", 'V', {230, 90, 60, 255}, 36.0f, 31.0f, 46.0f},
    {"hanrikmug", "hanrikskin", 'H', {120, 220, 90, 255}, 30.0f, 29.0f, 26.0f},
};
enum { PORTRAIT_PIXELS = 128, PORTRAIT_SAMPLES = 4 };

// A shape the portrait is painted with: an ellipse (centre, half sizes) or a
// stroke (from, to, half width).
struct PortraitShape {
    int stroke;
    float x0, y0, x1, y1, r;
};

static int InsideShape(const PortraitShape &s, float x, float y)
{
    if (!s.stroke) {
        float dx = (x - s.x0) / s.x1, dy = (y - s.y0) / s.y1;
        return dx * dx + dy * dy <= 1.0f;
    }
    float vx = s.x1 - s.x0, vy = s.y1 - s.y0, t = ((x - s.x0) * vx + (y - s.y0) * vy) / (vx * vx + vy * vy);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    float dx = x - (s.x0 + t * vx), dy = y - (s.y0 + t * vy);
    return dx * dx + dy * dy <= s.r * s.r;
}

// Lays a shape over the image in a colour, each pixel by the share of its
// sample points inside; a checker of cell pixels in a second colour when
// cell is set.
static void PaintShape(RwImage *image, const PortraitShape &s, const RwUInt8 *colour, const RwUInt8 *second = nullptr,
                       int cell = 0)
{
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            int inside = 0;
            for (int j = 0; j < PORTRAIT_SAMPLES; j++)
                for (int i = 0; i < PORTRAIT_SAMPLES; i++)
                    inside += InsideShape(s, x + (i + 0.5f) / PORTRAIT_SAMPLES, y + (j + 0.5f) / PORTRAIT_SAMPLES);
            if (!inside)
                continue;
            const RwUInt8 *c = cell && ((x / cell + y / cell) & 1) ? second : colour;
            RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
            const int all = PORTRAIT_SAMPLES * PORTRAIT_SAMPLES;
            for (int k = 0; k < 3; k++)
                p[k] = (RwUInt8)((c[k] * inside + p[k] * (all - inside)) / all);
        }
}

static RwImage *MakePortraitImage(const char *name)
{
    const SamplePortrait *who = nullptr;
    for (const SamplePortrait &p : samplePortraits)
        if (strcmp(name, p.name) == 0)
            who = &p;
    if (!who)
        return nullptr;
    const int size = PORTRAIT_PIXELS;
    RwImage *image = SampleNewImage(size, size, 32);
    if (!image)
        return nullptr;
    // the background, lighter towards the top, in a dark frame
    const RwRGBA bg = who->background;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
            int frame = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
            int lift = frame ? 0 : (size - y) / 4;
            const RwRGBA c = frame ? RwRGBA{(RwUInt8)(bg.red / 3 + 8), (RwUInt8)(bg.green / 3 + 8),
                                            (RwUInt8)(bg.blue / 3 + 8), 255}
                                   : RwRGBA{(RwUInt8)(bg.red + (255 - bg.red) * lift / 96),
                                            (RwUInt8)(bg.green + (255 - bg.green) * lift / 96),
                                            (RwUInt8)(bg.blue + (255 - bg.blue) * lift / 96), 255};
            memcpy(p, &c, 4);
        }
    RwUInt8 skin[2][3];
    NameColours(who->skin, skin);
    const RwUInt8 dark[3] = {24, 22, 30}, white[3] = {250, 250, 245};
    const float cx = 60.0f, cy = 64.0f, w = who->headWidth, h = who->headHeight;
    // shoulders in the skin's checker, as the racer wears it
    PaintShape(image, {0, cx, 138.0f, 50.0f, 36.0f, 0}, dark);
    PaintShape(image, {0, cx, 138.0f, 47.0f, 33.0f, 0}, skin[0], skin[1], 8);
    // the feelers, each a stalk with a knob in the skin's second colour
    for (int side = -1; side <= 1; side += 2) {
        float bx = cx + side * w * 0.35f, by = cy - h * 0.8f, tx = cx + side * who->feelerSpread, ty = 14.0f;
        PaintShape(image, {1, bx, by, tx, ty, 3.0f}, dark);
        PaintShape(image, {0, tx, ty, 7.0f, 7.0f, 0}, dark);
        PaintShape(image, {0, tx, ty, 5.0f, 5.0f, 0}, skin[1]);
    }
    // the head: dark rim, the skin's first colour, a shade of the second below
    PaintShape(image, {0, cx, cy, w + 3.0f, h + 3.0f, 0}, dark);
    PaintShape(image, {0, cx, cy, w, h, 0}, skin[0]);
    PaintShape(image, {0, cx, cy + h * 0.55f, w * 0.7f, h * 0.3f, 0}, skin[1]);
    // the eyes, looking at the player
    for (int side = -1; side <= 1; side += 2) {
        float ex = cx + side * w * 0.42f, ey = cy - h * 0.1f;
        PaintShape(image, {0, ex, ey, 9.0f, 11.0f, 0}, dark);
        PaintShape(image, {0, ex, ey, 7.0f, 9.0f, 0}, white);
        PaintShape(image, {0, ex + side * -1.5f, ey + 2.0f, 3.5f, 4.5f, 0}, dark);
    }
    // the initial on a badge in the bottom-right corner
    const RwUInt8 badge[3] = {(RwUInt8)(bg.red / 4 + 12), (RwUInt8)(bg.green / 4 + 12), (RwUInt8)(bg.blue / 4 + 12)};
    PaintShape(image, {0, 101.0f, 101.0f, 23.0f, 23.0f, 0}, white);
    PaintShape(image, {0, 101.0f, 101.0f, 20.0f, 20.0f, 0}, badge);
    SampleStampGlyph(image, who->initial, 101, 76, 46, RwRGBA{255, 255, 255, 255});
    return image;
}

static void ImageSize(const char *name, int *width, int *height)
{
    *width = *height = 32;
    if (strcmp(name, "effects0") == 0)
        *width = *height = 128;
    else if (PanelTexture(name))
        *width = *height = 64;
    else if (strcmp(name, "dot") == 0)
        *width = *height = 8;
}

// The title logos: the game's name and the language in the kit's own font,
// scaled up, light on a dark green field.
static const char *LogoCaption(const char *name)
{
    static const char *logos[][2] = {
        {"logo", ""}, {"english", "ENGLISH"}, {"french", "FRANCAIS"}, {"spanish", "ESPANOL"}, {"italian", "ITALIANO"},
    };
    for (const auto &logo : logos)
        if (strcmp(name, logo[0]) == 0)
            return logo[1];
    return nullptr;
}

// Stamps text into a 32-bit image with each font pixel as a scale x scale block.
static void StampText(RwImage *image, const RwRaster *font, const char *text, int left, int top, int scale, RwRGBA colour)
{
    for (int i = 0; text[i]; i++) {
        int code = (unsigned char)text[i];
        for (int y = 0; y < 8 * scale; y++)
            for (int x = 0; x < 8 * scale; x++) {
                int fx = (code % 16) * 8 + x / scale, fy = (code / 16) * 8 + y / scale;
                int px = left + i * 8 * scale + x, py = top + y;
                if (px < 0 || py < 0 || px >= image->width || py >= image->height || fy >= font->height ||
                    !font->cpuPixels[fy * font->stride + fx * 4])
                    continue;
                memcpy(image->cpPixels + (size_t)py * image->stride + px * 4, &colour, 4);
            }
    }
}

RwImage *SampleNewImage(int width, int height, int depth)
{
    RwImage *image = RwImageCreate(width, height, depth);
    if (!image || !RwImageAllocatePixels(image)) {
        RwImageDestroy(image);
        return nullptr;
    }
    return image;
}

// A 32-bit image and the kit's font to stamp into it; null (nothing kept)
// when either cannot be made.
static RwImage *ImageWithFont(int width, int height, RtCharset **font)
{
    RwImage *image = SampleNewImage(width, height, 32);
    RwRGBA white = {255, 255, 255, 255}, none = {0, 0, 0, 0};
    *font = RtCharsetCreate(&white, &none);
    if (!image || !*font || !(*font)->raster) {
        RwImageDestroy(image);
        RtCharsetDestroy(*font);
        return nullptr;
    }
    return image;
}

static RwImage *MakeLogoImage(const char *caption)
{
    RtCharset *font;
    RwImage *image = ImageWithFont(256, 192, &font);
    if (!image)
        return nullptr;
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++) {
            RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
            p[0] = 10, p[1] = (RwUInt8)(40 + y / 4), p[2] = 20, p[3] = 255;
        }
    RwRGBA gold = {250, 200, 60, 255}, leaf = {170, 230, 140, 255};
    StampText(image, font->raster, "TARNWICK", (256 - 8 * 8 * 4) / 2, 48, 4, gold);
    StampText(image, font->raster, caption, (256 - (int)strlen(caption) * 8 * 2) / 2, 120, 2, leaf);
    RtCharsetDestroy(font);
    return image;
}

// The place icons: four 32 x 32 cells, white with the digits 1 to 4 in black.
static RwImage *MakePlaceIconImage(void)
{
    RtCharset *font;
    RwImage *image = ImageWithFont(128, 32, &font);
    if (!image)
        return nullptr;
    for (int y = 0; y < image->height; y++)
        memset(image->cpPixels + (size_t)y * image->stride, 255, (size_t)image->width * 4);
    RwRGBA black = {0, 0, 0, 255};
    const char *digits[4] = {"1", "2", "3", "4"};
    for (int cell = 0; cell < 4; cell++)
        StampText(image, font->raster, digits[cell], cell * 32 + 4, 4, 3, black);
    RtCharsetDestroy(font);
    return image;
}

// The head-up display's texture, one solid colour a region (u, v in quarters):
// the panel's top, middle and bottom pieces (u 0-0.5, v 0-0.25, 0.25-0.5,
// 0.5-0.75), the place badge (u 0.5-1, v 0-0.5), the gauge's tick (u
// 0.5-0.75) and hub (u 0.75-1) at v 0.5-0.75, and its needle (v 0.75-1).
static const RwRGBA inGameRegionColours[4][4] = {
    {{40, 90, 150, 255}, {40, 90, 150, 255}, {230, 180, 40, 255}, {230, 180, 40, 255}},
    {{30, 70, 120, 255}, {30, 70, 120, 255}, {230, 180, 40, 255}, {230, 180, 40, 255}},
    {{20, 50, 100, 255}, {20, 50, 100, 255}, {250, 250, 250, 255}, {200, 40, 40, 255}},
    {{255, 90, 20, 255}, {255, 90, 20, 255}, {255, 90, 20, 255}, {255, 90, 20, 255}},
};

static RwImage *MakeInGameImage(void)
{
    RwImage *image = SampleNewImage(64, 64, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            memcpy(image->cpPixels + (size_t)y * image->stride + x * 4, &inGameRegionColours[y / 16][x / 16], 4);
    return image;
}

// The course textures have colours of their own; the others two of their name's.
// The road and the grass are dark, as the ground under the multiplayer texts
// (the split screens' places and laps, the standings over the course behind
// the challenge page) must be: those texts come in the players' own white,
// red, green and blue, and white, red and green read on a dark ground only.
struct SampleTextureStyle {
    const char *name;
    RwUInt8 colours[2][3];
};
static const SampleTextureStyle sampleTextureStyles[] = {
    {"road", {{58, 58, 64}, {48, 48, 54}}},       {"verge", {{44, 96, 35}, {36, 80, 29}}},
    {"wall", {{170, 90, 60}, {140, 70, 50}}},     {"skydome", {{130, 180, 235}, {150, 195, 240}}},
    {"prop", {{150, 110, 60}, {125, 90, 50}}},    {"gantry", {{230, 210, 60}, {40, 40, 40}}},
    // the skies of the times of day
    {"midnight", {{20, 24, 60}, {30, 34, 80}}},   {"dawn", {{235, 170, 150}, {245, 190, 160}}},
    {"Midday", {{110, 170, 240}, {130, 185, 245}}}, {"afternoon", {{140, 185, 235}, {160, 200, 240}}},
    {"evening", {{150, 100, 120}, {170, 115, 130}}}, {"AfternoonGrass_04", {{150, 200, 225}, {170, 210, 230}}},
    {"afternoon1", {{145, 190, 240}, {165, 205, 245}}}, {"sky", {{90, 120, 170}, {105, 135, 180}}},
};

// A shadow: a round blob fading out towards the edge, in the colour and in
// its mask alike. The game tints it with the course's shadow colour and takes
// its alpha from the green, so it is most opaque in the middle. A kart lays
// its shadows with the texture's point (0.5, 0.7) under it, an ant (0.5, 0.5).
static RwImage *MakeShadowImage(float vCentre)
{
    float radius = 32.0f * (1.0f - vCentre) - 0.5f;
    if (radius > 15.5f)
        radius = 15.5f;
    RwImage *image = SampleNewImage(32, 32, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
            float dx = (x - 15.5f) / 15.5f, dy = (y + 0.5f - 32.0f * vCentre) / radius, d = dx * dx + dy * dy;
            RwUInt8 level = (RwUInt8)(d >= 1.0f ? 0 : (1.0f - d) * 200.0f);
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    return image;
}

// The glow and marker texture "power": two rows of eight 16-pixel cells, each
// cell its own grey (255 - 12 x cell, row by row) so that a picture tells
// which cell was drawn; its mask "power_A" a soft disc in every cell.
static RwImage *MakePowerImage(int mask)
{
    RwImage *image = SampleNewImage(128, 32, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 128; x++) {
            RwUInt8 *p = image->cpPixels + (size_t)y * image->stride + x * 4;
            int cell = (y / 16) * 8 + x / 16;
            float dx = (x % 16 - 7.5f) / 8.0f, dy = (y % 16 - 7.5f) / 8.0f, d = dx * dx + dy * dy;
            float disc = d >= 1.0f ? 0.0f : (d < 0.5f ? 1.0f : (1.0f - d) * 2.0f);
            RwUInt8 level = mask ? (RwUInt8)(disc * 255.0f) : (RwUInt8)(255 - 12 * cell);
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    return image;
}

// 1 when the dictionary build keys the texture's black clear: a cut-out
// (a twig, a grass plane) whose mask line the build names.
static int KeyedName(const char *name)
{
    size_t length = strlen(name);
    for (const KeyedTexturePair &pair : KeyedTexturePairs)
        if (strlen(pair.name) == length + 2 && strncmp(pair.name, name, length) == 0)
            return 1;
    return 0;
}

// The path's mud ripple (the cell u 0..0.25, v 0.125..0.25 of "effects0"):
// the ripple is drawn at most a quarter opaque and grows from a tenth of a
// unit to three quarters while it fades out over a second, so its picture
// fills the cell with two bold bright rings (an outer one reaching the cell's
// edge, an inner one half-way in) over black, which darkens the mud between
// them: the rings stand out by the light they add and the dark they leave.
// The distance is in the cell's half height (1 at the inscribed circle).
static RwUInt8 RippleTexel(float distance)
{
    static const float rings[2][2] = {{0.2f, 0.38f}, {0.62f, 0.96f}};
    float level = 0.0f;
    for (const auto &ring : rings) {
        // a soft edge of a texel (an eighth of the half height) each side
        float inside = fminf(distance - ring[0], ring[1] - distance) * 8.0f + 0.5f;
        level = fmaxf(level, fminf(fmaxf(inside, 0.0f), 1.0f));
    }
    return (RwUInt8)(level * 255.0f);
}

// "effects0": the particles' and flares' cells as discs, index 255 inside, a
// soft edge of two texels, 0 outside: one disc in every quarter-by-eighth cell
// but the ripple's (rings, above), and one large disc over u 0.5..1, v
// 0.25..0.5 (the sparks' cell).
static RwUInt8 EffectsDiscTexel(int x, int y, int width, int height)
{
    float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
    float cellW = 0.25f, cellH = 0.125f;
    float left = floorf(u / cellW) * cellW, top = floorf(v / cellH) * cellH;
    if (u >= 0.5f && v >= 0.25f && v < 0.5f)
        left = 0.5f, top = 0.25f, cellW = 0.5f, cellH = 0.25f;
    float cx = (left + cellW / 2) * width, cy = (top + cellH / 2) * height;
    float radius = (cellH * height) / 2 - 1.0f;   // the cell's height is its shorter side
    float dx = ((x + 0.5f) - cx) * (cellH * height) / (cellW * width), dy = (y + 0.5f) - cy;
    if (u < 0.25f && v >= 0.125f && v < 0.25f)
        return RippleTexel(sqrtf(dx * dx + dy * dy) / (radius + 1.0f));
    float inside = (radius - sqrtf(dx * dx + dy * dy)) / 2.0f;   // 1 two texels inside the rim
    return (RwUInt8)(inside >= 1.0f ? 255 : inside <= 0.0f ? 0 : inside * 255.0f);
}

// A texture: a checker in two colours of its name, of whole cells on every
// side so that it tiles without a seam (roads, walls, the sky dome repeat
// theirs); a keyed cut-out has a black border the colour key clears. A mask:
// a grey ramp from left to right. The palettised "effects0" uses a grey ramp
// palette.
static RwImage *MakeSampleImage(const char *folder, const char *name)
{
    if (const char *caption = LogoCaption(name))
        return MakeLogoImage(caption);
    if (strcmp(name, "1to4") == 0)
        return MakePlaceIconImage();
    if (RwImage *image = MakePanelImage(name))
        return image;
    if (RwImage *image = MakePortraitImage(name))
        return image;
    if (strcmp(name, "digits") == 0)
        return SampleDigitsImage();
    if (RwImage *image = SampleMapImage(name))
        return image;
    if (RwImage *image = SampleEndGameImage(name))
        return image;
    if (strcmp(name, "power") == 0 || strcmp(name, "power_A") == 0)
        return MakePowerImage(name[5] == '_');
    if (strcmp(name, "ingame") == 0)
        return MakeInGameImage();
    if (strcmp(name, "crowdants4bit") == 0)
        return SampleCrowdImage();
    if (strcmp(name, "gnathalo_A") == 0)
        return MakeShadowImage(0.5f);   // the marker halo's mask: a soft disc
    if (strncmp(name, "shadow", 6) == 0 || strncmp(name, "c_shad", 6) == 0)
        return MakeShadowImage(strstr(folder, "/vehicles/") ? 0.7f : 0.5f);
    int width, height;
    ImageSize(name, &width, &height);
    size_t length = strlen(name);
    int mask = length > 2 && strcmp(name + length - 2, "_A") == 0;
    int palettised = strcmp(name, "effects0") == 0;
    RwImage *image = SampleNewImage(width, height, palettised ? 8 : 32);
    if (!image)
        return nullptr;
    RwUInt8 colours[2][3];
    NameColours(name, colours);
    for (const SampleTextureStyle &style : sampleTextureStyles)
        if (strcmp(name, style.name) == 0)
            memcpy(colours, style.colours, sizeof(colours));
    // a course's shadow: a soft round blob, brightest in the middle, so that
    // its tint (which takes the alpha from the green) leaves it most opaque there
    int shadow = strncmp(name, "Shadow", 6) == 0;
    int keyed = KeyedName(name);
    if (palettised)
        for (int i = 0; i < 256; i++)
            image->palette[i] = {(RwUInt8)i, (RwUInt8)i, (RwUInt8)i, 255};
    for (int y = 0; y < height; y++) {
        RwUInt8 *row = image->cpPixels + (size_t)y * image->stride;
        for (int x = 0; x < width; x++) {
            int border = keyed && (x == 0 || y == 0 || x == width - 1 || y == height - 1);
            if (palettised && strcmp(name, "effects0") == 0) {
                row[x] = EffectsDiscTexel(x, y, width, height);
                continue;
            }
            if (palettised) {
                row[x] = (RwUInt8)((x * 255) / (width - 1));
                continue;
            }
            RwUInt8 *p = row + x * 4;
            if (mask) {
                p[0] = p[1] = p[2] = (RwUInt8)((x * 255) / (width - 1));
            } else if (shadow) {
                float dx = (x - (width - 1) * 0.5f) / (width * 0.5f), dy = (y - (height - 1) * 0.5f) / (height * 0.5f);
                float d = 1.0f - (dx * dx + dy * dy);
                p[0] = p[1] = p[2] = (RwUInt8)(d > 0.0f ? d * 255.0f : 0.0f);
            } else if (border) {
                p[0] = p[1] = p[2] = 0;
            } else {
                const RwUInt8 *c = colours[((x / 4) + (y / 4)) & 1];
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
            p[3] = 255;
        }
    }
    return image;
}

// Writes the image of a list line: palettised and mask images and names of
// odd length as BMP, the others as PNG.
static int WriteSampleImage(const char *root, const char *folder, const char *name)
{
    RwImage *image = MakeSampleImage(folder, name);
    if (!image)
        return 0;
    int bmp = image->depth == 8 || strlen(name) % 2 == 1 || strstr(name, "_A");
    char path[SAMPLE_PATH_BYTES], file[SAMPLE_PATH_BYTES];
    snprintf(file, sizeof(file), "%s.%s", name, bmp ? "bmp" : "png");
    if (!PlatPathJoin(path, sizeof(path), root, folder) || !PlatPathJoin(path, sizeof(path), path, file)) {
        RwImageDestroy(image);
        return 0;
    }
    SampleMakeFolders(path);
    int ok = (bmp ? RtBMPImageWrite(image, path) : RtPNGImageWrite(image, path)) != nullptr;
    RwImageDestroy(image);
    if (!ok)
        fprintf(stderr, "sampledata: cannot write %s\n", path);
    return ok;
}

static int WriteSampleList(const char *root, const SampleTextureList *list);

int SampleWriteTextureList(const char *root, const char *list, const char *folder, const char *lines)
{
    SampleTextureList entry = {list, folder, lines};
    return WriteSampleList(root, &entry);
}

static int WriteSampleList(const char *root, const SampleTextureList *list)
{
    char path[SAMPLE_PATH_BYTES];
    if (!PlatPathJoin(path, sizeof(path), root, list->list))
        return 0;
    SampleMakeFolders(path);
    FILE *file = fopen(path, "wb");
    if (!file)
        return 0;
    size_t length = strlen(list->lines);
    int ok = fwrite(list->lines, 1, length, file) == length;
    ok = fclose(file) == 0 && ok;
    // an image for each line up to the end mark
    for (const char *line = list->lines; ok && *line && *line != '#';) {
        const char *end = strstr(line, "\r\n");
        char name[64];
        snprintf(name, sizeof(name), "%.*s", (int)(end - line), line);
        ok = WriteSampleImage(root, list->folder, name);
        line = end + 2;
    }
    return ok;
}

int SampleWriteTextureLists(const char *root)
{
    for (const SampleTextureList &list : sampleTextureLists)
        if (!WriteSampleList(root, &list))
            return 0;
    return 1;
}
