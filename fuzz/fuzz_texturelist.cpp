// fuzz_texturelist.cpp -- libFuzzer target: arbitrary bytes as a texture list,
// built into a dictionary from a folder holding the images "A", "A_A" and "B".
#include "fuzz_scratch.h"
#include "shell/texbuild.h"
#include "base/gamestate.h"

#include "kit.h"
#include "plat.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Each input becomes the text of a texture list, which BuildTextureDictionary works through
// against real images on disk. The first call fills a scratch folder with three small bitmaps and
// registers the BMP reader; later calls reuse them. The list travels through the globals
// TextureListBuffer and TextureListSize, which must be set before the build, and the buffer is
// freed after it.
static const TextureListEntry fuzzEntry = {"/list.lst", "/fuzz.txd", "/images"};

static void WriteImage(const char *folder, const char *name, int grey)
{
    RwImage *image = RwImageCreate(8, 8, 32);
    if (!image || !RwImageAllocatePixels(image))
        abort();
    for (int i = 0; i < 64; i++) {
        uint8_t *p = image->cpPixels + (i / 8) * image->stride + (i % 8) * 4;
        // A grey below zero asks for a ramp: pixel i gets i * 4, so the 64 pixels run from 0 to
        // 252 and stay within a byte.
        p[0] = p[1] = p[2] = grey >= 0 ? (uint8_t)grey : (uint8_t)(i * 4);
        p[3] = 255;
    }
    char path[256], file[64];
    snprintf(file, sizeof(file), "%s.bmp", name);
    if (!PlatPathJoin(path, sizeof(path), folder, file) || !RtBMPImageWrite(image, path))
        abort();
    RwImageDestroy(image);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *folder;
    static char images[600];
    if (!folder) {
        RwStreamSetErrorEcho(FALSE);
        folder = FuzzScratchFolder();
        if (snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder) >= (int)sizeof(TargetFolder))
            abort();
        PlatPathJoin(images, sizeof(images), folder, "images");
        PlatMakeDirectory(images);
        WriteImage(images, "A", -1);
        WriteImage(images, "A_A", 0x80);
        WriteImage(images, "B", -1);
        RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite);
    }
    if (size > TEXTURE_LIST_MAX_BYTES)
        return 0;
    TextureListBuffer = (char *)RwMalloc(size + 1);
    if (!TextureListBuffer)
        return 0;
    memcpy(TextureListBuffer, data, size);
    // The NUL takes the extra byte of the allocation and is not counted in TextureListSize.
    TextureListBuffer[size] = 0;
    TextureListSize = (int32_t)size;
    BuildTextureDictionary(images, &fuzzEntry);
    RwFree(TextureListBuffer);
    TextureListBuffer = nullptr;
    return 0;
}
