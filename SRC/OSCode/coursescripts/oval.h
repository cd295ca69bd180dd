// oval.h -- the oval course's script hooks.
#ifndef COURSESCRIPT_OVAL_H
#define COURSESCRIPT_OVAL_H

struct Course;
struct RwCamera;

void OvalCourseInit(Course *course);
void OvalCourseUpdate(Course *course, int ticks);
void OvalCourseRender(Course *course, RwCamera *camera);
void OvalCourseDestroy(Course *course);

#endif
