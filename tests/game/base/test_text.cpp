// Texts on screen: numbers and race times as text, the language tables (found
// by number without leaving their buffer, loaded by language, the sample
// ordinals), texts drawn by number (alignment, shrink, wrapping, nothing
// without fonts), the fonts opened from the data root, and the digits font's
// batch and its states.
#include <gtest/gtest.h>

#include "boxfont.h"
#include "effects_fixture.h"
#include "glrender_fixture.h"
#include "testutil.h"

#include "base/language.h"
#include "base/text.h"
#include "frontend/digits.h"

#include <math.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A language table of the given texts (UTF-8 is not used here: bytes are units).
std::string LanguageTable(const std::vector<std::string> &texts)
{
    // Offsets count from the start of the whole table, so the first text sits right after the
    // 4-byte entries. For {"Start", "Quit"} the entries are 8 and 20: text 0 takes 2 bytes of
    // length and 10 of units.
    std::string bytes(4 * texts.size(), '\0'), body;
    for (size_t i = 0; i < texts.size(); i++) {
        // Taken before the body grows, so it points at the length field of text i and not past its
        // end.
        int32_t offset = (int32_t)(4 * texts.size() + body.size());
        memcpy(&bytes[4 * i], &offset, 4);
        uint16_t length = (uint16_t)texts[i].size();
        body.append((const char *)&length, 2);
        // Each byte becomes a 16-bit unit with its low byte first, which is why the length counts
        // characters and not bytes.
        for (char c : texts[i]) {
            body += c;
            body += '\0';
        }
    }
    return bytes + body;
}

// Clears the whole buffer before copying, so nothing of an earlier, longer table can answer a
// look-up. The bytes must not exceed LANGUAGE_BUFFER_BYTES, as the copy has no bound of its own.
void SetBuffer(int buffer, const std::string &bytes)
{
    memset(LanguageTextBuffers[buffer], 0, LANGUAGE_BUFFER_BYTES);
    memcpy(LanguageTextBuffers[buffer], bytes.data(), bytes.size());
}

// Reads from the table of CurrentLanguage, so a test sets that first. The result is a copy and
// stays the same when the tables are loaded again.
std::string Narrowed(int n)
{
    char text[256];
    NarrowLocalisedText(n, text, sizeof(text));
    return text;
}

} // namespace

TEST(TextNumbers, NumbersShowCommaGroupsSignsOrdinalsAndLeadingZeros)
{
    // Flags 257 and 258 give a suffix just as 256 does, so the low bits do not change the text.
    // Zero gets no suffix, and 11 to 13 take "th" while 21 and 23 go by their last digit. Zeros
    // are put in front of the finished text, sign and commas included: -5 at a minimum of 3 is
    // "0-5", and the 12 characters of "-999,999,999" take 8 zeros to reach 20.
    const struct {
        int32_t value;
        int flags, minDigits, language;
        const char *shown;
    } cases[] = {
        {0, 256, -1, 0, "0"},
        {0, 0, 3, 0, "000"},
        {7, 256, -1, 0, "7 th"},
        {1, 256, -1, 0, "1 st"},
        {2, 257, -1, 0, "2 nd"},
        {3, 258, -1, 0, "3 rd"},
        {11, 256, -1, 0, "11 th"},
        {12, 256, -1, 0, "12 th"},
        {13, 256, -1, 0, "13 th"},
        {21, 256, -1, 0, "21 st"},
        {23, 256, -1, 0, "23 rd"},
        {111, 256, -1, 0, "111 th"},
        {101, 256, -1, 0, "101 st"},
        {7, 0, -1, 0, "7"},
        {1000, 0, -1, 0, "1,000"},
        {999, 0, -1, 0, "999"},
        {1000000, 0, -1, 0, "1,000,000"},
        {1000000, 256, -1, 0, "1,000,000 th"},
        {-1234, 0, -1, 0, "-1,234"},
        {5, 0, 3, 0, "005"},
        {-5, 0, 3, 0, "0-5"},
        {1234, 0, 3, 0, "1,234"},
        {5, 0, 40, 0, "00000000000000000005"},   // the minimum is held to the 20 characters
        {1000000000, 0, -1, 0, "999,999,999"},
        {INT32_MAX, 0, -1, 0, "999,999,999"},
        {-1000000000, 0, -1, 0, "-999,999,999"},
        {INT32_MIN, 256, -1, 0, "-999,999,999 th"},
        {INT32_MIN, 0, 20, 0, "00000000-999,999,999"},
    };
    for (const auto &c : cases) {
        char out[NUMBER_TEXT_BYTES];
        FormatNumberText(c.value, c.flags, c.minDigits, c.language, out);
        EXPECT_STREQ(out, c.shown) << c.value << " flags " << c.flags << " min " << c.minDigits;
    }
}

