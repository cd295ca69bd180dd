// menutable.cpp -- the 58 menu scripts and the one walker every reader of a
// script uses. Texts are numbers of the language tables; colours are words
// 0xAABBGGRR. Menus no path opens keep their number with blank items that go
// back one level.
#include "menutable.h"

#include <stdio.h>

// Builds each menu as a flat array of 32-bit words out of nested macros and gathers the arrays in
// MenuTable, where a menu's place is its number. MenuWalkNext steps through such an array one
// token at a time, and the checker and the MenuFind functions are loops over it, so token lengths
// are worked out in one place. The walk keeps no state beyond the caller's index. Tokens point
// straight into the writable arrays, so a word changed through them stays changed for later
// readers. MenuNumberOf goes the other way, from an array's address back to its number.
#define W(x) ((uint32_t)(x))
// The four colours come last so that a named set such as PLAIN can fill b0, b1, b2 and tc
// together. The macro always writes a MENUTITLE, so a page without that token has to spell out its
// head by hand, as menu 10 does.
#define HEAD(title, legend, x, y, b0, b1, b2, tc)                                                             \
    MENUTITLE, W(title), MENULEFTMARK, MENUBACKDROP, W(b0), W(b1), W(b2), MENUTITLECOLOUR, W(tc), MENULEGEND, \
        W(legend), MENUXPOS, W(x), MENUYPOS, W(y)
// Items count from 0, so INITIAL(1) starts on the second one. The two-item questions that use it
// have MENUGOTO -2 there, so an immediate confirm goes back instead of acting.
#define INITIAL(n) MENUINITIAL, W(n)
// The number is written by hand, and MenuScriptCheck compares it only with the range 0..12. Change
// it whenever an item is added or removed.
#define ITEMS(n) MENUITEMS, W(n)
// The mark is the second operand of MENUTEXT, not a token of its own; left out, the walker would
// swallow the next word in its place.
#define TEXT(t) MENUTEXT, W(t), MENULEFTMARK
#define EXTRA(t) MENUEXTRATEXT, W(t), MENULEFTMARK
#define COLOUR(c) MENUITEMCOLOUR, W(c), MENUCOLOUREND
// W lets an argument be negative: -2 becomes 0xFFFFFFFE, where a bare -2 would be a narrowing
// error in a braced list of uint32_t. Cast to int32_t it reads as -2 again.
#define ACTION(a, arg) MENUACTION, a, W(arg)
#define ITEM(t, c, a, arg) MENUITEM, COLOUR(c), TEXT(t), ACTION(a, arg), MENUITEMEND
#define ITEM2(t1, t2, c, a, arg) MENUITEM, COLOUR(c), TEXT(t1), TEXT(t2), ACTION(a, arg), MENUITEMEND
// Has no MENUTEXT, so MenuFindItemText passes over such an item.
#define BARE_ITEM(a, arg) MENUITEM, ACTION(a, arg), MENUITEMEND
// MENUEND is what stops a walk with 0; a script without it runs to its length and is reported as
// damaged.
#define TAIL(fade, binds) MENUFADECOLOUR, W(fade), MENUBINDINGS, binds, MENUBINDINGSEND, MENUEND

// The binding sets, pairs of condition and binding action.
#define B_MOVE MENUIFUP, MENUMOVEUP, MENUIFDOWN, MENUMOVEDOWN
// Adds the pause pair to the moves and confirm; menu 1 is its one user.
#define B1 B_MOVE, MENUIFCONFIRM, MENUSELECT, MENUIFPAUSE, MENURESUMEGAME
// Has no MENUIFBACK pair, so for a menu with this set the way back has to be one of its items.
#define B2 B_MOVE, MENUIFCONFIRM, MENUSELECT
// Left and right use the MENUWHILE conditions here and in B9, while the choice and challenge sets
// use the MENUIF ones.
#define B3 B_MOVE, MENUWHILELEFT, MENUVOLUMEDOWN, MENUWHILERIGHT, MENUVOLUMEUP, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK
#define B4 B_MOVE, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK
#define B5 MENUIFLEFT, MENUCHOICELEFT, MENUIFRIGHT, MENUCHOICERIGHT, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK
#define B6 MENUIFLEFT, MENUPREVCHALLENGE, MENUIFRIGHT, MENUNEXTCHALLENGE, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK
#define B7 MENUIFLEFT, MENUPLAYERSLEFT, MENUIFRIGHT, MENUPLAYERSRIGHT, MENUIFCONFIRM, MENUPLAYERREADY, MENUIFBACK, MENUPLAYERCANCEL
#define B8 MENUIFBACK, MENUBACK
#define B9 B_MOVE, MENUWHILELEFT, MENUGAMMADOWN, MENUWHILERIGHT, MENUGAMMAUP, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK

