// skatebd0.h -- the first skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD0_H
#define COURSESCRIPT_SKATEBD0_H

struct Course;
struct RwCamera;

void Skatebd0CourseInit(Course *course);
void Skatebd0CourseUpdate(Course *course, int ticks);
void Skatebd0CourseRender(Course *course, RwCamera *camera);
void Skatebd0CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd0CourseCreate(Course *course);
void Skatebd0CourseReset(Course *course);
// The crowds with spectators (a course with fewer than 13 splines has empty ones).
int Skatebd0PeopledCrowds(void);

#endif