TEST(TextNumbers, OrdinalSuffixesAreEnglishOnly)
{
    // Language 5, which loads usa.dat, gets the plain number too: only language 0 has the suffix.
    const char *shown[6] = {"21 st", "21", "21", "21", "21", "21"};
    for (int language = 0; language < 6; language++) {
        char out[NUMBER_TEXT_BYTES];
        FormatNumberText(21, TEXT_ORDINAL_FLAG, -1, language, out);
        EXPECT_STREQ(out, shown[language]) << language;
    }
}

TEST(TextNumbers, RaceTimesShowMinutesSecondsAndHundredths)
{
    // A second is 3,000,000 ticks and a hundredth 30,000, with fractions dropped: 1,234,567 ticks
    // are 41.15 hundredths and show as 41, and the same ticks as a countdown show 40.
    // 1,800,000,000 ticks are ten minutes, one more than the single minutes digit can show, so
    // from there on the text stays at 9:59:99.
    const struct {
        uint32_t ticks;
        int countdown;
        const char *shown;
    } cases[] = {
        {0, 0, "0:00:00"},
        {183000000, 0, "1:01:00"},
        {198000000u + 1234567u, 0, "1:06:41"},
        {198000000u + 1234567u, 1, "1:06:40"},
        {2999999, 0, "0:00:99"},
        {1799999999, 0, "9:59:99"},
        {1800000000, 0, "9:59:99"},
        {0x80000000u, 0, "9:59:99"},   // a negative time read as unsigned
        {UINT32_MAX, 1, "9:59:99"},
    };
    for (const auto &c : cases) {
        char out[RACE_TIME_BYTES];
        FormatRaceTime(c.ticks, c.countdown, out);
        EXPECT_STREQ(out, c.shown) << c.ticks;
    }
}

TEST(LanguageTexts, LookUpsNeverLeaveTheBuffer)
{
    CurrentLanguage = 0;
    // the example table: text 0 "A", text 1 empty
    SetBuffer(0, std::string("\x08\0\0\0\x0c\0\0\0\x01\0\x41\0\0\0", 14));
    // Entry 0 holds 8, where a length of 1 and the unit 0x41 stand; entry 1 holds 12, where the
    // length is 0.
    EXPECT_EQ(Narrowed(0), "A");
    EXPECT_EQ(Narrowed(1), "");
    // Entry 2 would be bytes 8 to 11, which are 01 00 41 00, or 4,259,841 as an offset.
    EXPECT_EQ(Narrowed(2), "");   // its offset is made of text 0's bytes: far outside
    uint8_t *b = LanguageTextBuffers[0];
    auto setOffset = [&](int n, int32_t offset) { memcpy(b + 4 * n, &offset, 4); };
    // Copied bytewise because the place can be odd, as 101 and 301 are in the cases below.
    auto setLength = [&](int at, int16_t length) { memcpy(b + at, &length, 2); };
    // The buffer is 32,768 bytes. At offset 32767 the 2-byte length does not fit; at 32766 it fits
    // but no unit follows, so a length of 5 gives 0. At 32700 the units start at 32702, leaving 66
    // bytes, so a length of 1000 is cut to 33 units. Number 8191 is the last whose 4-byte entry
    // lies in the buffer.
    const struct {
        const char *what;
        int n;
        int32_t offset;   // written for text n unless the number is out of range
        int at;
        int16_t length;
        int count;
    } cases[] = {
        {"odd offset", 3, 101, 101, 2, 2},
        {"negative offset", 4, -8, 0, 0, 0},
        {"offset at the last byte", 5, 32767, 0, 0, 0},
        {"offset of the last unit", 6, 32766, 32766, 5, 0},
        {"length past the end", 7, 32700, 32700, 1000, 33},
        {"negative length", 8, 200, 200, -3, 0},
        {"the last number", 8191, 301, 301, 1, 1},
        {"number -1", -1, 0, 0, 0, 0},
        {"number 65535", 65535, 0, 0, 0, 0},
        {"number 8192", 8192, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Numbers out of range get no entry, since writing one would itself leave the buffer. The
        // length is likewise written just where its two bytes fit.
        if (c.n >= 0 && c.n < LANGUAGE_TEXT_NUMBERS) {
            setOffset(c.n, c.offset);
            if (c.offset >= 0 && c.offset <= 32766)
                setLength(c.at, c.length);
        }
        // A look-up that left the count alone would show up as -1, which none of the cases
        // expects.
        int count = -1;
        const uint8_t *units = GetLocalisedText(c.n, &count);
        ASSERT_NE(units, nullptr) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // An empty text promises only a pointer that is not null; where it points is not checked.
        if (count > 0) {
            EXPECT_GE(units, b) << c.what;
            EXPECT_LE(units + 2 * count, b + LANGUAGE_BUFFER_BYTES) << c.what;
        }
        // Far smaller than the 33 units of the longest case, so the narrowed text has to be cut to
        // 7 characters and its ending zero.
        char narrow[8];
        NarrowLocalisedText(c.n, narrow, sizeof(narrow));
        EXPECT_LE(strlen(narrow), 7u) << c.what;
    }
}

TEST(LanguageTexts, EachLanguageReadsItsFileAndAMissingOneIsEmpty)
{
    std::string root = MakeScratchFolder("languages");
    ASSERT_TRUE(WriteTextFile(root + "/font/english.dat", LanguageTable({"Start", "Quit"})));
    ASSERT_TRUE(WriteTextFile(root + "/font/usa.dat", LanguageTable({"Go", "Exit"})));
    ASSERT_TRUE(WriteTextFile(root + "/font/french.dat", LanguageTable({"D\xE9part"})));
    ASSERT_TRUE(WriteTextFile(root + "/font/spanish.dat", LanguageTable({"Salida"})));
    // Longer than the buffer, to show that the load stops at the buffer's size. Being all zeros,
    // entry 0 points at offset 0, where the length reads as 0: the text is empty.
    ASSERT_TRUE(WriteTextFile(root + "/font/italian.dat", std::string(40000, '\0')));   // only 32,768 bytes read
    snprintf(DataRoot, sizeof(DataRoot), "%s", root.c_str());
    const struct {
        int language;
        const char *text0;
        int errors;   // German is missing
    } cases[] = {{0, "Start", 1}, {5, "Go", 1}, {1, "D\xE9part", 1}, {2, "", 1}, {3, "Salida", 1}, {4, "", 1}};
    // The missing German file is reported on each load whichever language is current, so the load
    // does not stop at the current language's file.
    for (const auto &c : cases) {
        CurrentLanguage = c.language;
        testing::internal::CaptureStdout();
        LoadLanguageTexts();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "ERROR\n") << c.language;
        EXPECT_EQ(Narrowed(0), c.text0) << c.language;
    }
    // a language outside 0..5 is logged and reads English
    CurrentLanguage = 5;
    LoadLanguageTexts();
    // Changed after the load, so only the look-up meets the bad number. The answer is "Exit" from
    // usa.dat and not "Quit" from english.dat, because the last load was made under language 5.
    CurrentLanguage = 7;
    testing::internal::CaptureStderr();
    std::string text = Narrowed(1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "Exit");
    EXPECT_NE(log.find("No such language as 7\n"), std::string::npos) << log;
}

