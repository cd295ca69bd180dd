// gfinale.cpp -- the grand finale course's script: racer 0 against racer 1
// on foot over bobbing pads, with boulders, crowds, torches and the end-game
// scene loaded alongside the course.
#include "gfinale.h"

#include "scripthelpers.h"
#include "torches.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "racers/antphysics.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Runs the grand finale from load to unload around one module record and one boulder array, which
// Create allocates and Destroy frees. Init creates them if they are not there yet and then resets
// the race state. Each update works from the lap positions: racer 1's position and its lead over
// racer 0 choose its running force, which pads leap and when boulders start rolling, while racer
// 0's place chooses which swaying objects carry crowds. The pad triggers run before the pads under
// the feet are looked up again, so they act on the pad of the previous update. Render draws from
// the timers, marks and offsets that the update left behind.
GfinaleSceneHooks GfinaleScene;
GfinaleModuleRecord *GfinaleModule;
GfinaleBoulder *GfinaleBoulders;
int32_t GfinaleBobberUnder[2] = {-1, -1};
// Counts the launch points used so far. A row of BoulderLaunches fires only while this equals its
// own latch number, which keeps a point from firing again on every update after racer 1 has passed
// it.
int32_t GfinaleBoulderLatch;
// Once set by a lead above 8 in variants 4 and 5, this holds even if the lead shrinks again, until
// the next reset.
int32_t GfinaleBreakaway;
RwV3d GfinaleTorchPoints[GFINALE_TORCHES];
static EffectInstance GfinaleDustTemplate;

// The first three index placementMatrices. Clumps 0 to 2 are the pad models, 3 the swaying object
// and 4 to 9 the boulders; splines 0 to 8 hold the crowds, so the boulders' splines start at 9.
enum { PAD_MTS = 0, TORCH_MTS = 1, SWAY_MTS = 2, SWAY_CLUMP = 3, FIRST_BOULDER_CLUMP = 4, FIRST_BOULDER_SPLINE = 9 };
static const float FAR_AWAY = 10000.0f;
// About -1/24, the lowest point of the idle bob, so a pad with a foot on it is held at the bottom
// of its usual travel.
static const float PAD_DIP = -0.0417f;
// A pad that has leapt stops falling once its offset is at or below this, and RenderBobbers no
// longer draws it.
static const float PAD_SUNK = -5.0f;

// ---------------------------------------------------------------- small helpers

