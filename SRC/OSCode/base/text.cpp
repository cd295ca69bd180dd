// text.cpp -- the text fonts, the 2D layer and texts, characters and numbers
// drawn through the kit's 2D toolkit.
#include "text.h"

#include "gamestate.h"
#include "language.h"
#include "misc.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

// Draws strings, characters and numbers on the 2D layer and measures them. FontsOpen comes first
// and TextScreenSetUp after it, since FontsOpen zeroes the layer box that scales horizontal
// positions and widths. The id, character and number routines build a narrow string, turn pixel
// positions into fractions with y flipped, and hand it to DrawTextAligned, which applies alignment
// and colour before ShowText draws it. FontsReady gates the drawing and measuring, so these calls
// do nothing while the text font or a brush is lacking.
enum { TEXT_LINE_BYTES = 128, WRAPPED_TEXT_BYTES = 256, WRAPPED_LINES = 3, WRAPPED_LINE_STEP = 22 };

Rt2dFont *TextFont;
Rt2dFont *DigitCharFont;
Rt2dBrush *TextBrush, *WhiteTextBrush;
int32_t FontsReady;
float TextScreenBox[4];
const float TextClassHeights[3] = {13.0f / 224.0f, 18.0f / 224.0f, 26.0f / 224.0f};
static const float textDigitHeight = 15.5f / 224.0f;
static int32_t textFlag;   // set and cleared by the results page; nothing reads it

// Sets the toolkit's font folder before each read, because the two fonts live in different
// folders. A font that fails to read is logged and comes back null, which FontsOpen then tests.
static Rt2dFont *ReadFont(const char *folder, const char *name)
{
    Rt2dFontSetPath(folder);
    Rt2dFont *font = Rt2dFontRead(name);
    if (!font)
        DebugPrintf("Font %s%s not read: %s\n", folder, name, RwStreamGetLastError());
    return font;
}

void FontsClose(void)
{
    Rt2dFontDestroy(TextFont);
    Rt2dFontDestroy(DigitCharFont);
    Rt2dBrushDestroy(TextBrush);
    Rt2dBrushDestroy(WhiteTextBrush);
    TextFont = DigitCharFont = nullptr;
    TextBrush = WhiteTextBrush = nullptr;
    FontsReady = 0;
}

void FontsOpen(void)
{
    // Frees the fonts and brushes of an earlier call, so that opening again does not leak them.
    FontsClose();
    Rt2dOpen(nullptr);
    TextFont = ReadFont("bmpfont/24bit/", "16");
    DigitCharFont = ReadFont("bmpfont/", "pc");
    if (DigitCharFont)
        Rt2dFontSetIntergapSpacing(DigitCharFont, 0.0f);
    TextBrush = Rt2dBrushCreate();
    WhiteTextBrush = Rt2dBrushCreate();
    // An empty box makes TextWidthAtSize return 0 until TextScreenSetUp has measured the layer.
    memset(TextScreenBox, 0, sizeof(TextScreenBox));
    // without the text font every text operation stays silent
    FontsReady = TextFont && TextBrush && WhiteTextBrush ? 1 : 0;
}

void TextSetLayerDepth(float depth) { Rt2dDeviceSetLayerDepth(depth); }

void TextScreenSetUp(RwCamera *camera)
{
    if (!camera)
        return;
    Rt2dDeviceSetCamera(camera);
    Rt2dCTMPush();
    // The clip path is read under an identity transform, so its bounding box comes out in plain
    // layer units. If no path can be had, the box stays all zero.
    Rt2dCTMSetIdentity();
    Rt2dPath *path = Rt2dPathCreate();
    Rt2dBBox box = {0.0f, 0.0f, 0.0f, 0.0f};
    if (path && Rt2dDeviceGetClippath(path))
        Rt2dPathGetBBox(path, &box);
    Rt2dPathDestroy(path);
    Rt2dCTMPop();
    TextScreenBox[0] = box.x;
    TextScreenBox[1] = box.y;
    TextScreenBox[2] = box.w;
    TextScreenBox[3] = box.h;
}

int TextIsReady(void) { return 1; }
void TextFlagSet(void) { textFlag = 1; }
void TextFlagClear(void) { textFlag = 0; }
void ResetRenderStateCache(void) {}

int TextSizeClass(float size) { return size <= 1.5f ? 0 : (size >= 2.5f ? 2 : 1); }

float TextWidthAtSize(int sizeClass, const char *text)
{
    // The negated comparison turns away a zero width and a NaN alike, which keeps the division
    // below valid.
    if (!FontsReady || !text || sizeClass < 0 || sizeClass > 2 || !(TextScreenBox[2] > 0.0f))
        return 0.0f;
    return Rt2dFontGetStringWidth(TextFont, text, TextClassHeights[sizeClass]) / TextScreenBox[2];
}

