// kitrandom.h -- the kit's random number generator.
#ifndef KITRANDOM_H
#define KITRANDOM_H

#include "kitcore.h"

// The next 32-bit random number.
RwUInt32 RpRandom(void);
void RpRandomSeed(RwUInt32 seed);

#endif
