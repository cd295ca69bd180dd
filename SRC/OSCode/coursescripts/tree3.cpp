// tree3.cpp -- the fourth tree course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "tree3.h"

void Tree3CourseInit(Course *) {}
void Tree3CourseUpdate(Course *, int) {}
void Tree3CourseRender(Course *, RwCamera *) {}
void Tree3CourseDestroy(Course *) {}
