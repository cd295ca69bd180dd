// wavfile.h -- the RIFF WAVE reader of the sound banks and the music stream,
// and the writer the sample data and the tests use. Every size read is checked
// against the chunk that holds it and the bytes the file has, so a short or
// hostile file gives an error code, never an overrun.
#ifndef WAVFILE_H
#define WAVFILE_H

#include <stdint.h>
#include <stdio.h>

// Error codes (0 is success).
enum {
    WAV_ERROR_MEMORY = 0xE000,     // out of memory
    WAV_ERROR_OPEN = 0xE100,       // the file cannot be opened
    WAV_ERROR_NOT_WAVE = 0xE101,   // not a RIFF WAVE file, a "fmt " chunk under 16 bytes, no "data" chunk
    WAV_ERROR_READ = 0xE102,       // the format cannot be read
    WAV_ERROR_CORRUPT = 0xE103,    // the data ends early
};

enum { WAV_FORMAT_PCM = 1 };

// The format chunk: the 16 bytes of every format, the count of extra bytes
// (0 for PCM) and the extra bytes behind it.
struct WavFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraCount;
    uint8_t extra[1];              // extraCount bytes (the record is allocated to fit)
};

// A chunk as a descend finds it: its id, its size (for a data chunk being
// read, what is left of it), the form type of a RIFF chunk, and the file
// offset of its contents.
struct WavChunk {
    uint32_t id;
    uint32_t size;
    uint32_t formType;
    uint32_t dataOffset;
};

struct WavFile {
    FILE *file;
    uint32_t fileSize;
};

// Opens path (through the content path resolver) and reads its format. On
// success *file, *format and *riff are filled (close with WavCloseRead).
int WavOpenRead(const char *path, WavFile **file, WavFormat **format, WavChunk *riff);
// Finds the "data" chunk of the RIFF chunk and stands at its start.
int WavSeekData(WavFile *file, WavChunk *data, const WavChunk *riff);
// Reads up to count bytes, never more than the data chunk has left (data->size
// goes down by what is read). *bytesRead is the count read, 0 on an error.
int WavReadData(WavFile *file, uint32_t count, void *destination, WavChunk *data, uint32_t *bytesRead);
void WavCloseRead(WavFile *file, WavFormat *format);
// The bytes of the file after the reading position.
uint32_t WavBytesLeft(WavFile *file);

// A PCM WAV file of the bytes: channels, rate and bits (8 or 16). 1 or 0.
int WavWriteFile(const char *path, int channels, int rate, int bits, const void *bytes, uint32_t size);

#endif
