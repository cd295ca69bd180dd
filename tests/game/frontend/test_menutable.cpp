// The menu scripts as data: every script walks to its end inside its length
// and has the shape of the menu language; the facts of the catalogue (item
// counts, the menus that open on their second item, the binding sets, the
// menus the actions name, the title page and the character choice); and the
// walker refusing damaged scripts instead of reading past them.
#include <gtest/gtest.h>

#include "frontend/menutable.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the entries of MenuTable, and small word lists built by hand, through MenuWalkNext and
// holds what comes back against literal expectations. Tokens does the walking: it turns one script
// into a vector of tokens and reports how the walk ended, and the counting helpers and the tests
// read that vector instead of the raw words, so an operand is not mistaken for an opcode. The
// tests of the real table and those of the damaged scripts keep their state in locals and can run
// in any order.
std::vector<MenuToken> Tokens(const MenuScript *script, int *last)
{
    std::vector<MenuToken> tokens;
    MenuToken t;
    int32_t at = 0;
    int step;
    // The position is carried in at from call to call and must start at 0. A step of 1 means a
    // token was read and more follow, 0 means MENUEND was reached, and -1 means the script was
    // refused.
    while ((step = MenuWalkNext(script, &at, &t)) == 1)
        tokens.push_back(t);
    *last = step;
    // The loop stops before storing the token of the final step, so MENUEND is added here. After a
    // refusal t is left out, and the vector ends with the last token read whole.
    if (step == 0)
        tokens.push_back(t);
    return tokens;
}

// Counts the items actually present, independently of the number the script declares, which
// CountOperand reads.
int ItemsWritten(int menu)
{
    int last, items = 0;
    for (const MenuToken &t : Tokens(&MenuTable[menu], &last))
        items += t.word == MENUITEM;
    return items;
}

int CountOperand(int menu)
{
    int last;
    for (const MenuToken &t : Tokens(&MenuTable[menu], &last))
        if (t.word == MENUITEMS)
            return (int32_t)t.operands[0];
    // No menu in the catalogue has fewer than one item, so -1 for a script without MENUITEMS
    // cannot match an expected count.
    return -1;
}

TEST(MenuTable, EveryScriptWalksToItsEndInsideItsLength)
{
    for (int menu = 0; menu < MENU_COUNT; menu++) {
        const MenuScript *script = &MenuTable[menu];
        ASSERT_NE(script->words, nullptr) << menu;
        int last;
        std::vector<MenuToken> tokens = Tokens(script, &last);
        EXPECT_EQ(last, 0) << "menu " << menu;
        // back() on an empty vector is undefined, so the test has to stop here if the walk gave
        // nothing.
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back().word, (uint32_t)MENUEND) << menu;
        // A token's at is the index of its own word. Menu 45 has 52 words, so its MENUEND must sit
        // at 51; a smaller index would mean words left over after the end.
        EXPECT_EQ(tokens.back().at, script->count - 1) << "MENUEND is the last word of menu " << menu;
        char why[96] = "";
        EXPECT_EQ(MenuScriptCheck(script, why, sizeof(why)), 1) << "menu " << menu << ": " << why;
        // The lookup goes from the words pointer back to the table index, so two menus sharing one
        // word array would fail here.
        EXPECT_EQ(MenuNumberOf(script->words), menu);
    }
    // a good parser fixture: the quit question
    EXPECT_EQ(MenuTable[45].count, 52);
}

TEST(MenuTable, ItemCountsAreTheCatalogues)
{
    const std::map<int, int> counts = {
        {0, 5},  {1, 5},  {2, 5},  {3, 2},  {4, 2},  {5, 3},  {6, 2},  {7, 3},  {8, 4},  {9, 1},  {10, 1}, {11, 3},
        {12, 1}, {13, 2}, {14, 3}, {15, 1}, {16, 2}, {17, 6}, {18, 1}, {19, 6}, {20, 2}, {21, 2}, {22, 2}, {23, 1},
        {24, 5}, {25, 2}, {26, 1}, {27, 2}, {28, 2}, {29, 9}, {30, 9}, {31, 5}, {32, 5}, {33, 5}, {34, 5}, {35, 5},
        {36, 8}, {37, 2}, {38, 1}, {39, 1}, {40, 2}, {41, 2}, {42, 1}, {43, 1}, {44, 1}, {45, 2}, {46, 5}, {47, 2},
        {48, 2}, {49, 5}, {50, 2}, {51, 2}, {52, 2}, {53, 1}, {54, 2}, {55, 2}, {56, 1}, {57, 1},
    };
    // The map has one row for each menu from 0 to 57. A menu added to the table fails here until
    // it is given a row.
    ASSERT_EQ(counts.size(), (size_t)MENU_COUNT);
    for (const auto &[menu, count] : counts) {
        EXPECT_EQ(CountOperand(menu), count) << menu;
        // The declared and the written count are each compared with the catalogue, so a wrong
        // MENUITEMS operand and a missing item show up separately.
        EXPECT_EQ(ItemsWritten(menu), count) << menu;
    }
}

