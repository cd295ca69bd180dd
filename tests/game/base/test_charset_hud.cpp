// The character set's raster and quads (through a recording renderer), the
// developer overlay's lines.
#include <gtest/gtest.h>

#include "base/debughud.h"
#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "base/misc.h"
#include "base/racers.h"

#include "kit.h"
#include "kitbackend.h"
#include "plat.h"

#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A renderer that keeps every 2D call it is given.
struct RecordedCall {
    RwInt32 primType;
    // Room for 128 quads a call: 128 * 4 = 512 vertices and, below, 128 * 6 = 768 indices.
    RwIm2DVertex vertices[512];
    RwInt32 numVertices;
    RwUInt16 indices[768];
    RwInt32 numIndices;
    KitRenderStates states;
};
// Shared by all tests in this file. Only the first recordedCount entries are meaningful, and
// setting the count to 0 starts a new recording without clearing the old data.
RecordedCall recorded[64];
int recordedCount;

int RecOpen(void) { return 1; }
void RecClose(void) {}
void RecClear(RwCamera *, const RwRGBA *, RwInt32) {}
int RecBegin(RwCamera *) { return 1; }
void RecEnd(RwCamera *) {}
void RecShow(RwCamera *, RwUInt32) {}
int RecIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *indices,
            RwInt32 numIndices)
{
    // A call that does not fit is refused and not counted, so it shows up in a test as a missing
    // draw instead of overrunning the arrays.
    if (recordedCount >= 64 || numVertices > 512 || numIndices > 768)
        return 0;
    RecordedCall &call = recorded[recordedCount++];
    call.primType = primType;
    call.numVertices = numVertices;
    call.numIndices = numIndices;
    memcpy(call.vertices, vertices, sizeof(RwIm2DVertex) * numVertices);
    // A draw without indices leaves the entry's old index data in place; numIndices tells how much
    // of it counts.
    if (indices)
        memcpy(call.indices, indices, sizeof(RwUInt16) * numIndices);
    // The states are copied at the moment of the draw. RtCharsetPrint puts the caller's states
    // back before it returns, so a test could not see the ones used for drawing afterwards.
    call.states = *KitRenderStatesCurrent();
    return 1;
}
void RecRelease(RwRaster *) {}
int RecRead(RwUInt8 *, RwInt32, RwInt32) { return 0; }
RwInt32 RecMax(void) { return 1024; }

// The entries are positional and must follow the member order of KitBackend. Those for 3D drawing,
// cache release and raster reading are borrowed from the null backend, because these tests record
// 2D calls only.
const KitBackend recordingBackend = {
    "recording", RecOpen, RecClose, RecClear, RecBegin, RecEnd, RecShow, RecIm2D, RecRelease, RecRead, RecMax, KitNullBackend.draw3d, KitNullBackend.im3d,
    KitNullBackend.cacheRelease, KitNullBackend.rasterRead,
};

struct Recording : ::testing::Test {
    void SetUp() override
    {
        RwEngineInit();
        recordedCount = 0;
        KitBackendSelect(&recordingBackend);
    }
    void TearDown() override
    {
        // The null backend replaces the recording one before the engine ends, so later tests do
        // not start with the recorder selected.
        KitBackendSelect(&KitNullBackend);
        KitRenderStatesReset();   // the tests set states (and a raster) of their own
        RwEngineTerm();
    }
};

// The pixel of a character set's raster at cell-relative (x, y) of character code.
const RwUInt8 *CellPixel(const RtCharset *charset, int code, int x, int y)
{
    const RwRaster *r = charset->raster;
    // The raster is a sheet of 16 cells a row, each 8 by 8 pixels of 4 bytes. 'A' is 65, so its
    // cell is in row 4, column 1, and starts at pixel x 8, y 32. Rows are stepped by stride, which
    // may be larger than width * 4.
    return r->cpuPixels + ((code / 16) * 8 + y) * r->stride + ((code % 16) * 8 + x) * 4;
}

