// present.cpp -- challenges and the fade starters. The demo table holds the
// attract demos; a challenge sets its race up and the end of the race is
// scored (only the ghost is kept yet). The menus are in menus.cpp, the frame
// with its fades in presentframe.cpp.
#include "present.h"

#include "hud.h"
#include "menus.h"
#include "presentframe.h"
#include "scoring.h"

#include "course/course.h"
#include "course/coursedesc.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "effects/vehicleparticles.h"
#include "racers/antmodels.h"
#include "racers/vehiclerender.h"
#include "racers/ai.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include "plat.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns a challenge record into a running race and starts the fades around it. Records come from
// the demo table or from a CHALLENGE setting, which is parsed, checked and kept as a list whose
// entries are copied one at a time into SettingChallengeTable[0]. InitiateChallenge reads the
// record that CurrentChallengeTable and CurrentChallengeIndex select, sets up the racers, views
// and grid, then starts the race. InitiateEndOfRaceActions marks the race over and has it scored.
// The fade starters write FadeMode and FadeTimer and do no drawing themselves.
ChallengeRecord SettingChallengeTable[CHALLENGE_TABLE_SIZE];
// The setting's challenges in order (a list separated by ';'), and the next
// one to race once the current race is over.
static ChallengeRecord settingList[SETTING_CHALLENGES_MAX];
// settingNext indexes the entry to race next; 0 means that no list has been accepted.
static int32_t settingCount, settingNext;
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
int32_t MultiplayerPoints[4];
int32_t RaceResultMedal;

// Call this before ReadChallengeSetting, not after: it empties the setting's table and drops a
// list already read.
void PresentClearState(void)
{
    ChallengeTablesFill();
    memset(SettingChallengeTable, 0, sizeof(SettingChallengeTable));
    settingCount = settingNext = 0;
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
    memset(MultiplayerPoints, 0, sizeof(MultiplayerPoints));
    RaceResultMedal = 0;
    MenusClearState();
    PresentFrameClearState();
}

// The known numbers lie between 10 and 89, which ChallengeFromSetting relies on when it derives a
// table index from the type.
int GameTypeKnown(int type)
{
    static const uint8_t known[] = {10, 11, 12, 14, 15, 16, 28, 29, 30, 31, 36, 48,
                                    49, 50, 51, 57, 68, 69, 70, 71, 76, 88, 89};
    for (uint8_t k : known)
        if (type == k)
            return 1;
    return 0;
}

// A whole decimal number, nothing else in the field.
static int ReadNumber(const char *field, int *out)
{
    // An empty field needs its own test: strtol would give 0 with nothing left over, and it would
    // pass as a number.
    if (!field[0])
        return 0;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good number.
    errno = 0;
    long n = strtol(field, &end, 10);
    // Anything left after the digits fails, so "5x" is refused. Blanks before the number pass,
    // because strtol skips them.
    if (errno != 0 || *end || n < -1000000 || n > 1000000)
        return 0;
    *out = (int)n;
    return 1;
}

