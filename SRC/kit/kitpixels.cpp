// kitpixels.cpp -- row converters for the stored pixel formats and the DXT
// block decoders. Each stored format is one line of a table: its depth and
// the functions that turn a row into RGBA and back.
#include "kitpixels.h"

#include <string.h>

// The top bits are repeated in the low ones, so the range ends meet: 0 gives 0, 31 gives 255, and
// 16 gives 128 + 4 = 132. A plain shift would stop at 248. The Expand functions expect v to fit
// its bit width already.
static inline RwUInt8 Expand5(RwUInt32 v) { return (RwUInt8)((v << 3) | (v >> 2)); }
static inline RwUInt8 Expand6(RwUInt32 v) { return (RwUInt8)((v << 2) | (v >> 4)); }
static inline RwUInt8 Expand4(RwUInt32 v) { return (RwUInt8)((v << 4) | v); }
// Built from single bytes, low byte first, so neither the host's byte order nor the alignment of p
// matters.
static inline RwUInt32 Load16(const RwUInt8 *p) { return (RwUInt32)p[0] | ((RwUInt32)p[1] << 8); }
static inline void Store16(RwUInt8 *p, RwUInt32 v) { p[0] = (RwUInt8)v, p[1] = (RwUInt8)(v >> 8); }

// ---- rows: stored layout to RGBA ----

static void Decode1555(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 2, d += 4) {
        RwUInt32 v = Load16(s);
        // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the top bit alone is the
        // alpha.
        d[0] = Expand5((v >> 10) & 31), d[1] = Expand5((v >> 5) & 31), d[2] = Expand5(v & 31);
        d[3] = (v & 0x8000) ? 255 : 0;
    }
}

static void Decode555(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    // The colour bits are those of 1555, but the top bit has no meaning here, so the alpha taken
    // from it is overwritten with 255.
    Decode1555(s, d, n);
    for (RwInt32 i = 0; i < n; i++)
        d[i * 4 + 3] = 255;
}

static void Decode565(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 2, d += 4) {
        RwUInt32 v = Load16(s);
        // Green has 6 bits here, the others 5. Red needs no mask, as v has only 16 bits.
        d[0] = Expand5(v >> 11), d[1] = Expand6((v >> 5) & 63), d[2] = Expand5(v & 31), d[3] = 255;
    }
}

static void Decode4444(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 2, d += 4) {
        RwUInt32 v = Load16(s);
        d[0] = Expand4((v >> 8) & 15), d[1] = Expand4((v >> 4) & 15), d[2] = Expand4(v & 15);
        d[3] = Expand4(v >> 12);
    }
}

static void DecodeLum8(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, d += 4)
        d[0] = d[1] = d[2] = s[i], d[3] = 255;
}

static void Decode8888(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    // Stored as blue, green, red, alpha, so the first and third bytes change places.
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
}

static void Decode888(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    // The fourth stored byte is skipped and the pixel made opaque; Encode888 writes 0 there.
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
}

// ---- rows: RGBA to stored layout ----

static void Encode1555(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    // Alpha is cut at 128: 127 becomes 0 and 128 becomes opaque. Colours keep their top 5 bits,
    // which undoes Expand5 exactly, so decoded pixels encode back to the same value.
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 2)
        Store16(d, ((s[3] >= 128) << 15) | ((s[0] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[2] >> 3));
}

static void Encode555(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 2)
        Store16(d, ((s[0] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[2] >> 3));
}

static void Encode565(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 2)
        Store16(d, ((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3));
}

static void Encode4444(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 2)
        Store16(d, ((s[3] >> 4) << 12) | ((s[0] >> 4) << 8) | ((s[1] >> 4) << 4) | (s[2] >> 4));
}

