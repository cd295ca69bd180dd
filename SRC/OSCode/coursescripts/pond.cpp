// pond.cpp -- the pond course's script: five morph-animated creatures, three
// of which snap at the first car to drive into their hazard point (slowed,
// pulled in, given the creature's camera, upset); six more points that slow
// the cars; three ambient loops; the route's extra worlds.
#include "pond.h"

#include "scripthelpers.h"
#include "swarms.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "racers/vehicleupdate.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"

#include <string.h>

// Runs a small state machine per creature on top of a distance test between cars and hazard
// points. PondCourseInit builds the shared record and the swarm once and runs the per-race reset
// at each call. An update first tests the cars, where Catch can move an idle creature to state 1;
// UpdateCreature then steps the morph chains, and the step reached moves the state on and finally
// back to 0. Rendering reads that state to choose which clumps to draw. Destroy nulls both
// pointers, so a later Init builds them afresh.
enum { POND_HAZARDS = 9, POND_SNAPPERS = 3 };

struct PondCreatureParts {
    RpClump *clump;
    RpAtomic *atomic;
};

// The base and a are drawn in all states; c shows while the creature is idle, and b and d take its
// place during a snap.
struct PondCreature {
    RpClump *base;
    PondCreatureParts a, b, c, d;   // b and d only for the three snappers
    int32_t state;           // 0 idle, 1 snapping, 2 holding, 3 letting go
    int32_t victim;          // racer, -1 none
};

// hazards[0..2] belong to creatures[0..2] by index; the other six points have no creature.
// savedModes is indexed by racer, not by creature.
struct PondRecord {
    PondCreature creatures[POND_CREATURES];
    RwV3d hazards[POND_HAZARDS];
    int32_t savedModes[RACER_COUNT_MAX];
};

static PondRecord *pond;
static Swarm *swarm;

static const RwV3d hazardPoints[POND_HAZARDS] = {
    {56.1f, -2.7f, -116.8f}, {16.9f, -2.6f, -96.9f}, {12.2f, -2.7f, -43.9f},
    {69.8f, -2.7f, -80.3f},  {69.1f, -2.7f, -99.2f}, {48.8f, -2.6f, -111.0f},
    {22.4f, -2.7f, -114.5f}, {10.7f, -2.5f, -56.8f}, {17.2f, -2.5f, -59.6f},
};
static const float loopPoints[3][3] = {{8.5f, -2.6f, -80.5f}, {50.1f, -2.6f, -122.5f}, {72.0f, -2.6f, -84.5f}};

static const MorphStep chainA[] = {{0, 1, 0.125f}, {1, 2, 0.125f}, {2, 0, 3.0f}};
static const MorphStep chainB[] = {{0, 1, 0.125f}, {1, 1, 1.25f}, {1, 0, 0.125f}};
// UpdateCreature tests this chain's step index: step 3 starts the hold, step 4 the release, and
// step 6 leads back to idle. Adding or reordering steps means changing those tests too.
static const MorphStep chainD[] = {{0, 1, 0.25f}, {1, 2, 0.25f}, {2, 3, 0.25f}, {3, 2, 0.25f},
                                   {2, 1, 0.25f}, {1, 0, 0.25f}, {0, 0, 0.25f}};

int PondCreatureState(int creature)
{
    return pond && creature >= 0 && creature < POND_CREATURES ? pond->creatures[creature].state : -1;
}

// A part whose clump lacks its atomic or its morph targets is left out.
static PondCreatureParts Part(Course *course, int index, const MorphStep *steps, int count)
{
    PondCreatureParts part = {CourseClump(course, index), nullptr};
    RpAtomic *atomic = ClumpGetFirstAtomic(part.clump);
    if (AtomicSetMorphChain(atomic, steps, count))
        part.atomic = atomic;
    else
        part.clump = nullptr;
    return part;
}

void PondCourseCreate(Course *course)
{
    pond = (PondRecord *)RwMalloc(sizeof(PondRecord));
    // Zeroing leaves b and d null for creatures 3 and 4, so Advance and Draw pass over them.
    memset(pond, 0, sizeof(PondRecord));
    // The 22 clumps are 0-4 base, 5-9 a, 10-12 b, 13-17 c, 18-20 d and the single clump 21;
    // PondCourseRender draws them itself.
    for (int i = 0; i < 22 && i < COURSE_MAX_CLUMPS; i++)
        course->clumpVisible[i] = 0;
    for (int k = 0; k < POND_CREATURES; k++) {
        PondCreature *c = &pond->creatures[k];
        c->base = CourseClump(course, k);
        c->a = Part(course, k + 5, chainA, 3);
        // Random times give a cycle of 0.4 to 0.6 seconds, so the creatures' idle movements drift
        // apart.
        MorphStep chainC[2] = {{0, 1, RandomFloatRange(0.2f, 0.3f)}, {1, 0, RandomFloatRange(0.2f, 0.3f)}};
        c->c = Part(course, k + 13, chainC, 2);
        if (k < POND_SNAPPERS) {
            c->b = Part(course, k + 10, chainB, 3);
            c->d = Part(course, k + 18, chainD, 7);
        }
        c->state = 0;
        c->victim = -1;
    }
    memcpy(pond->hazards, hazardPoints, sizeof(hazardPoints));
}

