// The sample language tables against the front end that shows them: every
// text a menu, the results, the head-up display or a challenge shows has
// wording in each language (never the number a missing text shows), a
// challenge's lines say different things, and each save slot's default name
// is one the name keyboard could type and the name cells hold; the save-error
// page's texts say a different thing for each refusal and fit its line.
#include <gtest/gtest.h>

#include "testutil.h"

#include "base/gamestate.h"
#include "base/language.h"
#include "base/misc.h"
#include "base/text.h"
#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/menutable.h"
#include "frontend/nameentry.h"
#include "frontend/savegame.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <set>
#include <string>

namespace {

std::string Narrowed(int n)
{
    char text[256];
    NarrowLocalisedText(n, text, sizeof(text));
    return text;
}

// The texts of the menus a path opens: titles, item texts, extra lines and choices.
std::set<int> MenuTexts()
{
    static const int opened[] = {1,  4,  5,  6,  7,  8,  9,  11, 13, 14, 15, 16, 17, 18, 19, 20,
                                 21, 22, 24, 25, 26, 37, 43, 45, 46, 47, 48, 50, 51, 53, 54, 55, 57};
    std::set<int> texts;
    for (int menu : opened) {
        MenuToken t;
        int32_t at = 0;
        while (MenuWalkNext(&MenuTable[menu], &at, &t) == 1) {
            if (t.word == MENUTITLE || t.word == MENUTEXT || t.word == MENUEXTRATEXT)
                texts.insert((int32_t)t.operands[0]);
            if (t.word == MENUCHOICES)
                for (int k = 1; k + 1 < t.operandCount; k += 2)
                    texts.insert((int32_t)t.operands[k]);
        }
    }
    texts.erase(-1);
    texts.erase(65535);
    return texts;
}

struct SampleTexts : testing::Test {
    static void SetUpTestSuite()
    {
        root = MakeScratchFolder("sampletexts");
        ASSERT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    }
    void SetUp() override
    {
        snprintf(DataRoot, sizeof(DataRoot), "%s", root.c_str());
        ChallengeTablesFill();
    }
    void TearDown() override
    {
        CurrentLanguage = 0;
        LoadLanguageTexts();
    }
    static std::string root;
};
std::string SampleTexts::root;

} // namespace

TEST_F(SampleTexts, EveryShownTextHasWordingInEachLanguage)
{
    std::set<int> shown = MenuTexts();
    // the legend, the name keys, the logo lines, the places, the pages the
    // code draws (results, head-up display, challenge page, slots, end roll)
    for (int n : {13, 14, 15, 16, 22, 23, 26, 27, 28, 29, 30, 31, 135, 230, 231, 236, 237, 238, 239, 240, 241, 242,
                  243, 244, 261, 262, 263, 264, 425, 478, 479, 480, 493, 494, 495, 496, 497, 498, 499, 502, 507, 529,
                  541, 542, 543, 545, 546, 547})
        shown.insert(n);
    for (int n = 111; n <= 118; n++)
        shown.insert(n);
    std::set<int> challenges;
    auto addTable = [&](const ChallengeRecord *table, int count) {
        for (int i = 0; i < count; i++) {
            challenges.insert(table[i].nameText);
            for (int32_t d : table[i].descriptionTexts)
                challenges.insert(d);
        }
    };
    for (int c = 0; c < CHARACTERS; c++)
        addTable(CharacterChallengeTables[c], CharacterChallengeCount[c]);
    addTable(MultiplayerChallengeTable, CHALLENGE_TABLE_SIZE);
    challenges.erase(-1);
    shown.insert(challenges.begin(), challenges.end());

    static const char marks[6] = {'T', 'F', 'G', 'S', 'I', 'U'};
    for (int language = 0; language < 6; language++) {
        CurrentLanguage = language;
        LoadLanguageTexts();
        for (int n : shown) {
            std::string text = Narrowed(n), placeholder = marks[language] + std::to_string(n);
            EXPECT_FALSE(text.empty()) << "text " << n << " of language " << language;
            EXPECT_NE(text, placeholder) << "text " << n << " of language " << language;
        }
    }
}

TEST_F(SampleTexts, AChallengesLinesSayDifferentThings)
{
    for (int language = 0; language < 5; language++) {
        CurrentLanguage = language;
        LoadLanguageTexts();
        for (int c = 0; c < CHARACTERS; c++)
            for (int i = 0; i < CharacterChallengeCount[c]; i++) {
                const ChallengeRecord &r = CharacterChallengeTables[c][i];
                std::set<std::string> lines = {Narrowed(r.nameText)};
                int count = 1;
                for (int32_t d : r.descriptionTexts)
                    if (d > 0) {
                        lines.insert(Narrowed(d));
                        count++;
                    }
                EXPECT_EQ((int)lines.size(), count) << "character " << c << " challenge " << i << " language "
                                                    << language;
            }
    }
}

TEST_F(SampleTexts, EachSlotsDefaultNameIsOneTheKeyboardTypes)
{
    std::set<char> keys;
    for (int key = 0; key < NAME_KEY_DELETE; key++)
        if (NameKeyCharacter(key))
            keys.insert((char)NameKeyCharacter(key));
    for (int language = 0; language < 6; language++) {
        CurrentLanguage = language;
        LoadLanguageTexts();
        for (int slot = 0; slot < 6; slot++) {
            std::string name = Narrowed(532 + slot);
            EXPECT_LE(name.size(), (size_t)MENU_LETTERS) << name;
            for (char ch : name)
                EXPECT_TRUE(keys.count(ch)) << name << " of language " << language;
        }
    }
}

// The save-error page draws one text at size 2 across the middle of the
// screen: each refusal's own words in every language, none wider than the
// widest the page has shown well (a little over half the screen).
TEST_F(SampleTexts, EachSaveRefusalHasItsOwnWordsThatFitThePage)
{
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    FontsOpen();
    ASSERT_EQ(FontsReady, 1);
    float box[4];
    memcpy(box, TextScreenBox, sizeof(box));
    const float screen[4] = {0.0f, 0.0f, 640.0f / 480.0f, 1.0f};   // the layer of a 640 x 480 screen
    memcpy(TextScreenBox, screen, sizeof(screen));
    static const char marks[6] = {'T', 'F', 'G', 'S', 'I', 'U'};
    for (int language = 0; language < 6; language++) {
        CurrentLanguage = language;
        LoadLanguageTexts();
        std::set<std::string> words;
        for (int status = SAVE_STATUS_CANNOT_OPEN; status <= SAVE_STATUS_UNREADABLE; status++) {
            int id = SaveErrorText(status);
            std::string text = Narrowed(id);
            SCOPED_TRACE(testing::Message() << "status " << status << " language " << language << ": " << text);
            EXPECT_NE(text, marks[language] + std::to_string(id));
            words.insert(text);
            EXPECT_LE(TextIdWidth(id, 2.0f), 0.54f);
        }
        EXPECT_EQ(words.size(), (size_t)(SAVE_STATUS_UNREADABLE - SAVE_STATUS_CANNOT_OPEN + 1)) << language;
    }
    memcpy(TextScreenBox, box, sizeof(box));
    FontsClose();
    ASSERT_EQ(chdir(here), 0);
}