static void EncodeLum8(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    // The weights add up to 256, so a grey pixel keeps its value and the result can't pass 255.
    // Pure green gives 255 * 150 >> 8 = 149.
    for (RwInt32 i = 0; i < n; i++, s += 4)
        d[i] = (RwUInt8)((s[0] * 77 + s[1] * 150 + s[2] * 29) >> 8);
}

static void Encode8888(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
}

static void Encode888(const RwUInt8 *s, RwUInt8 *d, RwInt32 n)
{
    for (RwInt32 i = 0; i < n; i++, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 0;
}

// count is in pixels; each converter steps through the stored side by its own pixel size, and
// through the RGBA side by 4 bytes.
typedef void (*RowFn)(const RwUInt8 *src, RwUInt8 *dst, RwInt32 count);

struct PixelFormat {
    RwUInt32 code;
    RwInt32 depth;
    RowFn decode;
    RowFn encode;
};

// The codes are compared with only bits 8 to 11 of a format, so a new entry needs a code within
// 0x0F00 that is not taken yet.
static const PixelFormat pixelFormats[] = {
    {0x0100, 16, Decode1555, Encode1555},
    {0x0200, 16, Decode565, Encode565},
    {0x0300, 16, Decode4444, Encode4444},
    {0x0400, 8, DecodeLum8, EncodeLum8},
    {0x0500, 32, Decode8888, Encode8888},
    {0x0600, 32, Decode888, Encode888},
    {0x0A00, 16, Decode555, Encode555},
};

static const PixelFormat *FindFormat(RwUInt32 format)
{
    for (const PixelFormat &f : pixelFormats)
        if (f.code == (format & 0x0F00))
            return &f;
    return nullptr;
}

RwInt32 KitPixelFormatDepth(RwUInt32 format)
{
    // These bits mark pixels that are one-byte palette indices, so they are tested first: the
    // table's depth would be that of the colour format instead.
    if (format & 0x6000)
        return 8;
    const PixelFormat *f = FindFormat(format);
    // An unknown format has depth 0, which makes its level size 0 and so has KitPixelDecode refuse
    // it.
    return f ? f->depth : 0;
}

// ---- DXT blocks ----

static void DecodeColourBlock(const RwUInt8 *b, RwUInt8 out[16][4], RwBool allowTransparent)
{
    RwUInt32 c0 = Load16(b), c1 = Load16(b + 2);
    RwUInt8 pal[4][4];
    pal[0][0] = Expand5(c0 >> 11), pal[0][1] = Expand6((c0 >> 5) & 63), pal[0][2] = Expand5(c0 & 31), pal[0][3] = 255;
    pal[1][0] = Expand5(c1 >> 11), pal[1][1] = Expand6((c1 >> 5) & 63), pal[1][2] = Expand5(c1 & 31), pal[1][3] = 255;
    // The two 16-bit values are compared as stored, and their order selects the mode. With red
    // 0xF800 first and blue 0x001F second, the entries between are (170, 0, 85) and (85, 0, 170).
    // The other way round, and with transparency allowed, entry 2 is the average (127, 0, 127) and
    // entry 3 is transparent black.
    if (c0 > c1 || !allowTransparent) {
        for (int k = 0; k < 3; k++) {
            pal[2][k] = (RwUInt8)((2 * pal[0][k] + pal[1][k]) / 3);
            pal[3][k] = (RwUInt8)((pal[0][k] + 2 * pal[1][k]) / 3);
        }
        pal[2][3] = pal[3][3] = 255;
    } else {
        for (int k = 0; k < 3; k++)
            pal[2][k] = (RwUInt8)((pal[0][k] + pal[1][k]) / 2), pal[3][k] = 0;
        pal[2][3] = 255, pal[3][3] = 0;
    }
    // Two bits per pixel, row by row, with the first pixel in the lowest bits.
    RwUInt32 bits = Load16(b + 4) | (Load16(b + 6) << 16);
    for (int i = 0; i < 16; i++)
        memcpy(out[i], pal[(bits >> (2 * i)) & 3], 4);
}

static void DecodeExplicitAlpha(const RwUInt8 *b, RwUInt8 out[16][4])
{
    // Four bits per pixel, the low half of each byte first. Only the alpha is written.
    for (int i = 0; i < 16; i++)
        out[i][3] = Expand4((b[i / 2] >> ((i & 1) * 4)) & 15);
}

static void DecodeInterpolatedAlpha(const RwUInt8 *b, RwUInt8 out[16][4])
{
    RwUInt32 a[8];
    a[0] = b[0], a[1] = b[1];
    // The order of the end values selects the mode here too. With 240 and 100 there are six steps
    // between, the first being (6 * 240 + 100) / 7 = 220. Otherwise there are four steps, and the
    // last two entries are fixed at 0 and 255.
    if (a[0] > a[1]) {
        for (int k = 1; k < 7; k++)
            a[k + 1] = ((7 - k) * a[0] + k * a[1]) / 7;
    } else {
        for (int k = 1; k < 5; k++)
            a[k + 1] = ((5 - k) * a[0] + k * a[1]) / 5;
        a[6] = 0, a[7] = 255;
    }
    // The sixteen 3-bit indices run across byte borders, so the 6 bytes are joined into one 48-bit
    // number first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++)
        bits |= (uint64_t)b[2 + i] << (8 * i);
    for (int i = 0; i < 16; i++)
        out[i][3] = (RwUInt8)a[(bits >> (3 * i)) & 7];
}

static RwInt32 BlockBytes(RwInt32 compression) { return compression == 1 ? 8 : 16; }

static void DecodeDXT(RwInt32 compression, const RwUInt8 *src, RwInt32 width, RwInt32 height, RwUInt8 *rgba)
{
    // Rounded up to whole blocks: a width of 5 takes two.
    RwInt32 bw = (width + 3) / 4, bh = (height + 3) / 4, bytes = BlockBytes(compression);
    RwUInt8 block[16][4];
    for (RwInt32 by = 0; by < bh; by++) {
        for (RwInt32 bx = 0; bx < bw; bx++, src += bytes) {
            if (compression == 1) {
                DecodeColourBlock(src, block, TRUE);
            } else {
                // The alpha half comes first in the data but must be decoded last, because the
                // colour decoder writes 255 over the alpha of all 16 pixels.
                DecodeColourBlock(src + 8, block, FALSE);
                if (compression <= 3)
                    DecodeExplicitAlpha(src, block);
                else
                    DecodeInterpolatedAlpha(src, block);
            }
            // Blocks on the right and bottom edges may hang over the level, and only the part
            // inside is copied: at width 6 the second block gives 2 columns.
            for (int y = 0; y < 4 && by * 4 + y < height; y++) {
                RwInt32 n = width - bx * 4 < 4 ? width - bx * 4 : 4;
                memcpy(rgba + ((size_t)(by * 4 + y) * width + bx * 4) * 4, block[y * 4], (size_t)n * 4);
            }
        }
    }
}

// ---- levels ----

uint64_t KitPixelLevelSize(RwUInt32 format, RwInt32 compression, RwInt32 width, RwInt32 height)
{
    // 0 stands for a level that can't be decoded: an empty one, an unknown compression or an
    // unknown format. Callers test for it.
    if (width <= 0 || height <= 0)
        return 0;
    if (compression >= 1 && compression <= 5)
        return (uint64_t)((width + 3) / 4) * ((height + 3) / 4) * BlockBytes(compression);
    if (compression)
        return 0;
    RwInt32 depth = KitPixelFormatDepth(format);
    return (uint64_t)width * height * (depth / 8);
}

RwBool KitPixelDecode(RwUInt32 format, RwInt32 compression, const RwUInt8 *src, RwUInt32 srcSize, RwInt32 width,
                      RwInt32 height, const RwUInt8 *palette, RwUInt8 *rgba)
{
    uint64_t need = KitPixelLevelSize(format, compression, width, height);
    if (!need || srcSize < need)
        return FALSE;
    if (compression) {
        DecodeDXT(compression, src, width, height, rgba);
        return TRUE;
    }
    // The row length comes from the data's size, so padded rows work: 4 rows of three 16-bit
    // pixels in 32 bytes have a pitch of 8 with 6 used. As srcSize is at least need, the pitch is
    // no shorter than a row.
    RwUInt32 pitch = srcSize / (RwUInt32)height;
    if (format & 0x6000) {
        if (!palette)
            return FALSE;
        for (RwInt32 y = 0; y < height; y++) {
            const RwUInt8 *s = src + (size_t)y * pitch;
            RwUInt8 *d = rgba + (size_t)y * width * 4;
            // The index is used unchecked, so the palette needs 4 bytes of RGBA for each index
            // that occurs, which can be up to 256 entries.
            for (RwInt32 x = 0; x < width; x++)
                memcpy(d + x * 4, palette + s[x] * 4, 4);
        }
        return TRUE;
    }
    // Can't be null: an unknown format has size 0 and was turned away at the top.
    const PixelFormat *f = FindFormat(format);
    for (RwInt32 y = 0; y < height; y++)
        f->decode(src + (size_t)y * pitch, rgba + (size_t)y * width * 4, width);
    return TRUE;
}

// The alpha of one decoded block's pixels inside the level, AND-ed.
static RwUInt32 BlockAlpha(RwInt32 compression, const RwUInt8 *src, RwInt32 columns, RwInt32 rows)
{
    RwUInt8 block[16][4];
    if (compression == 1) {
        DecodeColourBlock(src, block, TRUE);
    } else {
        for (int i = 0; i < 16; i++)
            block[i][3] = 255;
        if (compression <= 3)
            DecodeExplicitAlpha(src, block);
        else
            DecodeInterpolatedAlpha(src, block);
    }
    // The AND stays 255 only if each pixel's alpha is 255, so other results mean some pixel isn't
    // opaque, not how transparent it is.
    RwUInt32 alpha = 255;
    for (RwInt32 y = 0; y < rows; y++)
        for (RwInt32 x = 0; x < columns; x++)
            alpha &= block[y * 4 + x][3];
    return alpha;
}

RwBool KitPixelHasAlpha(RwInt32 compression, const RwUInt8 *src, RwUInt32 srcSize, RwInt32 width, RwInt32 height)
{
    // Format 0 will do, since the size of a compressed level does not depend on it. Uncompressed
    // levels are answered with FALSE, whatever their pixels hold.
    uint64_t need = KitPixelLevelSize(0, compression, width, height);
    if (compression < 1 || !need || srcSize < need)
        return FALSE;
    RwInt32 bw = (width + 3) / 4, bh = (height + 3) / 4, bytes = BlockBytes(compression);
    for (RwInt32 by = 0; by < bh; by++)
        for (RwInt32 bx = 0; bx < bw; bx++, src += bytes)
            if (BlockAlpha(compression, src, width - bx * 4 < 4 ? width - bx * 4 : 4,
                           height - by * 4 < 4 ? height - by * 4 : 4) != 255)
                return TRUE;
    return FALSE;
}

RwBool KitPixelEncode(RwUInt32 format, const RwUInt8 *rgba, RwInt32 width, RwInt32 height, RwUInt8 *dst)
{
    const PixelFormat *f = FindFormat(format);
    // Palette formats can be decoded but not encoded, and there is no encoder for compressed ones.
    if (!f || (format & 0x6000))
        return FALSE;
    // Rows are written without padding, so dst must have room for height times this pitch; no size
    // is passed in to check it.
    size_t pitch = (size_t)width * (f->depth / 8);
    for (RwInt32 y = 0; y < height; y++)
        f->encode(rgba + (size_t)y * width * 4, dst + y * pitch, width);
    return TRUE;
}
