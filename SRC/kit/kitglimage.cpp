// kitglimage.cpp -- the OpenGL renderer's textures: rasters uploaded as
// stored DXT levels or RGBA pixels (and their see-through found), bound with
// a filter and addressing, released, and camera textures read back.
#include "kitgl.h"
#include "kitpixels.h"

#include <string.h>

RwInt32 KitGLMaxTextureSize(void) { return kitGL.maxTexture; }

void KitGLRasterRelease(RwRaster *raster)
{
    if (kitGL.open && raster->backendTarget) {
        GLuint name = raster->backendTarget;
        if (raster->type == rwRASTERTYPEZBUFFER && kitGL.deleteRenderbuffers)
            kitGL.deleteRenderbuffers(1, &name);
        else if (raster->type == rwRASTERTYPECAMERATEXTURE && kitGL.deleteFramebuffers)
            kitGL.deleteFramebuffers(1, &name);
    }
    if (raster->backendHandle && kitGL.open) {
        GLuint name = raster->backendHandle;
        glDeleteTextures(1, &name);
        KitGLForgetTexParams(name);
    }
    raster->backendHandle = 0;
    raster->backendTarget = 0;
}

// A camera texture's pixels back into its CPU copy: the framebuffer's row 0
// is the raster's top row, as the texture was drawn upside down.
int KitGLRasterRead(RwRaster *raster)
{
    RwRaster *top = KitGLTopRaster(raster);
    if (!kitGL.open || !top->backendHandle || !top->cpuPixels || top->palette)
        return 0;
    glBindTexture(GL_TEXTURE_2D, top->backendHandle);
    glPixelStorei(GL_PACK_ROW_LENGTH, top->stride / 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, top->cpuPixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return 1;
}

// Binds the raster's texture, making its name on first use.
static void BindRasterTexture(RwRaster *raster)
{
    GLuint name = raster->backendHandle;
    if (!name) {
        glGenTextures(1, &name);
        KitGLForgetTexParams(name);
        raster->backendHandle = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
}

// Uploads a raster's stored DXT levels as they are, when the driver takes
// them and the raster's pixels were never made on the CPU (so cannot have
// changed): every stored level. Returns 1, or 0 to go the decoding way.
static int UploadStoredLevels(RwRaster *raster)
{
    RwInt32 compression = raster->compression;
    if (!kitGL.compressedTexImage || raster->cpuPixels || !raster->nativeLevels || compression < 1 || compression > 5)
        return 0;
    GLenum format = compression == 1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                    : compression <= 3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                       : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    // every stored level (the reader has checked that each holds its blocks)
    const RwUInt8 *levels[16];
    RwUInt32 sizes[16];
    RwInt32 count = 0;
    for (RwInt32 i = 0; i < raster->numLevels && i < 16; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        uint64_t need = KitPixelLevelSize(0, compression, w, h);
        if (!KitRasterStoredLevel(raster, i, &levels[count], &sizes[count]) || sizes[count] < need)
            break;
        sizes[count++] = (RwUInt32)need;
    }
    if (!count)
        return 0;
    // see-through when any level is: a smaller level is what shows from afar
    raster->hasAlpha = 0;
    for (RwInt32 i = 0; i < count && !raster->hasAlpha; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        raster->hasAlpha = KitPixelHasAlpha(compression, levels[i], sizes[i], w, h);
    }
    BindRasterTexture(raster);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    for (RwInt32 i = 0; i < count; i++) {
        RwInt32 w, h;
        KitRasterLevelSize(raster, i, &w, &h);
        kitGL.compressedTexImage(GL_TEXTURE_2D, i, format, w, h, 0, (GLsizei)sizes[i], levels[i]);
    }
    raster->dirty = 0;
    raster->drawnOnGPU = 0;
    return 1;
}

// Whether any of w x h RGBA pixels (rows rowPixels apart) is not opaque.
static int PixelsHaveAlpha(const RwUInt8 *pixels, RwInt32 w, RwInt32 h, RwInt32 rowPixels)
{
    for (RwInt32 y = 0; y < h; y++)
        for (RwInt32 x = 0; x < w; x++)
            if (pixels[((size_t)y * rowPixels + x) * 4 + 3] != 255)
                return 1;
    return 0;
}

// Uploads a texture raster: its stored DXT levels where it can, else its RGBA
// pixels (made from stored levels now if need be; palettised ones through
// their palette).
int KitGLUploadRaster(RwRaster *raster)
{
    RwInt32 w = raster->width, h = raster->height;
    if (w <= 0 || h <= 0 || w > kitGL.maxTexture || h > kitGL.maxTexture)
        return 0;
    if (UploadStoredLevels(raster))
        return 1;
    const RwUInt8 *pixels = KitRasterPixels(raster);
    RwUInt8 *expanded = nullptr;
    RwInt32 rowPixels = raster->stride / 4;
    if (raster->palette && raster->paletteIndices) {
        expanded = (RwUInt8 *)RwMalloc((size_t)w * h * 4);
        if (!expanded)
            return 0;
        for (RwInt32 i = 0; i < w * h; i++)
            memcpy(expanded + i * 4, raster->palette + raster->paletteIndices[i] * 4, 4);
        pixels = expanded;
        rowPixels = w;
    }
    if (!pixels || rowPixels < w)
        return 0;
    raster->hasAlpha = PixelsHaveAlpha(pixels, w, h, rowPixels);
    BindRasterTexture(raster);
    // the stored mip levels below level 0 go up as they are (level 0 may have
    // been changed on the CPU; the others keep their pixels); without them
    // a mipmapped raster has its levels made from level 0
    RwInt32 stored = raster->nativeLevels && raster->numLevels > 1 ? raster->numLevels : 1;
    RwUInt8 *level = stored > 1 ? (RwUInt8 *)RwMalloc((size_t)w * h * 4) : nullptr;
    if (!level)
        stored = 1;
    int mipmaps = stored == 1 && (raster->format & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP)) != 0;
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps ? GL_TRUE : GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : stored - 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    RwFree(expanded);
    for (RwInt32 i = 1; i < stored; i++) {
        RwInt32 lw, lh;
        KitRasterLevelSize(raster, i, &lw, &lh);
        if (!KitRasterDecodeLevel(raster, i, level))
            memset(level, 0, (size_t)lw * lh * 4);
        if (!raster->hasAlpha)   // see-through when any level is: a smaller one shows from afar
            raster->hasAlpha = PixelsHaveAlpha(level, lw, lh, lw);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
    }
    RwFree(level);
    raster->dirty = 0;
    raster->drawnOnGPU = 0;
    return 1;
}

static GLint AddressMode(RwInt32 mode)
{
    switch (mode) {
    case rwTEXTUREADDRESSMIRROR: return GL_MIRRORED_REPEAT;
    case rwTEXTUREADDRESSCLAMP: return GL_CLAMP_TO_EDGE;
    case rwTEXTUREADDRESSBORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// Binds a raster with a filter and addressing. Returns 1, or 0 when it cannot be drawn.
int KitGLBindRaster(RwRaster *raster, RwInt32 filter, RwInt32 addressU, RwInt32 addressV, RwUInt32 border)
{
    RwRaster *top = raster->parent ? raster->parent : raster;
    if (!top->backendHandle || top->dirty) {
        if (!KitGLUploadRaster(top))
            return 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, top->backendHandle);
    }
    // filter codes: 1 nearest, 2 linear, 3-6 nearest/linear with nearest/blended mip levels
    static const GLint minFilters[7] = {GL_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
                                        GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    if (filter < 0 || filter > 6)
        filter = rwFILTERLINEAR;
    GLint mag = (filter == rwFILTERNEAREST || filter == rwFILTERMIPNEAREST || filter == rwFILTERLINEARMIPNEAREST)
                    ? GL_NEAREST : GL_LINEAR;
    GLint wrapS = AddressMode(addressU), wrapT = AddressMode(addressV);
    TexParams spare = {0, 0, 0, 0};
    TexParams *known = top->backendHandle < kTexParamNames ? &kitGL.texParams[top->backendHandle] : &spare;
    if (known->minFilter != minFilters[filter])
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilters[filter]);
    if (known->magFilter != mag)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    if (known->wrapS != wrapS)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    if (known->wrapT != wrapT)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    *known = TexParams{minFilters[filter], mag, wrapS, wrapT};
    if (addressU == rwTEXTUREADDRESSBORDER || addressV == rwTEXTUREADDRESSBORDER) {
        GLfloat colour[4];
        KitGLColourFromArgb(border, colour);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
    }
    return 1;
}
