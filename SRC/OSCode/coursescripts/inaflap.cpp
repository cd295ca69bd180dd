// inaflap.cpp -- the inaflap course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "inaflap.h"

void InaflapCourseInit(Course *) {}
void InaflapCourseUpdate(Course *, int) {}
void InaflapCourseRender(Course *, RwCamera *) {}
void InaflapCourseDestroy(Course *) {}