static RwV3d Sub(RwV3d a, RwV3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Racer r's ant position: the position row of its first pose matrix.
static RwV3d AntPosition(int r) { return Ants[r].poses[0].pos; }

// ---------------------------------------------------------------- speed rules

// The pads that leap when racer 1 steps on them, with the points the sparks
// run between (from B towards A).
struct PadSparks {
    // A pad leaps only if it has a row here, so a pad added to one of the trigger lists needs its
    // two spark points as well.
    int pad;
    float a[3], b[3];
};
static const PadSparks PadSparkRows[] = {
    {5, {-28.4f, 33.5f, 20.8f}, {-21.7f, 33.4f, 16.4f}},
    {6, {29.9f, 34.0f, 19.8f}, {-22.5f, 34.0f, 15.0f}},   // A's positive x as the course gives it
    {8, {-32.3f, 35.9f, 13.1f}, {-24.5f, 35.8f, 10.3f}},
    {9, {-33.5f, 36.4f, 11.6f}, {-25.2f, 36.3f, 8.9f}},
    {13, {26.2f, 66.7f, -8.2f}, {21.1f, 66.6f, -6.7f}},
    {14, {25.9f, 67.1f, -6.8f}, {21.3f, 67.0f, -5.8f}},
    {28, {21.5f, 75.6f, 15.8f}, {16.4f, 75.5f, 11.7f}},
    {29, {20.1f, 76.0f, 16.1f}, {15.6f, 76.0f, 12.5f}},
    {30, {19.3f, 76.5f, 17.2f}, {15.3f, 76.4f, 13.4f}},
    {67, {-0.9f, 132.1f, 17.2f}, {-0.7f, 132.1f, 13.1f}},
    {68, {-1.6f, 132.3f, 16.5f}, {-1.5f, 132.4f, 13.0f}},
    {71, {-4.2f, 133.1f, 16.9f}, {-3.2f, 133.1f, 12.7f}},
    {72, {-4.8f, 133.3f, 16.0f}, {-3.6f, 133.3f, 12.1f}},
    {94, {-14.3f, 139.2f, 0.71f}, {-11.8f, 139.2f, 0.5f}},
    {95, {-14.5f, 139.4f, 0.0f}, {-11.4f, 139.4f, 0.1f}},
    {96, {-14.5f, 139.7f, -0.8f}, {-11.1f, 139.6f, -0.4f}},
    {158, {7.3f, 171.1f, -2.8f}, {6.0f, 171.1f, -2.3f}},
    {159, {7.3f, 171.2f, -2.4f}, {6.1f, 171.2f, -1.9f}},
    {160, {7.2f, 171.3f, -1.9f}, {6.1f, 171.3f, -1.7f}},
};

// The trigger pads of variants 1, 3, 4 and 5, each list ended by -1.
static const int16_t TriggersOne[] = {67, 68, 94, 95, 96, 158, 159, 160, -1};
static const int16_t TriggersThree[] = {67, 68, 158, 159, 160, -1};
static const int16_t TriggersFour[] = {67, 68, 71, 72, 94, 95, 96, 158, 159, 160, -1};
static const int16_t TriggersFive[] = {5, 6, 8, 9, 13, 14, 28, 29, 30, 67, 68, 71, 72, -1};

// Variants 0 and 2 have no trigger pads and get null, which the caller must test before walking
// the list.
const int16_t *GfinaleTriggerTable(int variant)
{
    switch (variant) {
    case 1: return TriggersOne;
    case 3: return TriggersThree;
    case 4: return TriggersFour;
    case 5: return TriggersFive;
    default: return nullptr;
    }
}

// For a pad without a row, a and b are left as they were, so they may be read only after a result
// of 1.
int GfinaleSparkPoints(int pad, RwV3d *a, RwV3d *b)
{
    for (const PadSparks &row : PadSparkRows) {
        if (row.pad != pad)
            continue;
        *a = {row.a[0], row.a[1], row.a[2]};
        *b = {row.b[0], row.b[1], row.b[2]};
        return 1;
    }
    return 0;
}

// Works by overwriting: later tests win over earlier ones, and the shared stretches at the end win
// over the variant's own rules. Variant 1 at l = 133 with g = 0.5 goes from 7000 to 7700 and ends
// at 8750. The bounds are strict, so at exactly l = 57 neither of the two stretches that meet
// there applies and the earlier value stands.
float GfinaleSpeedLimit(int variant, float l, float g, int32_t *breakaway)
{
    float v = 7000.0f;
    switch (variant) {
    case 0:
    case 1:
        if (l < 120.0f)
            v = variant ? 8400.0f : 8050.0f;
        // Racer 1 is slowed when more than 1 ahead and sped up when less than 1 ahead or behind;
        // at exactly 1 the 7000 from the top stays.
        if (l > 130.0f && l < 170.0f) {
            if (g > 1.0f)
                v = 5950.0f;
            if (g < 1.0f)
                v = 7700.0f;
        }
        if (l > 175.0f)
            v = variant ? 5600.0f : 5250.0f;
        break;
    case 2:
    case 3:
        if (l < 120.0f && g < 2.5f)
            v = variant == 3 ? 8400.0f : 8050.0f;
        if (l > 175.0f)
            v = variant == 3 ? 5250.0f : 5040.0f;
        break;
    case 4:
        if (g > 1.0f)
            v = 5600.0f;
        if (g < 1.0f)
            v = 8750.0f;
        // Tested before the l > 150 rule, so a lead that passes 8 there already counts as a
        // breakaway in this same call.
        if (g > 8.0f)
            *breakaway = 1;
        if (l > 150.0f) {
            if (*breakaway == 0)
                v = 6300.0f;
            else if (g < 1.0f)
                v = 8750.0f;
        }
        break;
    case 5:
        // Climbs from 7700 at l = 0 to just under 11200 at l = 7, after which the plain 7000 is
        // back until the shared stretch from 8 onwards.
        if (l < 7.0f)
            v = 7000.0f * (l / 14.0f + 1.1f);
        if (l > 15.0f && l < 36.0f)
            v = 10500.0f;
        if ((l > 36.0f && l < 55.0f) || (l > 80.0f && l < 100.0f))
            v = 8750.0f;
        if (g > 8.0f)
            *breakaway = 1;
        if (g > 3.0f) {
            // Slows racer 1 in proportion to its lead: g = 5 gives f = 0.25 and 5250, and from g =
            // 6.2 the cap holds it at 4200. After a breakaway f is a flat 0.1, so a lead of 9 runs
            // at 6300, faster than a lead of 7.
            float f = (g - 3.0f) / 8.0f;
            if (f > 0.4f)
                f = 0.4f;
            if (*breakaway == 1)
                f = 0.1f;
            v = 7000.0f * (1.0f - f);
        }
        if (l > 150.0f) {
            if (*breakaway == 0) {
                v = 6300.0f;
                if (l > 170.0f)
                    v = 5600.0f;
            } else {
                // Both tests can hold at once and the second wins: a lead of 0.5 ends at 10500,
                // and 8750 is left only when racer 1 is level or behind.
                if (g < 1.0f)
                    v = 8750.0f;
                if (g > 0.0f)
                    v = 10500.0f;
            }
        }
        break;
    default:
        break;
    }
    // the stretches every variant shares
    if (l > 8.0f && l < 21.0f)
        v = 7700.0f;
    if (l > 53.0f && l < 57.0f)
        v = 5250.0f;
    if (l > 57.0f && l < 76.0f)
        v = 7000.0f;
    if (l > 95.0f && l < 109.0f)
        v = 5250.0f;
    if (l > 130.0f && l < 136.0f)
        v = 8750.0f;
    return v;
}

// The lead is the difference of the two lap positions, so it is negative while racer 0 is in
// front. The limit is worked out afresh on each update; only GfinaleBreakaway carries over from
// one call to the next.
void GfinaleSetSpeedLimits(Course *course)
{
    Ant *runner = &Ants[1];
    float l = runner->trackState.pp;
    float g = l - Ants[0].trackState.pp;
    int variant = GrandFinaleVariant;
    if (variant >= 0 && variant <= 3) {
        // Lifts racer 1's current polygon to a floor: in variant 2 a value of 20 becomes 43, while
        // 60 is left alone.
        int32_t raised = variant < 2 ? 110 : 43;
        if (runner->trackState.currentPolygon < raised)
            runner->trackState.currentPolygon = raised;
    }
    if (variant >= 2 && variant <= 5 && COURSE_MAX_EXTRA_OBJECTS > 2) {
        course->extraWorldVisible[2] = 0;
        if (variant >= 4)
            course->extraWorldVisible[1] = 0;
    }
    float v = GfinaleSpeedLimit(variant, l, g, &GfinaleBreakaway);
    const int16_t *table = GfinaleTriggerTable(variant);
    if (table)
        GfinaleCheckTriggers(course, table);
    runner->runForce = runner->baseRunForce = v;
    DebugTuningValues[6] = v;
}

// ---------------------------------------------------------------- pads

void GfinaleCheckTriggers(Course *, const int16_t *pads)
{
    if (!GfinaleModule)
        return;
    int n = GfinaleBobberUnder[1];
    for (int k = 0; pads[k] != -1; k++) {
        int p = pads[k];
        RwV3d a, b;
        if (p != n || p < 0 || p >= GFINALE_PADS || GfinaleModule->padTimers[p] != 0 || !GfinaleSparkPoints(p, &a, &b))
            continue;
        GfinaleModule->padTimers[p] = 1;
        GfinaleEmitSparks(&a, &b);
    }
}

void GfinaleEmitSparks(const RwV3d *a, const RwV3d *b)
{
    for (int k = 0; k < 16; k++) {
        // Spreads the sparks over 16 slots of 8 in 128, each shifted by up to 4 so that they don't
        // look evenly spaced. For k = 5, f lies between 36 and 44, which is 0.28 to 0.34 of the
        // way from b to a.
        float f = 8.0f * (float)k + RandomFloatRange(-4.0f, 4.0f);
        RwV3d point = {b->x + (a->x - b->x) * f / 128.0f, b->y + (a->y - b->y) * f / 128.0f,
                       b->z + (a->z - b->z) * f / 128.0f};
        EffectInstance spark = {};
        spark.alphaStep = RandomIntRange(0, 16);
        EffectsTriggerEffect(33, point, 0.5f, &spark);
    }
}

void GfinaleUpdateBobbers(Course *)
{
    // the first foot of racer 0, the second of racer 1
    for (int v = 0; v < 2; v++)
        GfinaleBobberUnder[v] = FinaleBobberIndex(Ants[v].feet[v].materialIndex);
    if (!GfinaleModule)
        return;
    for (int i = 0; i < GFINALE_PADS; i++) {
        int32_t &c = GfinaleModule->padTimers[i];
        float &offset = FinaleBobberOffsets[i];
        if (c == 0) {
            // Each pad runs 13 frames ahead of the one before it, so neighbours don't rise and
            // fall together. The offset is set outright here, not added to, so an idle pad cannot
            // drift.
            offset = sinf((float)(AnimFrameCount + 13 * i) / 9.0f) / 24.0f;
            if (i == GfinaleBobberUnder[0] || i == GfinaleBobberUnder[1])
                offset = PAD_DIP;
            continue;
        }
        if (c == GFINALE_SUNK)
            continue;
        // The leap adds to the offset: up by about 0.54 until c = 15, down by about 0.6 until c =
        // 31, then 0.0625 per update, the speed the sine part ends on. The pad reaches PAD_SUNK
        // after some 80 more updates, so c stays near 110 and cannot count up to GFINALE_SUNK by
        // itself.
        c++;
        if (c < 16)
            offset += cosf((float)c / 16.0f * 1.57f) / 16.0f;
        else if (c < 32)
            offset -= sinf((float)(c - 16) / 16.0f * 1.57f) / 16.0f;
        else if (offset <= PAD_SUNK)
            c = GFINALE_SUNK;
        else
            offset -= 0.0625f;
    }
}

// ---------------------------------------------------------------- crowds

// The sway every swaying object and its crowds share this frame.
static RwV3d Sway(void)
{
    // Depends on the frame counter alone, so the crowds placed in the update and the objects drawn
    // in render move together as long as the counter stays the same between the two.
    float t = (float)AnimFrameCount;
    return {sinf(t / 123.0f) / 4.0f, sinf(t / 47.0f) / 4.0f, sinf(t / 295.0f) / 4.0f};
}

// Picks the three swaying objects nearest racer 0 and moves the nine crowds onto them. The crowds
// belong to a rank, not to an object: when another object becomes the nearest, crowds 0 to 2 jump
// over to it.
void GfinaleUpdateCrowds(Course *course)
{
    GfinaleModuleRecord *m = GfinaleModule;
    if (!m)
        return;
    RwV3d racer = AntPosition(0);
    float best[3] = {FAR_AWAY, FAR_AWAY, FAR_AWAY};
    int which[3] = {-1, -1, -1};
    for (int i = 0; i < GFINALE_SWAYS; i++) {
        m->marks[i] = 0;
        RwV3d d = Sub(racer, course->placementMatrices[SWAY_MTS][i].pos);
        // Stretching the height favours objects on racer 0's own level: one lying 2 units below it
        // counts as 16 away, one 2 units above it as 8.
        d.y *= d.y > 0.0f ? 8.0f : 4.0f;   // racer 0 above the object counts double
        float length = RwV3dLength(&d);
        for (int k = 0; k < 3; k++) {
            if (length >= best[k])
                continue;
            // Keeps the three best in rising order. With 5, 9 and 12 held, a length of 7 moves 9
            // to the last place, drops 12 and takes the middle.
            for (int j = 2; j > k; j--) {
                best[j] = best[j - 1];
                which[j] = which[j - 1];
            }
            best[k] = length;
            which[k] = i;
            break;
        }
    }
    RwV3d s = Sway();
    for (int j = 0; j < 3; j++) {
        m->nearest[j] = which[j];
        if (which[j] < 0)
            continue;   // fewer than three objects near: that group stays where it was
        m->marks[which[j]] = 1;
        const RwMatrix *place = &course->placementMatrices[SWAY_MTS][which[j]];
        for (int i = 0; i < 3; i++) {
            int k = 3 * j + i;
            RpSpline *spline = ScriptSpline(course, k);
            int count = spline ? RpSplineGetNumControlPoints(spline) : 0;
            Crowd *crowd = &m->crowds[k];
            RwV3d sum = {0, 0, 0};
            for (int p = 0; p < count; p++) {
                RwV3d point;
                RpSplineGetControlPoint(spline, p, &point);
                // The control points are relative to the swaying object, so they go through its
                // placement matrix first; the sway is then added in world space, as PlaceAndRender
                // does for the object.
                RwV3dTransformPoints(&point, &point, 1, place);
                // The spline may have more points than the crowd has members. The extra points
                // move nobody but still count towards the centre.
                if (p < crowd->count) {
                    crowd->members[p].position[0] = point.x + s.x;
                    crowd->members[p].position[1] = point.y + s.y;
                    crowd->members[p].position[2] = point.z + s.z;
                }
                sum.x += point.x + s.x;
                sum.y += point.y + s.y;
                sum.z += point.z + s.z;
            }
            // Without control points the old centre is kept, which also avoids a division by zero.
            if (count > 0) {
                m->crowdCentres[k][0] = sum.x / (float)count;
                m->crowdCentres[k][1] = sum.y / (float)count;
                m->crowdCentres[k][2] = sum.z / (float)count;
                memcpy(crowd->centre, m->crowdCentres[k], sizeof(crowd->centre));
            }
        }
    }
    for (Crowd &crowd : m->crowds)
        CrowdUpdate(&crowd);
    EmitterArraySoundUpdate(m->crowdCentres, GFINALE_CROWDS);
}

// ---------------------------------------------------------------- boulders

struct BoulderLaunch {
    int variant;
    float above;             // racer 1's lap position past this
    int latch;               // with the latch at this (it goes one up)
    int n[2];
    float length[2];
};
// The rows of a variant must stay in order of rising latch with the lowest launch point first,
// because only the first row resets the latch.
static const BoulderLaunch BoulderLaunches[] = {
    {2, 86.0f, 0, {4, 5}, {4.0f, 3.5f}},  {2, 90.0f, 1, {4, 5}, {4.0f, 3.5f}},
    {3, 121.0f, 0, {0, 1}, {4.0f, 5.0f}}, {3, 124.0f, 1, {0, 1}, {5.0f, 4.0f}},
    {4, 86.0f, 0, {4, 5}, {4.0f, 3.5f}},  {4, 90.0f, 1, {4, 5}, {4.0f, 3.5f}},
    {4, 119.0f, 2, {0, 1}, {4.0f, 5.0f}}, {4, 122.0f, 3, {0, 1}, {5.0f, 4.0f}},
    {5, 45.0f, 0, {2, 3}, {4.0f, 3.5f}},  {5, 49.0f, 1, {2, 3}, {5.0f, 4.5f}},
    {5, 121.0f, 2, {0, 1}, {4.0f, 5.0f}}, {5, 124.0f, 3, {0, 1}, {5.0f, 4.0f}},
};

void GfinaleTriggerBoulders(Course *course)
{
    float l = Ants[1].trackState.pp;
    int first = 1;   // the variant's first row holds its latch reset
    for (const BoulderLaunch &row : BoulderLaunches) {
        if (row.variant != GrandFinaleVariant)
            continue;
        if (first && l <= row.above)
            GfinaleBoulderLatch = 0;
        first = 0;
        // The latch goes up inside the loop, so one update can fire two rows: in variant 4, going
        // from 85 to 91 launches at latch 0 and again at latch 1. Falling back to 86 or below arms
        // the whole sequence again.
        if (l > row.above && GfinaleBoulderLatch == row.latch) {
            GfinaleBoulderLatch++;
            GfinaleLaunchBoulder(course, row.n[0], row.length[0]);
            GfinaleLaunchBoulder(course, row.n[1], row.length[1]);
        }
    }
}

// Takes the first boulder that is not rolling and has a model. If all of them are busy, the launch
// is dropped without a message.
void GfinaleLaunchBoulder(Course *course, int n, float length)
{
    if (!GfinaleBoulders)
        return;
    RpSpline *spline = ScriptSpline(course, n + FIRST_BOULDER_SPLINE);
    if (!spline) {
        DebugPrintf("Grand finale: no boulder spline %d\n", n + FIRST_BOULDER_SPLINE);
        return;
    }
    for (int i = 0; i < GFINALE_BOULDERS; i++) {
        GfinaleBoulder *b = &GfinaleBoulders[i];
        if (b->state == 1 || !b->clump)
            continue;
        b->state = 1;
        // The length comes from the launch row and is not measured on the spline; it sets how much
        // distance makes up one unit of the parameter.
        b->length = length;
        b->splineIndex = n + FIRST_BOULDER_SPLINE;
        b->spline = spline;
        b->parameter = 0.05f;
        b->distance = length * 0.05f;
        b->speed = 0.0f;
        return;
    }
}

// Places the boulder at its current parameter first and only then advances it, so a new boulder is
// shown once at its starting point. A step longer than 0.07 seconds is skipped whole, which keeps
// a long frame from throwing the boulder far down the spline.
void GfinaleRollBoulder(GfinaleBoulder *b, float t)
{
    if (t > 0.07f || !b->clump || !b->clump->frame || !b->spline)
        return;
    if (b->parameter <= 0.05f) {
        b->parameter = 0.05f;
        b->distance = b->length * 0.05f;
    }
    // In degrees, one full turn for about every 0.39 of distance: a start at distance 0.2 gives
    // roughly -183.
    float angle = b->distance / 3.1416f * -360.0f * 8.0f;
    RwV3d p, tangent;
    if (RpSplineFindPosition(b->spline, rpSPLINEPATHSMOOTH, b->parameter, &p, &tangent) < 0.0f)
        return;
    // the spline's tangent scales with its length: the roll wants the direction
    if (RwV3dNormalize(&b->tangent, &tangent) == 0.0f)
        b->tangent = {0.0f, 0.0f, 0.0f};
    // The level direction at right angles to the tangent, which is the axle for rolling forwards.
    RwV3d axis = {-b->tangent.z, 0.0f, b->tangent.x};
    RwFrame *frame = b->clump->frame;
    if (axis.x == 0.0f && axis.z == 0.0f) {
        // straight up or down: no roll axis, the boulder just stands at the point
        RwFrameTranslate(frame, &p, rwCOMBINEREPLACE);
    } else {
        // The rotation must come first and replace the old matrix; turning after the move would
        // swing the boulder round the world origin.
        RwFrameRotate(frame, &axis, angle, rwCOMBINEREPLACE);
        RwFrameTranslate(frame, &p, rwCOMBINEPOSTCONCAT);
    }
    if (b->tangent.y <= 0.0f) {
        // The fall speeds the boulder up, then a drag that grows with the square holds it back:
        // from 0.3 with tangent.y = -0.5 and t = 1/60 it goes to about 0.409 and then to 0.353. On
        // a climb neither is applied.
        b->speed += b->tangent.y * -13.066667f * t;
        b->speed -= b->speed * b->speed / 3.0f;
    }
    // Keeps a boulder moving that starts from rest or has no slope to gain speed on, so it still
    // reaches the end and becomes free.
    if (b->speed < 0.1f)
        b->speed = 0.1f;
    b->distance += t * b->speed;
    // A length of zero counts as having arrived, which frees the boulder at once.
    b->parameter = b->length > 0.0f ? b->distance / b->length : 0.95f;
    if (b->parameter >= 0.95f) {
        b->parameter = 0.05f;
        b->distance = b->length * 0.05f;
        b->speed = 0.0f;
        b->state = 0;
    }
}

static void EmitBoulderDust(const GfinaleBoulder *b)
{
    // Reads the position and tangent that GfinaleRollBoulder has just set, so it must run after
    // the roll.
    RwV3d at = b->clump->frame->modelling.pos;
    at = {at.x + b->tangent.x / 8.0f, at.y + b->tangent.y / 8.0f, at.z + b->tangent.z / 8.0f};
    EffectsTriggerEffect(10, at, 1.0f, &GfinaleDustTemplate);
}

void GfinaleCheckBoulderHits(RpClump *clump, float radius)
{
    if (!clump || !clump->frame)
        return;
    RwV3d c = clump->frame->modelling.pos;
    for (int r = 0; r < RacersInRace(); r++) {
        RwV3d d = Sub(c, AntPosition(r));
        if (RwV3dLength(&d) - (0.2f + radius) > 0.0f)
            continue;
        Ant *ant = &Ants[r];
        if (ant->resetState == 0) {
            AntSetAnimState(ant, 10);
            // A count already running is left alone, so staying in contact doesn't start it over.
            if (ant->bonkTicks == 0.0f)
                ant->bonkTicks = 1.0f;
        }
        return;
    }
}

void GfinaleUpdateBoulders(Course *course)
{
    if (!GfinaleBoulders)
        return;
    // Comes before the loop so that a boulder launched now is put on its spline in the same
    // update, before its dust and hits use its position.
    GfinaleTriggerBoulders(course);
    for (int i = 0; i < GFINALE_BOULDERS; i++) {
        GfinaleBoulder *b = &GfinaleBoulders[i];
        if (b->state != 1 || !b->clump || !b->clump->frame)
            continue;
        GfinaleRollBoulder(b, FrameSeconds);
        EmitBoulderDust(b);
        GfinaleCheckBoulderHits(b->clump, 0.5f);
    }
}

// ---------------------------------------------------------------- create, reset, destroy

static RpClump *HiddenClump(Course *course, int i)
{
    // The course's own copy is switched off because the script draws the clones and boulders
    // itself.
    RpClump *clump = CourseClump(course, i);
    if (!clump)
        DebugPrintf("Grand finale: no clump %d\n", i);
    else
        course->clumpVisible[i] = 0;
    return clump;
}

// Both allocations must succeed before the end-game scene or the clones are made, so a failure has
// only the two blocks to give back.
int GfinaleCourseCreate(Course *course)
{
    PrepareRouteAIData(course, 0);
    GfinaleModule = (GfinaleModuleRecord *)RwMalloc(sizeof(GfinaleModuleRecord));
    GfinaleBoulders = (GfinaleBoulder *)RwMalloc(sizeof(GfinaleBoulder) * GFINALE_BOULDERS);
    if (!GfinaleModule || !GfinaleBoulders) {
        DebugPrintf("Grand finale: out of memory\n");
        RwFree(GfinaleModule);
        RwFree(GfinaleBoulders);
        GfinaleModule = nullptr;
        GfinaleBoulders = nullptr;
        return 0;
    }
    // Zero is the starting state the rest relies on: timers at 0 bob and boulders in state 0 are
    // free.
    memset(GfinaleModule, 0, sizeof(GfinaleModuleRecord));
    memset(GfinaleBoulders, 0, sizeof(GfinaleBoulder) * GFINALE_BOULDERS);
    if (GfinaleScene.initEndGame)
        GfinaleScene.initEndGame();
    for (int k = 0; k < GFINALE_CROWDS; k++) {
        if (!ScriptSpline(course, k))
            DebugPrintf("Grand finale: no crowd spline %d\n", k);
        CrowdCreateDefault(&GfinaleModule->crowds[k], ScriptSpline(course, k));   // none: an empty crowd
    }
    RpClump *pads[3];
    for (int k = 0; k < 3; k++)
        pads[k] = HiddenClump(course, k);
    for (int i = 0; i < GFINALE_PADS; i++) {
        RpClump *model = pads[RandomIntRange(0, 2)];
        GfinaleModule->pads[i] = model ? RpClumpClone(model) : nullptr;
        FinaleBobberOffsets[i] = 0.0f;
    }
    RpClump *sway = HiddenClump(course, SWAY_CLUMP);
    for (int i = 0; i < GFINALE_SWAYS; i++)
        GfinaleModule->sways[i] = sway ? RpClumpClone(sway) : nullptr;
    for (int i = 0; i < GFINALE_TORCHES; i++) {
        GfinaleTorchPoints[i] = course->placementMatrices[TORCH_MTS][i].pos;
    }
    GfinaleDustTemplate = EffectInstance{};
    GfinaleDustTemplate.red = 112;
    GfinaleDustTemplate.green = 80;
    GfinaleDustTemplate.blue = 16;
    GfinaleDustTemplate.uRight = 0.5f;
    GfinaleDustTemplate.uLeft = 0.25f;
    GfinaleDustTemplate.vBottom = 0.25f;
    GfinaleDustTemplate.vTop = 0.0f;
    RwRGBA prelit = {128, 112, 112, 255};
    for (int i = 0; i < GFINALE_BOULDERS; i++) {
        // a boulder without a model, a frame or an atomic is left out
        RpClump *clump = HiddenClump(course, FIRST_BOULDER_CLUMP + i);
        RpAtomic *atomic = clump && clump->frame ? ClumpGetFirstAtomic(clump) : nullptr;
        if (clump && !atomic)
            DebugPrintf("Grand finale: boulder %d has no model\n", i);
        // Boulders use the course's clump itself, not a clone, so Destroy frees the array but not
        // the clumps.
        GfinaleBoulders[i].clump = atomic ? clump : nullptr;
        if (atomic)
            AtomicSetPrelitColour(atomic, &prelit);
    }
    return 1;
}

// Also serves a restart with everything still loaded, so it only clears state. The torch points
// must already have been filled by Create.
void GfinaleCourseReset(Course *course)
{
    if (GfinaleBoulders) {
        // The state is not touched: a boulder still rolling goes back to the top of its spline,
        // where GfinaleRollBoulder lifts the parameter from 0 to 0.05.
        for (int i = 0; i < GFINALE_BOULDERS; i++)
            GfinaleBoulders[i].speed = GfinaleBoulders[i].distance = GfinaleBoulders[i].parameter = 0.0f;
    }
    if (GfinaleModule)
        memset(GfinaleModule->padTimers, 0, sizeof(GfinaleModule->padTimers));
    for (float &offset : FinaleBobberOffsets)
        offset = 0.0f;
    // The pads under the runners and the boulder latch start afresh too. The
    // pad triggers read the pad racer 1 stood on at the last update, and the
    // jump counters were just cleared: left over from the race before, a
    // restart while racer 1 stood on a trigger pad would make that pad leap
    // on the new race's first update, before anybody had reached it; and a
    // latch left by the race before would hold the boulders back until racer 1
    // was again below the first launch point.
    GfinaleBobberUnder[0] = GfinaleBobberUnder[1] = -1;
    GfinaleBoulderLatch = 0;
    course->finaleFlag = 1;
    GfinaleBreakaway = 0;
    TorchesCreate(GfinaleTorchPoints, GFINALE_TORCHES, 0.3f);
}

void GfinaleCourseInit(Course *course)
{
    if (!GfinaleModule && !GfinaleCourseCreate(course))
        return;
    GfinaleCourseReset(course);
}

void GfinaleCourseDestroy(Course *)
{
    // The crowds and clones hang from the record, so they go before it. The end-game scene is
    // unloaded in here because it was loaded only if the record exists; setting the pointer to
    // null makes the next Init create everything again.
    if (GfinaleModule) {
        for (Crowd &crowd : GfinaleModule->crowds)
            CrowdClear(&crowd);
        for (RpClump *&clone : GfinaleModule->pads)
            if (clone)
                RpClumpDestroy(clone);
        for (RpClump *&clone : GfinaleModule->sways)
            if (clone)
                RpClumpDestroy(clone);
        RwFree(GfinaleModule);
        GfinaleModule = nullptr;
        if (GfinaleScene.destroyEndGame)
            GfinaleScene.destroyEndGame();
    }
    RwFree(GfinaleBoulders);
    GfinaleBoulders = nullptr;
}

// ---------------------------------------------------------------- update and render

// Boulders 0-3 carry a looping course sound; a free one's is far away.
static const int BoulderSounds[4] = {14, 1, 2, 0};

// The sounds come last so that they use this update's boulder positions.
void GfinaleCourseUpdate(Course *course, int)
{
    course->extraWorldLate[0] = 1;
    GfinaleSetSpeedLimits(course);
    GfinaleUpdateCrowds(course);
    TorchesUpdate();
    GfinaleUpdateBobbers(course);
    GfinaleUpdateBoulders(course);
    EmitterListSoundUpdate(reinterpret_cast<const float(*)[3]>(GfinaleTorchPoints), GFINALE_TORCHES);
    for (int i = 0; i < 4; i++) {
        const GfinaleBoulder *b = GfinaleBoulders ? &GfinaleBoulders[i] : nullptr;
        float p[3] = {1000.0f, 1000.0f, 1000.0f};
        if (b && b->state == 1 && b->clump && b->clump->frame) {
            const RwV3d &at = b->clump->frame->modelling.pos;
            p[0] = at.x;
            p[1] = at.y;
            p[2] = at.z;
        }
        SpotEffectTrigger(p, BoulderSounds[i], 1, 2);
    }
}

static void PlaceAndRender(RpClump *clone, const RwMatrix *place, RwV3d lift)
{
    if (!clone || !clone->frame)
        return;
    // Works on a copy, so the lift is not added to the course's placement matrix again on each
    // frame.
    RwMatrix m = *place;
    m.pos.x += lift.x;
    m.pos.y += lift.y;
    m.pos.z += lift.z;
    RwFrameTransform(clone->frame, &m, rwCOMBINEREPLACE);
    RpClumpRender(clone);
}

static void RenderBobbers(Course *course)
{
    RwV3d racer = AntPosition(0);
    for (int i = 0; i < GFINALE_PADS; i++) {
        const RwMatrix *place = &course->placementMatrices[PAD_MTS][i];
        RwV3d d = Sub(place->pos, racer);
        // Draws only pads within 10 units of height and 25 units across from racer 0; 625 is 25
        // squared, which saves a square root for each pad.
        if (FinaleBobberOffsets[i] <= PAD_SUNK || fabsf(d.y) > 10.0f || d.x * d.x + d.z * d.z >= 625.0f)
            continue;
        PlaceAndRender(GfinaleModule->pads[i], place, {0.0f, FinaleBobberOffsets[i], 0.0f});
    }
}

static void RenderSways(Course *course)
{
    RwV3d s = Sway();
    for (int i = 0; i < GFINALE_SWAYS; i++)
        if (GfinaleModule->marks[i])
            PlaceAndRender(GfinaleModule->sways[i], &course->placementMatrices[SWAY_MTS][i], s);
}

void GfinaleCourseRender(Course *course, RwCamera *camera)
{
    if (!GfinaleModule)
        return;
    if (BeginWorldPass(course->world, camera)) {
        for (Crowd &crowd : GfinaleModule->crowds)
            CrowdRender(&crowd, camera);
        RenderBobbers(course);
        RenderSways(course);
        TorchesRender();
        EndWorldPass(course->world, camera);
    }
    // The boulders are drawn in a second pass on lightWorld, opened only after the first one has
    // been closed.
    if (GfinaleBoulders && BeginWorldPass(course->lightWorld, camera)) {
        for (int i = 0; i < GFINALE_BOULDERS; i++)
            if (GfinaleBoulders[i].state == 1 && GfinaleBoulders[i].clump)
                RpClumpRender(GfinaleBoulders[i].clump);
        EndWorldPass(course->lightWorld, camera);
    }
}
