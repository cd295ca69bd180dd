// tree2.cpp -- the third tree course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "tree2.h"

void Tree2CourseInit(Course *) {}
void Tree2CourseUpdate(Course *, int) {}
void Tree2CourseRender(Course *, RwCamera *) {}
void Tree2CourseDestroy(Course *) {}
