// pond.h -- the pond course's script hooks.
#ifndef COURSESCRIPT_POND_H
#define COURSESCRIPT_POND_H

struct Course;
struct RwCamera;

void PondCourseInit(Course *course);
void PondCourseUpdate(Course *course, int ticks);
void PondCourseRender(Course *course, RwCamera *camera);
void PondCourseDestroy(Course *course);

#endif