void PondCourseReset(Course *course)
{
    PrepareRouteAIData(course, PREPARE_QUIET);
    int route = course->route;
    if (route < 0 || route > 3)
        return;
    // Route 1, for example, shows extra world 3 and hides 2, 4 and 5.
    for (int w = 2; w <= 5; w++)
        course->extraWorldVisible[w] = w == 2 + route;
}

void PondCourseInit(Course *course)
{
    if (!pond)
        PondCourseCreate(course);
    PondCourseReset(course);
    if (!swarm) {
        const RwV3d centre = {100.5f, 4.0f, 44.9f};
        swarm = SwarmCreate(20, &centre, 3.5f);
    }
}

static void Advance(PondCreatureParts *part, float seconds)
{
    if (part->atomic)
        RpMorphAtomicAddTime(part->atomic, seconds);
}

// View modes from 100 up mark a creature's camera: creature 2 gives 102. A racer without a view
// still becomes the victim, but no mode is changed for it.
static void Catch(PondCreature *c, int s, int q)
{
    c->state = 1;
    c->victim = q;
    if (q < ViewCount && q < VIEW_COUNT_MAX) {
        // a racer caught again keeps the mode it had before the first catch
        if (Views[q].mode < 100)
            pond->savedModes[q] = Views[q].mode;
        Views[q].mode = 100 + s;
    }
    SoundPlay(2, 21, 0, EffectsVolume, EffectsVolume, EffectsVolume, 42);
}

static void UpdateCreature(PondCreature *c)
{
    Advance(&c->a, FrameSeconds);
    // Returning here pauses b and d while idle, so the next snap goes on from where their chains
    // stopped.
    if (c->state == 0) {
        Advance(&c->c, FrameSeconds);
        return;
    }
    Advance(&c->b, FrameSeconds);
    if (!c->d.atomic)
        return;
    // r is taken before the time is added and m after it. On the frame that crosses from step 5
    // into step 6, r still counts within step 5: 0.24 + 0.02 passes 0.25, so the creature goes
    // idle as step 6 begins.
    float r = RpMorphAtomicGetTime(c->d.atomic);
    RpMorphAtomicAddTime(c->d.atomic, FrameSeconds);
    int m = RpMorphAtomicGetCurrentInterpolator(c->d.atomic);
    if (m == 3 && c->state == 1) {
        c->state = 2;
    } else if (m == 4) {
        c->state = 3;
    } else if (m == 6 && r + FrameSeconds >= 0.25f) {
        c->state = 0;
        int q = c->victim;
        if (q >= 0 && q < ViewCount && q < VIEW_COUNT_MAX)
            Views[q].mode = pond->savedModes[q];
        c->victim = -1;
    }
}

void PondCourseUpdate(Course *, int)
{
    if (!pond)
        return;
    for (int q = 0; q < RacersInRace(); q++) {
        Vehicle *car = &Vehicles[q];
        for (int s = 0; s < POND_HAZARDS; s++) {
            const RwV3d p = pond->hazards[s];
            const RwV3d at = VehicleCurrentPose(car)->pos;
            float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
            // This is a squared distance, so the limit of 1.5 below is a reach of about 1.22
            // units.
            float e = dx * dx + dy * dy + dz * dz;
            PondCreature *c = s < POND_SNAPPERS ? &pond->creatures[s] : nullptr;
            if (e < 1.5f) {
                // The state is read before Catch changes it: the car that sets off the snap keeps
                // a quarter of its velocity, while cars at a busy creature or a plain point keep
                // 0.9 per update.
                float k = !c || c->state != 0 ? 0.9f : 0.25f;
                for (float &v : car->velocity)
                    v *= k;
                if (c) {
                    // dx points from the car to the hazard, so a car 1 unit away along x gains 100
                    // of velocity towards it.
                    car->velocity[0] += dx * 100.0f;
                    car->velocity[1] += dy * 100.0f;
                    car->velocity[2] += dz * 100.0f;
                }
            }
            if (!c)
                continue;
            // The hold does not test the distance again: the victim is upset in state 2 wherever
            // it has got to.
            if (c->state == 0 && e < 1.5f)
                Catch(c, s, q);
            else if (c->state == 2 && c->victim == q && car->resetState == 0)
                VehicleSetAnimState(car, 1, 1);
        }
    }
    // Runs after the cars, so a creature that caught one in this update starts its snap chain at
    // once.
    for (PondCreature &c : pond->creatures)
        UpdateCreature(&c);
    if (swarm)
        SwarmUpdate(swarm);
    for (int k = 0; k < 3; k++)
        SpotEffectTrigger(loopPoints[k], 12 + k, SPOT_LOOP, 2);
}

static void Draw(RpClump *clump)
{
    if (clump)
        RpClumpRender(clump);
}

void PondCourseRender(Course *course, RwCamera *camera)
{
    if (!pond || !BeginWorldPass(course->world, camera))
        return;
    for (PondCreature &c : pond->creatures) {
        Draw(c.base);
        Draw(c.a.clump);
        if (c.state != 0) {
            Draw(c.b.clump);
            Draw(c.d.clump);
        } else {
            Draw(c.c.clump);
        }
    }
    Draw(CourseClump(course, 21));
    if (swarm)
        SwarmRender(camera, swarm);
    EndWorldPass(course->world, camera);
}

void PondCourseDestroy(Course *)
{
    RwFree(pond);
    pond = nullptr;
    SwarmDestroy(swarm);
    swarm = nullptr;
}
