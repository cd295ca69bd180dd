// menus.cpp -- the menu engine. Every read of a script goes through the
// walker of menutable, bounded by the script's length; a row is refused
// rather than popped into when nothing lies under it; indices that come from
// saved data are range-checked before use.
#include "menus.h"

#include "menuactions.h"
#include "challengepage.h"
#include "challengetables.h"

#include "menudraw.h"
#include "menupending.h"
#include "presentframe.h"
#include "present.h"
#include "trackpics.h"
#include "charselect.h"

#include "racers/antmodels.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/soundcontrol.h"
#include "base/language.h"
#include "base/text.h"

#include <string.h>

// Runs the menus as a stack of rows, the top one in row 0, each filled by parsing its script. Per
// frame, MenuUpdate matches the controls against the top script's bindings; most actions just
// raise a request flag, which MenuUpdate then turns into closing, selecting, going back or moving
// the highlight. Opening pushes the rows down and going back pulls them up, keeping the row that
// left in MENU_POPPED_ROW. A row must be zeroed and given its script before it is parsed, and
// parsed before its options are enabled, since the later steps rely on the earlier ones.
MenuRow MenuRows[MENU_ROW_SLOTS];
int32_t MenuOriginX, MenuOriginY;
int32_t RequestUp, RequestDown, RequestSelect, RequestBack, RequestResume;
float SelectConfirmTime;
// Holds the chosen position plus one, so that 0 can mean not ready: a player settled on position 2
// stores 3.
int32_t PlayerReady[MENU_PLAYERS];
int32_t MenuOpenClock, MenuCloseClock, MenuSlideClock;
int32_t MenuTransitionRow;
int32_t SavedMusicVolume, SavedEffectsVolume;
int32_t MenuGammaValue = MENU_GAMMA_DEFAULT;
int32_t ShownChallengeCount;
int32_t GameInProgress;
int32_t CharacterChallengeIndex[6];
int32_t ConfirmedCharacter;
int32_t PlayerRank;
int32_t SaveSlot, SaveNameHadName;
int32_t NameEntryCursor;
char NameEntryLetters[MENU_LETTERS];
MenuShellHooks MenuHooks;

// Maps a position on the select screen to a character. CharacterSelectPosition holds the inverse,
// so the two tables must change together: position 0 here is character 4, and position[4] there is
// 0.
const int32_t MenuCharacterOrder[6] = {4, 5, 1, 0, 2, 3};

int CharacterSelectPosition(int character)
{
    static const int32_t position[6] = {3, 2, 4, 5, 0, 1};
    return character >= 0 && character < 6 ? position[character] : 0;
}

// Steps through the cycle 0, 1, 2, 3, 5, 4 and back to 0; note that 5 comes before 4. An index
// outside 0..5 gives 0.
int CharacterAfterEndSequence(int character)
{
    static const int32_t next[6] = {1, 2, 3, 5, 4, 0};
    return character >= 0 && character < 6 ? next[character] : 0;
}

void MenusClearState(void)
{
    memset(MenuRows, 0, sizeof(MenuRows));
    MenuOriginX = MenuOriginY = 0;
    RequestUp = RequestDown = RequestSelect = RequestBack = RequestResume = 0;
    SelectConfirmTime = 0.0f;
    memset(PlayerReady, 0, sizeof(PlayerReady));
    MenuOpenClock = MenuCloseClock = MenuSlideClock = MenuTransitionRow = 0;
    SavedMusicVolume = SavedEffectsVolume = 0;
    MenuGammaValue = MENU_GAMMA_DEFAULT;
    // Starts at the full table rather than 0, because ClampChallenge turns every index into 0 when
    // the count is 0.
    ShownChallengeCount = CHALLENGE_TABLE_SIZE;
    GameInProgress = ConfirmedCharacter = PlayerRank = 0;
    memset(CharacterChallengeIndex, 0, sizeof(CharacterChallengeIndex));
    SaveSlot = SaveNameHadName = NameEntryCursor = 0;
    memset(NameEntryLetters, '-', sizeof(NameEntryLetters));
    ChallengeTitleReveal = 0;
    MenuResetGridOrder();
}