// Gives 1 on success, or 0 with the reason in why. The record is written after all the checks, so
// a refused text leaves it as it was.
int ChallengeFromSetting(const char *value, ChallengeRecord *record, char *why, int whyBytes)
{
    enum { FIELDS_MAX = 4 + RACER_COUNT_MAX };
    char copy[256], empty[1];
    // Without a usable buffer the messages go to a one-byte local, so the code below can write
    // them without testing each time.
    if (!why || whyBytes < 1) {
        why = empty;
        whyBytes = 1;
    }
    const char *format = "expected COURSE,ROUTE,GAMETYPE[,RACERS[,TYPE0,...,TYPE7]]";
    if (!value || strlen(value) >= sizeof(copy)) {
        snprintf(why, (size_t)whyBytes, "%s", format);
        return 0;
    }
    strcpy(copy, value);
    int numbers[FIELDS_MAX], count = 0;
    for (char *field = copy;; count++) {
        char *comma = strchr(field, ',');
        if (comma)
            *comma = 0;
        // The count is tested before the number is stored, so a field too many is refused and not
        // written past the array.
        if (count == FIELDS_MAX || !ReadNumber(field, &numbers[count])) {
            snprintf(why, (size_t)whyBytes, "%s", format);
            return 0;
        }
        if (!comma) {
            // Leaving by break skips the loop's own count++, so the last field is counted here:
            // "1,0,10" gives 3.
            count++;
            break;
        }
        field = comma + 1;
    }
    if (count < 3) {
        snprintf(why, (size_t)whyBytes, "%s", format);
        return 0;
    }
    int course = numbers[0], route = numbers[1], type = numbers[2];
    int racers = count > 3 ? numbers[3] : RACER_COUNT_MAX;
    if (!CourseNumberKnown(course)) {
        snprintf(why, (size_t)whyBytes, "there is no course %d", course);
        return 0;
    }
    if (route < 0 || route >= COURSE_MAX_ROUTES) {
        snprintf(why, (size_t)whyBytes, "there is no route %d (routes are 0 to %d)", route, COURSE_MAX_ROUTES - 1);
        return 0;
    }
    if (!GameTypeKnown(type)) {
        snprintf(why, (size_t)whyBytes, "there is no game type %d", type);
        return 0;
    }
    if (racers < 1 || racers > RACER_COUNT_MAX) {
        snprintf(why, (size_t)whyBytes, "%d racers (a race has 1 to %d)", racers, RACER_COUNT_MAX);
        return 0;
    }
    // in the on-foot grand finale the vehicles mean nothing: the one field
    // after the racers is the finale's variant
    int finale = type == 57, variant = finale && count > 4 ? numbers[4] : 0;
    if (finale && count > 5) {
        snprintf(why, (size_t)whyBytes, "expected COURSE,ROUTE,57[,RACERS[,VARIANT]]");
        return 0;
    }
    if (finale && (variant < 0 || variant > 5)) {
        snprintf(why, (size_t)whyBytes, "there is no grand finale variant %d (variants are 0 to 5)", variant);
        return 0;
    }
    // Vehicle types are checked before any is used; a bad one refuses the whole text.
    for (int k = 4; k < count && !finale; k++) {
        if (!VehicleTypeGet(numbers[k])) {
            snprintf(why, (size_t)whyBytes, "there is no vehicle type %d", numbers[k]);
            return 0;
        }
    }
    // the attract demo of the type's block: kart, flying, on foot, on foot in the dark
    static const int demoOfBlock[4] = {0, 4, 1, 3};
    // Each block spans 20 types: 36 gives (36 - 10) / 20 = 1 and so demo 4. The demo supplies
    // whatever the setting does not name, such as the laps.
    FillDemoChallenge(record, demoOfBlock[(type - 10) / 20]);
    record->course = (uint8_t)course;
    record->route = (uint8_t)route;
    record->gameType = (uint8_t)type;
    // The record holds the opponents without racer 0; InitiateChallenge adds the one back.
    record->opponents = (uint8_t)(racers - 1);
    record->finaleVariant = finale ? (uint8_t)variant : 255;
    // Slots without a type in the text keep the demo's vehicle.
    for (int k = 4; k < count && !finale; k++)
        record->slotVehicles[k - 4] = (uint8_t)numbers[k];
    return 1;
}

// Gives the number of challenges read, or 0 with the reason in why. One bad entry refuses the
// list, though the records before it may already be filled. There must be room for at least one
// record.
int ChallengeListFromSetting(const char *value, ChallengeRecord *records, int most, char *why, int whyBytes)
{
    char empty[1];
    if (!why || whyBytes < 1) {
        why = empty;
        whyBytes = 1;
    }
    if (!value || !strchr(value, ';'))   // the single form, as it always was
        return ChallengeFromSetting(value, &records[0], why, whyBytes) ? 1 : 0;
    int count = 0;
    for (const char *entry = value;; count++) {
        const char *end = strchr(entry, ';');
        size_t length = end ? (size_t)(end - entry) : strlen(entry);
        char one[256];
        if (count == most) {
            snprintf(why, (size_t)whyBytes, "a list holds at most %d challenges", most);
            return 0;
        }
        // An empty reason stands for success in the test below.
        char reason[160] = "";
        if (length >= sizeof(one)) {
            // An entry too long to copy is passed as null, which yields the usual format message.
            ChallengeFromSetting(nullptr, &records[count], reason, sizeof(reason));
        } else {
            memcpy(one, entry, length);
            one[length] = 0;
            if (ChallengeFromSetting(one, &records[count], reason, sizeof(reason)))
                reason[0] = 0;
        }
        if (reason[0]) {
            snprintf(why, (size_t)whyBytes, "challenge %d of the list: %s", count + 1, reason);
            return 0;
        }
        // The entry just read is not yet in count, hence the one added. A ';' at the end of the
        // text opens one more, empty entry, and that is refused.
        if (!end)
            return count + 1;
        entry = end + 1;
    }
}

