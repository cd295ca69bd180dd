// The menu items' actions, chosen through the item finder of the menus: a new
// game, multiplayer, choosing a character and starting its challenge (the
// selected one, in range, with rank and record checked), changing character,
// the option switches, the load and save pages over a scratch folder, and the
// way back to the title.
#include <gtest/gtest.h>

#include "frontend/challengetables.h"
#include "frontend/menuactions.h"
#include "frontend/menus.h"
#include "frontend/menutable.h"
#include "frontend/present.h"
#include "frontend/presentframe.h"
#include "frontend/savegame.h"
#include "frontend/trackpics.h"
#include "frontend/scoring.h"
#include "powerups/power.h"
#include "course/courseframe.h"
#include "racers/antmodels.h"
#include "shell/gamemain.h"
#include "shell/mainloop.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "testutil.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Null means no start was requested. Tests compare the pointer itself, so a start has to hand over
// the very record in the table, not a copy of it.
const ChallengeRecord *loadedRecord;
// SetUp does not clear this array, so it means something only after loadedRecord is found
// non-null.
int32_t loadedVehicles[8];
std::vector<int> demos;

// Takes the place of the real loader, so a start can be observed without loading a course. The
// size is taken from the global array because the parameter decays to a pointer, whose sizeof
// would be the pointer's own size.
void LoadSpy(const ChallengeRecord *record, const int32_t vehicles[8])
{
    loadedRecord = record;
    memcpy(loadedVehicles, vehicles, sizeof(loadedVehicles));
}
void DemoSpy(int n) { demos.push_back(n); }

// Each test starts with the spies hooked in, one player, no save folder and an empty save image.
// Other globals keep what the previous test left unless InitGameTables resets them, so tests set
// up the state they depend on.
struct MenuActions : ::testing::Test {
    std::string log;
    void SetUp() override
    {
        InitGameTables();
        MenuHooks = {DemoSpy, nullptr, LoadSpy};
        loadedRecord = nullptr;
        demos.clear();
        MainState = MAIN_RUNNING;
        PlayerCount = 1;
        InputDeviceCount = 4;
        // An empty folder name is what makes the first load in the paging test fail with error 7.
        TargetFolder[0] = 0;
        SaveImageClear();
    }
    void TearDown() override
    {
        MenuHooks = {nullptr, nullptr, nullptr};
        TargetFolder[0] = 0;
        SaveImageClear();   // no named block is left for the menus' tests
    }
    // Opens menu over the one on top (so a step back has somewhere to go) and
    // activates its item; the log of the action is kept.
    void Choose(int menu, int item)
    {
        // Opening comes before setting the highlight because a menu may open on an item of its own
        // choice, as the load page does with slot 2.
        InitiateMenu(menu);
        MenuRows[0].highlight = item;
        // Cleared so that a cue read afterwards was set by this action and not by an earlier one.
        MenuSoundCue = 0;
        // Capture begins after the menu is open, so the log holds only the action's output. The
        // refused challenges compare the whole log and need this.
        testing::internal::CaptureStderr();
        MenuActivateOption();
        log = testing::internal::GetCapturedStderr();
    }
    bool Logged(const char *line) const { return log.find(line) != std::string::npos; }
};

TEST_F(MenuActions, ANewGameStartsFromNothing)
{
    // Leftovers of an earlier game are planted in every place a new game has to clear; otherwise
    // the zeros checked below could pass without any work being done.
    RankingPoints[3] = 500;
    CharacterChallengeIndex[2] = 4;
    CharacterChallengeTables[1][0].beaten = 1;
    EndGameFinished = 1;
    PlayerCount = 3;
    Choose(7, 0);
    EXPECT_EQ(MenuOnTop(), MENU_CHARACTER);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], 3);   // Pell
    EXPECT_EQ(PlayerCount, 1);
    // Characters 0 and 1 are open and 2 to 5 are locked.
    const int32_t locks[6] = {0, 0, 1, 1, 1, 1};
    EXPECT_EQ(memcmp(CharacterLocks, locks, sizeof(locks)), 0);
    EXPECT_EQ(RankingPoints[3], 0);
    EXPECT_EQ(CharacterChallengeIndex[2], 0);
    EXPECT_EQ(CharacterChallengeTables[1][0].beaten, 0);
    EXPECT_EQ(PlayerRank, 10000000);
    EXPECT_EQ(EndGameFinished, 0);
}

