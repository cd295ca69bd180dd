// rendertools.cpp -- render helpers, material set-up, texture passes, random
// ranges, colour conversion and debugging lines.
#include "rendertools.h"

#include "gamestate.h"
#include "misc.h"
#include "viewdata.h"

#include "kit.h"
#include "plat.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Changes models and textures for the renderer, mostly by walking a clump's atomics and each
// atomic's materials with small callbacks. Settings travel through the walk's data pointer, often
// as a struct on the caller's stack, which works because the walk ends before the caller returns.
// A callback that returns null stops the walk, so those meant to reach every item return their
// object. The texture passes instead lock a raster, rewrite its pixels or palette in place and
// drop the stored native copy. The rest are independent helpers for numbers, colours, debug lines,
// ground height and gamma.
static const char *const blendNames[] = {
    "rwBLENDNABLEND",     "rwBLENDZERO",       "rwBLENDONE",          "rwBLENDSRCCOLOR",
    "rwBLENDINVSRCCOLOR", "rwBLENDSRCALPHA",   "rwBLENDINVSRCALPHA",  "rwBLENDDESTALPHA",
    "rwBLENDINVDESTALPHA", "rwBLENDDESTCOLOR", "rwBLENDINVDESTCOLOR", "rwBLENDSRCALPHASAT",
};

// The blend value is the index, so the table must keep the order of the library's blend enum.
// Values outside it give null.
const char *BlendModeName(int blend)
{
    return blend >= 0 && blend < (int)(sizeof(blendNames) / sizeof(blendNames[0])) ? blendNames[blend] : nullptr;
}

// Read a letter at a time: the racers ask it of every material every frame.
static int NameBegins(const RwTexture *texture, const char *prefix)
{
    if (!texture)
        return 0;
    // A name shorter than the prefix fails at its terminator, so the loop does not read past it.
    // The comparison is case-sensitive.
    const char *name = RwTextureGetName(texture);
    for (; *prefix; prefix++, name++)
        if (*name != *prefix)
            return 0;
    return 1;
}

// ---- environment maps ----

struct EnvMapStep {
    EnvMapParams *params;
    RwFrame *frame;
};

static RpMaterial *EnableEnvMapMaterial(RpMaterial *material, void *data)
{
    EnvMapStep *step = (EnvMapStep *)data;
    if (NameBegins(material->texture, "steel"))
        step->params->coefficient = 0.9f;
    if (material->texture && !NameBegins(material->texture, "handl")) {
        // the racers set their maps up every frame: a material that holds
        // this map already takes only the coefficient
        if (RpMatFXMaterialHoldsEnvMap(material, step->params->texture, step->frame, TRUE)) {
            RpMatFXMaterialSetEnvMapCoefficient(material, step->params->coefficient);
            return material;
        }
        // The effect is set first because it gives the material the environment map data that the
        // set-up then fills in.
        RpMatFXMaterialSetEffects(material, rpMATFXEFFECTENVMAP);
        RpMatFXMaterialSetupEnvMap(material, step->params->texture, step->frame, TRUE, step->params->coefficient);
    } else {
        // Materials without a texture, or with one named "handl...", lose whatever effect they
        // had.
        RpMatFXMaterialSetEffects(material, rpMATFXEFFECTNULL);
    }
    return material;
}

RpAtomic *AtomicEnableEnvMap(RpAtomic *atomic, EnvMapParams *params)
{
    if (!atomic)
        return nullptr;
    // Selector 1 takes ReflectionFrame, other values the first view's camera frame. Without that
    // camera the frame stays null.
    EnvMapStep step = {params, nullptr};
    if (params->frameSelector == 1)
        step.frame = ReflectionFrame;
    else if (Views[0].camera)
        step.frame = RwCameraGetFrame(Views[0].camera);
    // Material effects are drawn only on an atomic that has effects enabled, so setting the
    // materials alone would show nothing.
    RpMatFXAtomicEnableEffects(atomic);
    RpGeometryForAllMaterials(atomic->geometry, EnableEnvMapMaterial, &step);
    return atomic;
}

