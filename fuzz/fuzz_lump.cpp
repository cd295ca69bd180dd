// Fuzzes the lump reader: any bytes as power.lmp (the model count, the clumps
// and the sets cloned from them), and the same bytes as a matrix list.
#include "fuzz_scratch.h"
#include "kit.h"
#include "plat_files.h"
#include "base/loaders.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600];
    if (!path[0]) {
        PlatPathJoin(path, sizeof(path), FuzzScratchFolder(), "power.lmp");
        RwStreamSetErrorEcho(FALSE);
    }
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    LoadPowerupModels(path);
    DestroyPowerupModels();
    RwMatrix matrices[4];
    LoadMatrixList(path, matrices, 4, nullptr);
    return 0;
}
