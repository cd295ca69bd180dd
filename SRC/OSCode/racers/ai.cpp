// ai.cpp -- computer drivers (they do not drive yet).
#include "ai.h"

void AIUpdateAll(void) {}
void AISetUpCourse(Course *) {}
void AIResetVehicle(int, int) {}
void AIResetAnt(int, int) {}
