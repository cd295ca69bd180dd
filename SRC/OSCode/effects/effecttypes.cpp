// effecttypes.cpp -- the looks and motions of effect ids 1..37. Most are puffs
// that rise, grow and fade (a table row each); the rest are written out:
// fireflies, bubbles, torch flames, swirls, sparkles and trails that bob,
// bouncing sparks, the power-up marker and the animated dust strip.
#include "effecttypes.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <stdlib.h>

// Each effect id has a trigger, run once on a freshly filled instance, and an update, run every
// frame, which moves the instance and reports its lifetime. Triggers mostly turn the raw randoms
// into small per-frame steps, and updates work out size, alpha and position from the age or by
// adding those steps. Thirteen ids share the puff table, and the others are written out with a few
// shared helpers. Instance fields change meaning by type: alphaStep may be a mode, a lifetime or a
// head start, and drift y may be a height, so MoveEffectInstance suits only types that keep the
// standard meaning. EffectTypeList at the end ties the pairs to their ids.
float (*EffectsGroundProbe)(RpWorld *world, const RwV3d *point) = FindGroundBelow;

// ---------------------------------------------------------------------------
// Shared pieces

// Cells of the effects texture: u left..right, v top..bottom.
struct EffectCell {
    float uLeft, uRight, vTop, vBottom;
};

// Indices into effectCells, so both lists keep the same order.
enum { CELL_A, CELL_B, CELL_C, CELL_D, CELL_E, CELL_F, CELL_G };

// E and F are drawn in from their cell's edges by 1/128 in u and 1/256 in v; G is F's cell without
// that margin.
static const EffectCell effectCells[] = {
    {0.0f, 0.25f, 0.0f, 0.125f},                                               // A
    {0.25f, 0.5f, 0.0f, 0.125f},                                               // B
    {0.25f, 0.5f, 0.125f, 0.25f},                                              // C: the puff
    {0.75f, 1.0f, 0.0f, 0.125f},                                               // D
    {0.5f + 1.0f / 128, 1.0f - 1.0f / 128, 0.25f + 1.0f / 256, 0.5f - 1.0f / 256},  // E
    {1.0f / 128, 0.5f - 1.0f / 128, 0.25f + 1.0f / 256, 0.5f - 1.0f / 256},         // F
    {0.0f, 0.5f, 0.25f, 0.5f},                                                 // G
};

static void SetCell(EffectInstance *e, int cell)
{
    const EffectCell *c = &effectCells[cell];
    e->uLeft = c->uLeft;
    e->uRight = c->uRight;
    e->vTop = c->vTop;
    e->vBottom = c->vBottom;
}

static void SetColour(EffectInstance *e, uint8_t red, uint8_t green, uint8_t blue)
{
    e->red = red;
    e->green = green;
    e->blue = blue;
}

static void SetColourAlpha(EffectInstance *e, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    SetColour(e, red, green, blue);
    e->alpha = alpha;
}

// Truncates toward zero and keeps the low 8 bits, as the colour bytes wrap.
static uint8_t TruncByte(float value)
{
    // Written as a negated range test so that NaN fails it too; converting such values to an
    // integer is undefined in C++.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    // 300.7 becomes 300 and then 44; -1.0 becomes 255.
    return (uint8_t)(int32_t)value;
}

static uint8_t TruncByteMax(float value)
{
    // Only the upper end is held; a negative value still wraps in TruncByte.
    return value >= 255.0f ? 255 : TruncByte(value);
}

// The randoms start within -1..1, so a divisor of 10 leaves steps of at most 0.1 either way.
static void DivideRandoms(EffectInstance *e, float divisor)
{
    e->random0 /= divisor;
    e->random1 /= divisor;
}

static void Lift(EffectInstance *e) { e->position.y += 0.1f; }

static void SetDrift(EffectInstance *e, float x, float y, float z)
{
    e->drift.x = x;
    e->drift.y = y;
    e->drift.z = z;
}

static void AddRandomsXZ(EffectInstance *e)
{
    e->position.x += e->random0;
    e->position.z += e->random1;
}

// The position moves by the velocity, then the velocity is scaled.
static void MoveByVelocity(EffectInstance *e, float scale)
{
    // The move comes before the scaling, so the first frame uses the full velocity. With a scale
    // of 0.75 the whole path stays below 4 times the starting velocity.
    e->position.x += e->velocity.x;
    e->position.y += e->velocity.y;
    e->position.z += e->velocity.z;
    e->velocity.x *= scale;
    e->velocity.y *= scale;
    e->velocity.z *= scale;
}

// Table entries for age / 64 of a turn.
static int TurnIndex(int32_t age) { return (age * (SINE_TABLE_SIZE / 64)) & (SINE_TABLE_SIZE - 1); }

