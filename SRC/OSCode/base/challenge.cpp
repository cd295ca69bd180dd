// challenge.cpp -- the challenge being raced.
#include "challenge.h"

#include <stddef.h>

ChallengeRecord *CurrentChallengeTable = NULL;
int32_t CurrentChallengeIndex;
