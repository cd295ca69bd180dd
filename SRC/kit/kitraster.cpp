// kitraster.cpp -- rasters with CPU pixels, textures and texture dictionaries.
#include "kitraster.h"
#include "kitbackend.h"
#include "kitpixels.h"
#include "kittexdict.h"

#include <string.h>
#include <strings.h>

// Manages rasters, the textures that hold them and the dictionaries that list textures. A raster
// gets a zeroed RGBA buffer at creation, or has its pixels made on demand from stored native
// levels: RwRasterLock calls KitRasterPixels, which finds level 0, decodes it and keeps the
// result. Ownership runs downward: destroying a dictionary drops one reference to each texture in
// it, and dropping a texture's last reference destroys its raster. Dictionaries are also chained
// in a global list headed by newestDictionary.
RwRaster *RwRasterCreate(RwInt32 width, RwInt32 height, RwInt32 depth, RwInt32 flags)
{
    if (width < 0 || height < 0 || width > 16384 || height > 16384)
        return nullptr;
    RwRaster *raster = (RwRaster *)RwCalloc(1, sizeof(RwRaster));
    if (!raster)
        return nullptr;
    // A raster that is its own parent owns its buffers; RwRasterDestroy relies on this, so it is
    // set before any path that can call it.
    raster->parent = raster;
    raster->width = width;
    raster->height = height;
    raster->depth = depth;
    raster->type = flags & rwRASTERTYPEMASK;
    raster->format = flags & ~(rwRASTERTYPEMASK | rwRASTERDONTALLOCATE);
    // CPU pixels are 4-byte RGBA whatever depth and format say, so a 64-wide raster has a stride
    // of 256.
    raster->stride = width * 4;
    raster->numLevels = 1;
    // -1 means no level is locked, as 0 is a valid level.
    raster->lockedLevel = -1;
    raster->dirty = 1;
    // Depth buffers and rasters created with rwRASTERDONTALLOCATE get no CPU pixels; for the
    // latter, KitRasterPixels can make them once native levels are attached.
    if (!(flags & rwRASTERDONTALLOCATE) && width > 0 && height > 0 && raster->type != rwRASTERTYPEZBUFFER) {
        raster->cpuPixels = (RwUInt8 *)RwCalloc((size_t)width * height, 4);
        if (!raster->cpuPixels) {
            RwFree(raster);
            return nullptr;
        }
    }
    if (raster->format & (rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4)) {
        // The palette has 256 RGBA entries even for PAL4, the size KitPixelDecode looks indices up
        // in.
        raster->palette = (RwUInt8 *)RwCalloc(256, 4);
        // An empty side counts as 1 so that the request is never for zero bytes and a null result
        // can only mean failure.
        if (!(flags & rwRASTERDONTALLOCATE))
            raster->paletteIndices = (RwUInt8 *)RwCalloc((size_t)(width ? width : 1) * (height ? height : 1), 1);
        if (!raster->palette || (!raster->paletteIndices && !(flags & rwRASTERDONTALLOCATE))) {
            RwRasterDestroy(raster);
            return nullptr;
        }
    }
    return raster;
}

RwBool RwRasterDestroy(RwRaster *raster)
{
    if (!raster)
        return FALSE;
    KitBackendRasterRelease(raster);
    // A sub-raster only refers to its top raster, so just the struct is freed and the shared
    // buffers stay with their owner.
    if (raster->parent == raster) {
        RwFree(raster->cpuPixels);
        RwFree(raster->palette);
        RwFree(raster->paletteIndices);
        RwFree(raster->nativeLevels);
    }
    RwFree(raster);
    return TRUE;
}

RwRaster *RwRasterSubRaster(RwRaster *subRaster, RwRaster *raster, RwRect *rect)
{
    if (!subRaster || !raster || !rect)
        return nullptr;
    // The parent is the top raster even when raster is itself a sub-raster, so chains stay one
    // level deep and offsets add up: x 10 inside a sub-raster at x 100 gives nOffsetX 110.
    RwRaster *top = raster->parent;
    subRaster->parent = top;
    subRaster->nOffsetX = raster->nOffsetX + rect->x;
    subRaster->nOffsetY = raster->nOffsetY + rect->y;
    subRaster->width = rect->w;
    subRaster->height = rect->h;
    subRaster->depth = top->depth;
    subRaster->type = top->type;
    subRaster->format = top->format;
    subRaster->stride = top->stride;
    subRaster->cpuPixels = nullptr;
    return subRaster;
}

