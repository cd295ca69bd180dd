// tree1.cpp -- the second tree course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "tree1.h"

void Tree1CourseInit(Course *) {}
void Tree1CourseUpdate(Course *, int) {}
void Tree1CourseRender(Course *, RwCamera *) {}
void Tree1CourseDestroy(Course *) {}
