// path.h -- the path course's script hooks.
#ifndef COURSESCRIPT_PATH_H
#define COURSESCRIPT_PATH_H

struct Course;
struct RwCamera;

void PathCourseInit(Course *course);
void PathCourseUpdate(Course *course, int ticks);
void PathCourseRender(Course *course, RwCamera *camera);
void PathCourseDestroy(Course *course);

#endif
