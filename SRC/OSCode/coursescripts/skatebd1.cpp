// skatebd1.cpp -- the second skateboard course's script: the ambient loops.
#include "skatebd1.h"

#include "scripthelpers.h"
#include "skateboard.h"

#include "kit.h"

// Plays the ambient loops during updates; a heap marker serves as the course's record, so Init
// prepares the route just once until Destroy clears it.
static int32_t *Skatebd1Marker;   // set while the course's record exists

void Skatebd1CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    // If this fails the marker stays null and the next Init runs Create again.
    Skatebd1Marker = (int32_t *)RwCalloc(1, sizeof(int32_t));
    if (Skatebd1Marker)
        *Skatebd1Marker = 1;
}

void Skatebd1CourseReset(Course *) {}

void Skatebd1CourseInit(Course *course)
{
    if (!Skatebd1Marker)
        Skatebd1CourseCreate(course);
    Skatebd1CourseReset(course);
}

void Skatebd1CourseUpdate(Course *, int) { SkateboardAmbientSounds(); }
void Skatebd1CourseRender(Course *, RwCamera *) {}

void Skatebd1CourseDestroy(Course *)
{
    RwFree(Skatebd1Marker);
    Skatebd1Marker = nullptr;
}
