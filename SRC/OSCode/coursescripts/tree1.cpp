// tree1.cpp -- the second tree course's script. Its initialisation prepares
// the AI data of route 0; the other hooks do nothing yet.
#include "tree1.h"

#include "scripthelpers.h"

void Tree1CourseInit(Course *course) { PrepareRouteAIData(course, PREPARE_ROUTE_ZERO); }
void Tree1CourseUpdate(Course *, int) {}
void Tree1CourseRender(Course *, RwCamera *) {}
void Tree1CourseDestroy(Course *) {}
