// skateboard.cpp -- shared pieces of the skateboard course scripts.
#include "skateboard.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/gamestate.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"

#include "kit.h"

// Gives the course scripts their ambient loops, tint, flare setting and morph chain helpers. Both
// loops are triggered on each call, and outside the running race sound they are moved to a far
// point rather than stopped. A chain set up here hands back the atomic that the scripts then
// advance and time.
void SkateboardAmbientSounds(void)
{
    static const float farAway[3] = {1000.0f, 1000.0f, 1000.0f};
    static const float first[3] = {-62.8f, -1.05f, -30.9f}, second[3] = {-57.0f, -0.125f, -45.3f};
    int running = RaceSoundState == 2;
    SpotEffectTrigger(running ? first : farAway, 12, SPOT_LOOP, SOUND_BANK_COURSE);
    SpotEffectTrigger(running ? second : farAway, 13, SPOT_LOOP, SOUND_BANK_COURSE);
}

void SkateboardTint(Course *course, int red, int green, int blue)
{
    RwRGBA colour = {(RwUInt8)red, (RwUInt8)green, (RwUInt8)blue, 255};
    CourseSetMaterialColours(course, &colour);
}

void SkateboardFlareMode(int mode) { Views[0].sunShown = (uint8_t)mode; }

RpAtomic *ClumpSetUpMorphChain(RpClump *clump, const MorphStep *steps, int count)
{
    RpAtomic *atomic = clump ? ClumpGetFirstAtomic(clump) : nullptr;
    // A failed chain gives null, so callers can test the atomic alone.
    return AtomicSetMorphChain(atomic, steps, count) ? atomic : nullptr;
}

float MorphStepSeconds(const RpAtomic *atomic)
{
    const RpGeometry *g = atomic ? atomic->geometry : nullptr;
    int i = atomic ? RpMorphAtomicGetCurrentInterpolator(atomic) : -1;
    // Guards the index, which is -1 without an atomic.
    if (!g || !g->interpolators || i < 0 || i >= g->numInterpolators)
        return 0.0f;
    return g->interpolators[i].time;
}
