// pump.h -- the pump course's script: a course without scenery of its own
// (not even computer-driver data), so every hook does nothing.
#ifndef COURSESCRIPT_PUMP_H
#define COURSESCRIPT_PUMP_H

struct Course;
struct RwCamera;

void PumpCourseInit(Course *course);
void PumpCourseUpdate(Course *course, int ticks);
void PumpCourseRender(Course *course, RwCamera *camera);
void PumpCourseDestroy(Course *course);

#endif