// The colours most menus share.
#define PLAIN 0x7F70D0C0, 0xFF50A090, 0xFFA0FFE8, 0xFF90F0D0
#define GREEN 0x7F04A004, 0xFF338C52, 0xFF018403, 0xFF338C52
#define AUDIO 0x7FC08000, 0xFF806000, 0xFFF0A020, 0xFFE0A040
#define QUESTION 0x7FE08040, 0xFFE06020, 0xFFFFC080, 0xFFFFC060
#define SLOTS 0xFFFF4040, 0xFF808080, 0xFFFF4040, 0xFFF08080
// Variadic because a colour set is one argument when written but four once expanded. HEADP expands
// it first, and the rescan then hands HEAD its eight separate arguments; HEAD(..., PLAIN) written
// directly would be short of arguments.
#define HEADP(title, legend, ...) HEAD(title, legend, 118, 130, __VA_ARGS__)

// The six characters as choices: their name texts and select positions.
#define CHARACTER_CHOICES MENUCHOICES, 6u, 429u, 0u, 430u, 1u, 431u, 2u, 432u, 3u, 433u, 4u, 434u, 5u, MENUCHOICESEND

static uint32_t menu1[] = {HEADP(6, 5, 0x7FF08090, 0xFFE06070, 0xFFFFC0D0, 0xFFFF70B0), ITEMS(5),
                           ITEM(15, 0xFFC08000, MENURESUME, -2), ITEM(223, 0xFF8000C0, MENUGOTO, 11),
                           ITEM(246, 0xFFC00080, MENUGOTO, 55), ITEM(12, 0xFFC00080, MENUGOTO, 13),
                           ITEM(506, 0xFF80C000, MENUGOTO, 45), TAIL(0x20000000, B1)};
static uint32_t menu4[] = {HEADP(131, 1, 0x7F70D0C0, 0xFF509088, 0xFFA0FFE8, 0xFF90F0D0), ITEMS(2), ITEM(132, 0xFFC08000, MENUINITIATECHALLENGE, -1),
                           ITEM(133, 0xFF0080C0, MENUGOTO, 24), TAIL(0x80000000, B2)};
static uint32_t menu5[] = {HEADP(9, 2, AUDIO), ITEMS(3), ITEM2(207, 209, 0x00C08000, MENUGOTO, -2),
                           ITEM2(210, 211, 0x000080C0, MENUGOTO, -2), ITEM(212, 0x000080C0, MENUSTEREOOPTIONS, 6),
                           TAIL(0x80000000, B3)};
// The argument is the value to set, not the item number: item 0 passes 1 and item 1 passes 0.
static uint32_t menu6[] = {HEADP(212, 2, 0x7F70B0C0, 0xFF5090A0, 0xFFA0E0F0, 0xFF80C0FF), ITEMS(2),
                           ITEM(213, 0xFFC08000, MENUSETSTEREO, 1), ITEM(214, 0xFF0080C0, MENUSETSTEREO, 0),
                           TAIL(0x80000000, B4)};
static uint32_t menu7[] = {HEADP(224, 2, GREEN), ITEMS(3), ITEM(215, 0xFF338C52, MENUNEWGAME, 9),
                           ITEM(216, 0xFF338C52, MENUGOTO, 16), ITEM(506, 0xFF80C000, MENUGOTO, 45),
                           TAIL(0x20000000, B4)};
static uint32_t menu8[] = {HEADP(224, 1, 0x7F40FFFF, 0xFF008000, 0xFF60FFC0, 0xFF60DFDF), ITEMS(4),
                           ITEM(217, 0xFFC08000, MENUGOTO, 7), ITEM(222, 0xFF0080C0, MENUGOTO, 14),
                           ITEM(223, 0xFF0080C0, MENUGOTO, 11), ITEM(506, 0xFF80C000, MENUGOTO, 45),
                           TAIL(0x20000000, B2)};
