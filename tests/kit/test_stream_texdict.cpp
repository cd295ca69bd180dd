// Texture dictionaries: every stored raster format written and read back
// byte for byte, the decoders against known pixels, the empty dictionary and
// texture references.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "kitpixels.h"
#include "kitsample.h"

// Checks texture dictionaries, single texture references and the pixel decoders beneath them. The
// round trip tests make textures with the sample helpers, write them, read them back and compare
// both pixels and bytes. The others assemble chunks by hand, which pins down the layout and allows
// sizes and flags that the writer need not produce. The current dictionary and the texture read
// callback are global state, so a test that sets one clears it, or destroys that dictionary,
// before it ends.
static Bytes WriteDict(const RwTexDictionary *dict)
{
    return WriteBytes([&](RwStream *s) { return RwTexDictionaryStreamWrite(dict, s) != nullptr; });
}

static RwTexDictionary *ReadDict(const Bytes &b) { return ReadChunk<RwTexDictionary>(b, rwID_TEXDICTIONARY, RwTexDictionaryStreamRead); }

TEST(TexDictionary, EveryRasterFormatRoundTripsByteForByte)
{
    // The 0x8000 bit goes with the cases of more than one level, 0x2000 and 0x4000 with the
    // palettes. Full chains run down to 1x1: 8x8 has 4 levels (8, 4, 2, 1) and 16x16 has 5. The
    // 6x5 and 1x1 compressed cases are not multiples of four, so their sizes must be rounded up to
    // whole blocks: 6x5 in DXT1 takes 2 by 2 blocks, 32 bytes.
    struct Case {
        uint32_t format;
        int compression, width, height, levels;
    } cases[] = {
        {0x0100, 0, 8, 4, 1},  {0x0200, 0, 8, 8, 1},  {0x0300, 0, 4, 4, 1},  {0x0400, 0, 16, 2, 1},
        {0x0500, 0, 4, 4, 1},  {0x0600, 0, 4, 4, 1},  {0x0A00, 0, 2, 2, 1},  {0x8500, 0, 8, 8, 4},
        {0x9200, 0, 8, 8, 4},  {0x2500, 0, 8, 8, 1},  {0xA500, 0, 8, 8, 4},  {0x4500, 0, 8, 4, 1},
        {0x0200, 1, 8, 8, 1},  {0x0100, 1, 6, 5, 1},  {0x0500, 2, 8, 8, 1},  {0x0500, 3, 8, 8, 1},
        {0x0500, 4, 8, 8, 1},  {0x8500, 5, 16, 16, 5}, {0x0500, 3, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << " dxt" << c.compression);
        RwTexDictionary *dict = RwTexDictionaryCreate();
        RwTexture *made = KitSampleTexture("pattern", c.format, c.compression, c.width, c.height, c.levels);
        ASSERT_NE(made, nullptr);
        // The u addressing (3, bits 8 to 11) and the v addressing (2, bits 12 to 15) differ, so a
        // reader that copied one over the other would show.
        made->filterAddressing = 0x2316;
        RwTexDictionaryAddTexture(dict, made);
        Bytes first = WriteDict(dict);
        ASSERT_FALSE(first.empty());
        RwTexDictionary *read = ReadDict(first);
        ASSERT_NE(read, nullptr);
        RwTexture *t = RwTexDictionaryFindNamedTexture(read, "pattern");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->filterAddressing, 0x2316u);
        RwRaster *r = t->raster;
        EXPECT_EQ(r->width, c.width);
        EXPECT_EQ(r->height, c.height);
        EXPECT_EQ((uint32_t)r->format, c.format);
        EXPECT_EQ(r->numLevels, c.levels);
        EXPECT_EQ(r->compression, c.compression);
        EXPECT_EQ(r->cpuPixels, nullptr);   // decoded only when asked for
        // KitRasterPixels decodes on demand and fills cpuPixels. Both calls must come before the
        // comparison below, which reads the two fields directly.
        ASSERT_NE(KitRasterPixels(r), nullptr);
        ASSERT_NE(KitRasterPixels(made->raster), nullptr);
        EXPECT_EQ(memcmp(r->cpuPixels, made->raster->cpuPixels, (size_t)c.width * c.height * 4), 0);
        // The mask covers both palette formats. The decoded indices take one byte per pixel in
        // either of them, so the same length serves for both.
        if (c.format & 0x6000) {
            EXPECT_EQ(memcmp(r->paletteIndices, made->raster->paletteIndices, (size_t)c.width * c.height), 0);
        }
        // Written again after decoding: asking for pixels must leave the stored bytes as they
        // were.
        EXPECT_EQ(WriteDict(read), first);
        // the body size as written
        size_t nativeBody = 12 + 88 + (c.format & 0x4000 ? 128 : c.format & 0x2000 ? 1024 : 0) +
                            made->raster->nativeLevelsSize + 12;
        // Offset 4 holds the size in the dictionary's own chunk header, which leaves out that
        // header's 12 bytes. The 16 is the struct with the texture count, the last 12 the
        // dictionary's empty extension. With the 180 from above: 16 + 192 + 12 = 220.
        EXPECT_EQ(Get32(first, 4), 16 + (12 + nativeBody) + 12);
        RwTexDictionaryDestroy(read);
        RwTexDictionaryDestroy(dict);
    }
}

