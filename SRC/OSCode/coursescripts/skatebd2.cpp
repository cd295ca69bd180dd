// skatebd2.cpp -- the third skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd2.h"

#include "scripthelpers.h"

void Skatebd2CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd2CourseUpdate(Course *, int) {}
void Skatebd2CourseRender(Course *, RwCamera *) {}
void Skatebd2CourseDestroy(Course *) {}
