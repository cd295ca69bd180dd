// citysnow.h -- the snow city course's script hooks.
#ifndef COURSESCRIPT_CITYSNOW_H
#define COURSESCRIPT_CITYSNOW_H

struct Course;
struct RwCamera;

void CitysnowCourseInit(Course *course);
void CitysnowCourseUpdate(Course *course, int ticks);
void CitysnowCourseRender(Course *course, RwCamera *camera);
void CitysnowCourseDestroy(Course *course);

#endif
