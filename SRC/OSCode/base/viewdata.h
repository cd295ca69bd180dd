// viewdata.h -- the split-screen views' records: where each view's camera
// stands and looks, its window, history, shake and the flags the effects and
// the sound read. The cameras and their updates are the racers' views module;
// everything that draws or sounds per view reads these records.
#ifndef VIEWDATA_H
#define VIEWDATA_H

#include <stdint.h>

#include "kit.h"

enum { VIEW_COUNT_MAX = 4, VIEW_HISTORY = 32 };

struct ViewData {
    float aspect;            // divisor of the view window's height; 0 reads as 1
    float tracksideTimer;    // sim ticks of the trackside blend left, 0..3000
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
    int32_t historyTicks[VIEW_HISTORY];   // clock ticks (ages taken modulo 2^32); 0 = empty
    RwMatrix averagedFrame;
    uint8_t sunShown;        // the main sun flare's mode: 1 = flare and glare drawn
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

#endif
