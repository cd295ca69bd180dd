// ai.h -- the computer drivers.
#ifndef AI_H
#define AI_H

struct Course;

void AIUpdateAll(void);
// Measures the route's lap lines for the drivers; nothing without an AI world.
void AISetUpCourse(Course *course);
void AIResetVehicle(int racer, int challengeIndex);
void AIResetAnt(int racer, int challengeIndex);

#endif
