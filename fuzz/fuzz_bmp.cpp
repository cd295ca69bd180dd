// Fuzzes the BMP reader: any bytes as a BMP file held in memory, and a raster
// made from whatever image it gives.
#include "fuzz_imagefile.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzCheckImage(KitBMPImageReadMemory(data, (RwUInt32)size));
    return 0;
}
