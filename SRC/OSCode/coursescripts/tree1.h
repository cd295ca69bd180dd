// tree1.h -- the second tree course's script: nuts rolling along a chain of
// splines, their shadows and the splash.
#ifndef COURSESCRIPT_TREE1_H
#define COURSESCRIPT_TREE1_H

struct Course;
struct RwCamera;
struct RwFrame;

enum { TREE1_NUTS = 3, TREE1_SPLINES = 6 };

void Tree1CourseInit(Course *course);
void Tree1CourseUpdate(Course *course, int ticks);
void Tree1CourseRender(Course *course, RwCamera *camera);
void Tree1CourseDestroy(Course *course);
void Tree1CourseCreate(Course *course);
void Tree1CourseReset(Course *course);

// A snapshot of where the nuts are (null before the first Init).
struct Tree1NutState {
    float t;
    int spline;
    float tilt;
    RwFrame *frame;
};
const Tree1NutState *Tree1Nuts(void);

#endif