// the ten empty extra lines are filled while the menu shows
static uint32_t menu9[] = {HEAD(225, 2, 118, 184, 0xFF0A99AE, 0xFF0A4CAE, 0xFF0A67AE, 0xFFC0FFFF), ITEMS(1),
                           MENUITEM, EXTRA(65535), EXTRA(65535), EXTRA(65535), EXTRA(65535), EXTRA(65535),
                           EXTRA(65535), EXTRA(65535), EXTRA(65535), EXTRA(65535), EXTRA(65535), COLOUR(0xFF0A4CAE),
                           TEXT(429), ACTION(MENUSELECTCHARACTER, 10), CHARACTER_CHOICES, MENUITEMEND,
                           TAIL(0x00000000, B5)};
// the challenge page: no title, its item drawn by the challenge panels
static uint32_t menu10[] = {MENUBACKDROP, 0x7F80FFD0, 0xFF208040, 0xFF80F0FF, MENUTITLECOLOUR, 0xFF70FFB0,
                            MENULEGEND, 2, MENUXPOS, 118, MENUYPOS, 108, ITEMS(1),
                            BARE_ITEM(MENUINITIATECHALLENGE, 12), TAIL(0x20000000, B6)};
static uint32_t menu11[] = {HEADP(223, 2, 0x7FF08090, 0xFFC06070, 0xFFFFC0D8, 0xFFFF70B0), ITEMS(3),
                            ITEM(9, 0xFF80C000, MENUAUDIOOPTIONS, 5), ITEM(562, 0xFF80C000, MENUGOTO, 57),
                            ITEM(508, 0xFF80C000, MENUGOTO, 46), TAIL(0x20000000, B4)};
// the vehicle choice (reached only from a test harness): the fifteen vehicle
// bytes as choices; the frame writes the chosen one into the text and action
static uint32_t menu12[] = {HEADP(247, 2, PLAIN), ITEMS(1), MENUITEM, COLOUR(0xFF0080C0), TEXT(247),
                            ACTION(MENUINITIATECHALLENGE, 0), MENUCHOICES, 15u, 247u, 0u, 247u, 1u, 247u, 2u, 247u,
                            3u, 247u, 4u, 247u, 5u, 247u, 6u, 247u, 7u, 247u, 8u, 247u, 9u, 247u, 10u, 247u, 11u,
                            247u, 12u, 247u, 13u, 247u, 14u, MENUCHOICESEND, MENUITEMEND, TAIL(0x80000000, B5)};
static uint32_t menu13[] = {HEADP(245, 1, 0x7F70D0C0, 0xFF50A090, 0xFFA0FFE8, 0xFF90F0D0), INITIAL(1), ITEMS(2),
                            ITEM(132, 0xFFC08000, MENULEAVERACE, 24), ITEM(133, 0xFF0080C0, MENUGOTO, -2),
                            TAIL(0x80000000, B2)};
static uint32_t menu14[] = {HEADP(221, 2, PLAIN), ITEMS(3), ITEM(218, 0xFF0080C0, MENUSTARTMULTIPLAYER, 15),
                            ITEM(219, 0xFF0080C0, MENUSTARTMULTIPLAYER, 15),
                            ITEM(220, 0xFF0080C0, MENUSTARTMULTIPLAYER, 15), TAIL(0x80000000, B4)};
// The item has choices but no MENUTEXT, so MenuFindItemText gives null for this menu, while for
// menu 9, with the same choices, it gives the text 429.
static uint32_t menu15[] = {HEADP(226, 2, 0x7F00FF00, 0xFF00C000, 0xFF80FF80, 0xFF808080), ITEMS(1), MENUITEM,
                            ACTION(MENUSELECTCHARACTER, 10), CHARACTER_CHOICES, MENUITEMEND, TAIL(0x00000000, B7)};
static uint32_t menu16[] = {HEADP(138, 2, PLAIN), ITEMS(2), ITEM(132, 0xFF0080C0, MENULOADFILE, 17),
                            ITEM(133, 0xFF0080C0, MENUGOTO, -2), TAIL(0x80000000, B4)};
