// gfinale.h -- the grand finale course's script hooks.
#ifndef COURSESCRIPT_GFINALE_H
#define COURSESCRIPT_GFINALE_H

struct Course;
struct RwCamera;

enum { FINALE_BOBBERS = 194 };
// Each floating object's current height offset (below -0.1 it is sunk and
// carries no racer); level until the script moves them.
extern float FinaleBobberOffsets[FINALE_BOBBERS];

void GfinaleCourseInit(Course *course);
void GfinaleCourseUpdate(Course *course, int ticks);
void GfinaleCourseRender(Course *course, RwCamera *camera);
void GfinaleCourseDestroy(Course *course);

#endif
