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

// ---- lap lists by number ----

static bool IsTerminator(int32_t v) { return v == -1 || v == -10; }

// The position of list number `list` in the live table, or -1 past its end.
static int ListPosition(int list)
{
    const int32_t *lists = CurrentCourse->lapLists;
    int at = 0;
    for (int k = 0; k < list; k++) {
        while (at < COURSE_LAP_TABLE_ENTRIES && lists[at] != -2 && !IsTerminator(lists[at]))
            at++;
        if (at >= COURSE_LAP_TABLE_ENTRIES || lists[at] == -2)
            return -1;
        at++;
    }
    return at < COURSE_LAP_TABLE_ENTRIES && lists[at] != -2 ? at : -1;
}

// The value after position i, or the table's end marker.
static int32_t After(int i)
{
    return i + 1 < COURSE_LAP_TABLE_ENTRIES ? CurrentCourse->lapLists[i + 1] : -2;
}

int32_t GetLapListStart(int list)
{
    int at = ListPosition(list);
    return at < 0 ? -2 : CurrentCourse->lapLists[at];
}

int32_t IsNodeInLapList(int32_t node, int list)
{
    const int32_t *lists = CurrentCourse->lapLists;
    for (int i = ListPosition(list); i >= 0 && i < COURSE_LAP_TABLE_ENTRIES && !IsTerminator(lists[i]) && lists[i] != -2;
         i++) {
        int32_t v = lists[i], w = After(i);
        if (w == 256 ? node == v : (!IsTerminator(w) && w != -2 && v <= node && node <= w))
            return 1;
    }
    return 0;
}

int32_t NextNodeInLapList(int32_t node, int list)
{
    const int32_t *lists = CurrentCourse->lapLists;
    int start = ListPosition(list);
    for (int i = start; i >= 0 && i < COURSE_LAP_TABLE_ENTRIES && !IsTerminator(lists[i]) && lists[i] != -2; i++) {
        int32_t v = lists[i], w = After(i);
        if (w == 256 && node == v)
            return After(i + 1);
        if (w != 256 && !IsTerminator(w) && w != -2 && v <= node && node < w)
            return node + 1;
    }
    return start < 0 ? 0 : lists[start];
}
