// laps.cpp -- track progress.
#include "laps.h"

#include "course.h"
#include "shell/misc.h"

#include <string.h>

void ClearTrackState(TrackState *track)
{
    memset(track, 0, sizeof(*track));
}

void SetUpLapData(Course *course)
{
    int route = course->route >= 0 && course->route < COURSE_LAP_TABLES ? course->route : 0;
    memcpy(course->lapLists, course->lapLineTables[route], sizeof(course->lapLists));
    memcpy(course->junctions, course->junctionTables[route], sizeof(course->junctions));
    course->lapListCount = course->lapListCounts[route];
    DebugPrintf("NUMBER OF LAPNUMPATHS IS %d\n", course->lapListCount);
}
