// power.h -- power-ups: use, flight, pick-ups.
#ifndef POWER_H
#define POWER_H

void PowerUpdate(int ticks);
void PowerStep(int ticks);

#endif
