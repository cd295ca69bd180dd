// oval.cpp -- the oval course's script: the water oval. Routes 1 and 2 bring
// 24 jumpers that drop from the sky onto fixed spots, splash and throw the
// cars standing there into the air under a thickening fog; route 3 brings
// four reflective copies that push cars away and carry looping sounds. Every
// route has caustics on its water and drifting fireflies.
#include "oval.h"

#include "caustics.h"
#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/timeofday.h"
#include "effects/effects.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/frames.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

// Switches the course's features by route and keeps them running. Init sets two flags, jumpers for
// routes 1 and 2 and copies for route 3, which gate the update and draw functions of each. The
// clones behind both are built once, on any route, and held in the course's persistent words,
// three to a jumper: spot, timer and clone. The update counts each timer down and acts on the
// cars, and the draw step works out a jumper's height from that same timer, so landing, splash and
// throw agree.
int32_t OvalJumpersOn;
int32_t OvalCopiesOn;
float OvalFogLevel;

const float OvalJumperSpots[OVAL_SPOTS][3] = {
    {-79.578f, 1.7f, 17.973f}, {-54.475f, 0.0f, 29.259f}, {-36.946f, 0.034f, -26.55f}, {-18.759f, 3.21f, 9.795f},
    {-19.761f, 3.424f, 12.23f}, {-20.975f, 3.556f, 14.594f}, {-22.392f, 3.6f, 16.874f}, {-24.006f, 3.554f, 19.057f},
    {-25.806f, 3.42f, 21.132f}, {-27.783f, 3.205f, 23.086f}, {-29.927f, 2.919f, 24.909f}, {-32.224f, 2.577f, 26.59f},
    {-34.662f, 2.196f, 28.121f}, {-37.228f, 1.796f, 29.492f}, {-39.907f, 1.395f, 30.695f}, {-42.684f, 1.015f, 31.725f},
    {-45.543f, 0.674f, 32.575f}, {-48.47f, 0.39f, 33.241f}, {-51.446f, 0.176f, 33.719f}, {-54.456f, 0.044f, 34.006f},
    {-57.482f, 0.0f, 34.1f}, {-60.509f, 0.046f, 34.001f}, {-63.518f, 0.18f, 33.711f}, {-66.494f, 0.395f, 33.229f},
    {-69.419f, 0.681f, 32.559f}, {-72.276f, 1.023f, 31.705f}, {-75.052f, 1.404f, 30.671f}, {-77.728f, 1.804f, 29.464f},
    {-80.291f, 2.205f, 28.09f}, {-82.727f, 2.585f, 26.556f}, {-85.021f, 2.926f, 24.871f}, {-87.161f, 3.21f, 23.046f},
    {-89.134f, 3.424f, 21.089f}, {-90.931f, 3.556f, 19.012f}, {-92.54f, 3.6f, 16.826f}, {-93.953f, 3.554f, 14.544f},
    {-95.162f, 3.42f, 12.179f}, {-96.16f, 3.205f, 9.743f}, {-96.942f, 2.919f, 7.25f}, {-97.502f, 2.577f, 4.715f},
    {-97.839f, 2.196f, 2.151f}, {-97.95f, 1.796f, -0.428f}, {-97.834f, 1.395f, -3.006f}, {-97.493f, 1.015f, -5.569f},
    {-96.927f, 0.674f, -8.104f}, {-96.141f, 0.39f, -10.595f}, {-95.139f, 0.176f, -13.03f}, {-93.925f, 0.044f, -15.394f},
    {-92.508f, 0.0f, -17.674f}, {-90.894f, 0.046f, -19.857f}, {-89.094f, 0.18f, -21.932f}, {-87.117f, 0.395f, -23.886f},
    {-84.973f, 0.681f, -25.709f}, {-82.676f, 1.023f, -27.39f}, {-80.238f, 1.404f, -28.921f}, {-77.672f, 1.804f, -30.292f},
    {-74.993f, 2.205f, -31.495f}, {-72.216f, 2.585f, -32.525f}, {-69.357f, 2.926f, -33.375f}, {-66.43f, 3.21f, -34.041f},
    {-63.454f, 3.424f, -34.519f}, {-60.444f, 3.556f, -34.806f}, {-57.418f, 3.6f, -34.9f}, {-54.391f, 3.554f, -34.801f},
    {-51.382f, 3.42f, -34.511f}, {-48.406f, 3.205f, -34.029f}, {-45.481f, 2.919f, -33.359f}, {-42.624f, 2.577f, -32.505f},
    {-39.848f, 2.196f, -31.471f}, {-37.172f, 1.796f, -30.264f}, {-34.609f, 1.395f, -28.89f}, {-32.173f, 1.015f, -27.356f},
    {-29.879f, 0.674f, -25.671f}, {-27.739f, 0.39f, -23.846f}, {-25.766f, 0.176f, -21.889f}, {-23.969f, 0.044f, -19.812f},
    {-22.36f, 0.0f, -17.626f}, {-20.947f, 0.046f, -15.344f}, {-19.738f, 0.18f, -12.979f}, {-18.74f, 0.395f, -10.543f},
    {-17.958f, 0.681f, -8.05f}, {-17.398f, 1.023f, -5.515f}, {-17.061f, 1.404f, -2.951f}, {-16.95f, 1.804f, -0.372f},
    {-17.066f, 2.205f, 2.206f}, {-17.407f, 2.585f, 4.769f}, {-17.973f, 2.926f, 7.304f}, {-24.671f, 0.001f, -23.938f},
};

