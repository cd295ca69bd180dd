// kitimagefile.cpp -- image files by registered format, BMP and PNG, and
// textures made from images.
#include "kitimagefile.h"

#include "kitstream.h"

#include "plat.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

// Reads and writes image files through a table of formats keyed by extension, and turns images
// into rasters and textures. RwImageRead picks a reader by the name's extension, or tries the
// registered formats in turn, looking in the shared image path when the name has no folder. The
// BMP and PNG readers produce 8-bit paletted or 32-bit RGBA images. KitTextureReadFromImages
// chains the steps: read the image, apply an optional mask, build a raster, wrap it in a texture.
// The table and the path are static state, so formats must be registered before names can be
// resolved.
struct ImageFormat {
    char extension[8];
    RwImageCallBackRead read;
    RwImageCallBackWrite write;
};

// Only the first imageFormatCount entries are in use.
static ImageFormat imageFormats[rwMAXIMAGEFORMATS];
static int imageFormatCount;
static char imagePath[rwIMAGEPATHBYTES];

// The most bytes the BMP and PNG file readers ask PlatFileLoad for: 64 MiB.
enum { IMAGE_FILE_MAX = 64 * 1024 * 1024 };

// Extensions are matched without regard to case, so registering "BMP" after "bmp" replaces that
// entry's callbacks. Either callback may be null: reading or writing through that format then
// yields null or, in the search by extension, passes on to the next.
RwBool RwImageRegisterImageFormat(const RwChar *extension, RwImageCallBackRead read, RwImageCallBackWrite write)
{
    // An extension has at most 7 characters, leaving room for the terminator.
    if (!extension || strlen(extension) >= sizeof(imageFormats[0].extension))
        return FALSE;
    int slot = 0;
    while (slot < imageFormatCount && strcasecmp(imageFormats[slot].extension, extension) != 0)
        slot++;
    if (slot == imageFormatCount) {
        // A full table refuses new extensions but can still replace a known one.
        if (imageFormatCount >= rwMAXIMAGEFORMATS)
            return FALSE;
        imageFormatCount++;
    }
    strcpy(imageFormats[slot].extension, extension);
    imageFormats[slot].read = read;
    imageFormats[slot].write = write;
    return TRUE;
}

// The image path is left as it is.
void KitImageFormatsClear(void)
{
    memset(imageFormats, 0, sizeof(imageFormats));
    imageFormatCount = 0;
}

const RwChar *RwImageSetPath(const RwChar *path)
{
    size_t n = path ? strlen(path) : 0;
    // A path that doesn't fit with its terminator is refused and the earlier one stays.
    if (n >= sizeof(imagePath))
        return nullptr;
    memcpy(imagePath, path, n + 1);
    return imagePath;
}

const RwChar *RwImageGetPath(void) { return imagePath; }

static const char *Extension(const char *name)
{
    const char *dot = strrchr(name, '.');
    const char *slash = strrchr(name, '/');
    const char *back = strrchr(name, '\\');
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension, "a.b/c.bmp"
    // has "bmp". Both kinds of slash count.
    if (!dot || (slash && slash > dot) || (back && back > dot))
        return nullptr;
    return dot + 1;
}

static const ImageFormat *FormatOf(const char *extension)
{
    // A null extension ends the loop at once, so callers can pass Extension's result unchecked.
    for (int i = 0; extension && i < imageFormatCount; i++)
        if (strcasecmp(imageFormats[i].extension, extension) == 0)
            return &imageFormats[i];
    return nullptr;
}

// The image path joined to a name that has no folder of its own.
static int FullName(const char *name, const char *extension, char *out, size_t size)
{
    // A slash, a backslash or a drive letter such as "c:" marks a name with its own folder, which
    // is then joined to an empty path instead of the image path.
    int hasFolder = strchr(name, '/') || strchr(name, '\\') || (name[0] && name[1] == ':');
    char file[rwIMAGEPATHBYTES];
    int n = snprintf(file, sizeof(file), "%s%s%s", name, extension ? "." : "", extension ? extension : "");
    // snprintf returns the length it needed, so a result of sizeof(file) or more means the name
    // was cut short.
    return n > 0 && (size_t)n < sizeof(file) && PlatPathJoin(out, (int)size, hasFolder ? "" : imagePath, file);
}

