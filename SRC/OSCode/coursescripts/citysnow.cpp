// citysnow.cpp -- the snow city course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "citysnow.h"

void CitysnowCourseInit(Course *) {}
void CitysnowCourseUpdate(Course *, int) {}
void CitysnowCourseRender(Course *, RwCamera *) {}
void CitysnowCourseDestroy(Course *) {}
