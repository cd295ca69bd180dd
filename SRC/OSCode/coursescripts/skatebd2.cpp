// skatebd2.cpp -- the third skateboard course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "skatebd2.h"

void Skatebd2CourseInit(Course *) {}
void Skatebd2CourseUpdate(Course *, int) {}
void Skatebd2CourseRender(Course *, RwCamera *) {}
void Skatebd2CourseDestroy(Course *) {}
