// fuzz_aidata.cpp -- libFuzzer target: arbitrary bytes as a route's AI data
// file, read into the live course's AI polygons, then the minimap frame and a
// point located on a closed lap line over them.
#include "course/aidata.h"
#include "course/course.h"
#include "course/laps.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Course *c = CurrentCourse;
    c->aiPolygonCount = 0;
    if (!ReadAIDataFromMemory(c, data, size, "fuzz.aid"))
        return 0;
    if (c->aiPolygonCount < 1 || c->aiPolygonCount > COURSE_AI_POLYGONS)
        abort();
    MakeMiniMap();
    int32_t table[] = {0, c->aiPolygonCount - 1, -1, -2};
    for (int i = 0; i < 4; i++)
        c->lapLists[i] = table[i];
    float p[3] = {0, 0, 0};
    LapLocation loc = LocateOnLapPath(0, 0, p, 0.5f);
    if (loc.node < 0 || loc.node >= c->aiPolygonCount)
        abort();
    return 0;
}