// The six items share one action and one argument, so nothing in the action operands tells the
// slots apart; only the item's position and its text do.
#define SLOT_ITEMS(action, arg)                                                                               \
    ITEM(532, 0xFF0080C0, action, arg), ITEM(533, 0xFF0080C0, action, arg), ITEM(534, 0xFF0080C0, action, arg), \
        ITEM(535, 0xFF0080C0, action, arg), ITEM(536, 0xFF0080C0, action, arg), ITEM(537, 0xFF0080C0, action, arg)
static uint32_t menu17[] = {HEADP(139, 2, SLOTS), ITEMS(6), SLOT_ITEMS(MENULOADSLOT, 9), TAIL(0x80000000, B4)};
static uint32_t menu18[] = {HEADP(563, 7, 0xFF808080, 0xFF808080, 0xFFFF4040, 0xFF90F0D0), ITEMS(1),
                            BARE_ITEM(MENUSAVEERROR, -2), TAIL(0xF0000000, B2)};
static uint32_t menu19[] = {HEADP(539, 2, SLOTS), ITEMS(6), SLOT_ITEMS(MENUSAVESLOT, 22), TAIL(0x80000000, B4)};
static uint32_t menu20[] = {HEADP(136, 2, PLAIN), ITEMS(2), ITEM(132, 0xFF0080C0, MENUGOTO, 19),
                            ITEM(133, 0xFF0080C0, MENUGOTO, -2), TAIL(0x80000000, B4)};
static uint32_t menu21[] = {HEADP(142, 2, 0x7F70C0D0, 0xFF50A090, 0xFFA0FFE8, 0xFF90D0F0), INITIAL(1), ITEMS(2),
                            ITEM(132, 0xFF0080C0, MENUSAVEGAME, 26), ITEM(133, 0xFF0080C0, MENUGOTO, -2),
                            TAIL(0x80000000, B4)};
// The order of the two items matters to MenuFindAction: 0 gives the save with 26, 1 gives the
// MENUGOTO with 21. The binding set holds only the back pair, so confirm is not bound to either.
static uint32_t menu22[] = {HEADP(538, 2, 0x7FFFD0C0, 0xFF808080, 0xFFFFFFFF, 0xFF90F0D0), ITEMS(2),
                            BARE_ITEM(MENUSAVEGAME, 26), BARE_ITEM(MENUGOTO, 21), TAIL(0x80000000, B8)};
static uint32_t menu24[] = {HEADP(223, 1, PLAIN), ITEMS(5), ITEM(227, 0xFF0080C0, MENUGOTO, 10),
                            ITEM(474, 0xFFC08000, MENUGOTO, 20), ITEM(223, 0xFF0080C0, MENUGOTO, 11),
                            ITEM(413, 0xFF0080C0, MENUCHANGECHARACTER, 9), ITEM(265, 0xFF0080C0, MENUGOTO, 25),
                            TAIL(0x80000000, B2)};
static uint32_t menu25[] = {HEADP(266, 1, PLAIN), ITEMS(2), ITEM(133, 0xFF0080C0, MENUGOTO, -2),
                            ITEM(132, 0xFFC08000, MENURETURNTOTITLE, 43), TAIL(0x80000000, B2)};
static uint32_t menu26[] = {HEADP(169, 7, 0x7FFFFFFF, 0xFF808080, 0xFFFFFFFF, 0xFF90F0D0), ITEMS(1),
                            ITEM(169, 0xFF00C020, MENUAFTERSAVE, 24), TAIL(0xC0000000, B2)};
static uint32_t menu37[] = {HEADP(164, 1, QUESTION), INITIAL(1), ITEMS(2),
                            MENUITEM, EXTRA(175), EXTRA(176), EXTRA(177), COLOUR(0xFFC08000), TEXT(132),
                            ACTION(MENUNOACTION, 38), MENUITEMEND,
                            ITEM(133, 0xFF0080C0, MENUGOTO, -2), TAIL(0x0F000000, B2)};
// the title page over the attract demo: no title text, one centred item
static uint32_t menu43[] = {MENUTITLE, W(-1), MENUCENTREMARK, MENUDEMOWINDOW, 0, 160, 40, 320, 256,
                            MENUBACKDROP, 0, 0, 0, MENUTITLECOLOUR, 0xFFFFFFFF, MENULEGEND, W(-1),
                            MENUXPOS, 320, MENUYPOS, 440, ITEMS(1),
                            MENUITEM, MENUTEXT, 264, MENUCENTREMARK, ACTION(MENUGOTO, 8), MENUITEMEND,
                            TAIL(0x00000000, B2)};
