// The main window on a display (GLRender*, under Xvfb): in full screen it
// holds the keyboard, so the desktop's task-switch and close keys reach the
// game's filter; in a window the desktop keeps them.
#include <gtest/gtest.h>

#include "plat.h"

#include <SDL.h>

namespace {

TEST(GLRenderWindow, FullScreenHoldsTheKeyboardAndAWindowLetsItGo)
{
    if (PlatHeadless())
        GTEST_SKIP() << "no display in the headless runs";
    // afresh on the display: a test before may have left the platform
    // started headless, on SDL's dummy driver
    PlatWindowDestroy();
    PlatShutdown();
    if (!PlatWindowCreate("Tarnwick", 640, 480, nullptr))
        GTEST_SKIP() << "no window can be opened here";
    PlatWindowShow(1);
    SDL_Window *window = (SDL_Window *)PlatWindowHandle();
    auto holds = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_KEYBOARD_GRABBED) != 0; };
    EXPECT_FALSE(holds());
    int fullScreen = PlatWindowSetMode(640, 480, 1);
    if (fullScreen) {
        EXPECT_TRUE(holds());
        EXPECT_TRUE(PlatWindowSetMode(640, 480, 0));
        EXPECT_FALSE(holds());
    }
    PlatWindowDestroy();
    PlatShutdown();
    if (!fullScreen)
        GTEST_SKIP() << "no full screen here";
}

}   // namespace
