// present.h -- challenges, menus, fades and the per-frame presentation.
#ifndef PRESENT_H
#define PRESENT_H

#include <stdint.h>

struct RwCamera;

enum { CHALLENGE_TABLE_SIZE = 16, FADE_LEVEL_BLACK = 765000 };

// One challenge (500 bytes in the tables).
struct ChallengeRecord {
    uint8_t courseNumber;
    uint8_t route;
    uint8_t pad0;
    uint8_t gameType;
    uint8_t laps;
    uint8_t pad1[3];
    int8_t vehicleTypes[8];      // per grid slot
    uint8_t characterModels[8];  // per racer
    int32_t targetTime;
    int32_t targetCount;
    int32_t maxPoints;
    int32_t pointsWon;
    uint8_t rest[500 - 40];
};
static_assert(sizeof(ChallengeRecord) == 500, "challenge record layout");

extern ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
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
extern int32_t RaceResultMedal;     // 1 the challenge's target met; 0 again when a challenge starts

void PresentClearState(void);
void InitiateChallenge(void);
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
