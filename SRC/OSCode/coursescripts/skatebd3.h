// skatebd3.h -- the fourth skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD3_H
#define COURSESCRIPT_SKATEBD3_H

struct Course;
struct RwCamera;

void Skatebd3CourseInit(Course *course);
void Skatebd3CourseUpdate(Course *course, int ticks);
void Skatebd3CourseRender(Course *course, RwCamera *camera);
void Skatebd3CourseDestroy(Course *course);

#endif