// Reads the glyphs straight from the raster's pixels, so nothing has to be drawn.
TEST_F(Recording, CharsetRasterHoldsGlyphsInTheSetsColours)
{
    RwRGBA fg = {200, 150, 100, 255}, bg = {1, 2, 3, 40};
    RtCharset *charset = RtCharsetCreate(&fg, &bg);
    ASSERT_NE(charset, nullptr);
    // 16 cells of 8 pixels across and 8 rows of 8 down give one cell for each code from 0 to 127.
    ASSERT_EQ(charset->raster->width, 128);
    ASSERT_EQ(charset->raster->height, 64);
    // every printable character but the blank has pixels; the blank and the
    // cells below 32 have none, and no glyph touches its cell's left column
    for (int code = 0; code < 128; code++) {
        int set = 0, leftColumn = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const RwUInt8 *p = CellPixel(charset, code, x, y);
                int on = memcmp(p, &fg, 4) == 0;
                // Each pixel must be exactly one of the two colours. They differ in all four
                // bytes, alpha included, so a mixed-up channel or a blended pixel fails here.
                ASSERT_TRUE(on || memcmp(p, &bg, 4) == 0) << code;
                set += on;
                if (x == 0)
                    leftColumn += on;
            }
        // The comparison works both ways: codes up to 32 must be empty and all above, 127
        // included, must have at least one pixel.
        EXPECT_EQ(set > 0, code > 32) << "character " << code;
        EXPECT_EQ(leftColumn, 0) << "character " << code;
    }
    // distinct glyphs for look-alikes the overlay prints
    const char *pairs[] = {"0O", "1l", "5S", ":;", ",."};
    for (const char *pair : pairs) {
        int differ = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                differ += memcmp(CellPixel(charset, pair[0], x, y), CellPixel(charset, pair[1], x, y), 4) != 0;
        EXPECT_GT(differ, 0) << pair;
    }
    RtCharsetDesc desc;
    ASSERT_EQ(RtCharsetGetDesc(charset, &desc), charset);
    EXPECT_EQ(desc.width, 8);
    EXPECT_EQ(desc.height, 8);
    // The description counts the codes 32 to 127 only, although the raster has 128 cells.
    EXPECT_EQ(desc.count, 96);
    RtCharsetDestroy(charset);
}

