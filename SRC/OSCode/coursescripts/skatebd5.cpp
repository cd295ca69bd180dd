// skatebd5.cpp -- the sixth skateboard course's script: the ambient loops
// under a grey tint without a sun flare.
#include "skatebd5.h"

#include "scripthelpers.h"
#include "skateboard.h"

#include "kit.h"

static int32_t *Skatebd5Marker;   // set while the course's record exists

void Skatebd5CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd5Marker = (int32_t *)RwCalloc(1, sizeof(int32_t));
    if (Skatebd5Marker)
        *Skatebd5Marker = 1;
    SkateboardTint(course, 192, 192, 192);
}

// Every race start turns the flare back on, so its "off" is set each race.
void Skatebd5CourseReset(Course *) { SkateboardFlareMode(0); }

void Skatebd5CourseInit(Course *course)
{
    if (!Skatebd5Marker)
        Skatebd5CourseCreate(course);
    Skatebd5CourseReset(course);
}

void Skatebd5CourseUpdate(Course *, int) { SkateboardAmbientSounds(); }
void Skatebd5CourseRender(Course *, RwCamera *) {}

void Skatebd5CourseDestroy(Course *)
{
    RwFree(Skatebd5Marker);
    Skatebd5Marker = nullptr;
}
