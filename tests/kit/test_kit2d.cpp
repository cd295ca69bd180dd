// The 2D text toolkit: fonts made, written and read back; fonts refused for
// every fault of their numbers or bytes; string widths; text shown as quads
// over the bound camera with the states put back; the device's clip path and
// the transform stack.
#include <gtest/gtest.h>

#include "glrender_fixture.h"
#include "stream_helpers.h"
#include "testutil.h"

#include "kit.h"
#include "kitbackend.h"

#include <string.h>
#include <string>
#include <vector>

namespace {

// A white atlas of width x height whose coverage at (x, y) is x * 16 + y.
RwImage *Atlas(int width, int height, int depth = 8)
{
    RwImage *image = RwImageCreate(width, height, depth);
    if (!image || !RwImageAllocatePixels(image))
        return nullptr;
    // Palette entry i is white with alpha i, so at depth 8 the stored index is itself the
    // coverage, and both depths describe the same picture.
    if (depth == 8)
        for (int i = 0; i < 256; i++)
            image->palette[i] = {255, 255, 255, (RwUInt8)i};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // For the 16 x 10 atlas used here the largest value is 15 * 16 + 9 = 249, so nothing
            // wraps in the byte and no two texels share a value. A misplaced row or column
            // therefore shows up as a wrong alpha.
            RwUInt8 coverage = (RwUInt8)(x * 16 + y);
            if (depth == 8)
                image->cpPixels[y * image->stride + x] = coverage;
            else {
                RwUInt8 *p = image->cpPixels + y * image->stride + x * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = coverage;
            }
        }
    return image;
}

// 'A' 4 wide, 'B' 6 wide with a bearing of 1, an e acute; cell 10, baseline 8, gap 2.
struct FontParts {
    Rt2dFontMetrics metrics = {rt2dFONTVERSION, 3, 10, 8, 2};
    // The order is code, atlas x and y, width, height, bearing, rise above the baseline, advance.
    // 'B' is 10 high with a rise of 8, so it hangs 2 below the baseline. The rectangles just fit
    // the 16 x 10 atlas, which lets the refusal cases push one out by changing a single number.
    Rt2dGlyph glyphs[3] = {{'A', 0, 0, 4, 8, 0, 8, 5}, {'B', 4, 0, 6, 10, 1, 8, 7}, {0xE9, 10, 2, 4, 6, 0, 6, 5}};
    Rt2dFont *Make(int depth = 8) { return Rt2dFontCreate(&metrics, glyphs, Atlas(16, 10, depth)); }
};

} // namespace

