// Fuzzes the WAV reader: any bytes as a sound file, read through the
// descend, the data chunk in pieces, and loaded into a voice.
#include "fuzz_scratch.h"
#include "plat.h"
#include "base/wavfile.h"
#include "base/sound.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600];
    if (!path[0] && !PlatPathJoin(path, sizeof(path), FuzzScratchFolder(), "sound.wav"))
        abort();
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    WavFile *file = nullptr;
    WavFormat *format = nullptr;
    WavChunk riff, chunk;
    if (WavOpenRead(path, &file, &format, &riff) == 0) {
        if (WavSeekData(file, &chunk, &riff) == 0) {
            static uint8_t buffer[4096];
            uint32_t got = 0;
            while (WavReadData(file, sizeof(buffer), buffer, &chunk, &got) == 0 && got)
                ;
        }
        WavCloseRead(file, format);
    }
    if (LoadWavIntoVoice(path, 0)) {
        int16_t out[64];
        PlatVoicePlay(0, size, 1);
        PlatAudioMix(out, 32);
    }
    PlatVoiceRelease(0);
    return 0;
}
