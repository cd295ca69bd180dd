// collect.h -- the collect mode's pick-ups.
#ifndef COLLECT_H
#define COLLECT_H

#include <stdint.h>

extern int32_t CollectCount;

#endif
