// laps.h -- lap lines and every racer's progress along the course. Only the
// race clock is kept yet: the lap lines and positions are still to come.
#ifndef LAPS_H
#define LAPS_H

#include <stdint.h>

struct TrackState {
    int32_t aiPolygon;
    int32_t laps;
    float lapPercent;
    int32_t finished;
    uint32_t finishTime;       // raceTime when the racer finished
    uint32_t startTime;        // clock tick of the race start
    uint32_t pausedTicks;      // clock ticks spent with a menu open
    int32_t wrongWayFrames;
    float pp;                // lap position: node number plus the fraction through it
    float sideDistance2;     // inside the track edge through the corners 2 (positive inside)
    float sideDistance0;     // the same for the edge through the corners 0
    uint32_t raceTime;         // clock ticks since startTime, less pausedTicks
    int32_t currentPolygon;    // the AI polygon the racer is on
};

struct Course;

void ClearTrackState(TrackState *track);
// Brings raceTime up to the frame's clock tick: the ticks since startTime
// (across the clock's wrap) less the paused ticks, never below 0; a start
// later than the frame's clock reading counts as 0.
void TrackStateUpdateRaceTime(TrackState *track);
// Makes the current route's lap-line and junction tables the live ones.
void SetUpLapData(Course *course);
// The node after node along the live lap list that starts at table position
// pos; -10 when the list does not hold it or it ends there.
int NextLapNode(int node, int pos);

#endif
