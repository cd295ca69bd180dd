// kitrandom.cpp -- a linear congruential generator, repeatable from its seed.
#include "kitrandom.h"

static RwUInt32 randomState = 1;

RwUInt32 RpRandom(void)
{
    randomState = randomState * 1664525u + 1013904223u;
    // the low bits of such a generator are weak; fold the high half in
    return randomState ^ (randomState >> 16);
}

void RpRandomSeed(RwUInt32 seed) { randomState = seed; }
