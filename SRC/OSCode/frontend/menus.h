// menus.h -- the menu engine: the stack of open menus (12 rows and the row
// last popped), parsing a script into a row, the greyed items, the openers,
// pushing and popping, each player's bindings, the per-frame input step and
// the item finder with the actions that move between menus. MenuState is
// written here only as 1 (open requested) and 3 (close requested); the
// presentation frame moves it on.
#ifndef MENUS_H
#define MENUS_H

#include <stdint.h>

#include "menutable.h"

#include "base/challenge.h"

enum {
    MENU_ROWS = 12, MENU_POPPED_ROW = 12, MENU_ROW_SLOTS = 13, MENU_ITEMS_MAX = 12, MENU_PLAYERS = 4,
    MENU_CLOCK_END = 4096, MENU_GAMMA_DEFAULT = 64, MENU_LETTERS = 12,
};

// One open menu.
struct MenuRow {
    MenuScript *script;              // null: an empty row
    int32_t highlight;
    int32_t initial;                 // item of MENUINITIAL, 0 when absent
    int32_t enabled[MENU_ITEMS_MAX]; // 1 may be chosen, 0 greyed
    int32_t dataoptionhighlighted[MENU_PLAYERS];   // each player's choice
    uint32_t backdropColours[3];
    uint32_t titleColour;
    uint32_t fadeColour;
    int32_t itemCount;
    int32_t choiceCount;             // of the last choice list, 0 when none
    float legendWidth;
    float titleWidth;                // pixels, 0 without a title
    int32_t overlay;                 // set by the stand-alone openers
};

extern MenuRow MenuRows[MENU_ROW_SLOTS];
extern int32_t MenuOriginX, MenuOriginY;
extern int32_t RequestUp, RequestDown;   // 1 moves the highlight, 2 changes a choice
extern int32_t RequestSelect, RequestBack, RequestResume;
extern float SelectConfirmTime;          // seconds since a character was chosen; input waits while non-zero
extern int32_t PlayerReady[MENU_PLAYERS];// chosen position + 1 in the multiplayer select, 0 choosing
extern int32_t MenuOpenClock, MenuCloseClock, MenuSlideClock;   // sim ticks, 0 stopped, at most 4096
extern int32_t MenuTransitionRow;        // row of the previous menu during a change
extern int32_t SavedMusicVolume, SavedEffectsVolume;
extern int32_t MenuGammaValue;           // 0..127, 64 a gamma of 1
extern int32_t ShownChallengeCount;      // challenges the browser may show
extern int32_t GameInProgress;           // 1 after a load, a change of character or the end sequence
extern int32_t CharacterChallengeIndex[6];
extern int32_t ConfirmedCharacter;       // player 1's character at the last change of character
extern int32_t PlayerRank;
extern int32_t SaveSlot, SaveNameHadName;
extern int32_t NameEntryCursor;
extern char NameEntryLetters[MENU_LETTERS];

// The shell's services the menus call up into.
struct MenuShellHooks {
    void (*startDemo)(int n);                   // an attract demo by number
    int (*setGamma)(float gamma, float brightness);
    // the load of a challenge: its course, route, racers' models (each player
    // on its own character) and the vehicle of each grid slot
    void (*requestChallengeLoad)(const ChallengeRecord *record, const int32_t vehicles[8]);
};
extern MenuShellHooks MenuHooks;

// Select positions 0-5 show characters 4, 5, 1, 0, 2, 3.
extern const int32_t MenuCharacterOrder[6];
// The select position of a character (0 for one outside 0..5).
int CharacterSelectPosition(int character);
// The character highlighted after the end sequence of a character.
int CharacterAfterEndSequence(int character);

void MenusClearState(void);
void MenuParseData(int row);
void MenuSetOptionStates(int row);
void MenuSetUpRow(int row);
void InitiateMenu(int menu);
void InitiateMenuResetName(int menu);
// Pops one level: 1, or 0 (logged) when no menu lies under the top.
int MenuBack(void);
void MenuBackTo(int menu);
void MenuCancel(void);
void MenuRequestClose(void);
void MenuApplyBindings(const MenuScript *script, int player);
void MenuBindingAction(uint32_t action);
// The per-frame input step while a menu is open (the frame time is not used).
void MenuUpdate(int frameTime);
void MenuActivateOption(void);
void InitiateSingleMultiOptionsMenu(void);
void InitiatePauseMenu(void);
void InitiatePostLoadMenu(void);
void InitiateRetryMenu(void);
void InitiateNextChallengeMenu(void);
// Menu number of row 0, or -1 when the stack is empty.
int MenuOnTop(void);
// 1 while the open menu is the pause menu of a race.
int PauseMenuShown(void);
// GridOrder back to 0..7.
void MenuResetGridOrder(void);
// The gamma of a menu gamma value, and applying MenuGammaValue.
float MenuGamma(int value);
void MenuApplyGamma(void);
// The challenges the browser may show: by player 1's character, 16 with several players.
int CountShownChallenges(void);

#endif
