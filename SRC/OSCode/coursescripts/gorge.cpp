// gorge.cpp -- the gorge course's script. Its hooks do nothing yet.
#include "gorge.h"

#include "racers/vehiclerender.h"

void GorgeCourseInit(Course *) {}
void GorgeCourseUpdate(Course *, int) {}
void GorgeCourseRender(Course *, RwCamera *) {}
void GorgeCourseDestroy(Course *) {}
void GorgeCourseAI(Course *, AIDriverState *, RwMatrix *, TrackState *) {}
