// tree0.cpp -- the first tree course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "tree0.h"

#include "scripthelpers.h"

void Tree0CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Tree0CourseUpdate(Course *, int) {}
void Tree0CourseRender(Course *, RwCamera *) {}
void Tree0CourseDestroy(Course *) {}
