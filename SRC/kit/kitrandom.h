// kitrandom.h -- the kit's random number generator.
#ifndef KITRANDOM_H
#define KITRANDOM_H

#include "kitcore.h"

// The generator: a 32-bit linear congruential state x, stepped as
// x = x * 1664525 + 1013904223 (mod 2^32), starting from 1 or the last seed.
// Each number is the new state with its high half folded into the low half
// (x XOR (x >> 16)), since the low bits of the bare state repeat quickly.
// The same seed always gives the same sequence.
RwUInt32 RpRandom(void);
void RpRandomSeed(RwUInt32 seed);

#endif
