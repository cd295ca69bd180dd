// treetops.h -- the treetops course's script hooks and its path objects.
#ifndef COURSESCRIPT_TREETOPS_H
#define COURSESCRIPT_TREETOPS_H

struct Course;
struct RwCamera;

void TreetopsCourseInit(Course *course);
void TreetopsCourseUpdate(Course *course, int ticks);
void TreetopsCourseRender(Course *course, RwCamera *camera);
void TreetopsCourseDestroy(Course *course);
// Once a load: clumps 1-4 get a two-blend morph and the reflection map.
void TreetopsSetUpMorphs(Course *course);
// Route 2: the path objects travel, morph and shove the cars.
void TreetopsUpdateObjects(Course *course, int ticks);

#endif