TEST(TexDictionary, EncodedRasterRoundTripsItsPixels)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    // One of the two colours has alpha 128, so the raster read back has to report alpha and keep a
    // format that holds all eight bits of it.
    RwTexture *checker = KitSampleChecker("checker", 16, {200, 40, 40, 128}, {240, 240, 240, 255});
    RwTexDictionaryAddTexture(dict, checker);
    Bytes b = WriteDict(dict);
    RwTexDictionary *read = ReadDict(b);
    ASSERT_NE(read, nullptr);
    RwRaster *r = read->first->raster;
    EXPECT_EQ(r->format & 0xF00, rwRASTERFORMAT8888);
    EXPECT_EQ(r->depth, 32);
    EXPECT_EQ(r->hasAlpha, 1);
    // The left side has been through the stored B, G, R, A order and back, the right side is the
    // image as first made. Equal bytes show that the two conversions undo each other.
    EXPECT_EQ(memcmp(KitRasterPixels(r), checker->raster->cpuPixels, 16 * 16 * 4), 0);
    RwTexDictionaryDestroy(read);
    RwTexDictionaryDestroy(dict);
}

TEST(TexDictionary, EmptyDictionaryIsFortyBytes)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    Bytes b = WriteDict(dict);
    // The sum is 12 for the outer header, 12 + 4 for the struct with its zero count, and 12 for
    // the empty extension. The lambda is called on the spot to build the body.
    Bytes expected = Chunk(rwID_TEXDICTIONARY, [] {
        Bytes body = Chunk(rwID_STRUCT, Words({0}));
        PutBytes(body, Chunk(rwID_EXTENSION, {}));
        return body;
    }());
    EXPECT_EQ(b.size(), 40u);
    EXPECT_EQ(b, expected);
    RwTexDictionary *read = ReadDict(b);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(RwTexDictionaryCount(read), 0);
    RwTexDictionaryDestroy(read);
    RwTexDictionaryDestroy(dict);
}

TEST(PixelDecode, StoredLayoutsGiveKnownColours)
{
    // Stored words are little-endian, so {0x00, 0xFC} is 0xFC00: alpha bit set, five red bits set.
    // Narrow channels are widened to the full range: 0x8421 splits into the nibbles 8, 4, 2, 1 for
    // A, R, G, B, and times 17 these give 136, 68, 34, 17. 0x0A00 has the bit layout of 0x0100 but
    // ignores the top bit, so its alpha is 255 although that bit is clear.
    struct Case {
        uint32_t format;
        Bytes stored;
        uint8_t rgba[4];
    } cases[] = {
        {0x0100, {0x00, 0xFC}, {255, 0, 0, 255}},        // A1R5G5B5 red, alpha set
        {0x0100, {0x1F, 0x00}, {0, 0, 255, 0}},          // blue, alpha clear
        {0x0A00, {0xE0, 0x03}, {0, 255, 0, 255}},        // X1R5G5B5 green
        {0x0200, {0x00, 0xF8}, {255, 0, 0, 255}},        // R5G6B5 red
        {0x0200, {0xE0, 0x07}, {0, 255, 0, 255}},        // green
        {0x0300, {0x21, 0x84}, {68, 34, 17, 136}},       // A4R4G4B4
        {0x0400, {0x80}, {128, 128, 128, 255}},          // luminance
        {0x0500, {1, 2, 3, 4}, {3, 2, 1, 4}},            // B, G, R, A
        {0x0600, {1, 2, 3, 4}, {3, 2, 1, 255}},          // B, G, R, ignored
    };
    for (const Case &c : cases) {
        uint8_t out[4];
        ASSERT_TRUE(KitPixelDecode(c.format, 0, c.stored.data(), (RwUInt32)c.stored.size(), 1, 1, nullptr, out));
        EXPECT_EQ(Bytes(out, out + 4), Bytes(c.rgba, c.rgba + 4)) << std::hex << c.format;
    }
}