// sinf(u / 32 x 3.14) for the steps u a bob takes, -1 to 32, each worked out
// once when first asked for (the same call, so the same value).
static float BobSine(int32_t u)
{
    static float sines[34];
    static uint8_t known[34];
    // Ages beyond the usual range give other steps, which are worked out directly and not stored.
    if (u < -1 || u > 32)
        return sinf((float)u / 32.0f * 3.14f);
    // Shifted by one because the steps begin at -1.
    if (!known[u + 1]) {
        sines[u + 1] = sinf((float)u / 32.0f * 3.14f);
        known[u + 1] = 1;
    }
    return sines[u + 1];
}

// Half a sine arch over the 64 frames: added up to age 31, then taken off.
static void Bob(EffectInstance *e, float divisor)
{
    // After the fold u is age - 1 up to age 32 and 64 - age from there on: age 0 gives -1, ages 32
    // and 33 both give 31, and age 64 gives 0.
    int32_t u = 64 - e->age;
    if (u > 31)
        u = 63 - u;
    // The largest single step is about 1 / divisor; with a divisor of 40 the rise adds up to about
    // 0.5 before it is taken off again.
    float d = BobSine(u) / divisor;
    if (e->age <= 31)
        e->position.y += d;
    else
        e->position.y -= d;
}

static void FadeOnOddAges(EffectInstance *e)
{
    // Alpha loses 1 every second frame, a rate that a whole-number alphaStep cannot give.
    if (e->age & 1)
        e->alpha = (uint8_t)(e->alpha - 1);
}

// ---------------------------------------------------------------------------
// Puffs

struct PuffType {
    // One row holds the whole look and motion of a puff: PuffTrigger copies the start values into
    // the instance, and PuffUpdate reads the rest each frame.
    uint8_t red, green, blue, alpha;
    int cell;
    float size;             // below 0: the size given stands
    int lift;               // 1: starts 0.1 above the point
    float divisor;          // of random0 and random1
    int32_t alphaStep;
    float growth;
    float driftY;
    float velocityShareXZ;  // of the velocity added to the drift
    float velocityShareY;
    int32_t lifetime;
    // Works beside the drift: the velocity dies away while the drift stays constant.
    float velocityScale;    // 0: no velocity; else moved by it, then scaled
    int fadeOnOddAges;
};

// Named after the effect ids but numbered by row, so a new name and its row go in at the same
// place.
enum { PUFF_03, PUFF_04, PUFF_05, PUFF_11, PUFF_13, PUFF_16, PUFF_17, PUFF_27, PUFF_29, PUFF_30, PUFF_31, PUFF_34,
       PUFF_35 };

// Alpha plus alphaStep times lifetime has to stay at 0 or above, or the puff flares up before it
// ends: id 16 goes from 91 down to 1 over 90 frames, and id 3 from 16 to 0 over 16. Id 35 has no
// alphaStep and loses 140 of its 160 by the odd-age fade over 280 frames.
static const PuffType puffTypes[] = {
    {192, 140, 50, 16, CELL_C, -1.0f, 1, 10.0f, -1, 0.1f, 0.01f, 0.0f, 0.0f, 16, 0.0f, 0},     // 3
    {128, 92, 50, 72, CELL_C, 0.08f, 0, 15.0f, -8, 0.04f, 0.0f, 0.0f, 0.0f, 8, 0.75f, 0},      // 4
    {150, 80, 16, 68, CELL_C, -1.0f, 1, 15.0f, -4, 0.05f, 0.0f, 0.0f, 0.0f, 16, 0.0f, 0},      // 5
    {160, 176, 192, 72, CELL_C, -1.0f, 1, 15.0f, -8, 0.08f, 0.01f, 0.0f, 0.0f, 8, 0.0f, 0},    // 11
    {16, 16, 32, 68, CELL_C, -1.0f, 1, 15.0f, -4, 0.05f, 0.01f, 0.0f, 0.0f, 16, 0.0f, 0},      // 13
    {128, 92, 50, 91, CELL_C, -1.0f, 1, 15.0f, -1, 0.01f, 0.02f, 0.0f, 0.0f, 90, 0.0f, 0},     // 16
    {250, 150, 50, 91, CELL_C, -1.0f, 0, 15.0f, -1, 0.01f, 0.01f, 0.0f, 0.0f, 90, 0.0f, 0},    // 17
    {128, 92, 50, 48, CELL_C, -1.0f, 1, 10.0f, -1, 0.25f, 0.01f, 0.25f, 0.0f, 48, 0.0f, 0},    // 27
    {128, 112, 96, 68, CELL_C, 0.08f, 0, 100.0f, -4, 0.01f, 0.0f, 0.0f, 0.0f, 16, 0.95f, 0},   // 29
    {128, 92, 50, 46, CELL_C, -1.0f, 1, 15.0f, -1, 0.05f, 0.05f, 0.0f, 0.0f, 45, 0.0f, 0},     // 30
    {128, 112, 80, 65, CELL_C, -1.0f, 0, 30.0f, -1, 0.05f, 0.02f, 1.0f, 1.0f, 64, 0.0f, 0},    // 31
    {128, 92, 50, 72, CELL_C, 0.06f, 0, 80.0f, -8, 0.02f, 0.02f, 0.0f, 0.0f, 8, 0.75f, 0},     // 34
    {128, 112, 80, 160, CELL_C, -1.0f, 0, 5.0f, 0, 0.1f, 0.02f, 0.0f, 0.0f, 280, 0.0f, 1},     // 35
};

