// gorge.cpp -- the gorge course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "gorge.h"

void GorgeCourseInit(Course *) {}
void GorgeCourseUpdate(Course *, int) {}
void GorgeCourseRender(Course *, RwCamera *) {}
void GorgeCourseDestroy(Course *) {}
void GorgeCourseAI(Course *, AIDriverState *, RwMatrix *, TrackState *) {}
