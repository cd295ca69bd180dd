// skatebd0.cpp -- the first skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd0.h"

void Skatebd0CourseInit(Course *) {}
void Skatebd0CourseUpdate(Course *, int) {}
void Skatebd0CourseRender(Course *, RwCamera *) {}
void Skatebd0CourseDestroy(Course *) {}
