// Image files: BMP and PNG round trips, the format table and the image path,
// masks, rasters made from images, and damaged BMP files refused.
#include <gtest/gtest.h>

#include "testutil.h"

#include "kit.h"
#include "plat.h"

#include <string.h>
#include <vector>

namespace {

// Index x * 16 + y gives each pixel its own value while both sides stay within 16, so a swapped
// row or column shows up: in the 7 by 5 image the last pixel is 6 * 16 + 4 = 100. The caller
// destroys the image.
RwImage *PaletteImage(int width, int height)
{
    RwImage *image = RwImageCreate(width, height, 8);
    RwImageAllocatePixels(image);
    // The three colour channels run differently so that a reader or writer that swaps red and blue
    // is caught. Blue wraps at 256: entry 100 is {100, 155, 44, 255}, since 300 - 256 = 44.
    for (int i = 0; i < 256; i++)
        image->palette[i] = {(RwUInt8)i, (RwUInt8)(255 - i), (RwUInt8)(i * 3), 255};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            image->cpPixels[y * image->stride + x] = (RwUInt8)(x * 16 + y);
    return image;
}

RwImage *ColourImage(int width, int height, RwUInt8 alpha)
{
    RwImage *image = RwImageCreate(width, height, 32);
    RwImageAllocatePixels(image);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Rows are reached through the stride, which leaves the image free to pad them beyond
            // width * 4 bytes.
            RwUInt8 *p = image->cpPixels + y * image->stride + x * 4;
            // Each channel depends on the position in its own way, so pixel (4, 2) is {160, 60,
            // 6}. Red wraps from x = 7 on (280 becomes 24), which is harmless for the small images
            // whose pixels are compared.
            p[0] = (RwUInt8)(x * 40);
            p[1] = (RwUInt8)(y * 30);
            p[2] = (RwUInt8)(x ^ y);
            p[3] = alpha;
        }
    return image;
}

// Size and depth must agree before any pixel is looked at, as the loops use a's dimensions for
// both images. Palettes are not compared here; a test that cares about them does so itself.
bool SamePixels(const RwImage *a, const RwImage *b, bool compareAlpha)
{
    if (a->width != b->width || a->height != b->height || a->depth != b->depth)
        return false;
    for (int y = 0; y < a->height; y++) {
        if (a->depth <= 8) {
            // One byte per pixel at these depths. Comparing width bytes rather than a whole stride
            // keeps the padding, and any difference in stride, out of the result.
            if (memcmp(a->cpPixels + y * a->stride, b->cpPixels + y * b->stride, a->width) != 0)
                return false;
            continue;
        }
        for (int x = 0; x < a->width; x++)
            for (int c = 0; c < (compareAlpha ? 4 : 3); c++)
                if (a->cpPixels[y * a->stride + x * 4 + c] != b->cpPixels[y * b->stride + x * 4 + c])
                    return false;
    }
    return true;
}

struct ImageFiles : ::testing::Test {
    std::string folder;
    void SetUp() override
    {
        folder = MakeScratchFolder("images");
        // Clearing the table first gives each test the same two formats, with bmp ahead of png.
        // The search for names without an extension depends on that order.
        KitImageFormatsClear();
        ASSERT_TRUE(RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite));
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, RtPNGImageWrite));
    }
};

TEST_F(ImageFiles, BmpAndPngRoundTrips)
{
    RwImage *palette = PaletteImage(7, 5);   // odd width: padded rows
    std::string bmp8 = folder + "/pal.bmp";
    ASSERT_TRUE(RwImageWrite(palette, bmp8.c_str()));
    RwImage *back = RwImageRead(bmp8.c_str());
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(palette, back, true));
    EXPECT_EQ(memcmp(palette->palette, back->palette, 256 * 4), 0);
    RwImageDestroy(back);

    // Five pixels at three bytes make 15, so these rows need padding in a 24-bit BMP too. Alpha is
    // 255 and is compared, so the image must come back opaque.
    RwImage *colour = ColourImage(5, 3, 255);
    std::string bmp24 = folder + "/colour.bmp";
    ASSERT_TRUE(RwImageWrite(colour, bmp24.c_str()));
    back = RwImageRead(bmp24.c_str());
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(colour, back, true));
    RwImageDestroy(back);

    // An alpha of 77 is neither clear nor opaque, so a reader that dropped it or filled in a
    // default would fail the comparison.
    RwImage *translucent = ColourImage(4, 4, 77);
    std::string png = folder + "/colour.png";
    ASSERT_TRUE(RwImageWrite(translucent, png.c_str()));
    back = RwImageRead(png.c_str());
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(translucent, back, true));
    RwImageDestroy(back);
    RwImageDestroy(palette);
    RwImageDestroy(colour);
    RwImageDestroy(translucent);
    EXPECT_EQ(RwImageWrite(palette, (folder + "/x.tga").c_str()), nullptr);   // no such format
}

