// tvzones.h -- the trackside ("TV") camera zones: for each course and route
// a table of camera positions with their zoom rule and the stretches of track
// (lap positions) each one watches. The race-over camera picks from them.
#ifndef TVZONES_H
#define TVZONES_H

#include <stdint.h>

enum { TV_ZONE_RANGES = 3, TV_ZONE_TABLES = 51, TV_ZONE_ROWS = 405 };

struct TvCameraZone {
    float position[3];       // course coordinates
    float zoomNumerator;     // zoom = zoomNumerator / distance to the racer ...
    float zoomMin;           // ... raised to this ...
    float zoomMax;           // ... then lowered to this
    int32_t ranges[TV_ZONE_RANGES][2];   // lap positions [start, end); a start of -1 is an empty pair
};

// The zone rows of a course identifier and route, or null (count 0) when the
// pair has no table.
const TvCameraZone *TvZoneTableFor(int courseId, int route, int *count);
// The tables in search order, for walks over all of them: the rows of table
// i (null past the last) and their count.
const TvCameraZone *TvZoneTableAt(int i, int *count);

#endif
