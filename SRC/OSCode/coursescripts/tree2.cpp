// tree2.cpp -- the third tree course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "tree2.h"

#include "scripthelpers.h"

void Tree2CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Tree2CourseUpdate(Course *, int) {}
void Tree2CourseRender(Course *, RwCamera *) {}
void Tree2CourseDestroy(Course *) {}
