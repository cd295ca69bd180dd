// movie.cpp -- logo movie playback. No movie plays yet: each one is skipped.
#include "movie.h"

int PlayCutscene(const char *) { return 0; }
void CutsceneStop(void) {}
