// bin.h -- the bin course's script: the bin itself (clump 0) is drawn by the
// script, after the extra worlds and with back faces culled, instead of by
// the course's clump pass.
#ifndef COURSESCRIPT_BIN_H
#define COURSESCRIPT_BIN_H

struct Course;
struct RwCamera;

void BinCourseInit(Course *course);
void BinCourseUpdate(Course *course, int ticks);
void BinCourseRender(Course *course, RwCamera *camera);
void BinCourseDestroy(Course *course);

#endif
