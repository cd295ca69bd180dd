// The 37 effect types: their starting look and their values after k frames,
// their lifetimes in drawn frames, and the special motions (bob, bounce, swirl).
#include "effects_fixture.h"

#include "effects/effecttypes.h"

#include <math.h>

namespace {

// Lies outside both the byte range and the cell numbers, so it cannot be mistaken for an expected
// value.
const int SKIP = -1000;
// NaN is unequal even to itself, so it has to be recognised with isnan and not with a comparison.
const float NONE = NAN;

// Cells of the effects texture as the types use them: u left..right, v top..bottom.
enum { A, B, C, D, E, F, G, STRIP0, STRIP3, STRIP9, NO_CELL = SKIP };
// Indexed by the enum above, so the rows must stay in its order. The strip has eight frames to a
// row: frame 3 starts at u = 3 x 0.125 = 0.375, and frame 9 is the second one of the next row, at
// u = 0.125.
const float cellRects[][4] = {
    {0.0f, 0.25f, 0.0f, 0.125f},        {0.25f, 0.5f, 0.0f, 0.125f},        {0.25f, 0.5f, 0.125f, 0.25f},
    {0.75f, 1.0f, 0.0f, 0.125f},        {0.5078f, 0.992f, 0.2539f, 0.496f}, {0.0078f, 0.492f, 0.2539f, 0.496f},
    {0.0f, 0.5f, 0.25f, 0.5f},          {0.0f, 0.125f, 0.875f, 0.9375f},    {0.375f, 0.5f, 0.875f, 0.9375f},
    {0.125f, 0.25f, 0.9375f, 1.0f},
};

// The colour 10, 20, 30, 40 and the rectangle at 0.5, 0.5 match no type's own look in the table
// below. A row that expects 10, 20, 30, 40 therefore shows that the type keeps the template's
// colour.
EffectInstance MakeTemplate(RwV3d velocity, RwV3d drift, int alphaStep, int variant)
{
    EffectInstance t;
    memset(&t, 0, sizeof(t));
    t.velocity = velocity;
    t.drift = drift;
    t.alphaStep = alphaStep;
    t.variant = variant;
    t.red = 10;
    t.green = 20;
    t.blue = 30;
    t.alpha = 40;
    t.uLeft = 0.5f;
    t.uRight = 0.75f;
    t.vTop = 0.5f;
    t.vBottom = 0.625f;
    return t;
}

// One unit up per frame makes the slowing of a type visible in its height. Id 4 reaches 1 + 0.75 +
// 0.5625 = 2.3125 in three updates, so it keeps three quarters of its speed each frame; id 29
// reaches 1 + 0.95 = 1.95 in two.
const EffectInstance upward = MakeTemplate({0, 1, 0}, {0, 0, 0}, 0, 0);
const EffectInstance lookOnly = MakeTemplate({0, 0, 0}, {0, 0, 0}, 0, 0);
// Id 14 reads the velocity as settings, not as motion: y is the size and z the base alpha, and the
// height stays 0. An alphaStep of 0 keeps the size fixed in the rows below; with 1 the size
// changes too.
const EffectInstance torchMode0 = MakeTemplate({0, 0.5f, 100}, {0, 0, 0}, 0, 0);
const EffectInstance torchMode1 = MakeTemplate({0, 0.5f, 100}, {0, 0, 0}, 1, 0);
const EffectInstance densePlume = MakeTemplate({0, 0, 0}, {0, 0, 0}, 1, 0);
// Id 18 takes drift.y as the height it moves around: after one update it stands at 2.05 instead of
// 0.05.
const EffectInstance baseHeight2 = MakeTemplate({0, 0, 0}, {0, 2, 0}, 0, 0);
// For id 23 the alphaStep is the lifetime in frames and the variant is ten times the size, so this
// one lives 20 frames and starts at 0.4.
const EffectInstance spark = MakeTemplate({0, 0.05f, 0}, {0, 0, 0}, 20, 4);
const EffectInstance sparkNoLife = MakeTemplate({0, 0.05f, 0}, {0, 0, 0}, 0, 4);
const EffectInstance greenShot = MakeTemplate({0, 0, 0}, {0, 0, 0}, 0, 1);
// For ids 22 and 33 the alphaStep is a number of frames already gone. Id 22 has 64 - 40 = 24
// frames left. With a head start of 10, id 33 has 54 left and starts at alpha 136 - 2 x 10 = 116.
const EffectInstance headStart40 = MakeTemplate({0, 0, 0}, {0, 0, 0}, 40, 0);
const EffectInstance headStart10 = MakeTemplate({0, 0, 0}, {0, 0, 0}, 10, 0);
// Id 25 picks its colour by alphaStep: red without a template, green for 2, white for 3. Both
// templates also lengthen its life from 31 to 127 frames.
const EffectInstance markerGreen = MakeTemplate({0, 0, 0}, {0, 0, 0}, 2, 0);
const EffectInstance markerWhite = MakeTemplate({0, 0, 0}, {0, 0, 0}, 3, 2);
// The start alpha is 200 and the variant is added from the second frame on: after 4 updates 200 -
// 3 x 10 = 170, after 10 updates 200 - 9 x 10 = 110.
const EffectInstance dustStrip = MakeTemplate({0, 0.1f, 0}, {0, 0, 0}, 200, -10);

// One row drives two runs of the same effect: the first compares the starting values and those
// after k updates, the second counts the lifetime. Values that depend on random numbers or are not
// of interest are marked SKIP or NONE.
struct TypeRow {
    int id;
    const EffectInstance *tmpl;
    float size;                 // the size argument
    int startRed, startGreen, startBlue, startAlpha;
    int startCell;
    float startSize, startY;
    // Compared exactly in every row; unlike the colours it has no skip value.
    int startAlphaStep;
    float startGrowth;
    // Must not exceed the lifetime, because the effect has to be active after k updates. The first
    // update runs at age 0, so the k-th runs at age k - 1: id 10 after 10 updates has alpha 90 - 2
    // x 9 = 72.
    int k;                      // frames updated
    // The byte values are whole numbers after the type's own arithmetic. Id 7 with size 0.1 has
    // the divisor 8 x 0.1 + 0.8 = 1.6, and 48 / 1.6 = 30.
    int red, green, blue, alpha;
    int cell;
    // Height adds up frame by frame. For id 23 the speed starts at 0.05 and loses 0.01 per update,
    // so the eleven steps from 0.05 down to -0.05 cancel out and the spark is back at 0.
    float sizeAfter, yAfter;
    int lifetime;               // drawn frames; -1 never ends
};

// The starting look and the values after k updates, worked out from the type
// descriptions (position starts at the origin).
const TypeRow typeRows[] = {
    // id 1: the size follows 0.6 + sine of age / 64 of a turn from the first frame
    {1, nullptr, 3.0f, 255, 100, 100, 64, A, 3.0f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 64, A, 0.6f, 0.0f, 31},
    {1, nullptr, 3.0f, 255, 100, 100, 64, A, 3.0f, 0.0f, 0, NONE, 5, SKIP, SKIP, SKIP, 64, A, 0.982683f, 0.0f, 31},
    {2, nullptr, 1.0f, 255, 0, 0, 255, A, 1.0f, 0.0f, 0, NONE, 1, 255, 0, 8, 247, A, 1.0f, 0.0f, 2},
    {3, nullptr, 1.0f, 192, 140, 50, 16, C, 1.0f, 0.1f, -1, 0.1f, 4, SKIP, SKIP, SKIP, 12, C, 1.4f, 0.14f, 16},
    {4, &upward, 1.0f, 128, 92, 50, 72, C, 0.08f, 0.0f, -8, 0.04f, 3, SKIP, SKIP, SKIP, 48, C, 0.2f, 2.3125f, 8},
    // id 5: alpha falls by 4 a frame, size grows by 0.05, 16 frames
    {5, nullptr, 1.0f, 150, 80, 16, 68, C, 1.0f, 0.1f, -4, 0.05f, 16, SKIP, SKIP, SKIP, 4, C, 1.8f, 0.1f, 16},
    {6, nullptr, 1.0f, 64, 48, 0, 64, B, 0.2f, 0.1f, 0, 0.0f, 3, SKIP, SKIP, SKIP, 64, B, 0.2f, NONE, 32},
    // id 7: alpha 48 between blinks, divided by 8 x size + 0.8
    {7, nullptr, 0.1f, SKIP, SKIP, SKIP, SKIP, SKIP, 0.1f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 0, SKIP, 0.1f, NONE, 128},
    {7, nullptr, 0.1f, SKIP, SKIP, SKIP, SKIP, SKIP, 0.1f, 0.0f, 0, NONE, 20, SKIP, SKIP, SKIP, 30, SKIP, 0.1f, NONE, 128},
    {7, nullptr, 0.1f, SKIP, SKIP, SKIP, SKIP, SKIP, 0.1f, 0.0f, 0, NONE, 60, SKIP, SKIP, SKIP, 18, SKIP, 0.1f, NONE, 128},
    // a size of -0.1 zeroes the divisor: the undivided alpha
    {7, nullptr, -0.1f, SKIP, SKIP, SKIP, SKIP, SKIP, -0.1f, 0.0f, 0, NONE, 20, SKIP, SKIP, SKIP, 48, SKIP, -0.1f, NONE, 128},
    {8, &lookOnly, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, -1, 0.08f, 2, 10, 20, 30, 38, SKIP, 1.16f, NONE, 32},
    {9, nullptr, 1.0f, 224, 224, 255, SKIP, C, 1.0f, 0.0f, 0, NONE, 3, 224, 224, 255, 1, C, 1.15f, 0.363281f, 32},
    {9, nullptr, 1.0f, 224, 224, 255, SKIP, C, 1.0f, 0.0f, 0, NONE, 20, 224, 224, 255, 6, C, 1.7f, 1.382813f, 32},
    // id 10: alpha = 90 - 2 x age
    {10, &lookOnly, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 0, NONE, 10, 10, 20, 30, 72, SKIP, 1.0f, 0.0f, 45},
    {11, nullptr, 1.0f, 160, 176, 192, 72, C, 1.0f, 0.1f, -8, 0.08f, 8, SKIP, SKIP, SKIP, 8, C, 1.64f, 0.18f, 8},
    {12, nullptr, 1.0f, 160, 176, 192, 64, D, 1.0f, 0.1f, 0, 0.1f, 3, SKIP, SKIP, SKIP, 64, D, 1.3f, NONE, 32},
    {13, nullptr, 1.0f, 16, 16, 32, 68, C, 1.0f, 0.1f, -4, 0.05f, 4, SKIP, SKIP, SKIP, 52, C, 1.2f, 0.14f, 16},
    // id 14: base alpha 100 and size 0.5 from the template, a 32-frame pulse for good
    {14, &torchMode0, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 100, SKIP, 0.5f, 0.0f, -1},
    {14, &torchMode0, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 0, NONE, 11, SKIP, SKIP, SKIP, 90, SKIP, 0.5f, 0.0f, -1},
    {14, &torchMode0, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 0, NONE, 33, SKIP, SKIP, SKIP, 100, SKIP, 0.5f, 0.0f, -1},
    {14, &torchMode1, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 1, NONE, 21, SKIP, SKIP, SKIP, 89, SKIP, 0.328125f, 0.0f, -1},
    // id 15: thin plume (68, 16 frames) or, with a non-zero alphaStep, dense (255, 31 frames)
    {15, nullptr, 1.0f, 0, 0, 0, 68, C, 1.0f, 0.0f, 0, 0.05f, 16, 0, 0, 0, 4, C, 1.8f, 8.0f, 16},
    {15, &densePlume, 1.0f, 0, 0, 0, 255, C, 1.0f, 0.0f, 1, 0.05f, 31, 0, 0, 0, 7, C, 2.55f, 15.5f, 31},
    {16, nullptr, 1.0f, 128, 92, 50, 91, C, 1.0f, 0.1f, -1, 0.01f, 90, SKIP, SKIP, SKIP, 1, C, 1.9f, 1.9f, 90},
    {17, nullptr, 1.0f, 250, 150, 50, 91, C, 1.0f, 0.0f, -1, 0.01f, 10, SKIP, SKIP, SKIP, 81, C, 1.1f, 0.1f, 90},
    {18, nullptr, 1.0f, 144, 80, 16, 34, C, 0.075f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 33, C, 0.15f, 0.05f, 31},
    {18, nullptr, 1.0f, 144, 80, 16, 34, C, 0.075f, 0.0f, 0, NONE, 17, SKIP, SKIP, SKIP, 17, C, 0.11f, 0.0f, 31},
    {18, &baseHeight2, 1.0f, 144, 80, 16, 34, C, 0.075f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 33, C, 0.15f, 2.05f, 31},
    // id 19: the flash of the first frame, then the settled sparkle, then the fade
    {19, nullptr, 1.0f, SKIP, SKIP, SKIP, SKIP, E, 1.0f, 0.0f, 0, NONE, 1, 192, SKIP, SKIP, 192, E, 0.0f, -0.0024492f, 64},
    {19, nullptr, 1.0f, SKIP, SKIP, SKIP, SKIP, E, 1.0f, 0.0f, 0, NONE, 31, SKIP, SKIP, SKIP, 96, E, 0.25f, NONE, 64},
    {19, nullptr, 1.0f, SKIP, SKIP, SKIP, SKIP, E, 1.0f, 0.0f, 0, NONE, 60, SKIP, SKIP, SKIP, 30, E, 0.078125f, NONE, 64},
    {20, nullptr, 1.0f, 255, 160, 160, 32, E, 1.0f, 0.0f, 0, NONE, 5, 255, 160, 160, 16, E, 0.0625f, NONE, 64},
    {20, &greenShot, 1.0f, 160, 255, 160, 32, F, 1.0f, 0.0f, 0, NONE, 20, 160, 255, 160, 32, F, 0.125f, NONE, 64},
    {21, nullptr, 1.0f, 128, 128, 128, 0, B, 1.0f, 0.0f, 0, NONE, 1, 128, 128, 128, 0, B, 1.0f, 0.0f, 240},
    {21, nullptr, 1.0f, 128, 128, 128, 0, B, 1.0f, 0.0f, 0, NONE, 100, 128, 128, 128, 80, B, 1.0f, 0.0f, 240},
    {21, nullptr, 1.0f, 128, 128, 128, 0, B, 1.0f, 0.0f, 0, NONE, 200, 128, 128, 128, 41, B, 1.0f, 0.0f, 240},
    {22, nullptr, 1.0f, 255, 160, 160, 64, E, 1.0f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 0, E, 0.0f, NONE, 64},
    // a head start of 40 frames: 24 frames left
    {22, &headStart40, 1.0f, 255, 160, 160, 64, E, 1.0f, 0.0f, 40, NONE, 10, SKIP, SKIP, SKIP, 56, E, 0.875f, NONE, 24},
    // id 23: lifetime from alphaStep, size from variant / 10, colour by the share of life gone
    {23, &spark, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 20, NONE, 1, 255, 240, 168, 140, SKIP, 0.4f, 0.05f, 20},
    {23, &spark, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 20, NONE, 11, 255, 91, 49, 70, SKIP, 0.2f, 0.0f, 20},
    // an alphaStep of 0 would divide by zero: one frame
    {23, &sparkNoLife, 1.0f, 10, 20, 30, 40, SKIP, 1.0f, 0.0f, 0, NONE, 1, 255, 240, 168, 140, SKIP, 0.4f, 0.05f, 1},
    // id 24: size 0 in the first frame and 3.33 in the fifth
    {24, nullptr, 1.0f, SKIP, SKIP, SKIP, SKIP, G, 1.0f, 0.0f, 0, NONE, 1, 255, 255, 255, 210, G, 0.0f, NONE, 5},
    {24, nullptr, 1.0f, SKIP, SKIP, SKIP, SKIP, G, 1.0f, 0.0f, 0, NONE, 5, 95, 95, 255, 170, G, 3.333333f, NONE, 5},
    {25, nullptr, 1.0f, 255, 0, 0, 0, G, 1.0f, 0.0f, 0, NONE, 2, 255, 0, 0, 30, G, 1.1f, 0.0f, 31},
    {25, &markerGreen, 1.0f, 0, 255, 0, 0, G, 1.0f, 0.0f, 2, NONE, 2, 0, 255, 0, 30, G, 1.1f, 0.0f, 127},
    {25, &markerWhite, 1.0f, 255, 255, 255, 0, G, 1.0f, 0.0f, 3, NONE, 2, 255, 255, 255, 8, G, 1.08f, 0.0f, 127},
    // id 26: alpha from alphaStep, changed by variant from the second frame; the strip's frames
    {26, &dustStrip, 1.0f, 176, 176, 176, 200, SKIP, 1.0f, 0.0f, 200, NONE, 1, 176, 176, 176, 200, STRIP0, 1.0f, 0.1f, 16},
    {26, &dustStrip, 1.0f, 176, 176, 176, 200, SKIP, 1.0f, 0.0f, 200, NONE, 4, 176, 176, 176, 170, STRIP3, 1.0f, NONE, 16},
    {26, &dustStrip, 1.0f, 176, 176, 176, 200, SKIP, 1.0f, 0.0f, 200, NONE, 10, 176, 176, 176, 110, STRIP9, 1.0f, NONE, 16},
    {27, nullptr, 1.0f, 128, 92, 50, 48, C, 1.0f, 0.1f, -1, 0.25f, 5, SKIP, SKIP, SKIP, 43, C, 2.25f, 0.15f, 48},
    {28, nullptr, 1.0f, 128, 92, 50, 16, C, 1.0f, 0.1f, 0, NONE, 4, SKIP, SKIP, SKIP, 14, C, 1.0f, 0.3f, 20},
    {29, nullptr, 1.0f, 128, 112, 96, 68, C, 0.08f, 0.0f, -4, 0.01f, 4, SKIP, SKIP, SKIP, 52, C, 0.12f, 0.0f, 16},
    {29, &upward, 1.0f, 128, 112, 96, 68, C, 0.08f, 0.0f, -4, 0.01f, 2, SKIP, SKIP, SKIP, 60, C, 0.1f, 1.95f, 16},
    {30, nullptr, 1.0f, 128, 92, 50, 46, C, 1.0f, 0.1f, -1, 0.05f, 45, SKIP, SKIP, SKIP, 1, C, 3.25f, 2.35f, 45},
    {31, nullptr, 1.0f, 128, 112, 80, 65, C, 1.0f, 0.0f, -1, 0.05f, 10, SKIP, SKIP, SKIP, 55, C, 1.5f, 0.2f, 64},
    {31, &upward, 1.0f, 128, 112, 80, 65, C, 1.0f, 0.0f, -1, 0.05f, 2, SKIP, SKIP, SKIP, 63, C, 1.1f, 2.04f, 64},
    {32, nullptr, 1.0f, SKIP, SKIP, SKIP, 66, A, 1.0f, 0.0f, 0, NONE, 4, SKIP, SKIP, SKIP, 64, A, 1.0f, 0.0f, 128},
    {33, nullptr, 1.0f, 128, 112, 80, 136, C, 1.0f, 0.0f, -2, 0.01f, 3, SKIP, SKIP, SKIP, 130, C, 1.03f, NONE, 64},
    {33, &headStart10, 1.0f, 128, 112, 80, 116, C, 1.0f, 0.0f, -2, 0.01f, 3, SKIP, SKIP, SKIP, 110, C, 1.03f, NONE, 54},
    {34, nullptr, 1.0f, 128, 92, 50, 72, C, 0.06f, 0.0f, -8, 0.02f, 8, SKIP, SKIP, SKIP, 8, C, 0.22f, 0.16f, 8},
    {35, nullptr, 1.0f, 128, 112, 80, 160, C, 1.0f, 0.0f, 0, 0.1f, 10, SKIP, SKIP, SKIP, 155, C, 2.0f, 0.2f, 280},
    {36, nullptr, 1.0f, 128, 92, 50, 96, C, 1.0f, 0.0f, 0, 0.05f, 3, SKIP, SKIP, SKIP, 87, C, 1.0f, 0.15f, 32},
    {36, nullptr, 1.0f, 128, 92, 50, 96, C, 1.0f, 0.0f, 0, 0.05f, 10, SKIP, SKIP, SKIP, 66, C, 1.0f, 0.67f, 32},
    {37, nullptr, 1.0f, 25, 85, 10, 55, C, 0.02f, 0.0f, 0, NONE, 1, SKIP, SKIP, SKIP, 54, C, 0.15f, 0.05f, 31},
    {37, nullptr, 1.0f, 25, 85, 10, 55, C, 0.02f, 0.0f, 0, NONE, 30, SKIP, SKIP, SKIP, 30, C, 0.0775f, NONE, 31},
};

// Takes the expected value as an int, because SKIP does not fit in a byte. The cast of the actual
// value makes a failure print a number and not a character.
void ExpectByte(int expected, uint8_t actual, const char *what)
{
    if (expected != SKIP) {
        EXPECT_EQ((int)actual, expected) << what;
    }
}

void ExpectFloat(float expected, float actual, const char *what)
{
    if (!isnan(expected)) {
        // The tolerance covers the rounding of values added up over many frames and of the
        // decimals written in the table.
        EXPECT_NEAR(actual, expected, 2e-4) << what;
    }
}

void ExpectCell(int cell, const EffectInstance *e)
{
    // Must come before the lookup: SKIP as an index would read far outside cellRects.
    if (cell == SKIP)
        return;
    // The tolerance allows for the four-decimal values in cellRects but still tells an inset edge
    // such as 0.5078 from a plain 0.5.
    EXPECT_NEAR(e->uLeft, cellRects[cell][0], 1e-3) << "uLeft";
    EXPECT_NEAR(e->uRight, cellRects[cell][1], 1e-3) << "uRight";
    EXPECT_NEAR(e->vTop, cellRects[cell][2], 1e-3) << "vTop";
    EXPECT_NEAR(e->vBottom, cellRects[cell][3], 1e-3) << "vBottom";
}

using EffectTypesTest = EffectsTest;

TEST_F(EffectTypesTest, StartingValuesAndValuesAfterKFrames)
{
    for (const TypeRow &r : typeRows) {
        SCOPED_TRACE(testing::Message() << "id " << r.id << ", k " << r.k);
        // An empty pool gives slot 511 to the next start, so the pointer taken below stays right
        // for the second run as well.
        ClearPool();
        EffectsTriggerEffect(r.id, At(0, 0, 0), r.size, r.tmpl);
        const EffectInstance *e = &EffectPool[511];
        // If the start failed, the other checks would compare unrelated contents; ASSERT leaves
        // the whole test at this point, not just the row.
        ASSERT_EQ(e->effectId, r.id);
        ExpectByte(r.startRed, e->red, "start red");
        ExpectByte(r.startGreen, e->green, "start green");
        ExpectByte(r.startBlue, e->blue, "start blue");
        ExpectByte(r.startAlpha, e->alpha, "start alpha");
        ExpectCell(r.startCell, e);
        ExpectFloat(r.startSize, e->size, "start size");
        ExpectFloat(r.startY, e->position.y, "start y");
        EXPECT_EQ(e->alphaStep, r.startAlphaStep);
        ExpectFloat(r.startGrowth, e->growth, "start growth");
        for (int k = 0; k < r.k; k++)
            EffectsSetUp();
        // An effect that has ended may still hold its last values in the slot, so they count only
        // while it is active.
        ASSERT_TRUE(e->active);
        ExpectByte(r.red, e->red, "red");
        ExpectByte(r.green, e->green, "green");
        ExpectByte(r.blue, e->blue, "blue");
        ExpectByte(r.alpha, e->alpha, "alpha");
        ExpectCell(r.cell, e);
        ExpectFloat(r.sizeAfter, e->size, "size");
        ExpectFloat(r.yAfter, e->position.y, "y");

        // The lifetime needs a fresh start, since the first run has already used up k frames.
        ClearPool();
        EffectsTriggerEffect(r.id, At(0, 0, 0), r.size, r.tmpl);
        int drawn = 0;
        // The limit lies above the longest finite lifetime in the table, 280 frames for id 35, so
        // reaching 400 stands for an effect that does not end.
        for (; drawn < 400; drawn++) {
            EffectsSetUp();
            // The update that ends the effect leaves nothing to draw. Breaking before the
            // increment keeps that frame out of the count.
            if (!e->active)
                break;
        }
        EXPECT_EQ(drawn, r.lifetime < 0 ? 400 : r.lifetime) << "drawn frames";
    }
}

// The table is indexed by id itself, so entry 0 stays empty. The run with a null template checks
// that each type copes without one; it passes if the updates and the draw get through, with no
// values compared.
TEST_F(EffectTypesTest, EveryIdIsRegisteredAndStartsWithoutATemplate)
{
    for (int id = 1; id <= EFFECT_ID_MAX; id++) {
        SCOPED_TRACE(id);
        EXPECT_NE(EffectTypeTable.trigger[id], nullptr);
        EXPECT_NE(EffectTypeTable.update[id], nullptr);
        ClearPool();
        EffectsTriggerEffect(id, At(0, 0, 10), 1.0f, nullptr);
        // Five updates take the short-lived types past their end while others are still live, so
        // the batch below meets both cases.
        for (int k = 0; k < 5; k++)
            EffectsSetUp();
        // Quads of the previous id would otherwise pile up in the batch.
        ResetSpriteBatch();
        BatchEffectSprites(-1, 1.0f);
    }
    EXPECT_EQ(EffectTypeTable.trigger[0], nullptr);
    EXPECT_EQ(EffectTypeTable.update[0], nullptr);
}

// Seeding twice with the same number lets the test know the draws beforehand: the first becomes
// the sideways drift in x and the second that in z, each divided by 15. There is no drift in y, so
// the height stays at the start offset: 2 + 0.1 = 2.1.
TEST_F(EffectTypesTest, PuffDriftComesFromTheScaledRandoms)
{
    RpRandomSeed(99);
    float r0 = RandomFloatRange(-1, 1), r1 = RandomFloatRange(-1, 1);
    RpRandomSeed(99);
    EffectsTriggerEffect(5, At(1, 2, 3), 1.0f, nullptr);
    const EffectInstance *e = &EffectPool[511];
    EXPECT_FLOAT_EQ(e->drift.x, r0 / 15);
    EXPECT_FLOAT_EQ(e->drift.y, 0.0f);
    EXPECT_FLOAT_EQ(e->drift.z, r1 / 15);
    for (int k = 0; k < 4; k++)
        EffectsSetUp();
    // The drift is added once per update, so four updates move the puff by four times its value.
    EXPECT_NEAR(e->position.x, 1 + 4 * r0 / 15, 1e-5);
    EXPECT_NEAR(e->position.y, 2.1f, 1e-5);
    EXPECT_NEAR(e->position.z, 3 + 4 * r1 / 15, 1e-5);
}

TEST_F(EffectTypesTest, SparklesTrailsAndStarsRiseThenSink)
{
    // the bob is added while the age is up to 31 and taken off after
    const int ids[3] = {19, 20, 22};
    for (int id : ids) {
        SCOPED_TRACE(id);
        ClearPool();
        EffectsTriggerEffect(id, At(0, 0, 0), 1.0f, nullptr);
        EffectInstance *e = &EffectPool[511];
        // Lower than any height expected here, so the first update sets both values.
        float highest = -1.0f;
        int highestAge = -1;
        // Covers the ages 0 to 62: 32 steps up and 31 steps down. The lifetime is 64 frames, so
        // the effect is still live at the end and comes back close to its starting height.
        for (int k = 0; k < 63; k++) {
            EffectsSetUp();
            if (e->position.y > highest) {
                highest = e->position.y;
                // The update has already advanced the age, so one is taken off to get the age at
                // which this step was made.
                highestAge = e->age - 1;
            }
        }
        EXPECT_GT(highest, 0.0f);
        EXPECT_EQ(highestAge, 31);
        EXPECT_NEAR(e->position.y, 0.0f, 0.02f);
    }
}

// Id 7 uses random0, random1 and growth as its wander, within 0.02, 0.01 and 0.02. They are drawn
// at the start and again in the update at age 63; in between they must not change, or the path
// would jitter from frame to frame.
TEST_F(EffectTypesTest, FirefliesPickANewWanderEvery64Frames)
{
    EffectsTriggerEffect(7, At(0, 0, 0), 0.1f, nullptr);
    EffectInstance *e = &EffectPool[511];
    EXPECT_LT(fabsf(e->random0), 0.02f + 1e-6f);
    EXPECT_LT(fabsf(e->random1), 0.01f + 1e-6f);
    EXPECT_LT(fabsf(e->growth), 0.02f + 1e-6f);
    float before = e->random0;
    // These updates run at ages 0 to 62, the last ones before the new draw.
    for (int k = 0; k < 63; k++)
        EffectsSetUp();
    EXPECT_FLOAT_EQ(e->random0, before);
    EffectsSetUp();   // age 63
    EXPECT_NE(e->random0, before);
    EXPECT_LE(fabsf(e->random0), 0.02f);
    EXPECT_LE(fabsf(e->random1), 0.01f);
}

TEST_F(EffectTypesTest, SwirlSlowsWithRealTime)
{
    EffectInstance tmpl = MakeTemplate({0.1f, 0.0f, 0.0f}, {0, 0, 0}, 0, 0);
    FrameSeconds = 0.25f;
    EffectsTriggerEffect(18, At(0, 0, 0), 1.0f, &tmpl);
    EffectInstance *e = &EffectPool[511];
    // Read back from the instance, so the checks do not depend on how the trigger turns the
    // template's velocity into its own.
    float vx = e->velocity.x;
    EffectsSetUp();
    // The full old velocity is applied to the position first and is slowed only afterwards, by 1 -
    // 0.25 = 0.75.
    EXPECT_NEAR(e->position.x, vx, 1e-6);
    EXPECT_NEAR(e->velocity.x, vx * 0.75f, 1e-6);
    // Without a limit at zero the factor would be 1 - 2 = -1 and the effect would turn round
    // instead of stopping.
    FrameSeconds = 2.0f;   // a frame over a second stops it
    EffectsSetUp();
    EXPECT_FLOAT_EQ(e->velocity.x, 0.0f);
    // id 37 stops fading at 30
    ClearPool();
    EffectsTriggerEffect(37, At(0, 0, 0), 1.0f, nullptr);
    // Alpha starts at 55 and loses 1 per update, so it reaches 30 after 25 updates. The remaining
    // five must leave it there, and with a lifetime of 31 frames the effect is still live.
    for (int k = 0; k < 30; k++)
        EffectsSetUp();
    EXPECT_EQ(EffectPool[511].alpha, 30);
}

int probeCalls;
float probeResult;
// Takes the place of the real ground search. It ignores both arguments, returns the distance
// chosen by the test and counts its calls, so a row can also prove that no search was made.
float FakeProbe(RpWorld *, const RwV3d *)
{
    probeCalls += 1;
    return probeResult;
}

TEST_F(EffectTypesTest, SparksBounceOnTheGroundAndFallWithoutIt)
{
    // Only the address is used, as a ground world that is not null; FakeProbe does not look behind
    // the pointer.
    int groundStandIn;
    float (*savedProbe)(RpWorld *, const RwV3d *) = EffectsGroundProbe;
    EffectsGroundProbe = FakeProbe;
    // The spark falls at 0.05 per frame and lives 40 frames, so it is still live after the single
    // update.
    EffectInstance tmpl = MakeTemplate({0, -0.05f, 0}, {0, 0, 0}, 40, 4);
    struct Row {
        const char *what;
        RpWorld *ground;
        float probe;
        float velocityY;
        int calls;
    };
    // The update adds the fall of 0.01 first: -0.05 - 0.01 = -0.06. A bounce then multiplies by
    // -0.35 and gives 0.021 upwards. A distance of 0.05 bounces, 0.2 is too far, and the negative
    // answer means no ground and must not be taken for a very near one.
    const Row rows[] = {
        {"ground just below", (RpWorld *)&groundStandIn, 0.05f, -0.06f * -0.35f, 1},
        {"ground too far below", (RpWorld *)&groundStandIn, 0.2f, -0.06f, 1},
        {"no ground within a unit", (RpWorld *)&groundStandIn, -1.0f, -0.06f, 1},
        {"course without a ground world", nullptr, 0.05f, -0.06f, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ClearPool();
        CurrentCourse->extraWorlds[1] = r.ground;
        probeResult = r.probe;
        probeCalls = 0;
        EffectsTriggerEffect(23, At(0, 1, 0), 1.0f, &tmpl);
        EffectsSetUp();
        EXPECT_NEAR(EffectPool[511].velocity.y, r.velocityY, 1e-6);
        // The same height in all four rows: the spark moves by its old velocity, 1 - 0.05 = 0.95,
        // and a bounce changes the velocity but not the position.
        EXPECT_NEAR(EffectPool[511].position.y, 0.95f, 1e-6);
        EXPECT_EQ(probeCalls, r.calls);
    }
    // rising sparks do not look for the ground
    ClearPool();
    CurrentCourse->extraWorlds[1] = (RpWorld *)&groundStandIn;
    probeCalls = 0;
    // This template rises at 0.05 and still moves upwards after the fall is added, so the search
    // is skipped even though a ground world is set.
    EffectsTriggerEffect(23, At(0, 1, 0), 1.0f, &spark);
    EffectsSetUp();
    EXPECT_EQ(probeCalls, 0);
    // without the scene's ground hook a falling spark finds no ground
    EffectsSceneHooks savedScene = EffectsScene;
    // The course still has its ground world here, so the missing hook alone must prevent the
    // search.
    EffectsScene.groundWorld = nullptr;
    ClearPool();
    EffectsTriggerEffect(23, At(0, 1, 0), 1.0f, &tmpl);
    EffectsSetUp();
    EXPECT_EQ(probeCalls, 0);
    EXPECT_NEAR(EffectPool[511].velocity.y, -0.06f, 1e-6);
    // Hooks, course and probe are shared with other tests. The checks in this test are EXPECTs,
    // which carry on after a failure, so these lines are reached even then.
    EffectsScene = savedScene;
    CurrentCourse->extraWorlds[1] = nullptr;
    EffectsGroundProbe = savedProbe;
}

} // namespace
