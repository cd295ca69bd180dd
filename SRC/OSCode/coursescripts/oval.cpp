// oval.cpp -- the oval course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "oval.h"

void OvalCourseInit(Course *) {}
void OvalCourseUpdate(Course *, int) {}
void OvalCourseRender(Course *, RwCamera *) {}
void OvalCourseDestroy(Course *) {}
