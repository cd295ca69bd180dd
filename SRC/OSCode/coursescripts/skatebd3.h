// skatebd3.h -- the fourth skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD3_H
#define COURSESCRIPT_SKATEBD3_H

struct Course;
struct RwCamera;

void Skatebd3CourseInit(Course *course);
void Skatebd3CourseUpdate(Course *course, int ticks);
void Skatebd3CourseRender(Course *course, RwCamera *camera);
void Skatebd3CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd3CourseCreate(Course *course);
void Skatebd3CourseReset(Course *course);
// One strike at a point: the first car (in racer order) within 4.5 units ends
// the search and is squashed when it is in no other sequence. The racer
// squashed, or -1.
struct RwV3d;
int Skatebd3StrikeCars(const RwV3d *at);

#endif
