// Fuzzes the ant lump reader: any bytes as kivo.lmp (its sub-lump count held
// at 2, since any other ends the game by design), then the six characters set
// up from whatever was read, drawn nowhere and destroyed.
#include "fuzz_scratch.h"
#include "kit.h"
#include "plat_files.h"
#include "racers/antmodels.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600];
    if (!path[0]) {
        PlatPathJoin(path, sizeof(path), FuzzScratchFolder(), "kivo.lmp");
        RwStreamSetErrorEcho(FALSE);
    }
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    const int32_t sublumps = 2;
    fwrite(&sublumps, 1, 4, f);
    if (size > 4)
        fwrite(data + 4, 1, size - 4, f);
    fclose(f);
    LoadAntLumpFile(path);
    for (int n = 0; n < ANT_CHARACTERS; n++) {
        AntModelSetUp(&AntModels[n], n);
        AntModelIsBlack(&AntModels[n]);
        AntModelUseBlackTexture(&AntModels[n], 0);
    }
    for (AntModel &model : AntModels)
        AntModelDestroy(&model);
    AntLumpRelease();
    return 0;
}
