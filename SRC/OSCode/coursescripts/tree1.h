// tree1.h -- the second tree course's script hooks.
#ifndef COURSESCRIPT_TREE1_H
#define COURSESCRIPT_TREE1_H

struct Course;
struct RwCamera;

void Tree1CourseInit(Course *course);
void Tree1CourseUpdate(Course *course, int ticks);
void Tree1CourseRender(Course *course, RwCamera *camera);
void Tree1CourseDestroy(Course *course);

#endif
