// raceend.h -- the rules that end a race.
#ifndef RACEEND_H
#define RACEEND_H

void CheckRaceEnd(void);

#endif