// Gives -1 for an empty stack, which MenuKnown rejects as a menu number, so comparisons with real
// menus fail without a separate test.
int MenuOnTop(void) { return MenuRows[0].script ? MenuNumberOf(MenuRows[0].script->words) : -1; }

// MenuState has to be tested as well, because MenuRequestClose sets the state and leaves the rows
// alone: the pause script can still be in row 0 after the menu has gone.
int PauseMenuShown(void) { return MenuState != 0 && MenuOnTop() == MENU_PAUSE; }

void MenuResetGridOrder(void)
{
    for (int i = 0; i < 8; i++)
        RacerChoice[i] = i;
}

// ---------------------------------------------------------------- parsing

static int RowMenu(int row) { return MenuRows[row].script ? MenuNumberOf(MenuRows[row].script->words) : -1; }

// Resets the fields a script may leave out, then lets each token overwrite its own. itemCount and
// the colours are not reset here, so they rely on the callers having zeroed the row. A row without
// a script ends the program.
void MenuParseData(int row)
{
    MenuRow *r = &MenuRows[row];
    r->initial = 0;
    r->titleWidth = 0.0f;
    r->choiceCount = 0;
    if (!r->script) {
        DebugPrintf("Menu data is NULL\n");
        FatalExit(-32);
    }
    MenuToken t;
    int32_t at = 0;
    while (MenuWalkNext(r->script, &at, &t) == 1) {
        const uint32_t *o = t.operands;
        switch (t.word) {
        case MENUTITLE:
            r->titleWidth = (int32_t)o[0] == -1 ? 0.0f : TextIdWidth((int32_t)o[0], 3.0f) * ScreenWidth;
            break;
        case MENUBACKDROP: memcpy(r->backdropColours, o, sizeof(r->backdropColours)); break;
        case MENUTITLECOLOUR: r->titleColour = o[0]; break;
        case MENUFADECOLOUR: r->fadeColour = o[0]; break;
        case MENUITEMS: {
            int32_t n = (int32_t)o[0];
            // Held to 0..MENU_ITEMS_MAX because StepHighlight uses this count to index enabled
            // without a further check.
            r->itemCount = n < 0 ? 0 : (n > MENU_ITEMS_MAX ? MENU_ITEMS_MAX : n);
            break;
        }
        case MENUINITIAL: r->initial = (int32_t)o[0]; break;
        // The origin is shared by all rows, so a script without these tokens leaves the previous
        // values standing.
        case MENUXPOS: MenuOriginX = (int32_t)o[0]; break;
        case MENUYPOS: MenuOriginY = (int32_t)o[0]; break;
        case MENULEGEND: DrawButtonLegend((int32_t)o[0], row, 0, -1); break;
        case MENUCHOICES: r->choiceCount = (int32_t)o[0]; break;
        default: break;
        }
    }
}

static int BlockHasName(int block)
{
    char letters[MENU_LETTERS];
    return SaveBlockName(block, letters) > 0;
}

// Enables everything first, then switches off what the menu on this row can't offer, so menus
// without a case here keep all their items. It runs after the script's initial highlight is
// applied and may move that highlight.
void MenuSetOptionStates(int row)
{
    MenuRow *r = &MenuRows[row];
    for (int32_t &flag : r->enabled)
        flag = 1;
    switch (RowMenu(row)) {
    case MENU_EXTRAS: {
        // The unlock flag for each item, by item number: item 0 needs flag 5, item 1 needs flag 3,
        // and so on.
        static const int needs[5] = {5, 3, 4, 0, 1};
        for (int i = 0; i < 5; i++)
            r->enabled[i] = UnlockFlags[needs[i]] != 0;
        break;
    }
    case MENU_OPTIONS: {
        int any = 0;
        for (int i = 0; i < UNLOCK_FLAG_COUNT; i++)
            any |= UnlockFlags[i] != 0;
        if (!any)
            r->enabled[2] = 0;
        break;
    }
    case MENU_NEXT_CHALLENGE:
        if (PlayerCount > 1)
            r->enabled[1] = r->enabled[3] = 0;
        break;
    case MENU_PLAYER_COUNT:
        // Item i stands for i + 2 players and needs that many devices. With three devices items 0
        // and 1 are enabled and item 2 is not, so a highlight of 2 is pulled back to 1 below; with
        // two devices it goes to 0.
        for (int i = 0; i < 3; i++)
            r->enabled[i] = InputDeviceCount >= i + 2;
        if (InputDeviceCount == 2) {
            r->dataoptionhighlighted[0] = r->highlight = 0;
        } else if (InputDeviceCount == 3 && r->highlight > 1) {
            r->dataoptionhighlighted[0] = r->highlight = 1;
        }
        break;
    case MENU_LOAD_SLOT:
        for (int i = 0; i < 6; i++)
            r->enabled[i] = BlockHasName(i);
        break;
    default: break;
    }
}