static uint32_t menu45[] = {HEADP(506, 1, QUESTION), INITIAL(1), ITEMS(2), ITEM(132, 0xFFC08000, MENUQUIT, 0),
                            ITEM(133, 0xFF0080C0, MENUGOTO, -2), TAIL(0x0F000000, B2)};
static uint32_t menu46[] = {HEADP(508, 2, GREEN), ITEMS(5), ITEM(509, 0xFF338C52, MENUGOTO, 47),
                            ITEM(512, 0xFF338C52, MENUGOTO, 48), ITEM(515, 0xFF338C52, MENUGOTO, 50),
                            ITEM(518, 0xFF338C52, MENUGOTO, 51), ITEM(521, 0xFF338C52, MENUGOTO, 53),
                            TAIL(0x0F000000, B4)};
// The item number is the opposite of the value it passes: item 0 sets 1 and item 1 sets 0. The
// braces belong to the macro, so each use is a whole initializer.
#define SWITCH_MENU(title, on, off, action)                                                                  \
    {HEADP(title, 2, GREEN), ITEMS(2), ITEM(on, 0xFF338C52, action, 1), ITEM(off, 0xFF338C52, action, 0), \
     TAIL(0x0F000000, B4)}
static uint32_t menu47[] = SWITCH_MENU(509, 510, 511, MENUSETOPTION0);
static uint32_t menu48[] = SWITCH_MENU(512, 513, 514, MENUSETOPTION1);
static uint32_t menu50[] = SWITCH_MENU(515, 516, 517, MENUSETOPTION2);
static uint32_t menu51[] = SWITCH_MENU(518, 519, 520, MENUSETOPTION3);
static uint32_t menu53[] = {HEADP(521, 2, GREEN), ITEMS(1), MENUITEM, EXTRA(526), EXTRA(527), EXTRA(528),
                            COLOUR(0xFF338C52), ACTION(MENUGOTO, -2), MENUITEMEND, TAIL(0x0F000000, B4)};
// Asks with the same title text as menu 20, but its second item goes on to menu 9 instead of back,
// and it has no back binding.
static uint32_t menu54[] = {HEADP(136, 1, 0x7F40D0C0, 0xFF50A090, 0xFFA0FFE8, 0xFF90F0D0), ITEMS(2),
                            ITEM(132, 0xFF0080C0, MENUGOTO, 19), ITEM(133, 0xFF0080C0, MENUGOTO, 9),
                            TAIL(0xFF000000, B2)};
static uint32_t menu55[] = {HEADP(131, 1, GREEN), INITIAL(1), ITEMS(2),
                            ITEM(132, 0xFFC08000, MENUINITIATECHALLENGE, -1), ITEM(133, 0xFF0080C0, MENUGOTO, -2),
                            TAIL(0x20000000, B2)};
static uint32_t menu57[] = {HEADP(562, 2, AUDIO), ITEMS(1), ITEM2(561, 209, 0x00C08000, MENUGOTO, -2),
                            TAIL(0x80000000, B9)};

