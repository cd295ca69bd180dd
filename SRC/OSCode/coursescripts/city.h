// city.h -- the city course's script hooks and its two clocks: the orbit of
// its trio of objects and the sway of two unseen ones.
#ifndef COURSESCRIPT_CITY_H
#define COURSESCRIPT_CITY_H

struct Course;
struct RwCamera;

// Seconds of orbit and sway, each folded by its period (128 x 2 pi and
// 16 x 2 pi), and the two turning angles in degrees, folded by 360.
extern float CityOrbitTime, CityOrbitAngle;
extern float CitySwayTime, CitySwayAngle;

void CityCourseInit(Course *course);
void CityCourseUpdate(Course *course, int ticks);
void CityCourseRender(Course *course, RwCamera *camera);
void CityCourseDestroy(Course *course);

#endif
