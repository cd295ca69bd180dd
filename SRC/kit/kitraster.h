// kitraster.h -- rasters (pixel surfaces), textures and texture dictionaries.
// Rasters keep their pixels on the CPU as 32-bit RGBA (and their palette when
// they have one); the renderer uploads them when they are first drawn. A
// raster read from a texture dictionary keeps only its stored levels until
// its pixels are first asked for on the CPU (locking it, KitRasterPixels).
#ifndef KITRASTER_H
#define KITRASTER_H

#include "kitcore.h"

enum RwRasterType {
    rwRASTERTYPENORMAL = 0x00,
    rwRASTERTYPEZBUFFER = 0x01,
    rwRASTERTYPECAMERA = 0x02,
    rwRASTERTYPETEXTURE = 0x04,
    rwRASTERTYPECAMERATEXTURE = 0x05,
    rwRASTERTYPEMASK = 0x07,
    rwRASTERDONTALLOCATE = 0x80,
};

// Pixel formats of the stored raster (the format flags of the stream format).
enum RwRasterFormat {
    rwRASTERFORMATDEFAULT = 0x0000,
    rwRASTERFORMAT1555 = 0x0100,
    rwRASTERFORMAT565 = 0x0200,
    rwRASTERFORMAT4444 = 0x0300,
    rwRASTERFORMATLUM8 = 0x0400,
    rwRASTERFORMAT8888 = 0x0500,
    rwRASTERFORMAT888 = 0x0600,
    rwRASTERFORMAT16 = 0x0700,
    rwRASTERFORMAT24 = 0x0800,
    rwRASTERFORMAT32 = 0x0900,
    rwRASTERFORMAT555 = 0x0a00,
    rwRASTERFORMATAUTOMIPMAP = 0x1000,
    rwRASTERFORMATPAL8 = 0x2000,
    rwRASTERFORMATPAL4 = 0x4000,
    rwRASTERFORMATMIPMAP = 0x8000,
    rwRASTERFORMATPIXELFORMATMASK = 0x0f00,
};

enum RwRasterLockMode { rwRASTERLOCKWRITE = 0x01, rwRASTERLOCKREAD = 0x02, rwRASTERLOCKNOFETCH = 0x04 };

struct RwRaster {
    RwRaster *parent;        // a sub-raster's parent, else the raster itself
    RwInt32 width, height, depth;
    RwInt32 stride;          // bytes a row of cpuPixels
    RwInt32 format;          // RwRasterFormat flags
    RwInt32 type;            // RwRasterType
    RwInt32 nOffsetX, nOffsetY;   // a sub-raster's place in its parent
    RwUInt8 *cpuPixels;      // width x height RGBA bytes, owned unless a sub-raster; null
                             // until first asked for when the raster has stored levels
    RwUInt8 *palette;        // 256 RGBA entries for palettised rasters, else null
    RwUInt8 *paletteIndices; // width x height indices for palettised rasters, else null
                             // (made with the pixels)
    RwInt32 numLevels;       // mip levels in the stored format
    RwInt32 lockedLevel;
    RwUInt32 backendHandle;  // the renderer's texture name, 0 when not uploaded
    RwUInt32 backendTarget;  // a camera texture's framebuffer (or a depth raster's buffer), 0 when none
    RwInt32 drawnOnGPU;      // a camera texture drawn by the renderer: its pixels live there
    RwInt32 dirty;           // pixels changed since the last upload
    RwInt32 hasAlpha;
    // What a texture dictionary stored for this raster, kept so that writing it
    // back gives the same bytes: the level data (each level's int32 byte count
    // and bytes, from level 0 down) and the DXT compression (0 none, 1-5).
    RwUInt8 *nativeLevels;
    RwUInt32 nativeLevelsSize;
    RwInt32 compression;
};

// rwRASTERDONTALLOCATE in flags leaves the pixels (and palette indices) unmade.
RwRaster *RwRasterCreate(RwInt32 width, RwInt32 height, RwInt32 depth, RwInt32 flags);
RwBool RwRasterDestroy(RwRaster *raster);
RwRaster *RwRasterSubRaster(RwRaster *subRaster, RwRaster *raster, RwRect *rect);
RwInt32 RwRasterGetWidth(const RwRaster *raster);
RwInt32 RwRasterGetHeight(const RwRaster *raster);
RwInt32 RwRasterGetDepth(const RwRaster *raster);
RwInt32 RwRasterGetFormat(const RwRaster *raster);
RwInt32 RwRasterGetStride(const RwRaster *raster);
// The raster's RGBA pixels (and palette indices), decoded from its stored
// level 0 through its current palette the first time they are asked for.
// Null when it has none or they cannot be made.
RwUInt8 *KitRasterPixels(RwRaster *raster);
// Mip level i's size: max(1, width >> i) by max(1, height >> i).
void KitRasterLevelSize(const RwRaster *raster, RwInt32 level, RwInt32 *width, RwInt32 *height);
// The stored bytes of mip level `level` of a raster read from a texture
// dictionary (the reader has checked that every stored level holds its
// pixels). Returns 1, or 0 when the raster has no such stored level.
RwBool KitRasterStoredLevel(const RwRaster *raster, RwInt32 level, const RwUInt8 **bytes, RwUInt32 *size);
// Decodes stored mip level `level` into its RGBA pixels (rows of its width x
// 4 bytes), through the raster's current palette. Returns 1 or 0. Both
// renderers draw a raster's stored levels from this.
RwBool KitRasterDecodeLevel(const RwRaster *raster, RwInt32 level, RwUInt8 *rgba);
// Level 0's RGBA pixels (decoded first when the raster has only stored
// levels). A camera texture the renderer has drawn into is read back first
// (rows top first, alpha kept) unless the mode has NOFETCH.
RwUInt8 *RwRasterLock(RwRaster *raster, RwUInt8 level, RwInt32 lockMode);
RwRaster *RwRasterUnlock(RwRaster *raster);
RwUInt8 *RwRasterLockPalette(RwRaster *raster, RwInt32 lockMode);
RwRaster *RwRasterUnlockPalette(RwRaster *raster);