void MenuSetUpRow(int row)
{
    MenuParseData(row);
    MenuRow *r = &MenuRows[row];
    // An initial of 0 is skipped, which preserves a highlight set before the call, as PutOnTop
    // does for the load menu.
    if (r->initial != 0)
        r->dataoptionhighlighted[0] = r->highlight = r->initial;
    MenuSetOptionStates(row);
}

// ---------------------------------------------------------------- opening and popping

static void Transition(int row)
{
    MenuOpenClock = MENU_CLOCK_END;
    MenuCloseClock = 0;
    MenuSlideClock = 1;
    MenuTransitionRow = row;
}

static int MenuKnown(int menu) { return menu >= 0 && menu < MENU_COUNT; }

// Clamped values from saved data: a character 0..5, a challenge index of the shown ones.
static int ClampCharacter(int character) { return character >= 0 && character < 6 ? character : 0; }

static int ClampChallenge(int index) { return index >= 0 && index < ShownChallengeCount ? index : 0; }

// Text 532 is the default name of slot 0, 533 that of slot 1, and so on. Cells past the end of the
// text become '-'. This runs before the menu opens, so NameEntryOnTop can still replace the
// default with a saved name.
static void PrepareNameEntry(void)
{
    // the slot's default name, narrowed into the letter cells
    char text[MENU_LETTERS + 1];
    NarrowLocalisedText(532 + SaveSlot, text, sizeof(text));
    int count = (int)strlen(text);
    for (int i = 0; i < MENU_LETTERS; i++)
        NameEntryLetters[i] = i < count ? text[i] : '-';
}

static void NameEntryOnTop(void)
{
    MenuRows[0].highlight = SaveNameHadName ? 1 : 0;
    char letters[MENU_LETTERS];
    int count = SaveBlockName(SaveSlot, letters);
    if (count > 11)
        DebugPrintf("NAME INITIALISE ERROR: too many letters (%d) for save file %d\n", count, SaveSlot);
    // The count must be cut before the copy, since both letters and NameEntryLetters have just
    // MENU_LETTERS cells.
    if (count > MENU_LETTERS)
        count = MENU_LETTERS;
    for (int i = 0; i < count; i++)
        NameEntryLetters[i] = letters[i];
    // A slot with no saved name keeps the default letters and the cursor at 0 that OpenStart set.
    if (count > 0) {
        NameEntryCursor = 40;
        for (int i = count; i < MENU_LETTERS; i++)
            NameEntryLetters[i] = '-';
    }
}

// Steps 6-8 of an opening: what the menu now on top prepares.
static void PrepareTop(void)
{
    MenuRow *top = &MenuRows[0];
    switch (MenuOnTop()) {
    case MENU_CHARACTER:
        if (EndGameFinished)
            top->dataoptionhighlighted[0] =
                CharacterSelectPosition(CharacterAfterEndSequence(ClampCharacter(PlayerCharacters[0])));
        else if (!GameInProgress)
            top->dataoptionhighlighted[0] = 3;
        else
            top->dataoptionhighlighted[0] = ClampCharacter(SaveBlockLastCharacter(0));
        for (int p = 1; p < MENU_PLAYERS; p++)
            top->dataoptionhighlighted[p] = p;
        break;
    case MENU_MULTI_CHARACTER:
        for (int p = 0; p < MENU_PLAYERS; p++)
            top->dataoptionhighlighted[p] = p;
        ClearPlayerSelections();
        break;
    case MENU_NAME_ENTRY: NameEntryOnTop(); break;
    case MENU_SAVE_SLOT: FindSaveFile(); break;   // the summaries and the names as the file holds them
    default: break;
    }
}