TEST(PixelDecode, DxtBlocks)
{
    // Room for one 4x4 block as R, G, B, A, so pixel n starts at out[4 * n]. The index byte 0xE4
    // is 11 10 01 00 in binary; taken from the low end, two bits at a time, it gives 0, 1, 2, 3.
    uint8_t out[16 * 4];
    // DXT1, c0 (red) > c1 (blue): indices 0,1,2,3 in the first row
    const uint8_t opaque[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    ASSERT_TRUE(KitPixelDecode(0, 1, opaque, 8, 4, 4, nullptr, out));
    // Indices 2 and 3 lie a third and two thirds of the way from red to blue: (2 * 255 + 0) / 3 =
    // 170 and (255 + 2 * 0) / 3 = 85.
    EXPECT_EQ(Bytes(out, out + 16), Bytes({255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255}));
    // DXT1, c0 <= c1: index 2 the mean, index 3 transparent black
    const uint8_t holes[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    ASSERT_TRUE(KitPixelDecode(0, 1, holes, 8, 4, 4, nullptr, out));
    // The same end colours swapped: 0x001F is not above 0xF800, which selects the mode with a
    // hole. The mean is 255 / 2, cut down to 127.
    EXPECT_EQ(Bytes(out + 8, out + 16), Bytes({127, 0, 127, 255, 0, 0, 0, 0}));
    // DXT3: explicit 4-bit alpha, pixel 0 in the low nibble
    uint8_t dxt3[16] = {0x1F, 0x00, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_TRUE(KitPixelDecode(0, 3, dxt3, 16, 4, 4, nullptr, out));
    // The first byte, 0x1F, gives pixel 0 the nibble 15 and pixel 1 the nibble 1; times 17 these
    // are 255 and 17.
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[7], 17);
    // This is the red of pixel 2, not an alpha. The colour block in the second eight bytes is
    // white and has to come through although the pixel's alpha nibble is 0.
    EXPECT_EQ(out[8], 255);
    // DXT5: alpha 0 = 200, alpha 1 = 100; pixel 0 index 1, pixel 1 index 2 (6/7 a0 + 1/7 a1)
    uint8_t dxt5[16] = {200, 100, 0x11, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_TRUE(KitPixelDecode(0, 5, dxt5, 16, 4, 4, nullptr, out));
    // Alpha indices are three bits wide, lowest first: 0x11 is 00 010 001, so pixel 0 has index 1
    // and pixel 1 has index 2. Alpha 0 being above alpha 1 selects the ramp in sevenths, and 1300
    // / 7 is cut down to 185.
    EXPECT_EQ(out[3], 100);
    EXPECT_EQ(out[7], (6 * 200 + 100) / 7);
    // Pixel 2 has index 0, whose bits run across from the first index byte into the second.
    EXPECT_EQ(out[11], 200);
    // a level shorter than its blocks is refused
    EXPECT_FALSE(KitPixelDecode(0, 1, opaque, 8, 8, 4, nullptr, out));
}

TEST(TexDictionary, RowPitchComesFromTheLevelSize)
{
    // a 2x2 luminance level stored with 4-byte rows
    Bytes header(88, 0);
    Set32(header, 0, 8);
    Set32(header, 72, 0x0400);
    // Width 2, height 2, depth 8 bits and one level. The high bytes of the two sizes at 81 and 83
    // stay zero.
    header[80] = 2, header[82] = 2, header[84] = 8, header[85] = 1, header[86] = 4;
    memcpy(header.data() + 8, "lum", 3);
    // Eight bytes for two rows make the pitch 4, twice what the width needs. The 99s are padding
    // that must not reach the pixels.
    Bytes level = Words({8});
    PutBytes(level, {10, 20, 99, 99, 30, 40, 99, 99});
    Bytes structBody = header;
    PutBytes(structBody, level);
    Bytes native = Chunk(rwID_STRUCT, structBody);
    PutBytes(native, Chunk(rwID_EXTENSION, {}));
    Bytes body = Chunk(rwID_STRUCT, Words({1}));
    PutBytes(body, Chunk(rwID_TEXTURENATIVE, native));
    PutBytes(body, Chunk(rwID_EXTENSION, Chunk(0x1234, Words({1}))));   // unknown block skipped
    RwTexDictionary *dict = ReadDict(Chunk(rwID_TEXDICTIONARY, body));
    ASSERT_NE(dict, nullptr);
    const RwUInt8 *p = KitRasterPixels(dict->first->raster);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[4], 20);
    // The first pixel of the second row. With rows taken as 2 bytes, it would be the padding value
    // 99.
    EXPECT_EQ(p[8], 30);
    EXPECT_EQ(p[12], 40);
    RwTexDictionaryDestroy(dict);
}

// ---- texture references ----

static RwBool seenMipmapping, seenAuto;
// Takes the place of an image loader. The mipmap settings are noted here because the reader sets
// them from the flags just for this call; by the time it returns they are restored.
static RwTexture *LoadFromImage(const char *name, const char *)
{
    seenMipmapping = RwTextureGetMipmapping();
    seenAuto = RwTextureGetAutoMipmapping();
    RwTexture *t = RwTextureCreate(RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE));
    RwTextureSetName(t, name);
    return t;
}

// Builds a reference chunk in stream order: the flags word, the texture name, the mask name and
// the extension. The flags go in as given, so a test can leave out the v addressing.
static Bytes TextureReference(uint32_t flags, const char *name)
{
    Bytes body = Chunk(rwID_STRUCT, Words({flags}));
    PutBytes(body, WriteBytes([&](RwStream *s) { return KitStreamWriteString(s, name); }));
    PutBytes(body, Chunk(0x77, Words({1})));   // skipped before the mask name
    PutBytes(body, WriteBytes([&](RwStream *s) { return KitStreamWriteString(s, ""); }));
    PutBytes(body, Chunk(rwID_EXTENSION, {}));
    return Chunk(rwID_TEXTURE, body);
}

TEST(TextureReference, AddressingAndMipmapsFollowTheFlags)
{
    RwTextureSetReadCallBack(LoadFromImage);
    // In 0x302 the v nibble is 0, so the 3 of u is copied there: 0x3302. In 0x1204 both are given
    // (u 2, v 1) and stay. In 0x11206 bit 16 controls mip generation and is dropped from the
    // stored value, which leaves 0x1206.
    struct Case {
        uint32_t flags;
        uint32_t filterAddressing;
        RwBool mip, autoMip;
    } cases[] = {
        {0x00000302, 0x3302, FALSE, FALSE},   // v takes u's addressing; filter 2: no mip levels
        {0x00001204, 0x1204, TRUE, TRUE},     // mipmapped filter: mip levels generated
        {0x00011206, 0x1206, TRUE, FALSE},    // bit 16: mip levels not generated
    };
    for (const Case &c : cases) {
        // No dictionary holds "wall" at this point, so the name reaches the callback, which fills
        // the two seen values checked below.
        RwTexture *t = ReadChunk<RwTexture>(TextureReference(c.flags, "wall"), rwID_TEXTURE, RwTextureStreamRead);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->filterAddressing, c.filterAddressing) << std::hex << c.flags;
        EXPECT_EQ(seenMipmapping, c.mip);
        EXPECT_EQ(seenAuto, c.autoMip);
        EXPECT_STREQ(t->name, "wall");
        RwTextureDestroy(t);
    }
    EXPECT_FALSE(RwTextureGetMipmapping());   // restored

    // a texture found in the current dictionary is used unchanged
    RwTexDictionary *dict = RwTexDictionaryCreate();
    RwTexture *own = KitSampleChecker("wall", 4, {0, 0, 0, 255}, {1, 1, 1, 255});
    own->filterAddressing = 0x2201;
    RwTexDictionaryAddTexture(dict, own);
    RwTexDictionarySetCurrent(dict);
    RwTexture *t = ReadChunk<RwTexture>(TextureReference(0x302, "wall"), rwID_TEXTURE, RwTextureStreamRead);
    // The callback is still set and would have made a new texture, so an equal pointer shows that
    // the dictionary is asked first. The reference's 0x302 must not overwrite the texture's own
    // 0x2201, since other users may share it.
    EXPECT_EQ(t, own);
    EXPECT_EQ(own->filterAddressing, 0x2201u);
    // One reference belongs to the dictionary and one to the reader. The destroy call below gives
    // back the reader's, and the texture lives on until its dictionary goes.
    EXPECT_EQ(own->refCount, 2);
    RwTextureDestroy(t);
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(dict);
    RwTextureSetReadCallBack(nullptr);
}

