// language.cpp -- the language tables and the bounded look-up of a text.
#include "language.h"

#include "gamestate.h"
#include "misc.h"

#include "plat_files.h"

#include <stdio.h>
#include <string.h>

// Keeps one zero-padded image of a language file in each buffer and finds texts in it by number.
// LoadLanguageTexts fills the buffers and has to run before a look-up can give more than the empty
// text. GetLocalisedText picks the buffer by CurrentLanguage and reads the text's offset from the
// table at the buffer's start; NarrowLocalisedText copies its result out as single bytes.
uint8_t LanguageTextBuffers[LANGUAGE_BUFFERS][LANGUAGE_BUFFER_BYTES];

int ReadWholeFile(const char *path, void *buffer, int maxBytes)
{
    FILE *file = path && buffer && maxBytes >= 0 ? PlatFileOpen(path, "rb") : nullptr;
    if (!file)
        return 0;
    size_t got = fread(buffer, 1, (size_t)maxBytes, file);
    (void)got;   // a short file leaves the rest as it was
    fclose(file);
    return 1;
}

// The file in buffer 0 is chosen here, at load time, so changing between languages 0 and 5 later
// needs a new load; languages 1 to 4 only switch buffers.
void LoadLanguageTexts(void)
{
    static const char *files[LANGUAGE_BUFFERS] = {"/font/english.dat", "/font/french.dat", "/font/german.dat",
                                                  "/font/spanish.dat", "/font/italian.dat"};
    memset(LanguageTextBuffers, 0, sizeof(LanguageTextBuffers));
    for (int i = 0; i < LANGUAGE_BUFFERS; i++) {
        char path[FOLDER_BYTES + 32];
        snprintf(path, sizeof(path), "%s%s", DataRoot, i == 0 && CurrentLanguage == 5 ? "/font/usa.dat" : files[i]);
        if (!ReadWholeFile(path, LanguageTextBuffers[i], LANGUAGE_BUFFER_BYTES))
            printf("ERROR\n");
    }
}

// The buffer of the current language; English for a language outside 0..5.
static const uint8_t *CurrentBuffer(void)
{
    static const int bufferOf[6] = {0, 1, 2, 3, 4, 0};
    if (CurrentLanguage < 0 || CurrentLanguage > 5) {
        DebugPrintf("No such language as %d\n", (int)CurrentLanguage);
        return LanguageTextBuffers[0];
    }
    return LanguageTextBuffers[bufferOf[CurrentLanguage]];
}

const uint8_t *GetLocalisedText(int n, int *count)
{
    static const uint8_t none[2] = {0, 0};
    *count = 0;
    if (n < 0 || n >= LANGUAGE_TEXT_NUMBERS)
        return none;
    const uint8_t *buffer = CurrentBuffer();
    int32_t offset;
    memcpy(&offset, buffer + 4 * n, 4);
    if (offset < 0 || offset > LANGUAGE_BUFFER_BYTES - 2)
        return none;
    int16_t length;
    memcpy(&length, buffer + offset, 2);
    // Whole units left after the length word: offset 32760 leaves (32768 - 32760 - 2) / 2 = 3, so
    // a stored length of 10 becomes 3.
    int room = (LANGUAGE_BUFFER_BYTES - offset - 2) / 2;
    *count = length < 0 ? 0 : (length > room ? room : length);
    return buffer + offset + 2;
}

void NarrowLocalisedText(int n, char *dst, int dstSize)
{
    if (!dst || dstSize <= 0)
        return;
    int count;
    const uint8_t *units = GetLocalisedText(n, &count);
    if (count > dstSize - 1)
        count = dstSize - 1;
    for (int i = 0; i < count; i++)
        dst[i] = (char)units[2 * i];   // the low byte of each little-endian unit
    dst[count] = 0;
}
