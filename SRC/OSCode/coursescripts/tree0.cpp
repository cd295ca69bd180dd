// tree0.cpp -- the first tree course's script: drifting motes. Its record
// is a marker that the course's one-time set-up (route 0's AI data, the
// hidden clumps) ran.
#include "tree0.h"

#include "scripthelpers.h"
#include "treeshared.h"
#include "course/course.h"

static int32_t *marker;

void Tree0CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    static const int hidden[] = {1, 2, 3};
    HideClumps(course, hidden, 3);
    marker = (int32_t *)RwMalloc(sizeof(int32_t));
    *marker = 1;
}

void Tree0CourseInit(Course *course)
{
    if (!marker)
        Tree0CourseCreate(course);
}

void Tree0CourseUpdate(Course *, int) { TreeMotesStep(); }
void Tree0CourseRender(Course *, RwCamera *) {}

void Tree0CourseDestroy(Course *)
{
    RwFree(marker);
    marker = nullptr;
}