TEST(TextureReference, WrittenSizeAndRoundTrip)
{
    RwTexture *t = KitSampleChecker("bark", 4, {0, 0, 0, 255}, {1, 1, 1, 255});
    RwTextureSetMaskName(t, "barkmask");
    t->filterAddressing = 0x1104;
    Bytes b = WriteBytes([&](RwStream *s) { return RwTextureStreamWrite(t, s) != nullptr; });
    // Names are stored with a terminating zero and padded to a multiple of four: "bark" takes 8
    // bytes, "barkmask" 12. The 52 is four chunk headers of 12 (struct, two strings, extension)
    // plus the flags word, 72 in all. The flags word sits at offset 24, after the outer header and
    // the struct's.
    EXPECT_EQ(Get32(b, 4), 52u + 8 + 12);
    EXPECT_EQ(Get32(b, 24), 0x11104u);   // raster without automatic mip levels: bit 16
    RwTexDictionary *dict = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(dict, t);
    RwTexDictionarySetCurrent(dict);
    RwTexture *read = ReadChunk<RwTexture>(b, rwID_TEXTURE, RwTextureStreamRead);
    EXPECT_EQ(read, t);
    RwTextureDestroy(read);
    RwTexDictionaryDestroy(dict);   // no dictionary left that holds "bark"
    // not found: null, and the stream is past the chunk
    Bytes twice = b;
    // A marker word straight after the chunk. Reading it back below shows that the reader went
    // past the mask name and extension even though it had no texture to give.
    Put32(twice, 0x5555);
    ReadStream r(twice);
    ASSERT_TRUE(RwStreamFindChunk(r.stream, rwID_TEXTURE, nullptr, nullptr));
    RwTexture *none;
    // A texture that cannot be found is not a stream error: the call succeeds and reports the miss
    // through the null pointer.
    EXPECT_TRUE(KitTextureStreamRead(r.stream, &none));
    EXPECT_EQ(none, nullptr);
    RwUInt32 word;
    ASSERT_EQ(RwStreamRead(r.stream, &word, 4), 4u);
    EXPECT_EQ(word, 0x5555u);
}

