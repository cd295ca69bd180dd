// menutable.h -- the menu language and the 58 menu scripts. A script is a
// run of 32-bit words: opcodes 0xFFnn0000 with their operands, item actions
// 0xFF0000nn inside MENUACTION, and binding pairs (condition, binding action)
// inside MENUBINDINGS. Opcodes, conditions, binding actions and item actions
// are separate sets: some words mean one thing as an opcode and another as a
// binding action, so every reader walks a script with MenuWalkNext, which
// knows each opcode's operands and never looks for a token inside them.
#ifndef MENUTABLE_H
#define MENUTABLE_H

#include <stdint.h>

enum MenuOpcode : uint32_t {
    MENUTITLE = 0xFF000000u,        // text, mark
    MENUXPOS = 0xFF010000u,         // x
    MENUYPOS = 0xFF020000u,         // y
    MENUITEMS = 0xFF030000u,        // item count
    MENUITEM = 0xFF040000u,
    MENUCOLOUREND = 0xFF050000u,
    MENUACTION = 0xFF060000u,       // item action, argument
    MENUITEMEND = 0xFF070000u,
    MENUEND = 0xFF080000u,
    MENUBACKDROP = 0xFF090000u,     // three colours
    MENUITEMCOLOUR = 0xFF0A0000u,   // colour, MENUCOLOUREND
    MENUTEXT = 0xFF0B0000u,         // text, mark
    MENULEFTMARK = 0xFF0C0000u,
    MENUCENTREMARK = 0xFF0D0000u,
    MENUTITLECOLOUR = 0xFF0E0000u,  // colour
    MENULEGEND = 0xFF0F0000u,       // legend kind
    MENUBINDINGS = 0xFF100000u,     // (condition, binding action) pairs up to MENUBINDINGSEND
    MENUBINDINGSEND = 0xFF110000u,
    MENUEXTRATEXT = 0xFF300000u,    // text, mark
    MENUFADECOLOUR = 0xFF4D0000u,   // colour
    MENUDEMOWINDOW = 0xFF540000u,   // ignored value, x, y, width, height
    MENUCHOICES = 0xFF550000u,      // count, then (text, value) pairs up to MENUCHOICESEND
    MENUCHOICESEND = 0xFF560000u,
    MENUINITIAL = 0xFF5D0000u,      // item
};

enum MenuCondition : uint32_t {
    MENUIFUP = 0xFF120000u,
    MENUIFDOWN = 0xFF130000u,
    MENUIFLEFT = 0xFF140000u,
    MENUIFRIGHT = 0xFF150000u,
    MENUIFPAUSE = 0xFF160000u,
    MENUIFCONFIRM = 0xFF180000u,
    MENUIFBACK = 0xFF190000u,
    MENUWHILELEFT = 0xFF2C0000u,
    MENUWHILERIGHT = 0xFF2D0000u,
};

enum MenuBindingAction : uint32_t {
    MENUMOVEUP = 0xFF1C0000u,
    MENUMOVEDOWN = 0xFF1D0000u,
    MENUSELECT = 0xFF200000u,
    MENURESUMEGAME = 0xFF210000u,
    MENUBACK = 0xFF220000u,
    MENUVOLUMEUP = 0xFF280000u,
    MENUVOLUMEDOWN = 0xFF290000u,
    MENUPREVCHALLENGE = 0xFF530000u,
    MENUNEXTCHALLENGE = 0xFF540000u,
    MENUCHOICELEFT = 0xFF570000u,
    MENUCHOICERIGHT = 0xFF580000u,
    MENUPLAYERREADY = 0xFF5F0000u,
    MENUPLAYERCANCEL = 0xFF600000u,
    MENUPLAYERSLEFT = 0xFF610000u,
    MENUPLAYERSRIGHT = 0xFF620000u,
    MENUGAMMAUP = 0xFF630000u,
    MENUGAMMADOWN = 0xFF640000u,
};