static void PuffTrigger(EffectInstance *e, int puff)
{
    const PuffType *t = &puffTypes[puff];
    SetColourAlpha(e, t->red, t->green, t->blue, t->alpha);
    if (t->size >= 0.0f)
        e->size = t->size;
    if (t->lift)
        Lift(e);
    SetCell(e, t->cell);
    DivideRandoms(e, t->divisor);
    e->alphaStep = t->alphaStep;
    e->growth = t->growth;
    // Needs the randoms already divided. Id 31 takes the whole velocity as drift, id 27 a quarter
    // of it in x and z, and the other rows none.
    SetDrift(e, e->random0 + t->velocityShareXZ * e->velocity.x, t->driftY + t->velocityShareY * e->velocity.y,
             e->random1 + t->velocityShareXZ * e->velocity.z);
}

static void PuffUpdate(EffectInstance *e, int32_t *lifetime, int puff)
{
    const PuffType *t = &puffTypes[puff];
    *lifetime = t->lifetime;
    if (t->fadeOnOddAges)
        FadeOnOddAges(e);
    // Exactly 0 in the table marks a puff without velocity, so the instance's own velocity is then
    // ignored.
    if (t->velocityScale != 0.0f)
        MoveByVelocity(e, t->velocityScale);
    MoveEffectInstance(e);
}

// ---------------------------------------------------------------------------
// Shared by several ids

// Ids 6 and 12: the puff sinks faster as it ages.
static void SinkingPuffUpdate(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 32;
    // This comes on top of the steady drift and bends the path down: the fall adds up to 0.55 by
    // age 10 and 4.96 by age 31.
    e->position.y -= (float)e->age / 100.0f;
    MoveEffectInstance(e);
}

// Ids 18 and 37: a puff that swirls round a base height held in drift y.
static void SwirlTrigger(EffectInstance *e, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float size)
{
    // The template has to bring the starting height in drift y, because the update sets position y
    // from it and ignores the height given at the start.
    SetColourAlpha(e, red, green, blue, alpha);
    SetCell(e, CELL_C);
    // Holds until the first update, which sets the size from the age.
    e->size = size;
    DivideRandoms(e, 60.0f);
    e->velocity.x += e->random0;
    e->velocity.z += e->random1;
}

// fadeFloor: alpha falls only while above it; -1: every frame.
static void SwirlUpdate(EffectInstance *e, int32_t *lifetime, int fadeFloor)
{
    *lifetime = 31;
    // Shrinks from 0.15 at age 0 to 0.075 at age 30.
    e->size = (float)(60 - e->age) * 0.0025f;
    // Drift y is a height here and not a step, so MoveEffectInstance must not be called for these
    // ids.
    e->drift.y += e->velocity.y;
    e->position.x += e->velocity.x;
    // A turn takes 64 frames, so the 31 frames of life swing about half a turn, from 0.05 above
    // the base height to 0.05 below it.
    e->position.y = e->drift.y + 0.05f * CosineTable[TurnIndex(e->age)];
    e->position.z += e->velocity.z;
    // A FrameSeconds of 0.02 keeps 98 percent of the velocity. A frame of a second or more would
    // turn the velocity round, hence the floor at 0.
    float slow = 1.0f - FrameSeconds;
    if (slow < 0.0f)
        slow = 0.0f;
    e->velocity.x *= slow;
    e->velocity.y *= slow;
    e->velocity.z *= slow;
    if (fadeFloor < 0 || e->alpha > fadeFloor)
        e->alpha = (uint8_t)(e->alpha - 1);
}

// Ids 20 and 22: the shot's colour by variant.
static void ShotColour(EffectInstance *e, uint8_t alpha)
{
    // Every variant other than 1 and 2 gets the red.
    if (e->variant == 1)
        SetColour(e, 160, 255, 160);
    else if (e->variant == 2)
        SetColour(e, 160, 160, 255);
    else
        SetColour(e, 255, 160, 160);
    e->alpha = alpha;
}

// ---------------------------------------------------------------------------
// The types, by id

// 1: racers' marker, pulsing in size.
static void Effect01Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 255, 100, 100, 64);
    SetCell(e, CELL_A);
    e->depthTested = 1;
}

static void Effect01Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 31;
    // Age 0 gives 0.6 and age 16 the peak of 1.6. The life of 31 frames stays within the first
    // half turn, so the sine takes nothing off the 0.6.
    e->size = 0.6f + SineTable[TurnIndex(e->age)];
}

// 2: AI debug marker, red fading to blue.
static void Effect02Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 255, 0, 0, 255);
    SetCell(e, CELL_A);
    e->depthTested = 0;
}

static void Effect02Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 2;
    // Two frames of life bring alpha from 255 to 239 and blue from 0 to 16.
    e->alpha = (uint8_t)(e->alpha - 8);
    e->blue = (uint8_t)(e->blue + 8);
}