// Shows text with font at height h, standing centred on the line of a cell of cellHeight.
static void ShowText(Rt2dFont *font, const Rt2dBrush *brush, const char *text, float x, float y, float cellHeight,
                     float h)
{
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);
    Rt2dCTMPush();
    Rt2dCTMSetIdentity();
    // Half the height lost to scaling goes below the text, so shrinking text closes in on its
    // middle line. With a cell of 0.10 and h of 0.06 it is raised by 0.02.
    RwV2d anchor = {x, y + (cellHeight - h) / 2.0f};
    Rt2dFontShow(font, text, h, &anchor, brush);
    Rt2dCTMPop();
}

void DrawTextAligned(int sizeClass, const RwRGBA *colour, const char *text, float x, float y, int alignment, float scale)
{
    if (!FontsReady || !text || sizeClass < 0 || sizeClass > 2)
        return;
    float cell = TextClassHeights[sizeClass], h = cell * scale;
    if (!(h > 0.0f))   // shrunk past nothing
        return;
    // x turns from a fraction into layer units only in here; with an alignment outside 0..2 it is
    // used as layer units unchanged. Centred text 0.2 wide at x 0.5 starts at 0.4 of the box
    // width.
    if (alignment >= TEXT_ALIGN_CENTRE && alignment <= TEXT_ALIGN_RIGHT) {
        float width = alignment == TEXT_ALIGN_LEFT ? 0.0f : TextWidthAtSize(sizeClass, text);
        x = (x - (alignment == TEXT_ALIGN_CENTRE ? width / 2.0f : width)) * TextScreenBox[2];
    }
    const Rt2dBrush *brush = WhiteTextBrush;
    if (colour) {
        // TextBrush is shared and recoloured on each coloured draw, so its colour lasts only until
        // the next one. WhiteTextBrush is not recoloured here.
        Rt2dBrushSetRGBA(TextBrush, colour, colour, colour, colour);
        brush = TextBrush;
    }
    ShowText(TextFont, brush, text, x, y, cell, h);
}

void DrawTextDigit(signed char n, float x, float y, float scale)
{
    // FontsReady does not cover the "pc" font, so it needs its own test.
    if (!FontsReady || !DigitCharFont)
        return;
    // n is not held to 0..9: 10 gives ':', the character after '9'.
    char text[2] = {(char)('0' + n), 0};
    float h = textDigitHeight * scale;
    if (h > 0.0f)
        ShowText(DigitCharFont, WhiteTextBrush, text, x * TextScreenBox[2], y, textDigitHeight, h);
}

// A shrink of 0 gives 1.0, 128 gives 0.5 and 256 gives 0. Larger values turn negative, and
// DrawTextAligned then draws nothing.
static float ShrinkScale(float shrink) { return shrink < 0.0f ? 1.0f : (256.0f - shrink) / 256.0f; }

void DrawTextId(int id, float x, float y, int alignment, RwRGBA colour, float size, float shrink)
{
    if (!FontsReady)
        return;
    char text[TEXT_LINE_BYTES];
    NarrowLocalisedText(id, text, sizeof(text));
    DrawTextAligned(TextSizeClass(size), &colour, text, x / 640.0f, 1.0f - y / 480.0f, alignment, ShrinkScale(shrink));
}

// Breaks the text greedily: each round copies what is left, drops words from its end until it
// fits, draws it and goes on from the cut. Widths are taken at the full class height, so shrink
// does not move the line breaks.
float DrawTextIdWrapped(int id, float x, float y, int alignment, RwRGBA colour, float size, float shrink, float maxWidth)
{
    if (!FontsReady)
        return 0.0f;
    char whole[WRAPPED_TEXT_BYTES], line[WRAPPED_TEXT_BYTES];
    NarrowLocalisedText(id, whole, sizeof(whole));
    const int sizeClass = TextSizeClass(size);
    const float scale = ShrinkScale(shrink);
    float layerY = 1.0f - y / 480.0f, extra = 0.0f;
    int start = 0;
    for (int lines = 0; lines < WRAPPED_LINES; lines++) {
        // Skips the space the previous cut stopped at, so that a continued line does not begin
        // with a blank.
        while (whole[start] == ' ' && start < WRAPPED_TEXT_BYTES - 1)
            start++;
        // A fresh copy is needed because the cuts below write terminators into line, while whole
        // must keep the remaining words.
        snprintf(line, sizeof(line), "%s", whole + start);
        int cut = -1;
        // cut at the last space while too wide; a single word too wide stays whole
        while (TextWidthAtSize(sizeClass, line) * 640.0f > maxWidth) {
            char *space = strrchr(line, ' ');
            if (!space)
                break;
            *space = 0;
            cut = (int)(space - line);
        }
        DrawTextAligned(sizeClass, &colour, line, x / 640.0f, layerY, alignment, scale);
        if (cut < 0)
            break;
        // If only "ONE TWO" of "ONE TWO THREE" fits, cut is 7 and start lands on the space before
        // "THREE".
        start += cut;
        // Counted whenever text is left over, even after the third line, which is how the result
        // can reach 66.
        extra += (float)WRAPPED_LINE_STEP;
        layerY -= (float)WRAPPED_LINE_STEP / 480.0f;
    }
    return extra;
}

