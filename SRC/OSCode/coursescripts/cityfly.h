// cityfly.h -- the flying city course's script hooks.
#ifndef COURSESCRIPT_CITYFLY_H
#define COURSESCRIPT_CITYFLY_H

struct Course;
struct RwCamera;

void CityflyCourseInit(Course *course);
void CityflyCourseUpdate(Course *course, int ticks);
void CityflyCourseRender(Course *course, RwCamera *camera);
void CityflyCourseDestroy(Course *course);

#endif
