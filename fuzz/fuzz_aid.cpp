// fuzz_aid.cpp -- libFuzzer target: arbitrary bytes as a route's AI data file,
// read into the live course's AI polygon tables.
#include "fuzz_scratch.h"
#include "course/aidata.h"
#include "course/course.h"

#include "kit.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[600];
    if (!path[0]) {
        RwStreamSetErrorEcho(FALSE);
        if (!PlatPathJoin(path, sizeof(path), FuzzScratchFolder(), "fuzz.aid"))
            abort();
    }
    FILE *file = fopen(path, "wb");
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();
    Course *course = CurrentCourse;
    snprintf(course->aiDataFileNames[1], sizeof(course->aiDataFileNames[1]), "%s", path);
    course->aiPolygonCount = 0;
    LoadAIDataFile(course, 1);
    if (course->aiPolygonCount < 0 || course->aiPolygonCount > COURSE_AI_POLYGONS)
        abort();
    return 0;
}
