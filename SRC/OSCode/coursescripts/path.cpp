// path.cpp -- the path course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "path.h"

void PathCourseInit(Course *) {}
void PathCourseUpdate(Course *, int) {}
void PathCourseRender(Course *, RwCamera *) {}
void PathCourseDestroy(Course *) {}
