// bowl.cpp -- the bowl course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "bowl.h"

void BowlCourseInit(Course *) {}
void BowlCourseUpdate(Course *, int) {}
void BowlCourseRender(Course *, RwCamera *) {}
void BowlCourseDestroy(Course *) {}