static RpAtomic *EnableEnvMapAtomic(RpAtomic *atomic, void *params)
{
    AtomicEnableEnvMap(atomic, (EnvMapParams *)params);
    return atomic;
}

RpClump *ClumpEnableEnvMap(RpClump *clump, EnvMapParams *params)
{
    return clump ? RpClumpForAllAtomics(clump, EnableEnvMapAtomic, params) : nullptr;
}

static RpMaterial *DisableEffects(RpMaterial *material, void *)
{
    RpMatFXMaterialSetEffects(material, rpMATFXEFFECTNULL);
    return material;
}

RpAtomic *AtomicDisableEnvMap(RpAtomic *atomic, void *)
{
    // An atomic whose effects were never enabled is skipped. Only the materials are reset; the
    // atomic itself keeps its effects enabled.
    if (atomic && RpMatFXAtomicQueryEffects(atomic))
        RpGeometryForAllMaterials(atomic->geometry, DisableEffects, nullptr);
    return atomic;
}

static RpMaterial *SetCoefficient(RpMaterial *material, void *coefficient)
{
    // A material without an effect has no map whose coefficient could be set.
    if (RpMatFXMaterialGetEffects(material) != rpMATFXEFFECTNULL)
        RpMatFXMaterialSetEnvMapCoefficient(material, *(float *)coefficient);
    return material;
}

RpAtomic *AtomicSetEnvMapCoefficient(RpAtomic *atomic, float coefficient)
{
    if (atomic)
        RpGeometryForAllMaterials(atomic->geometry, SetCoefficient, &coefficient);
    return atomic;
}

void ApplyRefMap(RpClump *clump, float coefficient)
{
    RwTexture *texture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap");
    if (!texture)
        printf("CUP ERROR: no refmap texture in permdic\n");
    // Selector 1 ties the map to ReflectionFrame instead of the first view's camera.
    EnvMapParams params = {coefficient, texture, 1};
    ClumpEnableEnvMap(clump, &params);
}

// ---- materials and textures ----

struct PresetStep {
    RwTexture *texture;
    RwRGBA colour;
};

// Gives the preset texture and colour to each material, textured or not, except those whose
// texture name begins with "steel" or "handl", which keep their own look.
static RpMaterial *PresetMaterial(RpMaterial *material, void *data)
{
    PresetStep *step = (PresetStep *)data;
    if (!material->texture) {
        RpMaterialSetTexture(material, step->texture);
        material->color = step->colour;
    } else if (!NameBegins(material->texture, "steel") && !NameBegins(material->texture, "handl")) {
        material->color = step->colour;
        RpMaterialSetTexture(material, step->texture);
    }
    return material;
}

static RpAtomic *PresetAtomic(RpAtomic *atomic, void *data)
{
    if (atomic)
        RpGeometryForAllMaterials(atomic->geometry, PresetMaterial, data);
    return atomic;
}

RpClump *SetClumpColourPreset(RpClump *clump, RwTexture *texture, int preset)
{
    // The dark preset scales a modulated texture to 48/255, about a fifth of its brightness; any
    // other preset uses white, which leaves it unchanged.
    PresetStep step = {texture, preset == COLOURPRESET_DARK ? RwRGBA{48, 48, 48, 255} : RwRGBA{255, 255, 255, 255}};
    return clump ? RpClumpForAllAtomics(clump, PresetAtomic, &step) : nullptr;
}

RpMaterial *MaterialSetColourCallback(RpMaterial *material, void *colour)
{
    material->color = *(RwRGBA *)colour;
    return material;
}

