// skatebd5.cpp -- the sixth skateboard course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "skatebd5.h"

#include "scripthelpers.h"

void Skatebd5CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Skatebd5CourseUpdate(Course *, int) {}
void Skatebd5CourseRender(Course *, RwCamera *) {}
void Skatebd5CourseDestroy(Course *) {}