// Replaces row 0 without touching the rows below; a caller that wants to keep the old top must
// shift the rows first.
static void PutOnTop(int menu)
{
    memset(&MenuRows[0], 0, sizeof(MenuRows[0]));
    MenuRows[0].script = &MenuTable[menu];
    if (menu == MENU_LOAD_SLOT) {
        // Finds the first slot with a name. If none has one the search ends at 6, just past the
        // slots, all of which MenuSetOptionStates then disables.
        int first = 0;
        while (first < 6 && !BlockHasName(first))
            first++;
        MenuRows[0].highlight = first;
    }
    MenuSetUpRow(0);
    Transition(1);
    // a select scene reopened starts from its reset state, not from old latches
    if (menu == MENU_CHARACTER || menu == MENU_MULTI_CHARACTER)
        CharacterSelectReset(&SelectScene);
}

// Step 1 of an opening and the two special numbers; 0 when nothing more is to be done.
static int OpenStart(int menu)
{
    NameEntryCursor = 0;
    if (menu == MENU_NAME_ENTRY)
        PrepareNameEntry();
    // -2 means go back one menu, and is finished here. -1 passes the check below and makes
    // InitiateMenu prepare the current top again without pushing a row.
    if (menu == -2) {
        MenuBack();
        Transition(MENU_POPPED_ROW);
        return 0;
    }
    if (menu != -1 && !MenuKnown(menu)) {
        DebugPrintf("There is no menu %d\n", menu);
        return 0;
    }
    return 1;
}

void InitiateMenu(int menu)
{
    if (!OpenStart(menu))
        return;
    if (menu != -1) {
        // Copies from the bottom up so that no row is overwritten before it has moved. When the
        // stack is full, the lowest row drops off.
        for (int r = MENU_ROWS - 1; r > 0; r--)
            MenuRows[r] = MenuRows[r - 1];
        PutOnTop(menu);
    }
    PrepareTop();
    MenuSeconds = 0.0f;
}

// Swaps the top menu for another instead of pushing it, so going back skips the one replaced.
// Without PrepareTop, name entry starts from the slot's default letters even if the slot has a
// saved name.
void InitiateMenuResetName(int menu)
{
    if (!OpenStart(menu))
        return;
    if (menu != -1)
        PutOnTop(menu);
    MenuSeconds = 0.0f;
}

static void CharacterSelectOnTop(void)
{
    MenuRow *top = &MenuRows[0];
    // Taken before PlayerCharacters[0] is overwritten below, so the highlight returns to the
    // character the player had, while the data loaded afterwards is that of ConfirmedCharacter.
    top->dataoptionhighlighted[0] = CharacterSelectPosition(PlayerCharacters[0]);
    for (int p = 1; p < MENU_PLAYERS; p++)
        top->dataoptionhighlighted[p] = p;
    int c = ClampCharacter(ConfirmedCharacter);
    PlayerCharacters[0] = c;
    TrackPicturesLoad(c);
    for (int i = 0; i < 8; i++)
        RacerDetachFromVehicle(i);
    DebugPrintf("setting challenge data slected ant is %d\n", c);
    CurrentChallengeTable = CharacterChallengeTable(c);
    Ants[0].model = &AntModels[c];
    // The order matters here: the count reads PlayerCharacters[0], set above, and ClampChallenge
    // checks the stored index against the new count. An index that the new character doesn't show
    // falls back to 0.
    ShownChallengeCount = CountShownChallenges();
    CurrentChallengeIndex = ClampChallenge(CharacterChallengeIndex[c]);
    ChallengeBrowserTarget = (float)CurrentChallengeIndex;
    CharacterSelectReset(&SelectScene);
}

