// inaflap.cpp -- the inaflap course's script and the bird it shares with the
// treetops course: watching a stretch of track, swooping on a car and
// knocking its driver out, or standing and flapping, the wing wind raising
// dust and pushing the cars in front. Grass tufts and a calling creature
// play looping morphs.
#include "inaflap.h"

#include "scripthelpers.h"

#include "course/course.h"
#include "course/timeofday.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "effects/effects.h"
#include "racers/vehicle.h"
#include "racers/vehicleupdate.h"

#include <math.h>
#include <string.h>

// Runs a bird as a state machine whose state and atomic sit in creatureAnims[0], with grass and a
// calling creature animated beside it. Init chains the morphs once and picks the bird's state by
// route; Update then hands InaflapUpdateBird the route's perch. On route 0 the bird goes from
// watching to going to swooping and back, while on route 1 it flaps, and InaflapFlapWings turns
// its frame before InaflapApplyWingWind pushes cars along its facing. The target and rocking
// direction are kept in persistent words and the rocking angle in the script scratch, so they
// carry over between updates.
enum {
    WORD_INAFLAP_SET_UP = 0,
    WORD_TREETOPS_SET_UP = 1,
    WORD_ROCK_DIRECTION = 2,
    WORD_BIRD_TARGET = 3,
};

// Each is 1 while the last flapping update was not on that interpolator. An interpolator can last
// several updates, and this lets its sound start only on the first of them.
static int FlapEdge34 = 1, FlapEdge40 = 1;
static int CallCounter;

// Ignores the data pointer, so the clump walk and the direct call in InaflapChainFirstAtomic both
// get the same 0.15.
RpAtomic *InaflapMorphChain(RpAtomic *atomic, void *)
{
    float seconds = 0.15f;
    return AtomicSetupMorphLoopCB(atomic, &seconds);
}

// The first atomic of a clump with its chain, or null with a log line.
RpAtomic *InaflapChainFirstAtomic(Course *course, int clump, const char *who)
{
    RpClump *c = CourseClump(course, clump);
    RpAtomic *atomic = c ? ClumpGetFirstAtomic(c) : nullptr;
    if (!atomic) {
        DebugPrintf("%s: clump[%d] has no atomic\n", who, clump);
        return nullptr;
    }
    InaflapMorphChain(atomic, nullptr);
    return atomic;
}

void InaflapCourseInit(Course *course)
{
    DebugPrintf("\n****************************************\n");
    DebugPrintf("\n  Initialising 'In A Flap' route %d\n", course->route);
    DebugPrintf("\n****************************************\n");
    PrepareRouteAIData(course, PREPARE_QUIET);
    course->extraWorldVisible[3] = 0;
    // Guards only the morph chains and the first states; the route's worlds, bird state and time
    // of day below are set on every Init.
    if (course->persistentFlags[WORD_INAFLAP_SET_UP].i) {
        DebugPrintf("\n## NOT initialising grass ##\n");
    } else {
        course->creatureAnims[0].atomic = InaflapChainFirstAtomic(course, 0, "INAFLAP BIRD ERROR");
        course->creatureAnims[0].state = BIRD_WATCHING;
        for (int k = 1; k <= 3; k++) {
            if (RpClump *grass = CourseClump(course, k))
                RpClumpForAllAtomics(grass, InaflapMorphChain, nullptr);
            // State 0 holds the grass still. Update sets 1 on route 1, and only then adds time to
            // its morphs.
            course->creatureAnims[k].state = 0;
        }
        course->creatureAnims[4].atomic = InaflapChainFirstAtomic(course, 4, "INAFLAP CREATURE ERROR");
        course->persistentFlags[WORD_INAFLAP_SET_UP].i = 1;
    }
    if (course->route == 0) {
        course->extraWorldVisible[4] = 0;
        course->extraWorldVisible[3] = 1;
        course->creatureAnims[0].state = BIRD_WATCHING;
        SetTimeOfDay(course, 6);
    } else if (course->route == 1) {
        course->extraWorldVisible[3] = 0;
        course->extraWorldVisible[4] = 1;
        course->creatureAnims[0].state = BIRD_FLAPPING;
        SetTimeOfDay(course, 3);
    } else {
        DebugPrintf("INAFLAP COURSE ERROR: no such route as %d\n", course->route);
    }
    DebugPrintf("'In A Flap' has been initialised\n");
}