enum RwTextureFilterMode {
    rwFILTERNAFILTERMODE = 0, rwFILTERNEAREST, rwFILTERLINEAR, rwFILTERMIPNEAREST,
    rwFILTERMIPLINEAR, rwFILTERLINEARMIPNEAREST, rwFILTERLINEARMIPLINEAR,
};
enum RwTextureAddressMode {
    rwTEXTUREADDRESSNATEXTUREADDRESS = 0, rwTEXTUREADDRESSWRAP, rwTEXTUREADDRESSMIRROR,
    rwTEXTUREADDRESSCLAMP, rwTEXTUREADDRESSBORDER,
};

enum { rwTEXTUREBASENAMELENGTH = 32 };

struct RwTexDictionary;

struct RwTexture {
    RwRaster *raster;
    RwTexDictionary *dict;
    RwTexture *dictNext;     // next texture of the same dictionary
    char name[rwTEXTUREBASENAMELENGTH];
    char mask[rwTEXTUREBASENAMELENGTH];
    RwUInt32 filterAddressing;   // filter in bits 0-7, u address 8-11, v address 12-15
    RwInt32 refCount;
};

RwTexture *RwTextureCreate(RwRaster *raster);
RwBool RwTextureDestroy(RwTexture *texture);
RwTexture *RwTextureAddRef(RwTexture *texture);
RwTexture *RwTextureSetName(RwTexture *texture, const char *name);
RwTexture *RwTextureSetMaskName(RwTexture *texture, const char *name);
const char *RwTextureGetName(const RwTexture *texture);
RwRaster *RwTextureGetRaster(const RwTexture *texture);
RwTexture *RwTextureSetFilterMode(RwTexture *texture, RwInt32 filter);
RwTexture *RwTextureSetAddressing(RwTexture *texture, RwInt32 addressing);
RwTexture *RwTextureSetAddressingU(RwTexture *texture, RwInt32 addressing);
RwTexture *RwTextureSetAddressingV(RwTexture *texture, RwInt32 addressing);
RwInt32 RwTextureGetFilterMode(const RwTexture *texture);
RwInt32 RwTextureGetAddressingU(const RwTexture *texture);
RwInt32 RwTextureGetAddressingV(const RwTexture *texture);

struct RwTexDictionary {
    RwTexture *first;        // textures in the order they were added
    RwTexDictionary *older, *newer;   // the live dictionaries, newest first
};

typedef RwTexture *(*RwTextureCallBack)(RwTexture *texture, void *data);

RwTexDictionary *RwTexDictionaryCreate(void);
// Destroys the textures with it; the current dictionary (kittexdict.h) that
// is destroyed is current no more.
RwBool RwTexDictionaryDestroy(RwTexDictionary *dict);
RwTexture *RwTexDictionaryAddTexture(RwTexDictionary *dict, RwTexture *texture);
RwTexture *RwTexDictionaryRemoveTexture(RwTexture *texture);
// Names match without regard to letter case (ASCII), over the stored name's
// length: "caustics.07" finds "Caustics.07". The first match in the
// dictionary wins.
RwTexture *RwTexDictionaryFindNamedTexture(RwTexDictionary *dict, const char *name);
// Walks the textures in order; a callback may remove (or destroy) the texture
// it is given. The walk stops when a callback returns null.
const RwTexDictionary *RwTexDictionaryForAllTextures(const RwTexDictionary *dict, RwTextureCallBack callback, void *data);
RwInt32 RwTexDictionaryCount(const RwTexDictionary *dict);
typedef RwTexDictionary *(*RwTexDictionaryCallBack)(RwTexDictionary *dict, void *data);
// Walks every live dictionary, the newest first; a callback may destroy the
// one it is given. The walk stops when a callback returns null.
RwBool RwTexDictionaryForAllTexDictionaries(RwTexDictionaryCallBack callback, void *data);

#endif
