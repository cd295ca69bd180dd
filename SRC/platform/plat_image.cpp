// plat_image.cpp -- PNG reading and writing through libpng and the kept last frame that
// becomes the screenshot file at exit.
#include "plat_image.h"
#include "plat_files.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned char *framePixels;
static int frameWidth, frameHeight;
static int frameKept;
static int exitHookSet;
static int shotWritten;

int PlatWritePng(const char *path, const unsigned char *rgba, int width, int height)
{
    if (!path || !rgba || width <= 0 || height <= 0)
        return 0;
    FILE *file = fopen(path, "wb");
    if (!file) {
        fprintf(stderr, "platform: cannot write %s\n", path);
        return 0;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return 0;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        fprintf(stderr, "platform: PNG write failed for %s\n", path);
        return 0;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, (png_const_bytep)(rgba + (size_t)y * width * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (fclose(file) != 0) {
        fprintf(stderr, "platform: cannot finish %s\n", path);
        return 0;
    }
    return 1;
}

static unsigned long BigEndian32(const unsigned char *p)
{
    return ((unsigned long)p[0] << 24) | ((unsigned long)p[1] << 16) | ((unsigned long)p[2] << 8) | p[3];
}

// 1 when every chunk header up to the end chunk (or the end of the bytes)
// claims no more data than the bytes that remain. libpng allocates a text or
// palette chunk's whole claimed length before it finds the data missing, so
// a few bytes claiming gigabytes are refused here first.
static int PngChunksFit(const unsigned char *data, long size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || memcmp(data, signature, 8) != 0)
        return 0;
    long at = 8;
    while (size - at >= 8) {
        unsigned long length = BigEndian32(data + at);
        // the data and its 4-byte check sum after the 8-byte header
        if (length > 0x7fffffffUL || (unsigned long)(size - at - 8) < 4 || length > (unsigned long)(size - at - 12))
            return 0;
        if (memcmp(data + at + 4, "IEND", 4) == 0)
            return 1;
        at += 12 + (long)length;
    }
    return 1;   // cut short between chunks: libpng finds the end missing
}

unsigned char *PlatReadPng(const unsigned char *data, long size, int maxSide, int *width, int *height)
{
    if (!data || size <= 0 || !width || !height)
        return nullptr;
    if (!PngChunksFit(data, size))
        return nullptr;
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, (size_t)size))
        return nullptr;
    if (image.width == 0 || image.height == 0 || image.width > (png_uint_32)maxSide || image.height > (png_uint_32)maxSide) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    unsigned char *pixels = (unsigned char *)malloc(PNG_IMAGE_SIZE(image));
    if (!pixels || !png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        png_image_free(&image);
        free(pixels);
        return nullptr;
    }
    *width = (int)image.width;
    *height = (int)image.height;
    return pixels;
}

static void ScreenshotAtExit(void) { PlatScreenshotWrite(); }

unsigned char *PlatFrameStore(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    if (width != frameWidth || height != frameHeight || !framePixels) {
        unsigned char *pixels = (unsigned char *)realloc(framePixels, (size_t)width * height * 4);
        if (!pixels)
            return nullptr;
        framePixels = pixels;
        frameWidth = width;
        frameHeight = height;
    }
    frameKept = 1;
    if (!exitHookSet && PlatScreenshotWanted()) {
        exitHookSet = 1;
        atexit(ScreenshotAtExit);
    }
    return framePixels;
}

int PlatFrameGet(const unsigned char **rgba, int *width, int *height)
{
    if (!frameKept)
        return 0;
    *rgba = framePixels;
    *width = frameWidth;
    *height = frameHeight;
    return 1;
}

// TARNWICK_SCREENSHOT_AT: 1 when pump is one of its numbers.
static int PumpListed(const char *list, int pump)
{
    for (const char *at = list; *at;) {
        char *end = nullptr;
        long n = strtol(at, &end, 10);
        if (end == at)
            return 0;
        if (n == pump)
            return 1;
        at = *end == ',' ? end + 1 : end;
        if (*end && *end != ',')
            return 0;
    }
    return 0;
}

int PlatScreenshotWanted(void)
{
    if (!PlatSetting("SCREENSHOT"))
        return 0;
    const char *list = PlatSetting("SCREENSHOT_AT");
    return !list || PumpListed(list, PlatPumpCount());
}

// The screenshot file's full name: a relative one is taken from where the
// program started, not from the data folder it changed into; pump > 0 puts
// "-PUMP" before its ".png".
static int ScreenshotPath(char *full, size_t size, int pump)
{
    const char *path = PlatSetting("SCREENSHOT");
    char named[1024];
    if (pump > 0) {
        size_t length = strlen(path);
        if (length > 4 && strcmp(path + length - 4, ".png") == 0)
            length -= 4;
        if (snprintf(named, sizeof(named), "%.*s-%d.png", (int)length, path, pump) >= (int)sizeof(named))
            return 0;
        path = named;
    }
    if (path[0] != '/')
        return PlatPathJoin(full, size, PlatStartDirectory(), path);
    return snprintf(full, size, "%s", path) < (int)size;
}

void PlatFrameFilled(void)
{
    char full[2048];
    if (frameKept && PlatSetting("SCREENSHOT_AT") && PlatScreenshotWanted() &&
        ScreenshotPath(full, sizeof(full), PlatPumpCount()))
        PlatWritePng(full, framePixels, frameWidth, frameHeight);
}

void PlatScreenshotWrite(void)
{
    char full[2048];
    if (!PlatSetting("SCREENSHOT") || PlatSetting("SCREENSHOT_AT") || !frameKept || shotWritten)
        return;
    shotWritten = 1;
    if (ScreenshotPath(full, sizeof(full), 0))
        PlatWritePng(full, framePixels, frameWidth, frameHeight);
}
