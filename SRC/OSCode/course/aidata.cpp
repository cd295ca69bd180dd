// aidata.cpp -- the route's computer-driver data: the polygon count of its AI
// world and the AI data file (a count, then per polygon a normal, a plane
// point and four corners).
#include "aidata.h"

#include "course.h"
#include "shell/misc.h"

#include <string.h>

RpWorld *SetAIPolygonCountFromWorld(RpWorld *aiWorld, Course *course)
{
    if (!aiWorld) {
        DebugPrintf("LAP DATA ERROR: no world to load\n");
        FatalExit(-33);
    }
    course->aiPolygonCount = aiWorld->matList.numMaterials - 2;
    return aiWorld;
}

void LoadAIDataFile(Course *course, int index)
{
    if (index < 0 || index >= COURSE_MAX_ROUTES)
        return;
    const char *name = course->aiDataFileNames[index];
    DebugPrintf("Loading AI data file [%s]\n", name);
    RwStream *stream = name[0] ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, name) : nullptr;
    if (!stream) {
        DebugPrintf("Failed loading AI data file [%s]\n", name);
        return;
    }
    // read whole into scratch tables first, so a bad file leaves the course's alone
    static float normals[COURSE_AI_POLYGONS][3], points[COURSE_AI_POLYGONS][3], corners[4][COURSE_AI_POLYGONS][3];
    RwInt32 count = 0;
    int ok = RwStreamRead(stream, &count, 4) == 4;
    if (ok)
        DebugPrintf("Number of AI polygons is %d\n", (int)count);
    ok = ok && count >= 0 && count <= COURSE_AI_POLYGONS;
    RwUInt32 table = 12u * (RwUInt32)(ok ? count : 0);
    ok = ok && RwStreamRead(stream, normals, table) == table && RwStreamRead(stream, points, table) == table;
    for (int i = 0; ok && i < count; i++)
        for (int k = 0; ok && k < 4; k++)
            ok = RwStreamRead(stream, corners[k][i], 12) == 12;
    RwStreamClose(stream, nullptr);
    if (!ok) {
        DebugPrintf("Failed loading AI data file [%s]\n", name);
        return;
    }
    memcpy(course->aiNormals, normals, table);
    memcpy(course->aiPoints, points, table);
    for (int k = 0; k < 4; k++)
        memcpy(course->aiCorners[k], corners[k], table);
    course->aiPolygonCount = count;
}
