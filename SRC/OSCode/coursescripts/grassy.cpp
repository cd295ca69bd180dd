// grassy.cpp -- the grassy course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "grassy.h"

void GrassyCourseInit(Course *) {}
void GrassyCourseUpdate(Course *, int) {}
void GrassyCourseRender(Course *, RwCamera *) {}
void GrassyCourseDestroy(Course *) {}