// Pops one row and returns 1, or returns 0 and changes no row when nothing lies beneath. It
// doesn't start the transition, so callers follow it with Transition(MENU_POPPED_ROW).
int MenuBack(void)
{
    MenuSeconds = 0.0f;
    if (!MenuRows[1].script) {
        DebugPrintf("No menu to go back to: the top menu stays\n");
        return 0;
    }
    MenuRows[MENU_POPPED_ROW] = MenuRows[0];
    for (int r = 0; r < MENU_ROWS - 1; r++)
        MenuRows[r] = MenuRows[r + 1];
    switch (MenuOnTop()) {
    case MENU_CHARACTER: CharacterSelectOnTop(); break;
    case MENU_MULTI_CHARACTER:
        for (int p = 0; p < MENU_PLAYERS; p++)
            MenuRows[0].dataoptionhighlighted[p] = p;
        CharacterSelectReset(&SelectScene);
        ClearPlayerSelections();
        break;
    default: break;
    }
    return 1;
}

// Pops until the wanted menu is on top. If that menu is unknown or not in the stack, the pops go
// on until MenuBack refuses or the loop limit is reached. One transition covers them all, however
// many rows went.
void MenuBackTo(int menu)
{
    if (menu == -2) {
        MenuBack();
    } else {
        for (int k = 0; k < MENU_ROWS - 1; k++) {
            if (MenuKnown(menu) && MenuRows[0].script == &MenuTable[menu])
                break;
            if (!MenuBack())
                break;
        }
    }
    Transition(MENU_POPPED_ROW);
    MenuSeconds = 0.0f;
}

static void RestoreVolumes(void)
{
    MusicVolume = SavedMusicVolume;
    EffectsVolume = SavedEffectsVolume;
}

void MenuCancel(void)
{
    int menu = MenuOnTop();
    if (menu == MENU_AUDIO)
        RestoreVolumes();
    // After the end sequence, leaving the character menu opens the next-challenge menu on top
    // instead of popping.
    if (menu == MENU_CHARACTER && EndGameFinished) {
        InitiateMenu(MENU_NEXT_CHALLENGE);
        return;
    }
    SelectConfirmTime = 0.0f;
    MenuBack();
    Transition(MENU_POPPED_ROW);
}

void MenuRequestClose(void) { MenuState = 3; }

// ---------------------------------------------------------------- the stand-alone openers

static void OpenAlone(int menu, int clearRows)
{
    if (clearRows)
        memset(MenuRows, 0, sizeof(MenuRows[0]) * MENU_ROWS);
    else
        memset(&MenuRows[0], 0, sizeof(MenuRows[0]));
    MenuRows[0].script = &MenuTable[menu];
    MenuSetUpRow(0);
    MenuRows[0].overlay = 1;
    MenuState = 1;
    SelectConfirmTime = 0.0f;
    MenuSeconds = 0.0f;
}

void InitiateSingleMultiOptionsMenu(void)
{
    DebugPrintf("initiating singlemultioptionsmenu\n");
    OpenAlone(MENU_TITLE, 1);
    MenuRowSlide[0] = -640;
}

void InitiatePauseMenu(void) { OpenAlone(MENU_PAUSE, 1); }

void InitiatePostLoadMenu(void) { OpenAlone(MENU_POST_LOAD, 1); }

void InitiateRetryMenu(void)
{
    OpenAlone(MENU_RETRY, 1);
    RaceSoundState = 0;
}

void InitiateNextChallengeMenu(void)
{
    OpenAlone(MENU_NEXT_CHALLENGE, 0);
    // Target and position are set to the same value so that the browser opens at rest on the next
    // challenge: after challenge 4 both become 5.0, and their difference, which turns the menu
    // model, is 0.
    ChallengeBrowserTarget = ChallengeBrowserPosition = (float)(CurrentChallengeIndex + 1);
    ChallengeTitleReveal = -1024;
    DebugPrintf("initiating next challenge menu\n");
    RaceSoundState = 0;
}

// ---------------------------------------------------------------- bindings

// The control bytes a condition reads.
static int ConditionTrue(uint32_t condition, int p)
{
    const ControlRecord &now = ControlRecords[p], &before = PreviousControlRecords[p];
    switch (condition) {
    case MENUIFUP: return now.menuUp && !before.menuUp;
    case MENUIFDOWN: return now.menuDown && !before.menuDown;
    case MENUIFLEFT: return now.menuLeft && !before.menuLeft;
    case MENUIFRIGHT: return now.menuRight && !before.menuRight;
    case MENUIFPAUSE: return now.pause && !before.pause;
    case MENUIFCONFIRM: return now.confirm && !before.confirm;
    case MENUIFBACK: return now.back && !before.back;
    case MENUWHILELEFT: return now.menuLeft != 0;
    case MENUWHILERIGHT: return now.menuRight != 0;
    default: return 0;
    }
}

