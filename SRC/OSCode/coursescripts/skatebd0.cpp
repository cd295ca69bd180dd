// skatebd0.cpp -- the first skateboard course's script: thirteen crowds on
// the course splines with their cheering, a swarm over the infield, the
// afternoon sky and the two ambient loops.
#include "skatebd0.h"

#include "crowds.h"
#include "scripthelpers.h"
#include "skateboard.h"
#include "swarms.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/timeofday.h"
#include "base/soundcontrol.h"

#include "kit.h"

enum { SKATEBD0_CROWDS = 13 };

struct Skatebd0Record {
    Crowd crowds[SKATEBD0_CROWDS];   // one on each of splines 0-12
};

static Skatebd0Record *Skatebd0;
static Swarm *Skatebd0Swarm;

void Skatebd0CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd0 = (Skatebd0Record *)RwCalloc(1, sizeof(Skatebd0Record));
    if (!Skatebd0)
        return;
    // a course file with fewer splines leaves the rest of the crowds empty
    for (int i = 0; i < SKATEBD0_CROWDS; i++)
        CrowdCreateDefault(&Skatebd0->crowds[i], i < course->splineCount ? course->splines[i] : nullptr);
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

int Skatebd0PeopledCrowds(void)
{
    int n = 0;
    for (int i = 0; Skatebd0 && i < SKATEBD0_CROWDS; i++)
        n += Skatebd0->crowds[i].count > 0;
    return n;
}

void Skatebd0CourseUpdate(Course *, int)
{
    float centres[SKATEBD0_CROWDS][3];
    int noisy = 0;
    for (int i = 0; Skatebd0 && i < SKATEBD0_CROWDS; i++) {
        const Crowd *crowd = &Skatebd0->crowds[i];
        CrowdUpdate(&Skatebd0->crowds[i]);
        // an empty crowd makes no noise
        if (crowd->count > 0) {
            centres[noisy][0] = crowd->centre[0];
            centres[noisy][1] = crowd->centre[1];
            centres[noisy][2] = crowd->centre[2];
            noisy += 1;
        }
    }
    SwarmUpdate(Skatebd0Swarm);
    SkateboardAmbientSounds();
    EmitterArraySoundUpdate(centres, noisy);
}

void Skatebd0CourseRender(Course *course, RwCamera *camera)
{
    if ((!Skatebd0Swarm && !Skatebd0) || !BeginWorldPass(course->world, camera))
        return;
    for (int i = 0; Skatebd0 && i < SKATEBD0_CROWDS; i++)
        CrowdRender(&Skatebd0->crowds[i], camera);
    SwarmRender(camera, Skatebd0Swarm);
    EndWorldPass(course->world, camera);
}

void Skatebd0CourseDestroy(Course *)
{
    for (int i = 0; Skatebd0 && i < SKATEBD0_CROWDS; i++)
        CrowdClear(&Skatebd0->crowds[i]);
    SwarmDestroy(Skatebd0Swarm);
    Skatebd0Swarm = nullptr;
    RwFree(Skatebd0);
    Skatebd0 = nullptr;
}
