// debughud.cpp -- the developer overlay (its drawing comes with the renderer).
#include "debughud.h"

float DebugTuningValues[DEBUG_TUNING_VALUES];

void DrawDebugHud(RwCamera *) {}
