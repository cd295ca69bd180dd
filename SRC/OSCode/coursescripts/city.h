// city.h -- the city course's script hooks.
#ifndef COURSESCRIPT_CITY_H
#define COURSESCRIPT_CITY_H

struct Course;
struct RwCamera;

void CityCourseInit(Course *course);
void CityCourseUpdate(Course *course, int ticks);
void CityCourseRender(Course *course, RwCamera *camera);
void CityCourseDestroy(Course *course);

#endif
