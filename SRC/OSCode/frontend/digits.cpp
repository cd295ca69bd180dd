// digits.cpp -- the digits font: cells of the "digits" texture queued as
// quads and drawn with the shared quad index list in one call a flush.
#include "digits.h"

#include "base/gamestate.h"
#include "base/language.h"
#include "base/misc.h"
#include "effects/spritestore.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

// Turns short strings of digits, time marks and ordinal letters into textured screen quads.
// InitDigits must run first, once the permanent textures are loaded and the screen size is known,
// as it fixes the raster and the cell sizes in pixels. The Draw functions format their value and
// pass it to DrawDigits, which only appends to the shared DigitsBatch. Nothing reaches the screen
// until FlushDigits submits the batch and empties it, so strings of several sizes and colours can
// share one flush.
RwRaster *DigitsRaster;
int32_t DigitWidth, DigitHeight, DigitNarrowWidth;
// The two counts move together: vertexCount is four times characters, and both go back to zero at
// the same time.
DigitsBatchRecord DigitsBatch;

#define DIGIT_CELL(left, right, band) {(left) / 256.0f, (right) / 256.0f, band}
#define UPPER_BAND 0.025f, 0.37f
#define LOWER_BAND 116.0f / 256.0f, 212.0f / 256.0f
// Each row is left u, right u, top v, bottom v; the band macro supplies the last two. DigitShape
// hard-codes the row numbers, so a new cell belongs at the end.
const float DigitCellTable[DIGIT_CELLS][4] = {
    DIGIT_CELL(26, 38, UPPER_BAND),   DIGIT_CELL(39, 48, UPPER_BAND),   DIGIT_CELL(50, 63, UPPER_BAND),
    DIGIT_CELL(67, 79, UPPER_BAND),   DIGIT_CELL(82, 95, UPPER_BAND),   DIGIT_CELL(99, 111, UPPER_BAND),
    DIGIT_CELL(114, 127, UPPER_BAND), DIGIT_CELL(131, 143, UPPER_BAND), DIGIT_CELL(146, 159, UPPER_BAND),
    DIGIT_CELL(163, 174, UPPER_BAND), DIGIT_CELL(178, 185, UPPER_BAND),   // ':'
    DIGIT_CELL(10, 22, UPPER_BAND),                                       // '/'
    DIGIT_CELL(0, 6, UPPER_BAND),                                         // '.'
    DIGIT_CELL(3, 13, LOWER_BAND),    DIGIT_CELL(16, 24, LOWER_BAND),   DIGIT_CELL(27, 37, LOWER_BAND),   // s t n
    DIGIT_CELL(40, 50, LOWER_BAND),   DIGIT_CELL(54, 63, LOWER_BAND),   DIGIT_CELL(68, 78, LOWER_BAND),   // d r h
    DIGIT_CELL(83, 93, LOWER_BAND),   DIGIT_CELL(98, 114, LOWER_BAND),                                    // e m
    DIGIT_CELL(118, 129, LOWER_BAND),                                     // e grave
    DIGIT_CELL(134, 144, LOWER_BAND),                                     // degree sign
};
#undef DIGIT_CELL
#undef UPPER_BAND
#undef LOWER_BAND

void InitDigits(void)
{
    RwTexture *texture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "digits") : nullptr;
    if (!texture)
        FatalExit(5);
    DigitsRaster = RwTextureGetRaster(texture);
    // Sizes are designed for 640x480 and truncated to whole pixels: a 1280 wide screen gives
    // digits 20 wide and narrow cells 12.
    DigitWidth = (int32_t)(ScreenWidth / 640.0f * 10.0f);
    DigitHeight = (int32_t)(ScreenHeight / 480.0f * 18.0f);
    DigitNarrowWidth = (int32_t)(ScreenWidth / 640.0f * 6.0f);
    DigitsBatch.characters = DigitsBatch.vertexCount = 0;
}

// How a character is cut: its cell, and its width, height and raise for
// cells w x h (narrow n); 0 for a character the font lacks.
static int DigitShape(unsigned char c, int w, int h, int n, int *cell, int *width, int *height, int *raise)
{
    static const char letters[] = "stnrdhem";
    // Runs parallel to letters, not to the table: r precedes d in the string but follows it in the
    // table, hence 17 before 16.
    static const int letterCells[] = {13, 14, 15, 17, 16, 18, 19, 20};
    *raise = 0;
    *width = w;
    *height = h;
    if (c >= '0' && c <= '9') {
        *cell = c - '0';
    } else if (c == ':' || c == '.') {
        *cell = c == ':' ? 10 : 12;
        *width = n;
    } else if (c == '/') {
        *cell = 11;
    } else if (c == 0xB0) {
        *cell = 22;
        *raise = (int)(h * 0.5f);
    } else if (c == 0xE8 || (c && strchr(letters, c))) {
        *cell = c == 0xE8 ? 21 : letterCells[strchr(letters, c) - letters];
        *raise = (int)(h * 0.5f);
        *width = (int)(w * 0.66f);
        *height = (int)(h * 0.66f);
    } else {
        return 0;
    }
    return 1;
}

