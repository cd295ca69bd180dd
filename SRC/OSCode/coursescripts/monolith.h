// monolith.h -- the monolith course's script hooks: a great stretching
// monolith among four cheering crowds, caustics on an extra world and a far
// clip plane of 2200.
#ifndef COURSESCRIPT_MONOLITH_H
#define COURSESCRIPT_MONOLITH_H

#include "caustics.h"

struct Course;
struct Crowd;
struct RwCamera;

enum { MONOLITH_CROWDS = 4 };

struct MonolithStretchState {
    float scale[3];   // (1, s, 1)
    float direction;  // d, -1 or 1
};

extern CausticsCycle MonolithCaustics;
extern MonolithStretchState MonolithStretch;
extern Crowd *MonolithCrowds[MONOLITH_CROWDS];

void MonolithCourseInit(Course *course);
void MonolithCourseUpdate(Course *course, int ticks);
void MonolithCourseRender(Course *course, RwCamera *camera);
void MonolithCourseDestroy(Course *course);

#endif
