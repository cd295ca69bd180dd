// PNG files written by the platform, read back with libpng itself, chunks
// claiming more bytes than the file holds, and the kept frame written when
// the program ends.
#include <gtest/gtest.h>

#include "testutil.h"

#include "plat.h"

#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads a PNG back as RGBA. Returns 1 or 0.
int ReadPng(const char *path, unsigned char *rgba, int capacity, int *width, int *height)
{
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return 0;
    image.format = PNG_FORMAT_RGBA;
    if ((int)PNG_IMAGE_SIZE(image) > capacity) {
        png_image_free(&image);
        return 0;
    }
    *width = (int)image.width;
    *height = (int)image.height;
    return png_image_finish_read(&image, nullptr, rgba, 0, nullptr) != 0;
}

TEST(PlatImage, PngRoundTripAndRefusals)
{
    unsigned char pixels[3 * 2 * 4];
    for (int i = 0; i < (int)sizeof(pixels); i++)
        pixels[i] = (unsigned char)(i * 11);
    std::string file = MakeScratchFile("png");
    ASSERT_FALSE(file.empty());
    const char *path = file.c_str();
    ASSERT_EQ(PlatWritePng(path, pixels, 3, 2), 1);
    unsigned char back[64];
    int w = 0, h = 0;
    ASSERT_EQ(ReadPng(path, back, sizeof(back), &w, &h), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(memcmp(back, pixels, sizeof(pixels)), 0);
    unlink(path);
    EXPECT_EQ(PlatWritePng("/nonexistent-folder/x.png", pixels, 3, 2), 0);
    EXPECT_EQ(PlatWritePng(path, pixels, 0, 2), 0);
    EXPECT_EQ(PlatWritePng(path, nullptr, 3, 2), 0);
}

std::string BigEndian32(uint32_t v)
{
    return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

uint32_t Crc32(const std::string &bytes)
{
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The bytes of a 1 x 1 PNG of ours with one more chunk after its header: data
// as the chunk's bytes, its length field saying `claimed`. With cut the file
// ends right after that chunk's length and type.
std::string PngWithChunk(const std::string &type, const std::string &data, uint32_t claimed, bool cut)
{
    std::string file = MakeScratchFile("chunk");
    unsigned char pixel[4] = {10, 20, 30, 255};
    if (file.empty() || PlatWritePng(file.c_str(), pixel, 1, 1) != 1)
        return "";
    std::string png = ReadWholeFile(file);
    unlink(file.c_str());
    const size_t afterHeader = 8 + 25;   // the signature and IHDR
    std::string chunk = BigEndian32(claimed) + type;
    if (!cut)
        chunk += data + BigEndian32(Crc32(type + data));
    return png.substr(0, afterHeader) + chunk + (cut ? "" : png.substr(afterHeader));
}

// libpng allocates the whole length a text or palette chunk claims before it
// finds the bytes missing; a few bytes claiming gigabytes are refused first,
// without the memory. The same chunks with their bytes there still read.
TEST(PlatImage, ChunksLongerThanTheFileAreRefusedBeforeTheirMemoryIsTaken)
{
    std::string text = "a sample";
    // a zlib stream of one stored block
    std::string stored = std::string("\x78\x01\x01", 3) + (char)text.size() + '\0' + (char)~text.size() + '\xff' + text;
    uint32_t a = 1, b = 0;
    for (unsigned char c : text) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    stored += BigEndian32(b << 16 | a);
    struct Case {
        const char *type;
        std::string data;
    } cases[] = {
        {"tEXt", std::string("Comment\0", 8) + text},
        {"zTXt", std::string("Comment\0\0", 9) + stored},
        {"iTXt", std::string("Comment\0\0\0\0\0", 12) + text},
        {"sPLT", std::string("palette\0\x08\x01\x02\x03\x04\0\x05", 15)},
    };
    const uint32_t huge = 0x7ffffff0u;
    long peakBefore = PeakKilobytes();
    for (const Case &c : cases) {
        int w = 0, h = 0;
        std::string good = PngWithChunk(c.type, c.data, (uint32_t)c.data.size(), false);
        ASSERT_FALSE(good.empty());
        unsigned char *rgba = PlatReadPng((const unsigned char *)good.data(), (long)good.size(), 64, &w, &h);
        ASSERT_NE(rgba, nullptr) << c.type << " with its bytes there";
        EXPECT_EQ(w, 1);
        EXPECT_EQ(rgba[2], 30) << c.type;
        free(rgba);
        struct {
            const char *what;
            uint32_t claimed;
            bool cut;
        } spoils[] = {
            {"2 GB claimed, the file ending after the claim", huge, true},
            {"2 GB claimed inside a whole file", huge, false},
            {"one byte more than remains", (uint32_t)(good.size() - 8 - 25 - 12 + 1), false},
            {"past the largest length a chunk may have", 0x80000000u, false},
        };
        for (const auto &s : spoils) {
            std::string bad = PngWithChunk(c.type, c.data, s.claimed, s.cut);
            std::vector<unsigned char> copy(bad.begin(), bad.end());   // exact size for the sanitizers
            EXPECT_EQ(PlatReadPng(copy.data(), (long)copy.size(), 64, &w, &h), nullptr) << c.type << ": " << s.what;
        }
    }
    EXPECT_LT(PeakKilobytes() - peakBefore, 64 * 1024) << "kilobytes taken by the refused files";
}

TEST(PlatImage, KeptFrameIsWrittenAtExit)
{
    std::string file = MakeScratchFile("shot");
    ASSERT_FALSE(file.empty());
    const char *path = file.c_str();
    unlink(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TARNWICK_SCREENSHOT", path, 1);
        unsigned char *frame = PlatFrameStore(2, 2);
        if (!frame)
            _exit(3);
        for (int i = 0; i < 16; i++)
            frame[i] = (unsigned char)(100 + i);
        PlatExit(7);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 7);
    unsigned char back[16];
    int w = 0, h = 0;
    ASSERT_EQ(ReadPng(path, back, sizeof(back), &w, &h), 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(back[0], 100);
    EXPECT_EQ(back[15], 115);
    unlink(path);
}

}  // namespace