static RpAtomic *ColourAtomic(RpAtomic *atomic, void *colour)
{
    if (atomic->geometry) {
        // Without this flag the material colour is not multiplied in and the new colour would not
        // show.
        atomic->geometry->flags |= rpGEOMETRYMODULATEMATERIALCOLOR;
        RpGeometryForAllMaterials(atomic->geometry, MaterialSetColourCallback, colour);
    }
    return atomic;
}

RpClump *ClumpSetMaterialColour(RpClump *clump, void *, RwRGBA *colour)
{
    return clump ? RpClumpForAllAtomics(clump, ColourAtomic, colour) : nullptr;
}

static RpMaterial *TextureMaterial(RpMaterial *material, void *texture)
{
    return RpMaterialSetTexture(material, (RwTexture *)texture);
}

static RpAtomic *TextureAtomic(RpAtomic *atomic, void *texture)
{
    RpGeometryForAllMaterials(atomic->geometry, TextureMaterial, texture);
    return atomic;
}

RpClump *ClumpSetTexture(RpClump *clump, RwTexture *texture)
{
    return clump ? RpClumpForAllAtomics(clump, TextureAtomic, texture) : nullptr;
}

RpGeometry *GeometrySetPrelitColour(RpGeometry *geometry, RwRGBA *colour)
{
    // The lock announces which data changes, so that the unlock makes the renderer rebuild its
    // copy. A geometry without prelit colours gets only the flag.
    RpGeometryLock(geometry, rpGEOMETRYLOCKPRELIGHT);
    RpGeometrySetFlags(geometry, RpGeometryGetFlags(geometry) | rpGEOMETRYMODULATEMATERIALCOLOR);
    for (RwInt32 i = 0; geometry->preLitLum && i < geometry->numVertices; i++)
        geometry->preLitLum[i] = *colour;
    RpGeometryUnlock(geometry);
    return geometry;
}

RpGeometry *AtomicSetPrelitColour(RpAtomic *atomic, RwRGBA *colour)
{
    RpGeometry *geometry = atomic->geometry;
    // A geometry without prelit colours is returned unchanged after the message, and an atomic
    // without geometry gives null.
    if (!geometry || !(RpGeometryGetFlags(geometry) & rpGEOMETRYPRELIT)) {
        DebugPrintf("ERROR: Atomic has no rpGEOMETRYPRELIT flag\n");
        return geometry;
    }
    return GeometrySetPrelitColour(geometry, colour);
}

RwTexture *TextureDestroyFully(RwTexture *texture, void *)
{
    // The count is read once before the loop because the last destroy frees the texture, and its
    // refCount can no longer be read then.
    RwInt32 references = texture->refCount;
    for (RwInt32 i = 0; i < references; i++)
        RwTextureDestroy(texture);
    return texture;   // only a token that the walk goes on
}

// The pointer returned on success only signals that it worked; the clump is gone and must not be
// used.
RpClump *ClumpDestroyChecked(RpClump *clump)
{
    if (!RpClumpDestroy(clump)) {
        DebugPrintf("\n@@ CLUMP DESTROY ERROR : could not destroy clump at address %p @@\n", (void *)clump);
        return nullptr;
    }
    return clump;
}

// ---- accessors ----

void *GetFirstObjectCallback(void *object, void *out)
{
    *(void **)out = object;
    // Null ends the walk, so the first object is the one kept.
    return nullptr;
}

static RpAtomic *FirstAtomic(RpAtomic *atomic, void *out) { return (RpAtomic *)GetFirstObjectCallback(atomic, out); }

RpAtomic *ClumpGetFirstAtomic(RpClump *clump)
{
    RpAtomic *first = nullptr;
    if (clump)
        RpClumpForAllAtomics(clump, FirstAtomic, &first);
    return first;
}

RpGeometry *ClumpGetFirstGeometry(RpClump *clump)
{
    RpAtomic *atomic = ClumpGetFirstAtomic(clump);
    return atomic ? atomic->geometry : nullptr;
}

