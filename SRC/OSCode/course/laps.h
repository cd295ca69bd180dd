// laps.h -- lap lines and every racer's progress along the course: the live
// lap-line and junction tables of the current route, the lap-list queries the
// drivers, cameras and scripts ask, where a point lies on the lap path, and
// each racer's TrackState, whose record sits with the racers' in base (node,
// lap position, edges, wrong way, laps, lap times, the finish).
#ifndef LAPS_H
#define LAPS_H

#include <stdint.h>

#include "base/racers.h"

enum {
    LAP_JUMP = 256,          // b, 256, c: after node b comes node c
    LAP_CLOSED_END = -1,     // after the list's last node comes its first value
    LAP_OPEN_END = -10,      // the list's last node has no successor
    LAP_TABLE_END = -2,
    LAP_NO_PREDECESSOR = -10,
    WRONG_WAY_WARNING_FRAMES = 15,
};

// Where a point lies on the lap path. Codes: 0 behind the start of an open
// main line, 1 on the track, 2 / 3 within the margin of the edge through
// corners 2 / 0, 4 under the node, 5 far below it.
struct LapLocation {
    int32_t node;
    float position;
    float lapPercent;
    int32_t code;
    float offset;            // 0 or negative: how far past the limit
    float sideDistance2;
    float sideDistance0;
};

struct Course;
struct Vehicle;
struct Ant;
struct AIDriverState;
struct RpWorldSector;
struct RpWorld;
struct RpIntersection;
struct RpCollisionTriangle;

// Makes the current route's lap-line and junction tables the live ones; ends
// the program on a table without its end.
void SetUpLapData(Course *course);
int32_t GetResetTarget(int32_t node);

// By list number (counted from 0).
int32_t GetLapListStart(int32_t list);
int32_t IsNodeInLapList(int32_t node, int32_t list);
int32_t NextNodeInLapList(int32_t node, int32_t list);
// By list position (the table index of its first value).
int32_t FindLapListIndex(int32_t node);
int32_t IsNodeOnLapLines(int32_t node, int32_t pos);
float GetMainLineEndNode(void);
int32_t NextLapNode(int32_t node, int32_t pos);
int32_t PrevLapNode(int32_t node, int32_t pos);   // LAP_NO_PREDECESSOR when none
int32_t CountLapNodes(int32_t pos);
int32_t LapNodeDistance(int32_t pos, int32_t node);
LapLocation LocateOnLapPath(int32_t node, int32_t pos, const float position[3], float margin);

void ClearTrackState(TrackState *track);
void UpdateVehicleTrackPosition(Vehicle *vehicle, RpWorld *aiWorld);
void UpdateAntTrackPosition(Ant *ant, RpWorld *aiWorld);
// Per triangle of the AI world a racer's sphere meets (data: the Vehicle or
// the Ant): the racer takes the node the triangle's material carries.
RpCollisionTriangle *VehicleGroundPolyCallback(RpIntersection *intersection, RpWorldSector *sector,
                                               RpCollisionTriangle *triangle, float distance, void *data);
RpCollisionTriangle *AntGroundPolyCallback(RpIntersection *intersection, RpWorldSector *sector,
                                           RpCollisionTriangle *triangle, float distance, void *data);
void UpdateVehicleWrongWay(Vehicle *vehicle);
void UpdateAntWrongWay(Ant *ant);
void CheckRaceFinished(TrackState *track, AIDriverState *aiDriver);
// Brings raceTime up to the frame's clock tick: the ticks since startTime
// (across the clock's wrap) less the paused ticks, never below 0; a start
// up to a minute later than the frame's clock reading (set up during a load)
// counts as 0.
void TrackStateUpdateRaceTime(TrackState *track);

#endif
