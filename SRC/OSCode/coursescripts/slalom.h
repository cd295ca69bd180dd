// slalom.h -- the slalom gates: the count of gates racer 0's ant misses, which
// the race rules, the scoring and the display read. The gates themselves are
// not placed yet.
#ifndef SLALOM_H
#define SLALOM_H

#include <stdint.h>

extern int32_t SlalomMissedCount;

// Clears the count and the gate marks; called when a challenge starts.
void SlalomReset(void);
int SlalomGetGatesMissed(void);

#endif
