// dung.h -- the dung course's script hooks.
#ifndef COURSESCRIPT_DUNG_H
#define COURSESCRIPT_DUNG_H

struct Course;
struct RwCamera;
struct AIDriverState;
struct RwMatrix;
struct TrackState;

void DungCourseInit(Course *course);
void DungCourseUpdate(Course *course, int ticks);
void DungCourseRender(Course *course, RwCamera *camera);
void DungCourseDestroy(Course *course);
void DungCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

#endif
