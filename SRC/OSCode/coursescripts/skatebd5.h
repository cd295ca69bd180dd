// skatebd5.h -- the sixth skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD5_H
#define COURSESCRIPT_SKATEBD5_H

struct Course;
struct RwCamera;

void Skatebd5CourseInit(Course *course);
void Skatebd5CourseUpdate(Course *course, int ticks);
void Skatebd5CourseRender(Course *course, RwCamera *camera);
void Skatebd5CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd5CourseCreate(Course *course);
void Skatebd5CourseReset(Course *course);

#endif