RwInt32 RwRasterGetWidth(const RwRaster *raster) { return raster->width; }
RwInt32 RwRasterGetHeight(const RwRaster *raster) { return raster->height; }
RwInt32 RwRasterGetDepth(const RwRaster *raster) { return raster->depth; }
RwInt32 RwRasterGetFormat(const RwRaster *raster) { return raster->format; }
RwInt32 RwRasterGetStride(const RwRaster *raster) { return raster->stride; }

void KitRasterLevelSize(const RwRaster *raster, RwInt32 level, RwInt32 *width, RwInt32 *height)
{
    // Each level halves the one above and never drops below 1: at level 7, 256 x 64 gives 2 x 1.
    // Levels from 31 up skip the shift, which a 32-bit value could not take.
    RwInt32 w = level < 31 ? raster->width >> level : 0, h = level < 31 ? raster->height >> level : 0;
    *width = w > 0 ? w : 1;
    *height = h > 0 ? h : 1;
}

RwBool KitRasterStoredLevel(const RwRaster *raster, RwInt32 level, const RwUInt8 **bytes, RwUInt32 *size)
{
    // Sub-rasters are refused, as the stored levels belong to the parent.
    if (!raster || !raster->nativeLevels || raster->parent != raster || level < 0 || level >= raster->numLevels)
        return FALSE;
    // the levels from level 0 down, each its int32 byte count and its bytes
    size_t at = 0;
    for (RwInt32 i = 0;; i++) {
        RwUInt32 n;
        // at never passes nativeLevelsSize, so comparing what is left cannot wrap the way at + n
        // could with a corrupt count.
        if (raster->nativeLevelsSize - at < 4)
            return FALSE;
        memcpy(&n, raster->nativeLevels + at, 4);
        if (n > raster->nativeLevelsSize - at - 4)
            return FALSE;
        if (i == level) {
            *bytes = raster->nativeLevels + at + 4;
            *size = n;
            return TRUE;
        }
        // Levels have no index, so reaching one means stepping over the count and bytes of each
        // before it: a 100-byte level 0 puts level 1's count at offset 104.
        at += 4 + (size_t)n;
    }
}

RwBool KitRasterDecodeLevel(const RwRaster *raster, RwInt32 level, RwUInt8 *rgba)
{
    const RwUInt8 *bytes;
    RwUInt32 size;
    RwInt32 w, h;
    if (!KitRasterStoredLevel(raster, level, &bytes, &size))
        return FALSE;
    KitRasterLevelSize(raster, level, &w, &h);
    return KitPixelDecode((RwUInt32)raster->format, raster->compression, bytes, size, w, h, raster->palette, rgba);
}

// Makes the CPU pixels on first use and returns the same buffer afterwards. Null means there is
// nothing to decode or the decoding failed; the raster's fields are set only once everything has
// worked, so a failure leaves it unchanged.
RwUInt8 *KitRasterPixels(RwRaster *raster)
{
    const RwUInt8 *level0;
    RwUInt32 size;
    if (!raster || raster->cpuPixels || raster->width <= 0 || raster->height <= 0 ||
        !KitRasterStoredLevel(raster, 0, &level0, &size))
        return raster ? raster->cpuPixels : nullptr;
    size_t w = (size_t)raster->width, h = (size_t)raster->height;
    RwUInt8 *pixels = (RwUInt8 *)RwMalloc(w * h * 4);
    // Indices are extracted only for a palettised raster that has none yet; the raster takes
    // ownership of them below.
    RwUInt8 *indices = raster->palette && !raster->paletteIndices ? (RwUInt8 *)RwMalloc(w * h) : nullptr;
    if (!pixels || (raster->palette && !raster->paletteIndices && !indices) ||
        !KitRasterDecodeLevel(raster, 0, pixels)) {
        RwFree(pixels);
        RwFree(indices);
        return nullptr;
    }
    if (indices) {
        // one index a byte, rows at the stored pitch; a compressed level has none
        size_t pitch = size / h;
        // Stored rows may be padded while the index buffer is tight: 4096 bytes over 32 rows is a
        // pitch of 128, of which w bytes are copied. KitPixelDecode has already refused a level
        // too short for this.
        for (size_t y = 0; y < h; y++) {
            if (raster->compression)
                memset(indices + y * w, 0, w);
            else
                memcpy(indices + y * w, level0 + y * pitch, w);
        }
        raster->paletteIndices = indices;
    }
    raster->cpuPixels = pixels;
    return pixels;
}