void MenuApplyBindings(const MenuScript *script, int player)
{
    if (player < 0 || player >= CONTROL_RECORD_COUNT)
        return;
    MenuToken t;
    int32_t at = 0;
    while (MenuWalkNext(script, &at, &t) == 1) {
        if (t.word != MENUBINDINGS)
            continue;
        // Operands are pairs of condition and action; an odd one at the end is ignored. Several
        // pairs can fire in one frame, in script order, with later ones overwriting a shared sound
        // cue.
        for (int k = 0; k + 1 < t.operandCount; k += 2)
            if (ConditionTrue(t.operands[k], player))
                MenuBindingAction(t.operands[k + 1]);
    }
}

static int32_t StepClamped(int32_t value, int step, int32_t low, int32_t high)
{
    value += step;
    return value < low ? low : (value > high ? high : value);
}

// Two straight lines that meet at 1.0 for value 64. The lower one starts at 0.5 for 0; the upper
// one is ten times steeper and reaches about 5.92 at 127.
float MenuGamma(int value)
{
    return value <= 64 ? value / 128.0f + 0.5f : (value - 64) * 0.078125f + 1.0f;
}

void MenuApplyGamma(void)
{
    if (MenuHooks.setGamma)
        MenuHooks.setGamma(MenuGamma(MenuGammaValue), 1.0f);
}

// The browsed challenge moved: the grid choices and the character's index follow it.
static void ChallengeBrowsed(int step)
{
    ChallengeBrowserTarget += (float)step;
    MenuResetGridOrder();
    CharacterChallengeIndex[ClampCharacter(PlayerCharacters[0])] = (int32_t)ChallengeBrowserTarget;
}

static void PlayersReady(void)
{
    int players = PlayerCount < MENU_PLAYERS ? PlayerCount : MENU_PLAYERS;
    for (int i = 0; i < players; i++) {
        // A player already marked ready is passed over, so repeated calls within a frame don't
        // confirm twice. If two players confirm the same position together, the lower-numbered one
        // gets it and the other gets cue 6.
        if (!CONTROL_NEW(i, confirm) || PlayerReady[i])
            continue;
        int wanted = MenuRows[0].dataoptionhighlighted[i] + 1, taken = 0;
        for (int j = 0; j < MENU_PLAYERS; j++)
            taken |= j != i && PlayerReady[j] == wanted;
        if (taken) {
            MenuSoundCue = 6;
            continue;
        }
        PlayerReady[i] = wanted;
        MenuSoundCue = 5;
        MarkerBobDirection[i] = 0;
        MarkerBobPhase[i] = 0;
    }
    int all = players > 0;
    for (int i = 0; i < players; i++)
        all &= PlayerReady[i] != 0;
    if (all)
        RequestSelect = 1;
}

static void PlayersCancel(void)
{
    int players = PlayerCount < MENU_PLAYERS ? PlayerCount : MENU_PLAYERS;
    int anyReady = 0, noted = 0;
    // Noted before the loop below releases anyone, so a press that takes back a choice doesn't
    // also leave the menu in the same call. Releasing works on a held button, leaving needs a new
    // press.
    for (int i = 0; i < players; i++)
        anyReady |= PlayerReady[i] != 0;
    for (int i = 0; i < players; i++) {
        if (PlayerReady[i] && ControlRecords[i].back) {
            PlayerReady[i] = 0;
            PlayerSlot[i] = -1;
            MenuSoundCue = 5;
        }
        noted |= CONTROL_NEW(i, back);
    }
    if (noted && !anyReady)
        RequestBack = 1;
}

static int AnyPlayerHolds(int right)
{
    for (int i = 0; i < PlayerCount && i < MENU_PLAYERS; i++)
        if ((right ? ControlRecords[i].menuRight : ControlRecords[i].menuLeft) && !PlayerReady[i])
            return 1;
    return 0;
}

