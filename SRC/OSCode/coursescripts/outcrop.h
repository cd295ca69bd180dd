// outcrop.h -- the outcrop course's script hooks.
#ifndef COURSESCRIPT_OUTCROP_H
#define COURSESCRIPT_OUTCROP_H

struct Course;
struct RwCamera;

void OutcropCourseInit(Course *course);
void OutcropCourseUpdate(Course *course, int ticks);
void OutcropCourseRender(Course *course, RwCamera *camera);
void OutcropCourseDestroy(Course *course);

#endif
