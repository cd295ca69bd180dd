// bike.h -- the bike course's script hooks, its once-a-load set-up, its
// per-race reset and the frame-time ring that smooths the wheel's turning.
#ifndef COURSESCRIPT_BIKE_H
#define COURSESCRIPT_BIKE_H

#include <stdint.h>

struct Course;
struct RwCamera;

enum { BIKE_RING_SAMPLES = 128 };

struct BikeFrameRing {
    float samples[BIKE_RING_SAMPLES];
    int32_t head;
    int32_t count;
    float scale;
    float mean;
};
extern BikeFrameRing BikeRing;

void BikeCourseInit(Course *course);
void BikeCourseUpdate(Course *course, int ticks);
void BikeCourseRender(Course *course, RwCamera *camera);
void BikeCourseDestroy(Course *course);
// The route's AI data (route 0's file), the wheel's frames under the pivot.
void BikeCourseCreate(Course *course);
// Base speed and an empty ring, every race.
void BikeCourseReset(Course *course);
// Pushes FrameSeconds into the ring; the mean of the 128 samples.
float BikeAverageFrameTime(void);
// The wheel's angle in degrees.
float BikeAngle(void);

#endif
