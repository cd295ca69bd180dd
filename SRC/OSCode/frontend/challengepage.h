// challengepage.h -- the challenge page of menu 10: the strip of challenge
// pictures, the grid order of the finale, the player panel with the
// challenge's figures, the multiplayer portraits and the name bar.
#ifndef CHALLENGEPAGE_H
#define CHALLENGEPAGE_H

#include <stdint.h>

#include "kit.h"

struct ChallengeRecord;

enum { CHALLENGE_TILE_DEFAULT = 0, CHALLENGE_TILE_LOCKED = 1, CHALLENGE_TILE_BEATEN = 2 };

// The shown record (the browser's shown position, truncated), null without a table.
const ChallengeRecord *ShownChallengeRecord(void);
// The strip's drop in virtual units at a slide clock (0 with no change running).
int ChallengePageSlide(int32_t clock);
// Locked when the player's rank is above the rank to enter, else beaten or default.
int ChallengeTileState(const ChallengeRecord *record, int32_t playerRank);
// The challenges one player's character may browse (16 with several players).
int ShownChallengesFor(int character, int players);
// The grid order of racers 0..n-1 turned one place: left (entry 0 to n - 1) or right.
void RotateGridOrder(int32_t *order, int n, int left);

void DrawChallengePage(int q, int layer);
void DrawChallengeInfo(float y0, RwRGBA colour);
void DrawMultiplayerMugs(int count);

#endif
