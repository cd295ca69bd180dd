// collect.cpp -- collect mode.
#include "collect.h"

int32_t CollectCount;
int32_t CollectTotal;

void CollectReset(void)
{
    CollectCount = 0;
}