// Menus no path opens: a title, blank items going back one level.
#define BLANK BARE_ITEM(MENUGOTO, -2)
// The digit is the number of items in the list, each built from the smaller ones: BLANK8 is 5 + 2
// + 1.
#define BLANK2 BLANK, BLANK
#define BLANK5 BLANK2, BLANK2, BLANK
#define BLANK8 BLANK5, BLANK2, BLANK
#define BLANK9 BLANK8, BLANK
// n has to match the blanks passed with it, as in UNUSED(439, 9, BLANK9).
#define UNUSED(title, n, blanks) {HEADP(title, 2, PLAIN), ITEMS(n), blanks, TAIL(0x80000000, B4)}
static uint32_t menu0[] = UNUSED(-1, 5, BLANK5);
static uint32_t menu2[] = UNUSED(11, 5, BLANK5);
static uint32_t menu3[] = UNUSED(489, 2, BLANK2);
static uint32_t menu23[] = UNUSED(164, 1, BLANK);
static uint32_t menu27[] = UNUSED(159, 2, BLANK2);
static uint32_t menu28[] = UNUSED(159, 2, BLANK2);
static uint32_t menu29[] = UNUSED(439, 9, BLANK9);
static uint32_t menu30[] = UNUSED(439, 9, BLANK9);
static uint32_t menu31[] = UNUSED(159, 5, BLANK5);
static uint32_t menu32[] = UNUSED(159, 5, BLANK5);
static uint32_t menu33[] = UNUSED(159, 5, BLANK5);
static uint32_t menu34[] = UNUSED(159, 5, BLANK5);
static uint32_t menu35[] = UNUSED(159, 5, BLANK5);
static uint32_t menu36[] = UNUSED(159, 8, BLANK8);
static uint32_t menu38[] = UNUSED(164, 1, BLANK);
static uint32_t menu39[] = UNUSED(481, 1, BLANK);
static uint32_t menu40[] = UNUSED(164, 2, BLANK2);
static uint32_t menu41[] = UNUSED(164, 2, BLANK2);
static uint32_t menu42[] = UNUSED(481, 1, BLANK);
static uint32_t menu44[] = UNUSED(501, 1, BLANK);
static uint32_t menu49[] = UNUSED(418, 5, BLANK5);
static uint32_t menu52[] = UNUSED(523, 2, BLANK2);
static uint32_t menu56[] = UNUSED(448, 1, BLANK);

// The length comes from sizeof, so it follows any edit of a script. This works only on the array
// itself; given a pointer, it would yield a wrong count.
#define S(a) {a, (int32_t)(sizeof(a) / sizeof(a[0]))}
// The place in this list is the menu number used by MENUGOTO arguments and the MENU_ constants, so
// an entry put in the middle would renumber all after it. With fewer than MENU_COUNT entries the
// rest would have null words, which the walker refuses with -1.
MenuScript MenuTable[MENU_COUNT] = {
    S(menu0),  S(menu1),  S(menu2),  S(menu3),  S(menu4),  S(menu5),  S(menu6),  S(menu7),  S(menu8),  S(menu9),
    S(menu10), S(menu11), S(menu12), S(menu13), S(menu14), S(menu15), S(menu16), S(menu17), S(menu18), S(menu19),
    S(menu20), S(menu21), S(menu22), S(menu23), S(menu24), S(menu25), S(menu26), S(menu27), S(menu28), S(menu29),
    S(menu30), S(menu31), S(menu32), S(menu33), S(menu34), S(menu35), S(menu36), S(menu37), S(menu38), S(menu39),
    S(menu40), S(menu41), S(menu42), S(menu43), S(menu44), S(menu45), S(menu46), S(menu47), S(menu48), S(menu49),
    S(menu50), S(menu51), S(menu52), S(menu53), S(menu54), S(menu55), S(menu56), S(menu57),
};

// ---------------------------------------------------------------- the walker

// Fixed operand counts by opcode number (the byte nn of 0xFFnn0000); -1 not
// an opcode, -2 a list closed by its own end word.
static int OperandCount(uint32_t word)
{
    // An opcode added to the language needs its case here, or each script that uses it stops with
    // -1 at that word.
    switch (word) {
    // The second word of the title, texts and item colour is the mark or MENUCOLOUREND, counted as
    // an operand so that the walk lands on the next opcode.
    case MENUTITLE: case MENUITEMCOLOUR: case MENUTEXT: case MENUEXTRATEXT: case MENUACTION: return 2;
    case MENUXPOS: case MENUYPOS: case MENUITEMS: case MENUTITLECOLOUR: case MENULEGEND: case MENUFADECOLOUR:
    case MENUINITIAL: return 1;
    case MENUBACKDROP: return 3;
    // The same word is MENUNEXTCHALLENGE in a binding pair. Menu 10 has it there, and it is not
    // taken for this opcode because the walker steps over a whole binding list at once.
    case MENUDEMOWINDOW: return 5;
    case MENUITEM: case MENUITEMEND: case MENUEND: return 0;
    case MENUBINDINGS: case MENUCHOICES: return -2;
    // Marks, MENUCOLOUREND and the two list end words also land here: they are valid only inside
    // another token, so meeting one at the start of a token means the walk is out of step.
    default: return -1;
    }
}