// For the puff ids, trigger and update have to name the same row, since the instance does not
// record which row it came from.
static void Effect03Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_03); }
static void Effect03Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_03); }
static void Effect04Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_04); }
static void Effect04Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_04); }
static void Effect05Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_05); }
static void Effect05Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_05); }

// 6: a dark clod thrown up and falling back.
static void Effect06Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 64, 48, 0, 64);
    SetCell(e, CELL_B);
    e->size = 0.2f;
    Lift(e);
    DivideRandoms(e, 10.0f);
    // Cleared because the shared update calls MoveEffectInstance, which would otherwise apply the
    // template's alphaStep and the random growth.
    e->alphaStep = 0;
    e->growth = 0.0f;
    // The absolute value makes the clod start upward. With random0 at 0.05 after the division, the
    // sinking overtakes the rise at age 6.
    SetDrift(e, e->velocity.x + e->random0, fabsf(e->random0), e->velocity.z + e->random1);
}

static void Effect06Update(EffectInstance *e, int32_t *lifetime) { SinkingPuffUpdate(e, lifetime); }

// 7: fireflies that wander, blink, and glow fainter the bigger they are.
static void Effect07Trigger(EffectInstance *e)
{
    static const uint8_t colours[4][3] = {{255, 224, 64}, {192, 255, 64}, {255, 255, 64}, {192, 255, 224}};
    // Maps -1..1 onto 0..4, so 0.3 picks colour 2; a random of exactly 1 gives 4 and needs the
    // limit below.
    int k = (int)((e->random0 + 1.0f) * 2.0f);
    if (k > 3)
        k = 3;
    if (k < 0)
        k = 0;
    SetColour(e, colours[k][0], colours[k][1], colours[k][2]);
    // Truncation gives 0 for a negative random1 and 1 or more from 0 up, so the sign picks the
    // cell.
    int column = (int)(e->random1 + 1.0f) ? 1 : 0;
    SetCell(e, column ? CELL_B : CELL_A);
    // From here on the randoms are steps in x and y, and growth is the step in z, not a size
    // change. The colour and cell picks above need the undivided values.
    e->random0 /= 50.0f;
    e->random1 /= 100.0f;
    e->growth /= 50.0f;
}

static void Effect07Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 128;
    int32_t age = e->age;
    // The glow climbs by 6 a frame to 48, dips to 0 at age 64 and back, and fades out after age
    // 120: ages 57 and 71 both give 42.
    int32_t a = 48;
    if (age < 8)
        a = 6 * age;
    else if (age > 56 && age < 72)
        a = 6 * abs(64 - age);
    else if (age > 120)
        a = 6 * (128 - age);
    // A new heading is taken at age 63, when the glow is down to 6, so the turn hardly shows.
    if (age % 64 == 63) {
        e->random0 = RandomFloatRange(-0.02f, 0.02f);
        e->random1 = RandomFloatRange(-0.01f, 0.01f);
        e->growth = RandomFloatRange(-0.02f, 0.02f);
    }
    e->position.x += e->random0;
    e->position.y += e->random1;
    e->position.z += e->growth;
    // a size of -0.1 or less would divide by zero or turn the glow negative
    float divisor = 8.0f * e->size + 0.8f;
    // A size of 0.025 leaves the glow at about full strength; 0.15 halves it to about 24.
    e->alpha = divisor > 0.0f ? TruncByte((float)a / divisor) : (uint8_t)a;
}

// 8: a puff in the template's colour carried by its velocity.
static void Effect08Trigger(EffectInstance *e)
{
    e->random0 /= 10.0f;
    e->random1 /= 50.0f;
    // The template's alpha falls by 1 for 32 frames, so it has to start at 32 or more to stay
    // clear of wrapping.
    e->alphaStep = -1;
    e->growth = 0.08f;
    SetDrift(e, e->velocity.x + e->random0, e->velocity.y + e->random1, e->velocity.z + 0.08f);
}

static void Effect08Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 32;
    MoveEffectInstance(e);
}

// 9: a bubble that rises, swells, then shrinks and sinks.
static void Effect09Trigger(EffectInstance *e)
{
    SetColour(e, 224, 224, 255);
    SetCell(e, CELL_C);
}

static void Effect09Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 32;
    // Seventeen frames of growth against fifteen of shrinking leave the bubble about 0.1 larger
    // than it began. Alpha is set from the age, peaking at 8, so the template's alpha has no
    // effect.
    if (e->age <= 16) {
        e->size += 0.05f;
        e->position.y += (float)(32 - e->age) / 256.0f;
        e->alpha = (uint8_t)(e->age / 2);
    } else {
        e->size -= 0.05f;
        e->position.y -= (float)e->age / 256.0f;
        e->alpha = (uint8_t)((32 - e->age) / 2);
    }
}

// 10: a fading sideways drift in the template's look.
static void Effect10Trigger(EffectInstance *e) { DivideRandoms(e, 10.0f); }