RpMaterial *ClumpGetFirstMaterial(RpClump *clump)
{
    RpGeometry *geometry = ClumpGetFirstGeometry(clump);
    return geometry && geometry->matList.numMaterials ? geometry->matList.materials[0] : nullptr;
}

// ---- texture passes ----

enum { PASS_KEYBLACK, PASS_KEYBLACKGREY, PASS_KEYBLACKDIM, PASS_TINT, PASS_TINTKEEPALPHA };

// Bits of each channel in the 16-bit layouts.
struct Layout16 {
    RwInt32 format;
    // Zero alpha bits mark a layout without alpha; its pixels come out of Pass16 fully opaque.
    RwInt32 alpha, red, green, blue;
};
static const Layout16 layouts16[] = {
    {rwRASTERFORMAT4444, 4, 4, 4, 4},
    {rwRASTERFORMAT1555, 1, 5, 5, 5},
    {rwRASTERFORMAT565, 0, 5, 6, 5},
    {rwRASTERFORMAT555, 0, 5, 5, 5},
};

static const Layout16 *FindLayout16(RwInt32 format)
{
    for (const Layout16 &l : layouts16)
        if (l.format == (format & rwRASTERFORMATPIXELFORMATMASK))
            return &l;
    return &layouts16[0];   // a 16-bit raster of no known layout is taken as 4444
}

// Keeps the top bits: 200 in 5 bits is 25.
static RwInt32 Quantise(RwUInt8 c, RwInt32 bits) { return bits ? c >> (8 - bits) : 0; }
static RwUInt8 Expand(RwInt32 q, RwInt32 bits)
{
    // Spreads the value over 0..255 with rounding, so 25 in 5 bits gives 206 and the largest value
    // gives 255. Bits must be at least 1, or this divides by zero.
    RwInt32 max = (1 << bits) - 1;
    return (RwUInt8)((q * 255 + max / 2) / max);
}

// One pixel (RGBA bytes) in a 16-bit layout's own bits.
static void Pass16(RwUInt8 *p, const Layout16 *l, int pass, const uint8_t *rgb)
{
    RwInt32 maxA = (1 << l->alpha) - 1;
    RwInt32 a = Quantise(p[3], l->alpha), r = Quantise(p[0], l->red), g = Quantise(p[1], l->green),
            b = Quantise(p[2], l->blue);
    // Black is judged after quantising, so with 4 bits a channel value of 12 already counts as
    // zero.
    RwBool colourZero = !r && !g && !b, pixelZero = colourZero && !a;
    switch (pass) {
    case PASS_KEYBLACK:
    case PASS_KEYBLACKGREY:
        if (colourZero)
            a = 0;
        else
            a = maxA;
        break;
    // Sets the top two alpha bits and keeps the lower ones: in 4 bits the mask is 12, so 5 becomes
    // 13. With a single alpha bit the pixel becomes opaque.
    case PASS_KEYBLACKDIM:
        if (colourZero)
            a = 0;
        else
            a |= maxA & ~(maxA >> 2);
        break;
    case PASS_TINT:
    case PASS_TINTKEEPALPHA:
        // Pixels with neither colour nor alpha stay as they are, so empty areas take no tint.
        if (pixelZero)
            return;
        r = rgb[0] >> (8 - l->red), g = rgb[1] >> (8 - l->green), b = rgb[2] >> (8 - l->blue);
        // Doubles alpha up to the layout's limit: in 4 bits 5 becomes 10 and 9 becomes 15.
        if (pass == PASS_TINTKEEPALPHA)
            a = 2 * a > maxA ? maxA : 2 * a;
        break;
    }
    p[0] = Expand(r, l->red), p[1] = Expand(g, l->green), p[2] = Expand(b, l->blue);
    p[3] = l->alpha ? Expand(a, l->alpha) : 255;
}

