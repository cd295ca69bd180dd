// skatebd3.cpp -- the fourth skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd3.h"

#include "scripthelpers.h"

void Skatebd3CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd3CourseUpdate(Course *, int) {}
void Skatebd3CourseRender(Course *, RwCamera *) {}
void Skatebd3CourseDestroy(Course *) {}
