// debughud.h -- the developer overlay and the watch values any module may set.
#ifndef DEBUGHUD_H
#define DEBUGHUD_H

enum { DEBUG_TUNING_VALUES = 24 };
extern float DebugTuningValues[DEBUG_TUNING_VALUES];

struct RwCamera;
void DrawDebugHud(RwCamera *camera);

#endif
