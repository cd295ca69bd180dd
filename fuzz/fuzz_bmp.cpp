// Fuzzes the BMP reader: any bytes as a BMP file held in memory, and a raster
// made from whatever image it gives.
#include "kit.h"

#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RwImage *image = KitBMPImageReadMemory(data, (RwUInt32)size);
    if (!image)
        return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > rwIMAGEMAXSIDE || image->height > rwIMAGEMAXSIDE ||
        (image->depth != 8 && image->depth != 32))
        abort();   // a file past the limits was taken
    RwRaster *raster = KitRasterFromImage(image);
    if (!raster)
        abort();
    RwRasterDestroy(raster);
    RwImageDestroy(image);
    return 0;
}
