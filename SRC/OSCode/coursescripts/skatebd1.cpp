// skatebd1.cpp -- the second skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd1.h"

#include "scripthelpers.h"

void Skatebd1CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd1CourseUpdate(Course *, int) {}
void Skatebd1CourseRender(Course *, RwCamera *) {}
void Skatebd1CourseDestroy(Course *) {}