TEST_F(Recording, CharsetPrintDrawsOneQuadPerCharacterAndRestoresStates)
{
    RwRGBA fg = {255, 255, 255, 255}, bg = {0, 0, 0, 255};
    RtCharset *charset = RtCharsetCreate(&fg, &bg);
    ASSERT_NE(charset, nullptr);
    RwRaster *other = RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE);
    // Each state set here is the opposite of what printing needs, so the checks below prove both
    // that RtCharsetPrint changes it and that it puts it back.
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, other);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)0);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);

    // Code 1 ends the string to exercise the replacement by '?'.
    ASSERT_EQ(RtCharsetPrint(charset, "Ab\x01", 30, 4), charset);
    ASSERT_EQ(recordedCount, 1);
    const RecordedCall &call = recorded[0];
    EXPECT_EQ(call.primType, rwPRIMTYPETRILIST);
    // Three characters take 4 vertices and 6 indices each, all in a single call.
    ASSERT_EQ(call.numVertices, 12);
    ASSERT_EQ(call.numIndices, 18);
    EXPECT_EQ(call.states.textureRaster, charset->raster);
    EXPECT_EQ(call.states.filter, rwFILTERNEAREST);
    EXPECT_EQ(call.states.zTest, 0);
    EXPECT_EQ(call.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(call.states.vertexAlpha, 1);
    // character i covers x 30 + 8i .. 38 + 8i, y 4 .. 12, with its cell's texture coordinates;
    // a code outside 32-127 is drawn as '?'
    const int codes[3] = {'A', 'b', '?'};
    for (int i = 0; i < 3; i++) {
        const RwIm2DVertex *q = &call.vertices[i * 4];
        // The row is an integer division before it is scaled: for 'A', 65 / 16 is 4, so v is 0.5,
        // and the column 1 gives u = 0.0625. Dividing as floats would point v into the middle of
        // the cell.
        float u = (codes[i] % 16) / 16.0f, v = (codes[i] / 16) / 8.0f;
        // Vertex 0 is the quad's top left corner and vertex 3 its bottom right; checking these two
        // fixes position and size.
        EXPECT_FLOAT_EQ(q[0].x, 30.0f + 8 * i);
        EXPECT_FLOAT_EQ(q[0].y, 4.0f);
        EXPECT_FLOAT_EQ(q[3].x, 38.0f + 8 * i);
        EXPECT_FLOAT_EQ(q[3].y, 12.0f);
        EXPECT_FLOAT_EQ(q[0].u, u);
        EXPECT_FLOAT_EQ(q[0].v, v);
        EXPECT_FLOAT_EQ(q[3].u, u + 1.0f / 16);
        EXPECT_FLOAT_EQ(q[3].v, v + 1.0f / 8);
        EXPECT_FLOAT_EQ(q[0].z, RwIm2DGetNearScreenZ());
        EXPECT_EQ(q[0].emissiveColor, 0xFFFFFFFFu);
    }
    // the states are as the caller left them
    const KitRenderStates *after = KitRenderStatesCurrent();
    // The raster set by the caller must be back, not merely the character set's one removed; other
    // is therefore kept alive until the end of the test.
    EXPECT_EQ(after->textureRaster, other);
    EXPECT_EQ(after->zTest, 1);
    EXPECT_EQ(after->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(after->vertexAlpha, 0);
    EXPECT_EQ(after->filter, rwFILTERLINEAR);

    // a long string is drawn in batches, a line break starts a new row
    recordedCount = 0;
    char text[151];
    memset(text, 'x', 150);
    text[100] = '\n';
    text[150] = 0;
    RtCharsetPrint(charset, text, 0, 0);
    int quads = 0;
    // Quads are summed over all recorded calls, so the test does not depend on how many characters
    // go into one batch.
    for (int i = 0; i < recordedCount; i++)
        quads += recorded[i].numVertices / 4;
    // 150 characters less the line break, which draws no quad.
    EXPECT_EQ(quads, 149);
    const RwIm2DVertex *last = &recorded[recordedCount - 1].vertices[recorded[recordedCount - 1].numVertices - 4];
    // The break at index 100 leaves characters 101 to 149 for the second row. The last of these 49
    // is in column 48, so its quad starts at x 384, one row of 8 pixels down.
    EXPECT_FLOAT_EQ(last->x, 48.0f * 8);
    EXPECT_FLOAT_EQ(last->y, 8.0f);
    // A null string or a null character set is refused with null instead of being drawn.
    EXPECT_EQ(RtCharsetPrint(charset, nullptr, 0, 0), nullptr);
    EXPECT_EQ(RtCharsetPrint(nullptr, "x", 0, 0), nullptr);
    RtCharsetDestroy(charset);
    RwRasterDestroy(other);
}

struct DebugHud : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        // The watch values are globals that tests overwrite, so each test starts by zeroing them.
        for (float &value : DebugTuningValues)
            value = 0.0f;
    }
};

TEST_F(DebugHud, UnsetValuesShowZeroAtTheirPlaces)
{
    FramesPerSecond = 58;
    FrameTime = 50;
    DebugHudLine lines[DEBUG_HUD_LINES];
    // Five lines for position, mode, time, loop and frame rate, then 24 watch values.
    ASSERT_EQ(DebugHudFormat(lines), 29);
    struct Expected { int x, y; const char *text; };
    // The order matters as well as the text, since line i is compared with entry i. The watch
    // values run down three columns of six from y 20, then two columns of three from y 200.
    const Expected expected[] = {
        {30, 4, "Car Pos: 0.000,  0.000,  0.000"}, {400, 4, "MODE: 000"}, {510, 4, "TIME: 0.00000"},
        {510, 14, "LOOP: 50"}, {510, 24, "FPS : 58"},
        {30, 20, " 0: 0.00000"}, {30, 30, " 1: 0.00000"}, {30, 40, " 2: 0.00000"},
        {30, 50, " 3: 0.00000"}, {30, 60, " 4: 0.00000"}, {30, 70, " 5: 0.00000"},
        {200, 20, " 6: 0.00000"}, {200, 30, " 7: 0.00000"}, {200, 40, " 8: 0.00000"},
        {200, 50, " 9: 0.00000"}, {200, 60, "10: 0.00000"}, {200, 70, "11: 0.00000"},
        {370, 20, "12: 0.00000"}, {370, 30, "13: 0.00000"}, {370, 40, "14: 0.00000"},
        {370, 50, "15: 0.00000"}, {370, 60, "16: 0.00000"}, {370, 70, "17: 0.00000"},
        {30, 200, "18: 0.00000"}, {30, 210, "19: 0.00000"}, {30, 220, "20: 0.00000"},
        {450, 200, "21: 0.00000"}, {450, 210, "22: 0.00000"}, {450, 220, "23: 0.00000"},
    };
    for (int i = 0; i < 29; i++) {
        EXPECT_EQ(lines[i].x, expected[i].x) << i;
        EXPECT_EQ(lines[i].y, expected[i].y) << i;
        EXPECT_STREQ(lines[i].text, expected[i].text) << i;
    }
}

