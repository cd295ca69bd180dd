// PNG files written by the platform, read back with libpng itself, and the
// kept frame written when the program ends.
#include <gtest/gtest.h>

#include "testutil.h"

#include "plat.h"

#include <png.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
