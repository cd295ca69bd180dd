// anthill.cpp -- the anthill course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "anthill.h"

void AnthillCourseInit(Course *) {}
void AnthillCourseUpdate(Course *, int) {}
void AnthillCourseRender(Course *, RwCamera *) {}
void AnthillCourseDestroy(Course *) {}