// The copies form two pairs, and the second of each morphs at three quarters of the speed, so the
// two drift out of step.
static const struct {
    float place[3];
    float morphSpeed;
} OvalCopyPlaces[OVAL_COPIES] = {
    {{82.4f, -5.0f, -22.7f}, 1.0f}, {{75.6f, -4.1f, -27.3f}, 0.75f},
    {{67.8f, -6.8f, 26.6f}, 1.0f},  {{51.9f, -6.8f, 24.0f}, 0.75f},
};

// Top of a copy above its place, by morph target: a car at or above it passes over without a push.
const float OvalCopyHeights[OVAL_COPY_HEIGHTS] = {2.68f, 3.11f, 3.4f,  4.27f, 4.0f, 4.8f,  5.86f,
                                                  6.56f, 7.45f, 5.95f, 5.5f,  6.24f, 6.88f, 7.14f,
                                                  6.3f,  5.32f, 6.2f,  7.45f, 6.56f, 5.82f};

// ---------------------------------------------------------------- words

static CourseWord *JumperWords(Course *course, int j) { return &course->persistentFlags[OVAL_WORD_JUMPERS + 3 * j]; }
// Words 0 and 1 are integers, the spot index and the timer; word 2 holds the clone's pointer, null
// when none was made.
static RpClump *JumperClone(Course *course, int j) { return (RpClump *)JumperWords(course, j)[2].p; }
static RpClump *OvalCopy(Course *course, int c) { return (RpClump *)course->persistentFlags[OVAL_WORD_COPIES + c].p; }

// The lap position of the racer view 0 follows (its kart).
static float ViewZeroLapPosition(void)
{
    int r = Views[0].followedRacer;
    return r >= 0 && r < RACER_COUNT_MAX ? Vehicles[r].trackState.pp : 0.0f;
}

// ---------------------------------------------------------------- set-up

void OvalSetUpMorphCopies(Course *course)
{
    course->clumpVisible[1] = 0;
    RpClump *model = ScriptClump(course, 1);
    if (!model || !model->atomics)
        return;
    ClumpSetupMorphLoop(model, 0.05f);
    for (int j = 0; j < OVAL_JUMPERS; j++)
        JumperWords(course, j)[2].p = RpClumpClone(model);
}

void OvalSetUpReflectiveCopies(Course *course)
{
    course->clumpVisible[5] = 0;
    RpClump *model = ScriptClump(course, 5);
    if (!model || !model->atomics)
        return;
    RwTexture *reftex = RwTexDictionaryFindNamedTexture(course->textureDictionary, "reftex");
    ClumpSetupMorphLoop(model, 0.3f);
    for (int c = 0; c < OVAL_COPIES; c++) {
        RpClump *copy = RpClumpClone(model);
        course->persistentFlags[OVAL_WORD_COPIES + c].p = copy;
        EnvMapParams env = {0.5f, reftex, 0};
        if (RpAtomic *atomic = ClumpGetFirstAtomic(copy))
            AtomicEnableEnvMap(atomic, &env);
    }
    const float at[3] = {51.0f, -6.0f, 24.0f};
    SpotEffectTriggerEx(at, 12, SPOT_LOOP, 2, 52);
    SpotEffectTriggerEx(at, 13, SPOT_LOOP, 2, 52);
}

