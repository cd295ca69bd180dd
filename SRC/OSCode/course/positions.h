// positions.h -- race positions: where each racer stands in the race from
// its laps and its share of the current lap, for the drivers, the place icons
// and the head-up display.
#ifndef POSITIONS_H
#define POSITIONS_H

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

#endif