// fx and fy are screen fractions, with fy measured upwards from the bottom edge to the foot of the
// digits. A size code outside 0 to 5 draws at normal scale, and a null colour means opaque white.
void DrawDigits(const char *text, float fx, float fy, int sizeCode, const RwRGBA *colour)
{
    if (!text)
        return;
    static const float factors[6] = {1.0f, 1.1f, 1.8f, 3.0f, 2.5f, 0.85f};
    float f = sizeCode >= 0 && sizeCode < 6 ? factors[sizeCode] : 1.0f;
    float z = RwIm2DGetNearScreenZ();
    if (z == 0.0f)
        z = 0.0001f;
    const float rhw = 1.0f / z;
    RwRGBA c = colour ? *colour : RwRGBA{255, 255, 255, 255};
    const RwUInt32 argb = (RwUInt32)c.alpha << 24 | (RwUInt32)c.red << 16 | (RwUInt32)c.green << 8 | c.blue;
    float x = ScreenWidth * fx, y = (1.0f - fy) * ScreenHeight;
    int w = (int)(DigitWidth * f), h = (int)(DigitHeight * f), n = (int)(DigitNarrowWidth * f);
    // This size is nudged left and up by the unscaled narrow width.
    if (sizeCode == 1) {
        x -= (float)DigitNarrowWidth;
        y -= (float)DigitNarrowWidth;
    }
    // Bytes are read as unsigned so that the accented e and the degree sign match 0xE8 and 0xB0.
    for (const unsigned char *s = (const unsigned char *)text; *s; s++) {
        // Dropping the batch also loses strings queued earlier since the last flush, as well as
        // the rest of this one.
        if (DigitsBatch.characters >= DIGITS_BATCH_CHARACTERS || DigitsBatch.vertexCount >= DIGITS_BATCH_VERTICES) {
            DigitsBatch.characters = DigitsBatch.vertexCount = 0;   // the whole batch is dropped
            return;
        }
        int cell, width, height, raise;
        // A character without a cell takes no room either, so "1 2" comes out as "12".
        if (!DigitShape(*s, w, h, n, &cell, &width, &height, &raise))
            continue;
        const float *uv = DigitCellTable[cell];
        const float top = y - (float)raise - (float)height, bottom = y - (float)raise;
        // Corners go top left, top right, bottom left, bottom right; QuadIndices has to agree with
        // this order.
        const float corners[4][4] = {
            {x, top, uv[0], uv[2]}, {x + width, top, uv[1], uv[2]}, {x, bottom, uv[0], uv[3]}, {x + width, bottom, uv[1], uv[3]},
        };
        RwIm2DVertex *q = &DigitsBatch.vertices[DigitsBatch.vertexCount];
        for (int k = 0; k < 4; k++)
            q[k] = {corners[k][0], corners[k][1], z, rhw, argb, corners[k][2], corners[k][3]};
        DigitsBatch.characters++;
        DigitsBatch.vertexCount += 4;
        x += (float)width;
    }
}

void FlushDigits(void)
{
    if (DigitsBatch.characters == 0)
        return;
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, DigitsRaster);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)0);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)0);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)rwSHADEMODEFLAT);
    // Culling and fog are saved and put back afterwards, whereas shading, perspective and Z
    // writing end at fixed values whatever the caller had.
    RwInt32 cull = 0, fog = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
    RwRenderStateGet(rwRENDERSTATEFOGENABLE, &fog);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, DigitsBatch.vertices, DigitsBatch.vertexCount, QuadIndices,
                                 DigitsBatch.characters * 6);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)cull);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)fog);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)rwSHADEMODEGOURAUD);
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    DigitsBatch.characters = DigitsBatch.vertexCount = 0;
}

// Writes m:ss:hh, rounding down: 200000000 ticks are 66 whole seconds and 2000000 over, giving
// "1:06:66", or "1:06:60" with countdown set. out must hold RACE_TIME_BYTES.
void FormatRaceTime(uint32_t ticks, int countdown, char *out)
{
    enum { TICKS_A_SECOND = 3000000 };
    uint32_t seconds = ticks / TICKS_A_SECOND, minutes = seconds / 60;
    // Minutes get a single digit, which keeps the last hundredths digit at index 6 for the
    // countdown case below.
    if (minutes >= 10) {
        snprintf(out, RACE_TIME_BYTES, "9:59:99");
        return;
    }
    uint32_t hundredths = (uint32_t)((uint64_t)(ticks % TICKS_A_SECOND) * 100 / TICKS_A_SECOND);
    snprintf(out, RACE_TIME_BYTES, "%u:%02u:%02u", minutes, seconds % 60, hundredths);
    if (countdown)
        out[6] = '0';
}

void DrawRaceTime(float fx, float fy, uint32_t ticks, const RwRGBA *colour)
{
    char text[RACE_TIME_BYTES];
    FormatRaceTime(ticks, RacersFrozen, text);
    DrawDigits(text, fx, fy, 0, colour);
}

void DrawFraction(float fx, float fy, int32_t a, int32_t b, const RwRGBA *colour)
{
    char text[8];
    // Cut to seven characters, enough for "123/456". The font has no minus sign, so a negative
    // number would show without it.
    snprintf(text, sizeof(text), "%d/%d", (int)a, (int)b);
    DrawDigits(text, fx, fy, 1, colour);
}

void DrawTimeAt(float x, float y, uint32_t ticks, RwRGBA colour)
{
    // Takes 640x480 coordinates with y running down, and flips y because DrawDigits measures from
    // the bottom: y = 120 becomes 0.75.
    DrawRaceTime(x / 640.0f, 1.0f - y / 480.0f, ticks, &colour);
}

void DrawPositionOrdinal(float fx, float fy, int n, const RwRGBA *colour)
{
    char text[8];
    // Clamping keeps the text number within 111 to 118, so a position of 10 shows the ordinal for
    // 8.
    n = n < 1 ? 1 : (n > 8 ? 8 : n);
    NarrowLocalisedText(110 + n, text, sizeof(text));
    DrawDigits(text, fx, fy, 2, colour);
}