TEST_F(ImageFiles, NamesWithoutExtensionTryEachFormatInThePath)
{
    RwImage *colour = ColourImage(2, 2, 255);
    ASSERT_TRUE(RwImageWrite(colour, (folder + "/Bark.png").c_str()));
    ASSERT_TRUE(RwImageSetPath((folder + "/").c_str()));
    RwImage *found = RwImageRead("bark");      // any letter case, png after bmp
    ASSERT_TRUE(found);
    EXPECT_TRUE(SamePixels(colour, found, true));
    RwImageDestroy(found);
    EXPECT_EQ(RwImageRead("missing"), nullptr);

    // a mask image's grey level becomes the alpha of the texture
    RwImage *mask = ColourImage(2, 2, 255);
    // Pixel i sits at row i / 2, column i % 2. Setting three bytes makes it grey and leaves its
    // alpha at 255; the greys are 0, 60, 120 and 180.
    for (int i = 0; i < 4; i++)
        memset(mask->cpPixels + (i / 2) * mask->stride + (i % 2) * 4, i * 60, 3);
    ASSERT_TRUE(RwImageWrite(mask, (folder + "/bark_A.bmp").c_str()));
    RwTexture *texture = KitTextureReadFromImages("bark", "bark_A");
    ASSERT_TRUE(texture);
    EXPECT_STREQ(texture->name, "bark");
    EXPECT_STREQ(texture->mask, "bark_A");
    // The mask brings in varying alpha, so the raster needs a format with an alpha channel.
    EXPECT_EQ(texture->raster->format & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT8888);
    // Byte 3 of each pixel must equal the mask's grey at the same place: row 1, column 1 is pixel
    // 3 and holds 180.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(texture->raster->cpuPixels[(i / 2) * texture->raster->stride + (i % 2) * 4 + 3], i * 60);
    RwTextureDestroy(texture);
    RwImageDestroy(colour);
    RwImageDestroy(mask);
}

TEST_F(ImageFiles, RastersFromImagesKeepTheirPalette)
{
    RwImage *palette = PaletteImage(4, 4);
    RwRaster *raster = KitRasterFromImage(palette);
    ASSERT_TRUE(raster);
    EXPECT_TRUE(raster->format & rwRASTERFORMATPAL8);
    // Pixel 5 of a raster four wide is row 1, column 1, here 1 * 16 + 1 = 17. The raster's indices
    // are addressed without padding, the image's through its stride.
    EXPECT_EQ(raster->paletteIndices[5], palette->cpPixels[palette->stride + 1]);
    // The raster holds expanded colours beside the indices: the four bytes of pixel 5 must be
    // palette entry 17, {17, 238, 51, 255}.
    EXPECT_EQ(memcmp(raster->cpuPixels + 4 * 5, &palette->palette[raster->paletteIndices[5]], 4), 0);
    RwRasterDestroy(raster);
    RwImage *opaque = ColourImage(3, 3, 255);
    raster = KitRasterFromImage(opaque);
    // With alpha 255 throughout, the format without alpha is enough.
    EXPECT_EQ(raster->format & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT888);
    RwRasterDestroy(raster);
    RwImageDestroy(palette);
    RwImageDestroy(opaque);
}

// The writer takes a path, so the bytes go through a file in the scratch folder. They are copied
// into the vector before the loaded buffer is freed.
std::vector<RwUInt8> BmpBytes(const RwImage *image, const std::string &folder)
{
    std::string path = folder + "/bytes.bmp";
    RtBMPImageWrite(const_cast<RwImage *>(image), path.c_str());
    long size = 0;
    unsigned char *data = PlatFileLoad(path.c_str(), 1 << 20, &size);
    std::vector<RwUInt8> bytes(data, data + size);
    PlatFileFree(data);
    return bytes;
}