TEST(Kit2DFont, WrittenFontsReadBackWithTheirGlyphsCoverageAndColours)
{
    // Both depths must give the same result, because the raster is checked as four bytes a pixel
    // whichever atlas it came from.
    for (int depth : {8, 32}) {
        FontParts parts;
        Rt2dFont *font = parts.Make(depth);
        ASSERT_NE(font, nullptr) << depth;
        Bytes bytes = WriteBytes([&](RwStream *s) { return Rt2dFontStreamWrite(font, s) != nullptr; });
        // The first font is gone before the bytes are read, so what is compared below can come
        // from the stream alone.
        Rt2dFontDestroy(font);
        ASSERT_FALSE(bytes.empty());
        Rt2dFont *again = ReadChunk<Rt2dFont>(bytes, rwID_2DFONT, Rt2dFontStreamRead);
        ASSERT_NE(again, nullptr) << depth;
        // Whole structures are compared, so a field that is added but not written and read back
        // fails here.
        EXPECT_EQ(memcmp(&again->metrics, &parts.metrics, sizeof(parts.metrics)), 0);
        EXPECT_EQ(memcmp(again->glyphs, parts.glyphs, sizeof(parts.glyphs)), 0);
        // The table goes from a character code to a place in the glyph array, with -1 for a code
        // the font lacks: 'B' is the second glyph, hence 1.
        EXPECT_EQ(again->glyphOfCode['B'], 1);
        EXPECT_EQ(again->glyphOfCode[0xE9], 2);
        EXPECT_EQ(again->glyphOfCode['C'], -1);
        // The gap is held as a fraction of the cell height: 2 pixels of 10 give 0.2.
        EXPECT_FLOAT_EQ(again->intergap, 0.2f);
        // white, with the coverage as alpha
        const RwUInt8 *p = again->raster->cpuPixels + 3 * again->raster->stride + 5 * 4;
        EXPECT_EQ(p[0], 255);
        // Texel (5, 3) was made with coverage 5 * 16 + 3 = 83.
        EXPECT_EQ(p[3], 5 * 16 + 3);
        Rt2dFontDestroy(again);
        // the atlas's own colours are kept: a dark rim's texel stays dark
        RwImage *atlas = Atlas(16, 10, depth);
        ASSERT_NE(atlas, nullptr);
        // The alpha stays 3, the coverage that texel already had, so the colour is the one thing
        // that changes. Index 3 occurs at (0, 3) and nowhere else in the atlas.
        const RwRGBA rim = {10, 20, 30, 3};   // texel (0, 3), palette entry 3
        if (depth == 8)
            atlas->palette[3] = rim;
        else
            memcpy(atlas->cpPixels + 3 * atlas->stride, &rim, 4);
        Rt2dFont *dark = Rt2dFontCreate(&parts.metrics, parts.glyphs, atlas);
        ASSERT_NE(dark, nullptr);
        EXPECT_EQ(memcmp(dark->raster->cpuPixels + 3 * dark->raster->stride, &rim, 4), 0) << depth;
        Rt2dFontDestroy(dark);
    }
}

TEST(Kit2DFont, FaultyNumbersAreRefusedWithALine)
{
    // Each row breaks one number and leaves the rest good, so the refusal can be pinned to it.
    // Among the rectangles, x 13 with width 4 ends at 17 of 16 columns, and y 2 with height 9 ends
    // at 11 of 10 rows. The last two rows leave the parts alone and spoil the atlas instead.
    const struct {
        // A piece of the expected error text, not the whole message.
        const char *why;
        void (*spoil)(FontParts &);
        int atlasWidth, atlasHeight, depth;
    } cases[] = {
        {"unknown version", [](FontParts &p) { p.metrics.version = 2; }, 16, 10, 8},
        {"glyph count", [](FontParts &p) { p.metrics.glyphCount = 0; }, 16, 10, 8},
        {"glyph count", [](FontParts &p) { p.metrics.glyphCount = 257; }, 16, 10, 8},
        {"metrics", [](FontParts &p) { p.metrics.cellHeight = 0; }, 16, 10, 8},
        {"metrics", [](FontParts &p) { p.metrics.baseline = 11; }, 16, 10, 8},
        {"metrics", [](FontParts &p) { p.metrics.spacing = 5000; }, 16, 10, 8},
        {"code", [](FontParts &p) { p.glyphs[1].code = 'A'; }, 16, 10, 8},
        {"code", [](FontParts &p) { p.glyphs[1].code = 256; }, 16, 10, 8},
        {"code", [](FontParts &p) { p.glyphs[1].code = -1; }, 16, 10, 8},
        {"rectangle", [](FontParts &p) { p.glyphs[2].x = 13; }, 16, 10, 8},
        {"rectangle", [](FontParts &p) { p.glyphs[2].height = 9; }, 16, 10, 8},
        {"rectangle", [](FontParts &p) { p.glyphs[0].x = -1; }, 16, 10, 8},
        {"rectangle", [](FontParts &p) { p.glyphs[0].width = 0x7FFFFFFF; }, 16, 10, 8},
        {"glyph metrics", [](FontParts &p) { p.glyphs[0].advance = -5000; }, 16, 10, 8},
        {"too large", [](FontParts &) {}, rwIMAGEMAXSIDE + 1, 10, 8},
        {"depth", [](FontParts &) {}, 16, 10, 24},
    };
    for (const auto &c : cases) {
        // Fresh parts for each case keep one fault from leaking into the next.
        FontParts parts;
        c.spoil(parts);
        // Without this, a message left by the case before could satisfy the search below.
        RwStreamClearError();
        RwStreamSetErrorEcho(FALSE);
        RwImage *atlas = RwImageCreate(c.atlasWidth, c.atlasHeight, c.depth);
        // The oversized and the 24-bit image must themselves be creatable, so that the refusal
        // comes from the font and not from the image.
        ASSERT_TRUE(atlas && RwImageAllocatePixels(atlas));
        EXPECT_EQ(Rt2dFontCreate(&parts.metrics, parts.glyphs, atlas), nullptr) << c.why;
        EXPECT_NE(std::string(RwStreamGetLastError()).find(c.why), std::string::npos)
            << c.why << ": " << RwStreamGetLastError();
        RwStreamSetErrorEcho(TRUE);
    }
}