// A name lookup ignores letter case; the first texture of the dictionary that
// matches wins, and a name that differs in more than case finds nothing.
TEST(TexDictionary, NamesMatchWithoutRegardToLetterCase)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    RwTexture *upper = KitSampleTexture("Caustics.07", 0x0500, 0, 2, 2, 1);
    RwTexture *shadow = KitSampleTexture("ShadowNut", 0x0500, 0, 2, 2, 1);
    RwTexture *later = KitSampleTexture("shadownut", 0x0500, 0, 2, 2, 1);
    RwTexDictionaryAddTexture(dict, upper);
    RwTexDictionaryAddTexture(dict, shadow);
    RwTexDictionaryAddTexture(dict, later);
    // The misses are near ones: the last character changed, one character short and one character
    // long. A comparison that stopped at the shorter name would let the last two through.
    struct Case {
        const char *name;
        RwTexture *found;
    } cases[] = {{"caustics.07", upper}, {"CAUSTICS.07", upper}, {"Caustics.07", upper},
                 {"caustics.08", nullptr}, {"caustics.0", nullptr}, {"caustics.070", nullptr},
                 {"shadownut", shadow}, {"SHADOWNUT", shadow}, {"ShadowNut", shadow}, {"", nullptr}};
    for (const Case &c : cases) {
        RwTexture *t = RwTexDictionaryFindNamedTexture(dict, c.name);
        EXPECT_EQ(t, c.found) << c.name;
    }
    RwTexDictionaryDestroy(dict);
}

// ---- stored mip levels ----