static void Effect10Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 45;
    // Runs from 90 at age 0 to 2 at age 44, whatever alpha the template gave.
    e->alpha = (uint8_t)(90 - 2 * e->age);
    AddRandomsXZ(e);
}

static void Effect11Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_11); }
static void Effect11Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_11); }

// 12: a pale fleck thrown up and falling back.
static void Effect12Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 160, 176, 192, 64);
    SetCell(e, CELL_D);
    Lift(e);
    e->alphaStep = 0;
    e->growth = 0.1f;
    // The randoms are divided in place because the sideways and upward shares differ: a twentieth
    // for x and z, an eighth for y.
    SetDrift(e, e->velocity.x + e->random0 / 20.0f, fabsf(e->random0) / 8.0f, e->velocity.z + e->random1 / 20.0f);
}

static void Effect12Update(EffectInstance *e, int32_t *lifetime) { SinkingPuffUpdate(e, lifetime); }

static void Effect13Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_13); }
static void Effect13Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_13); }

// 14: a torch flame that pulses for good. The template gives the look,
// alphaStep the mode, velocity y the base size and velocity z the base alpha.
static void Effect14Trigger(EffectInstance *) {}

static void Effect14Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 32;
    // Starting over keeps the age below the lifetime, so the flame never expires by itself and
    // holds its pool slot until the pool is reset or cleared.
    if (e->age >= 32)
        e->age = 0;
    // A triangle wave of 32 frames: 0 up to 15, held for ages 15 and 16, then back to 0 at age 31.
    int32_t c = e->age <= 15 ? e->age : 31 - e->age;
    // Mode 0 pulses alpha only, and mode 1 also takes up to 15/64 off the size; other modes keep
    // the template's look unchanged. A base alpha below 15 would wrap at the bottom of the pulse.
    if (e->alphaStep == 0) {
        e->alpha = TruncByte(e->velocity.z - (float)c);
        e->size = e->velocity.y;
    } else if (e->alphaStep == 1) {
        e->alpha = TruncByte(e->velocity.z - (float)c);
        e->size = e->velocity.y - (float)c / 64.0f;
    }
}

// 15: black smoke; dense when the template's alphaStep is non-zero.
static void Effect15Trigger(EffectInstance *e)
{
    // alphaStep is left as it is, because the update reads it again as the dense flag.
    SetColourAlpha(e, 0, 0, 0, e->alphaStep != 0 ? 255 : 68);
    SetCell(e, CELL_C);
    DivideRandoms(e, 5.0f);
    e->growth = 0.05f;
    SetDrift(e, e->random0, 0.5f, e->random1);
}

static void Effect15Update(EffectInstance *e, int32_t *lifetime)
{
    // Each rate is matched to its lifetime: 255 less 31 times 8 leaves 7, and 68 less 16 times 4
    // leaves 4.
    if (e->alphaStep != 0) {
        e->alpha = (uint8_t)(e->alpha - 8);
        *lifetime = 31;
    } else {
        e->alpha = (uint8_t)(e->alpha - 4);
        *lifetime = 16;
    }
    // The standard motion is written out without its alpha part, since MoveEffectInstance would
    // add the dense flag to alpha.
    e->size += e->growth;
    e->position.x += e->drift.x;
    e->position.y += e->drift.y;
    e->position.z += e->drift.z;
}

static void Effect16Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_16); }
static void Effect16Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_16); }
static void Effect17Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_17); }
static void Effect17Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_17); }

// An alpha of 34 falling by 1 for 31 frames ends at 3.
static void Effect18Trigger(EffectInstance *e) { SwirlTrigger(e, 144, 80, 16, 34, 0.075f); }
static void Effect18Update(EffectInstance *e, int32_t *lifetime) { SwirlUpdate(e, lifetime, -1); }

// 19: pick-up sparkle: a flash that settles, bobs and slows.
static void Effect19Trigger(EffectInstance *e)
{
    SetCell(e, CELL_E);
    // growth keeps its raw random value, which the update uses only to choose the colour.
    DivideRandoms(e, 75.0f);
}

static void Effect19Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 64;
    // Set afresh every frame because the flash below scales green and blue in place, which would
    // otherwise build up from frame to frame.
    if (e->growth < -0.5f)
        SetColour(e, 255, 224, 64);
    else if (e->growth < 0.0f)
        SetColour(e, 128, 224, 255);
    else
        SetColour(e, 255, 160, 160);
    // Counts up from 0 at the start and down to 0 at the end. At 16 the ramp gives alpha 96 and
    // size 0.25, the values of the steady stretch, so the two join without a jump.
    int32_t t = e->age > 48 ? 64 - e->age : e->age;
    if (t > 16) {
        e->alpha = 96;
        e->size = 0.25f;
    } else {
        e->alpha = (uint8_t)(6 * t);
        e->size = (float)t / 64.0f;
    }
    if (e->age < 24) {
        // Replaces the ramp's alpha for the first 24 frames: 192 at age 0, falling to 100 at age
        // 23.
        e->alpha = TruncByteMax(96.0f * (float)(48 - e->age) / 24.0f);
        // Rises from 1 at age 0 to about 1.96 at age 23, so a green of 224 would pass 255 and wrap
        // without the limit.
        float k = (float)(e->age + 24) / 24.0f;
        e->red = TruncByteMax((float)e->alpha * k);
        e->green = TruncByteMax((float)e->green * k);
        e->blue = TruncByteMax((float)e->blue * k);
    }
    Bob(e, 40.0f);
    AddRandomsXZ(e);
    // Over the 64 frames this leaves about 27 percent of the sideways speed.
    e->random0 *= 0.98f;
    e->random1 *= 0.98f;
}

