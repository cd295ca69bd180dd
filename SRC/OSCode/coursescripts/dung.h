// dung.h -- the dung course's script: three dung balls roll down course
// splines one after the other, pushed off and caught by beetles, crash the
// first car they touch, throw dust and make rolling sounds; a swarm; and a
// course AI hook that steers the computer drivers round the balls.
#ifndef COURSESCRIPT_DUNG_H
#define COURSESCRIPT_DUNG_H

#include <stdint.h>

#include "kit.h"
#include "base/racers.h"

struct Course;
struct AIDriverState;
struct TrackState;

enum { DUNG_BALLS = 3 };

struct DungBeetle {
    RpClump *clump;
    int32_t count;           // morph targets of its first atomic
    int32_t playing;
};

struct DungBall {
    RpClump *clump;
    RpSpline *spline;
    ShadowRecord shadow;
    float v;                 // spline units a second along the slope
    float d;                 // distance run
    float t;                 // spline parameter, d / 20
    RwV3d tangent;           // unit direction of the spline at t
    int32_t rolling, shown;
    int32_t startCue, endCue;
    DungBeetle start, end;
};

void DungCourseInit(Course *course);
void DungCourseUpdate(Course *course, int ticks);
void DungCourseRender(Course *course, RwCamera *camera);
void DungCourseDestroy(Course *course);
void DungCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);
void DungCourseCreate(Course *course);

// The slope factor: gravity along a unit slope, Course.gravity / -75.
extern float DungSlopeFactor;
// The balls of the loaded course, or null before the first Init.
DungBall *DungBalls(void);
// One physics step: nothing when dt is above 0.07; a ball at or past the
// spline's end (t >= 1) stops rolling and stays shown.
void DungRollBall(DungBall *ball, float dt);
void DungEmitBallDust(DungBall *ball);
void DungCheckBallHits(RpClump *clump, float radius);
void DungUpdateBeetle(DungBeetle *beetle, float dt);
void DungPlayBallSounds(void);

#endif
