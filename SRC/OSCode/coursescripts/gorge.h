// gorge.h -- the gorge course's script hooks and the helpers of its night route. The night route's records the
// karts are drawn by (the switch, the fireflies, the darkness levels) belong
// to the kart renderer; the script writes them.
#ifndef COURSESCRIPT_GORGE_H
#define COURSESCRIPT_GORGE_H

struct Course;
struct RwCamera;
struct AIDriverState;
struct RwMatrix;
struct TrackState;
struct RwFrame;
struct RwIm2DVertex;
struct RwV3d;

void GorgeCourseInit(Course *course);
void GorgeCourseUpdate(Course *course, int ticks);
void GorgeCourseRender(Course *course, RwCamera *camera);
void GorgeCourseDestroy(Course *course);
void GorgeCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

// Each racer's firefly phase and marker frame (night route).
extern float GorgeFireflyPhase[8];
extern RwFrame *GorgeFireflyMarkers[8];
// The signs of the current route (at most 9).
int GorgeSignCount(void);
void GorgeAddArrowSign(RwV3d base, RwV3d pointA, RwV3d pointB, float angle, Course *course, int daylight);
void GorgeCreateFireflyFrame(int i);
// Whether a racer's car is lit on the night route, as the kart renderer asks
// for racers 1-7 (racer 0's always is): no other car is.
int GorgeCarIsLit(int racer);
// The glow square of a point as four strip vertices clipped to the screen;
// 0 when the point is outside the camera's depth range or off screen.
int GorgeGlowSpriteVertices(RwV3d point, RwCamera *camera, int colourIndex, RwIm2DVertex out[4]);
void GorgeDrawGlowSprite(RwV3d point, RwCamera *camera, int colourIndex);
// The racers' fireflies farthest first into order; the number of racers.
int GorgeSortCarsByDepth(RwCamera *camera, int order[8]);

#endif
