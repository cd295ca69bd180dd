// cityfly.h -- the flying city course's script: three floating scenery clumps
// placed and flagged, a scrolling texture, a slowly turning object, the flight
// tuning of every vehicle, the trackside camera of route 0 and, on route 1 of
// the collect challenge, the pick-ups shimmering with the caustics textures.
#ifndef COURSESCRIPT_CITYFLY_H
#define COURSESCRIPT_CITYFLY_H

#include <stdint.h>

#include "caustics.h"

struct Course;
struct RpMaterial;
struct RwCamera;
struct RwTexture;

enum {
    CITYFLY_COLLECT_ROUTE = 1,
    CITYFLY_COLLECT_GAME_TYPE = 36,
    CITYFLY_FIRST_FILE_PICKUPS = 249,    // from the first placement file
    CITYFLY_SECOND_FILE_PICKUPS = 101,   // and the second
};

extern CausticsCycle CityflyCaustics;   // its frame and clock run on across races
extern RpMaterial *CityflyPickupMaterial;
extern int32_t CityflyUvCounter;

void CityflyCourseInit(Course *course);
void CityflyCourseUpdate(Course *course, int ticks);
void CityflyCourseRender(Course *course, RwCamera *camera);
void CityflyCourseDestroy(Course *course);

// The lowest flying height at a lap position: rising to 5 over the last
// nodes of the lap and the first ones, else 1.
float CityflyMinimumHeight(float lapPosition);
// The pick-up points of the collect challenge: the translations of the first
// placement file's matrices followed by the second's, as many as each file
// gave (up to 249 and 101). The number of points.
int CityflyPickupPoints(const Course *course, float (*points)[3], int capacity);

#endif
