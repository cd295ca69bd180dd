// bowl.cpp -- the bowl course's script. Its Init prepares the route's
// computer-driver data; the movers, the morphing scenery and their shadows
// are still to come.
#include "bowl.h"

#include "scripthelpers.h"

void BowlCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD);
}

void BowlCourseUpdate(Course *, int) {}
void BowlCourseRender(Course *, RwCamera *) {}
void BowlCourseDestroy(Course *) {}
