// Fuzzes the "fnt" image reader: any bytes as an .fnt file, and an image read
// from it written back and read again.
#include "fuzz_scratch.h"
#include "kit.h"
#include "plat_files.h"
#include "base/loaders.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600], copy[600];
    if (!path[0]) {
        const char *folder = FuzzScratchFolder();
        PlatPathJoin(path, sizeof(path), folder, "in.fnt");
        PlatPathJoin(copy, sizeof(copy), folder, "copy.fnt");
        RwStreamSetErrorEcho(FALSE);
    }
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    RwImage *image = FntImageRead(path);
    if (image) {
        if (!FntImageWrite(image, copy))
            abort();   // an image read must write
        RwImage *again = FntImageRead(copy);
        if (!again)
            abort();   // and read back
        RwImageDestroy(again);
        RwImageDestroy(image);
    }
    return 0;
}
