// anthill.h -- the anthill course's script hooks.
#ifndef COURSESCRIPT_ANTHILL_H
#define COURSESCRIPT_ANTHILL_H

struct Course;
struct RwCamera;

void AnthillCourseInit(Course *course);
void AnthillCourseUpdate(Course *course, int ticks);
void AnthillCourseRender(Course *course, RwCamera *camera);
void AnthillCourseDestroy(Course *course);

#endif
