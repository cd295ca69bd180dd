// splithud.h -- the head-up display of two to four players: each player's
// ordinal (or final place once finished) and lap counter in the player's
// colour, and with two players the textured border beside the two views and
// the players' portraits.
#ifndef SPLITHUD_H
#define SPLITHUD_H

enum { SPLIT_LAP_TEXT_BYTES = 4 };

void DrawSplitScreenHud(void);
// With at most two players: the border beside the views (also the results
// page's backdrop), and the portraits.
void DrawHudPanels(void);
void DrawSplitScreenMugs(void);

// The lap text "n/L": n = laps + 1 (0 taken as 1) at most raceLaps, both digits 1..9.
void SplitLapText(int laps, int raceLaps, char out[SPLIT_LAP_TEXT_BYTES]);

#endif
