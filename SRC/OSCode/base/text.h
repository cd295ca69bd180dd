// text.h -- text on screen: the two bitmap fonts of the kit's 2D toolkit and
// their brushes, the 2D layer bound to the main camera, texts of the current
// language drawn left, centred or right-aligned in three sizes (one line, or
// word-wrapped on up to three), single characters, and numbers with comma
// groups and English ordinals. Positions are on the 640 x 480 virtual screen
// unless said otherwise; every operation draws nothing (widths 0) until the
// text font has been read.
#ifndef TEXT_H
#define TEXT_H

#include "kit.h"

enum { TEXT_ALIGN_CENTRE = 0, TEXT_ALIGN_LEFT = 1, TEXT_ALIGN_RIGHT = 2, TEXT_ORDINAL_FLAG = 256 };
enum { NUMBER_TEXT_BYTES = 21 };   // 20 characters and the terminator

extern Rt2dFont *TextFont;        // "16": every text, number and character
extern Rt2dFont *DigitCharFont;   // "pc": the menus' button symbols
extern Rt2dBrush *TextBrush, *WhiteTextBrush;
extern int32_t FontsReady;
extern float TextScreenBox[4];    // x, y, width, height of the layer's visible area
extern const float TextClassHeights[3];

// Reads the fonts and makes the brushes (again, after freeing what an earlier
// call made); FontsClose frees them.
void FontsOpen(void);
void FontsClose(void);
void TextSetLayerDepth(float depth);
void TextScreenSetUp(RwCamera *camera);
int TextIsReady(void);
void TextFlagSet(void);
void TextFlagClear(void);
void ResetRenderStateCache(void);

// The size class of a size: 0 up to 1.5, 2 from 2.5, else 1.
int TextSizeClass(float size);
// Width of text at the class's height as a fraction of the screen width.
float TextWidthAtSize(int sizeClass, const char *text);
// One line: x a fraction of the screen width, y in layer units (0 bottom);
// colour null for white; scale multiplies the class height.
void DrawTextAligned(int sizeClass, const RwRGBA *colour, const char *text, float x, float y, int alignment, float scale);
// The character n places above '0', in white, with the "pc" font.
void DrawTextDigit(signed char n, float x, float y, float scale);
// Text id; shrink below 0 keeps full height, else (256 - shrink) / 256.
void DrawTextId(int id, float x, float y, int alignment, RwRGBA colour, float size, float shrink);
// Text id on up to three lines no wider than maxWidth; the extra height used (0, 22, 44 or 66).
float DrawTextIdWrapped(int id, float x, float y, int alignment, RwRGBA colour, float size, float shrink,
                        float maxWidth);
float TextIdWidth(int id, float size);
// Text id at real screen pixels.
void PrintLocalisedText(int id, float x, float y, int alignment, RwRGBA colour, float size);
void PrintTextAt(char character, float x, float y, int alignment, RwRGBA colour, float size);
// alignmentFlags: the alignment in the low 8 bits, TEXT_ORDINAL_FLAG for an
// English ordinal; minDigits -1 for none.
void PrintNumberAt(int32_t value, float x, float y, int alignmentFlags, RwRGBA colour, float size, int minDigits);
// The text PrintNumberAt draws, into out (NUMBER_TEXT_BYTES).
void FormatNumberText(int32_t value, int alignmentFlags, int minDigits, int language, char *out);

#endif
