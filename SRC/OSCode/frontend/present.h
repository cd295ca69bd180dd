// present.h -- challenges and the fade starters (the menus: menus.h; the
// frame over the views: presentframe.h).
#ifndef PRESENT_H
#define PRESENT_H

#include <stdint.h>

#include "challengetables.h"

struct RwCamera;

enum { FADE_LEVEL_BLACK = 765000 };

// The test runs' table: record 0 is the challenge of TARNWICK_CHALLENGE.
extern ChallengeRecord SettingChallengeTable[CHALLENGE_TABLE_SIZE];
extern int32_t PostLoadMenuRequest;
extern float ChallengeBrowserPosition, ChallengeBrowserTarget;
extern int32_t SavedCharacterHighlight;
extern int32_t NameEntryDone;        // the deferred-activation flag
extern int32_t FadeTimer;           // the fade level: 0 clear .. FADE_LEVEL_BLACK black
extern int32_t FadeMode;            // 0 none, 1 out, 2 out over menus, 3 in, 4 in over menus
extern int32_t RankingPoints[6];    // ranking points of the six characters
extern int32_t CharacterLocks[6];
extern int32_t SecondUnlockFlag;
extern int32_t RacerChoice[8];
extern int32_t MultiplayerPoints[4]; // points of the human players over a multiplayer series
extern int32_t RaceResultMedal;     // the result the start bug shows: 0 none, 1 target met, else racer 0's place

void PresentClearState(void);
// The record of a "COURSE,ROUTE,GAMETYPE[,RACERS[,TYPE0,...,TYPE7]]" value: a
// known course, route 0..3, a known game type, 1..8 racers (8 when left out)
// and up to eight vehicle types -- in the on-foot grand finale (57) instead
// one field, the finale's variant 0..5 (0 when left out); the rest comes from
// the attract demo of the game type's block (kart, flying, on foot, on foot
// in the dark), whose vehicles are the defaults. 1, or 0 with the fault
// written into why.
int ChallengeFromSetting(const char *value, ChallengeRecord *record, char *why, int whyBytes);
// Such values separated by ';' into records (at most most of them): their
// count, or 0 with the fault (and which challenge of the list) in why. A
// value without ';' is the single form.
enum { SETTING_CHALLENGES_MAX = 64 };
int ChallengeListFromSetting(const char *value, ChallengeRecord *records, int most, char *why, int whyBytes);
// TARNWICK_CHALLENGE, one challenge or a list, read afresh: the first into
// record 0 of SettingChallengeTable. 1 when it is set and good, 0 when it is
// not set, -1 when it is bad (the fault in why).
int ReadChallengeSetting(char *why, int whyBytes);
// The list's next challenge into record 0 of SettingChallengeTable: 1, or 0
// when the list has no more (or there is none).
int NextSettingChallenge(void);
// 1 for the game types the game knows: 10, 11, 12, 14, 15, 16, 28, 29, 30,
// 31, 36, 48, 49, 50, 51, 57, 68, 69, 70, 71, 76, 88 and 89.
int GameTypeKnown(int type);
// Sets the race up from the current challenge record: the game type, laps and
// racers, the grid, the views, the racers in their karts or on foot with
// their computer drivers, the ghost of the time trials; then StartRace and
// the fade in over the menus.
void InitiateChallenge(void);
// The race is over: logs it, sets RaceOver and scores racer 0's race
// (scoring.h). Nothing while RaceOver is already set: a race is scored once.
void InitiateEndOfRaceActions(void);
void StartFadeIn(void);
void StartFadeOut(void);
void StartFadeOutOverMenus(void);
void StartFadeInOverMenus(void);

#endif
