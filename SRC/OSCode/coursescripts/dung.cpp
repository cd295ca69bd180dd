// dung.cpp -- the dung course's script. Its hooks do nothing yet: the
// course runs with what its description file loads.
#include "dung.h"

void DungCourseInit(Course *) {}
void DungCourseUpdate(Course *, int) {}
void DungCourseRender(Course *, RwCamera *) {}
void DungCourseDestroy(Course *) {}
void DungCourseAI(Course *, AIDriverState *, RwMatrix *, TrackState *) {}
