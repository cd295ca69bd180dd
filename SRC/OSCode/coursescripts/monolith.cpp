// monolith.cpp -- the monolith course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "monolith.h"

void MonolithCourseInit(Course *) {}
void MonolithCourseUpdate(Course *, int) {}
void MonolithCourseRender(Course *, RwCamera *) {}
void MonolithCourseDestroy(Course *) {}
