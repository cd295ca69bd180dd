// kittexdict.cpp -- texture dictionaries and native textures in the Direct3D 8
// layout, texture references, and finding textures by name.
// A native texture keeps its stored level bytes as read (so a dictionary
// written back is byte for byte the one read); its RGBA pixels are decoded
// from them only when first asked for (KitRasterPixels).
#include "kittexdict.h"
#include "kitpixels.h"

#include <string.h>

// Texture dictionaries, native textures and texture references are turned into chunks and back. A
// dictionary holds a count, that many native textures and an Extension; each native texture is
// checked level by level and its stored bytes are kept on the raster, which the writer copies out
// again unless KitRasterDropNative has removed them. A texture reference holds just flags and two
// names, and RwTextureRead resolves it through the current dictionary or all of them, then through
// the read callback. The current dictionary, callback and mipmap switches are shared state that
// changes what a lookup returns or how it is done.
enum { kitPLATFORMD3D8 = 8, kitTEXTUREMAXSIZE = 16384 };

// The first 88 bytes of a native texture's Struct.
struct NativeHeader {
    RwInt32 platform;
    RwUInt32 filterAddressing;
    char name[32];
    char mask[32];
    RwUInt32 format;
    RwUInt32 hasAlpha;
    RwUInt16 width, height;
    RwUInt8 depth, levels, type, compression;
};
// The struct is read and written as one block, so padding would shift every later field: 4 + 4 +
// 32 + 32 + 4 + 4 + 2 * 2 + 4 * 1 = 88.
static_assert(sizeof(NativeHeader) == 88, "native texture header is 88 bytes");

// While this is set, RwTextureRead looks in no other dictionary.
static RwTexDictionary *currentDictionary;
static RwTextureReadCallBack readCallBack;
// KitTextureStreamRead sets these for the length of one lookup, so that a read callback can ask
// how the texture wants its mip levels.
static RwBool mipmapping, autoMipmapping;

static RwUInt32 PaletteBytes(RwUInt32 format)
{
    // The first test wins, so a format with both palette bits counts as 128 bytes. A result of 0
    // means that no palette is stored.
    return (format & rwRASTERFORMATPAL4) ? 128 : (format & rwRASTERFORMATPAL8) ? 1024 : 0;
}

static void CopyFixedName(char *out, const char *field)
{
    memcpy(out, field, rwTEXTUREBASENAMELENGTH - 1);
    // The stored field need not end in a zero, so the last byte is forced to one.
    out[rwTEXTUREBASENAMELENGTH - 1] = 0;
}

// ---- native textures ----

