// wavfile.cpp -- RIFF WAVE files: descend into "RIFF"/"WAVE", its "fmt " and
// "data" chunks (word-aligned, other chunks skipped), read the data in pieces.
#include "wavfile.h"

#include "plat.h"

#include <stdlib.h>
#include <string.h>

// Reads RIFF WAVE files chunk by chunk and writes PCM ones. WavOpenRead checks the RIFF header and
// loads the format, WavSeekData then moves to the sample data, and repeated WavReadData calls
// consume it until WavCloseRead frees everything. The file position is shared state: Descend
// searches from wherever it stands, and WavReadData relies on it being inside the data chunk.
// Chunk ends are worked out in 64 bits and held to the file size, so large sizes in a header do
// not wrap.
static uint32_t FourCC(const char *text)
{
    return (uint32_t)(uint8_t)text[0] | (uint32_t)(uint8_t)text[1] << 8 | (uint32_t)(uint8_t)text[2] << 16 |
           (uint32_t)(uint8_t)text[3] << 24;
}

static uint32_t Le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
static uint16_t Le16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

// A short read counts as failure, even if some bytes arrived.
static int ReadExact(WavFile *file, void *to, uint32_t count)
{
    return fread(to, 1, count, file->file) == count;
}

static int SeekTo(WavFile *file, uint32_t offset)
{
    // The bound is tested here because fseek itself accepts offsets past the end of a file.
    return offset <= file->fileSize && fseek(file->file, (long)offset, SEEK_SET) == 0;
}

// Finds the chunk with id between the current position and end; stands at
// its contents. A chunk's size is cut to what the file and its parent hold.
static int Descend(WavFile *file, uint32_t id, uint32_t end, WavChunk *chunk)
{
    // Each round moves on by at least the 8 header bytes, so the search ends even on chunks of
    // size 0.
    for (;;) {
        long here = ftell(file->file);
        if (here < 0 || (uint64_t)here + 8 > end)
            return 0;
        uint8_t header[8];
        if (!ReadExact(file, header, 8))
            return 0;
        uint32_t start = (uint32_t)here + 8;
        uint32_t size = Le32(header + 4);
        if (Le32(header) == id) {
            chunk->id = id;
            // The size is stored as the header gives it; ChunkEnd is what limits it to the file.
            chunk->size = size;
            chunk->formType = 0;
            chunk->dataOffset = start;
            return 1;
        }
        // Contents at 20 with size 5 put the next header at 26, not 25.
        uint64_t next = (uint64_t)start + size + (size & 1);   // odd chunks carry a pad byte
        if (next > end || !SeekTo(file, (uint32_t)next))
            return 0;
    }
}

static uint32_t ChunkEnd(const WavFile *file, const WavChunk *chunk)
{
    uint64_t end = (uint64_t)chunk->dataOffset + chunk->size;
    return end > file->fileSize ? file->fileSize : (uint32_t)end;
}