TEST_F(DebugHud, ShowsKartPoseClockAndWatchValues)
{
    RacersClearState();
    Vehicles[0].poseMatrix0.pos = {9.0f, 9.0f, 9.0f};
    Vehicles[0].poseMatrix1.pos = {12.5f, -3.25f, 1000.0f};
    // The two matrices hold different positions and currentSlot picks the second, so the 9.0
    // values would show up if the overlay read the wrong one.
    Vehicles[0].currentSlot = 1;
    ClockSeconds = 12.25f;
    DebugTuningValues[7] = -1.5f;
    // Values are shown with five decimals: this one rounds to 123.45679, and 0.000004 below rounds
    // to 0.00000.
    DebugTuningValues[12] = 123.456789f;
    DebugTuningValues[23] = 0.000004f;
    DebugHudLine lines[DEBUG_HUD_LINES];
    DebugHudFormat(lines);
    EXPECT_STREQ(lines[0].text, "Car Pos: 12.500,  -3.250,  1000.000");
    EXPECT_STREQ(lines[2].text, "TIME: 12.25000");
    EXPECT_STREQ(lines[5 + 7].text, " 7: -1.50000");
    EXPECT_STREQ(lines[5 + 12].text, "12: 123.45679");
    EXPECT_STREQ(lines[5 + 23].text, "23: 0.00000");
    // The pose is cleared again because the test of unset values expects the car at 0, 0, 0.
    RacersClearState();
}

TEST_F(DebugHud, DrawPrintsEveryLineWithTheDebugCharset)
{
    // This fixture starts no engine, so the test starts it and selects the recorder itself, and
    // has to undo both at its end.
    RwEngineInit();
    recordedCount = 0;
    KitBackendSelect(&recordingBackend);
    RwRGBA fg = {200, 200, 200, 255}, bg = {0, 0, 0, 255};
    DebugCharset = RtCharsetCreate(&fg, &bg);
    ASSERT_NE(DebugCharset, nullptr);
    DrawDebugHud(nullptr);
    // Each line is short enough for one batch, so there is one recorded call a line.
    ASSERT_EQ(recordedCount, 29);
    DebugHudLine lines[DEBUG_HUD_LINES];
    // The lines are formatted again to learn what was expected; nothing they show has changed
    // since the drawing.
    DebugHudFormat(lines);
    for (int i = 0; i < 29; i++) {
        // Blanks are drawn as quads too, so the full string length counts.
        EXPECT_EQ(recorded[i].numVertices, 4 * (int)strlen(lines[i].text)) << i;
        EXPECT_FLOAT_EQ(recorded[i].vertices[0].x, (float)lines[i].x) << i;
        EXPECT_FLOAT_EQ(recorded[i].vertices[0].y, (float)lines[i].y) << i;
        EXPECT_EQ(recorded[i].states.textureRaster, DebugCharset->raster);
    }
    RtCharsetDestroy(DebugCharset);
    // DrawDebugHud takes a null DebugCharset as nothing to print with, so the pointer must not be
    // left on the destroyed set.
    DebugCharset = nullptr;
    recordedCount = 0;
    DrawDebugHud(nullptr);   // no character set: nothing drawn
    EXPECT_EQ(recordedCount, 0);
    KitBackendSelect(&KitNullBackend);
    RwEngineTerm();
}

}  // namespace