// 20: projectile trail.
static void Effect20Trigger(EffectInstance *e)
{
    ShotColour(e, 32);
    SetCell(e, e->variant == 1 ? CELL_F : CELL_E);
    DivideRandoms(e, 500.0f);
}

static void Effect20Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 64;
    // The ramps take 8 frames at either end and meet the steady values at 8: alpha 32 and size
    // 0.125.
    int32_t t = e->age > 56 ? 64 - e->age : e->age;
    if (t > 8) {
        e->alpha = 32;
        e->size = 0.125f;
    } else {
        e->alpha = (uint8_t)(4 * t);
        e->size = (float)t / 64.0f;
    }
    Bob(e, 80.0f);
    AddRandomsXZ(e);
}

// 21: a slow grey haze that fades in, holds and fades out.
static void Effect21Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 128, 128, 128, 0);
    SetCell(e, CELL_B);
    DivideRandoms(e, 450.0f);
}

static void Effect21Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 240;
    // Counts on a start alpha of 0: ages 1 to 80 bring it to 80, and ages 161 to 239 take it back
    // to 1.
    if (e->age > 0 && e->age <= 80)
        e->alpha = (uint8_t)(e->alpha + 1);
    else if (e->age > 80 && e->age <= 160)
        e->alpha = 80;
    else if (e->age > 160)
        e->alpha = (uint8_t)(e->alpha - 1);
    AddRandomsXZ(e);
}

// 22: hit stars; the template's alphaStep is a head start in frames.
static void Effect22Trigger(EffectInstance *e)
{
    ShotColour(e, 64);
    SetCell(e, CELL_E);
    // The head start also shortens the life: 10 leaves 54 of the 64 frames and joins the bob part
    // way.
    e->age += e->alphaStep;
    DivideRandoms(e, 40.0f);
}

static void Effect22Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 64;
    // The halving stretches the fade-out to 16 frames against 8 for the fade-in: age 60 gives 2.
    // At 8 the ramps meet the steady alpha of 64 and s of 0.5.
    int32_t t = e->age > 48 ? (64 - e->age) / 2 : e->age;
    float s;
    if (t > 8) {
        e->alpha = 64;
        s = 0.5f;
    } else {
        e->alpha = (uint8_t)(8 * t);
        s = (float)t / 16.0f;
    }
    e->size = 2.0f * s;
    Bob(e, 20.0f);
    AddRandomsXZ(e);
}

// 23: bouncing sparks. The template gives the velocity, the spread in drift x
// and z, the lifetime in alphaStep, ten times the size in variant, and the cell.
static void Effect23Trigger(EffectInstance *) {}

static void Effect23Update(EffectInstance *e, int32_t *lifetime)
{
    // A spread from 0.5 to 1.5 that stays fixed for the spark's life: a growth of 0.5 gives 0.75.
    float g = e->growth * e->growth + 0.5f;
    // Drift is a factor on the velocity here, not a step. With zero drift a spark covers at most
    // half the velocity, to either side.
    e->position.x += (e->random0 / 3.0f + e->drift.x) * g * e->velocity.x;
    e->position.y += e->velocity.y;
    e->position.z += (e->random1 / 3.0f + e->drift.z) * g * e->velocity.z;
    e->velocity.x *= 0.99f;
    e->velocity.z *= 0.99f;
    e->velocity.y -= 0.01f;
    RpWorld *ground = EffectsScene.groundWorld ? EffectsScene.groundWorld() : nullptr;
    // The ground is probed only on the way down, so a spark that has just bounced is not turned
    // round again while it climbs.
    if (e->velocity.y < 0.0f && ground) {
        float h = EffectsGroundProbe(ground, &e->position);
        // A negative result does not count as contact, and neither does ground 0.15 or more away.
        if (h >= 0.0f && h < 0.15f) {
            e->velocity.x *= 0.92f;
            e->velocity.z *= 0.92f;
            // A fall of 0.2 a frame becomes a climb of 0.07.
            e->velocity.y *= -0.35f;
        }
    }
    // a lifetime of 0 or less would divide by zero: such a spark shows one frame
    int32_t life = e->alphaStep > 0 ? e->alphaStep : 1;
    float f = (float)e->age / (float)life;
    // The root makes green and blue drop fast at first: a quarter of the way through it is 0.5,
    // which gives green 135 and blue about 84 while red stays full.
    float root = sqrtf(f > 0.0f ? f : 0.0f);
    e->size = (float)e->variant / 10.0f * (1.0f - f);
    e->alpha = TruncByte(140.0f - 140.0f * f);
    e->red = 255;
    e->green = TruncByte(240.0f - 210.0f * root);
    e->blue = TruncByte((240.0f - 240.0f * root) * 0.7f);
    *lifetime = life;
}

