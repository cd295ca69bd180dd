// bowl.h -- the bowl course's script hooks and its four spline movers.
#ifndef COURSESCRIPT_BOWL_H
#define COURSESCRIPT_BOWL_H

struct Course;
struct RpClump;
struct RpHAnimHierarchy;
struct RpSpline;
struct RwCamera;

enum { BOWL_MOVERS = 4 };

struct BowlMover {
    RpHAnimHierarchy *hierarchy;
    RpSpline *spline;       // course spline i
    RpClump *clump;         // course clump i + 2
    float t;                // spline parameter
};
extern BowlMover BowlMovers[BOWL_MOVERS];

void BowlCourseInit(Course *course);
void BowlCourseUpdate(Course *course, int ticks);
void BowlCourseRender(Course *course, RwCamera *camera);
void BowlCourseDestroy(Course *course);
// Binds mover `mover` to the clump, spline `mover` and creature animation
// `mover`, at a random start along the spline.
void BowlSetUpMover(Course *course, int clumpIndex, int mover);
// Moves the mover on by step along its spline and knocks over the ants it touches.
void BowlUpdateMover(int mover, float step);
void BowlRenderMoverShadow(int mover);

#endif
