// tree0.cpp -- the first tree course's script: drifting motes. Its record
// is a marker that the course's one-time set-up (route 0's AI data, the
// hidden clumps) ran.
#include "tree0.h"

#include "scripthelpers.h"
#include "treeshared.h"
#include "swarms.h"
#include "course/course.h"

static int32_t *marker;
static Swarm *swarm;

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
    if (!swarm) {
        const RwV3d centre = {72.76f, -0.7f, 59.65f};
        swarm = SwarmCreate(15, &centre, 2.5f);
    }
}

void Tree0CourseUpdate(Course *, int)
{
    TreeMotesStep();
    if (swarm)
        SwarmUpdate(swarm);
}

void Tree0CourseRender(Course *, RwCamera *camera)
{
    if (!swarm || !RwCameraBeginUpdate(camera))
        return;
    SwarmRender(camera, swarm);
    RwCameraEndUpdate(camera);
}

void Tree0CourseDestroy(Course *)
{
    RwFree(marker);
    marker = nullptr;
    SwarmDestroy(swarm);
    swarm = nullptr;
}