// Gives 0 without a setting, 1 when it is accepted and -1 when it is refused. After 0 or -1 the
// list is empty, so NextSettingChallenge finds nothing.
int ReadChallengeSetting(char *why, int whyBytes)
{
    settingCount = settingNext = 0;
    const char *value = PlatSetting("CHALLENGE");
    if (!value)
        return 0;
    int count = ChallengeListFromSetting(value, settingList, SETTING_CHALLENGES_MAX, why, whyBytes);
    if (!count)
        return -1;
    settingCount = count;
    // Entry 0 goes into the table at once, so the next one to race is 1.
    settingNext = 1;
    SettingChallengeTable[0] = settingList[0];
    return 1;
}

// Puts the next entry in the table and gives 1, or gives 0 at the end. A list of three gives 1
// twice and then 0. It does not start the race; InitiateChallenge must follow.
int NextSettingChallenge(void)
{
    if (settingNext <= 0 || settingNext >= settingCount)
        return 0;
    SettingChallengeTable[0] = settingList[settingNext];
    DebugPrintf("racing challenge %d of %d of the test setting\n", settingNext + 1, (int)settingCount);
    settingNext++;
    return 1;
}

// The index is clamped before use, so one out of range still selects a record of the table.
static ChallengeRecord *CurrentRecord(void)
{
    return &CurrentChallengeTable[ChallengeIndexClamp(CurrentChallengeIndex)];
}

// Also resets the vehicle's tint: full colour with alpha 128 for a ghost, 255 for a normal
// vehicle. The minimap reads the same flag and alpha.
static void SetGhostLook(Vehicle *vehicle, int ghost)
{
    vehicle->ghostFlag = ghost;
    vehicle->tint[0] = vehicle->tint[1] = vehicle->tint[2] = 255;
    vehicle->tint[3] = ghost ? 128 : 255;
}

// The grid: racer 0 starts last, racer i on slot i - 1; with several players
// the players take the first slots, fewest multiplayer points first.
static void SetGridOrder(void)
{
    // RacerCount must be final by now. With 6 racers, racer 0 gets slot 5 and racers 1 to 5 get
    // slots 0 to 4.
    GridOrder[0] = RacerCount - 1;
    for (int i = 1; i < RACER_COUNT_MAX; i++)
        GridOrder[i] = i - 1;
    if (PlayerCount <= 1)
        return;
    int order[4] = {0, 1, 2, 3};
    int players = PlayerCount < 4 ? PlayerCount : 4;
    // Sorts the player numbers by points. Equal points need not keep the player order: 2, 2, 1
    // gives the order 2, 1, 0, so player 1 starts ahead of player 0.
    for (int i = 0; i < players; i++)
        for (int j = i + 1; j < players; j++)
            if (MultiplayerPoints[order[j]] < MultiplayerPoints[order[i]]) {
                int swap = order[i];
                order[i] = order[j];
                order[j] = swap;
            }
    for (int k = 0; k < players; k++) {
        GridOrder[order[k]] = k;
        DebugPrintf("Player %d has %d points and start in gridslot %d\n", order[k], MultiplayerPoints[order[k]], k);
    }
}

