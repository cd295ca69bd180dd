// fuzz_language.cpp -- libFuzzer target: any bytes as a language table, every
// text of it looked up and narrowed, and the numbers around the table's ends.
#include "base/gamestate.h"
#include "base/language.h"

#include <stdint.h>
#include <string.h>

#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint8_t *buffer = LanguageTextBuffers[0];
    size_t n = size < LANGUAGE_BUFFER_BYTES ? size : LANGUAGE_BUFFER_BYTES;
    memset(buffer, 0, LANGUAGE_BUFFER_BYTES);
    memcpy(buffer, data, n);
    CurrentLanguage = size ? data[0] % 7 : 0;   // 6 is no language: English with a line
    int last = (int)(n / 4) + 2;
    if (last > LANGUAGE_TEXT_NUMBERS)
        last = LANGUAGE_TEXT_NUMBERS;
    char text[256];
    for (int i = -2; i < last; i++) {
        int count;
        const uint8_t *units = GetLocalisedText(i, &count);
        if (count < 0 || count > LANGUAGE_BUFFER_BYTES / 2 ||
            (count > 0 && (units < buffer || units + 2 * count > buffer + LANGUAGE_BUFFER_BYTES)))
            __builtin_trap();
        NarrowLocalisedText(i, text, sizeof(text));
    }
    for (int i : {(int)LANGUAGE_TEXT_NUMBERS - 1, (int)LANGUAGE_TEXT_NUMBERS, 65535, -65536})
        NarrowLocalisedText(i, text, sizeof(text));
    return 0;
}
