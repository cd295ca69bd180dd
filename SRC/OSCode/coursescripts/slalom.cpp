// slalom.cpp -- the slalom's count of missed gates.
#include "slalom.h"

int32_t SlalomMissedCount;

void SlalomReset(void)
{
    SlalomMissedCount = 0;
}

int SlalomGetGatesMissed(void)
{
    return SlalomMissedCount;
}

int SlalomGetWindowGate(void) { return 0; }
int SlalomGetTouchedGate(void) { return 0; }
int SlalomGetLastGateMissed(void) { return 0; }
