// kitimage.cpp -- images and their Image chunks.
#include "kitimage.h"

#include <string.h>

// Creates, frees and streams images whose rows are padded to 4 bytes. RwImageCreate only checks
// and records the dimensions; RwImageAllocatePixels then derives the stride and allocates the
// pixels and any palette. The stream reader runs both, after checking the stored sizes against the
// bytes left, and the writer emits the same order: four-integer struct, pixels, palette.
RwInt32 RwImageStrideFor(RwInt32 width, RwInt32 depth)
{
    // Depth 4 still takes a whole byte a pixel. Width 5 at depth 24 is 15 bytes, rounded up to 16.
    return (((depth + 7) / 8) * width + 3) & ~3;
}

RwImage *RwImageCreate(RwInt32 width, RwInt32 height, RwInt32 depth)
{
    if (width <= 0 || height <= 0 || (depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return nullptr;
    RwImage *image = (RwImage *)RwCalloc(1, sizeof(RwImage));
    if (!image)
        return nullptr;
    image->width = width;
    image->height = height;
    image->depth = depth;
    return image;
}

// On failure the image, perhaps with one of its two buffers, stays the caller's to destroy.
// Existing buffers are not freed first, so call it once per image.
RwImage *RwImageAllocatePixels(RwImage *image)
{
    image->stride = RwImageStrideFor(image->width, image->depth);
    image->cpPixels = (RwUInt8 *)RwCalloc((size_t)image->stride * image->height, 1);
    if (image->depth <= 8)
        image->palette = (RwRGBA *)RwCalloc((size_t)1 << image->depth, sizeof(RwRGBA));
    if (!image->cpPixels || (image->depth <= 8 && !image->palette))
        return nullptr;
    return image;
}

RwBool RwImageDestroy(RwImage *image)
{
    // Null is accepted so that failure paths can pass on whatever RwImageCreate returned.
    if (!image)
        return FALSE;
    RwFree(image->cpPixels);
    RwFree(image->palette);
    RwFree(image);
    return TRUE;
}

RwImage *RwImageStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RwInt32 s[4];
    RwImage *image = nullptr;
    RwBool ok = KitStreamReadStruct(stream, s, sizeof(s), nullptr, "image");
    if (ok) {
        RwInt32 width = s[0], height = s[1], depth = s[2], stored = s[3];
        // the depth is checked (by RwImageCreate) before it sizes anything
        image = RwImageCreate(width, height, depth);
        // Computed in 64 bits so that a huge width from the stream can't overflow before it is
        // compared.
        int64_t rowBytes = image ? (int64_t)((depth + 7) / 8) * width : 0;
        // 64 bytes for depth 4, 1024 for depth 8, none for deeper images.
        uint64_t paletteBytes = image && depth <= 8 ? (4u << depth) : 0;
        // rows shorter than their pixels are refused: the pixels must be in the file
        if (!image || stored < rowBytes || rowBytes > (int64_t)KitStreamRemaining(stream) ||
            (uint64_t)stored * (uint64_t)height + paletteBytes > KitStreamRemaining(stream)) {
            RwStreamError("image %dx%d depth %d stride %d refused", (int)width, (int)height, (int)depth, (int)stored);
            ok = FALSE;
        }
        if (ok && !RwImageAllocatePixels(image)) {
            RwStreamError("image %dx%d: out of memory", (int)width, (int)height);
            ok = FALSE;
        }
        if (ok) {
            const RwUInt8 *src = stream->data + stream->position;
            if (stored == image->stride) {
                memcpy(image->cpPixels, src, (size_t)stored * height);
            } else {
                // The file's stride may differ from ours: with 15 bytes stored and 16 in memory,
                // 15 are copied and the last stays zero; with 20 stored, 16 are copied and the
                // source still steps by 20.
                size_t n = stored < image->stride ? stored : image->stride;
                for (RwInt32 y = 0; y < height; y++)
                    memcpy(image->cpPixels + (size_t)y * image->stride, src + (size_t)y * stored, n);
            }
            stream->position += (size_t)stored * height;
            ok = KitStreamReadExact(stream, image->palette, paletteBytes, "image palette");
        }
    }
    // A half-built image is dropped here, and the stream is still left through KitStreamLeave with
    // the failure passed on.
    if (!ok) {
        RwImageDestroy(image);
        image = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return image;
}

const RwImage *RwImageStreamWrite(const RwImage *image, RwStream *stream)
{
    if (!image || !image->cpPixels || !stream)
        return nullptr;
    // The in-memory stride is stored, so the pixels go out in one block with their row padding.
    RwInt32 s[4] = {image->width, image->height, image->depth, image->stride};
    size_t chunk = KitStreamBeginChunk(stream, rwID_IMAGE);
    RwBool ok = KitStreamWriteStruct(stream, s, sizeof(s)) &&
                RwStreamWrite(stream, image->cpPixels, (RwUInt32)(image->stride * image->height));
    if (ok && image->depth <= 8)
        ok = image->palette && RwStreamWrite(stream, image->palette, 4u << image->depth);
    return ok && KitStreamEndChunk(stream, chunk) ? image : nullptr;
}