TEST(Kit2DFont, CutOrSpoiledFilesAreRefusedCleanly)
{
    FontParts parts;
    Rt2dFont *font = parts.Make();
    Bytes bytes = WriteBytes([&](RwStream *s) { return Rt2dFontStreamWrite(font, s) != nullptr; });
    Rt2dFontDestroy(font);
    ASSERT_FALSE(bytes.empty());
    RwStreamSetErrorEcho(FALSE);
    // Tries the empty file and each length up to one byte short of the whole, so a cut inside a
    // header, a glyph or the atlas is met in turn.
    for (size_t cut = 0; cut < bytes.size(); cut++) {
        Bytes shorter(bytes.begin(), bytes.begin() + (long)cut);
        EXPECT_EQ(ReadChunk<Rt2dFont>(shorter, rwID_2DFONT, Rt2dFontStreamRead), nullptr) << cut;
    }
    // the glyph count (after the two headers and the version) claiming more than the Struct holds
    Bytes more = bytes;
    // 200 lies below the 257 that is refused as a count in itself, so here it is the size of the
    // data that has to give it away.
    uint32_t count = 200;
    memcpy(more.data() + 24 + 4, &count, 4);
    EXPECT_EQ(ReadChunk<Rt2dFont>(more, rwID_2DFONT, Rt2dFontStreamRead), nullptr);
    RwStreamSetErrorEcho(TRUE);
}

TEST(Kit2DFont, StringWidthsCountKnownGlyphsAndGaps)
{
    FontParts parts;
    Rt2dFont *font = parts.Make();
    ASSERT_NE(font, nullptr);
    // "AB" is 5 + 2 + 7 = 14: the gap stands between glyphs and not after the last. "A?B" is also
    // 14, since an unknown code adds neither an advance nor a second gap.
    const struct {
        const char *text;
        float pixels;   // at the cell height of 10
    } cases[] = {
        {"", 0.0f}, {"A", 5.0f}, {"AB", 5.0f + 2.0f + 7.0f}, {"A?B", 14.0f}, {"\xE9\xE9", 12.0f}, {"??", 0.0f},
    };
    // Widths scale with the height asked for: "AB" at 0.5 is 14 / 10 * 0.5 = 0.7.
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(Rt2dFontGetStringWidth(font, c.text, 0.5f), c.pixels / 10.0f * 0.5f) << c.text;
    ASSERT_NE(Rt2dFontSetIntergapSpacing(font, 0.0f), nullptr);
    // With the gap at zero the advances remain: (5 + 7) / 10 = 1.2.
    EXPECT_FLOAT_EQ(Rt2dFontGetStringWidth(font, "AB", 1.0f), 1.2f);
    EXPECT_EQ(Rt2dFontSetIntergapSpacing(font, 5.0f), nullptr);
    EXPECT_EQ(Rt2dFontGetStringWidth(font, "AB", 0.0f), 0.0f);
    EXPECT_EQ(Rt2dFontGetStringWidth(nullptr, "AB", 1.0f), 0.0f);
    Rt2dFontDestroy(font);
}