void MenuBindingAction(uint32_t action)
{
    MenuRow *top = &MenuRows[0];
    switch (action) {
    case MENUMOVEUP: MenuSoundCue = 1; RequestUp = 1; break;
    case MENUMOVEDOWN: MenuSoundCue = 2; RequestDown = 1; break;
    case MENUSELECT:
        // The title is left out because MenuUpdate decides selection there by itself and sets the
        // cue when it does.
        if (MenuOnTop() != MENU_TITLE)
            MenuSoundCue = 5;
        RequestSelect = 1;
        break;
    case MENURESUMEGAME: RequestResume = 1; break;
    case MENUBACK: MenuSoundCue = 5; RequestBack = 1; break;
    case MENUVOLUMEUP:
    case MENUVOLUMEDOWN: {
        int step = action == MENUVOLUMEUP ? 1 : -1;
        if (top->highlight == 0)
            MusicVolume = StepClamped(MusicVolume, step, 0, 127);
        else if (top->highlight == 1)
            EffectsVolume = StepClamped(EffectsVolume, step, 0, 127);
        break;
    }
    case MENUPREVCHALLENGE:
        MenuSoundCue = 3;
        if (ChallengeBrowserTarget != 0.0f)
            ChallengeBrowsed(-1);
        break;
    case MENUNEXTCHALLENGE: {
        // Masking works as a bound on the index only while CHALLENGE_TABLE_SIZE is a power of two.
        int shown = (int)ChallengeBrowserPosition & (CHALLENGE_TABLE_SIZE - 1);
        // A lower rank number is better. The player can't browse past a challenge that is still
        // closed to them: rank 3 may move on from one asking for 4, but not from one asking for 2.
        if (ChallengeBrowserTarget < (float)(ShownChallengeCount - 1) &&
            PlayerRank <= CurrentChallengeTable[shown].rankToEnter) {
            MenuSoundCue = 4;
            ChallengeBrowsed(1);
        }
        break;
    }
    // A request of 2 moves the choice within a row, while 1 moves the highlight between items.
    // MenuUpdate tells them apart by this value.
    case MENUCHOICELEFT: MenuSoundCue = 3; RequestUp = 2; break;
    case MENUCHOICERIGHT: MenuSoundCue = 4; RequestDown = 2; break;
    case MENUPLAYERREADY: PlayersReady(); break;
    case MENUPLAYERCANCEL: PlayersCancel(); break;
    case MENUPLAYERSLEFT:
        if (AnyPlayerHolds(0))
            RequestUp = 2;
        break;
    case MENUPLAYERSRIGHT:
        if (AnyPlayerHolds(1))
            RequestDown = 2;
        break;
    case MENUGAMMAUP:
    case MENUGAMMADOWN:
        MenuGammaValue = StepClamped(MenuGammaValue, action == MENUGAMMAUP ? 1 : -1, 0, 127);
        MenuApplyGamma();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- the frame's input

static void ClearRequests(void) { RequestUp = RequestDown = RequestSelect = RequestBack = RequestResume = 0; }

// One step of a choice: back (-1) or forward (+1), wrapping unless a bound
// holds it; a list without choices does not move.
static void StepChoice(int32_t *choice, int step, int count, int low, int high)
{
    if (count <= 0)
        return;
    if (step < 0 && *choice <= low)
        return;
    if (step > 0 && *choice >= high)
        return;
    *choice = ((*choice + step) % count + count) % count;
}

// Skips disabled items: with item 1 of four disabled, moving up from 2 lands on 0. If no item is
// enabled the highlight goes to 0.
static void StepHighlight(MenuRow *r, int step)
{
    int count = r->itemCount;
    if (count <= 0)
        return;
    int h = r->highlight;
    for (int k = 0; k < MENU_ITEMS_MAX; k++) {
        h = ((h + step) % count + count) % count;
        if (r->enabled[h]) {
            r->highlight = h;
            return;
        }
    }
    r->highlight = 0;
}

void MenuUpdate(int)
{
    MenuRow *top = &MenuRows[0];
    if (!top->script)
        return;
    int menu = MenuOnTop();
    int multi = menu == MENU_MULTI_CHARACTER, bounded = multi || menu == MENU_CHARACTER;
    ClearRequests();
    for (int p = 1; p < PlayerCount && p < MENU_PLAYERS; p++) {
        // Cleared for each player so that one player's move doesn't shift the next player's
        // choice. In the other menus the requests are kept and join those of player 0 below, which
        // lets the other players work the menu too.
        if (multi)
            RequestUp = RequestDown = 0;
        MenuApplyBindings(top->script, p);
        int32_t *choice = &top->dataoptionhighlighted[p];
        int low = multi ? 0 : -1, high = multi ? 5 : top->choiceCount;
        if (RequestUp == 2)
            StepChoice(choice, -1, top->choiceCount, low, high);
        if (RequestDown == 2)
            StepChoice(choice, 1, top->choiceCount, low, high);
    }
    if (PlayerCount < 2)
        ClearRequests();
    if (multi)
        RequestUp = RequestDown = 0;
    MenuApplyBindings(top->script, 0);
    // A selection is dropped while any two players stand on the same position, even if all of them
    // are marked ready.
    if (multi)
        for (int i = 0; i < PlayerCount && i < MENU_PLAYERS; i++)
            for (int j = i + 1; j < PlayerCount && j < MENU_PLAYERS; j++)
                if (top->dataoptionhighlighted[i] == top->dataoptionhighlighted[j])
                    RequestSelect = 0;
    if (menu == MENU_TITLE) {
        // Reads ten bytes in a row starting at fire, so it depends on the order of the fields in
        // ControlRecord. Buttons count while held, not just when newly pressed, and waiting longer
        // than MenuIdleLimit has the same effect.
        const uint8_t *bytes = &ControlRecords[0].fire;
        int held = ControlRecords[0].pause != 0;
        for (int b = 0; b < 10; b++)
            held |= bytes[b] != 0;
        RequestSelect = held || MenuSeconds > MenuIdleLimit;
        if (RequestSelect)
            MenuSoundCue = 5;
    }
    if (menu == MENU_CHARACTER && SelectConfirmTime != 0.0f && CONTROL_NEW(0, confirm))
        SelectConfirmTime = 3.0f;
    // While a confirmation is running the requests are dropped, but the bindings have already run,
    // so their direct effects, such as sound cues, still happen.
    if (SelectConfirmTime != 0.0f)
        return;
    // One outcome per frame, in this order: resume beats select, select beats back, and movement
    // happens when none of them was asked for. Resuming from the audio menu discards volume
    // changes, as cancelling does.
    if (RequestResume) {
        if (menu == MENU_AUDIO)
            RestoreVolumes();
        MenuRequestClose();
    } else if (RequestSelect) {
        MenuActivateOption();
    } else if (RequestBack) {
        MenuCancel();
    } else {
        if (RequestUp == 1)
            StepHighlight(top, -1);
        if (RequestDown == 1)
            StepHighlight(top, 1);
        // Position 0 on the select screen is character 4, so while that one is locked the leftmost
        // position allowed is 1.
        int lockedLow = menu == MENU_CHARACTER && CharacterLocks[4] ? 1 : 0;
        int low = bounded ? lockedLow : -1, high = bounded ? 5 : top->choiceCount;
        if (RequestUp == 2)
            StepChoice(&top->dataoptionhighlighted[0], -1, top->choiceCount, low, high);
        if (RequestDown == 2)
            StepChoice(&top->dataoptionhighlighted[0], 1, top->choiceCount, low, high);
    }
}

// ---------------------------------------------------------------- actions

void MenuActivateOption(void)
{
    MenuRow *top = &MenuRows[0];
    int h = top->highlight;
    uint32_t *action = nullptr;
    // The highlight is checked against the item count and the array size before it indexes
    // enabled, as it may lie outside the items. A disabled item, or one without an action in the
    // script, just gives cue 6.
    if (top->script && h >= 0 && h < top->itemCount && h < MENU_ITEMS_MAX && top->enabled[h])
        action = MenuFindAction(top->script, h);
    if (!action) {
        MenuSoundCue = 6;
        DebugPrintf("Option is greyed out returning\n");
        return;
    }
    MenuRunAction(action[0], (int32_t)action[1]);
}

int CountShownChallenges(void) { return ShownChallengesFor(PlayerCharacters[0], PlayerCount); }