// Works on full bytes, and unlike Pass16 the tints take alpha from the green channel. With green
// at 100 the plain tint gives alpha 100 and the other 200; from 128 up the latter gives 255.
static void Pass32(RwUInt8 *p, int pass, const uint8_t *rgb)
{
    RwBool black = !p[0] && !p[1] && !p[2];
    switch (pass) {
    case PASS_KEYBLACK: p[3] = black ? 0 : 255; break;
    case PASS_KEYBLACKGREY: p[3] = black ? 0 : (p[0] == 2 && p[1] == 2 && p[2] == 2) ? 64 : 255; break;
    case PASS_KEYBLACKDIM: p[3] = black ? 0 : 190; break;
    case PASS_TINT:
    case PASS_TINTKEEPALPHA:
        // Alpha must be taken from green before the next line overwrites it with the tint.
        p[3] = pass == PASS_TINT ? p[1] : (p[1] > 127 ? 255 : (RwUInt8)(2 * p[1]));
        p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
        break;
    }
}

// Returns 0 when there is no texture, raster or lock. Depths other than 16 and 24 or more are left
// unchanged and still return 1.
static int TexturePass(RwTexture *texture, int pass, const uint8_t *rgb)
{
    RwRaster *raster = texture ? RwTextureGetRaster(texture) : nullptr;
    RwUInt8 *pixels = raster ? RwRasterLock(raster, 0, rwRASTERLOCKWRITE | rwRASTERLOCKREAD) : nullptr;
    if (!pixels)
        return 0;
    RwInt32 depth = RwRasterGetDepth(raster);
    if (depth == 16 || depth >= 24) {
        const Layout16 *layout = depth == 16 ? FindLayout16(RwRasterGetFormat(raster)) : nullptr;
        for (RwInt32 y = 0; y < raster->height; y++) {
            // Rows are reached by stride, which may be wider than the pixels. Each pixel takes 4
            // bytes here even when the raster's depth is 16.
            RwUInt8 *row = pixels + (size_t)y * (size_t)raster->stride;
            for (RwInt32 x = 0; x < raster->width; x++) {
                if (layout)
                    Pass16(row + 4 * x, layout, pass, rgb);
                else
                    Pass32(row + 4 * x, pass, rgb);
            }
        }
        KitRasterDropNative(raster);   // the stored level no longer matches
    }
    RwRasterUnlock(raster);
    return 1;
}

// The key passes hand over a null rgb because only the tint passes read it.
int TextureKeyBlack(RwTexture *texture) { return TexturePass(texture, PASS_KEYBLACK, nullptr); }
int TextureKeyBlackGrey(RwTexture *texture) { return TexturePass(texture, PASS_KEYBLACKGREY, nullptr); }
int TextureKeyBlackDim(RwTexture *texture) { return TexturePass(texture, PASS_KEYBLACKDIM, nullptr); }
int TextureTintRgb(RwTexture *texture, const uint8_t *rgb) { return TexturePass(texture, PASS_TINT, rgb); }
int TextureTintKeepAlpha(RwTexture *texture, const uint8_t *rgb) { return TexturePass(texture, PASS_TINTKEEPALPHA, rgb); }