TEST(LanguageTexts, SampleOrdinalsAreWrittenWithTheDigitsFontsCharacters)
{
    std::string root = MakeScratchFolder("ordinals");
    ASSERT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    snprintf(DataRoot, sizeof(DataRoot), "%s", root.c_str());
    // Accented letters and the degree sign are single bytes here, so strlen gives the number of
    // cells that each ordinal needs.
    const char *expected[6][8] = {
        {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"},
        {"1er", "2\xE8me", "3\xE8me", "4\xE8me", "5\xE8me", "6\xE8me", "7\xE8me", "8\xE8me"},
        {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8."},
        {"1\xB0", "2\xB0", "3\xB0", "4\xB0", "5\xB0", "6\xB0", "7\xB0", "8\xB0"},
        {"1\xB0", "2\xB0", "3\xB0", "4\xB0", "5\xB0", "6\xB0", "7\xB0", "8\xB0"},
        {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"},
    };
    ScreenWidth = 640;
    ScreenHeight = 480;
    // Set by hand because InitDigits, which derives them from the screen size, is not called in
    // this test.
    DigitWidth = 10, DigitHeight = 18, DigitNarrowWidth = 6;
    for (int language = 0; language < 6; language++) {
        CurrentLanguage = language;
        testing::internal::CaptureStdout();
        LoadLanguageTexts();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        for (int n = 1; n <= 8; n++) {
            // The ordinals of places 1 to 8 are texts 111 to 118.
            EXPECT_EQ(Narrowed(110 + n), expected[language][n - 1]) << language << " " << n;
            // every character has a cell: each queues one quad
            DigitsBatch.characters = DigitsBatch.vertexCount = 0;
            DrawPositionOrdinal(0.5f, 0.5f, n, nullptr);
            EXPECT_EQ(DigitsBatch.characters, (int)strlen(expected[language][n - 1])) << language << " " << n;
        }
    }
    // the logo lines and the title page's line have words, the rest their number
    CurrentLanguage = 1;
    EXPECT_NE(Narrowed(27).find('\xE0'), std::string::npos) << Narrowed(27);
    EXPECT_EQ(Narrowed(599), "F599");
    CurrentLanguage = 5;
    LoadLanguageTexts();
    // Kept as a copy, since the tables are loaded again under language 0 before the two are
    // compared.
    std::string usa = Narrowed(264);
    CurrentLanguage = 0;
    LoadLanguageTexts();
    EXPECT_NE(usa, Narrowed(264));
}

namespace {

// Sets up a 640 x 480 screen with box fonts in place of font files, so glyph corners can be worked
// out by hand. A box glyph advances 5 atlas pixels and reaches from 8 above the baseline to 2
// below it. The tests look up texts 1 to 4 of the table written here.
struct TextDraw : EffectsTest {
    void SetUp() override
    {
        // The base comes first because the text layer below is bound to its camera.
        EffectsTest::SetUp();
        ScreenWidth = 640;
        ScreenHeight = 480;
        Rt2dOpen(nullptr);
        TextFont = BoxFont();
        DigitCharFont = BoxFont();
        TextBrush = Rt2dBrushCreate();
        WhiteTextBrush = Rt2dBrushCreate();
        // Set by hand, as FontsOpen is not run; without it the text calls draw nothing.
        FontsReady = 1;
        TextScreenSetUp(camera);
        CurrentLanguage = 0;
        SetBuffer(0, LanguageTable({"", "AB", "AAAA BBBB CCCC", "AAAAAAAAAAAA", "AAAAAAAA BBBBBBBB CCCCCCCC DDDDDDDD E"}));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: fonts, then the 2D layer, then the base
        // fixture.
        FontsClose();
        Rt2dClose();
        EffectsTest::TearDown();
    }
    // screen pixels an atlas pixel at class 0 and full height
    static float Scale(float heightScale = 1.0f) { return 13.0f / 224.0f * heightScale * 480.0f / 10.0f; }
};

} // namespace

TEST_F(TextDraw, TheLayerIsTheScreenAndTextsAlignOnX)
{
    // The layer is measured in screen heights: 1 high and 4/3 wide.
    EXPECT_FLOAT_EQ(TextScreenBox[2], 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(TextScreenBox[3], 1.0f);
    const float s = Scale(), width = 10.0f * s;   // "AB": two advances
    // "AB" is about 27.86 pixels wide, so its left edge is near 306.07 when centred on 320, 320
    // when left aligned and 292.14 when right aligned.
    const struct {
        int alignment;
        float left;   // of the first glyph, in screen pixels
    } cases[] = {{TEXT_ALIGN_CENTRE, 320.0f - width / 2.0f}, {TEXT_ALIGN_LEFT, 320.0f}, {TEXT_ALIGN_RIGHT, 320.0f - width}};
    RwRGBA colour = {10, 20, 30, 40};
    for (const auto &c : cases) {
        Recorded.calls = 0;
        DrawTextId(1, 320.0f, 240.0f, c.alignment, colour, 1.0f, -1024.0f);
        ASSERT_EQ(Recorded.calls, 1) << c.alignment;
        // Four corners for each of the two glyphs, sent in one draw call.
        ASSERT_EQ(Recorded.vertexCount, 8) << c.alignment;
        EXPECT_NEAR(Recorded.vertices[0].x, c.left, 0.01f) << c.alignment;
        EXPECT_NEAR(Recorded.vertices[3].y, 240.0f + 2.0f * s, 0.01f) << c.alignment;   // the baseline at y 240
        // Packed as alpha, red, green, blue: 40 is 0x28, then 10, 20 and 30 are 0x0A, 0x14 and
        // 0x1E.
        EXPECT_EQ(Recorded.vertices[0].emissiveColor, 0x280A141Eu);
    }
    EXPECT_NEAR(TextIdWidth(1, 1.0f), width / 640.0f, 1e-5f);
    // Widths are fractions of the screen's width. Size 2.0 falls in a larger class, 18/224 of the
    // height instead of 13/224, so the width grows by 18/13 and not by 2.
    EXPECT_NEAR(TextIdWidth(1, 2.0f), width / 640.0f * 18.0f / 13.0f, 1e-5f);
}

TEST_F(TextDraw, ShrinkScalesTheHeightAboutTheSameLine)
{
    RwRGBA white = {255, 255, 255, 255};
    // The height left is 1 - shrink / 256, and a shrink of zero or below leaves the text whole;
    // that is why other tests pass -1024.
    const struct {
        float shrink, heightScale;
    } cases[] = {{-1024.0f, 1.0f}, {0.0f, 1.0f}, {128.0f, 0.5f}, {192.0f, 0.25f}};
    const float cell = 13.0f / 224.0f * 480.0f;
    for (const auto &c : cases) {
        Recorded.calls = 0;
        DrawTextId(1, 100.0f, 300.0f, TEXT_ALIGN_LEFT, white, 1.5f, c.shrink);
        ASSERT_EQ(Recorded.calls, 1) << c.shrink;
        const float s = Scale(c.heightScale);
        EXPECT_NEAR(Recorded.vertices[3].y - Recorded.vertices[0].y, 10.0f * s, 0.01f) << c.shrink;
        // the baseline rises by half what the height lost
        float baseline = 300.0f - (cell - cell * c.heightScale) / 2.0f;
        // At shrink 128 the line loses 13.93 of its 27.86 pixels, so the baseline moves from 300
        // to about 293.04. The glyph's top is 8 halved atlas pixels above that, near 281.89.
        EXPECT_NEAR(Recorded.vertices[0].y, baseline - 8.0f * s, 0.01f) << c.shrink;
    }
    Recorded.calls = 0;
    // From 256 on no height is left, so the text is not drawn at all.
    DrawTextId(1, 100.0f, 300.0f, TEXT_ALIGN_LEFT, white, 1.5f, 256.0f);
    DrawTextId(1, 100.0f, 300.0f, TEXT_ALIGN_LEFT, white, 1.5f, 300.0f);
    EXPECT_EQ(Recorded.calls, 0);
}

TEST_F(TextDraw, WrappedTextsBreakAtSpacesOnAtMostThreeLines)
{
    RwRGBA white = {255, 255, 255, 255};
    const float advance = 5.0f * Scale();   // virtual units a character (the screen is 640 x 480)
    // The value returned is the height added below the first line, 22 for each further line.
    // Widths end in half an advance so that rounding cannot decide a break: 9.5 advances hold the
    // 9 characters of "AAAA BBBB" but not the 14 with " CCCC". Text 4 returns 66 though three
    // lines are drawn, where three lines that hold the whole text return 44.
    const struct {
        int id;
        float maxWidth;
        float extra;
        int draws;
    } cases[] = {
        {1, 100.0f, 0.0f, 1},                   // fits
        {2, 9.5f * advance, 22.0f, 2},          // "AAAA BBBB" then "CCCC"
        {2, 4.5f * advance, 44.0f, 3},          // one word a line
        {3, 3.0f * advance, 0.0f, 1},           // a word wider than the width stays whole
        {4, 3.0f * advance, 66.0f, 3},          // the fourth line is lost
        {2, 0.0f, 44.0f, 3},                    // no width at all still ends
    };
    for (const auto &c : cases) {
        Recorded.calls = 0;
        EXPECT_FLOAT_EQ(DrawTextIdWrapped(c.id, 50.0f, 200.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1024.0f, c.maxWidth),
                        c.extra)
            << c.id << " " << c.maxWidth;
        EXPECT_EQ(Recorded.calls, c.draws) << c.id << " " << c.maxWidth;
    }
    // the last line drawn of "AAAA BBBB CCCC" at two lines: "CCCC" from x 50, 22 lower, its space dropped
    Recorded.calls = 0;
    DrawTextIdWrapped(2, 50.0f, 200.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1024.0f, 9.5f * advance);
    // Recorded keeps the vertices of the latest call, here the second line: four glyphs of four
    // corners. Had the space been kept, the first glyph would start near 63.93 instead of 50.
    EXPECT_EQ(Recorded.vertexCount, 16);
    EXPECT_NEAR(Recorded.vertices[0].x, 50.0f, 0.01f);
    EXPECT_NEAR(Recorded.vertices[3].y, 222.0f + 2.0f * Scale(), 0.01f);
}

TEST_F(TextDraw, NothingIsDrawnOrMeasuredWithoutTheFonts)
{
    RwRGBA white = {255, 255, 255, 255};
    // The font pointers stay set, so it is the flag alone that has to stop every call below.
    FontsReady = 0;
    DrawTextId(1, 320.0f, 240.0f, TEXT_ALIGN_CENTRE, white, 1.0f, -1024.0f);
    EXPECT_FLOAT_EQ(DrawTextIdWrapped(2, 50.0f, 200.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1024.0f, 10.0f), 0.0f);
    PrintNumberAt(42, 320.0f, 240.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1);
    PrintLocalisedText(1, 320.0f, 240.0f, TEXT_ALIGN_LEFT, white, 1.0f);
    DrawTextDigit(3, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(TextIdWidth(1, 1.0f), 0.0f);
    EXPECT_EQ(Recorded.calls, 0);
    // and widths are 0 before the layer is bound to a camera
    FontsReady = 1;
    // FontsReady is 1 again here, so the width of 0 comes from the empty layer box and not from
    // the flag.
    TextScreenBox[2] = 0.0f;
    EXPECT_EQ(TextWidthAtSize(0, "AB"), 0.0f);
}

TEST_F(TextDraw, TheDigitsBatchQueuesCellsAndFlushesWithTheStatesPutBack)
{
    DigitWidth = 10, DigitHeight = 18, DigitNarrowWidth = 6;
    DigitsBatch.characters = DigitsBatch.vertexCount = 0;
    RwRGBA colour = {1, 2, 3, 4};
    // The position is a fraction of the screen with y counted from the bottom, so 1 - 120/480
    // stands for pixel row 120 from the top.
    DrawDigits("1/3", 66.0f / 640.0f, 1.0f - 120.0f / 480.0f, 1, &colour);
    ASSERT_EQ(DigitsBatch.characters, 3);
    // The bounds are gathered over every corner, so the check is on the whole box, 33 x 19 pixels,
    // and not on the order of the corners.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (int i = 0; i < DigitsBatch.vertexCount; i++) {
        const RwIm2DVertex &v = DigitsBatch.vertices[i];
        left = fminf(left, v.x), right = fmaxf(right, v.x), top = fminf(top, v.y), bottom = fmaxf(bottom, v.y);
        EXPECT_EQ(v.emissiveColor, 0x04010203u);
    }
    EXPECT_FLOAT_EQ(left, 60.0f);
    EXPECT_FLOAT_EQ(right, 93.0f);
    EXPECT_FLOAT_EQ(top, 95.0f);
    EXPECT_FLOAT_EQ(bottom, 114.0f);
    EXPECT_FLOAT_EQ(DigitsBatch.vertices[4].u, 10.0f / 256.0f);   // '/' is cell 11

    // letters after a number stand raised by half a digit at two thirds of its size; a colon is narrow
    DigitsBatch.characters = DigitsBatch.vertexCount = 0;
    DrawDigits("1:s?", 0.0f, 0.0f, 0, nullptr);
    // Each character queues four vertices: '1' has 0 to 3, ':' 4 to 7 and 's' 8 to 11. Within a
    // quad, 0 is the top left corner, 1 is on the right side and 2 is at the bottom.
    ASSERT_EQ(DigitsBatch.characters, 3);   // '?' has no cell
    const RwIm2DVertex *v = DigitsBatch.vertices;
    EXPECT_FLOAT_EQ(v[4].x, 10.0f);
    EXPECT_FLOAT_EQ(v[5].x - v[4].x, 6.0f);
    EXPECT_FLOAT_EQ(v[9].x - v[8].x, 6.0f);        // trunc(10 x 0.66)
    EXPECT_FLOAT_EQ(v[10].y, 480.0f - 9.0f);       // raised by trunc(18 x 0.5)
    EXPECT_FLOAT_EQ(v[10].y - v[8].y, 11.0f);      // trunc(18 x 0.66)
    // A null colour means opaque white.
    EXPECT_EQ(v[0].emissiveColor, 0xFFFFFFFFu);

    // Both states are set to something other than what the flush draws with, so that putting them
    // back can be told from leaving them changed.
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)1);
    Recorded.calls = 0;
    FlushDigits();
    ASSERT_EQ(Recorded.calls, 1);
    // Three quads of two triangles each: 18 indices over 12 vertices.
    EXPECT_EQ(Recorded.indexCount, 18);
    EXPECT_EQ(Recorded.vertexCount, 12);
    EXPECT_EQ(memcmp(Recorded.indices, QuadIndices, 18 * sizeof(RwUInt16)), 0);
    // Recorded.states holds the states at the moment of the draw; KitRenderStatesCurrent gives
    // those left after the flush.
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.fogEnable, 0);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(KitRenderStatesCurrent()->fogEnable, 1);
    EXPECT_EQ(DigitsBatch.characters, 0);
    FlushDigits();   // an empty batch draws nothing
    EXPECT_EQ(Recorded.calls, 1);

    // the 129th character drops the whole batch
    std::string many(128, '7');
    DrawDigits(many.c_str(), 0.1f, 0.1f, 0, nullptr);
    EXPECT_EQ(DigitsBatch.characters, 128);
    DrawDigits("12", 0.1f, 0.1f, 0, nullptr);
    // The count is 0 and not 1, so the '2' after the overflowing character is not queued either.
    EXPECT_EQ(DigitsBatch.characters, 0);
    EXPECT_EQ(DigitsBatch.vertexCount, 0);
}

TEST_F(TextDraw, FractionsAndOrdinalsHoldToTheirRanges)
{
    DigitWidth = 10, DigitHeight = 18, DigitNarrowWidth = 6;
    DigitsBatch.characters = DigitsBatch.vertexCount = 0;
    DrawFraction(0.5f, 0.5f, INT32_MIN, INT32_MAX, nullptr);   // "-214748" at most: no '-' cell
    // The first number alone uses up the seven characters, so neither the slash nor the second
    // number is queued.
    EXPECT_EQ(DigitsBatch.characters, 6);
    // 111 empty texts put the ordinals at 111 to 118 and "x" at 119. Without the hold to 1..8,
    // place 0 would read the empty text 110 and queue nothing, and place 9 would read "x" and
    // queue one character; each has to queue three.
    std::vector<std::string> texts(111, "");
    for (const char *ordinal : {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "x"})
        texts.push_back(ordinal);
    SetBuffer(0, LanguageTable(texts));
    const struct {
        int n;
        int characters;
    } cases[] = {{1, 3}, {8, 3}, {0, 3}, {9, 3}, {-100, 3}};
    for (const auto &c : cases) {
        DigitsBatch.characters = DigitsBatch.vertexCount = 0;
        DrawPositionOrdinal(0.5f, 0.5f, c.n, nullptr);
        EXPECT_EQ(DigitsBatch.characters, c.characters) << c.n;
    }
}

TEST(TextFonts, FontsOpenFromTheDataRootAndAHostileOneGivesALineAndNoText)
{
    std::string root = MakeScratchFolder("fonts");
    ASSERT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    char here[1024];
    // The working directory is remembered because the fonts are opened from inside the scratch
    // folder; it is put back at the end for later tests.
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    FontsOpen();
    EXPECT_EQ(FontsReady, 1);
    ASSERT_NE(TextFont, nullptr);
    ASSERT_NE(DigitCharFont, nullptr);
    EXPECT_GE(TextFont->metrics.glyphCount, 191);
    EXPECT_GE(TextFont->glyphOfCode[0xE9], 0);   // e acute
    EXPECT_GE(DigitCharFont->glyphOfCode['5'], 0);
    EXPECT_FLOAT_EQ(DigitCharFont->intergap, 0.0f);

    // a font file cut short
    std::string bytes = ReadWholeFile(root + "/bmpfont/24bit/16.fnt");
    ASSERT_GT(bytes.size(), 1000u);
    ASSERT_TRUE(WriteTextFile(root + "/bmpfont/24bit/16.fnt", bytes.substr(0, 1000)));
    testing::internal::CaptureStderr();
    // Opened a second time with the good fonts still in place: a failure must clear both the flag
    // and TextFont, not leave the earlier font in use.
    FontsOpen();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FontsReady, 0);
    EXPECT_EQ(TextFont, nullptr);
    EXPECT_NE(log.find("Font bmpfont/24bit/16 not read"), std::string::npos) << log;
    RwRGBA white = {255, 255, 255, 255};
    DrawTextId(26, 320.0f, 320.0f, TEXT_ALIGN_CENTRE, white, 1.5f, -1024.0f);   // nothing, and no crash
    EXPECT_EQ(TextIdWidth(26, 1.5f), 0.0f);
    FontsClose();
    ASSERT_EQ(chdir(here), 0);
}

