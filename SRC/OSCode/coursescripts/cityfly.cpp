// cityfly.cpp -- the flying city course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "cityfly.h"

void CityflyCourseInit(Course *) {}
void CityflyCourseUpdate(Course *, int) {}
void CityflyCourseRender(Course *, RwCamera *) {}
void CityflyCourseDestroy(Course *) {}
