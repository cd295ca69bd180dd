// kitimagefile.h -- image files: the registered formats (by file extension),
// the image search path, BMP and PNG readers and writers, and textures made
// from images (with an optional alpha mask image).
#ifndef KITIMAGEFILE_H
#define KITIMAGEFILE_H

#include "kitimage.h"
#include "kitraster.h"

typedef RwImage *(*RwImageCallBackRead)(const RwChar *imageName);
typedef RwImage *(*RwImageCallBackWrite)(RwImage *image, const RwChar *imageName);

enum { rwMAXIMAGEFORMATS = 8, rwIMAGEPATHBYTES = 256 };
// Image files wider or taller than this are refused from their header, before
// any pixel is allocated (64 MB as RGBA at most; the game's textures are far
// smaller).
enum { rwIMAGEMAXSIDE = 4096 };

// Registers a format for files ending in "." + extension. Registering an
// extension again replaces its functions. 1, or 0 when the table is full.
RwBool RwImageRegisterImageFormat(const RwChar *extension, RwImageCallBackRead read, RwImageCallBackWrite write);
// Forgets every registered format (for tests and engine restarts).
void KitImageFormatsClear(void);
// The folder (one, ending in '/' or '\\') that names without a folder are read from.
const RwChar *RwImageSetPath(const RwChar *path);
const RwChar *RwImageGetPath(void);
// Reads an image by name. A name with a registered extension is read by that
// format; a name without one is tried with each format in registration order.
// Names without a folder are looked up in the image path. Null when none reads it.
RwImage *RwImageRead(const RwChar *imageName);
// Writes by the name's extension. Returns the image or null.
RwImage *RwImageWrite(RwImage *image, const RwChar *imageName);
// The image with its alpha taken from a mask image's grey level (the mask's
// red, green and blue averaged). Null when the sizes differ.
RwImage *RwImageApplyMask(RwImage *image, const RwImage *mask);

// BMP: 1, 4, 8 (palettes), 16 (5-5-5), 24 and 32 bits, uncompressed, both
// row orders. Written as 8 bits with a palette, or 24 bits (no alpha).
RwImage *RtBMPImageRead(const RwChar *imageName);
RwImage *RtBMPImageWrite(RwImage *image, const RwChar *imageName);
RwImage *KitBMPImageReadMemory(const RwUInt8 *data, RwUInt32 size);
// PNG through libpng: read as 32-bit RGBA, written as 8-bit RGBA.
RwImage *RtPNGImageRead(const RwChar *imageName);
RwImage *KitPNGImageReadMemory(const RwUInt8 *data, RwUInt32 size);
RwImage *RtPNGImageWrite(RwImage *image, const RwChar *imageName);

// A texture raster with the image's pixels: palettised images keep their
// palette (PAL8 or PAL4 over 8888), others become 8888 (888 when opaque).
RwRaster *KitRasterFromImage(const RwImage *image);
// A texture named name, read from image files in the image path (mask, when
// given, from a second image); null when the image cannot be read.
RwTexture *KitTextureReadFromImages(const RwChar *name, const RwChar *maskName);

#endif
