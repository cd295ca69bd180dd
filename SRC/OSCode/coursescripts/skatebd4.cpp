// skatebd4.cpp -- the fifth skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd4.h"

void Skatebd4CourseInit(Course *) {}
void Skatebd4CourseUpdate(Course *, int) {}
void Skatebd4CourseRender(Course *, RwCamera *) {}
void Skatebd4CourseDestroy(Course *) {}
