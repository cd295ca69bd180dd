// views.h -- the split-screen views' cameras (the view records themselves
// are in base/viewdata.h): the creation, sizing and destruction of cameras
// (each view is a sub-camera of the main camera, sharing its frame and depth
// buffers), the view window, the layout of one to four views, the camera
// frame from a view's angles, the line of sight, the camera shake, the
// history resets, the pre-race line-up camera and the choice among the
// trackside camera zones.
#ifndef VIEWS_H
#define VIEWS_H

#include <stdint.h>

#include "kit.h"
#include "base/viewdata.h"
#include "racers/tvzones.h"

enum { TV_ZONES_ACTIVE = 16 };


// The active trackside zones and the one in use (kept across races).
extern TvCameraZone TvZones[TV_ZONES_ACTIVE];
extern int32_t CurrentTvZone;

// A camera with its own frame, frame raster and depth raster; null on failure
// (nothing is left behind).
RwCamera *CameraCreate(int width, int height);
// A camera whose rasters are sub-rasters of the parent camera's at rect
// (clipped to the parent); sets the view's base window and zoom. Null on
// failure or when the rectangle lies outside the parent.
RwCamera *CameraCreateSubView(const RwRect *rect, RwCamera *parent, ViewData *view);
// Re-crops the view camera's rasters to rect (null: the whole frame raster, or
// the mode in full screen) and sets its base window from size and aspect.
void CameraResize(ViewData *view, const RwRect *rect, float size, float aspect);
// Destroys the camera, its frame and the rasters it made; null is accepted.
void CameraDestroy(RwCamera *camera);
void CameraSetClipPlanes(RwCamera *camera);
void CameraSetViewWindow(ViewData *view);

// Lays out the ViewCount views on the screen and re-crops their cameras.
void SetUpSplitScreen(void);
// The camera frame from the view's yaw, pitch and position (nothing for a
// followed racer outside 0..7).
void CameraUpdateFrame(ViewData *view);
// Tests the line against the course's main world: hitFraction 0 when clear,
// else where along the line the first reported triangle lies.
void CameraLineOfSight(const RwV3d *from, const RwV3d *to, ViewData *view);
// Empty the view's history; the ant's also turns the trail camera behind it.
void ViewResetForVehicle(ViewData *view);
void ViewResetForAnt(ViewData *view);
// A shake of amplitude for seconds, unless one runs; the update advances it
// and draws this frame's offset.
void CameraShakeStart(ViewData *view, float amplitude, float seconds);
void CameraShakeUpdate(ViewData *view);
// Loads the current course and route's zones and chooses CurrentTvZone for
// the lap position.
void PickTvCameraZone(int trackPosition);
// Copies rows (at most 16) into the active zones.
void SetTvCameraZones(const TvCameraZone *rows, int count);
// The line-up camera shows each racer for three line-up seconds and holds
// the racers at the start; the racer hint is not used.
void UpdateLineUpCamera(ViewData *view, int racerHint, float lineUpSeconds);
// The line-up's schedule: the racer shown at lineUpSeconds (0 with no racers)
// and the phase 0..2 of its sweep.
void LineUpSchedule(float lineUpSeconds, int *racer, float *phase);
// Where the line-up camera stands from racer r's model: the distance along
// its right vector, the height and the turn about the world's vertical.
void LineUpOffset(int racer, float phase, float *distance, float *height, float *angle);
// Clears the views, the zones and the zones' random numbers (game state).
void ViewsClearState(void);

// The zones' own repeatable random numbers (0..32767).
int TvZoneRandom(void);

#endif
