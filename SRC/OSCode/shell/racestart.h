// racestart.h -- the start countdown, the start bug and the attract cameras.
#ifndef RACESTART_H
#define RACESTART_H

struct RwCamera;

void UpdateStartBug(void);
void SetAttractCamera(int view, int courseId, int preset);
void DrawRaceStartCountdown(RwCamera *camera, int view);

#endif
