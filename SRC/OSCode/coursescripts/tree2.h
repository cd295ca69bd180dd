// tree2.h -- the third tree course's script: nuts on two splines with their
// shadows, a snapper that snaps as a nut passes, three flyers.
#ifndef COURSESCRIPT_TREE2_H
#define COURSESCRIPT_TREE2_H

struct Course;
struct RwCamera;

enum { TREE2_NUTS = 4, TREE2_FLYERS = 3 };

void Tree2CourseInit(Course *course);
void Tree2CourseUpdate(Course *course, int ticks);
void Tree2CourseRender(Course *course, RwCamera *camera);
void Tree2CourseDestroy(Course *course);
void Tree2CourseCreate(Course *course);
void Tree2CourseReset(Course *course);
// A flyer's spline parameter (0..1), -1 before the first Init.
float Tree2FlyerParameter(int flyer);

#endif
