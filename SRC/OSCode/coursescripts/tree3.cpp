// tree3.cpp -- the fourth tree course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "tree3.h"

#include "scripthelpers.h"

void Tree3CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Tree3CourseUpdate(Course *, int) {}
void Tree3CourseRender(Course *, RwCamera *) {}
void Tree3CourseDestroy(Course *) {}
