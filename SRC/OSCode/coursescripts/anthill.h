// anthill.h -- the anthill course's script: six vents along the routes that
// throw bursts of glowing sparks with their own sound, the slalom of route 2
// (built once a load, kept over restarts and route changes) and black fog
// with several players.
#ifndef COURSESCRIPT_ANTHILL_H
#define COURSESCRIPT_ANTHILL_H

#include <stdint.h>

#include "effects/effects.h"

struct Course;
struct RwCamera;

enum { ANTHILL_VENTS = 6, ANTHILL_SLALOM_ROUTE = 2, ANTHILL_BURST_SPARKS = 30 };

struct AnthillVent {
    float position[3];
    float direction[3];
};

extern const AnthillVent AnthillVents[ANTHILL_VENTS];
extern int32_t AnthillVentTimer[ANTHILL_VENTS];    // updates since the vent last sounded
extern int32_t AnthillVentSparks[ANTHILL_VENTS];   // sparks of the current burst series
extern EffectInstance AnthillSparkTemplate;

void AnthillCourseInit(Course *course);
void AnthillCourseUpdate(Course *course, int ticks);
void AnthillCourseRender(Course *course, RwCamera *camera);
void AnthillCourseDestroy(Course *course);

// One call of vent v's jittered counter: a burst once it passes its
// threshold, until the series has its sparks; then the vent sounds and rests.
void AnthillUpdateEmitter(Course *course, int vent);
// A flash and the given number of sparks at the vent, thrown its way.
void AnthillEmitterBurst(int vent, int sparks);

#endif
