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
    float pp;                // lap position: node number plus the fraction through it
    float sideDistance2;     // inside the track edge through the corners 2 (positive inside)
    float sideDistance0;     // the same for the edge through the corners 0
};

struct Course;

void ClearTrackState(TrackState *track);
// Makes the current route's lap-line and junction tables the live ones.
void SetUpLapData(Course *course);
// The node after node along the live lap list that starts at table position
// pos; -10 when the list does not hold it or it ends there.
int NextLapNode(int node, int pos);

#endif
