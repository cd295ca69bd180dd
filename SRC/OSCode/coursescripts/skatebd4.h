// skatebd4.h -- the fifth skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD4_H
#define COURSESCRIPT_SKATEBD4_H

struct Course;
struct RwCamera;

void Skatebd4CourseInit(Course *course);
void Skatebd4CourseUpdate(Course *course, int ticks);
void Skatebd4CourseRender(Course *course, RwCamera *camera);
void Skatebd4CourseDestroy(Course *course);

#endif
