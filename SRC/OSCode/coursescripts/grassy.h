// grassy.h -- the grassy course's script hooks.
#ifndef COURSESCRIPT_GRASSY_H
#define COURSESCRIPT_GRASSY_H

struct Course;
struct RwCamera;

void GrassyCourseInit(Course *course);
void GrassyCourseUpdate(Course *course, int ticks);
void GrassyCourseRender(Course *course, RwCamera *camera);
void GrassyCourseDestroy(Course *course);

#endif
