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
    uint32_t raceTime;       // clock ticks since the start (the lap code advances it)
    int32_t currentPolygon;  // the AI node the racer is in
    float pp;                // the node and the fraction through it
    float sideDistance0;     // inside the node's corner-0 side
    float sideDistance2;     // inside its corner-2 side
};

struct Course;

void ClearTrackState(TrackState *track);
// Makes the current route's lap-line and junction tables the live ones.
void SetUpLapData(Course *course);
// The live lap lists by number (counted from 0 by their terminators): the
// list's first value, whether it holds a node, and a node's successor in it
// (the list's first value when it has none). A list is runs of nodes v..w,
// or a jump "v, 256, u" from v straight to u.
int32_t GetLapListStart(int list);
int32_t IsNodeInLapList(int32_t node, int list);
int32_t NextNodeInLapList(int32_t node, int list);

#endif
