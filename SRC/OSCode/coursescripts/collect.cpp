// collect.cpp -- collect mode.
#include "collect.h"

int32_t CollectCount;
