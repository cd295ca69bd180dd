// skatebd0.cpp -- the first skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd0.h"

#include "scripthelpers.h"

void Skatebd0CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd0CourseUpdate(Course *, int) {}
void Skatebd0CourseRender(Course *, RwCamera *) {}
void Skatebd0CourseDestroy(Course *) {}
