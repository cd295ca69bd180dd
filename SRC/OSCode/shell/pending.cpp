// pending.cpp -- a stand-in until the texture passes land: a weak palette
// tint that the real one in rendertools.cpp replaces at link time.
#include "loaders.h"
#include "misc.h"
#include "rendertools.h"

#include "kit.h"

#include <string.h>

// Turns a 16- or 256-entry palette into one flat colour whose alpha is each entry's old first
// byte, then rebuilds the expanded pixels from it.
__attribute__((weak)) int TexturePaletteTint(RwTexture *texture, RwRGBA colour)
{
    RwRaster *raster = texture ? texture->raster : nullptr;
    if (!raster)
        return 0;
    // Depth 4 gives 16 and 8 gives 256; the bounds keep the shift inside a positive int.
    int colours = raster->depth > 0 && raster->depth < 31 ? 1 << raster->depth : 0;
    if (!raster->palette || (colours != 16 && colours != 256)) {
        DebugPrintf("ERROR: converting palette for texture %s\n", texture->name);
        DebugPrintf("bpp = %d\n", raster->depth);
        DebugPrintf("numColors = %d\n", colours);
        return 0;
    }
    for (int i = 0; i < colours; i++) {
        RwUInt8 *entry = raster->palette + 4 * i;
        // Saved before red overwrites it: 80,80,80,255 tinted 255,0,0 becomes 255,0,0,80. A second
        // tint would take its alpha from the first one's red.
        entry[3] = entry[0];
        entry[0] = colour.red;
        entry[1] = colour.green;
        entry[2] = colour.blue;
    }
    if (raster->cpuPixels && raster->paletteIndices) {
        int count = raster->width * raster->height;
        for (int p = 0; p < count; p++)
            memcpy(raster->cpuPixels + 4 * p, raster->palette + 4 * raster->paletteIndices[p], 4);
    }
    raster->dirty = 1;
    return 1;
}