// On -1 *at stays where it was, so the caller still has the place of the fault, but the token may
// be partly filled and must not be used. On 0 the token is MENUEND itself and *at is already past
// it.
int MenuWalkNext(const MenuScript *script, int32_t *at, MenuToken *token)
{
    // The range test also catches a script that ends without MENUEND: the step after its last
    // token starts at count and returns -1.
    if (!script || !script->words || *at < 0 || *at >= script->count)
        return -1;
    int32_t count = script->count, i = *at;
    uint32_t word = script->words[i];
    int operands = OperandCount(word);
    if (operands == -1)
        return -1;
    token->word = word;
    token->at = i;
    // Points into the script, not at a copy. For a token without operands in the last place this
    // is one past the end, so operandCount has to be respected.
    token->operands = &script->words[i + 1];
    if (operands >= 0) {
        // count - i - 1 is the number of words left after the opcode. A MENUTEXT at index 8 of 10
        // words has 1 left and needs 2, so it is refused; at index 7 it just fits.
        if (operands > count - i - 1)
            return -1;
        token->operandCount = operands;
        *at = i + 1 + operands;
        return word == MENUEND ? 0 : 1;
    }
    // a list of pairs, read a pair at a time up to its end word
    uint32_t end = word == MENUBINDINGS ? MENUBINDINGSEND : MENUCHOICESEND;
    int32_t j = i + 1;
    // The count stands before the pairs. Without this skip the pairs would be read one word out of
    // step and the end word could be missed.
    if (word == MENUCHOICES) {
        if (j >= count)
            return -1;
        j++;   // the count
    }
    // The end word is looked for only where a pair would begin, so a pair's second word may hold
    // any value, even the end word's.
    while (j < count && script->words[j] != end) {
        // Half a pair at the end of the script: stepping on by 2 would pass the end.
        if (j + 1 >= count)
            return -1;
        j += 2;
    }
    // The words ran out before the end word was met.
    if (j >= count)
        return -1;
    // Leaves out the opcode and the end word. With six choices at i = 0, the end word is at j = 14
    // and the count is 13: the choice count and 12 pair words. *at then becomes 15.
    token->operandCount = j - i - 1;
    *at = j + 1;
    return 1;
}

static int IsMark(uint32_t word) { return word == MENULEFTMARK || word == MENUCENTREMARK; }

// Used only by the checker, so a new condition must be added here as well as to the enum, or
// MenuScriptCheck rejects the scripts that bind it. The same holds for IsBindingAction.
static int IsCondition(uint32_t word)
{
    switch (word) {
    case MENUIFUP: case MENUIFDOWN: case MENUIFLEFT: case MENUIFRIGHT: case MENUIFPAUSE: case MENUIFCONFIRM:
    case MENUIFBACK: case MENUWHILELEFT: case MENUWHILERIGHT: return 1;
    default: return 0;
    }
}

static int IsBindingAction(uint32_t word)
{
    switch (word) {
    case MENUMOVEUP: case MENUMOVEDOWN: case MENUSELECT: case MENURESUMEGAME: case MENUBACK: case MENUVOLUMEUP:
    case MENUVOLUMEDOWN: case MENUPREVCHALLENGE: case MENUNEXTCHALLENGE: case MENUCHOICELEFT: case MENUCHOICERIGHT:
    case MENUPLAYERREADY: case MENUPLAYERCANCEL: case MENUPLAYERSLEFT: case MENUPLAYERSRIGHT: case MENUGAMMAUP:
    case MENUGAMMADOWN: return 1;
    default: return 0;
    }
}

// MENUITEMEND belongs to the inside of an item and MENUITEM to the outside, which is how the
// checker refuses both an end without a start and an item within an item.
static int IsItemToken(uint32_t word)
{
    return word == MENUITEMCOLOUR || word == MENUTEXT || word == MENUEXTRATEXT || word == MENUACTION ||
           word == MENUCHOICES || word == MENUITEMEND;
}

// The result is always 0, the checker's failure value, so a caller can return it directly. A null
// or zero-sized buffer gets no message, and a long message is cut to fit with its terminator.
static int Fault(char *why, int whyBytes, const char *what, int at)
{
    if (why && whyBytes > 0)
        snprintf(why, (size_t)whyBytes, "%s at word %d", what, at);
    return 0;
}

