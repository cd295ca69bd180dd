// bowl.h -- the bowl course's script hooks.
#ifndef COURSESCRIPT_BOWL_H
#define COURSESCRIPT_BOWL_H

struct Course;
struct RwCamera;

void BowlCourseInit(Course *course);
void BowlCourseUpdate(Course *course, int ticks);
void BowlCourseRender(Course *course, RwCamera *camera);
void BowlCourseDestroy(Course *course);

#endif
