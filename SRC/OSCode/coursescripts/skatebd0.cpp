// skatebd0.cpp -- the first skateboard course's script: a swarm over the
// infield, the afternoon sky and the two ambient loops.
#include "skatebd0.h"

#include "scripthelpers.h"
#include "skateboard.h"
#include "swarms.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/timeofday.h"

#include "kit.h"

struct Skatebd0Record {
    int32_t created;
};

static Skatebd0Record *Skatebd0;
static Swarm *Skatebd0Swarm;

void Skatebd0CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd0 = (Skatebd0Record *)RwCalloc(1, sizeof(Skatebd0Record));
    if (Skatebd0)
        Skatebd0->created = 1;
}

void Skatebd0CourseReset(Course *course) { SetTimeOfDay(course, 10); }

void Skatebd0CourseInit(Course *course)
{
    if (!Skatebd0)
        Skatebd0CourseCreate(course);
    if (!Skatebd0Swarm) {
        const RwV3d centre = {-30.0f, 0.2f, -18.0f};
        Skatebd0Swarm = SwarmCreate(10, &centre, 2.0f);
    }
    Skatebd0CourseReset(course);
}

void Skatebd0CourseUpdate(Course *, int)
{
    SwarmUpdate(Skatebd0Swarm);
    SkateboardAmbientSounds();
}

void Skatebd0CourseRender(Course *course, RwCamera *camera)
{
    if (!Skatebd0Swarm || !BeginWorldPass(course->world, camera))
        return;
    SwarmRender(camera, Skatebd0Swarm);
    EndWorldPass(course->world, camera);
}

void Skatebd0CourseDestroy(Course *)
{
    SwarmDestroy(Skatebd0Swarm);
    Skatebd0Swarm = nullptr;
    RwFree(Skatebd0);
    Skatebd0 = nullptr;
}
