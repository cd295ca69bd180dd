// skatebd4.h -- the fifth skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD4_H
#define COURSESCRIPT_SKATEBD4_H

struct Course;
struct RwCamera;

void Skatebd4CourseInit(Course *course);
void Skatebd4CourseUpdate(Course *course, int ticks);
void Skatebd4CourseRender(Course *course, RwCamera *camera);
void Skatebd4CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd4CourseCreate(Course *course);
void Skatebd4CourseReset(Course *course);
// Slows each car standing in a puddle (the first one it is in); the cars slowed.
int Skatebd4SlowInPuddles(void);

#endif
