// Fuzzes the PNG reader: any bytes as a PNG file held in memory (the size in
// its header is checked before pixels are allocated), and a raster made from
// whatever image it gives.
#include "fuzz_imagefile.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCheckImage(KitPNGImageReadMemory(data, (RwUInt32)size));
    return 0;
}
