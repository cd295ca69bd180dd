// menuactions.cpp -- the item actions. Every index taken from the menus or
// the save file is clamped before it picks a record, a zero record is never
// started, and the challenge started is the one selected, not the one the
// browser is still sliding to.
#include "menuactions.h"

#include "challengetables.h"
#include "charselect.h"
#include "menus.h"
#include "presentframe.h"
#include "present.h"
#include "savegame.h"
#include "scoring.h"
#include "trackpics.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "racers/antmodels.h"
#include "racers/vehicle.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include <string.h>

// Turns the action word of a chosen menu item into changes of the global game state, usually
// ending by opening the next menu. Choosing a character points CurrentChallengeTable at a table
// and rests the browser on an entry; starting a challenge reads both back, copies the record into
// the globals and switches MainState to loading. Changing character later stores the challenge
// index for the next visit. The steps share no parameters, only globals, so a character must be
// selected before a challenge can start.
static int ClampTo(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Target and position are set together, so the browser stands still on the entry instead of
// sliding to it.
static void SetBrowsedChallenge(float index) { ChallengeBrowserTarget = ChallengeBrowserPosition = index; }

// The records in use in the table on show: a character's count, else all.
static int RecordsInUse(const ChallengeRecord *table)
{
    // The table is recognised by its address, so only the characters' own arrays match; the
    // multiplayer table falls through to the full size.
    for (int c = 0; c < CHARACTERS; c++)
        if (table == CharacterChallengeTables[c])
            return CharacterChallengeCount[c];
    return CHALLENGE_TABLE_SIZE;
}

static void NewGame(int menu)
{
    PlayerCount = 1;
    SetBrowsedChallenge(0.0f);
    memset(RankingPoints, 0, sizeof(RankingPoints));
    memset(CharacterChallengeIndex, 0, sizeof(CharacterChallengeIndex));
    ResetChallengeProgress();
    // Zero means open: a new game starts with the first two characters, and SelectCharacter turns
    // the other four away.
    static const int32_t locks[CHARACTERS] = {0, 0, 1, 1, 1, 1};
    memcpy(CharacterLocks, locks, sizeof(locks));
    EndGameFinished = 0;   // the end sequence belongs to the game left
    InitiateMenu(menu);
    MenuRows[0].dataoptionhighlighted[0] = CharacterSelectPosition(0);
}

static void StartMultiplayer(int menu)
{
    // Multiplayer opens all the characters, which lets SelectCharacter test only the first
    // player's choice.
    memset(CharacterLocks, 0, sizeof(CharacterLocks));
    SetBrowsedChallenge(0.0f);
    DebugPrintf("starting multiplayer next menu is %d dataoptionhighlighted[0] is %d, %d\n", menu,
                MenuRows[0].dataoptionhighlighted[0], MenuRows[0].highlight);
    // Item 0 stands for two players and item 2 for four. It is read before InitiateMenu, because
    // row 0 belongs to the new menu afterwards.
    PlayerCount = ClampTo(MenuRows[0].highlight + 2, 2, 4);
    memset(MultiplayerPoints, 0, sizeof(MultiplayerPoints));
    InitiateMenu(menu);
}

// Maps a place on the selection page to a character number; the clamp keeps a stray highlight
// inside the order table.
static int CharacterAt(int position) { return MenuCharacterOrder[ClampTo(position, 0, CHARACTERS - 1)]; }

static void SelectCharacter(void)
{
    int c = CharacterAt(MenuRows[0].dataoptionhighlighted[0]);
    // A locked choice leaves before anything is changed, so the page simply stays as it was.
    if (CharacterLocks[c])
        return;
    SelectConfirmTime = 0.01f;
    TrackPicturesStale = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        RacerDetachFromVehicle(i);
    int index, last;
    if (PlayerCount < 2) {
        DebugPrintf("setting challenge data slected ant is %d\n", c);
        CurrentChallengeTable = CharacterChallengeTable(c);
        PlayerCharacters[0] = c;
        Ants[0].model = &AntModels[c];
        // One player resumes at the index kept for this character, limited by that character's own
        // record count; multiplayer uses slot 0 and the whole table.
        index = c;
        last = CharacterChallengeCount[c] - 1;
        PlayerRank = RankForPoints(RankingPoints[c]);
    } else {
        CurrentChallengeTable = MultiplayerChallengeTable;
        for (int p = 0; p < 4; p++) {
            PlayerCharacters[p] = CharacterAt(MenuRows[0].dataoptionhighlighted[p]);
            Ants[p].model = &AntModels[PlayerCharacters[p]];
        }
        RacerCount = PlayerCount;
        index = 0;
        last = CHALLENGE_TABLE_SIZE - 1;
    }
    // The kept index may come from a save file: with 12 records, a stored 40 becomes 11.
    CurrentChallengeIndex = ClampTo(CharacterChallengeIndex[index], 0, last);
    SetBrowsedChallenge((float)CurrentChallengeIndex);
}

static void InitiateChallengeAction(int slotArgument)
{
    DebugPrintf("\nSEEING IF PLAYER HAS ENOUGH RANKING POINTS TO ENTER CHALLENGE\n");
    if (!CurrentChallengeTable) {
        MenuSoundCue = 6;
        return;
    }
    int i = ClampTo((int)ChallengeBrowserTarget, 0, RecordsInUse(CurrentChallengeTable) - 1);
    const ChallengeRecord *record = &CurrentChallengeTable[i];
    // A smaller rank number is the better one: rank 3 may enter a challenge that asks for 5, rank
    // 6 may not. Game type 0 marks an empty record.
    if (record->gameType == 0 || PlayerRank > record->rankToEnter) {
        MenuSoundCue = 6;
        return;
    }
    RaceSoundState = 0;
    MenuSoundCue = 5;
    CharacterSelectDestroy(&SelectScene);
    EndGameActive = EndGameFinished = 0;
    DebugPrintf("CHALLENGE %d RANK TO ENTER IS %d, PLAYERS RANK IS %d\n", i, record->rankToEnter, PlayerRank);
    // The clamped index is kept, and ChangeCharacter later stores it under the character.
    CurrentChallengeIndex = i;
    DebugPrintf("challenge %d route number is %d\n", i, CurrentCourse ? (int)CurrentCourse->route : 0);
    RequestedCourseNumber = record->course;
    // The player counts as a racer too: three opponents make four.
    RacerCount = record->opponents + 1;
    GameType = record->gameType;
    for (int p = 0; p < PlayerCount && p < 4; p++)
        DebugPrintf("(MENUINITIATECHALLENGE) selectedAnt = %d\n", PlayerCharacters[p]);
    int32_t vehicles[8];
    for (int s = 0; s < 8; s++) {
        // Only game types 10 to 49 take vehicles from the record. There a slot value of 255 means
        // the menu item's argument decides; in the other types all eight slots get
        // VEHICLE_TYPE_MAX.
        if (GameType >= 10 && GameType <= 49)
            vehicles[s] = record->slotVehicles[s] == 255 ? slotArgument : record->slotVehicles[s];
        else
            vehicles[s] = VEHICLE_TYPE_MAX;
    }
    GrandFinaleVariant = record->finaleVariant;
    // The hook is optional. The vehicles array lives on this stack frame, so the hook has to copy
    // whatever it needs after returning.
    if (MenuHooks.requestChallengeLoad)
        MenuHooks.requestChallengeLoad(record, vehicles);
    MenuState = 3;
    MainState = MAIN_LOAD;
    ChallengePending = 1;
}

static void ChangeCharacter(int menu)
{
    EffectsReset();
    PostLoadMenuRequest = 1;
    GameInProgress = 1;
    ConfirmedCharacter = PlayerCharacters[0];
    // SelectCharacter reads this array, which is how a single player's browser comes back to the
    // same challenge.
    CharacterChallengeIndex[ClampTo(ConfirmedCharacter, 0, CHARACTERS - 1)] = CurrentChallengeIndex;
    if (PlayerCount < 2) {
        InitiateMenu(menu);
        MenuRows[0].dataoptionhighlighted[0] = CharacterSelectPosition(ConfirmedCharacter);
    } else {
        // With several players the menu argument is ignored and the multiplayer page opens, each
        // highlight put back on that player's character.
        InitiateMenu(MENU_MULTI_CHARACTER);
        for (int p = 0; p < 4; p++)
            MenuRows[0].dataoptionhighlighted[p] = CharacterSelectPosition(PlayerCharacters[p]);
        ClearPlayerSelections();
    }
}

static void LoadFile(int menu)
{
    SaveDeviceSlot = MenuRows[0].highlight;
    SaveDeviceStatus = LoadSaveFile();
    DebugPrintf("loaded\n");
    // Any other status counts as failure, and GameInProgress is then left untouched.
    if (SaveDeviceStatus == SAVE_STATUS_DONE) {
        DebugPrintf("game load successful\n");
        GameInProgress = 1;
        InitiateMenu(menu);
    } else {
        SaveImageClear();   // nothing stale from an earlier file
        InitiateMenuResetName(MENU_SAVE_ERROR);
    }
}

static void SaveGame(int menu)
{
    // SaveSlot was set earlier by MENUSAVESLOT. The block and its name must both be filled in
    // before the file is written.
    SetUpBlockForSaving(SaveSlot);
    SaveBlockSetName(SaveSlot, NameEntryLetters);
    SaveDeviceStatus = WriteSaveFile();
    if (SaveDeviceStatus == SAVE_STATUS_DONE)
        InitiateMenu(menu);
    else
        InitiateMenuResetName(MENU_SAVE_ERROR);
}

// The option switches in the order of the extras' menus.
static int32_t *OptionSwitch(int n)
{
    switch (n) {
    case 0: return &FastGameEnabled;
    case 1: return &CameraRollOption;
    case 2: return &HomingShotsOption;
    default: return &NightLookOption;
    }
}

void MenuRunAction(uint32_t action, int32_t a)
{
    switch (action) {
    case MENUGOTO: InitiateMenu(a); break;
    case MENURESUME: MenuRequestClose(); break;
    case MENUQUIT: QuitRequested = 1; break;
    case MENUAUDIOOPTIONS:
        // Copied before the page opens, so these hold the volumes from before any change made
        // there.
        SavedMusicVolume = MusicVolume;
        SavedEffectsVolume = EffectsVolume;
        InitiateMenu(a);
        break;
    case MENUSTEREOOPTIONS:
        InitiateMenu(a);
        // Surround is the first item: a setting of 1 highlights item 0, a setting of 0 highlights
        // item 1.
        MenuRows[0].highlight = (SurroundSound + 1) & 1;
        break;
    case MENUSETSTEREO:
        SurroundSound = a;
        InitiateMenu(-2);
        break;
    // The subtraction picks the switch, so these four action words must stay consecutive and in
    // the order OptionSwitch uses.
    case MENUSETOPTION0: case MENUSETOPTION1: case MENUSETOPTION2: case MENUSETOPTION3:
        *OptionSwitch((int)(action - MENUSETOPTION0)) = a;
        InitiateMenu(-2);
        break;
    case MENULEAVERACE:
        RaceSoundState = 0;
        InitiateMenu(a);
        break;
    case MENURETURNTOTITLE:
        DebugPrintf("RELOADING CHARACTER SELECT SCREEN\n");
        PostLoadMenuRequest = 1;
        DebugPrintf("ANT SELECT RELOADING, INITIATING NEWORLOAD GAME MENU\n\n");
        InitiateMenu(a);
        if (MenuHooks.startDemo)
            MenuHooks.startDemo(DemoCycle);
        break;
    case MENUNEWGAME: NewGame(a); break;
    case MENUSTARTMULTIPLAYER: StartMultiplayer(a); break;
    case MENUSELECTCHARACTER: SelectCharacter(); break;
    case MENUINITIATECHALLENGE: InitiateChallengeAction(a); break;
    case MENUCHANGECHARACTER: ChangeCharacter(a); break;
    case MENULOADFILE: LoadFile(a); break;
    case MENULOADSLOT:
        SaveSlot = ClampTo(MenuRows[0].highlight, 0, SAVE_BLOCKS - 1);
        InitiateMenu(a);
        SetUpGameFromBlock(SaveSlot);
        // Set last, since it needs row 0 to hold the new menu.
        MenuRows[0].dataoptionhighlighted[0] = CharacterSelectPosition(SaveBlockLastCharacter(SaveSlot));
        break;
    case MENUSAVESLOT: {
        SaveSlot = ClampTo(MenuRows[0].highlight, 0, SAVE_BLOCKS - 1);
        char letters[SAVE_NAME_LETTERS];
        // Only whether the slot already had a name matters here; the letters are dropped.
        SaveNameHadName = SaveBlockName(SaveSlot, letters) > 0;
        InitiateMenu(a);
        break;
    }
    case MENUSAVEGAME: SaveGame(a); break;
    case MENUSAVEERROR:
        DebugPrintf("memcard error proceed. errorval is %d\n", SaveDeviceStatus);
        InitiateMenuResetName(a);
        break;
    // A save made after the end sequence returns to the character page instead of the item's own
    // target.
    case MENUAFTERSAVE: InitiateMenu(EndGameFinished ? MENU_CHARACTER : a); break;
    default: break;   // no action (menu 37's word among them)
    }
}
