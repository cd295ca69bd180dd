// crowds.cpp -- trackside crowds (no crowd is animated yet).
#include "crowds.h"

void SetUpCrowdAnims(void) {}
