// rendertools.cpp -- texture passes (not applied yet) and random ranges.
#include "rendertools.h"

#include "kit.h"

// Makes random numbers within a range from the low 31 bits of RpRandom; the texture passes do
// nothing.
void TextureKeyBlack(RwTexture *, int, int, int) {}
void TextureKeyBlackDim(RwTexture *, int, int, int) {}
void TextureKeyBlackGrey(RwTexture *) {}

float RandomFloatRange(float low, float high)
{
    float r = (float)((double)(RpRandom() & 0x7FFFFFFFu) / 2147483648.0);
    return low + (high - low) * r;
}

int RandomIntRange(int low, int high)
{
    uint32_t span = (uint32_t)high - (uint32_t)low + 1u;
    uint32_t r = RpRandom() & 0x7FFFFFFFu;
    // A span of the whole 32-bit range wraps to 0, and r % 0 must not be reached.
    return (int)((uint32_t)low + (span ? r % span : r));
}
