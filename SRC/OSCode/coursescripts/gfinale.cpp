// gfinale.cpp -- the grand finale course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "gfinale.h"

#include "racers/antphysics.h"

void GfinaleCourseInit(Course *) {}
void GfinaleCourseUpdate(Course *, int) {}
void GfinaleCourseRender(Course *, RwCamera *) {}
void GfinaleCourseDestroy(Course *) {}
