// gorge.h -- the gorge course's script hooks, and what its night route
// shares with the kart renderer: the night-route switch, one optional
// firefly frame per racer with the shadow record its light pool is drawn
// from, and the racers' darkness levels that shade the karts on route 1.
#ifndef COURSESCRIPT_GORGE_H
#define COURSESCRIPT_GORGE_H

#include <stdint.h>

struct Course;
struct RwCamera;
struct RwFrame;
struct AIDriverState;
struct RwMatrix;
struct TrackState;
struct ShadowRecord;

enum { GORGE_RACERS = 8 };

// 1 while the gorge course runs its night route.
extern int32_t GorgeNightRoute;
// The racers' fireflies on the night route (null when a racer has none) and
// the records their light pools are gathered into.
extern RwFrame *GorgeFireflyFrames[GORGE_RACERS];
extern ShadowRecord GorgeFireflyShadows[GORGE_RACERS];
// 0 (none) .. 8 (black), by racer, on route 1.
extern int32_t GorgeDarknessLevels[GORGE_RACERS];

void GorgeCourseInit(Course *course);
void GorgeCourseUpdate(Course *course, int ticks);
void GorgeCourseRender(Course *course, RwCamera *camera);
void GorgeCourseDestroy(Course *course);
void GorgeCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);
// On route 1 of the gorge course, darkens the colour's red, green and blue
// by the racer's darkness level (255 - 32 x level, 0 from level 8).
void GorgeShadeCar(uint8_t *rgba, int racer);

#endif
