// treetops.cpp -- the treetops course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "treetops.h"

void TreetopsCourseInit(Course *) {}
void TreetopsCourseUpdate(Course *, int) {}
void TreetopsCourseRender(Course *, RwCamera *) {}
void TreetopsCourseDestroy(Course *) {}
