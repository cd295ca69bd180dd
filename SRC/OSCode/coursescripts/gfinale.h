// gfinale.h -- the grand finale course's script hooks.
#ifndef COURSESCRIPT_GFINALE_H
#define COURSESCRIPT_GFINALE_H

struct Course;
struct RwCamera;

void GfinaleCourseInit(Course *course);
void GfinaleCourseUpdate(Course *course, int ticks);
void GfinaleCourseRender(Course *course, RwCamera *camera);
void GfinaleCourseDestroy(Course *course);

#endif
