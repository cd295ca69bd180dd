// present.cpp -- challenges and menus. The demo table holds the attract demos;
// no menu is drawn yet.
#include "present.h"

#include "shell/mainloop.h"

#include <string.h>

ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
ChallengeRecord *CurrentChallengeTable = DemoChallengeTable;
int32_t CurrentChallengeIndex;
int32_t PostLoadMenuRequest;
float ChallengeBrowserPosition, ChallengeBrowserTarget;
int32_t SavedCharacterHighlight;
int32_t NameEntryDone;
int32_t FadeTimer;
int32_t CharacterLocks[6];
int32_t SecondUnlockFlag;
int32_t RacerChoice[8];

void PresentClearState(void)
{
    memset(DemoChallengeTable, 0, sizeof(DemoChallengeTable));
    static const uint8_t demoTypes[5] = {28, 68, 28, 88, 48};
    for (int i = 0; i < 5; i++) {
        ChallengeRecord *r = &DemoChallengeTable[i];
        r->courseNumber = 6;
        r->gameType = demoTypes[i];
        r->laps = 3;
        for (int k = 0; k < 8; k++) {
            r->vehicleTypes[k] = (int8_t)k;
            r->characterModels[k] = (uint8_t)(k % 6);
        }
    }
    CurrentChallengeTable = DemoChallengeTable;
    CurrentChallengeIndex = 0;
    PostLoadMenuRequest = 0;
    ChallengeBrowserPosition = ChallengeBrowserTarget = 0.0f;
    SavedCharacterHighlight = NameEntryDone = FadeTimer = SecondUnlockFlag = 0;
    memset(CharacterLocks, 0, sizeof(CharacterLocks));
    memset(RacerChoice, 0, sizeof(RacerChoice));
}

void InitiateChallenge(void)
{
    GameType = CurrentChallengeTable[CurrentChallengeIndex].gameType;
}

void InitiateNextChallengeMenu(void) {}
void InitiateRetryMenu(void) {}
void InitiatePostLoadMenu(void) {}
void InitiateSingleMultiOptionsMenu(void) {}
void MenuUpdate(int) {}
void MenuActivateOption(void) {}
void PresentFrame(void) {}
void StartFadeIn(void) { FadeTimer = 765000; }
void StartFadeOut(void) { FadeTimer = 0; }
void StartFadeOutOverMenus(void) { FadeTimer = 0; }
void StartFadeInOverMenus(void) { FadeTimer = 765000; }
void ReloadChangedAssets(void) {}
void DrawRaceMugs(int) {}
void InitDigits(void) {}
