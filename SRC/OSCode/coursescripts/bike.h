// bike.h -- the bike course's script hooks.
#ifndef COURSESCRIPT_BIKE_H
#define COURSESCRIPT_BIKE_H

struct Course;
struct RwCamera;

void BikeCourseInit(Course *course);
void BikeCourseUpdate(Course *course, int ticks);
void BikeCourseRender(Course *course, RwCamera *camera);
void BikeCourseDestroy(Course *course);

#endif
