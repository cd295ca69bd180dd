// tree2.h -- the third tree course's script hooks.
#ifndef COURSESCRIPT_TREE2_H
#define COURSESCRIPT_TREE2_H

struct Course;
struct RwCamera;

void Tree2CourseInit(Course *course);
void Tree2CourseUpdate(Course *course, int ticks);
void Tree2CourseRender(Course *course, RwCamera *camera);
void Tree2CourseDestroy(Course *course);

#endif
