// pond.cpp -- the pond course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "pond.h"

void PondCourseInit(Course *) {}
void PondCourseUpdate(Course *, int) {}
void PondCourseRender(Course *, RwCamera *) {}
void PondCourseDestroy(Course *) {}
