// hud.h -- the race head-up display, and the start countdown it runs.
#ifndef HUD_H
#define HUD_H

// The start countdown of one frame: holds the racers and their clocks while it
// runs, counts it down by 1.5 times the frame unless a menu is open, and rates
// every racer's start when it reaches 0. Demos skip it.
void UpdateRaceCountdown(void);
struct Ant;
struct Vehicle;

// Race positions (0 first) from the racers' laps and lap shares: the number
// of other racers compared (the first RacerCount; 2 in the time trials)
// strictly ahead. With several human players a finished racer keeps the
// position it finished in.
int VehicleRacePosition(const Vehicle *vehicle);
int AntRacePosition(const Ant *ant);
// The position for the place icon: -1 during the countdown, before the racer
// is on the track, once it has finished or before its first lap starts.
int RacerPosition(const Ant *ant);

// The head-up display of the frame (only the countdown is run yet).
void DrawHud(void);

#endif
