// views.h -- the split-screen views and their cameras: the view records, the
// creation, sizing and destruction of cameras (each view is a sub-camera of the
// main camera, sharing its frame and depth buffers) and the view window.
#ifndef VIEWS_H
#define VIEWS_H

#include <stdint.h>

#include "kit.h"

enum { VIEW_COUNT_MAX = 4, VIEW_HISTORY = 32 };

struct ViewData {
    float aspect;            // divisor of the view window's height
    float tracksideTimer;    // sim ticks of the trackside blend left
    float pitch, yaw, roll;  // degrees
    RwV3d position;
    float zoom;              // multiplier of the base window, 1.0 at creation
    float hitFraction;       // last line-of-sight result, 0 = clear
    RwV2d baseWindow;        // half-width and half-height before zoom and aspect
    int32_t mode;
    int32_t chosenMode;
    int32_t followedRacer;
    float extraPitch;
    RwCamera *camera;
    RwMatrix history[VIEW_HISTORY];
    int32_t historyTicks[VIEW_HISTORY];
    RwMatrix averagedFrame;
    uint8_t sunShown;        // 1 = the view draws the sun flare (the effects' view state)
    int32_t sunGlare;        // flare mode: 1 = the view draws the full-screen glare
    int32_t rect[4];         // viewport x, y, width, height in pixels
    int32_t shakeActive;
    float shakeAmplitude;
    float shakeTime;
    RwV3d shakeOffset;
    float pullBackTimer;
};

extern ViewData Views[VIEW_COUNT_MAX];
// The main camera's record: only camera, baseWindow and zoom are used.
extern ViewData MainView;

// A camera with its own frame, frame raster and depth raster; null on failure
// (nothing is left behind).
RwCamera *CameraCreate(int width, int height);
// A camera whose rasters are sub-rasters of the parent camera's at rect; sets
// the view's base window and zoom. Null on failure.
RwCamera *CameraCreateSubView(const RwRect *rect, RwCamera *parent, ViewData *view);
// Re-crops the view camera's rasters to rect (null: the whole frame raster, or
// the mode in full screen) and sets its base window from size and aspect.
void CameraResize(ViewData *view, const RwRect *rect, float size, float aspect);
// Destroys the camera, its frame and its rasters; null is accepted.
void CameraDestroy(RwCamera *camera);
void CameraSetClipPlanes(RwCamera *camera);
void CameraSetViewWindow(ViewData *view);

// Empty the view's camera history (the on-foot reset also starts the trail
// camera behind the followed ant); nothing for a view following no racer.
void ViewResetForVehicle(ViewData *view);
void ViewResetForAnt(ViewData *view);
void SetUpSplitScreen(void);
void UpdateLineUpCamera(ViewData *view, int racer, float clock);
void UpdateViewCamera(ViewData *view, int racer);
void CameraUpdateFrame(ViewData *view);
void ViewsClearState(void);

#endif
