// spiders.h -- the spiders course's script hooks.
#ifndef COURSESCRIPT_SPIDERS_H
#define COURSESCRIPT_SPIDERS_H

struct Course;
struct RwCamera;

void SpidersCourseInit(Course *course);
void SpidersCourseUpdate(Course *course, int ticks);
void SpidersCourseRender(Course *course, RwCamera *camera);
void SpidersCourseDestroy(Course *course);

#endif
