// gfinale.cpp -- the grand finale's course (its floating objects rest level until the script moves them).
#include "gfinale.h"

float FinaleBobberOffsets[FINALE_BOBBERS];
