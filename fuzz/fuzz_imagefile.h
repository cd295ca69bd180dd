// fuzz_imagefile.h -- what the image-file fuzz targets ask of an image a
// reader took: sides within the limit, a depth the kit uses, and a raster
// made from it.
#ifndef FUZZ_IMAGEFILE_H
#define FUZZ_IMAGEFILE_H

#include "kit.h"

#include <stdlib.h>

// Checks the image (aborting on a fault) and destroys it; null is fine.
static inline void FuzzCheckImage(RwImage *image)
{
    if (!image)
        return;
    if (image->width <= 0 || image->height <= 0 || image->width > rwIMAGEMAXSIDE || image->height > rwIMAGEMAXSIDE ||
        (image->depth != 8 && image->depth != 32))
        abort();   // a file past the limits was taken
    RwRaster *raster = KitRasterFromImage(image);
    if (!raster)
        abort();
    RwRasterDestroy(raster);
    RwImageDestroy(image);
}

#endif
