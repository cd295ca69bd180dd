// logoscreen.cpp -- the title logo screen.
#include "logoscreen.h"

#include "present.h"
#include "presentframe.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/text.h"
#include "effects/sunflare.h"

#include "kit.h"

// Places the logo, works out how strongly it shows and draws one frame of it with its text lines.
// DrawLogoScreen takes place and strength from LogoRectangle and LogoAlpha, then advances
// LogoScreenSeconds itself, so each frame it manages to begin moves the fade on. The rectangle
// scales from a 640 by 480 layout.
void LogoRectangle(int screenWidth, int screenHeight, int rect[4])
{
    rect[0] = screenWidth * 160 / 640;
    rect[1] = screenHeight * 48 / 480;
    rect[2] = screenWidth * 320 / 640;
    rect[3] = screenHeight * 240 / 480;
}

int LogoAlpha(float seconds)
{
    if (!(seconds < 2.0f))
        return -1;
    // At 1.75 s this gives 0.25 * 127 = 31 after truncation.
    if (seconds > 1.5f)
        return (uint8_t)(int)((2.0f - seconds) * 127.0f);
    return 255;
}

void DrawLogoScreen(void)
{
    RwRGBA black = {0, 0, 0, 255};
    RwCameraClear(MainCamera, &black, rwCAMERACLEARIMAGE);
    if (RwCameraBeginUpdate(MainCamera)) {
        int rect[4];
        LogoRectangle(ScreenWidth, ScreenHeight, rect);
        int alpha = LogoAlpha(LogoScreenSeconds);
        if (alpha >= 0) {
            RwRGBA colour = {255, 255, 255, (RwUInt8)alpha};
            DrawRasterQuad(LogoTexture, (float)rect[0], (float)rect[1], (float)rect[2], (float)rect[3], colour);
        }
        // The step is capped at 0.05 s, so one slow frame cannot jump over the fade.
        LogoScreenSeconds += FrameSeconds < 0.05f ? FrameSeconds : 0.05f;
        alpha = LogoAlpha(LogoScreenSeconds);
        if (alpha >= 0) {
            RwRGBA colour = {255, 255, 255, (RwUInt8)alpha};
            for (int i = 0; i < 6; i++)
                DrawTextId(26 + i, 320.0f, (float)(320 + 22 * i), TEXT_ALIGN_CENTRE, colour, 1.5f, -1024.0f);
        }
        UpdateScreenFade(0, FrameTime);
        RwCameraEndUpdate(MainCamera);
    }
    ShowCameraRaster(MainCamera);
}