TEST(MenuTable, InitialItemsBindingSetsAndActionTargets)
{
    const std::set<int> secondItem = {13, 21, 37, 45, 55};
    // the binding set of each menu, by its condition and action words
    const std::vector<uint32_t> b1 = {MENUIFUP, MENUMOVEUP, MENUIFDOWN, MENUMOVEDOWN, MENUIFCONFIRM, MENUSELECT,
                                      MENUIFPAUSE, MENURESUMEGAME};
    // The first three pairs of b1, up, down and confirm, without the pause pair.
    const std::vector<uint32_t> b2(b1.begin(), b1.begin() + 6);
    std::vector<uint32_t> b4 = b2;
    b4.insert(b4.end(), {MENUIFBACK, MENUBACK});
    // Only the menus listed here have their bindings compared; a menu without a row passes the
    // lookup below unchecked.
    const std::map<int, std::vector<uint32_t>> sets = {
        {1, b1}, {4, b2}, {8, b2}, {13, b2}, {43, b2}, {45, b2}, {54, b2}, {55, b2}, {6, b4}, {46, b4}, {53, b4},
        {5, {MENUIFUP, MENUMOVEUP, MENUIFDOWN, MENUMOVEDOWN, MENUWHILELEFT, MENUVOLUMEDOWN, MENUWHILERIGHT, MENUVOLUMEUP,
             MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK}},
        {9, {MENUIFLEFT, MENUCHOICELEFT, MENUIFRIGHT, MENUCHOICERIGHT, MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK}},
        {10, {MENUIFLEFT, MENUPREVCHALLENGE, MENUIFRIGHT, MENUNEXTCHALLENGE, MENUIFCONFIRM, MENUSELECT, MENUIFBACK,
              MENUBACK}},
        {15, {MENUIFLEFT, MENUPLAYERSLEFT, MENUIFRIGHT, MENUPLAYERSRIGHT, MENUIFCONFIRM, MENUPLAYERREADY, MENUIFBACK,
              MENUPLAYERCANCEL}},
        {22, {MENUIFBACK, MENUBACK}},
        {57, {MENUIFUP, MENUMOVEUP, MENUIFDOWN, MENUMOVEDOWN, MENUWHILELEFT, MENUGAMMADOWN, MENUWHILERIGHT, MENUGAMMAUP,
              MENUIFCONFIRM, MENUSELECT, MENUIFBACK, MENUBACK}},
    };
    // actions whose argument is a menu (-2 one level back)
    const std::set<uint32_t> menuArguments = {MENUGOTO,     MENUAUDIOOPTIONS, MENUSTEREOOPTIONS, MENULEAVERACE,
                                              MENULOADFILE, MENUSAVEGAME,     MENURETURNTOTITLE, MENUSTARTMULTIPLAYER,
                                              MENUNEWGAME,  MENUSELECTCHARACTER, MENULOADSLOT,   MENUSAVESLOT,
                                              MENUSAVEERROR, MENUCHANGECHARACTER, MENUAFTERSAVE};
    for (int menu = 0; menu < MENU_COUNT; menu++) {
        // Items are numbered from 0, so a script without MENUINITIAL counts as opening on its
        // first item.
        int last, initial = 0;
        std::vector<uint32_t> bindings;
        for (const MenuToken &t : Tokens(&MenuTable[menu], &last)) {
            if (t.word == MENUINITIAL)
                initial = (int32_t)t.operands[0];
            // The operands are condition and action words in turn, without the closing
            // MENUBINDINGSEND: menu 22 gives just MENUIFBACK, MENUBACK.
            if (t.word == MENUBINDINGS)
                bindings.assign(t.operands, t.operands + t.operandCount);
            if (t.word == MENUACTION && menuArguments.count(t.operands[0])) {
                // Operands are unsigned words, so -2 is stored as 0xFFFFFFFE and has to be made
                // signed before the range test.
                int32_t target = (int32_t)t.operands[1];
                EXPECT_TRUE(target == -2 || (target >= 0 && target < MENU_COUNT)) << menu << " names " << target;
            }
        }
        EXPECT_EQ(initial, secondItem.count(menu) ? 1 : 0) << menu;
        auto set = sets.find(menu);
        if (set != sets.end()) {
            EXPECT_EQ(bindings, set->second) << menu;
        }
    }
}