// A registered extension settles the format, with no fallback if its reader fails. Otherwise each
// format's extension is appended: "wall.v2" is tried as "wall.v2.bmp" if "bmp" is registered. The
// caller owns the returned image.
RwImage *RwImageRead(const RwChar *imageName)
{
    if (!imageName || !imageName[0])
        return nullptr;
    char full[512];
    const ImageFormat *format = FormatOf(Extension(imageName));
    if (format) {
        if (!format->read || !FullName(imageName, nullptr, full, sizeof(full)))
            return nullptr;
        return format->read(full);
    }
    // Registration order decides which file wins when several exist. One that exists but can't be
    // read doesn't end the search.
    for (int i = 0; i < imageFormatCount; i++) {
        if (!imageFormats[i].read || !FullName(imageName, imageFormats[i].extension, full, sizeof(full)))
            continue;
        if (!PlatFileExists(full))
            continue;
        RwImage *image = imageFormats[i].read(full);
        if (image)
            return image;
    }
    return nullptr;
}

// Unlike RwImageRead, this needs a registered extension and passes the name on as given, without
// the image path.
RwImage *RwImageWrite(RwImage *image, const RwChar *imageName)
{
    const ImageFormat *format = imageName ? FormatOf(Extension(imageName)) : nullptr;
    if (!image || !format || !format->write)
        return nullptr;
    return format->write(image, imageName);
}

// Depths 4 and 8 use one byte as a palette index; any other depth is read as four RGBA bytes, so
// callers must rule out 16 and 24 first.
static RwRGBA PixelAt(const RwImage *image, RwInt32 x, RwInt32 y)
{
    const RwUInt8 *row = image->cpPixels + (size_t)y * image->stride;
    if (image->depth <= 8)
        return image->palette[row[x]];
    RwRGBA c = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    return c;
}

// A 32-bit copy of any 4, 8 or 32-bit image.
static RwImage *Image32(const RwImage *image)
{
    RwImage *out = RwImageCreate(image->width, image->height, 32);
    // Covers both a failed create, where out is null, and a failed allocation, where it must be
    // freed.
    if (!out || !RwImageAllocatePixels(out)) {
        RwImageDestroy(out);
        return nullptr;
    }
    for (RwInt32 y = 0; y < image->height; y++)
        for (RwInt32 x = 0; x < image->width; x++) {
            RwRGBA c = PixelAt(image, x, y);
            memcpy(out->cpPixels + (size_t)y * out->stride + x * 4, &c, 4);
        }
    return out;
}

// Returns a new 32-bit image and leaves both inputs to the caller. The image's own alpha is
// replaced.
RwImage *RwImageApplyMask(RwImage *image, const RwImage *mask)
{
    if (!image || !mask || image->width != mask->width || image->height != mask->height ||
        (image->depth != 32 && image->depth > 8))
        return nullptr;
    RwImage *out = Image32(image);
    if (!out)
        return nullptr;
    for (RwInt32 y = 0; y < out->height; y++)
        for (RwInt32 x = 0; x < out->width; x++) {
            RwRGBA m = PixelAt(mask, x, y);
            // Alpha is the mean of the mask's red, green and blue: white gives 255, pure red 255 /
            // 3 = 85. The mask's alpha isn't used.
            out->cpPixels[(size_t)y * out->stride + x * 4 + 3] = (RwUInt8)((m.red + m.green + m.blue) / 3);
        }
    return out;
}

// The top byte is widened to unsigned before the shift; as an int, a value of 0x80 or more would
// shift into the sign bit.
static RwUInt32 Le32(const RwUInt8 *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((RwUInt32)p[3] << 24); }
static RwUInt16 Le16(const RwUInt8 *p) { return (RwUInt16)(p[0] | (p[1] << 8)); }

static void Put32(RwUInt8 *p, RwUInt32 v)
{
    p[0] = (RwUInt8)v;
    p[1] = (RwUInt8)(v >> 8);
    p[2] = (RwUInt8)(v >> 16);
    p[3] = (RwUInt8)(v >> 24);
}

// Returns null so that each failed check can log and return in one statement.
static RwImage *BmpError(const char *what)
{
    RwDebugMessage("BMP image refused: %s\n", what);
    return nullptr;
}

