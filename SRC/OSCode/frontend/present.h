// present.h -- challenges, menus, fades and the per-frame presentation.
#ifndef PRESENT_H
#define PRESENT_H

#include <stdint.h>

struct RwCamera;

enum { CHALLENGE_TABLE_SIZE = 16, FADE_LEVEL_BLACK = 765000 };

// A computer driver's personality for one grid slot.
struct ChallengeRacerEntry {
    int32_t traits[5];         // only the low byte is used; 128 is neutral
    int32_t progressRules[5];
    uint8_t itemChances[6];
    uint8_t pad[2];
};

// One challenge (500 bytes in the tables; the progress fields are saved).
struct ChallengeRecord {
    uint8_t reserved0;
    uint8_t course;
    uint8_t route;
    uint8_t gameType;
    uint8_t laps;
    uint8_t opponents;         // racers = opponents + 1
    uint8_t finaleVariant;     // 0..5 in the grand finale, 255 elsewhere
    uint8_t reserved1[7];
    uint8_t allowedVehicles[8];
    uint8_t slotVehicles[8];   // vehicle type of each grid slot; 255 the starting item's
    uint8_t slotRacers[8];     // character model racing in each grid slot
    uint8_t reserved2[2];
    uint8_t beaten;
    uint8_t reserved3[3];
    int32_t targetTime;        // clock ticks, 0 none
    float targetValue;
    int32_t targetCount;
    int32_t maxPoints, minPoints;
    int32_t reserved4[2];
    int32_t pointsWon;
    int32_t bestTime;
    int32_t bestPosition;
    float bestValue;
    int32_t bestCount;
    int32_t rankToEnter;
    int32_t nameText;
    int32_t descriptionTexts[3];
    uint8_t colour[4];
    ChallengeRacerEntry racerEntries[8];
};
static_assert(sizeof(ChallengeRecord) == 500, "challenge record layout");

extern ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
// The test runs' table: record 0 is the challenge of TARNWICK_CHALLENGE.
extern ChallengeRecord SettingChallengeTable[CHALLENGE_TABLE_SIZE];
extern ChallengeRecord *CurrentChallengeTable;
extern int32_t CurrentChallengeIndex;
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
// TARNWICK_CHALLENGE into record 0 of SettingChallengeTable: 1 when it is set
// and good, 0 when it is not set, -1 when it is bad (the fault in why).
int ReadChallengeSetting(char *why, int whyBytes);
// 1 for the game types the game knows: 10, 11, 12, 14, 15, 16, 28, 29, 30,
// 31, 36, 48, 49, 50, 51, 57, 68, 69, 70, 71, 76, 88 and 89.
int GameTypeKnown(int type);
// Sets the race up from the current challenge record: the game type, laps and
// racers, the grid, the views, the racers in their karts or on foot with
// their computer drivers, the ghost of the time trials; then StartRace.
void InitiateChallenge(void);
// The race is over: logs it, sets RaceOver and scores racer 0's race.
void InitiateEndOfRaceActions(void);
// The end-of-race scoring of the current challenge (only the ghost of the
// time trials is kept yet; the points are still to come).
void ScoreChallenge(int racer);
void InitiateNextChallengeMenu(void);
void InitiateRetryMenu(void);
void InitiatePostLoadMenu(void);
void InitiateSingleMultiOptionsMenu(void);
void MenuUpdate(int frameTime);
void MenuActivateOption(void);
void PresentFrame(void);
void StartFadeIn(void);
void StartFadeOut(void);
void StartFadeOutOverMenus(void);
void StartFadeInOverMenus(void);
// Advances the fade of a layer (0 under the menus, 1 over them) by the frame time in sim ticks.
void UpdateScreenFade(int layer, int frameTime);
void ReloadChangedAssets(void);
void DrawRaceMugs(int antModel);
void InitDigits(void);

#endif
