// present.cpp -- challenges, menus and the screen fades. The demo table holds
// the attract demos; no menu or fade is drawn yet.
#include "present.h"

#include "shell/gamestate.h"

#include <string.h>

ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
ChallengeRecord *CurrentChallengeTable = DemoChallengeTable;
int32_t CurrentChallengeIndex;
int32_t PostLoadMenuRequest;
float ChallengeBrowserPosition, ChallengeBrowserTarget;
int32_t SavedCharacterHighlight;
int32_t NameEntryDone;
int32_t FadeTimer;
int32_t FadeMode;
int32_t RankingPoints[6];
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
    FadeMode = 0;
    memset(RankingPoints, 0, sizeof(RankingPoints));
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
static void StartFade(int mode, int level)
{
    FadeMode = mode;
    FadeTimer = level;
}

void StartFadeIn(void) { StartFade(3, FADE_LEVEL_BLACK); }
void StartFadeOut(void) { StartFade(1, 0); }
void StartFadeOutOverMenus(void) { StartFade(2, 0); }
void StartFadeInOverMenus(void) { StartFade(4, FADE_LEVEL_BLACK); }

// Layer 0 runs the fades under the menus (modes 1 out, 3 in), layer 1 those
// over them (2 out, 4 in); the fade quad itself is not drawn yet.
void UpdateScreenFade(int layer, int frameTime)
{
    if (frameTime <= 0 || frameTime > 180)
        frameTime = 50;
    int up = layer == 0 ? 1 : 2, down = layer == 0 ? 3 : 4;
    if (FadeMode == up) {
        FadeTimer += 200 * frameTime;
        if (FadeTimer > FADE_LEVEL_BLACK)
            FadeTimer = FADE_LEVEL_BLACK;
    } else if (FadeMode == down) {
        FadeTimer -= 200 * frameTime;
        if (FadeTimer < 0)
            FadeTimer = 0;
    }
}
void ReloadChangedAssets(void) {}
void DrawRaceMugs(int) {}
void InitDigits(void) {}
