// skatebd3.cpp -- the fourth skateboard course's script: a creature that
// strikes at a spot of the track on a fixed cycle, squashing the first car
// in reach and throwing up dust round the spot; the ambient loops.
#include "skatebd3.h"

#include "scripthelpers.h"
#include "skateboard.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "racers/vehicleupdate.h"

#include "kit.h"

#include <math.h>

// Lets a looping morph chain on the creature act as the clock for its attack. Update notes the
// current blend, adds the frame's time, then acts on the blend it noted: the call blend plays a
// sound once, and the strike blend tries one car and throws up dust on each update. Init builds
// the record when there is none and clears the strike. Without a morphing atomic the creature is
// still drawn but never strikes.
struct Skatebd3Record {
    RwV3d strikePoint;
    RpClump *creature;
    RpAtomic *creatureAtomic;
    int32_t striking;
};

static Skatebd3Record *Skatebd3;
// Set by the call and cleared by the strike, so the sound plays once a cycle though the call blend
// can span several updates.
static int32_t Skatebd3SoundPlayed;   // for the program's lifetime

// One round lasts 6.625 seconds: six blends of one second, then 0.125, 0.25 and 0.25. The blend
// from 3 to 3 holds the strike pose.
static const MorphStep CreatureSteps[] = {
    {0, 1, 1.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}, {1, 0, 1.0f}, {0, 1, 1.0f},
    {1, 2, 1.0f}, {2, 3, 0.125f}, {3, 3, 0.25f}, {3, 4, 0.25f},
};
// The last two are row numbers in CreatureSteps; a row added before them shifts both.
enum { CREATURE_STEPS = sizeof(CreatureSteps) / sizeof(CreatureSteps[0]), CREATURE_CALL = 6, CREATURE_STRIKE = 7 };

void Skatebd3CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd3 = (Skatebd3Record *)RwCalloc(1, sizeof(Skatebd3Record));
    if (!Skatebd3)
        return;
    if (course->clumpCount > 0)
        course->clumpVisible[0] = 0;
    Skatebd3->creature = CourseClump(course, 0);
    Skatebd3->creatureAtomic = ClumpSetUpMorphChain(Skatebd3->creature, CreatureSteps, CREATURE_STEPS);
    Skatebd3->strikePoint = {-45.8f, -0.1f, -2.68f};
}

void Skatebd3CourseReset(Course *)
{
    if (Skatebd3)
        Skatebd3->striking = 0;
}

void Skatebd3CourseInit(Course *course)
{
    if (!Skatebd3)
        Skatebd3CourseCreate(course);
    Skatebd3CourseReset(course);
}

int Skatebd3StrikeCars(const RwV3d *at)
{
    for (int r = 0; r < RacersInRace(); r++) {
        Vehicle *car = &Vehicles[r];
        const RwV3d p = VehicleCurrentPose(car)->pos;
        float dx = p.x - at->x, dy = p.y - at->y, dz = p.z - at->z;
        // 20.25 is 4.5 squared: offsets of 3 and 4 give 25, out of reach.
        if (dx * dx + dy * dy + dz * dz > 20.25f)
            continue;
        // the first car in reach takes the strike, or shields the others
        if (car->resetState != 0)
            return -1;
        VehicleSetAnimStateWithSound(car, 10);
        return r;
    }
    return -1;
}

void Skatebd3CourseUpdate(Course *, int)
{
    if (Skatebd3 && Skatebd3->creatureAtomic) {
        int m = RpMorphAtomicGetCurrentInterpolator(Skatebd3->creatureAtomic);
        RpMorphAtomicAddTime(Skatebd3->creatureAtomic, FrameSeconds);
        if (m == CREATURE_CALL && !Skatebd3SoundPlayed) {
            static const float call[3] = {-44.0f, 0.0f, -4.0f};
            SpotEffectTrigger(call, 20, SPOT_ONCE, SOUND_BANK_COURSE);
            Skatebd3SoundPlayed = 1;
        }
        if (m == CREATURE_STRIKE) {
            Skatebd3->striking = 1;
            Skatebd3SoundPlayed = 0;
        } else {
            Skatebd3->striking = 0;
        }
        if (Skatebd3->striking) {
            const RwV3d s = Skatebd3->strikePoint;
            Skatebd3StrikeCars(&s);
            // A random angle and radius keep the dust within the same 4.5 reach; radius 4.5 at
            // angle 0 lands at x -41.3.
            float a = RandomFloatRange(0.0f, 6.2831855f);
            float r = RandomFloatRange(0.0f, 4.5f);
            EffectsTriggerEffect(16, RwV3d{s.x + r * cosf(a), s.y, s.z + r * sinf(a)}, 1.0f, nullptr);
        }
    }
    SkateboardAmbientSounds();
}

void Skatebd3CourseRender(Course *course, RwCamera *camera)
{
    if (!Skatebd3 || !Skatebd3->creature || !BeginWorldPass(course->lightWorld, camera))
        return;
    RpClumpRender(Skatebd3->creature);
    EndWorldPass(course->lightWorld, camera);
}

void Skatebd3CourseDestroy(Course *)
{
    RwFree(Skatebd3);
    Skatebd3 = nullptr;
}