int TexturePaletteTint(RwTexture *texture, const uint8_t *rgb)
{
    RwRaster *raster = RwTextureGetRaster(texture);
    RwInt32 depth = RwRasterGetDepth(raster);
    // counted wide: a 32-bit raster would have 2^32 colours
    unsigned long long colours = depth >= 0 && depth < 64 ? 1ull << depth : 0;
    // Only 4-bit and 8-bit rasters, with 16 or 256 colours, have a palette to tint; others end in
    // the error messages.
    RwUInt8 *palette = (colours == 16 || colours == 256) ? RwRasterLockPalette(raster, rwRASTERLOCKWRITE) : nullptr;
    if (!palette) {
        DebugPrintf("ERROR: converting palette for texture %s\n", RwTextureGetName(texture));
        DebugPrintf("bpp = %d\n", (int)depth);
        DebugPrintf("numColors = %llu\n", colours);
        return 0;
    }
    for (unsigned long long i = 0; i < colours; i++) {
        RwUInt8 *entry = palette + 4 * i;
        // The old red value becomes alpha, so it must be copied before the tint replaces it: an
        // entry with red 180 becomes the tint at alpha 180.
        entry[3] = entry[0];
        entry[0] = rgb[0], entry[1] = rgb[1], entry[2] = rgb[2];
    }
    // the CPU pixels follow their palette
    if (raster->paletteIndices && raster->cpuPixels)
        for (size_t i = 0; i < (size_t)raster->width * (size_t)raster->height; i++)
            memcpy(raster->cpuPixels + 4 * i, palette + 4 * raster->paletteIndices[i], 4);
    RwRasterUnlockPalette(raster);
    KitRasterDropNative(raster);
    return 1;
}

// ---- numbers ----

float RandomFloatRange(float low, float high)
{
    // Uses 31 random bits for a value from 0 to just below 1; rounding to float can still reach 1,
    // so high is a possible result.
    float r = (float)((double)(RpRandom() & 0x7FFFFFFFu) / 2147483648.0);
    return low + (high - low) * r;
}

int RandomIntRange(int low, int high)
{
    if (high < low)
        return low;   // an empty range: no draw can fit it
    // Both ends are included: for 3..7 the span is 5, and a draw of 13 gives 3 + 3 = 6. Unsigned
    // arithmetic avoids overflow, and the full int range wraps the span to 0, which must not be
    // used as a divisor.
    uint32_t span = (uint32_t)high - (uint32_t)low + 1u;
    uint32_t r = RpRandom() & 0x7FFFFFFFu;
    return (int)((uint32_t)low + (span ? r % span : r));
}

// t is not clamped, so values outside 0..1 go beyond a or b. out may be a or b, as each component
// is read before it is written.
RwV3d *VectorLerp(RwV3d *out, const RwV3d *a, const RwV3d *b, float t)
{
    out->x = a->x + (b->x - a->x) * t;
    out->y = a->y + (b->y - a->y) * t;
    out->z = a->z + (b->z - a->z) * t;
    return out;
}

// Works in 16.16 fixed point on channels of 0..1. Hue comes out as a fraction of the colour
// circle, with 0x10000 units for each sixth.
void RgbToHsv(const float *rgb, float *hsv)
{
    int32_t r = (int32_t)(rgb[0] * 65536.0f), g = (int32_t)(rgb[1] * 65536.0f), b = (int32_t)(rgb[2] * 65536.0f);
    int32_t max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int32_t min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    int32_t d = max - min;
    // A spread under about 0.05 counts as grey: hue is -1 to mark it as undefined and saturation
    // is 0. This also keeps the divisors below above zero.
    if (d < 3276) {
        hsv[0] = -1.0f;
        hsv[1] = 0.0f;
    } else {
        int32_t e = (d + 128) >> 8;
        int32_t s = (d * 256) / ((max + 128) >> 8);
        int32_t h;
        // For orange (1, 0.5, 0) d is 65536 and e is 256, so h is 32768 and the hue about 0.083,
        // or 30 degrees. Green starts two sixths round the circle and blue four.
        if (r == max)
            h = ((g - b) * 256) / e;
        else if (g == max)
            h = ((b - r) * 256) / e + 0x20000;
        else
            h = ((r - g) * 256) / e + 0x40000;
        // A red maximum with more blue than green gives a negative angle, which is moved to the
        // upper end of the circle.
        if (h < 0)
            h += 0x60000;
        else if (h > 0x5FFFF)
            h -= 0x60000;
        hsv[0] = (float)h * 2.5431702e-6f;
        hsv[1] = (float)s * 1.5259022e-5f;
    }
    hsv[2] = (float)max * 1.5259022e-5f;
}