// Decodes an uncompressed BMP held in memory. Each offset and size is checked against the data
// before it is used, and in this order, as later checks rely on earlier ones. Depths of 1, 4 and 8
// bits give an 8-bit paletted image, deeper ones a 32-bit one. The data stays the caller's.
RwImage *KitBMPImageReadMemory(const RwUInt8 *data, RwUInt32 size)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header, which hold every fixed
    // field read below.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M')
        return BmpError("not a BMP file");
    RwUInt32 pixelOffset = Le32(data + 10), headerSize = Le32(data + 14);
    if (headerSize < 40 || 14 + (uint64_t)headerSize > size)
        return BmpError("header");
    int32_t width = (int32_t)Le32(data + 18), rawHeight = (int32_t)Le32(data + 22);
    RwUInt16 bits = Le16(data + 28);
    RwUInt32 compression = Le32(data + 30), colours = Le32(data + 46);
    int topDown = rawHeight < 0;
    // A negative height marks rows stored top first. It is negated in 64 bits because the lowest
    // 32-bit value has no positive counterpart.
    int64_t height = topDown ? -(int64_t)rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > rwIMAGEMAXSIDE || height > rwIMAGEMAXSIDE)
        return BmpError("size");
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return BmpError("compressed or unknown pixel depth");
    // Rows are padded to 32 bits: 3 pixels at 24 bits are 72 bits, which take 3 words or 12 bytes.
    uint64_t rowBytes = (((uint64_t)width * bits + 31) / 32) * 4;
    // The offset is tested first, so the unsigned subtraction can't wrap.
    if (pixelOffset > size || rowBytes * height > size - pixelOffset)
        return BmpError("pixels past the end of the file");
    // A colour count of 0, or one too large for the depth, means the full palette: 16 entries at 4
    // bits.
    RwInt32 entries = bits <= 8 ? (colours && colours <= (1u << bits) ? (RwInt32)colours : 1 << bits) : 0;
    uint64_t paletteAt = 14 + (uint64_t)headerSize;
    // The palette must end before the pixels, whose offset is already known to lie within the
    // data, so the loop below stays in bounds.
    if (entries && paletteAt + (uint64_t)entries * 4 > pixelOffset)
        return BmpError("palette");
    RwImage *image = RwImageCreate(width, (RwInt32)height, bits <= 8 ? 8 : 32);
    if (!image || !RwImageAllocatePixels(image)) {
        RwImageDestroy(image);
        return BmpError("out of memory");
    }
    for (RwInt32 i = 0; i < entries; i++) {
        const RwUInt8 *p = data + paletteAt + i * 4;
        // BMP stores blue, green, red; the fourth byte is ignored and the entry made opaque.
        image->palette[i].red = p[2];
        image->palette[i].green = p[1];
        image->palette[i].blue = p[0];
        image->palette[i].alpha = 255;
    }
    for (int64_t y = 0; y < height; y++) {
        // Bottom-up files hold the last image row first: with height 10, image row 0 comes from
        // file row 9.
        const RwUInt8 *src = data + pixelOffset + rowBytes * (topDown ? y : height - 1 - y);
        RwUInt8 *dst = image->cpPixels + (size_t)y * image->stride;
        for (int32_t x = 0; x < width; x++) {
            if (bits <= 8) {
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, so the low nibble; x = 2 takes the high one.
                int index = (src[(x * bits) / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
                // Indices beyond the stored palette become 0.
                dst[x] = (RwUInt8)(index < entries ? index : 0);
                continue;
            }
            RwUInt8 *out = dst + x * 4;
            if (bits == 16) {
                RwUInt16 v = Le16(src + x * 2);
                // Five bits a channel are scaled to 0..255: 31 gives 255, 16 gives 131. The top
                // bit is ignored.
                out[0] = (RwUInt8)(((v >> 10) & 31) * 255 / 31);
                out[1] = (RwUInt8)(((v >> 5) & 31) * 255 / 31);
                out[2] = (RwUInt8)((v & 31) * 255 / 31);
                out[3] = 255;
            } else {
                const RwUInt8 *p = src + x * (bits / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                // Only 32-bit files supply alpha, from their fourth byte.
                out[3] = bits == 32 ? p[3] : 255;
            }
        }
    }
    return image;
}

RwImage *RtBMPImageRead(const RwChar *imageName)
{
    long size = 0;
    unsigned char *data = PlatFileLoad(imageName, IMAGE_FILE_MAX, &size);
    if (!data)
        return nullptr;
    RwImage *image = KitBMPImageReadMemory(data, (RwUInt32)size);
    // The decoded image has its own pixels, so the file data can go at once.
    PlatFileFree(data);
    return image;
}

// Writes paletted images as 8-bit BMP and 32-bit ones as 24-bit, which drops their alpha. The
// whole file is built in memory first. Returns the image passed in, or null on failure.
RwImage *RtBMPImageWrite(RwImage *image, const RwChar *imageName)
{
    if (!image || !image->cpPixels || (image->depth > 8 && image->depth != 32))
        return nullptr;
    int bits = image->depth <= 8 ? 8 : 24;
    int entries = bits == 8 ? 256 : 0;
    RwUInt32 rowBytes = (RwUInt32)(((image->width * bits + 31) / 32) * 4);
    // Pixels start at 54 + 256 * 4 = 1078 for paletted images and at 54 for the rest.
    RwUInt32 offset = 54 + entries * 4;
    RwUInt32 total = offset + rowBytes * image->height;
    // Zeroed memory supplies the header fields not set below, compression 0 among them, and the
    // row padding.
    RwUInt8 *file = (RwUInt8 *)RwCalloc(total, 1);
    if (!file)
        return nullptr;
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, total);
    Put32(file + 10, offset);
    Put32(file + 14, 40);
    Put32(file + 18, (RwUInt32)image->width);
    // A positive height declares bottom-up rows, which is why the loop below fills the file from
    // its last row.
    Put32(file + 22, (RwUInt32)image->height);
    file[26] = 1;
    file[28] = (RwUInt8)bits;
    Put32(file + 34, rowBytes * image->height);
    Put32(file + 46, (RwUInt32)entries);
    // A depth 4 image fills 16 of the 256 entries; the rest stay zero.
    int paletteEntries = image->depth <= 8 ? 1 << image->depth : 0;
    for (int i = 0; i < paletteEntries; i++) {
        RwUInt8 *p = file + 54 + i * 4;
        p[0] = image->palette[i].blue;
        p[1] = image->palette[i].green;
        p[2] = image->palette[i].red;
    }
    for (RwInt32 y = 0; y < image->height; y++) {
        RwUInt8 *dst = file + offset + (size_t)rowBytes * (image->height - 1 - y);
        const RwUInt8 *src = image->cpPixels + (size_t)y * image->stride;
        for (RwInt32 x = 0; x < image->width; x++) {
            if (bits == 8) {
                dst[x] = src[x];
            } else {
                dst[x * 3] = src[x * 4 + 2];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4];
            }
        }
    }
    FILE *f = PlatFileOpen(imageName, "wb");
    int ok = f && fwrite(file, 1, total, f) == total;
    // fclose flushes buffered data and can fail, so its result counts too. It stands before ok so
    // that the file is closed even after a short write.
    if (f)
        ok = fclose(f) == 0 && ok;
    RwFree(file);
    return ok ? image : nullptr;
}