TEST_F(MenuActions, MultiplayerTakesThePlayerCountOfTheItem)
{
    for (int item = 0; item < 3; item++) {
        SCOPED_TRACE(item);
        // Planted again on each pass, since the previous pass has already cleared both values.
        CharacterLocks[4] = 1;
        MultiplayerPoints[2] = 9;
        Choose(MENU_PLAYER_COUNT, item);
        // Items 0, 1 and 2 give 2, 3 and 4 players.
        EXPECT_EQ(PlayerCount, item + 2);
        EXPECT_EQ(CharacterLocks[4], 0);
        EXPECT_EQ(MultiplayerPoints[2], 0);
        EXPECT_EQ(MenuOnTop(), MENU_MULTI_CHARACTER);
        EXPECT_TRUE(Logged("starting multiplayer next menu is 15 dataoptionhighlighted[0] is")) << log;
    }
}

TEST_F(MenuActions, ACharacterThenTheSelectedChallengeStarts)
{
    // a locked character is refused without a word
    InitiateMenu(MENU_CHARACTER);
    // The highlight is a position on the page, not a character number: position 1 stands for
    // character 5, whose lock is set next, and position 3 for character 0.
    MenuRows[0].dataoptionhighlighted[0] = 1;   // Hanrik, locked in a new game
    CharacterLocks[5] = 1;
    MenuActivateOption();
    EXPECT_EQ(SelectConfirmTime, 0.0f);
    // Pell, last seen on challenge 1
    CharacterChallengeIndex[0] = 1;
    InitiateMenu(MENU_CHARACTER);
    MenuRows[0].dataoptionhighlighted[0] = 3;
    // Choose is not used here because it would open the menu again after the position was set.
    testing::internal::CaptureStderr();
    MenuActivateOption();
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Logged("setting challenge data slected ant is 0\n")) << log;
    EXPECT_EQ(CurrentChallengeTable, CharacterChallengeTables[0]);
    EXPECT_EQ(CurrentChallengeIndex, 1);
    EXPECT_EQ(Ants[0].model, &AntModels[0]);
    EXPECT_GT(SelectConfirmTime, 0.0f);
    EXPECT_EQ(TrackPicturesStale, 1);

    // the browser selected 0 while the page still shows most of 1: 0 starts
    ChallengeBrowserTarget = 0.0f;
    // Rounding the position would give record 1, but the target is 0. Expecting record 0 shows
    // that the selection counts and not how far the page has scrolled.
    ChallengeBrowserPosition = 0.8f;
    Choose(MENU_RETRY, 0);
    ASSERT_EQ(loadedRecord, &CharacterChallengeTables[0][0]);
    const int32_t vehicles[8] = {4, 21, 18, 5, 26, 26, 26, 26};
    EXPECT_EQ(memcmp(loadedVehicles, vehicles, sizeof(vehicles)), 0);
    EXPECT_EQ(CurrentChallengeIndex, 0);
    EXPECT_EQ(GameType, 11);
    EXPECT_EQ(RacerCount, 4);
    EXPECT_EQ(MenuState, 3);
    EXPECT_EQ(MainState, MAIN_LOAD);
    EXPECT_EQ(ChallengePending, 1);
    EXPECT_EQ(MenuSoundCue, 5);
    // The order matters as well as the text: the rank check has to be logged before the route
    // number and the start.
    EXPECT_EQ(FirstOutOfOrder(log, {"\nSEEING IF PLAYER HAS ENOUGH RANKING POINTS TO ENTER CHALLENGE\n",
                                    "CHALLENGE 0 RANK TO ENTER IS 10000000, PLAYERS RANK IS 10000000\n",
                                    "challenge 0 route number is ", "(MENUINITIATECHALLENGE) selectedAnt = 0\n"}),
              -1)
        << log;
}

