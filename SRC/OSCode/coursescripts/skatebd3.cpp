// skatebd3.cpp -- the fourth skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd3.h"

void Skatebd3CourseInit(Course *) {}
void Skatebd3CourseUpdate(Course *, int) {}
void Skatebd3CourseRender(Course *, RwCamera *) {}
void Skatebd3CourseDestroy(Course *) {}