RwImage *RtPNGImageRead(const RwChar *imageName)
{
    long size = 0;
    unsigned char *data = PlatFileLoad(imageName, IMAGE_FILE_MAX, &size);
    if (!data)
        return nullptr;
    RwImage *image = KitPNGImageReadMemory(data, (RwUInt32)size);
    PlatFileFree(data);
    if (!image)
        RwDebugMessage("PNG image refused: %s\n", imageName);
    return image;
}

RwImage *KitPNGImageReadMemory(const RwUInt8 *data, RwUInt32 size)
{
    int width = 0, height = 0;
    // the header's size is checked before any pixel is allocated
    unsigned char *rgba = PlatReadPng(data, size, rwIMAGEMAXSIDE, &width, &height);
    if (!rgba)
        return nullptr;
    RwImage *image = RwImageCreate(width, height, 32);
    if (image && RwImageAllocatePixels(image)) {
        // The decoder's rows are tightly packed, so they are copied one by one to the image's
        // stride.
        for (int y = 0; y < height; y++)
            memcpy(image->cpPixels + (size_t)y * image->stride, rgba + (size_t)y * width * 4, (size_t)width * 4);
    } else {
        RwImageDestroy(image);
        image = nullptr;
    }
    // The decoder's buffer is released with free, not RwFree, whether or not the image was made.
    free(rgba);
    return image;
}

