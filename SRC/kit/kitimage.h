// kitimage.h -- images: width x height pixels in memory (32-bit RGBA, or one
// palette index a byte with an RGBA palette for depths 4 and 8), and their
// Image chunks in streams.
#ifndef KITIMAGE_H
#define KITIMAGE_H

#include "kitcore.h"
#include "kitstream.h"

struct RwImage {
    RwInt32 flags;
    RwInt32 width, height;
    RwInt32 depth;           // bits per pixel: 4, 8, 16, 24 or 32
    RwInt32 stride;          // bytes a row
    RwUInt8 *cpPixels;
    RwRGBA *palette;         // (1 << depth) entries when depth is 8 or less
};

RwImage *RwImageCreate(RwInt32 width, RwInt32 height, RwInt32 depth);
// Allocates pixels (stride rounded up to 4 bytes) and the palette.
RwImage *RwImageAllocatePixels(RwImage *image);
RwBool RwImageDestroy(RwImage *image);
// The stride an image of this width and depth is given.
RwInt32 RwImageStrideFor(RwInt32 width, RwInt32 depth);

// The reader expects the stream just after the Image chunk's header.
RwImage *RwImageStreamRead(RwStream *stream);
const RwImage *RwImageStreamWrite(const RwImage *image, RwStream *stream);

#endif
