// Fuzzes the input-script reader and its playback into the input state.
#include "fuzz_scratch.h"
#include "plat_input.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

// Each run replaces one scratch file with the input, resets the input state so nothing carries
// over, and loads the file, where a negative result is a fault; eight polls then advance playback
// before every pad slot is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600];
    if (!path[0])
        PlatPathJoin(path, sizeof(path), FuzzScratchFolder(), "input.txt");
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    PlatInputReset();
    if (PlatInputScriptLoad(path) < 0)
        abort();
    for (int frame = 0; frame < 8; frame++)
        PlatInputPoll();
    PlatPadState pad;
    for (int slot = 0; slot < PLAT_PAD_SLOTS; slot++)
        PlatInputReadPad(slot, &pad);
    return 0;
}