void OvalDestroyMorphCopies(Course *course)
{
    for (int j = 0; j < OVAL_JUMPERS; j++) {
        if (RpClump *clone = JumperClone(course, j))
            RpClumpDestroy(clone);
        JumperWords(course, j)[2].p = nullptr;
    }
}

void OvalDestroyReflectiveCopies(Course *course)
{
    for (int c = 0; c < OVAL_COPIES; c++) {
        if (RpClump *copy = OvalCopy(course, c))
            RpClumpDestroy(copy);
        course->persistentFlags[OVAL_WORD_COPIES + c].p = nullptr;
    }
}

// ---------------------------------------------------------------- hooks

void OvalCourseInit(Course *course)
{
    SetTimeOfDay(course, 4);
    // Both off first, so route 0 gets neither and a route change can't leave the old one on.
    OvalCopiesOn = OvalJumpersOn = 0;
    course->wheelSpinFlag = 0;
    if (course->route == 1 || course->route == 2) {
        OvalJumpersOn = 1;
        course->wheelSpinFlag = 1;
    } else if (course->route == 3) {
        OvalCopiesOn = 1;
    }
    memset(course->scriptScratch, 0, sizeof course->scriptScratch);
    DebugPrintf("Initialising Oval course\n");
    PrepareRouteAIData(course, 0);
    DebugPrintf("setting morph stuff\n");
    ReportMissingClumps(course, "Oval course", 7);
    static const RwV3d place0 = {25.018f, -11.488f, 40.0f}, place6 = {40.0f, -11.122f, -25.0f};
    PlaceClump(ScriptClump(course, 0), &place0, 0, 0.0f);
    PlaceClump(ScriptClump(course, 6), &place6, 0, 0.0f);
    course->clumpCullBack[0] = course->clumpCullBack[6] = 1;
    // Both sets are built whatever the route is, so a later change of route finds its clones
    // ready. The flag stops a restart from cloning again and losing the first pointers.
    if (course->persistentFlags[OVAL_WORD_BUILT].i == 0) {
        OvalSetUpMorphCopies(course);
        OvalSetUpReflectiveCopies(course);
        course->persistentFlags[OVAL_WORD_BUILT].i = 1;
    }
    DebugPrintf("Oval course Initialised \n");
}

// The fog of the jumpers' routes: distance, far clip and screen pulse from
// the fog level.
void OvalFogFromLevel(float level)
{
    // Level 0 gives a start of 15, a far clip of 70 and a pulse of 256; 500 gives 35, 80 and 128;
    // 1000 gives 55, 90 and 0.
    float e = level / 50.0f;
    FogStart = 2.0f * e + 15.0f;
    FarClipDistance = e + 70.0f;
    ScreenPulseLevel = (int32_t)((20.0f - e) / 20.0f * 256.0f);
}

// A new drop for jumper j: a timer and the first free spot from r on.
static void OvalChooseDrop(Course *course, int j)
{
    CourseWord *w = JumperWords(course, j);
    int r;
    // Jumpers 0 and 1 search from spots 0 and 1 with short timers, so they land 800 and 1000 ticks
    // after the choice. The rest get timers of 9000 to 13095 and land 3000 ticks later at the
    // earliest.
    if (j < 2) {
        w[1].i = j == 0 ? 6800 : 7000;
        r = j;
    } else {
        w[1].i = (rand() & 0xFFF) + 9000;
        // A 12-bit random number is scaled to the table: 0 gives spot 0, 2048 the middle, and 4095
        // still stays below OVAL_SPOTS.
        r = ((rand() & 0xFFF) * OVAL_SPOTS) / 4096;
    }
    // The jumper's own old spot must not count as taken.
    w[0].i = -1;
    // Stepping to the next spot can land on a jumper already passed, so the scan repeats until a
    // whole pass finds no clash: with spots 6 and 5 taken in that order, 5 moves to 6 and the
    // second pass moves it to 7. It ends because there are more spots than jumpers.
    for (int moved = 1; moved;) {
        moved = 0;
        for (int k = 0; k < OVAL_JUMPERS; k++)
            if (JumperWords(course, k)[0].i == r) {
                r = (r + 1) % OVAL_SPOTS;
                moved = 1;
            }
    }
    w[0].i = r;
    if (RpAtomic *a = ClumpGetFirstAtomic(JumperClone(course, j))) {
        RpMorphAtomicSetCurrentInterpolator(a, 0);
        RpMorphAtomicSetTime(a, 0.0f);
    }
}