// Stops at the first fault. It relies on the walker for lengths: once a step succeeds, the
// operands tested below are known to lie inside the script.
int MenuScriptCheck(const MenuScript *script, char *why, int whyBytes)
{
    MenuToken t;
    int32_t at = 0;
    int inItem = 0;
    for (;;) {
        // Kept because a successful step moves at past the token, while the message should name
        // the token's own place.
        int32_t start = at;
        int step = MenuWalkNext(script, &at, &t);
        if (step < 0)
            return Fault(why, whyBytes, "unknown or truncated token", start);
        // Words after MENUEND are not looked at.
        if (step == 0)
            return inItem ? Fault(why, whyBytes, "item left open", start) : 1;
        uint32_t *o = t.operands;
        // One comparison covers both faults: an item token while no item is open, and any other
        // token while one is.
        if (inItem != IsItemToken(t.word))
            return Fault(why, whyBytes, inItem ? "not an item token inside an item" : "item token outside an item",
                         start);
        switch (t.word) {
        case MENUITEM: inItem = 1; break;
        case MENUITEMEND: inItem = 0; break;
        case MENUTITLE: case MENUTEXT: case MENUEXTRATEXT:
            if (!IsMark(o[1]))
                return Fault(why, whyBytes, "text without its mark", start);
            break;
        case MENUITEMCOLOUR:
            if (o[1] != MENUCOLOUREND)
                return Fault(why, whyBytes, "item colour without its end", start);
            break;
        case MENUITEMS:
            // The 12 equals MENU_ITEMS_MAX in menus.h, the size of a row's enabled array; if one
            // changes, the other must follow.
            if ((int32_t)o[0] < 0 || (int32_t)o[0] > 12)
                return Fault(why, whyBytes, "item count outside 0..12", start);
            break;
        case MENUBINDINGS:
            // The walker collects bindings in pairs, so operandCount is even and o[k + 1] always
            // exists.
            for (int k = 0; k < t.operandCount; k += 2)
                if (!IsCondition(o[k]) || !IsBindingAction(o[k + 1]))
                    return Fault(why, whyBytes, "binding pair not a condition and an action", start + 1 + k);
            break;
        case MENUCHOICES:
            // One operand is the count itself, the rest are pairs: 13 operands give (13 - 1) / 2 =
            // 6. A count smaller than the pairs present is accepted; a larger one would send a
            // reader past the list.
            if ((int32_t)o[0] < 0 || (int32_t)o[0] > (t.operandCount - 1) / 2)
                return Fault(why, whyBytes, "choice count beyond its pairs", start);
            break;
        default: break;
        }
    }
}

// n counts actions, not items. The two agree for the menus above because each of their items holds
// exactly one MENUACTION, and a new item has to keep to that.
uint32_t *MenuFindAction(const MenuScript *script, int n)
{
    MenuToken t;
    int32_t at = 0;
    // A negative n never enters the loop and gives null. A damaged script ends it like MENUEND
    // does, so null does not tell the two apart.
    while (n >= 0 && MenuWalkNext(script, &at, &t) == 1)
        if (t.word == MENUACTION && n-- == 0)
            return t.operands;
    return nullptr;
}

// Titles and extra lines are different opcodes and are passed over: in menu 9 the ten
// MENUEXTRATEXT lines come first, yet the result is the text 429. Writing to the first operand
// changes the text in the table.
uint32_t *MenuFindItemText(const MenuScript *script)
{
    MenuToken t;
    int32_t at = 0;
    while (MenuWalkNext(script, &at, &t) == 1)
        if (t.word == MENUTEXT)
            return t.operands;
    return nullptr;
}

int MenuFindChoices(const MenuScript *script, MenuToken *choices)
{
    int32_t at = 0;
    // The caller's token is also the walking token, so after a return of 0 it holds whatever was
    // visited last, not a choice list.
    while (MenuWalkNext(script, &at, choices) == 1)
        if (choices->word == MENUCHOICES)
            return 1;
    return 0;
}

// Compares addresses, not contents: menus 27 and 28 have the same words but are told apart. The
// pointer must be to the first word of a script; null gives -1.
int MenuNumberOf(const uint32_t *words)
{
    for (int n = 0; n < MENU_COUNT; n++)
        if (words && MenuTable[n].words == words)
            return n;
    return -1;
}
