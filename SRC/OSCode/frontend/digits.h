// digits.h -- the digits font: race times, lap fractions and position
// ordinals cut from the 23 cells of the "digits" texture, queued as quads
// and drawn in one batch by FlushDigits. Points are fractions of the screen
// (fy from the bottom); the cells stand on that point.
#ifndef DIGITS_H
#define DIGITS_H

#include "kit.h"

enum { DIGIT_CELLS = 23, DIGITS_BATCH_CHARACTERS = 128, DIGITS_BATCH_VERTICES = 512, RACE_TIME_BYTES = 8 };

struct DigitsBatchRecord {
    RwIm2DVertex vertices[DIGITS_BATCH_VERTICES];
    int32_t characters;
    int32_t vertexCount;
};

extern RwRaster *DigitsRaster;
extern int32_t DigitWidth, DigitHeight, DigitNarrowWidth;
extern const float DigitCellTable[DIGIT_CELLS][4];   // left u, right u, top v, bottom v
extern DigitsBatchRecord DigitsBatch;

// Finds "digits" in the permanent dictionary (FatalExit(5) without it) and
// sizes the cells for the screen.
void InitDigits(void);
// Queues text with size code 0-5 (1.0, 1.1, 1.8, 3.0, 2.5, 0.85); colour null for white.
void DrawDigits(const char *text, float fx, float fy, int sizeCode, const RwRGBA *colour);
void FlushDigits(void);
// M:SS:hh of ticks (1/3,000,000 s), 9:59:99 from ten minutes; the last digit
// 0 while the countdown runs. out holds RACE_TIME_BYTES.
void FormatRaceTime(uint32_t ticks, int countdown, char *out);
void DrawRaceTime(float fx, float fy, uint32_t ticks, const RwRGBA *colour);
void DrawFraction(float fx, float fy, int32_t a, int32_t b, const RwRGBA *colour);
// The time at a point of the 640 x 480 screen.
void DrawTimeAt(float x, float y, uint32_t ticks, RwRGBA colour);
// Race position n (1-8) as text 110 + n of the current language.
void DrawPositionOrdinal(float fx, float fy, int n, const RwRGBA *colour);

#endif