// Sets up the race from the current record. The steps depend on their order: what the last race
// left is cleared first, then come the counts, the grid and each racer's state, and StartRace runs
// once all of it is in place.
void InitiateChallenge(void)
{
    ChallengeRecord *record = CurrentRecord();
    DebugPrintf("Initiating a challenge from challenge data\n");
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        ControlRecords[v].showPositionIcons = 0;
    memset(PositionIconsOn, 0, sizeof(PositionIconsOn));   // no place icons until a player asks again
    SlalomReset();
    CollectReset();
    // The black textures are taken off every character here and put back below for types 70 to 89,
    // so they do not carry over into another race.
    for (int m = 0; m < ANT_CHARACTERS; m++)
        AntModelUseBlackTexture(&AntModels[m], 0);
    // Vehicle 1 is made normal again here, as an earlier race may have left it a ghost; the ghost
    // look is set below for the types that have one.
    SetGhostLook(&Vehicles[1], 0);
    RaceResultMedal = 0;
    PointsAwarded = 0;
    GameType = record->gameType;
    RaceLaps = record->laps;
    GrandFinaleVariant = record->finaleVariant;
    RacerCount = record->opponents + 1;
    // Every player needs a racer: a record without opponents gives 2 racers for two players. The
    // limit below then keeps the count inside the arrays.
    if (PlayerCount > 1 && RacerCount < PlayerCount)
        RacerCount = PlayerCount;
    if (RacerCount > RACER_COUNT_MAX)
        RacerCount = RACER_COUNT_MAX;
    ViewCount = PlayerCount < 1 ? 1 : (PlayerCount > VIEW_COUNT_MAX ? VIEW_COUNT_MAX : PlayerCount);
    for (int v = 0; v < VIEW_COUNT_MAX; v++) {
        Views[v].mode = Views[v].chosenMode;
        // Views beyond the players' follow racer 0.
        Views[v].followedRacer = v < ViewCount ? v : 0;
    }
    int count = RacersInRace();
    for (int i = 0; i < count; i++)
        VehicleSetTypeHandling(&Vehicles[i]);
    SetGridOrder();
    // This covers every slot, not just the racers of this race, so no computer driver stays
    // switched on from a bigger one.
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicles[i].aiDriver.enabled = Ants[i].aiDriver.enabled = 0;
        Ants[i].mode = 0;
    }
    int type = GameType, onFoot = type >= 50 && type <= 89;
    // the on-foot races proper (not the simple control's): the silhouette shadows
    OnFootRaceMode = type >= 50 && type <= 69;
    for (int i = 0; i < count; i++) {
        // Types below 50 race in vehicles and the rest on foot; the attachment, track state and
        // driver reset follow that choice.
        if (!onFoot) {
            RacerAttachToVehicle(i);
            ClearTrackState(&Vehicles[i].trackState);
            AIResetVehicle(i, CurrentChallengeIndex);
            if (type >= 30 && type <= 49)
                VehicleSetChallengeFlight(&Vehicles[i]);
            if (type < 30)
                AIResetAnt(i, CurrentChallengeIndex);
            // Racers past the players are driven by the computer: with one player and six racers,
            // 1 to 5.
            if (i >= PlayerCount)
                Vehicles[i].aiDriver.enabled = 1;
        } else {
            RacerDetachFromVehicle(i);
            ClearTrackState(&Ants[i].trackState);
            AIResetAnt(i, CurrentChallengeIndex);
            // Types 70 to 89 put the ant in mode 1. The minimap reads this word when it turns the
            // map.
            Ants[i].mode = type >= 70 ? 1 : 0;
            if (i >= PlayerCount)
                Ants[i].aiDriver.enabled = 1;
        }
    }
    if (GhostGroupOfType(type) != GHOST_GROUP_NONE)
        SetGhostLook(&Vehicles[1], 1);
    if (type == 10)
        VehiclePairDisableEnvMaps();
    if (type >= 70 && type <= 89)
        for (int m = 0; m < ANT_CHARACTERS; m++)
            AntModelUseBlackTexture(&AntModels[m], 1);
    // These are the demos of the four blocks. The player count drops to 1, yet racer 0 gets a
    // computer driver too, so this must come after the loop above, which leaves the players'
    // racers without one.
    if (type == 28 || type == 48 || type == 68 || type == 88) {
        int vehicles = type == 28 || type == 48;
        DebugPrintf(vehicles ? "Initialising demo vehicle challenge\n" : "Initialising demo ant challenge\n");
        PlayerCount = ViewCount = 1;
        for (int i = 0; i < count; i++) {
            if (vehicles) {
                RacerAttachToVehicle(i);
                Vehicles[i].aiDriver.enabled = 1;
                AIResetVehicle(i, CurrentChallengeIndex);
            } else {
                Ants[i].aiDriver.enabled = 1;
                AIResetAnt(i, CurrentChallengeIndex);
            }
        }
        // Replaces the chosen mode that was set for this view earlier.
        Views[0].mode = 5;
    }
    // the feet and levers follow the ant mode words set above
    InitCarDefaults();
    VehicleParticlesInit(RacerCount);
    DebugPrintf("Challenge initialised\n\n");
    if (type == 28 || type == 48 || type == 68 || type == 88)
        ChallengePending = 0;
    StartRace();
    StartFadeInOverMenus();
    DebugPrintf("Current level restarted\n");
}

void InitiateEndOfRaceActions(void)
{
    if (RaceOver == 1)
        return;   // the race is scored once, whichever rules end it in the frame
    DebugPrintf("initiating end of race actions\n");
    // The flag goes up before the scoring, so a further call made during it returns at once.
    RaceOver = 1;
    RaceOverTime = 0;
    ScoreChallenge(0);
}

// A new fade replaces one still running, as both words are overwritten.
static void StartFade(int mode, int level)
{
    FadeMode = mode;
    FadeTimer = level;
}

// Fades in start at the black level and fades out at 0. Modes 1 and 3 are the plain fades, 2 and 4
// the ones over the menus.
void StartFadeIn(void) { StartFade(3, FADE_LEVEL_BLACK); }
void StartFadeOut(void) { StartFade(1, 0); }
void StartFadeOutOverMenus(void) { StartFade(2, 0); }
void StartFadeInOverMenus(void) { StartFade(4, FADE_LEVEL_BLACK); }

