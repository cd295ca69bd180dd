// skatebd5.cpp -- the sixth skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd5.h"

void Skatebd5CourseInit(Course *) {}
void Skatebd5CourseUpdate(Course *, int) {}
void Skatebd5CourseRender(Course *, RwCamera *) {}
void Skatebd5CourseDestroy(Course *) {}
