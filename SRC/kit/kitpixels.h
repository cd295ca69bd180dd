// kitpixels.h -- conversion between the stored pixel layouts of native
// textures (16- and 32-bit colour, luminance, palette indices, DXT1 to DXT5
// blocks) and the 32-bit RGBA the kit keeps on the CPU.
#ifndef KITPIXELS_H
#define KITPIXELS_H

#include "kitcore.h"

// Bits per pixel of a stored pixel format code (format AND 0x0F00), 0 when unknown.
RwInt32 KitPixelFormatDepth(RwUInt32 format);
// Least bytes a stored level of width x height needs in the format (palette
// flags mean one index a byte) or compression (1-5 = DXT1-DXT5); 0 when the
// layout is unknown.
uint64_t KitPixelLevelSize(RwUInt32 format, RwInt32 compression, RwInt32 width, RwInt32 height);
// Decodes one stored level of srcSize bytes into width x height RGBA pixels
// (stride width * 4). Uncompressed levels have a row pitch of srcSize / height.
// Palettised levels look their indices up in palette (256 RGBA entries).
// Returns 1, or 0 when the level is too short or the layout unknown.
RwBool KitPixelDecode(RwUInt32 format, RwInt32 compression, const RwUInt8 *src, RwUInt32 srcSize, RwInt32 width,
                      RwInt32 height, const RwUInt8 *palette, RwUInt8 *rgba);
// Whether a DXT level (compression 1-5) decoded as KitPixelDecode would have
// a pixel whose alpha is not 255, found without making the RGBA pixels. 0
// also when the level is too short or not compressed.
RwBool KitPixelHasAlpha(RwInt32 compression, const RwUInt8 *src, RwUInt32 srcSize, RwInt32 width, RwInt32 height);
// Encodes RGBA pixels (stride width * 4) into an uncompressed, unpalettised
// stored format with a pitch of width x bytes a pixel. Returns 1 or 0.
RwBool KitPixelEncode(RwUInt32 format, const RwUInt8 *rgba, RwInt32 width, RwInt32 height, RwUInt8 *dst);

#endif
