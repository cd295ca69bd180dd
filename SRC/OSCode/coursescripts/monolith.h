// monolith.h -- the monolith course's script hooks.
#ifndef COURSESCRIPT_MONOLITH_H
#define COURSESCRIPT_MONOLITH_H

struct Course;
struct RwCamera;

void MonolithCourseInit(Course *course);
void MonolithCourseUpdate(Course *course, int ticks);
void MonolithCourseRender(Course *course, RwCamera *camera);
void MonolithCourseDestroy(Course *course);

#endif