// 24: a white flash that swells and fades in five frames.
static void Effect24Trigger(EffectInstance *e)
{
    SetCell(e, CELL_G);
    DivideRandoms(e, 10.0f);
    // Serves as the random step in z, since the size is set from the age.
    e->growth /= 10.0f;
}

static void Effect24Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 5;
    // Only red and green fall, to 95 at age 4, so the flash turns blue as it grows to about 3.3.
    e->red = e->green = (uint8_t)(255 - 40 * e->age);
    e->blue = 255;
    e->alpha = (uint8_t)(210 - 10 * e->age);
    e->position.x += e->random0;
    e->position.y += e->random1;
    e->position.z += e->growth;
    e->size = (float)e->age / 1.2f;
}

// 25: power-up marker under the power-up model; alphaStep picks colour and depth.
static void Effect25Trigger(EffectInstance *e)
{
    static const uint8_t colours[4][3] = {{255, 0, 0}, {255, 128, 0}, {0, 255, 0}, {255, 255, 255}};
    // A mode outside 0..3 keeps the template's colour and alpha; the listed ones start at alpha 0,
    // and the update raises it.
    if (e->alphaStep >= 0 && e->alphaStep <= 3)
        SetColourAlpha(e, colours[e->alphaStep][0], colours[e->alphaStep][1], colours[e->alphaStep][2], 0);
    SetCell(e, CELL_G);
    e->depthTested = 0;
}

static void Effect25Update(EffectInstance *e, int32_t *lifetime)
{
    static const float depths[3] = {0.2356f, 0.5871f, 0.9411f};
    int32_t mode = e->alphaStep;
    // Chooses the lifetime only. For modes outside 0..2 a variant of 2 gives the long life, while
    // the depth stays the first entry.
    int32_t depthIndex = mode >= 0 && mode <= 2 ? mode : (e->variant == 2 ? 2 : 0);
    float depth = mode >= 0 && mode <= 2 ? depths[mode] : depths[0];
    *lifetime = depthIndex == 2 ? 127 : 31;
    RwV3d model;
    // Asked every frame so that the marker keeps up with a moving model; without a model it stays
    // at its last position.
    if (EffectsScene.markerModelPosition && EffectsScene.markerModelPosition(&model)) {
        e->position.x = model.x;
        e->position.y = model.y - depth;
        e->position.z = model.z;
    }
    if (mode >= 3) {
        e->size += 0.04f;
        e->alpha = (uint8_t)(e->alpha + 4);
    } else {
        e->size += 0.05f;
        e->alpha = (uint8_t)(e->alpha + 15);
    }
}

// 26: the animated dust strip of flying karts' wings.
static void Effect26Trigger(EffectInstance *e)
{
    // alphaStep holds the start alpha here, and variant takes over as the signed change per frame.
    SetColourAlpha(e, 176, 176, 176, (uint8_t)(e->alphaStep & 0xFF));
    DivideRandoms(e, 200.0f);
}

static void Effect26Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 16;
    // Skipped at age 0 so that the first frame shows the start alpha.
    if (e->age >= 1)
        e->alpha = (uint8_t)(e->alpha + (int8_t)(e->variant & 0xFF));
    // Sixteen pictures in two rows of eight, one a frame: age 9 is picture 1 of the second row, u
    // 0.125 to 0.25 and v from 0.9375.
    int32_t t = e->age <= 7 ? e->age : e->age - 8;
    e->vTop = e->age <= 7 ? 0.875f : 0.9375f;
    e->vBottom = e->vTop + 0.0625f;
    e->uLeft = (float)t / 8.0f;
    e->uRight = e->uLeft + 0.125f;
    MoveByVelocity(e, 0.98f);
    AddRandomsXZ(e);
}

static void Effect27Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_27); }
static void Effect27Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_27); }

// 28: a faint puff rising steadily.
static void Effect28Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 128, 92, 50, 16);
    SetCell(e, CELL_C);
    Lift(e);
    DivideRandoms(e, 10.0f);
}

static void Effect28Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 20;
    // Ten of the 20 frames have an odd age, so alpha goes from 16 to 6.
    FadeOnOddAges(e);
    e->position.x += e->random0;
    e->position.y += 0.05f;
    e->position.z += e->random1;
}

static void Effect29Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_29); }
static void Effect29Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_29); }
static void Effect30Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_30); }
static void Effect30Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_30); }
static void Effect31Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_31); }
static void Effect31Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_31); }

// 32: a square of random colour sliding along z.
static void Effect32Trigger(EffectInstance *e)
{
    // The three randoms become the colour: 0.5 gives 64 + 128 = 192. growth serves as the blue one
    // and is not applied to the size.
    SetColourAlpha(e, TruncByte(128.0f + truncf(128.0f * e->random0)), TruncByte(128.0f + truncf(128.0f * e->random1)),
                   TruncByte(128.0f + truncf(128.0f * e->growth)), 66);
    SetCell(e, CELL_A);
}

