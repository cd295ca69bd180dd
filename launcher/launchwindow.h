// launchwindow.h -- the start window: the form's picture and visible labels
// drawn each frame, the pointer's moves and clicks handed to the form (from
// the window, or from TARNWICK_INPUT's mouse lines in tests), and programs
// the launcher started collected when they end.
#ifndef LAUNCHWINDOW_H
#define LAUNCHWINDOW_H

// Paints the window's picture: width x height RGB bytes, top row first.
void LaunchPicture(unsigned char *rgb, int width, int height);

// The pointer at x, y (pixels of the picture) moved; a left button went down
// or up there. A press and a release on the same label click it.
void LaunchPointerMove(int x, int y);
void LaunchPointerButton(int down, int x, int y);

// Opens the window for the loaded form and runs it until the form unloads or
// the window is closed. Returns the program's exit status.
int LaunchWindowRun(void);

#endif
