// outcrop.cpp -- the outcrop course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "outcrop.h"

void OutcropCourseInit(Course *) {}
void OutcropCourseUpdate(Course *, int) {}
void OutcropCourseRender(Course *, RwCamera *) {}
void OutcropCourseDestroy(Course *) {}
