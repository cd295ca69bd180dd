// pending.cpp -- stand-ins until the loaders and texture passes land: weak
// definitions that the real ones in loaders.cpp and rendertools.cpp replace
// at link time. Only what start-up needs meanwhile: a dictionary read from
// its file, the palette tint and an empty interface-model pool.
#include "loaders.h"
#include "misc.h"
#include "rendertools.h"

#include "kit.h"

#include <string.h>

__attribute__((weak)) RwTexDictionary *LoadTextureDictionaryQuiet(const char *path)
{
    RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path);
    if (!stream)
        return nullptr;
    RwTexDictionary *dict = nullptr;
    if (RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr))
        dict = RwTexDictionaryStreamRead(stream);
    RwStreamClose(stream, nullptr);
    return dict;
}

__attribute__((weak)) RwTexDictionary *LoadTextureDictionary(const char *path)
{
    RwTexDictionary *dict = LoadTextureDictionaryQuiet(path);
    DebugPrintf(dict ? "Loaded texture dictionary: %s\n" : "Unable to load texture dictionary: %s\n", path);
    return dict;
}

__attribute__((weak)) int TexturePaletteTint(RwTexture *texture, RwRGBA colour)
{
    RwRaster *raster = texture ? texture->raster : nullptr;
    if (!raster)
        return 0;
    int colours = raster->depth > 0 && raster->depth < 31 ? 1 << raster->depth : 0;
    if (!raster->palette || (colours != 16 && colours != 256)) {
        DebugPrintf("ERROR: converting palette for texture %s\n", texture->name);
        DebugPrintf("bpp = %d\n", raster->depth);
        DebugPrintf("numColors = %d\n", colours);
        return 0;
    }
    for (int i = 0; i < colours; i++) {
        RwUInt8 *entry = raster->palette + 4 * i;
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

__attribute__((weak)) void ResetInterfaceModelPool(void) {}
__attribute__((weak)) int LoadInterfaceModels(void) { return 1; }
