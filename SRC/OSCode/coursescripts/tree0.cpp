// tree0.cpp -- the first tree course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "tree0.h"

void Tree0CourseInit(Course *) {}
void Tree0CourseUpdate(Course *, int) {}
void Tree0CourseRender(Course *, RwCamera *) {}
void Tree0CourseDestroy(Course *) {}
