// collect.h -- the collect mode's pick-ups: how many racer 0 has taken and
// how many the course holds (0 until the pick-ups are placed).
#ifndef COLLECT_H
#define COLLECT_H

#include <stdint.h>

extern int32_t CollectCount;
extern int32_t CollectTotal;

// Clears the count; called when a challenge starts.
void CollectReset(void);

#endif
