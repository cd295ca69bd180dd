// rendertools.h -- helpers over the kit that every part of the game uses:
// blend names, environment maps and material effects on atomics and clumps,
// material colours and textures, prelit colours, first-object accessors,
// pixel passes over texture rasters, random ranges, RGB to HSV, the ground
// probe straight down, the display's gamma, and a screen line and frame for
// checking layouts. They keep no state of their own.
#ifndef RENDERTOOLS_H
#define RENDERTOOLS_H

#include <stdint.h>

struct RwTexture;
struct RwV3d;
struct RwRGBA;
struct RpAtomic;
struct RpClump;
struct RpGeometry;
struct RpMaterial;
struct RpWorld;

// The program's name of a blend code 0..11 ("rwBLENDNABLEND" ...), or null.
const char *BlendModeName(int blend);

// Colour presets of SetClumpColourPreset.
enum { COLOURPRESET_DARK = 0, COLOURPRESET_WHITE = 1 };

struct EnvMapParams {
    float coefficient;       // reflection strength; "steel" textures raise it to 0.9 for the rest of a call
    RwTexture *texture;      // the environment texture
    int32_t frameSelector;   // 1: the reflection frame; else the first view's camera frame
};

// Environment maps and material effects.
RpAtomic *AtomicEnableEnvMap(RpAtomic *atomic, EnvMapParams *params);
RpClump *ClumpEnableEnvMap(RpClump *clump, EnvMapParams *params);
RpAtomic *AtomicDisableEnvMap(RpAtomic *atomic, void *unused);
RpAtomic *AtomicSetEnvMapCoefficient(RpAtomic *atomic, float coefficient);
// The "refmap" texture of the permanent dictionary on every atomic of the clump.
void ApplyRefMap(RpClump *clump, float coefficient);

// Materials and textures.
RpClump *SetClumpColourPreset(RpClump *clump, RwTexture *texture, int preset);
RpClump *ClumpSetMaterialColour(RpClump *clump, void *unused, RwRGBA *colour);
RpMaterial *MaterialSetColourCallback(RpMaterial *material, void *colour);
RpClump *ClumpSetTexture(RpClump *clump, RwTexture *texture);
RpGeometry *GeometrySetPrelitColour(RpGeometry *geometry, RwRGBA *colour);
RpGeometry *AtomicSetPrelitColour(RpAtomic *atomic, RwRGBA *colour);
// Destroys the texture whatever references others hold (for RwTexDictionaryForAllTextures).
RwTexture *TextureDestroyFully(RwTexture *texture, void *unused);
RpClump *ClumpDestroyChecked(RpClump *clump);

// Accessors; each gives null for a null clump or when there is nothing to find.
RpAtomic *ClumpGetFirstAtomic(RpClump *clump);
RpGeometry *ClumpGetFirstGeometry(RpClump *clump);
RpMaterial *ClumpGetFirstMaterial(RpClump *clump);
// Stores the object through out (a void **) and stops the iteration.
void *GetFirstObjectCallback(void *object, void *out);

// Texture passes over level 0 of the texture's raster, per its stored pixel
// format: 32- and 24-bit rasters by bytes, 16-bit rasters on the bits of
// their own layout (4444, 1555, 565, 555), 8-bit rasters untouched. Return 1,
// or 0 when the raster cannot be locked.
int TextureKeyBlack(RwTexture *texture);
int TextureKeyBlackGrey(RwTexture *texture);
int TextureKeyBlackDim(RwTexture *texture);
int TextureTintRgb(RwTexture *texture, const uint8_t *rgb);
int TextureTintKeepAlpha(RwTexture *texture, const uint8_t *rgb);
// Alpha from the old red, colour from rgb, for each entry of a 16- or
// 256-colour palette; 1, or 0 (reported) for other depths.
int TexturePaletteTint(RwTexture *texture, const uint8_t *rgb);

// Uniform in low..high from the kit's random numbers (high itself on the largest draws).
float RandomFloatRange(float low, float high);
// Uniform in low..high inclusive; an empty range (high below low) gives low.
int RandomIntRange(int low, int high);
RwV3d *VectorLerp(RwV3d *out, const RwV3d *a, const RwV3d *b, float t);
// Hue, saturation, value in 0..1 (hue -1 for grey) of an RGB colour of reals.
void RgbToHsv(const float *rgb, float *hsv);

// The fraction 0..1 along a one-unit line straight down from the point at which
// the first collision triangle of the world lies, or -1 (also without a world).
float FindGroundBelow(RpWorld *world, const RwV3d *point);

// The display's gamma ramp: 1 when it was set, 0 when gamma is 0 or less or
// the display has no gamma ramp.
int SetGamma(float gamma, float brightness);
// The ramp SetGamma sets: 256 values 0..65535. 1, or 0 for a gamma of 0 or less.
int GammaRampCompute(float gamma, float brightness, uint16_t ramp[256]);

// A one-pixel band in white from (x1, y1): horizontal to x2 unless x1 == x2, then vertical to y2.
void Draw2DLine(float x1, float y1, float x2, float y2);
// The screen's edge and a centre cross.
void DrawScreenFrame(void);

#endif
