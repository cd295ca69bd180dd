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
int32_t RaceResultMedal;

// A record of a built-in table: the columns of the table rows, with the
// reserved bytes and the neutral racer entries every record carries.
struct ChallengeRow {
    uint8_t course, route, gameType, laps, opponents, finaleVariant;
    uint8_t allowed[8];        // 255 empty
    uint8_t vehicles[8];
    const char *racers;        // eight digits
    int32_t targetTime, targetCount, maxPoints, minPoints, rankToEnter;
    int32_t texts[4];
};

static void FillChallenge(ChallengeRecord *r, const ChallengeRow &row)
{
    memset(r, 0, sizeof(*r));
    r->course = row.course;
    r->route = row.route;
    r->gameType = row.gameType;
    r->laps = row.laps;
    r->opponents = row.opponents;
    r->finaleVariant = row.finaleVariant;
    memset(r->reserved1, 255, sizeof(r->reserved1));
    memcpy(r->allowedVehicles, row.allowed, 8);
    memcpy(r->slotVehicles, row.vehicles, 8);
    for (int k = 0; k < 8; k++)
        r->slotRacers[k] = (uint8_t)(row.racers[k] - '0');
    r->reserved2[0] = 255;
    r->targetTime = row.targetTime;
    r->targetCount = row.targetCount;
    r->maxPoints = row.maxPoints;
    r->minPoints = row.minPoints;
    r->rankToEnter = row.rankToEnter;
    r->nameText = row.texts[0];
    for (int k = 0; k < 3; k++)
        r->descriptionTexts[k] = row.texts[k + 1];
    static const uint8_t colour[4] = {0xE0, 0x40, 0xFF, 0xFF};
    memcpy(r->colour, colour, 4);
    for (ChallengeRacerEntry &e : r->racerEntries)
        for (int32_t &t : e.traits)
            t = 128;
}

enum { N = 255 };
static const ChallengeRow demoRows[] = {
    {3, 0, 28, 3, 4, N, {21, N, N, N, N, N, N, N}, {21, 21, 18, 5, 22, 21, 18, 4}, "02314567", 0, 0, 0, 0, 10000000, {270, -1, -1, -1}},
    {12, 0, 68, 3, 4, N, {4, N, N, N, N, N, N, N}, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0, 0, 0, 0, 10000000, {-1, -1, -1, -1}},
    {6, 0, 28, 3, 4, N, {21, N, N, N, N, N, N, N}, {4, 21, 18, 5, 22, 21, 18, 4}, "02314567", 0, 0, 0, 0, 10000000, {270, -1, -1, -1}},
    {27, 0, 88, 1, 3, N, {0, N, N, N, N, N, N, N}, {17, 3, 3, 3, 3, 3, 3, 3}, "03214567", 1020750000, 0, 0, 0, 10000000, {-1, -1, -1, -1}},
    {15, 2, 48, 1, 3, N, {0, N, N, N, N, N, N, N}, {11, 12, 11, 12, 11, 12, 11, 12}, "03524167", 360000000, 0, 0, 0, 10000000, {-1, -1, -1, -1}},
};

void PresentClearState(void)
{
    memset(DemoChallengeTable, 0, sizeof(DemoChallengeTable));
    for (int i = 0; i < (int)(sizeof(demoRows) / sizeof(demoRows[0])); i++)
        FillChallenge(&DemoChallengeTable[i], demoRows[i]);
    CurrentChallengeTable = DemoChallengeTable;
    CurrentChallengeIndex = 0;
    RaceResultMedal = 0;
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
    RaceResultMedal = 0;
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