// Gives access to level 0 only, as the CPU copy holds no other level. The pointer is the raster's
// own buffer, so the caller must not free it.
RwUInt8 *RwRasterLock(RwRaster *raster, RwUInt8 level, RwInt32 lockMode)
{
    if (!raster || !KitRasterPixels(raster) || level != 0)
        return nullptr;
    // After drawing on the GPU the CPU copy is stale and is read back first. If that fails the
    // flag stays set, so a later lock tries again; rwRASTERLOCKNOFETCH skips the read and leaves
    // the flag set too.
    if (raster->drawnOnGPU && !(lockMode & rwRASTERLOCKNOFETCH)) {
        if (!KitBackendCurrent()->rasterRead(raster))
            return nullptr;
        raster->drawnOnGPU = 0;
    }
    raster->lockedLevel = level;
    // Marked at lock time, before the caller has written anything; unlocking does not touch the
    // flag.
    if (lockMode & rwRASTERLOCKWRITE)
        raster->dirty = 1;
    return raster->cpuPixels;
}

RwRaster *RwRasterUnlock(RwRaster *raster)
{
    if (raster)
        raster->lockedLevel = -1;
    return raster;
}

RwUInt8 *RwRasterLockPalette(RwRaster *raster, RwInt32 lockMode)
{
    if (!raster || !raster->palette)
        return nullptr;
    if (lockMode & rwRASTERLOCKWRITE)
        raster->dirty = 1;
    return raster->palette;
}

RwRaster *RwRasterUnlockPalette(RwRaster *raster) { return raster; }

// The texture starts with one reference, the caller's, and takes over the raster: RwTextureDestroy
// destroys it with the last reference.
RwTexture *RwTextureCreate(RwRaster *raster)
{
    RwTexture *texture = (RwTexture *)RwCalloc(1, sizeof(RwTexture));
    if (!texture)
        return nullptr;
    texture->raster = raster;
    texture->refCount = 1;
    // Packed as filter mode in bits 0-7, U addressing in bits 8-11 and V addressing in bits 12-15;
    // the setters and getters below use the same layout.
    texture->filterAddressing = rwFILTERNEAREST | (rwTEXTUREADDRESSWRAP << 8) | (rwTEXTUREADDRESSWRAP << 12);
    return texture;
}

RwBool RwTextureDestroy(RwTexture *texture)
{
    if (!texture)
        return FALSE;
    // While other references remain, the texture keeps its raster and its place in the dictionary.
    if (--texture->refCount > 0)
        return TRUE;
    // Unlinked before the memory goes, or the dictionary's list would keep a pointer to a freed
    // texture.
    if (texture->dict)
        RwTexDictionaryRemoveTexture(texture);
    RwRasterDestroy(texture->raster);
    RwFree(texture);
    return TRUE;
}

RwTexture *RwTextureAddRef(RwTexture *texture)
{
    texture->refCount++;
    return texture;
}

static void CopyName(char *out, const char *name)
{
    size_t n = name ? strlen(name) : 0;
    // Longer names are cut to leave room for the closing zero; a null name becomes an empty one.
    if (n > rwTEXTUREBASENAMELENGTH - 1)
        n = rwTEXTUREBASENAMELENGTH - 1;
    memcpy(out, name, n);
    out[n] = 0;
}

RwTexture *RwTextureSetName(RwTexture *texture, const char *name)
{
    CopyName(texture->name, name);
    return texture;
}

RwTexture *RwTextureSetMaskName(RwTexture *texture, const char *name)
{
    CopyName(texture->mask, name);
    return texture;
}

const char *RwTextureGetName(const RwTexture *texture) { return texture->name; }
RwRaster *RwTextureGetRaster(const RwTexture *texture) { return texture->raster; }

RwTexture *RwTextureSetFilterMode(RwTexture *texture, RwInt32 filter)
{
    texture->filterAddressing = (texture->filterAddressing & ~0xffu) | (filter & 0xff);
    return texture;
}

RwTexture *RwTextureSetAddressing(RwTexture *texture, RwInt32 addressing)
{
    RwTextureSetAddressingU(texture, addressing);
    return RwTextureSetAddressingV(texture, addressing);
}

RwTexture *RwTextureSetAddressingU(RwTexture *texture, RwInt32 addressing)
{
    // Only the U nibble is replaced: addressing 3 becomes 0x300, and the filter and V bits
    // survive.
    texture->filterAddressing = (texture->filterAddressing & ~0xf00u) | ((addressing & 0xf) << 8);
    return texture;
}

RwTexture *RwTextureSetAddressingV(RwTexture *texture, RwInt32 addressing)
{
    texture->filterAddressing = (texture->filterAddressing & ~0xf000u) | ((addressing & 0xf) << 12);
    return texture;
}

