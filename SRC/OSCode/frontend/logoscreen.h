// logoscreen.h -- the title logo screen: the language's logo fading out over
// black with the six lines of text under it, one frame a call.
#ifndef LOGOSCREEN_H
#define LOGOSCREEN_H

// One frame of the title logo screen.
void DrawLogoScreen(void);
// The logo rectangle (x, y, width, height) on a screen of the given size.
void LogoRectangle(int screenWidth, int screenHeight, int rect[4]);
// The logo's alpha at a logo-screen time: 255 to 1.5 s, then fading, and -1
// from 2.0 s on (not drawn).
int LogoAlpha(float seconds);

#endif
