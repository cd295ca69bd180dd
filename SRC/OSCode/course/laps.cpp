// laps.cpp -- track progress: the race clock of each racer.
#include "laps.h"

#include "shell/misc.h"

#include <string.h>

void ClearTrackState(TrackState *track)
{
    memset(track, 0, sizeof(*track));
}

void TrackStateUpdateRaceTime(TrackState *track)
{
    uint32_t elapsed = LastFrameTick - track->startTime;
    // a start after the frame's clock reading (a race set up during a load,
    // before the frame's clock caught up) has not begun yet
    if (elapsed > 0x80000000u)
        elapsed = 0;
    track->raceTime = elapsed > track->pausedTicks ? elapsed - track->pausedTicks : 0;
}
