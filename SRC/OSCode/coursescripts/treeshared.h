// treeshared.h -- what the tree courses share: the drifting motes, the hit
// test that upsets a car touching a nut or a creature, and the nuts that roll
// along splines with their shadows.
#ifndef COURSESCRIPT_TREESHARED_H
#define COURSESCRIPT_TREESHARED_H

#include "kit.h"
#include "base/racers.h"

struct Course;

// clumpVisible 0 for each listed clump the course has (the script draws them).
void HideClumps(Course *course, const int *clumps, int count);
// Two motes (effect 7) about the course's two glades.
void TreeMotesStep(void);
// 1 when the car is within the hit distance of the point (squared 4.141875);
// then a car in no sequence is upset (state 10, with the sound).
int TreeHitCar(Vehicle *car, const RwV3d *point);
// Each racer's car against the frames in order, up to the first in reach.
void TreeHitCarsWithFrames(RwFrame *const *frames, int count);
// The nut's position on the spline at t into its frame, turned by the spin
// about x and the tilt about z; 0 (frame untouched) for a missing spline.
int TreePlaceNut(RwFrame *frame, const RpSpline *spline, float t, float spin, float tilt);
// The frame's matrix from the spline at t (up +y); 0 for a missing spline.
int TreeFrameOnSpline(RwFrame *frame, const RpSpline *spline, float t);

#endif