TEST_F(MenuActions, AChallengeOutOfReachIsRefused)
{
    // A lower rank number is better: record 2 refuses 10000000 and admits 5000000. Selections
    // outside the table are clamped, so 12 starts record 7 and -3 starts record 0. The zero record
    // is refused even at rank 0.
    const struct {
        const char *name;
        ChallengeRecord *table;
        float selected;
        int32_t rank;
        const ChallengeRecord *started;   // null: refused with cue 6
        int32_t vehicle0;
    } cases[] = {
        {"rank too low", CharacterChallengeTables[0], 2.0f, 10000000, nullptr, 0},
        {"rank just enough", CharacterChallengeTables[0], 2.0f, 5000000, &CharacterChallengeTables[0][2], 26},
        {"past the records in use", CharacterChallengeTables[0], 12.0f, 1, &CharacterChallengeTables[0][7], 26},
        {"below the first", CharacterChallengeTables[0], -3.0f, 10000000, &CharacterChallengeTables[0][0], 4},
        {"a zero record of the test table", SettingChallengeTable, 1.0f, 0, nullptr, 0},
        {"a kart slot of the starting item", MultiplayerChallengeTable, 0.0f, 10000000, &MultiplayerChallengeTable[0], 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass, or a refused case would still see the record started by the case
        // before it.
        loadedRecord = nullptr;
        CurrentChallengeTable = c.table;
        ChallengeBrowserTarget = ChallengeBrowserPosition = c.selected;
        PlayerRank = c.rank;
        // Put back on each pass because a successful start moves it to 3.
        MenuState = 5;
        Choose(MENU_RETRY, 0);
        EXPECT_EQ(loadedRecord, c.started);
        if (!c.started) {
            EXPECT_EQ(MenuSoundCue, 6);
            // Equality, not a search: a refusal logs the heading and nothing after it.
            EXPECT_EQ(log, "\nSEEING IF PLAYER HAS ENOUGH RANKING POINTS TO ENTER CHALLENGE\n");
        } else {
            EXPECT_EQ(loadedVehicles[0], c.vehicle0);
        }
    }
}

TEST_F(MenuActions, TwoPlayersTakeTheFirstSlotsFromTheCharactersTheyDisplace)
{
    // The real loader replaces the spy here, since the models and the requested course are what
    // this test reads.
    MenuHooks.requestChallengeLoad = RequestChallengeLoad;
    PlayerCount = 2;
    PlayerCharacters[0] = 4;
    PlayerCharacters[1] = 1;
    PlayerRank = 1;
    CurrentChallengeTable = CharacterChallengeTables[0];
    ChallengeBrowserTarget = 3.0f;   // racers 0 5 3 4 2 1 6 7: the players' in slots 3 and 5
    Choose(MENU_RETRY, 0);
    // Player one is character 4, found in slot 3, and swaps with slot 0: 4 5 3 0 2 1 6 7. Player
    // two is character 1, found in slot 5, and swaps with slot 1: 4 1 3 0 2 5 6 7. Everyone else
    // keeps their slot.
    const int models[8] = {4, 1, 3, 0, 2, 5, 6, 7};
    for (int s = 0; s < 8; s++)
        EXPECT_EQ(Ants[s].model, &AntModels[models[s]]) << s;
    EXPECT_EQ(RequestedCourseNumber, 28);
    EXPECT_EQ(ChallengePending, 1);
}

TEST_F(MenuActions, OptionsSetTheirSwitchesAndStepBack)
{
    const struct {
        int menu;
        int32_t *option;
    } cases[] = {{47, &FastGameEnabled}, {48, &CameraRollOption}, {50, &HomingShotsOption}, {51, &NightLookOption}};
    // Opened first so that the step back after each option lands here.
    InitiateMenu(MENU_EXTRAS);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        Choose(c.menu, 0);
        EXPECT_EQ(*c.option, 1);
        EXPECT_EQ(MenuOnTop(), MENU_EXTRAS);
        Choose(c.menu, 1);
        EXPECT_EQ(*c.option, 0);
    }
    // the stereo menu opens on the switch as it stands
    for (int surround = 0; surround < 2; surround++) {
        // The items run opposite to the switch: item 0 is highlighted when surround is on, item 1
        // when it is off.
        SurroundSound = surround;
        MenuRunAction(MENUSTEREOOPTIONS, MENU_EXTRAS);
        EXPECT_EQ(MenuRows[0].highlight, surround ? 0 : 1);
        MenuRunAction(MENUSETSTEREO, !surround);
        EXPECT_EQ(SurroundSound, !surround);
    }
    MenuRunAction(MENUNOACTION, 5);   // nothing
    EXPECT_EQ(QuitRequested, 0);
}

