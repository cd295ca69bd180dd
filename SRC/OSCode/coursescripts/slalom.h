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
// The gate whose window racer 0 is in, the last gate it passed through and
// the last it missed (1 the first gate); 0 while no gates are placed.
int SlalomGetWindowGate(void);
int SlalomGetTouchedGate(void);
int SlalomGetLastGateMissed(void);

#endif