// Reads the Struct of a native texture into a new raster; the stream is
// bounded by the Struct body.
static RwTexture *ReadNativeStruct(RwStream *stream)
{
    NativeHeader h;
    if (!KitStreamReadExact(stream, &h, sizeof(h), "native texture"))
        return nullptr;
    // The names are copied out before any check, so that every later message can say which texture
    // was refused.
    char name[rwTEXTUREBASENAMELENGTH], mask[rwTEXTUREBASENAMELENGTH];
    CopyFixedName(name, h.name);
    CopyFixedName(mask, h.mask);
    if (h.platform != kitPLATFORMD3D8) {
        RwStreamError("native texture \"%s\": platform %d is not Direct3D 8", name, (int)h.platform);
        return nullptr;
    }
    if (h.width == 0 || h.height == 0 || h.width > kitTEXTUREMAXSIZE || h.height > kitTEXTUREMAXSIZE ||
        h.levels == 0 || h.compression > 5) {
        RwStreamError("native texture \"%s\": %ux%u, %u levels, compression %u refused", name, h.width, h.height,
                      h.levels, h.compression);
        return nullptr;
    }
    // a level count past the 1x1 level is refused: no surface has those levels
    RwInt32 chain = 1;
    // Counts the halvings of the longer side down to 1: for 256x64 that is 8 halvings, so a chain
    // of 9 levels at most.
    for (RwUInt32 side = h.width > h.height ? h.width : h.height; side > 1; side >>= 1)
        chain++;
    if (h.levels > chain) {
        RwStreamError("native texture \"%s\": %u levels for %ux%u refused (at most %d)", name, h.levels, h.width,
                      h.height, (int)chain);
        return nullptr;
    }
    // Only asks whether the format is known, where 0 means it is not; the byte counts are compared
    // level by level below.
    uint64_t need = KitPixelLevelSize(h.format, h.compression, h.width, h.height);
    if (!need) {
        RwStreamError("native texture \"%s\": raster format 0x%X unknown", name, (unsigned)h.format);
        return nullptr;
    }
    RwUInt32 paletteBytes = PaletteBytes(h.format);
    // Without a palette this takes 0 bytes and returns the current place, which is not null, so
    // the test below still passes.
    const RwUInt8 *palette = KitStreamTake(stream, paletteBytes, "native texture palette");
    if (!palette)
        return nullptr;

    // walk the levels: every byte count must fit and every level hold its pixels
    size_t levelsStart = stream->position;
    for (RwInt32 i = 0; i < h.levels; i++) {
        RwUInt32 size;
        // Each side halves per level but stays at least 1: level 7 of 256x64 is 2x1, because 64 >>
        // 7 is 0.
        RwInt32 w = h.width >> i > 0 ? h.width >> i : 1, ht = h.height >> i > 0 ? h.height >> i : 1;
        uint64_t levelNeed = KitPixelLevelSize(h.format, h.compression, w, ht);
        if (!KitStreamReadExact(stream, &size, 4, "native texture level size"))
            return nullptr;
        // Tested before position moves, since the size comes from the file and could lead outside
        // the Struct.
        if (size > KitStreamRemaining(stream)) {
            RwStreamError("native texture \"%s\": level %d of %u bytes, %lu left", name, (int)i, (unsigned)size,
                          (unsigned long)KitStreamRemaining(stream));
            return nullptr;
        }
        // A level may be larger than needed; the surplus is kept with it and written back
        // unchanged.
        if (size < levelNeed) {
            RwStreamError("native texture \"%s\": level %d has %u bytes, %llu needed", name, (int)i, (unsigned)size,
                          (unsigned long long)levelNeed);
            return nullptr;
        }
        stream->position += size;
    }
    // Spans the size word in front of each level as well as the pixels, so the writer can put the
    // whole run back with a single write.
    size_t levelsSize = stream->position - levelsStart;

    // the pixels are decoded from the kept levels when first asked for
    RwInt32 flags = rwRASTERTYPETEXTURE | rwRASTERDONTALLOCATE | (RwInt32)(h.format & 0xFF00);
    RwRaster *raster = RwRasterCreate(h.width, h.height, h.depth, flags);
    RwUInt8 *levels = (RwUInt8 *)RwMalloc(levelsSize);
    if (!raster || !levels) {
        RwStreamError("native texture \"%s\": out of memory", name);
        RwRasterDestroy(raster);
        RwFree(levels);
        return nullptr;
    }
    raster->type = h.type;
    raster->numLevels = h.levels;
    raster->hasAlpha = (RwInt32)h.hasAlpha;
    raster->compression = h.compression;
    raster->format = (RwInt32)h.format;
    memcpy(levels, stream->data + levelsStart, levelsSize);
    // The raster holds the copy from here on, which is why the failure path below destroys the
    // raster and does not free levels itself.
    raster->nativeLevels = levels;
    raster->nativeLevelsSize = (RwUInt32)levelsSize;
    if (raster->palette)
        memcpy(raster->palette, palette, paletteBytes);

    RwTexture *texture = RwTextureCreate(raster);
    if (!texture) {
        RwRasterDestroy(raster);
        return nullptr;
    }
    // The upper half is dropped here and again when writing, so it does not survive a round trip.
    texture->filterAddressing = h.filterAddressing & 0xFFFF;
    RwTextureSetName(texture, name);
    RwTextureSetMaskName(texture, mask);
    return texture;
}

// Expects the stream just after a native texture header, as RwStreamFindChunk leaves it, because
// KitStreamEnter takes its bound from that header.
RwTexture *RwTextureNativeStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RwTexture *texture = nullptr;
    if (RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr)) {
        size_t inner = KitStreamEnter(stream);
        texture = ReadNativeStruct(stream);
        // On success this moves to the end of the Struct, past any bytes after the last level,
        // which is where the Extension chunk must follow.
        KitStreamLeave(stream, inner, texture != nullptr);
    } else {
        RwStreamError("native texture: no Struct chunk");
    }
    if (texture && !KitStreamReadExtension(stream, kitOWNERTEXTURENATIVE, texture)) {
        // The texture already holds the raster, so destroying it is the whole clean-up.
        RwTextureDestroy(texture);
        texture = nullptr;
    }
    KitStreamLeave(stream, outer, texture != nullptr);
    return texture;
}

