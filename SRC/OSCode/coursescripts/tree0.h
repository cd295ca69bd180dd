// tree0.h -- the first tree course's script hooks.
#ifndef COURSESCRIPT_TREE0_H
#define COURSESCRIPT_TREE0_H

struct Course;
struct RwCamera;

void Tree0CourseInit(Course *course);
void Tree0CourseUpdate(Course *course, int ticks);
void Tree0CourseRender(Course *course, RwCamera *camera);
void Tree0CourseDestroy(Course *course);

#endif
