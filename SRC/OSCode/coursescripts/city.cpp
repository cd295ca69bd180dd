// city.cpp -- the city course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "city.h"

void CityCourseInit(Course *) {}
void CityCourseUpdate(Course *, int) {}
void CityCourseRender(Course *, RwCamera *) {}
void CityCourseDestroy(Course *) {}
