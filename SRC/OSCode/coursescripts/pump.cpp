// pump.cpp -- the pump course's script: nothing to do.
#include "pump.h"

void PumpCourseInit(Course *) {}
void PumpCourseUpdate(Course *, int) {}
void PumpCourseRender(Course *, RwCamera *) {}
void PumpCourseDestroy(Course *) {}