// ---- drawing ----

void Draw2DLine(float x1, float y1, float x2, float y2)
{
    // The line is a filled rectangle one pixel thick. When x1 and x2 differ it is horizontal at y1
    // and y2 is ignored, so only level and upright lines can be drawn.
    float right = x1 != x2 ? x2 : x1 + 1.0f;
    float bottom = x1 != x2 ? y1 + 1.0f : y2;
    RwIm2DVertex v[4];
    const float corners[4][2] = {{x1, y1}, {right, y1}, {x1, bottom}, {right, bottom}};
    for (int i = 0; i < 4; i++)
        v[i] = {corners[i][0], corners[i][1], 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    RwImVertexIndex indices[6] = {0, 1, 3, 0, 2, 3};
    // The two triangles wind in opposite directions, so culling would drop one of them.
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLNONE);
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, nullptr);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEFLAT);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
    // Depth testing, depth writing and smooth shading are set for later drawing. Culling stays
    // off, the texture empty and vertex alpha on, so later code must set those itself.
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)(intptr_t)rwSHADEMODEGOURAUD);
}

// Draws a border one pixel inside the screen edge and a centre cross 60 wide and 80 high: at 800 x
// 600 it spans x 370..430 and y 260..340.
void DrawScreenFrame(void)
{
    float w = (float)ScreenWidth, h = (float)ScreenHeight;
    Draw2DLine(1, 1, w - 1, 1);
    Draw2DLine(1, h - 1, w - 1, h - 1);
    Draw2DLine(1, 1, 1, h - 1);
    Draw2DLine(w - 1, 1, w - 1, h - 1);
    Draw2DLine(w / 2 - 30, h / 2, w / 2 + 30, h / 2);
    Draw2DLine(w / 2, h / 2 - 40, w / 2, h / 2 + 40);
}

// ---- the ground probe ----

// Keeps the distance of the first triangle the query reports and stops it.
static RpCollisionTriangle *FirstGroundCallback(RpIntersection *, RpWorldSector *, RpCollisionTriangle *, RwReal distance,
                                                void *data)
{
    *(float *)data = distance;
    return nullptr;
}

float FindGroundBelow(RpWorld *world, const RwV3d *point)
{
    if (!world || !point)
        return -1.0f;
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = *point;
    // The probe reaches one unit straight down, so the distance along it is also the drop in world
    // units.
    line.t.line.end = {point->x, point->y - 1.0f, point->z};
    float result = -1.0f;
    RpCollisionWorldForAllIntersections(world, &line, FirstGroundCallback, &result);
    // Ground outside the segment counts as none, so -1 is the one value for no ground.
    return result >= 0.0f && result <= 1.0f ? result : -1.0f;
}

// ---- gamma ----

int GammaRampCompute(float gamma, float brightness, uint16_t ramp[256])
{
    // Written as a negated test so that a NaN gamma is refused along with zero and negative ones.
    if (!(gamma > 0.0f) || !isfinite(gamma) || !isfinite(brightness))
        return 0;
    for (int i = 0; i < 256; i++) {
        // With gamma 2 and brightness 1, entry 64 is the root of 64/255 times 65535, or 32831. The
        // value is clamped before the cast, since converting one out of range is undefined.
        double v = pow(i / 255.0, 1.0 / gamma) * brightness * 65535.0;
        ramp[i] = v <= 0.0 ? 0 : v >= 65535.0 ? 65535 : (uint16_t)v;
    }
    return 1;
}

int SetGamma(float gamma, float brightness)
{
    uint16_t ramp[256];
    if (!GammaRampCompute(gamma, brightness, ramp)) {
        DebugPrintf("SetGamma: gamma %f refused\n", gamma);
        return 0;
    }
    // The three channels share one ramp, and the result is the platform's own answer.
    return PlatWindowSetGammaRamp(ramp, ramp, ramp);
}
