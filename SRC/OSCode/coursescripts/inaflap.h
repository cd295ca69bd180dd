// inaflap.h -- the inaflap course's script hooks.
#ifndef COURSESCRIPT_INAFLAP_H
#define COURSESCRIPT_INAFLAP_H

struct Course;
struct RwCamera;

void InaflapCourseInit(Course *course);
void InaflapCourseUpdate(Course *course, int ticks);
void InaflapCourseRender(Course *course, RwCamera *camera);
void InaflapCourseDestroy(Course *course);

#endif
