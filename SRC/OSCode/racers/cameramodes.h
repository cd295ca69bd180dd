// cameramodes.h -- the per-view camera modes: each frame a view picks its
// effective mode from the player's camera keys and the race state and places
// its camera with one of the routines below (kart chase near and far, the
// driver's seat, the on-foot trail, chase and direction views, fixed offsets,
// the trackside zones, the free camera and the course presets), then adds
// the shake, the view window and the optional roll.
#ifndef CAMERAMODES_H
#define CAMERAMODES_H

#include <stdint.h>

#include "kit.h"

struct ViewData;

enum {
    CAMERA_NEAR_CHASE = 0, CAMERA_FAR_CHASE = 1, CAMERA_DRIVER = 2, CAMERA_REAR = 4, CAMERA_TV = 5,
    CAMERA_FREE = 6, CAMERA_FIXED_FIRST = 7, CAMERA_FIXED_LAST = 11, CAMERA_PRESET_FIRST = 100,
    CAMERA_PRESET_LAST = 102,
};

// The per-frame entry; playerSlot picks the control record, the kart-or-foot
// family and the remembered mode (brought into 0..3).
void UpdateViewCamera(ViewData *view, int playerSlot);
// The camera keys and the race state: the view's mode after them and the
// effective mode placed this frame.
int CameraChooseMode(ViewData *view, int playerSlot);

// Placements. The averages fill the view's history over a window of clock
// ticks and put the smoothed frame on the camera; the others work from it.
void CameraAverageKartFrame(ViewData *view, uint32_t window);
void CameraAverageAntFrame(ViewData *view, uint32_t window);
void CameraKartChase(ViewData *view, int rig);
void CameraDriverView(ViewData *view, int row);
void CameraAntTrail(ViewData *view, float factor, uint32_t window);
void CameraAntChase(ViewData *view, int row);
void CameraAntDirectionView(ViewData *view, int effectiveMode);
void CameraFixedOffsetView(ViewData *view, int row, int onFoot);

// The look-at rule: yaw and pitch (degrees) that look along d; 0 for a zero vector.
int CameraAnglesTowards(const RwV3d *d, float *yaw, float *pitch);
// The pull-back weight 0..1 of a pull-back timer.
float PullBackWeight(float timer);
// The flying kart's pitch factor from its clearance below the invisible world.
float FlyingPitchFactor(float clearance, int courseId, int mode);
// How many history slots an average over window clock ticks takes now.
int CameraHistorySamples(const ViewData *view, uint32_t window, int maxSlots);
// The sample rings (32 entries by AnimFrameCount, shared by all views): the
// kart's flight-height and sight factors share one ring of frame times.
enum { RING_KART_HEIGHT, RING_KART_SIGHT, RING_TRAIL_SIGHT, RING_ANT_CHASE_SIGHT, RING_FIXED_SIGHT, RING_COUNT };
// Stores this frame's value with FrameTime.
void CameraRingPush(int ring, float value);
// The mean of the newest entries whose frame times sum to less than window
// sim ticks; 1 when there are none.
float CameraRingMean(int ring, int window);
// The camera roll shared by all views.
extern float CameraRoll;

// Clears the module's rings, remembered modes, free camera and roll.
void CameraModesClearState(void);

#endif