// The homing switch chosen in the extras' menu reaches the race: every racer
// without a shot in flight holds one homing shot, again after each use, until
// the switch is chosen off.
TEST_F(MenuActions, TheHomingOptionGivesEveryRacerEndlessHomingShots)
{
    GameType = 28;
    RacersFrozen = 0;
    // Starts with no power held and no shot in flight, as a racer with a shot in flight would not
    // be given one.
    PowerReset();
    InitiateMenu(MENU_EXTRAS);
    Choose(50, 0);
    PowerStep(50);
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        EXPECT_EQ(Vehicles[r].powerWord, POWER_HOMING_SHOT) << r;
        EXPECT_EQ(Vehicles[r].powerHeld, 1) << r;
    }
    Vehicles[3].powerHeld = 0;   // spent
    PowerStep(50);
    EXPECT_EQ(Vehicles[3].powerHeld, 1);
    Choose(50, 1);
    // The shot given earlier is taken away by hand, so the zero checked after the step shows that
    // refilling has stopped.
    Vehicles[3].powerHeld = 0;
    PowerStep(50);
    EXPECT_EQ(Vehicles[3].powerHeld, 0);
    // Leaves no held powers behind for later tests.
    PowerReset();
}

TEST_F(MenuActions, LoadingAndSavingThroughThePages)
{
    // no -T: the load fails into the error menu, with the image emptied
    SaveImage.blocks[3].name[0] = 'Z';
    Choose(16, 0);
    EXPECT_TRUE(Logged("loaded\n")) << log;
    EXPECT_FALSE(Logged("game load successful")) << log;
    EXPECT_EQ(MenuOnTop(), MENU_SAVE_ERROR);
    EXPECT_EQ(SaveImage.blocks[3].name[0], 0);
    MenuRows[0].highlight = 0;
    testing::internal::CaptureStderr();
    MenuActivateOption();
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Logged("memcard error proceed. errorval is 7\n")) << log;   // no folder for saved games

    // a file with block 2 named: load it, take block 2
    std::string folder = MakeScratchFolder("menusave");
    snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder.c_str());
    SaveImageClear();
    SaveImage.blocks[2] = {};
    // Four letters without a terminator are enough, because the block was zeroed just before.
    memcpy(SaveImage.blocks[2].name, "RUTH", 4);
    SaveImage.blocks[2].lastHighlighted = 2;
    SaveImage.blocks[2].locks[5] = 1;
    SaveImage.blocks[2].characters[2].points = 3000;
    SaveImage.blocks[2].characters[2].lastChallenge = 4;
    SaveSlot = 2;
    ASSERT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    // With the image emptied, whatever appears after the load must have come from the file.
    SaveImageClear();
    Choose(16, 0);
    EXPECT_TRUE(Logged("game load successful\n")) << log;
    ASSERT_EQ(MenuOnTop(), MENU_LOAD_SLOT);
    EXPECT_EQ(MenuRows[0].highlight, 2);
    testing::internal::CaptureStderr();
    MenuActivateOption();
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Logged("Setting up game from block 2\n")) << log;
    EXPECT_TRUE(Logged("ant 5 is locked\n")) << log;
    EXPECT_TRUE(Logged("last highlighted ant was 2\n")) << log;
    EXPECT_EQ(MenuOnTop(), MENU_CHARACTER);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], CharacterSelectPosition(2));
    EXPECT_EQ(RankingPoints[2], 3000);
    EXPECT_EQ(CharacterChallengeIndex[2], 4);

    // save into slot 4 under the entry's name; slot 2 stays as it was
    std::string before = ReadWholeFile(folder + "/kivo.sav");
    Choose(MENU_SAVE_SLOT, 4);
    EXPECT_EQ(SaveSlot, 4);
    // Slot 4 has no name yet, so this is 0; after the save below, choosing the same slot gives 1.
    EXPECT_EQ(SaveNameHadName, 0);
    EXPECT_EQ(MenuOnTop(), MENU_NAME_ENTRY);
    // The entry holds twelve letters padded with dashes. The padding is dropped on saving, so the
    // name reads back as ANNA with length 4.
    memcpy(NameEntryLetters, "ANNA--------", 12);   // as the name entry leaves them
    MenuRows[0].highlight = 0;
    testing::internal::CaptureStderr();
    MenuActivateOption();
    log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Logged("\tGame Data saved\n")) << log;
    std::string after = ReadWholeFile(folder + "/kivo.sav");
    ASSERT_EQ(after.size(), 19216u);
    // Blocks of 2392 bytes follow a 16 byte start, so block 2 begins at 16 + 4784 = 4800.
    EXPECT_EQ(after.substr(16 + 2392 * 2, 2392), before.substr(16 + 2392 * 2, 2392));
    // Room for twelve letters and a terminator.
    char name[13] = {};
    EXPECT_EQ(SaveBlockName(4, name), 4);
    EXPECT_STREQ(name, "ANNA");
    Choose(MENU_SAVE_SLOT, 4);
    EXPECT_EQ(SaveNameHadName, 1);
    RemoveFolder(folder);
}