RwInt32 RwTextureGetFilterMode(const RwTexture *texture) { return texture->filterAddressing & 0xff; }
RwInt32 RwTextureGetAddressingU(const RwTexture *texture) { return (texture->filterAddressing >> 8) & 0xf; }
RwInt32 RwTextureGetAddressingV(const RwTexture *texture) { return (texture->filterAddressing >> 12) & 0xf; }

// Head of the list of all dictionaries, linked through older and newer.
static RwTexDictionary *newestDictionary;

RwTexDictionary *RwTexDictionaryCreate(void)
{
    RwTexDictionary *dict = (RwTexDictionary *)RwCalloc(1, sizeof(RwTexDictionary));
    if (!dict)
        return nullptr;
    dict->older = newestDictionary;
    if (newestDictionary)
        newestDictionary->newer = dict;
    newestDictionary = dict;
    return dict;
}

RwBool RwTexDictionaryDestroy(RwTexDictionary *dict)
{
    if (!dict)
        return FALSE;
    while (dict->first) {
        RwTexture *texture = dict->first;
        // Unlinked first because RwTextureDestroy returns early for a texture with other
        // references. Left in the list, it would come round again and lose references that others
        // still hold.
        RwTexDictionaryRemoveTexture(texture);
        RwTextureDestroy(texture);
    }
    if (dict->older)
        dict->older->newer = dict->newer;
    if (dict->newer)
        dict->newer->older = dict->older;
    else
        newestDictionary = dict->older;
    // The current dictionary is cleared so that it does not point at freed memory.
    if (RwTexDictionaryGetCurrent() == dict)
        RwTexDictionarySetCurrent(nullptr);
    RwFree(dict);
    return TRUE;
}

RwBool RwTexDictionaryForAllTexDictionaries(RwTexDictionaryCallBack callback, void *data)
{
    for (RwTexDictionary *dict = newestDictionary, *older; dict; dict = older) {
        older = dict->older;   // taken first: the callback may destroy dict
        if (!callback(dict, data))
            break;
    }
    // The result is TRUE even when the callback stopped the walk early.
    return TRUE;
}

RwTexture *RwTexDictionaryAddTexture(RwTexDictionary *dict, RwTexture *texture)
{
    if (!dict || !texture)
        return nullptr;
    // A texture has a single dictNext, so it can be in one dictionary at a time and leaves its old
    // one first. The reference count is unchanged: the dictionary takes over the caller's
    // reference.
    if (texture->dict)
        RwTexDictionaryRemoveTexture(texture);
    texture->dict = dict;
    texture->dictNext = nullptr;
    // Walks to the end so that textures stay in the order they were added; link also covers the
    // empty list, where it points at first.
    RwTexture **link = &dict->first;
    while (*link)
        link = &(*link)->dictNext;
    *link = texture;
    return texture;
}

RwTexture *RwTexDictionaryRemoveTexture(RwTexture *texture)
{
    if (!texture || !texture->dict)
        return texture;
    // link is the pointer that leads to the texture, be it first or a dictNext, so removing the
    // head needs no special case. The reference passes back to the caller.
    RwTexture **link = &texture->dict->first;
    while (*link && *link != texture)
        link = &(*link)->dictNext;
    if (*link)
        *link = texture->dictNext;
    texture->dict = nullptr;
    texture->dictNext = nullptr;
    return texture;
}

RwTexture *RwTexDictionaryFindNamedTexture(RwTexDictionary *dict, const char *name)
{
    if (!dict || !name)
        return nullptr;
    // Names match without regard to case, and among equal names the one added earliest wins.
    for (RwTexture *t = dict->first; t; t = t->dictNext)
        if (strncasecmp(t->name, name, rwTEXTUREBASENAMELENGTH) == 0)
            return t;
    return nullptr;
}

const RwTexDictionary *RwTexDictionaryForAllTextures(const RwTexDictionary *dict, RwTextureCallBack callback, void *data)
{
    if (!dict)
        return nullptr;
    RwTexture *t = dict->first;
    while (t) {
        RwTexture *next = t->dictNext;   // taken first: the callback may remove t
        if (!callback(t, data))
            break;
        t = next;
    }
    return dict;
}

RwInt32 RwTexDictionaryCount(const RwTexDictionary *dict)
{
    RwInt32 n = 0;
    for (RwTexture *t = dict ? dict->first : nullptr; t; t = t->dictNext)
        n++;
    return n;
}
