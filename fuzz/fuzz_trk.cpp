// fuzz_trk.cpp -- libFuzzer target: arbitrary bytes as a course description
// file, read into the description and the live course's lap, junction and
// reset tables.
#include "course/course.h"

#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CourseDescription desc;
    if (ReadCourseDescriptionFromMemory(data, size, "fuzz.trk", &desc) != &desc)
        abort();
    // every count stays within its table
    if (desc.clumpCount < 0 || desc.clumpCount > COURSE_MAX_CLUMPS || desc.splineCount < 0 ||
        desc.splineCount > COURSE_MAX_SPLINES || desc.routeCount < 0 || desc.routeCount > COURSE_MAX_ROUTES ||
        desc.objectPathCount < 0 || desc.objectPathCount > COURSE_MAX_OBJECT_PATHS || desc.lightCount < 0 ||
        desc.lightCount > COURSE_MAX_LIGHTS || desc.mtsFileCount < 0 || desc.mtsFileCount > COURSE_MAX_MTS_FILES ||
        desc.creatureAnimCount < 0 || desc.creatureAnimCount > COURSE_MAX_CREATURE_ANIMS || desc.soundCount < 0 ||
        desc.soundCount > COURSE_MAX_SOUNDS || desc.extraObjectCount < 0 ||
        desc.extraObjectCount > COURSE_MAX_EXTRA_OBJECTS || desc.invisibleCollisionCount < 0 ||
        desc.invisibleCollisionCount > COURSE_MAX_COLLISIONS || desc.hoppyCollisionCount < 0 ||
        desc.hoppyCollisionCount > COURSE_MAX_COLLISIONS)
        abort();
    return 0;
}
