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
