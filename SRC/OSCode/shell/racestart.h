// racestart.h -- the start countdown (a bug hovering in front of each view's
// camera with three lamps that light one after another, with sound cues), the
// start bugs that float in front of the main camera after the race in the
// colour of the result, and the preset cameras the views show while the race
// is paused behind a menu.
#ifndef RACESTART_H
#define RACESTART_H

#include <stdint.h>

#include "kit.h"

enum { ATTRACT_COURSES = 35, ATTRACT_PRESETS = 4, COUNTDOWN_LAMPS = 3, COUNTDOWN_LAMP_SIZE_MAX = 32 };

extern int32_t CountdownShown;                       // 1 while the countdown is drawn this frame
extern float CountdownLampSizes[COUNTDOWN_LAMPS];    // half-sizes of red, amber, green (virtual pixels)
extern int32_t CountdownStage;                       // 0..3: lamp cues sounded
extern int32_t ResultBugColourDirty;
// Per course number and preset: x, y, z, pitch, yaw, roll (degrees) and zoom.
extern const float AttractCameraPresets[ATTRACT_COURSES][ATTRACT_PRESETS][7];

void RaceStartClearState(void);
// Once per simulation step: after the race the result bug and its companions
// follow the main camera.
void UpdateStartBug(void);
// Once per view per frame, after the overlays.
void DrawRaceStartCountdown(RwCamera *camera, int view);
// The countdown bug's height above the camera's line of sight for the
// countdown ticks left.
float CountdownBugHeight(int32_t ticks);
// Steps the lamps and their cues for the ticks left and lays the lamps out
// round the anchor's place on the camera's screen; the batch draws them.
void DrawCountdownLights(int32_t ticks, const RwV3d *anchor, RwCamera *camera);
void DrawCountdownLightsBatch(void);
// The preset into the view: position, pitch, roll, zoom and a yaw that sways
// slowly with the frame count. Courses outside 0..34 use the row of course 0.
void SetAttractCamera(int view, int courseId, int preset);

#endif
