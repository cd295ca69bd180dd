// hud.h -- the race head-up display, and the start countdown it runs.
#ifndef HUD_H
#define HUD_H

// The start countdown of one frame: holds the racers and their clocks while it
// runs, counts it down by 1.5 times the frame unless a menu is open, and rates
// every racer's start when it reaches 0. Demos skip it.
void UpdateRaceCountdown(void);

// The head-up display of the frame (only the countdown is run yet).
void DrawHud(void);

#endif
