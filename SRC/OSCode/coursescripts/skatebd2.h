// skatebd2.h -- the third skateboard course's script hooks.
#ifndef COURSESCRIPT_SKATEBD2_H
#define COURSESCRIPT_SKATEBD2_H

struct Course;
struct RwCamera;

void Skatebd2CourseInit(Course *course);
void Skatebd2CourseUpdate(Course *course, int ticks);
void Skatebd2CourseRender(Course *course, RwCamera *camera);
void Skatebd2CourseDestroy(Course *course);
// Builds the course's record (once per course load or route change) and
// readies it for a race.
void Skatebd2CourseCreate(Course *course);
void Skatebd2CourseReset(Course *course);
// Slows every car near the tongue's far end; while the creature waits the
// first such car is caught. The cars in reach.
int Skatebd2CatchCars(void);
// The tongue's state (0 waiting, 1 shooting out, 2 grabbing, 3 pulling
// back), -1 without a record.
int Skatebd2State(void);

#endif
