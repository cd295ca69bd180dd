// challengetables.h -- the built-in challenge tables: one per character (8,
// 9, 9, 10, 10, 10 records in use, the rest zero), the attract demos and the
// multiplayer series. They are writable: the progress fields are updated in
// place by the scoring and copied to and from the save blocks.
#ifndef CHALLENGETABLES_H
#define CHALLENGETABLES_H

#include <stdint.h>

#include "base/challenge.h"

enum { CHARACTERS = 6, DEMO_CHALLENGES = 5 };

extern ChallengeRecord CharacterChallengeTables[CHARACTERS][CHALLENGE_TABLE_SIZE];
extern ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
extern ChallengeRecord MultiplayerChallengeTable[CHALLENGE_TABLE_SIZE];
// Records in use in each character's table.
extern const int32_t CharacterChallengeCount[CHARACTERS];

// Refills every table from the built-in rows (progress as shipped).
void ChallengeTablesFill(void);
// Demo record n (0..4, else 0) into record, as the built-in row holds it.
void FillDemoChallenge(ChallengeRecord *record, int n);
// The table of a character 0..5 (0 for any other number).
ChallengeRecord *CharacterChallengeTable(int character);
// index clamped into 0..15.
int ChallengeIndexClamp(int index);

#endif
