// skatebd2.h -- the third skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD2_H
#define COURSESCRIPT_SKATEBD2_H

struct Course;
struct RwCamera;

void Skatebd2CourseInit(Course *course);
void Skatebd2CourseUpdate(Course *course, int ticks);
void Skatebd2CourseRender(Course *course, RwCamera *camera);
void Skatebd2CourseDestroy(Course *course);

#endif