// A dictionary of one native texture "mips": its header fields, then the
// palette and level bytes as given.
static Bytes NativeDict(uint32_t format, int compression, int width, int height, int levels, const Bytes &payload)
{
    // The fixed fields: format at 72, the 16-bit width and height at 80 and 82 with the low byte
    // first, then depth, level count and compression. The name starts at 8 and is ended by the
    // zeros already there.
    Bytes header(88, 0);
    Set32(header, 0, 8);
    Set32(header, 72, format);
    header[80] = (RwUInt8)width, header[81] = (RwUInt8)(width >> 8);
    header[82] = (RwUInt8)height, header[83] = (RwUInt8)(height >> 8);
    header[84] = (RwUInt8)(compression ? 16 : KitPixelFormatDepth(format));
    header[85] = (RwUInt8)levels, header[86] = 4, header[87] = (RwUInt8)compression;
    memcpy(header.data() + 8, "mips", 4);
    Bytes structBody = header;
    // The payload goes in unchecked and the struct's size is taken from what is there, so a test
    // can pass levels that contradict the header.
    PutBytes(structBody, payload);
    Bytes native = Chunk(rwID_STRUCT, structBody);
    PutBytes(native, Chunk(rwID_EXTENSION, {}));
    Bytes body = Chunk(rwID_STRUCT, Words({1}));
    PutBytes(body, Chunk(rwID_TEXTURENATIVE, native));
    PutBytes(body, Chunk(rwID_EXTENSION, {}));
    return Chunk(rwID_TEXDICTIONARY, body);
}

// One stored level: its byte count, then count bytes of the repeated pixel.
static Bytes Level(uint32_t count, const Bytes &pixel)
{
    Bytes b = Words({count});
    for (uint32_t i = 0; i < count; i += (uint32_t)pixel.size())
        PutBytes(b, pixel);
    // The loop appends whole pixels and may run past count, so the excess is cut off: 6 bytes of a
    // 4-byte pixel append 8 and keep 6. The extra 4 is the count word.
    b.resize(4 + count);
    return b;
}

