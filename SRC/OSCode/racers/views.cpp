// views.cpp -- views and cameras (the cameras do not move yet).
#include "views.h"

#include <string.h>

ViewData Views[VIEW_COUNT_MAX];

void ViewsClearState(void)
{
    memset(Views, 0, sizeof(Views));
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        Views[v].zoom = 1.0f;
}

void SetUpSplitScreen(void) {}
void UpdateLineUpCamera(ViewData *, int, float) {}
void UpdateViewCamera(ViewData *, int) {}
void CameraUpdateFrame(ViewData *) {}