void OvalUpdateJumpers(Course *course, int ticks)
{
    if (!OvalJumpersOn) {
        // Fog left from a jumper route is taken down once: the clip planes are set again for the
        // main camera and each view, then the flag goes to 0 and later updates skip this.
        if (FogEnabled == 1) {
            if (MainCamera)
                CameraSetClipPlanes(MainCamera);
            for (int v = 0; v < VIEW_COUNT_MAX; v++)
                if (Views[v].camera)
                    CameraSetClipPlanes(Views[v].camera);
            FogEnabled = 0;
            ScreenPulseMode = 0;
        }
        return;
    }
    Views[0].sunShown = 0;
    FogEnabled = 1;
    FogDensity = 0.2f;
    FogType = 1;
    FogColour[0] = 149;
    FogColour[1] = 164;
    FogColour[2] = 179;
    FogColour[3] = 255;
    FogStart = 15.0f;
    FarClipDistance = 70.0f;
    // With two or more players the view is cut to 60 and the timers stand still, as
    // OvalRenderJumpers draws no jumpers then either.
    if (PlayerCount >= 2) {
        FarClipDistance = 60.0f;
        return;
    }
    if (ViewCount == 1) {
        ScreenPulseMode = 1;
        // Half the ticks, rounded down: 17 ticks move the level by 8, so the full 1000 takes some
        // 2100 ticks.
        int h = ticks / 2;
        if (Views[0].position.x > 8.0f)
            OvalFogLevel = fminf(OvalFogLevel + (float)h, 1000.0f);
        else
            OvalFogLevel = fmaxf(OvalFogLevel - (float)h, 0.0f);
        OvalFogFromLevel(OvalFogLevel);
    }
    for (int j = 0; j < OVAL_JUMPERS; j++) {
        CourseWord *w = JumperWords(course, j);
        if (w[1].i > 0)
            w[1].i -= ticks;
        else
            OvalChooseDrop(course, j);
        if (w[0].i > OVAL_SPOTS - 1 || w[0].i < 0)
            w[0].i = 0;
        const float *spot = OvalJumperSpots[w[0].i];
        // Ticks since the timer stood at 9000, negative before that. The splash window is 3001 to
        // 3099, just after the landing at timer 6000, and it acts on every update inside it: about
        // six times at 17 ticks each.
        int g = 9000 - w[1].i;
        if (g > 3000 && g < 3100) {
            static const int sounds[4] = {20, 21, 22, 22};
            SpotEffectTrigger(spot, sounds[j % 4], SPOT_ONCE, 2);
            for (int k = 0; k < 8; k++) {
                RwV3d at = {spot[0] + sinf(k * 0.7854f), spot[1] - 0.25f, spot[2] + cosf(k * 0.7854f)};
                EffectsTriggerEffect(9, at, 0.1f, nullptr);
            }
        }
        // For 999 ticks after landing the spot throws cars up. The upward speed is set, not added,
        // and only with four wheels down, so a car already in the air is not thrown again.
        if (w[1].i >= 5001 && w[1].i <= 5999)
            for (int r = 0; r < RacersInRace(); r++) {
                Vehicle *car = &Vehicles[r];
                const RwV3d q = VehicleCurrentPose(car)->pos;
                float dx = q.x - spot[0], dy = q.y - spot[1], dz = q.z - spot[2];
                if (car->wheelsOnGround == 4.0f && dx * dx + dy * dy + dz * dz < 1.5f * 1.5f)
                    car->velocity[1] = 1000.0f;
            }
    }
}