TEST(TextFonts, DigitCellsFollowTheScreenSize)
{
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexture *digits = RwTextureCreate(RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888));
    RwTextureSetName(digits, "digits");
    RwTexDictionaryAddTexture(PermTexDictionary, digits);
    // Sizes grow from those at 640 x 480 with the fraction dropped: 800 wide gives 12.5, so 12,
    // and 768 high gives 28.8, so 28.
    const struct {
        int16_t width, height;
        int32_t digitWidth, digitHeight, narrowWidth;
    } cases[] = {{640, 480, 10, 18, 6}, {1024, 768, 16, 28, 9}, {800, 600, 12, 22, 7}};
    for (const auto &c : cases) {
        ScreenWidth = c.width;
        ScreenHeight = c.height;
        // A leftover count, so that the zero checked below shows InitDigits emptying the batch.
        DigitsBatch.characters = 5;
        InitDigits();
        EXPECT_EQ(DigitsRaster, RwTextureGetRaster(digits));
        EXPECT_EQ(DigitWidth, c.digitWidth) << c.width;
        EXPECT_EQ(DigitHeight, c.digitHeight) << c.width;
        EXPECT_EQ(DigitNarrowWidth, c.narrowWidth) << c.width;
        EXPECT_EQ(DigitsBatch.characters, 0);
    }
    // Destroying the dictionary takes its texture with it; the global is then cleared so that no
    // later test follows a dangling pointer.
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