TEST(TexDictionary, EveryStoredMipLevelDecodesAtItsOwnSize)
{
    // each level one colour; the stored pixel of each level and the colour it decodes to
    struct LevelCase {
        Bytes pixel;
        RwUInt8 r, g, b;
    };
    // Stored as B, G, R, A, which is why red has its 255 in the third byte.
    const Bytes red8888 = {0, 0, 255, 255}, green8888 = {0, 255, 0, 255}, blue8888 = {255, 0, 0, 255};
    // DXT1 blocks of one 5-6-5 colour (both end colours equal, every index 0)
    const Bytes redBlock = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, greenBlock = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0},
                blueBlock = {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0}, whiteBlock = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // The chains are complete: 4x2, 2x1, 1x1 for the first case, 2x2 and 1x1 for the palette, and
    // 8x4, 4x2, 2x1, 1x1 for DXT1. A different colour in each level shows at once when the wrong
    // level is decoded.
    struct Case {
        const char *what;
        uint32_t format;
        int compression, width, height;
        std::vector<LevelCase> levels;
    } cases[] = {
        {"32-bit 4x2", 0x8500, 0, 4, 2, {{red8888, 255, 0, 0}, {green8888, 0, 255, 0}, {blue8888, 0, 0, 255}}},
        {"palette 2x2", 0xA500, 0, 2, 2, {{{3}, 3, 2, 1}, {{200}, 200, 199, 198}}},
        {"DXT1 8x4", 0x8200, 1, 8, 4,
         {{redBlock, 255, 0, 0}, {greenBlock, 0, 255, 0}, {blueBlock, 0, 0, 255}, {whiteBlock, 255, 255, 255}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes payload;
        // Palette entry i is (i, i - 1, i - 2), stored in R, G, B order, unlike the 32-bit pixels.
        // Index 200 therefore decodes to 200, 199, 198, and a swap of red and blue would show.
        if (c.format & 0x2000)
            for (int i = 0; i < 256; i++)
                PutBytes(payload, {(RwUInt8)i, (RwUInt8)(i - 1), (RwUInt8)(i - 2), 255});
        for (size_t i = 0; i < c.levels.size(); i++) {
            // Each side is halved on its own and stops at 1, so 8x4 goes 4x2, 2x1, 1x1. In DXT1
            // the last three still take one whole 8-byte block each, after 16 bytes for level 0.
            int w = c.width >> i > 0 ? c.width >> i : 1, h = c.height >> i > 0 ? c.height >> i : 1;
            PutBytes(payload, Level((uint32_t)KitPixelLevelSize(c.format, c.compression, w, h), c.levels[i].pixel));
        }
        RwTexDictionary *dict = ReadDict(NativeDict(c.format, c.compression, c.width, c.height,
                                                    (int)c.levels.size(), payload));
        ASSERT_NE(dict, nullptr);
        RwRaster *r = dict->first->raster;
        EXPECT_EQ(r->numLevels, (RwInt32)c.levels.size());
        for (size_t i = 0; i < c.levels.size(); i++) {
            SCOPED_TRACE(testing::Message() << "level " << i);
            RwInt32 w, h;
            KitRasterLevelSize(r, (RwInt32)i, &w, &h);
            EXPECT_EQ(w, c.width >> i > 0 ? c.width >> i : 1);
            EXPECT_EQ(h, c.height >> i > 0 ? c.height >> i : 1);
            // Sized for this level alone and filled with 0x55, a value none of the expected
            // colours contains, so a pixel left unwritten fails the check.
            std::vector<RwUInt8> rgba((size_t)w * h * 4, 0x55);
            ASSERT_TRUE(KitRasterDecodeLevel(r, (RwInt32)i, rgba.data()));
            for (size_t p = 0; p < rgba.size(); p += 4)
                ASSERT_TRUE(rgba[p] == c.levels[i].r && rgba[p + 1] == c.levels[i].g && rgba[p + 2] == c.levels[i].b)
                    << "pixel " << p / 4 << ": " << (int)rgba[p] << "," << (int)rgba[p + 1] << "," << (int)rgba[p + 2];
        }
        std::vector<RwUInt8> spare((size_t)c.width * c.height * 4);
        // Levels count from 0, so the level count itself is the first index out of range.
        EXPECT_FALSE(KitRasterDecodeLevel(r, (RwInt32)c.levels.size(), spare.data()));   // past the last
        RwTexDictionaryDestroy(dict);
    }
}

TEST(TexDictionary, LevelChainsThatCannotHoldTheirPixelsAreRefused)
{
    const Bytes px = {1, 2, 3, 4};
    struct Case {
        const char *what;
        uint32_t format;
        int compression, width, height, levels;
        Bytes payload;
    } cases[] = {
        {"more levels than 4x4 has", 0x8500, 0, 4, 4, 4, [&] {
             // A 4x4 raster ends at its third level (4, 2, 1). The fourth has its bytes in place
             // and is refused for the count alone.
             Bytes b = Level(64, px);
             PutBytes(b, Level(16, px));
             PutBytes(b, Level(4, px));
             PutBytes(b, Level(4, px));
             return b;
         }()},
        {"255 levels for 1x1", 0x8500, 0, 1, 1, 255, Level(4, px)},
        {"level 1 short of its pixels", 0x8500, 0, 4, 4, 2, [&] {
             // Level 1 is 2x2 at four bytes a pixel, 16 bytes; its count says 12 and agrees with
             // the data, so it is the size check that must refuse it.
             Bytes b = Level(64, px);
             PutBytes(b, Level(12, px));
             return b;
         }()},
        {"level 1 cut off", 0x8500, 0, 4, 4, 2, [&] {
             Bytes b = Level(64, px);
             // The count of 16 is right for the level but 8 bytes follow. The stream itself goes
             // on with the extension chunks, so the count has to be held against the end of the
             // struct.
             PutBytes(b, Words({16}));
             PutBytes(b, {1, 2, 3, 4, 5, 6, 7, 8});
             return b;
         }()},
        {"DXT1 1x1 level short of its block", 0x8200, 1, 2, 2, 2, [&] {
             // A single pixel still needs a whole block of 8 bytes, and 4 are stored.
             Bytes b = Level(8, px);
             PutBytes(b, Level(4, px));
             return b;
         }()},
        {"level count past the bytes", 0x8500, 0, 4, 4, 3, [&] {
             // Two sound levels where the header promises three, so the third count would be read
             // past the struct's end.
             Bytes b = Level(64, px);
             PutBytes(b, Level(16, px));
             return b;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RwTexDictionary *dict = ReadDict(NativeDict(c.format, c.compression, c.width, c.height, c.levels, c.payload));
        EXPECT_EQ(dict, nullptr);
        RwTexDictionaryDestroy(dict);
    }
}