int WavOpenRead(const char *path, WavFile **fileOut, WavFormat **formatOut, WavChunk *riff)
{
    *fileOut = nullptr;
    *formatOut = nullptr;
    FILE *f = path ? PlatFileOpen(path, "rb") : nullptr;
    if (!f)
        return WAV_ERROR_OPEN;
    WavFile *file = (WavFile *)calloc(1, sizeof(WavFile));
    if (!file) {
        fclose(f);
        return WAV_ERROR_MEMORY;
    }
    file->file = f;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    fseek(f, 0, SEEK_SET);
    // Capped so that offsets fit a signed 32-bit long. An unknown size becomes 0, and Descend then
    // finds no chunk.
    file->fileSize = size < 0 ? 0 : size > 0x7FFFFFFF ? 0x7FFFFFFF : (uint32_t)size;

    // The locals are declared before the first goto, since C++ forbids jumping over an
    // initialisation. From here on, error holds the code that the next failure will return.
    WavFormat *format = nullptr;
    int error = WAV_ERROR_NOT_WAVE;
    uint8_t head[12];
    WavChunk fmt;
    uint8_t common[16];
    uint8_t countBytes[2];
    uint32_t extraCount = 0;
    // the first chunk must be "RIFF" with the form type "WAVE"
    if (!ReadExact(file, head, 12) || Le32(head) != FourCC("RIFF") || Le32(head + 4) < 4 ||
        Le32(head + 8) != FourCC("WAVE"))
        goto fail;
    riff->id = Le32(head);
    riff->size = Le32(head + 4);
    riff->formType = Le32(head + 8);
    // The contents begin at the form type, so the first inner chunk is at 12, where the 12-byte
    // read has left the file.
    riff->dataOffset = 8;
    if (!Descend(file, FourCC("fmt "), ChunkEnd(file, riff), &fmt) || fmt.size < 16)
        goto fail;
    error = WAV_ERROR_READ;
    // The declared size was checked above; this checks that the file really holds those bytes.
    if (ChunkEnd(file, &fmt) - fmt.dataOffset < 16 || !ReadExact(file, common, 16))
        goto fail;
    if (Le16(common) != WAV_FORMAT_PCM) {
        if (ChunkEnd(file, &fmt) - fmt.dataOffset < 18 || !ReadExact(file, countBytes, 2))
            goto fail;
        // the extra bytes never reach past the format chunk
        extraCount = Le16(countBytes);
        if (extraCount > ChunkEnd(file, &fmt) - fmt.dataOffset - 18)
            extraCount = ChunkEnd(file, &fmt) - fmt.dataOffset - 18;
    }
    error = WAV_ERROR_MEMORY;
    // The record already includes one extra byte, so adding extraCount is always enough.
    format = (WavFormat *)calloc(1, sizeof(WavFormat) + extraCount);
    if (!format)
        goto fail;
    format->formatTag = Le16(common);
    format->channels = Le16(common + 2);
    format->samplesPerSec = Le32(common + 4);
    format->avgBytesPerSec = Le32(common + 8);
    format->blockAlign = Le16(common + 12);
    format->bitsPerSample = Le16(common + 14);
    format->extraCount = (uint16_t)extraCount;
    error = WAV_ERROR_NOT_WAVE;
    if (extraCount && !ReadExact(file, format->extra, extraCount))
        goto fail;
    *fileOut = file;
    *formatOut = format;
    return 0;
fail:
    WavCloseRead(file, format);
    return error;
}

int WavSeekData(WavFile *file, WavChunk *data, const WavChunk *riff)
{
    // Starts again at the first inner chunk, past the form type, so the order of chunks does not
    // matter. Calling this again rewinds the data and restores data->size.
    if (!file || !SeekTo(file, riff->dataOffset + 4))
        return WAV_ERROR_NOT_WAVE;
    if (!Descend(file, FourCC("data"), ChunkEnd(file, riff), data))
        return WAV_ERROR_NOT_WAVE;
    return 0;
}

int WavReadData(WavFile *file, uint32_t count, void *destination, WavChunk *data, uint32_t *bytesRead)
{
    *bytesRead = 0;
    // With 100 bytes left, two requests for 64 give 64 and then 36. After that a call succeeds
    // with 0 bytes, which marks the end of the data.
    if (count > data->size)
        count = data->size;
    if (count && fread(destination, 1, count, file->file) != count)
        return WAV_ERROR_CORRUPT;
    data->size -= count;
    *bytesRead = count;
    return 0;
}

// Takes null for either argument, which lets the failure path of WavOpenRead use it before the
// format exists.
void WavCloseRead(WavFile *file, WavFormat *format)
{
    free(format);
    if (file) {
        if (file->file)
            fclose(file->file);
        free(file);
    }
}

uint32_t WavBytesLeft(WavFile *file)
{
    long here = ftell(file->file);
    // Counts to the end of the file, not of the data chunk, so chunks behind the data are
    // included.
    return here < 0 || (uint32_t)here > file->fileSize ? 0 : file->fileSize - (uint32_t)here;
}

int WavWriteFile(const char *path, int channels, int rate, int bits, const void *bytes, uint32_t size)
{
    PlatSoundFormat format = {channels, rate, bits};
    if (!PlatSoundFormatValid(&format))
        return 0;
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    uint8_t header[PLAT_WAV_HEADER_BYTES];
    PlatWavHeader(header, &format, size);
    int ok = fwrite(header, 1, sizeof(header), f) == sizeof(header) && fwrite(bytes, 1, size, f) == size;
    // RIFF chunks are word-aligned, so data of odd length is followed by one zero byte.
    if (size & 1)
        ok = ok && fputc(0, f) == 0;
    // fclose stands first so that it runs even after a failed write. Its result counts too,
    // because buffered bytes may only reach the disk then.
    return fclose(f) == 0 && ok;
}