TEST(Kit2DFont, FontsAreReadFromTheFontFolder)
{
    FontParts parts;
    Rt2dFont *font = parts.Make();
    Bytes bytes = WriteBytes([&](RwStream *s) { return Rt2dFontStreamWrite(font, s) != nullptr; });
    Rt2dFontDestroy(font);
    std::string folder = MakeScratchFolder("fonts");
    std::string path = folder + "/face.fnt";
    // Binary mode matters: a text-mode write on Windows would expand newline bytes and corrupt the
    // font.
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    ASSERT_TRUE(Rt2dFontSetPath(folder.c_str()));   // the separator is added
    // The name is given bare; the reader puts the folder before it and ".fnt" after it.
    font = Rt2dFontRead("face");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->metrics.glyphCount, 3);
    Rt2dFontDestroy(font);
    RwStreamSetErrorEcho(FALSE);
    EXPECT_EQ(Rt2dFontRead("missing"), nullptr);
    EXPECT_NE(std::string(RwStreamGetLastError()).find("missing.fnt: cannot open"), std::string::npos);
    RwStreamSetErrorEcho(TRUE);
    EXPECT_FALSE(Rt2dFontSetPath(std::string(300, 'x').c_str()));
}

namespace {

// What the 2D draw hook saw. The call count and the vertices add up over a test, while the indices
// and states are those of the latest call.
struct Recorded2D {
    int calls;
    std::vector<RwIm2DVertex> vertices;
    std::vector<RwUInt16> indices;
    KitRenderStates states;
};
// A global, because the hook is a plain function whose arguments carry no pointer to the fixture.
Recorded2D recorded;

int Record(RwInt32, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *indices, RwInt32 numIndices)
{
    recorded.calls++;
    recorded.vertices.insert(recorded.vertices.end(), vertices, vertices + numVertices);
    recorded.indices.assign(indices, indices + numIndices);
    // The states are copied during the draw, since the text code puts the old ones back before the
    // test could look.
    recorded.states = *KitRenderStatesCurrent();
    return 1;
}

struct Kit2DShow : ::testing::Test {
    KitBackend backend;
    RwCamera *camera = nullptr;
    Rt2dBrush *brush = nullptr;
    Rt2dFont *font = nullptr;
    void SetUp() override
    {
        KitRenderStatesReset();
        // Starts from the null backend and replaces its 2D draw. The copy is a fixture member
        // because the selected backend is passed by address and has to outlive SetUp.
        backend = KitNullBackend;
        backend.im2d = Record;
        KitBackendSelect(&backend);
        recorded = Recorded2D();
        camera = RwCameraCreate();
        RwCameraSetRaster(camera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
        // Opened without a camera, so the tests can first check what is refused until one is set.
        Rt2dOpen(nullptr);
        brush = Rt2dBrushCreate();
        FontParts parts;
        font = parts.Make();
    }
    void TearDown() override
    {
        Rt2dFontDestroy(font);
        Rt2dBrushDestroy(brush);
        Rt2dClose();
        KitBackendSelect(nullptr);
        // The raster is fetched through the camera, so it has to go first.
        RwRasterDestroy(RwCameraGetRaster(camera));
        RwCameraDestroy(camera);
    }
};

} // namespace

TEST_F(Kit2DShow, TheClipPathIsTheLayerAndTheStackBalances)
{
    Rt2dPath *path = Rt2dPathCreate();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Rt2dDeviceGetClippath(path), nullptr);   // no camera yet
    ASSERT_TRUE(Rt2dDeviceSetCamera(camera));
    ASSERT_EQ(Rt2dDeviceGetClippath(path), path);
    Rt2dBBox box;
    ASSERT_EQ(Rt2dPathGetBBox(path, &box), path);
    EXPECT_FLOAT_EQ(box.x, 0.0f);
    EXPECT_FLOAT_EQ(box.y, 0.0f);
    // The layer is one unit high and as wide as the raster's aspect: 640 / 480, about 1.333.
    EXPECT_FLOAT_EQ(box.w, 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(box.h, 1.0f);
    Rt2dPathDestroy(path);

    EXPECT_FALSE(Rt2dDeviceSetLayerDepth(0.0f));
    EXPECT_TRUE(Rt2dDeviceSetLayerDepth(0.5f));
    EXPECT_FLOAT_EQ(Rt2dDeviceGetLayerDepth(), 0.5f);
    EXPECT_FALSE(Rt2dCTMPop());
    for (int i = 0; i < rt2dCTMDEPTH; i++)
        EXPECT_TRUE(Rt2dCTMPush());
    // The push past the limit must fail without counting; otherwise the same number of pops below
    // would not bring the depth back to 0.
    EXPECT_FALSE(Rt2dCTMPush());
    for (int i = 0; i < rt2dCTMDEPTH; i++)
        EXPECT_TRUE(Rt2dCTMPop());
    EXPECT_EQ(Rt2dCTMDepth(), 0);
}

TEST_F(Kit2DShow, GlyphsStandOnTheBaselineInTheBrushColourWithCullingOff)
{
    RwV2d middle = {0.5f, 0.5f};
    EXPECT_EQ(Rt2dFontShow(font, "AB", 0.1f, &middle, brush), nullptr);   // no camera
    ASSERT_TRUE(Rt2dDeviceSetCamera(camera));
    RwRGBA red = {200, 10, 20, 128};
    ASSERT_NE(Rt2dBrushSetRGBA(brush, &red, &red, &red, &red), nullptr);
    // These three are set to the opposite of what text is drawn with, so the final comparison
    // proves a real restoration and not states that happened to match.
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    // Copied by value, because the pointer leads to the live states.
    const KitRenderStates before = *KitRenderStatesCurrent();

    // cell 10 at height 0.1 of 480 lines: 4.8 screen pixels an atlas pixel
    RwV2d anchor = {0.5f, 0.25f};
    ASSERT_EQ(Rt2dFontShow(font, "A?B", 0.1f, &anchor, brush), font);
    ASSERT_EQ(recorded.calls, 1);
    ASSERT_EQ(recorded.vertices.size(), 8u);   // the unknown '?' draws nothing
    ASSERT_EQ(recorded.indices.size(), 12u);
    // The layer's y runs upwards and the screen's downwards: the anchor (0.5, 0.25) lands at x 0.5
    // * 480 = 240 and y 480 - 0.25 * 480 = 360.
    const float s = 4.8f, left = 240.0f, baseline = 360.0f;
    // Four vertices a glyph, the first at the top left and the fourth at the bottom right.
    const RwIm2DVertex *a = &recorded.vertices[0], *b = &recorded.vertices[4];
    EXPECT_FLOAT_EQ(a[0].x, left);
    EXPECT_FLOAT_EQ(a[0].y, baseline - 8 * s);
    EXPECT_FLOAT_EQ(a[3].x, left + 4 * s);
    EXPECT_FLOAT_EQ(a[3].y, baseline);
    EXPECT_FLOAT_EQ(b[0].x, left + (5 + 2 + 1) * s);   // advance, gap, bearing
    // 'B' starts 8 above the baseline and is 10 high, so it ends 2 atlas pixels, 9.6 on screen,
    // below it.
    EXPECT_FLOAT_EQ(b[3].y, baseline - 8 * s + 10 * s);
    EXPECT_FLOAT_EQ(b[0].u, 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(b[3].v, 1.0f);
    // Packed as alpha, red, green, blue: 128, 200, 10, 20 become 80, C8, 0A, 14.
    for (const RwIm2DVertex &v : recorded.vertices)
        EXPECT_EQ(v.emissiveColor, 0x80C80A14u);
    EXPECT_EQ(recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(recorded.states.fogEnable, 0);
    EXPECT_EQ(recorded.states.zTest, 0);
    EXPECT_EQ(recorded.states.textureRaster, font->raster);
    EXPECT_EQ(memcmp(KitRenderStatesCurrent(), &before, sizeof(before)), 0);
}

TEST_F(Kit2DShow, LongTextsGoInSeveralBatchesAndCornerColoursBlend)
{
    ASSERT_TRUE(Rt2dDeviceSetCamera(camera));
    RwRGBA black = {0, 0, 0, 255}, white = {255, 255, 255, 255};
    Rt2dBrushSetRGBA(brush, &black, &white, &black, &white);   // left to right
    // 150 glyphs in three calls fit a batch of 50 to 74 glyphs; a batch size outside that range
    // changes the count expected below.
    std::string text(150, 'A');
    RwV2d anchor = {0.0f, 0.5f};
    ASSERT_EQ(Rt2dFontShow(font, text.c_str(), 0.01f, &anchor, brush), font);
    EXPECT_EQ(recorded.calls, 3);
    ASSERT_EQ(recorded.vertices.size(), 600u);
    EXPECT_EQ(recorded.vertices.front().emissiveColor, 0xFF000000u);
    // Vertex 598 is the third of the last quad (149 * 4 + 2), on its left edge. The text is 150 *
    // 5 + 149 * 2 = 1048 wide and that glyph starts at 149 * 7 = 1043, so blue is 1043 / 1048 *
    // 255, rounded to 254.
    EXPECT_EQ(recorded.vertices[598].emissiveColor & 0xFFu, 254u);   // the last glyph starts at 1043 of 1048
}

// The glyph quads mix their triangles' windings: under the default cull-back
// state both halves of every glyph still reach the screen.
TEST_F(GLRender, TextGlyphsShowBothTrianglesUnderCullBack)
{
    RwImage *atlas = RwImageCreate(8, 8, 32);
    ASSERT_TRUE(atlas && RwImageAllocatePixels(atlas));
    memset(atlas->cpPixels, 255, (size_t)atlas->stride * 8);
    Rt2dFontMetrics metrics = {rt2dFONTVERSION, 1, 8, 8, 0};
    // The glyph fills its cell and advances by its full width with no gap, so two of them make one
    // solid bar from x 120 to 360 and y 240 to 360.
    Rt2dGlyph block = {'#', 0, 0, 8, 8, 0, 8, 8};
    Rt2dFont *font = Rt2dFontCreate(&metrics, &block, atlas);
    ASSERT_NE(font, nullptr);
    Rt2dBrush *brush = Rt2dBrushCreate();
    RwRGBA green = {0, 255, 0, 255};
    Rt2dBrushSetRGBA(brush, &green, &green, &green, &green);
    Rt2dOpen(camera);
    ClearAll(0, 0, 0);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    // 0.25 of 480 lines high (120 pixels a glyph), baseline at y 360, from x 120
    RwV2d anchor = {0.25f, 0.25f};
    ASSERT_EQ(Rt2dFontShow(font, "##", 0.25f, &anchor, brush), font);
    RwCameraEndUpdate(camera);
    Show();
    for (int glyph = 0; glyph < 2; glyph++) {
        int x0 = 120 + glyph * 120;
        // Within the 120-pixel square the two samples are (100, 10) and (20, 110). They lie on
        // opposite sides of whichever diagonal splits the quad, so a culled half leaves one of
        // them black.
        EXPECT_TRUE(PixelIs(Pixel(x0 + 100, 250), 0, 255, 0)) << glyph;   // above the diagonal
        EXPECT_TRUE(PixelIs(Pixel(x0 + 20, 350), 0, 255, 0)) << glyph;    // below it
    }
    // One sample 20 pixels left of the text and one 10 below the baseline must keep the clear
    // colour.
    EXPECT_TRUE(PixelIs(Pixel(100, 300), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(200, 370), 0, 0, 0));
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    Rt2dBrushDestroy(brush);
    Rt2dFontDestroy(font);
    Rt2dClose();
}
