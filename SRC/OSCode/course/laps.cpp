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

int NextLapNode(int node, int pos)
{
    const int32_t *t = CurrentCourse ? CurrentCourse->lapLists : nullptr;
    const int n = COURSE_LAP_TABLE_ENTRIES;
    if (!t || pos < 0 || pos >= n)
        return -10;
    // segments first, last joined by 256 markers; -1 closes the list, -10 leaves it open
    for (int i = pos; i + 1 < n;) {
        int first = t[i], last = t[i + 1];
        if (first < 0 || last < first)
            return -10;
        int after = i + 2 < n ? t[i + 2] : -2;
        if (node >= first && node <= last) {
            if (node < last)
                return node + 1;
            if (after == 256)
                return i + 3 < n && t[i + 3] >= 0 ? t[i + 3] : -10;
            return after == -1 ? t[pos] : -10;
        }
        if (after != 256)
            return -10;
        i += 3;
    }
    return -10;
}
