// views.h -- the split-screen views and their cameras.
#ifndef VIEWS_H
#define VIEWS_H

#include <stdint.h>

struct RwCamera;

enum { VIEW_COUNT_MAX = 4 };

struct ViewData {
    RwCamera *camera;
    int32_t cameraMode;
    int32_t racer;
    float zoom;
    int32_t sunGlare;
};

extern ViewData Views[VIEW_COUNT_MAX];

void SetUpSplitScreen(void);
void UpdateLineUpCamera(ViewData *view, int racer, float clock);
void UpdateViewCamera(ViewData *view, int racer);
void CameraUpdateFrame(ViewData *view);
void ViewsClearState(void);

#endif
