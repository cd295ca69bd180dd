// skatebd4.cpp -- the fifth skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd4.h"

#include "scripthelpers.h"

void Skatebd4CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd4CourseUpdate(Course *, int) {}
void Skatebd4CourseRender(Course *, RwCamera *) {}
void Skatebd4CourseDestroy(Course *) {}