TEST_F(ImageFiles, ImagesAboveTheLargestSideAreRefused)
{
    struct Case {
        int width, height;
        bool read;
    };
    // Each side is tried at the limit and one above it with the other side at 1, which checks
    // width and height separately and keeps the images small.
    const Case cases[] = {
        {rwIMAGEMAXSIDE, 1, true}, {1, rwIMAGEMAXSIDE, true}, {rwIMAGEMAXSIDE + 1, 1, false}, {1, rwIMAGEMAXSIDE + 1, false},
    };
    for (const Case &c : cases) {
        for (const char *extension : {"bmp", "png"}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "." + extension);
            RwImage *image = ColourImage(c.width, c.height, 255);
            std::string path = folder + "/big." + extension;
            // Writing has to succeed even above the limit; the refusal expected below is the
            // reader's.
            ASSERT_NE(RwImageWrite(image, path.c_str()), nullptr);
            RwImage *back = RwImageRead(path.c_str());
            EXPECT_EQ(back != nullptr, c.read);
            RwImageDestroy(back);
            RwImageDestroy(image);
        }
    }
}

// The image readers of the fuzz targets, by their folders under fuzz/seeds
// and fuzz/regressions.
struct ImageReader {
    const char *folder;
    RwImage *(*read)(const RwUInt8 *, RwUInt32);
};
const ImageReader imageReaders[] = {{"bmp", KitBMPImageReadMemory}, {"png", KitPNGImageReadMemory}};

// The fuzz seeds of the image readers are files they read: every depth and
// row order of BMP, and PNG colour types.
TEST(ImageFileSeeds, EverySeedReads)
{
    for (const ImageReader &r : imageReaders) {
        std::string folder = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/" + r.folder;
        std::vector<std::string> names = FilesIn(folder);
        // Without a minimum count, a missing or empty folder would pass, because the loop below
        // would have nothing to check.
        EXPECT_GE(names.size(), 4u) << r.folder;
        for (const std::string &name : names) {
            std::string bytes = ReadWholeFile(folder + "/" + name);
            RwImage *image = r.read((const RwUInt8 *)bytes.data(), (RwUInt32)bytes.size());
            EXPECT_NE(image, nullptr) << name;
            RwImageDestroy(image);
        }
    }
}

// Every input that once troubled an image reader (PNG files whose chunks
// claim gigabytes, say) stays refused or reads cleanly.
TEST(ImageFileRegressions, StayHarmless)
{
    for (const ImageReader &r : imageReaders) {
        std::string folder = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/regressions/" + r.folder;
        for (const std::string &name : FilesIn(folder)) {
            std::string bytes = ReadWholeFile(folder + "/" + name);
            // A std::string keeps a zero byte after its data, so reading one byte too far would go
            // unnoticed there.
            std::vector<RwUInt8> copy(bytes.begin(), bytes.end());   // exact size for the sanitizers
            RwImage *image = r.read(copy.data(), (RwUInt32)copy.size());
            // Either outcome passes. What counts is that the reader returns, and that an image it
            // does return has a width.
            if (image) {
                EXPECT_GT(image->width, 0) << name;
                RwImageDestroy(image);
            }
        }
    }
}

TEST_F(ImageFiles, DamagedBmpFilesAreRefused)
{
    RwImage *palette = PaletteImage(8, 8);
    std::vector<RwUInt8> good = BmpBytes(palette, folder);
    // The undamaged bytes must read first, or the refusals below would prove nothing about the
    // damage.
    RwImage *ok = KitBMPImageReadMemory(good.data(), (RwUInt32)good.size());
    ASSERT_TRUE(ok);
    RwImageDestroy(ok);
    // The cuts start at 0, so empty input is covered, then move on in steps of 37 through the
    // headers and the data after them.
    for (size_t cut = 0; cut < good.size(); cut += 37)
        EXPECT_EQ(KitBMPImageReadMemory(good.data(), (RwUInt32)cut), nullptr) << cut;
    struct { size_t at; RwUInt32 value; const char *what; } spoils[] = {
        {18, 0, "zero width"}, {18, 0x7fffffff, "huge width"}, {22, 100000, "huge height"},
        {28, 7, "odd depth"}, {30, 1, "RLE compression"}, {10, 0xfffffff0, "pixels far past the end"},
        {14, 0x7fffffff, "header larger than the file"}, {46, 200, "palette over the pixels"},
    };
    for (auto &s : spoils) {
        // Each case starts from a fresh copy, so damage doesn't add up from one case to the next.
        std::vector<RwUInt8> bad = good;
        if (s.at == 46) {   // a palette that runs into the pixels
            bad[10] = 54 + 16;
        }
        // The depth field is two bytes wide. Writing four at offset 28 would also overwrite the
        // compression field at 30 and blur which damage was refused.
        memcpy(&bad[s.at], &s.value, s.at == 28 ? 2 : 4);
        EXPECT_EQ(KitBMPImageReadMemory(bad.data(), (RwUInt32)bad.size()), nullptr) << s.what;
    }
    RwImageDestroy(palette);
}

} // namespace
