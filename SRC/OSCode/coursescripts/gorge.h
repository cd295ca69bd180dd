// gorge.h -- the gorge course's script hooks. The night route's records the
// karts are drawn by (the switch, the fireflies, the darkness levels) belong
// to the kart renderer; the script writes them.
#ifndef COURSESCRIPT_GORGE_H
#define COURSESCRIPT_GORGE_H

struct Course;
struct RwCamera;
struct AIDriverState;
struct RwMatrix;
struct TrackState;

void GorgeCourseInit(Course *course);
void GorgeCourseUpdate(Course *course, int ticks);
void GorgeCourseRender(Course *course, RwCamera *camera);
void GorgeCourseDestroy(Course *course);
void GorgeCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

#endif