static void Effect32Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 128;
    FadeOnOddAges(e);
    // Adds up to 64 units over the 128 frames, while the odd-age fade takes alpha from 66 to 2.
    e->position.z += 0.5f;
}

// 33: dust that slows as it rises; the template's alphaStep is a head start.
static void Effect33Trigger(EffectInstance *e)
{
    e->age += e->alphaStep;
    // Needs the head start already in the age, so that late starters begin fainter and still end
    // at 8: 136 less 64 times 2, or with a head start of 10, 116 less 54 times 2.
    SetColourAlpha(e, 128, 112, 80, TruncByte(2.0f * (float)(68 - e->age)));
    SetCell(e, CELL_C);
    e->random0 /= 150.0f;
    e->random1 /= 100.0f;
    // Becomes a real alpha step only now that the head start has been read from it.
    e->alphaStep = -2;
    e->growth = 0.01f;
    SetDrift(e, e->random0, e->random1, 0.01f);
}

static void Effect33Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 64;
    // This extra rise shrinks from about 0.031 at age 0 to almost nothing at age 63, which gives
    // the slowing.
    e->position.y += (float)(64 - e->age) / 2048.0f;
    MoveEffectInstance(e);
}

static void Effect34Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_34); }
static void Effect34Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_34); }
static void Effect35Trigger(EffectInstance *e) { PuffTrigger(e, PUFF_35); }
static void Effect35Update(EffectInstance *e, int32_t *lifetime) { PuffUpdate(e, lifetime, PUFF_35); }

// 36: a puff that rises for a few frames, then falls, without growing.
static void Effect36Trigger(EffectInstance *e)
{
    SetColourAlpha(e, 128, 92, 50, 96);
    SetCell(e, CELL_C);
    DivideRandoms(e, 5.0f);
    e->growth = 0.05f;
    SetDrift(e, e->random0, 0.03f, e->random1);
}

static void Effect36Update(EffectInstance *e, int32_t *lifetime)
{
    *lifetime = 32;
    // Takes 96 down to 0 in exactly the 32 frames of life.
    e->alpha = (uint8_t)(e->alpha - 3);
    // Drift y climbs from 0.03 to 0.10 by age 6, then loses 0.02 a frame, so the puff begins to
    // fall around age 12.
    if (e->age <= 6)
        e->drift.y += 0.01f;
    else
        e->drift.y -= 0.02f;
    e->position.x += e->drift.x;
    e->position.y += e->drift.y;
    e->position.z += e->drift.z;
}

// With a floor of 30 in the update, alpha falls from 55 for 25 frames and then holds until the
// puff ends.
static void Effect37Trigger(EffectInstance *e) { SwirlTrigger(e, 25, 85, 10, 55, 0.02f); }
static void Effect37Update(EffectInstance *e, int32_t *lifetime) { SwirlUpdate(e, lifetime, 30); }

// Order matters: RegisterAllEffects takes entry n - 1 as the callbacks of id n, so a pair out of
// place gives an id another type's look.
const EffectTypeEntry EffectTypeList[EFFECT_ID_MAX] = {
    {Effect01Trigger, Effect01Update}, {Effect02Trigger, Effect02Update}, {Effect03Trigger, Effect03Update},
    {Effect04Trigger, Effect04Update}, {Effect05Trigger, Effect05Update}, {Effect06Trigger, Effect06Update},
    {Effect07Trigger, Effect07Update}, {Effect08Trigger, Effect08Update}, {Effect09Trigger, Effect09Update},
    {Effect10Trigger, Effect10Update}, {Effect11Trigger, Effect11Update}, {Effect12Trigger, Effect12Update},
    {Effect13Trigger, Effect13Update}, {Effect14Trigger, Effect14Update}, {Effect15Trigger, Effect15Update},
    {Effect16Trigger, Effect16Update}, {Effect17Trigger, Effect17Update}, {Effect18Trigger, Effect18Update},
    {Effect19Trigger, Effect19Update}, {Effect20Trigger, Effect20Update}, {Effect21Trigger, Effect21Update},
    {Effect22Trigger, Effect22Update}, {Effect23Trigger, Effect23Update}, {Effect24Trigger, Effect24Update},
    {Effect25Trigger, Effect25Update}, {Effect26Trigger, Effect26Update}, {Effect27Trigger, Effect27Update},
    {Effect28Trigger, Effect28Update}, {Effect29Trigger, Effect29Update}, {Effect30Trigger, Effect30Update},
    {Effect31Trigger, Effect31Update}, {Effect32Trigger, Effect32Update}, {Effect33Trigger, Effect33Update},
    {Effect34Trigger, Effect34Update}, {Effect35Trigger, Effect35Update}, {Effect36Trigger, Effect36Update},
    {Effect37Trigger, Effect37Update},
};
