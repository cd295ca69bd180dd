// laps.cpp -- track progress.
#include "laps.h"

#include <string.h>

void ClearTrackState(TrackState *track)
{
    memset(track, 0, sizeof(*track));
}
