// skatebd1.h -- the second skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD1_H
#define COURSESCRIPT_SKATEBD1_H

struct Course;
struct RwCamera;

void Skatebd1CourseInit(Course *course);
void Skatebd1CourseUpdate(Course *course, int ticks);
void Skatebd1CourseRender(Course *course, RwCamera *camera);
void Skatebd1CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd1CourseCreate(Course *course);
void Skatebd1CourseReset(Course *course);

#endif