void OvalUpdateEffects(Course *course, int)
{
    if (!OvalCopiesOn)
        return;
    float sound[OVAL_COPIES][3];
    for (int c = 0; c < OVAL_COPIES; c++) {
        const float *place = OvalCopyPlaces[c].place;
        int k = RpMorphAtomicGetCurrentInterpolator(ClumpGetFirstAtomic(OvalCopy(course, c)));
        k = k < 0 ? 0 : k >= OVAL_COPY_HEIGHTS ? OVAL_COPY_HEIGHTS - 1 : k;   // more targets than heights
        if (k < 10 || k > 17)
            for (int m = 0; m < 4; m++) {
                float jx = RandomFloatRange(-0.1f, 0.1f);
                float jz = RandomFloatRange(-0.1f, 0.1f);
                RwV3d at = {place[0] + 0.5f * sinf(m * 1.5708f) + jx, place[1], place[2] + 0.5f * cosf(m * 1.5708f) + jz};
                EffectsTriggerEffect(5, at, 0.1f, nullptr);
            }
        for (int r = 0; r < RacersInRace(); r++) {
            Vehicle *car = &Vehicles[r];
            const RwV3d q = VehicleCurrentPose(car)->pos;
            float hx = q.x - place[0], hz = q.z - place[2];
            // The push needs the car within 1.25 of the middle and under the copy's top: at target
            // 0 a car 3 units up clears the 2.68.
            if (sqrtf(hx * hx + hz * hz) < 1.25f && q.y - place[1] < OvalCopyHeights[k]) {
                // Half the speed, but at least 1000, which covers speeds under 2000: at 3000, a
                // car 1 unit off in x gains 1500.
                float f = fmaxf(car->speed * 0.5f, 1000.0f);
                car->velocity[0] += hx * f;
                car->velocity[2] += hz * f;
            }
        }
        // The sound sinks as the morph runs: 12 below at target 0, 63 at 17, level at 18 and 15
        // below at 19.
        float drop = k < 18 ? 3.0f * k + 12.0f : k > 18 ? 3.0f * (k - 18) + 12.0f : 0.0f;
        sound[c][0] = place[0];
        sound[c][1] = place[1] - drop;
        sound[c][2] = place[2];
    }
    // Two loops serve four copies, so view 0's lap position decides which pair gets them: the
    // first below 35, otherwise the second.
    int first = ViewZeroLapPosition() < 35.0f ? 0 : 2;
    SpotEffectTriggerEx(sound[first], 12, SPOT_LOOP, 2, 22);
    SpotEffectTriggerEx(sound[first + 1], 13, SPOT_LOOP, 2, 22);
}

void OvalUpdateCopies(Course *course)
{
    if (!OvalCopiesOn)
        return;
    for (int c = 0; c < OVAL_COPIES; c++) {
        RpClump *copy = OvalCopy(course, c);
        if (!copy)
            continue;
        if (RpAtomic *a = ClumpGetFirstAtomic(copy))
            RpMorphAtomicAddTime(a, FrameSeconds * OvalCopyPlaces[c].morphSpeed);
        const RwV3d at = {OvalCopyPlaces[c].place[0], OvalCopyPlaces[c].place[1], OvalCopyPlaces[c].place[2]};
        PlaceClump(copy, &at, 0, 0.0f);
    }
}

