// spiders.cpp -- the spiders course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "spiders.h"

void SpidersCourseInit(Course *) {}
void SpidersCourseUpdate(Course *, int) {}
void SpidersCourseRender(Course *, RwCamera *) {}
void SpidersCourseDestroy(Course *) {}
