// language.h -- the language tables: one file image a language (English, which
// US English shares, French, German, Spanish, Italian), read once at start-up,
// and the texts in them found by number, never reading outside the buffer.
#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <stdint.h>

enum {
    LANGUAGE_BUFFERS = 5,
    LANGUAGE_BUFFER_BYTES = 32768,
    LANGUAGE_TEXT_NUMBERS = LANGUAGE_BUFFER_BYTES / 4,   // 0..8191: the offset table fits the buffer
};

extern uint8_t LanguageTextBuffers[LANGUAGE_BUFFERS][LANGUAGE_BUFFER_BYTES];

// Reads DataRoot + "/font/<language>.dat" into each buffer (usa.dat for the
// English one when CurrentLanguage is 5); a file that cannot be opened prints
// "ERROR\n" and leaves its buffer zero-filled.
void LoadLanguageTexts(void);
// Up to maxBytes of the file at path into buffer: 1, or 0 when it cannot be opened.
int ReadWholeFile(const char *path, void *buffer, int maxBytes);
// Text n of the current language: its first 16-bit unit (little-endian, maybe
// at an odd address) and the number of units, bounded by the buffer. A number
// outside 0..8191 or an offset outside the buffer gives the empty text.
const uint8_t *GetLocalisedText(int n, int *count);
// Text n narrowed to its low bytes, at most dstSize - 1 of them, terminated.
void NarrowLocalisedText(int n, char *dst, int dstSize);

#endif
