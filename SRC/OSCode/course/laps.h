// laps.h -- lap lines and every racer's progress along the course.
#ifndef LAPS_H
#define LAPS_H

#include <stdint.h>

struct TrackState {
    int32_t aiPolygon;
    int32_t laps;
    float lapPercent;
    int32_t finished;
    uint32_t finishTime;
    uint32_t startTime;
    uint32_t pausedTicks;
    int32_t wrongWayFrames;
};

struct Course;

void ClearTrackState(TrackState *track);
// Makes the current route's lap-line and junction tables the live ones.
void SetUpLapData(Course *course);

#endif
