// bike.cpp -- the bike course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "bike.h"

void BikeCourseInit(Course *) {}
void BikeCourseUpdate(Course *, int) {}
void BikeCourseRender(Course *, RwCamera *) {}
void BikeCourseDestroy(Course *) {}
