// pond.h -- the pond course's script: creatures that snap at the cars in
// their hazard points, slowing points, ambient loops.
#ifndef COURSESCRIPT_POND_H
#define COURSESCRIPT_POND_H

struct Course;
struct RwCamera;

enum { POND_CREATURES = 5 };

void PondCourseInit(Course *course);
void PondCourseUpdate(Course *course, int ticks);
void PondCourseRender(Course *course, RwCamera *camera);
void PondCourseDestroy(Course *course);
void PondCourseCreate(Course *course);
// Every race: the route's AI data (quietly) and its extra world.
void PondCourseReset(Course *course);
// A creature's state (0 idle, 1 snapping, 2 holding, 3 letting go), -1
// without the record.
int PondCreatureState(int creature);

#endif
