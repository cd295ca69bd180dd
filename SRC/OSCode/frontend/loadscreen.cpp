// loadscreen.cpp -- the loading screen: a plain frame until the scene is built.
// Its loops pump the window messages, so the clock and the close box work.
#include "loadscreen.h"

#include "base/gamestate.h"
#include "base/misc.h"

#include "kit.h"

int32_t LoadingScreenMode;

void UpdateLoadingScreen(void) {}

void RenderLoadingScreen(void)
{
    PumpMessages();
    RwRGBA black = {0, 0, 0, 255};
    RwCameraClear(MainCamera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ShowCameraRaster(MainCamera);
}

void CreateLoadingScreen(void) {}
void DestroyLoadingScreen(void) {}
