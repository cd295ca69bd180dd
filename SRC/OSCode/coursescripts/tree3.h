// tree3.h -- the fourth tree course's script: a creature on a bough slows
// the cars near two points and strikes the first car to come under it.
#ifndef COURSESCRIPT_TREE3_H
#define COURSESCRIPT_TREE3_H

struct Course;
struct RwCamera;

void Tree3CourseInit(Course *course);
void Tree3CourseUpdate(Course *course, int ticks);
void Tree3CourseRender(Course *course, RwCamera *camera);
void Tree3CourseDestroy(Course *course);
void Tree3CourseCreate(Course *course);
void Tree3CourseReset(Course *course);

#endif
