// laps.cpp -- track progress: the race clock of each racer.
#include "laps.h"

#include "course.h"
#include "shell/misc.h"

#include <string.h>

void ClearTrackState(TrackState *track)
{
    memset(track, 0, sizeof(*track));
}

void TrackStateUpdateRaceTime(TrackState *track)
{
    uint32_t elapsed = LastFrameTick - track->startTime;
    // a start after the frame's clock reading (a race set up during a load,
    // before the frame's clock caught up) has not begun yet
    if (elapsed > 0x80000000u)
        elapsed = 0;
    track->raceTime = elapsed > track->pausedTicks ? elapsed - track->pausedTicks : 0;
}

void SetUpLapData(Course *course)
{
    int route = course->route >= 0 && course->route < COURSE_LAP_TABLES ? course->route : 0;
    memcpy(course->lapLists, course->lapLineTables[route], sizeof(course->lapLists));
    memcpy(course->junctions, course->junctionTables[route], sizeof(course->junctions));
    course->lapListCount = course->lapListCounts[route];
    DebugPrintf("NUMBER OF LAPNUMPATHS IS %d\n", course->lapListCount);
}