static RwV3d CarPosition(int racer)
{
    return VehicleCurrentPose(&Vehicles[racer])->pos;
}

static float Distance(RwV3d a, RwV3d b)
{
    return sqrtf((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The wind blows only in flap phases 6 to 12; in the others s is 0, which leaves neither dust nor
// push. Returns the horizontal dust speed.
float InaflapApplyWingWind(Course *course, const RwMatrix *bird, int flapPhase, float strength)
{
    const RwV3d F = bird->at, P = bird->pos;
    float s = flapPhase >= 6 && flapPhase <= 12 ? strength : 0.0f;
    RwV3d dust = {P.x + 2.0f * F.x + RandomFloatRange(-2.0f, 2.0f), P.y + 0.1f,
                  P.z + 2.0f * F.z + RandomFloatRange(-2.0f, 2.0f)};
    RwV3d v = {s * F.x * 1.5f, course->courseId == 4 ? 0.18f : 0.005f, s * F.z * 1.5f};
    float dustSpeed = sqrtf(v.x * v.x + v.z * v.z);
    // With strength 0.2 and a level bird the speed is 0.2 * 1.5 = 0.3, enough for dust. The upward
    // part of v is not counted.
    if (dustSpeed > 0.08f) {
        EffectInstance tmpl;
        // Fields not set below reach the effect as zero instead of stack leftovers.
        memset(&tmpl, 0, sizeof(tmpl));
        tmpl.uRight = 0.5f;
        tmpl.uLeft = 0.25f;
        tmpl.vBottom = 0.25f;
        tmpl.vTop = 0.125f;
        if (course->courseId == 4) {
            tmpl.red = 192, tmpl.green = 128, tmpl.blue = 32;
        } else {
            tmpl.red = 48, tmpl.green = 48, tmpl.blue = 4;
        }
        tmpl.alpha = 64;
        tmpl.velocity = v;
        EffectsTriggerEffect(8, dust, 0.5f, &tmpl);
    }
    for (int i = 0; i < RacersInRace(); i++) {
        RwV3d c = CarPosition(i);
        RwV3d D = {c.x - P.x, c.y - P.y, c.z - P.z};
        float d = sqrtf(D.x * D.x + D.y * D.y + D.z * D.z);
        float a = 0.0f;   // a car right at the perch is straight ahead
        if (d >= 1e-6f) {
            float dot = (D.x * F.x + D.y * F.y + D.z * F.z) / d;
            // rounding can take the cosine just past 1
            dot = dot > 1.0f ? 1.0f : dot < -1.0f ? -1.0f : dot;
            a = acosf(dot) * 180.0f / (float)M_PI;
        }
        if (d < 18.0f && a < 45.0f) {
            // The push fades to nothing at 18 units: with s at 0.2 a car 8 units away gains 0.2 *
            // 360 * 10 / 2 = 360. It is added on each call in the wind phases, and follows the
            // bird's facing, not the line to the car.
            float push = s * 360.0f * (18.0f - d) / 2.0f;
            Vehicles[i].velocity[0] += F.x * push;
            Vehicles[i].velocity[2] += F.z * push;
        }
    }
    return dustSpeed;
}

// Needs a frame freshly reset to the perch, because it applies the whole angle and not just this
// call's step. The angle swings between about -45 and 45 degrees by 0.1 a call, some 900 calls one
// way.
void InaflapFlapWings(Course *course, RwFrame *bird, int flapPhase, float heading, float strength)
{
    float &angle = course->scriptScratch[0].f;
    int32_t &direction = course->persistentFlags[WORD_ROCK_DIRECTION].i;
    RwV3d up = {0.0f, 1.0f, 0.0f};
    RwFrameRotate(bird, &up, heading + angle, rwCOMBINEPRECONCAT);
    if (direction == 0) {
        angle += 0.1f;
        if (angle > 45.0f)
            direction = 1;
    } else {
        angle -= 0.1f;
        if (angle < -45.0f)
            direction = 0;
    }
    // The modelling matrix already holds the turn just made, while the frame's LTM is only brought
    // up to date later.
    InaflapApplyWingWind(course, &bird->modelling, flapPhase, strength);
}

static void FaceTarget(RwFrame *bird, int target)
{
    if (Vehicles[target].rootFrame)
        PointFrameAt(bird, Vehicles[target].rootFrame, 0);
}

// Lies 2.5 units ahead of the perch along the bird's facing, so FaceTarget has to come first for
// it to reach towards the target.
static RwV3d ClawPoint(const RwFrame *bird, const float perch[3])
{
    RwV3d at = bird->modelling.at;
    return RwV3d{perch[0] + 2.5f * at.x, perch[1] + 2.5f * at.y, perch[2] + 2.5f * at.z};
}

static void PutDriversBack(void)
{
    if (ChallengePending || RaceCountdownTicks)
        return;
    for (int r = 0; r < RacersInRace(); r++) {
        if (Ants[r].inVehicle)
            continue;
        RacerAttachToVehicle(r);
        // Undoes the view mode 5 set by the swoop. Only players with a view have one to restore.
        if (r < PlayerCount && r < VIEW_COUNT_MAX)
            Views[r].mode = Views[r].chosenMode;
        VehicleSetAnimStateWithSound(&Vehicles[r], 1);
    }
}

void InaflapUpdateBird(Course *course, int, const float perch[3], float heading, float strength)
{
    RpClump *birdClump = CourseClump(course, 0);
    CourseCreatureAnim *slot = &course->creatureAnims[0];
    if (!birdClump || !birdClump->frame || !slot->atomic)
        return;
    RwFrame *bird = birdClump->frame;
    RwV3d at = {perch[0], perch[1], perch[2]};
    // Starting again from the unturned perch on each call keeps the turns made by the states from
    // piling up.
    RwFrameSetIdentity(bird);
    RwFrameTranslate(bird, &at, rwCOMBINEREPLACE);
    PushCarsFromClump(birdClump, 1.0f);
    int current = RpMorphAtomicGetCurrentInterpolator(slot->atomic);
    int32_t &target = course->persistentFlags[WORD_BIRD_TARGET].i;
    // The word is used as an index into Vehicles, so an out-of-range value falls back to racer 0.
    if (target < 0 || target >= RACER_COUNT_MAX)
        target = 0;
    // Each state keeps to its own stretch of the morph chain: 0 to 11 for watching and going, 13
    // to 24 for the swoop, 26 to 40 for flapping. A value outside the stretch sends the atomic to
    // its start.
    switch (slot->state) {
    case BIRD_WATCHING:
        if (current >= 12 || current < 0)
            RpMorphAtomicSetCurrentInterpolator(slot->atomic, 0);
        for (int r = 0; r < RacersInRace(); r++) {
            int polygon = Vehicles[r].trackState.currentPolygon;
            // The lowest-numbered racer driving in the stretch becomes the target, since the loop
            // stops at the first match.
            if (Ants[r].inVehicle && polygon >= 39 && polygon <= 53) {
                target = r;
                slot->state = BIRD_GOING;
                break;
            }
        }
        PutDriversBack();
        break;
    case BIRD_GOING:
        if (current >= 12 || current < 0)
            RpMorphAtomicSetCurrentInterpolator(slot->atomic, 0);
        FaceTarget(bird, target);
        if (Distance(CarPosition(target), ClawPoint(bird, perch)) < 5.0f)
            slot->state = BIRD_SWOOP;
        // Tested after the distance, so a target beyond polygon 56 returns the bird to watching
        // even when it is within reach.
        if (Vehicles[target].trackState.currentPolygon > 56)
            slot->state = BIRD_WATCHING;
        break;
    case BIRD_SWOOP:
        if (current < 13) {
            RpMorphAtomicSetCurrentInterpolator(slot->atomic, 13);
            current = 13;
        } else if (current >= 25) {
            slot->state = BIRD_WATCHING;
            // 13 lies outside the watching stretch, so the next update restarts the chain at 0.
            RpMorphAtomicSetCurrentInterpolator(slot->atomic, 13);
            break;
        }
        FaceTarget(bird, target);
        // The claws can hit only during these two interpolators, and within 1.5 units rather than
        // the 5 that started the swoop.
        if ((current == 18 || current == 20) && Distance(CarPosition(target), ClawPoint(bird, perch)) < 1.5f) {
            RacerDetachFromVehicle(target);
            Ants[target].velocity[1] = 2880.0f;
            if (target < PlayerCount && target < VIEW_COUNT_MAX)
                Views[target].mode = 5;
        }
        break;
    case BIRD_FLAPPING:
        if (current >= 41 || current < 26) {
            RpMorphAtomicSetCurrentInterpolator(slot->atomic, 26);
            current = 26;
        }
        if (current == 34 && FlapEdge34)
            SpotEffectTrigger(perch, 21, 0, 2);
        if (current == 40 && FlapEdge40)
            SpotEffectTriggerEx(perch, 22, 0, 2, 42);
        FlapEdge34 = current != 34;
        FlapEdge40 = current != 40;
        // Interpolators 26 to 40 become phases 0 to 14, so the wind blows from 32 to 38.
        InaflapFlapWings(course, bird, current - 26, heading, strength);
        break;
    default:
        DebugPrintf("INAFLAP WARNING: illegal bird state\n");
        break;
    }
    // Time is added last, so the state above acted on the interpolator read at the start of the
    // call.
    RpMorphAtomicAddTime(slot->atomic, FrameSeconds);
}

static const float inaflapPerches[2][3] = {{0.758f, -0.823f, -77.667f}, {-2.758f, -0.616f, 50.505f}};

struct GrassPlace {
    RwV3d at;
    float turn;
};
static const GrassPlace grassPlaces[3] = {
    {{-0.56f, 3.78f, 73.95f}, 0.0f},
    {{-5.6f, 3.78f, 73.94f}, -30.0f},
    {{-3.0f, 2.4f, 69.0f}, -8.0f},
};

void InaflapCourseUpdate(Course *course, int ticks)
{
    int route = course->route;
    if (route == 0) {
        course->extraWorldVisible[4] = 0;
        course->extraWorldVisible[3] = 1;
    } else if (route == 1) {
        course->creatureAnims[0].state = BIRD_FLAPPING;
        for (int k = 1; k <= 3; k++)
            course->creatureAnims[k].state = 1;
    } else {
        DebugPrintf("IN A FLAP COURSE ERROR: no such route as %d\n", route);
    }
    // another route has no perch: the bird stays where it was
    if (route == 0 || route == 1)
        InaflapUpdateBird(course, ticks, inaflapPerches[route], 0.0f, 0.2f);
    RwV3d up = {0.0f, 1.0f, 0.0f};
    for (int k = 1; k <= 3; k++) {
        RpClump *grass = CourseClump(course, k);
        if (!grass || !grass->frame) {
            DebugPrintf("INAFLAP GRASS ERROR: clump[%d] ptr is NULL\n", k);
            continue;
        }
        RwFrameSetIdentity(grass->frame);
        RwFrameTranslate(grass->frame, &grassPlaces[k - 1].at, rwCOMBINEREPLACE);
        // Combining before the translation turns the tuft on its own spot; afterwards it would
        // swing round the origin.
        if (grassPlaces[k - 1].turn != 0.0f)
            RwFrameRotate(grass->frame, &up, grassPlaces[k - 1].turn, rwCOMBINEPRECONCAT);
        if (course->creatureAnims[k].state == 1)
            RpClumpForAllAtomics(grass, MorphAtomicAdvanceCallback, &FrameSeconds);
    }
    // Serves as both the creature's place and the sound's, and the call is heard even when clump 4
    // is missing.
    const float call[3] = {0.0f, 0.2f, -85.0f};
    if (RpClump *creature = CourseClump(course, 4)) {
        if (creature->frame) {
            RwV3d at = {call[0], call[1], call[2]};
            RwFrameSetIdentity(creature->frame);
            RwFrameTranslate(creature->frame, &at, rwCOMBINEREPLACE);
        }
        if (course->creatureAnims[4].atomic)
            RpMorphAtomicAddTime(course->creatureAnims[4].atomic, FrameSeconds);
    }
    CallCounter++;
    // The counter goes back to 0 at 63, so the call comes every 63 updates whatever their length.
    if ((CallCounter & 63) == 63) {
        SpotEffectTrigger(call, 20, 0, 2);
        CallCounter = 0;
    }
}

void InaflapCourseRender(Course *, RwCamera *) {}
// Leaves the set-up word as it is, so a later Init that still finds it set keeps the existing
// chains.
void InaflapCourseDestroy(Course *) {}
