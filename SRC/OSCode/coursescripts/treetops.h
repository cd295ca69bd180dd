// treetops.h -- the treetops course's script hooks.
#ifndef COURSESCRIPT_TREETOPS_H
#define COURSESCRIPT_TREETOPS_H

struct Course;
struct RwCamera;

void TreetopsCourseInit(Course *course);
void TreetopsCourseUpdate(Course *course, int ticks);
void TreetopsCourseRender(Course *course, RwCamera *camera);
void TreetopsCourseDestroy(Course *course);

#endif