// Writes the level data of a raster that has no stored levels: level 0
// encoded from its RGBA pixels (or its palette indices).
static RwBool WriteEncodedLevel(RwStream *stream, const RwRaster *raster, RwUInt32 format)
{
    size_t count = (size_t)raster->width * raster->height;
    if (format & (rwRASTERFORMATPAL4 | rwRASTERFORMATPAL8)) {
        // Indices are stored one byte per pixel for both palette formats, so the byte count equals
        // the pixel count.
        RwUInt32 size = (RwUInt32)count;
        return RwStreamWrite(stream, &size, 4) && RwStreamWrite(stream, raster->paletteIndices, size);
    }
    // Depth is in bits: a 64x64 level in a 16-bit format takes 4096 * 2 = 8192 bytes. The size
    // word goes out before the pixels, as ReadNativeStruct expects.
    RwUInt32 size = (RwUInt32)(count * (KitPixelFormatDepth(format) / 8));
    RwUInt8 *bytes = (RwUInt8 *)RwMalloc(size);
    RwBool ok = bytes && KitPixelEncode(format, raster->cpuPixels, raster->width, raster->height, bytes) &&
                RwStreamWrite(stream, &size, 4) && RwStreamWrite(stream, bytes, size);
    RwFree(bytes);
    return ok;
}