enum MenuItemAction : uint32_t {
    MENUAUDIOOPTIONS = 0xFF000004u,
    MENUGOTO = 0xFF000005u,
    MENURESUME = 0xFF000006u,
    MENULEAVERACE = 0xFF000008u,
    MENULOADFILE = 0xFF000009u,
    MENUSAVEGAME = 0xFF00000Au,
    MENURETURNTOTITLE = 0xFF000016u,
    MENUQUIT = 0xFF000022u,
    MENUSTARTMULTIPLAYER = 0xFF000029u,
    MENUSETSTEREO = 0xFF00002Bu,
    MENUSTEREOOPTIONS = 0xFF00002Cu,
    MENUINITIATECHALLENGE = 0xFF00002Eu,
    MENUNEWGAME = 0xFF00002Fu,
    MENUSELECTCHARACTER = 0xFF000030u,
    MENULOADSLOT = 0xFF000032u,
    MENUSAVESLOT = 0xFF000034u,
    MENUSAVEERROR = 0xFF000036u,
    MENUNOACTION = 0xFF000037u,      // a word no handler takes
    MENUCHANGECHARACTER = 0xFF000039u,
    MENUSETOPTION0 = 0xFF00003Au,
    MENUSETOPTION1 = 0xFF00003Bu,
    MENUSETOPTION2 = 0xFF00003Cu,
    MENUSETOPTION3 = 0xFF00003Du,
    MENUAFTERSAVE = 0xFF00003Fu,
};

// Menu numbers the code opens by number.
enum {
    MENU_COUNT = 58,
    MENU_PAUSE = 1, MENU_RETRY = 4, MENU_AUDIO = 5, MENU_MAIN = 8, MENU_CHARACTER = 9, MENU_CHALLENGE = 10,
    MENU_OPTIONS = 11, MENU_VEHICLE = 12, MENU_PLAYER_COUNT = 14, MENU_MULTI_CHARACTER = 15, MENU_LOAD_SLOT = 17,
    MENU_SAVE_ERROR = 18, MENU_SAVE_SLOT = 19, MENU_NAME_ENTRY = 22, MENU_NEXT_CHALLENGE = 24, MENU_TITLE = 43,
    MENU_SAVE_SCREEN = 44, MENU_EXTRAS = 46, MENU_POST_LOAD = 54, MENU_SAVE_DEVICE = 56,
};

// A script and its length in words. The words are writable: the frame
// rewrites the item text of the character and vehicle choices.
struct MenuScript {
    uint32_t *words;
    int32_t count;
};

extern MenuScript MenuTable[MENU_COUNT];

// One step of a walk: the token, where it stands and its operands. For
// MENUBINDINGS and MENUCHOICES the operands run to (not including) the
// closing word; MENUCHOICES' first operand is its count.
struct MenuToken {
    uint32_t word;
    int32_t at;                  // index of the token in the script
    uint32_t *operands;
    int32_t operandCount;
};

// Steps the walk at *at (0 to begin): 1 with the next token and *at past it
// with its operands; 0 at MENUEND; -1 when the word is no opcode or the
// token runs past the script's end (a damaged script).
int MenuWalkNext(const MenuScript *script, int32_t *at, MenuToken *token);

// Walks the whole script and checks its shape: known opcodes only, items
// closed, item tokens only inside items, marks where marks belong, binding
// pairs of a condition and a binding action, MENUITEMS 0..12, and MENUEND
// inside the length. 1, or 0 with the fault in why.
int MenuScriptCheck(const MenuScript *script, char *why, int whyBytes);

// The n-th MENUACTION of the script (counted from 0): its two operands, or
// null when there are fewer.
uint32_t *MenuFindAction(const MenuScript *script, int n);
// The first MENUTEXT operand of the script, the first MENUCHOICES token, or null.
uint32_t *MenuFindItemText(const MenuScript *script);
int MenuFindChoices(const MenuScript *script, MenuToken *choices);

// Menu number of a script of the table, or -1.
int MenuNumberOf(const uint32_t *words);

#endif