TEST_F(MenuActions, ChangingCharacterAndBackToTheTitle)
{
    PlayerCharacters[0] = 3;
    CurrentChallengeIndex = 6;
    Choose(MENU_NEXT_CHALLENGE, 3);
    // The challenge on view is stored under the character being left, so picking character 3 again
    // can resume at 6.
    EXPECT_EQ(CharacterChallengeIndex[3], 6);
    EXPECT_EQ(ConfirmedCharacter, 3);
    EXPECT_EQ(GameInProgress, 1);
    EXPECT_EQ(PostLoadMenuRequest, 1);
    EXPECT_EQ(MenuOnTop(), MENU_CHARACTER);
    EXPECT_EQ(MenuRows[0].dataoptionhighlighted[0], CharacterSelectPosition(3));

    DemoCycle = 2;
    // The first half of the test left this at 1, so it is cleared to show that the return to the
    // title sets it too.
    PostLoadMenuRequest = 0;
    MenuRunAction(MENURETURNTOTITLE, MENU_MAIN);
    EXPECT_EQ(PostLoadMenuRequest, 1);
    EXPECT_EQ(MenuOnTop(), MENU_MAIN);
    // The demo hook is called exactly once, with the value DemoCycle had on entry.
    EXPECT_EQ(demos, (std::vector<int>{2}));
}

}  // namespace
