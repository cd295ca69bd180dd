// testtrack.h -- the test track's script: its Init prepares the route's AI
// data and starts racer 0's ant on lap list 0; nothing else happens.
#ifndef COURSESCRIPT_TESTTRACK_H
#define COURSESCRIPT_TESTTRACK_H

struct Course;
struct RwCamera;

void TesttrackCourseInit(Course *course);
void TesttrackCourseUpdate(Course *course, int ticks);
void TesttrackCourseRender(Course *course, RwCamera *camera);
void TesttrackCourseDestroy(Course *course);

#endif