void OvalCourseUpdate(Course *course, int ticks)
{
    course->clumpCullBack[2] = 1;
    // Clump 2 is the water OvalCourseRender draws itself, so the course's flag stays off.
    course->clumpVisible[2] = 0;
    course->clumpVisible[3] = course->clumpVisible[4] = OvalJumpersOn;
    course->clumpLate[4] = 1;
    int sixShown = course->route == 0 || course->route == 2;
    course->extraWorldVisible[6] = sixShown;
    course->extraWorldVisible[7] = !sixShown;
    // Low detail drops the jumpers and copies with the caustics and fireflies, so their timers and
    // pushes stop as well.
    if (!LowDetail) {
        RwTexture *caustics = CausticsAnimator(course, 1);
        CausticsApplyToWorld(course->extraWorlds[5], caustics);
        CausticsApplyToClump(ScriptClump(course, 2), caustics);
        OvalUpdateJumpers(course, ticks);
        // Reads the morph targets before OvalUpdateCopies advances them, so dust and pushes match
        // what the last frame drew.
        OvalUpdateEffects(course, ticks);
        OvalUpdateCopies(course);
        // One firefly in each of two boxes: x -75 to -20 with z -39 to -18, and x -90 to -12 with
        // z 16 to 38.
        for (int f = 0; f < 2; f++) {
            float size = RandomFloatRange(0.025f, 0.2f);
            float y = RandomFloatRange(0.5f, 4.0f);
            RwV3d at;
            if (f == 0) {
                at.x = -75.0f + RandomFloatRange(0.0f, 55.0f);
                at.y = y;
                at.z = -39.0f + RandomFloatRange(0.0f, 21.0f);
            } else {
                at.x = -90.0f + RandomFloatRange(0.0f, 78.0f);
                at.y = y;
                at.z = 16.0f + RandomFloatRange(0.0f, 22.0f);
            }
            EffectsTriggerEffect(7, at, size, nullptr);
        }
    }
    float lp = ViewZeroLapPosition();
    if ((course->route == 2 && lp > 26.0f && lp < 48.0f) || (course->route == 3 && lp > 5.0f && lp < 26.0f))
        Views[0].tracksideTimer += 2.0f * ticks;
}

void OvalRenderJumpers(Course *course)
{
    if (PlayerCount >= 2 || !OvalJumpersOn)
        return;
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    for (int j = 0; j < OVAL_JUMPERS; j++) {
        RpClump *clone = JumperClone(course, j);
        RpAtomic *a = ClumpGetFirstAtomic(clone);
        if (!a)
            continue;
        CourseWord *w = JumperWords(course, j);
        int timer = w[1].i, spot = w[0].i < 0 || w[0].i >= OVAL_SPOTS ? 0 : w[0].i;
        // The morph holds still in the fall and runs only after landing, when the timer is below
        // 6000.
        if (9000 - timer > 3000)
            RpMorphAtomicAddTime(a, FrameSeconds);
        // A timer of 9000 puts the jumper 30 above its spot, 6000 on it, and then it sinks slowly:
        // 0.5 below at 3000, 1 below at 0.
        float rise = timer >= 6000 ? (timer - 6000) / 100.0f : (timer - 6000) / 6000.0f;
        RwV3d at = {OvalJumperSpots[spot][0], OvalJumperSpots[spot][1] + rise, OvalJumperSpots[spot][2]};
        PlaceClump(clone, &at, 1, (float)(AnimFrameCount / 4));
        RpClumpRender(clone);
    }
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
}

void OvalRenderCopies(Course *course)
{
    if (!OvalCopiesOn)
        return;
    for (int c = 0; c < OVAL_COPIES; c++)
        if (RpClump *copy = OvalCopy(course, c))
            RpClumpRender(copy);
}

void OvalCourseRender(Course *course, RwCamera *camera)
{
    if (BeginWorldPass(course->world, camera)) {
        OvalRenderJumpers(course);
        EndWorldPass(course->world, camera);
    }
    if (BeginWorldPass(course->lightWorld, camera)) {
        OvalRenderCopies(course);
        EndWorldPass(course->lightWorld, camera);
    }
    RpClump *water = ScriptClump(course, 2);
    // The water comes last and writes no depth, so it lies over the jumpers and hides nothing
    // drawn later. BeginWorldPass stands last in the test, so no pass is opened that is not
    // closed.
    if (OvalJumpersOn && water && BeginWorldPass(course->world, camera)) {
        RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
        RpClumpRender(water);
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
        RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
        EndWorldPass(course->world, camera);
    }
}

void OvalCourseDestroy(Course *course)
{
    // The clones stay over route changes and restarts; they go when the
    // course is left, and whenever the whole course is destroyed (the next
    // load zeroes the words that hold them, and the program's end keeps
    // the same course number).
    if (RequestedCourseNumber != course->courseId || course->destroying) {
        OvalDestroyMorphCopies(course);
        OvalDestroyReflectiveCopies(course);
        // With the flag back at 0 the next Init clones again; left at 1, it would go on with null
        // pointers.
        course->persistentFlags[OVAL_WORD_BUILT].i = 0;
    }
}
