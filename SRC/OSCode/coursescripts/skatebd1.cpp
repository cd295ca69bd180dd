// skatebd1.cpp -- the second skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd1.h"

void Skatebd1CourseInit(Course *) {}
void Skatebd1CourseUpdate(Course *, int) {}
void Skatebd1CourseRender(Course *, RwCamera *) {}
void Skatebd1CourseDestroy(Course *) {}