TEST(TextFontsDeathTest, NoDigitsTextureEndsTheProgramWithStatus5)
{
    PermTexDictionary = RwTexDictionaryCreate();
    // The dictionary exists but is empty. EXPECT_EXIT runs the call in a child process, so the
    // exit does not end the test run and the dictionary here still has to be destroyed.
    EXPECT_EXIT(InitDigits(), testing::ExitedWithCode(5), "exiting kivo racing with exit\\(5\\)");
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

// Under the display: the sample text font draws an accented word with its
// accents -- "\xE9t\xE9" has ink above the letters where "ete" has none.
TEST_F(GLRender, AccentedLettersOfTheSampleFontShowTheirAccents)
{
    std::string root = MakeScratchFolder("accents");
    ASSERT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    FontsOpen();
    // Put back right after the opening and before the next check, which may leave the test early.
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(FontsReady, 1);
    const Rt2dGlyph &accented = TextFont->glyphs[TextFont->glyphOfCode[0xE9]];
    const Rt2dGlyph &plain = TextFont->glyphs[TextFont->glyphOfCode['e']];
    // An accent makes the glyph reach higher above the baseline; if it does not, the font has no
    // accents to look for and the test is skipped.
    if (accented.bearingY <= plain.bearingY) {
        FontsClose();
        GTEST_SKIP() << "the sample font was made without the TrueType rasteriser";
    }
    TextScreenSetUp(camera);
    CurrentLanguage = 1;
    // Buffer 1 goes with CurrentLanguage 1. Both words have three letters and are drawn at the
    // same place and size, so the two shots can be compared pixel by pixel.
    SetBuffer(1, LanguageTable({"\xE9t\xE9", "ete"}));
    RwRGBA white = {255, 255, 255, 255};
    std::vector<unsigned char> shots[2];
    for (int id = 0; id < 2; id++) {
        ClearAll(0, 0, 0);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        DrawTextId(id, 320.0f, 300.0f, TEXT_ALIGN_CENTRE, white, 6.0f, -1024.0f);
        RwCameraEndUpdate(camera);
        Show();
        // Copied because the next round draws into the same frame.
        shots[id].assign(frame, frame + sizeof(frame));
    }
    // Reads the second of a pixel's four bytes; the text is white on black, so one channel is
    // enough to tell ink from background.
    auto lit = [&](int shot, int x, int y) { return shots[shot][(y * GL_TEST_WIDTH + x) * 4 + 1] > 128; };
    // Starts below the last row, so the first lit pixel replaces it; smaller y is higher on the
    // screen.
    int plainTop = GL_TEST_HEIGHT, plainInk = 0;
    for (int y = 0; y < GL_TEST_HEIGHT; y++)
        for (int x = 0; x < GL_TEST_WIDTH; x++)
            if (lit(1, x, y))
                plainTop = std::min(plainTop, y), plainInk++;
    ASSERT_GT(plainInk, 100) << "the plain word has no ink";
    // the letters stand in the same places: what only the accented word lit
    // is its accents (two small strokes, a few hundredths of the word's ink
    // each), above the plain word's x-height
    int accentInk = 0, accentBottom = -1;
    for (int y = 0; y < GL_TEST_HEIGHT; y++)
        for (int x = 0; x < GL_TEST_WIDTH; x++)
            if (lit(0, x, y) && !lit(1, x, y))
                accentInk++, accentBottom = std::max(accentBottom, y);
    // The accents must have more than a twentieth of the plain word's ink, which a few stray edge
    // pixels would not reach, and their lowest pixel must lie less than 20 rows below the plain
    // word's top.
    EXPECT_GT(accentInk, plainInk / 20) << "plain word's ink " << plainInk;
    EXPECT_LT(accentBottom, plainTop + 20);
    FontsClose();
    Rt2dClose();
}

// The language fuzz target's seeds (the sample's tables) and every input it
// ever stopped on: each text looked up stays inside the buffer.
TEST(LanguageTexts, FuzzSeedsAndRegressionsStayInsideTheBuffer)
{
    CurrentLanguage = 0;
    int seeds = 0;
    for (const char *folder : {"/fuzz/seeds/language", "/fuzz/regressions/language"}) {
        std::string dir = std::string(TARNWICK_SOURCE_DIR) + folder;
        for (const std::string &name : FilesIn(dir)) {
            std::string bytes = ReadWholeFile(dir + "/" + name);
            // Cut to the buffer's size because SetBuffer copies all it is given, and an input may
            // be longer.
            SetBuffer(0, bytes.substr(0, LANGUAGE_BUFFER_BYTES));
            // Goes one number past each end of the range, so the refusal of bad numbers is tried
            // on every input too.
            for (int n = -1; n <= LANGUAGE_TEXT_NUMBERS; n++) {
                int count;
                const uint8_t *units = GetLocalisedText(n, &count);
                ASSERT_TRUE(count == 0 || (units >= LanguageTextBuffers[0] &&
                                           units + 2 * count <= LanguageTextBuffers[0] + LANGUAGE_BUFFER_BYTES))
                    << name << " " << n;
            }
            // Only the seeds are whole tables with a known text 26; a regression input may hold
            // any bytes, so it is checked for bounds alone.
            if (strcmp(folder, "/fuzz/seeds/language") == 0) {
                seeds++;
                EXPECT_EQ(Narrowed(26), "TARNWICK") << name;
            }
        }
    }
    // Without this the test would pass with the seed folder empty, having looked up nothing.
    EXPECT_GE(seeds, 2);
}