RwBool RwTextureNativeStreamWrite(const RwTexture *texture, RwStream *stream)
{
    const RwRaster *raster = texture ? texture->raster : nullptr;
    // Width and height are stored in 16 bits, so a larger raster is refused instead of being cut.
    if (!raster || raster->width <= 0 || raster->height <= 0 || raster->width > 0xFFFF || raster->height > 0xFFFF) {
        RwStreamError("native texture write: no usable raster");
        return FALSE;
    }
    NativeHeader h;
    memset(&h, 0, sizeof(h));
    h.platform = kitPLATFORMD3D8;
    h.filterAddressing = texture->filterAddressing & 0xFFFF;
    memcpy(h.name, texture->name, sizeof(h.name));
    memcpy(h.mask, texture->mask, sizeof(h.mask));
    h.hasAlpha = (RwUInt32)raster->hasAlpha;
    h.width = (RwUInt16)raster->width;
    h.height = (RwUInt16)raster->height;
    h.type = (RwUInt8)raster->type;
    RwUInt32 format = (RwUInt32)raster->format;
    // Stored levels win over decoded pixels: as long as they exist, changes to the RGBA pixels do
    // not reach the file. KitRasterDropNative is the way to have them encoded.
    if (raster->nativeLevels) {
        h.depth = (RwUInt8)raster->depth;
        h.levels = (RwUInt8)raster->numLevels;
        h.compression = (RwUInt8)raster->compression;
    } else {
        // encode level 0 afresh: no mip levels, 32-bit colour by default
        format &= ~(RwUInt32)(rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
        if (!(format & 0x6000) && !(format & rwRASTERFORMATPIXELFORMATMASK))
            format |= rwRASTERFORMAT8888;
        // Everything the encoder needs is tested before the first byte is written: a known depth,
        // no compression, and either palette indices or RGBA pixels to match the format.
        if (!KitPixelFormatDepth(format) || raster->compression || ((format & 0x6000) && !raster->paletteIndices) ||
            (!(format & 0x6000) && !raster->cpuPixels)) {
            RwStreamError("native texture write \"%s\": cannot encode format 0x%X", texture->name, (unsigned)format);
            return FALSE;
        }
        h.depth = (RwUInt8)KitPixelFormatDepth(format);
        h.levels = 1;
    }
    h.format = format;
    RwUInt32 paletteBytes = PaletteBytes(format);
    // Stands in for a missing palette and is as large as the biggest PaletteBytes result, so the
    // block keeps its full length.
    static const RwUInt8 noPalette[1024] = {0};
    size_t chunk = KitStreamBeginChunk(stream, rwID_TEXTURENATIVE);
    size_t body = KitStreamBeginChunk(stream, rwID_STRUCT);
    RwBool ok = RwStreamWrite(stream, &h, sizeof(h)) &&
                RwStreamWrite(stream, raster->palette ? raster->palette : noPalette, paletteBytes);
    if (ok && raster->nativeLevels)
        ok = RwStreamWrite(stream, raster->nativeLevels, raster->nativeLevelsSize) != nullptr;
    else if (ok)
        ok = WriteEncodedLevel(stream, raster, format);
    // The Struct must be ended before the Extension is begun, since KitStreamEndChunk counts up to
    // the current position; the outer chunk is ended last so that it covers both.
    return ok && KitStreamEndChunk(stream, body) && KitStreamWriteExtension(stream, kitOWNERTEXTURENATIVE, texture) &&
           KitStreamEndChunk(stream, chunk);
}

void KitRasterDropNative(RwRaster *raster)
{
    // the pixels are made from the stored levels first; without them the levels stay
    if (!raster || !KitRasterPixels(raster))
        return;
    RwFree(raster->nativeLevels);
    raster->nativeLevels = nullptr;
    raster->nativeLevelsSize = 0;
    // Must be cleared together with the levels, because RwTextureNativeStreamWrite refuses a
    // raster that has a compression but no stored levels.
    raster->compression = 0;
}

// ---- dictionaries ----

RwTexDictionary *RwTexDictionaryStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RwInt32 count = 0;
    RwTexDictionary *dict = nullptr;
    // Reads 4 bytes into a zeroed count; a longer Struct is accepted and its remainder skipped.
    RwBool ok = KitStreamReadStruct(stream, &count, 4, nullptr, "texture dictionary");
    // each texture takes at least its header, its Struct header and 88 bytes, and its Extension header
    if (ok && (count < 0 || !KitStreamFits(stream, (uint64_t)count, 124, "texture dictionary"))) {
        RwStreamError("texture dictionary: texture count %d refused", (int)count);
        ok = FALSE;
    }
    if (ok)
        ok = (dict = RwTexDictionaryCreate()) != nullptr;
    for (RwInt32 i = 0; ok && i < count; i++) {
        RwTexture *texture = nullptr;
        if (RwStreamFindChunk(stream, rwID_TEXTURENATIVE, nullptr, nullptr))
            texture = RwTextureNativeStreamRead(stream);
        else
            RwStreamError("texture dictionary: texture %d of %d missing", (int)i, (int)count);
        if (texture)
            RwTexDictionaryAddTexture(dict, texture);
        ok = texture != nullptr;
    }
    if (ok)
        ok = KitStreamReadExtension(stream, kitOWNERTEXDICTIONARY, dict);
    if (!ok && dict) {
        RwTexDictionaryDestroy(dict);
        dict = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return dict;
}

const RwTexDictionary *RwTexDictionaryStreamWrite(const RwTexDictionary *dict, RwStream *stream)
{
    if (!dict || !stream)
        return nullptr;
    size_t chunk = KitStreamBeginChunk(stream, rwID_TEXDICTIONARY);
    RwInt32 count = RwTexDictionaryCount(dict);
    // The count goes out before the textures, so it has to match the list walked below; the reader
    // asks for exactly that many.
    RwBool ok = KitStreamWriteStruct(stream, &count, 4);
    for (const RwTexture *t = dict->first; ok && t; t = t->dictNext)
        ok = RwTextureNativeStreamWrite(t, stream);
    ok = ok && KitStreamWriteExtension(stream, kitOWNERTEXDICTIONARY, dict) && KitStreamEndChunk(stream, chunk);
    return ok ? dict : nullptr;
}

// Returns its argument, not the dictionary that was current before. Passing null makes
// RwTextureRead search all dictionaries.
RwTexDictionary *RwTexDictionarySetCurrent(RwTexDictionary *dict)
{
    currentDictionary = dict;
    return dict;
}

RwTexDictionary *RwTexDictionaryGetCurrent(void) { return currentDictionary; }

// ---- texture references ----

void RwTextureSetReadCallBack(RwTextureReadCallBack callback) { readCallBack = callback; }

// Returns TRUE for success, not the old setting; a caller that wants to restore it must ask for it
// first.
RwBool RwTextureSetMipmapping(RwBool enable) { return mipmapping = enable, TRUE; }
RwBool RwTextureGetMipmapping(void) { return mipmapping; }
RwBool RwTextureSetAutoMipmapping(RwBool enable) { return autoMipmapping = enable, TRUE; }
RwBool RwTextureGetAutoMipmapping(void) { return autoMipmapping; }

struct NamedSearch {
    const char *name;
    RwTexture *found;
};

static RwTexDictionary *FindInDictionary(RwTexDictionary *dict, void *data)
{
    NamedSearch *search = (NamedSearch *)data;
    search->found = RwTexDictionaryFindNamedTexture(dict, search->name);
    // Null on a hit tells the walk over all dictionaries to stop, so the first match stays in
    // search->found; returning dict asks for the next one.
    return search->found ? nullptr : dict;
}

// The mask name plays no part in the dictionary search and is just handed to the callback. Null
// means neither way produced a texture.
RwTexture *RwTextureRead(const char *name, const char *maskName)
{
    NamedSearch search = {name, nullptr};
    if (currentDictionary)
        FindInDictionary(currentDictionary, &search);
    else
        RwTexDictionaryForAllTexDictionaries(FindInDictionary, &search);
    RwTexture *texture = search.found;
    // The added reference belongs to the caller, who gives it back with RwTextureDestroy while the
    // dictionary keeps its own.
    if (texture)
        return RwTextureAddRef(texture);
    return readCallBack ? readCallBack(name, maskName) : nullptr;
}

// The result says whether the stream was well formed, not whether a texture was found: TRUE with a
// null texture means the reference was read but nothing matched its name.
RwBool KitTextureStreamRead(RwStream *stream, RwTexture **textureOut)
{
    *textureOut = nullptr;
    size_t outer = KitStreamEnter(stream);
    RwUInt32 flags = 0;
    char name[rwTEXTUREBASENAMELENGTH], mask[rwTEXTUREBASENAMELENGTH];
    RwBool ok = KitStreamReadStruct(stream, &flags, 4, nullptr, "texture reference") &&
                KitStreamReadString(stream, name, sizeof(name)) && KitStreamReadString(stream, mask, sizeof(mask));
    RwTexture *texture = nullptr;
    if (ok) {
        // With flags 0x0206 the v bits are empty, so 0x0200 << 4 adds 0x2000 and gives 0x2206;
        // flags 0x1106 already have them and stay as they are.
        if (!(flags & 0xF000))
            flags |= (flags & 0x0F00) << 4;   // addressing v defaults to addressing u
        RwInt32 filter = flags & 0xFF;
        RwBool oldMip = mipmapping, oldAuto = autoMipmapping;
        RwBool mip = filter >= rwFILTERMIPNEAREST && filter <= rwFILTERLINEARMIPLINEAR;
        mipmapping = mip;
        // Bit 0x10000 marks a texture whose levels are not to be generated; it counts only when
        // the filter uses mip levels at all.
        autoMipmapping = mip && !(flags & 0x10000);
        texture = RwTextureRead(name, mask);
        // Restored straight after the lookup, before any error path, so the caller's settings
        // survive a missing texture.
        mipmapping = oldMip;
        autoMipmapping = oldAuto;
        // A texture that others hold as well keeps its filter and addressing, so one reference
        // cannot change how the rest are drawn.
        if (texture && texture->refCount == 1)
            texture->filterAddressing = flags & 0xFFFF;
        if (texture) {
            ok = KitStreamReadExtension(stream, kitOWNERTEXTURE, texture);
        } else {
            // With no texture to receive the plug-in data, the Extension is stepped over, but it
            // must still be there for the reference to count as well formed.
            RwUInt32 length;
            ok = RwStreamFindChunk(stream, rwID_EXTENSION, &length, nullptr) && RwStreamSkip(stream, length);
            if (!ok)
                RwStreamError("texture reference \"%s\": no Extension chunk", name);
        }
        if (!ok && texture) {
            RwTextureDestroy(texture);
            texture = nullptr;
        }
    }
    KitStreamLeave(stream, outer, ok);
    *textureOut = texture;
    return ok;
}

// Null covers both a damaged reference and a texture that was not found; KitTextureStreamRead
// tells the two apart.
RwTexture *RwTextureStreamRead(RwStream *stream)
{
    RwTexture *texture;
    KitTextureStreamRead(stream, &texture);
    return texture;
}

const RwTexture *RwTextureStreamWrite(const RwTexture *texture, RwStream *stream)
{
    if (!texture || !stream)
        return nullptr;
    RwUInt32 flags = texture->filterAddressing & 0xFFFF;
    // The inverse of the test in KitTextureStreamRead: the bit is set when the raster does not
    // generate its own levels. A texture without a raster leaves it clear.
    if (texture->raster && !(texture->raster->format & rwRASTERFORMATAUTOMIPMAP))
        flags |= 0x10000;
    size_t chunk = KitStreamBeginChunk(stream, rwID_TEXTURE);
    // The order is fixed, as the reader takes the first string for the name and the second for the
    // mask; an empty mask is still written, as a String chunk of 4 zero bytes.
    RwBool ok = KitStreamWriteStruct(stream, &flags, 4) && KitStreamWriteString(stream, texture->name) &&
                KitStreamWriteString(stream, texture->mask) &&
                KitStreamWriteExtension(stream, kitOWNERTEXTURE, texture) && KitStreamEndChunk(stream, chunk);
    return ok ? texture : nullptr;
}