TEST(MenuTable, TitlePageAndCharacterChoice)
{
    int last;
    std::vector<MenuToken> title = Tokens(&MenuTable[43], &last);
    ASSERT_GE(title.size(), 3u);
    EXPECT_EQ(title[0].word, (uint32_t)MENUTITLE);
    EXPECT_EQ((int32_t)title[0].operands[0], -1);
    EXPECT_EQ(title[0].operands[1], (uint32_t)MENUCENTREMARK);
    // the demo window takes five operands: the ignored one, then x, y, width, height
    EXPECT_EQ(title[1].word, (uint32_t)MENUDEMOWINDOW);
    EXPECT_EQ(std::vector<uint32_t>(title[1].operands, title[1].operands + 5),
              (std::vector<uint32_t>{0, 160, 40, 320, 256}));
    // Keyed by opcode, so a later token replaces an earlier one of the same word. An opcode the
    // script lacks reads as an empty list.
    std::map<uint32_t, std::vector<uint32_t>> seen;
    for (const MenuToken &t : title)
        seen[t.word].assign(t.operands, t.operands + t.operandCount);
    EXPECT_EQ(seen[MENUTEXT], (std::vector<uint32_t>{264, MENUCENTREMARK}));
    EXPECT_EQ(seen[MENUXPOS], (std::vector<uint32_t>{320}));
    EXPECT_EQ((int32_t)seen[MENULEGEND][0], -1);
    EXPECT_EQ(seen[MENUTITLECOLOUR], (std::vector<uint32_t>{0xFFFFFFFF}));
    EXPECT_EQ(seen[MENUBACKDROP], (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(seen[MENUACTION], (std::vector<uint32_t>{MENUGOTO, 8}));
    // the character choice: ten empty extra lines, six characters, then the challenge page
    int extras = 0;
    std::vector<uint32_t> choices, action;
    for (const MenuToken &t : Tokens(&MenuTable[9], &last)) {
        if (t.word == MENUEXTRATEXT)
            extras += t.operands[0] == 65535;
        // The first operand is the number of choices, then come pairs of text and value: 6, then
        // 429 with 0, up to 434 with 5, thirteen operands in all.
        if (t.word == MENUCHOICES)
            choices.assign(t.operands, t.operands + t.operandCount);
        if (t.word == MENUACTION)
            action.assign(t.operands, t.operands + 2);
    }
    EXPECT_EQ(extras, 10);
    EXPECT_EQ(choices, (std::vector<uint32_t>{6, 429, 0, 430, 1, 431, 2, 432, 3, 433, 4, 434, 5}));
    EXPECT_EQ(action, (std::vector<uint32_t>{MENUSELECTCHARACTER, 10}));
    // the vehicle choice lists the vehicle bytes 0 to 14
    MenuToken vehicles;
    ASSERT_EQ(MenuFindChoices(&MenuTable[12], &vehicles), 1);
    EXPECT_EQ(vehicles.operands[0], 15u);
    // Pair i keeps its text at operand 1 + 2i and its value at 2 + 2i, so the last of fifteen
    // choices, i = 14, has its value at operand 30.
    EXPECT_EQ(vehicles.operands[2 + 2 * 14], 14u);
}

// A colour operand shaped like an opcode is read as a colour, and the demo
// window's opcode in menu 43 is never taken for the binding action of the
// same word.
TEST(MenuTable, OperandsThatLookLikeTokensStayOperands)
{
    int last;
    std::vector<MenuToken> tokens = Tokens(&MenuTable[54], &last);
    int fades = 0;
    for (const MenuToken &t : tokens)
        if (t.word == MENUFADECOLOUR) {
            fades++;
            EXPECT_EQ(t.operands[0], (uint32_t)MENUTITLE);   // 0xFF000000, opaque black
        }
    // Without this count the colour check above would pass unnoticed if the walk never produced a
    // MENUFADECOLOUR token.
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(last, 0);
    // The two names share one value, and only their place in the script tells them apart. If the
    // values ever differ, the loop below no longer tests anything.
    EXPECT_EQ((uint32_t)MENUDEMOWINDOW, (uint32_t)MENUNEXTCHALLENGE);
    for (const MenuToken &t : Tokens(&MenuTable[43], &last))
        if (t.word == MENUBINDINGS) {
            // Conditions stand at even indexes and actions at odd ones, so the loop starts at 1
            // and steps by 2.
            for (int k = 1; k < t.operandCount; k += 2)
                EXPECT_NE(t.operands[k], (uint32_t)MENUNEXTCHALLENGE);
        }
}

TEST(MenuTable, DamagedScriptsAreRefused)
{
    struct Case {
        const char *what;
        std::vector<uint32_t> words;
        int walks;   // what the walk ends with: 0 MENUEND, -1 refused
    };
    // Each refused script breaks off or goes wrong at a known word. The demo window, for one, has
    // four of its five operands, so the walker would have to read past the count to finish it.
    const std::vector<Case> cases = {
        {"no end", {MENUITEMS, 1}, -1},
        {"operands cut short", {MENUBACKDROP, 1, 2}, -1},
        {"demo window cut short", {MENUDEMOWINDOW, 0, 160, 40, 320}, -1},
        {"unknown opcode", {0xFF7F0000u, MENUEND}, -1},
        {"an item action where an opcode belongs", {MENUGOTO, 8, MENUEND}, -1},
        {"bindings without their end", {MENUBINDINGS, MENUIFUP, MENUMOVEUP, MENUEND}, -1},
        {"a binding pair cut in half", {MENUBINDINGS, MENUIFUP}, -1},
        {"choices without their end", {MENUITEM, MENUCHOICES, 1, 429, 0, MENUITEMEND, MENUEND}, -1},
        {"choices without a count", {MENUITEM, MENUCHOICES}, -1},
        {"empty script", {}, -1},
        {"just the end", {MENUEND}, 0},
    };
    for (const Case &c : cases) {
        // The script holds only a pointer into this vector, so the vector must outlive each use of
        // it.
        std::vector<uint32_t> words = c.words;
        // The empty case becomes a null pointer with a count of 0, which the walk must refuse
        // without reading a word.
        MenuScript script = {words.empty() ? nullptr : words.data(), (int32_t)words.size()};
        int last;
        Tokens(&script, &last);
        EXPECT_EQ(last, c.walks) << c.what;
        // The check must agree with the walk on these cases, and is called here with no buffer for
        // its reason.
        EXPECT_EQ(MenuScriptCheck(&script, nullptr, 0), c.walks == 0 ? 1 : 0) << c.what;
    }
    // scripts that walk but do not have the menu language's shape
    const std::vector<Case> shapes = {
        {"item left open", {MENUITEM, MENUEND}, 0},
        {"item token outside an item", {MENUTEXT, 5, MENULEFTMARK, MENUEND}, 0},
        {"title without its mark", {MENUTITLE, 5, 0, MENUEND}, 0},
        {"item colour without its end", {MENUITEM, MENUITEMCOLOUR, 1, 2, MENUITEMEND, MENUEND}, 0},
        {"too many items", {MENUITEMS, 13, MENUEND}, 0},
        {"negative items", {MENUITEMS, 0xFFFFFFFFu, MENUEND}, 0},
        {"a binding pair of two conditions", {MENUBINDINGS, MENUIFUP, MENUIFDOWN, MENUBINDINGSEND, MENUEND}, 0},
        {"a binding pair naming an opcode", {MENUBINDINGS, MENUIFUP, MENUITEMEND, MENUBINDINGSEND, MENUEND}, 0},
        {"more choices than pairs",
         {MENUITEM, MENUCHOICES, 3, 429, 0, MENUCHOICESEND, MENUITEMEND, MENUEND}, 0},
    };
    // These scripts break rules beyond token lengths, such as three choices declared with one pair
    // given, or 13 items declared. The walks field is not compared here; the check must return 0.
    for (const Case &c : shapes) {
        std::vector<uint32_t> words = c.words;
        MenuScript script = {words.data(), (int32_t)words.size()};
        char why[96] = "";
        EXPECT_EQ(MenuScriptCheck(&script, why, sizeof(why)), 0) << c.what;
        // The buffer starts empty, so a first character other than 0 shows that the check wrote a
        // reason.
        EXPECT_NE(why[0], 0) << c.what;
    }
    // the finders stop at a damaged script's end
    std::vector<uint32_t> cut = {MENUITEM, MENUACTION, MENUGOTO};
    MenuScript script = {cut.data(), (int32_t)cut.size()};
    // MENUACTION takes an action and its argument, but the words stop after MENUGOTO. Finding
    // nothing is the right answer, as a pointer to this action would lead its reader past the
    // third word.
    EXPECT_EQ(MenuFindAction(&script, 0), nullptr);
    EXPECT_EQ(MenuFindItemText(&script), nullptr);
}

}  // namespace