RwImage *RtPNGImageWrite(RwImage *image, const RwChar *imageName)
{
    if (!image || !image->cpPixels || (image->depth > 8 && image->depth != 32))
        return nullptr;
    // Paletted images are expanded too, so the encoder is handed RGBA in every case.
    RwImage *copy = Image32(image);
    if (!copy)
        return nullptr;
    // The encoder call takes no stride, so the rows are packed to width * 4 bytes.
    unsigned char *rows = (unsigned char *)RwMalloc((size_t)copy->width * copy->height * 4);
    int ok = rows != nullptr;
    for (RwInt32 y = 0; ok && y < copy->height; y++)
        memcpy(rows + (size_t)y * copy->width * 4, copy->cpPixels + (size_t)y * copy->stride, (size_t)copy->width * 4);
    char real[1024];
    // Each step runs only if those before it succeeded; both buffers are freed either way.
    ok = ok && PlatResolvePath(imageName, real, sizeof(real)) >= 0 && PlatWritePng(real, rows, copy->width, copy->height);
    RwFree(rows);
    RwImageDestroy(copy);
    return ok ? image : nullptr;
}

// Builds a texture raster holding 32-bit pixels, with the palette and indices kept beside them for
// paletted images. The image is only read and stays the caller's.
RwRaster *KitRasterFromImage(const RwImage *image)
{
    if (!image || !image->cpPixels || (image->depth > 8 && image->depth != 32))
        return nullptr;
    RwInt32 format = rwRASTERFORMAT8888;
    if (image->depth <= 8) {
        format |= image->depth == 4 ? rwRASTERFORMATPAL4 : rwRASTERFORMATPAL8;
    } else {
        // One alpha other than 255 stops the scan and keeps the 8888 format; a fully opaque image
        // becomes 888.
        int opaque = 1;
        for (RwInt32 y = 0; y < image->height && opaque; y++)
            for (RwInt32 x = 0; x < image->width && opaque; x++)
                opaque = image->cpPixels[(size_t)y * image->stride + x * 4 + 3] == 255;
        if (opaque)
            format = rwRASTERFORMAT888;
    }
    RwRaster *raster = RwRasterCreate(image->width, image->height, 32, rwRASTERTYPETEXTURE | format);
    if (!raster)
        return nullptr;
    // Four bytes an entry: 64 for depth 4, 1024 for depth 8.
    if (image->depth <= 8)
        memcpy(raster->palette, image->palette, (size_t)4 << image->depth);
    for (RwInt32 y = 0; y < image->height; y++) {
        const RwUInt8 *src = image->cpPixels + (size_t)y * image->stride;
        RwUInt8 *dst = raster->cpuPixels + (size_t)y * raster->stride;
        if (image->depth <= 8) {
            // The raster's indices are packed at width bytes a row, without the image's padding.
            memcpy(raster->paletteIndices + (size_t)y * image->width, src, image->width);
            for (RwInt32 x = 0; x < image->width; x++)
                memcpy(dst + x * 4, &image->palette[src[x]], 4);
        } else {
            memcpy(dst, src, (size_t)image->width * 4);
        }
    }
    // Paletted rasters are marked as having alpha whatever their palette holds, since their format
    // is never plain 888.
    raster->hasAlpha = format != rwRASTERFORMAT888;
    return raster;
}

RwTexture *KitTextureReadFromImages(const RwChar *name, const RwChar *maskName)
{
    RwImage *image = RwImageRead(name);
    if (!image)
        return nullptr;
    // The mask is optional in effect: if it can't be read or applied, the unmasked image is used.
    if (maskName && maskName[0]) {
        RwImage *mask = RwImageRead(maskName);
        RwImage *masked = mask ? RwImageApplyMask(image, mask) : nullptr;
        RwImageDestroy(mask);
        if (masked) {
            // The original is destroyed only once a masked copy exists to take its place.
            RwImageDestroy(image);
            image = masked;
        }
    }
    RwRaster *raster = KitRasterFromImage(image);
    // The raster has its own copy of the pixels, so the image is no longer needed.
    RwImageDestroy(image);
    RwTexture *texture = raster ? RwTextureCreate(raster) : nullptr;
    if (!texture) {
        // With no texture to hold it, the raster must be destroyed here.
        RwRasterDestroy(raster);
        return nullptr;
    }
    RwTextureSetName(texture, name);
    // The mask name is recorded even if the mask itself wasn't applied.
    RwTextureSetMaskName(texture, maskName ? maskName : "");
    return texture;
}