float TextIdWidth(int id, float size)
{
    if (!FontsReady)
        return 0.0f;
    char text[TEXT_LINE_BYTES];
    NarrowLocalisedText(id, text, sizeof(text));
    return TextWidthAtSize(TextSizeClass(size), text);
}

void PrintLocalisedText(int id, float x, float y, int alignment, RwRGBA colour, float size)
{
    if (!FontsReady || ScreenWidth <= 0 || ScreenHeight <= 0)
        return;
    char text[TEXT_LINE_BYTES];
    NarrowLocalisedText(id, text, sizeof(text));
    DrawTextAligned(TextSizeClass(size), &colour, text, x / ScreenWidth, 1.0f - y / ScreenHeight, alignment, 1.0f);
}

void PrintTextAt(char character, float x, float y, int alignment, RwRGBA colour, float size)
{
    char text[2] = {character, 0};
    DrawTextAligned(TextSizeClass(size), &colour, text, x / 640.0f, 1.0f - y / 480.0f, alignment, 1.0f);
}

// Builds sign, comma groups and suffix in s, then copies it to out behind any zero padding.
// Magnitudes above 999,999,999 are shown as that number, so s cannot overflow.
void FormatNumberText(int32_t value, int alignmentFlags, int minDigits, int language, char *out)
{
    char s[NUMBER_TEXT_BYTES];
    int n = 0;
    if (value == 0) {
        s[n++] = '0';
    } else {
        // 64 bits, so that negating the lowest int32_t value does not overflow.
        int64_t v = value;
        if (v < 0) {
            s[n++] = '-';
            v = -v;
        }
        if (v > 999999999)
            v = 999999999;
        int64_t divisor = 1000000000;
        int places = 10;
        // Finds the leading digit: 1234567 stops at divisor 1000000 with places 7. The loop below
        // then puts commas when 6 and 3 places are left, giving "1,234,567".
        while (v < divisor) {
            divisor /= 10;
            places--;
        }
        while (places > 0) {
            s[n++] = (char)('0' + (v / divisor) % 10);
            divisor /= 10;
            places--;
            if (places == 6 || places == 3)
                s[n++] = ',';
        }
        if (alignmentFlags >= TEXT_ORDINAL_FLAG && language == 0) {
            // The tens digit is tested first, so 11, 12 and 13 take "th" while 21 gives "21 st".
            // Zero never reaches this and has no suffix.
            int last = (int)(v % 10), tens = (int)(v / 10 % 10);
            const char *suffix = tens == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
            s[n++] = ' ';
            s[n++] = suffix[0];
            s[n++] = suffix[1];
        }
    }
    s[n] = 0;
    int pad = 0;
    if (minDigits != -1) {
        // The minimum counts every character, commas included: 1234 with 6 becomes "01,234".
        // Capping it at 20 leaves room for the terminator in out.
        int least = minDigits > NUMBER_TEXT_BYTES - 1 ? NUMBER_TEXT_BYTES - 1 : minDigits;
        pad = least > n ? least - n : 0;
    }
    memset(out, '0', (size_t)pad);
    memcpy(out + pad, s, (size_t)n + 1);
}

void PrintNumberAt(int32_t value, float x, float y, int alignmentFlags, RwRGBA colour, float size, int minDigits)
{
    char text[NUMBER_TEXT_BYTES];
    FormatNumberText(value, alignmentFlags, minDigits, CurrentLanguage, text);
    if (!FontsReady)
        return;
    // The mask strips the ordinal flag, so 256 + 2 is drawn as right-aligned.
    DrawTextAligned(TextSizeClass(size), &colour, text, x / 640.0f, 1.0f - y / 480.0f, alignmentFlags & 0xFF, 1.0f);
}
