// ai.h -- the computer drivers.
#ifndef AI_H
#define AI_H

void AIUpdateAll(void);
void AIResetVehicle(int racer, int challengeIndex);
void AIResetAnt(int racer, int challengeIndex);

#endif
