// The whole game played through by a scripted player, headless on the fixed
// clock, each run twice and the same byte for byte: a new game from the title
// through the character select, the first challenge's race to its end, the
// results, a save into a slot and the quit, then a run that loads the slot
// and finds the progress; a race of every kind each course offers, raced one
// after another in a few program runs (TARNWICK_CHALLENGE's list); the grand
// finale won on foot, the end game sequence after it and the menus again.
// Under a display, each kind of screen in a screenshot of these runs.
#include <gtest/gtest.h>

#include "frontend/savegame.h"

#include "challengerun_fixture.h"
#include "plat_image.h"
#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

ProgramRun RunScript(const std::string &root, const std::string &script, int frames,
                     std::vector<std::string> more = {})
{
    EXPECT_TRUE(WriteTextFile(root + "/keys.txt", script));
    more.push_back("TARNWICK_INPUT=" + root + "/keys.txt");
    return RunGame(root, root + "/generated", frames, more);
}

// ---- a new game, saved, and loaded again ----

// Title, single player, new game; on the character select Left to Rilla and
// the confirm; her first challenge (an on-foot time trial on course 8) from
// the challenge page and its start page. The player stands, so the race rules
// time the race out at 539 s. After the results: the retry page's "no", the
// next page's "save", "yes", the first slot and, on the name keyboard, Left
// to "done" and Return: the slot's own name. Then the window is closed.
const std::string SaveScript =
    KeyPresses({{30, "Return"}, {60, "Return"}, {90, "Return"}, {120, "Left"}, {150, "Return"}, {360, "Return"},
                {400, "Return"}, {33800, "Return"}, {33840, "Down"}, {33880, "Return"}, {33920, "Down"},
                {33960, "Return"}, {34000, "Return"}, {34040, "Return"}, {34080, "Left"}, {34120, "Return"}});
// Title, single player, Down to "load", "yes", the first slot; the character
// select opens on the saved game's character, and Return takes it.
const std::string LoadScript =
    KeyPresses({{30, "Return"}, {60, "Return"}, {90, "Down"}, {120, "Return"}, {150, "Return"}, {180, "Return"},
                {210, "Return"}});

struct SavedGame {
    ProgramRun save, load;
    std::string fileAfterSave, fileAfterLoad;
};

SavedGame PlaySaveAndLoad(const std::string &root)
{
    SavedGame game;
    EXPECT_TRUE(WritePlayableRoot(root, root + "/generated"));
    game.save = RunScript(root, SaveScript, 35000);
    game.fileAfterSave = ReadWholeFile(root + "/generated/kivo.sav");
    game.load = RunScript(root, LoadScript, 900);
    game.fileAfterLoad = ReadWholeFile(root + "/generated/kivo.sav");
    return game;
}

TEST(PlaythroughRun, ANewGameIsRacedSavedAndFoundAgainByTheNextRun)
{
    std::string root = MakeScratchFolder("playthrough");
    SavedGame first = PlaySaveAndLoad(root);
    ASSERT_EQ(first.save.status, 0) << first.save.output;
    EXPECT_EQ(FirstOutOfOrder(first.save.output,
                              {"initiating singlemultioptionsmenu\n", "setting challenge data slected ant is 1\n",
                               "CHALLENGE 0 RANK TO ENTER IS 10000000, PLAYERS RANK IS 10000000\n",
                               "(MENUINITIATECHALLENGE) selectedAnt = 1\n", "Loading course number 8\n",
                               "Initiating a challenge from challenge data\n", "Challenge initialised\n",
                               "Ending Race due to ant 0 time out (", "initiating end of race actions\n",
                               "Scoring challenge 0 of game type 50 for racer 0\n", "setting save name letter 0 as S\n",
                               "setting up block 0 for saving\n", "\tGame Data saved\n", "QUITTING KIVO RACING\n",
                               "Game has finshed. Goodbye.\n"}),
              -1)
        << first.save.output;
    EXPECT_EQ(Count(first.save.output, "initiating end of race actions\n"), 1u);
    EXPECT_EQ(Count(first.save.output, "\tGame Data saved\n"), 1u);

    // the file: one chunk of eight games, the first named by its slot with
    // Rilla last chosen and her first challenge raced and lost
    const std::string &file = first.fileAfterSave;
    SaveFileImage image;
    ASSERT_TRUE(ReadWrittenSaveFile(file, &image));
    const SaveBlock &block = image.blocks[0];
    EXPECT_EQ(std::string(block.name, 8), std::string("SLOT 1\0\0", 8));
    EXPECT_EQ(block.lastHighlighted, 1);
    const int locks[SAVE_CHARACTERS] = {0, 0, 1, 1, 1, 1};
    for (int c = 0; c < SAVE_CHARACTERS; c++) {
        EXPECT_EQ(block.locks[c], locks[c]) << c;
        EXPECT_EQ(block.characters[c].points, 0) << c;
    }
    const SaveChallengeResult &raced = block.characters[1].results[0];
    EXPECT_EQ(raced.beaten, 0);
    EXPECT_EQ(raced.pointsWon, 0);
    for (int b = 1; b < SAVE_BLOCKS; b++)
        EXPECT_EQ(image.blocks[b].name[0], 0) << b;

    // the next run loads it: the character select opens on Rilla, taken
    // without a move; loading writes nothing
    ASSERT_EQ(first.load.status, 0) << first.load.output;
    EXPECT_EQ(FirstOutOfOrder(first.load.output,
                              {"loaded\n", "game load successful\n", "Setting up game from block 0\n",
                               "setting up challenge data from file 0 for ant 1\n", "last highlighted ant was 1\n",
                               "setting challenge data slected ant is 1\n", "QUITTING KIVO RACING\n"}),
              -1)
        << first.load.output;
    EXPECT_EQ(first.fileAfterLoad, file);

    // the whole play again on a fresh root in the same place: the same logs and files
    ASSERT_TRUE(RemoveFolder(root));
    SavedGame second = PlaySaveAndLoad(root);
    EXPECT_EQ(second.save.output, first.save.output);
    EXPECT_EQ(second.load.output, first.load.output);
    EXPECT_EQ(second.fileAfterSave, first.fileAfterSave);
    EXPECT_EQ(second.fileAfterLoad, first.fileAfterLoad);
    RemoveFolder(root);
}

// ---- a race of every kind on every course ----

// How a race of the list ends: its finish rules (a kart, flyer or ant of
// the player's opponent finishing, or the player sliding down to the line),
// the time-out of the player's kart or ant (the player stands through a time
// trial), or a collect race's time running out.
enum RaceEnd { BY_FINISH, CAR_TIME_OUT, ANT_TIME_OUT, COLLECT_TIME };

struct ListedRace {
    const char *value;
    RaceEnd end;
    int frames;   // enough for its load, line-up, race and results
};

struct CourseList {
    const char *name;
    std::vector<ListedRace> races;
};

// Every course number of the characters' tables with each game type it has
// there: the kart time trial (10) and race (11), the flying time trial (30)
// and race (31), the collect race (36), the on-foot time trial (50) and race
// (51), the on-foot race in the dark (71) and slalom (76); the grand finale
// (57) has its own test below. The position races have one computer
// opponent; the dark races and the slaloms run down the sample's downhill
// road, where even a player who stands slides to the line. Course 13's kart
// race is on route 0, where
// the spiders' road upsets the cars that stray onto its tagged edge.
const CourseList courseLists[] = {
    {"Courses2To7",
     {{"2,0,10,1", CAR_TIME_OUT, 33500}, {"2,1,11,2", BY_FINISH, 5500}, {"2,2,31,2", BY_FINISH, 3000},
      {"3,0,11,2", BY_FINISH, 5500}, {"4,1,10,1", CAR_TIME_OUT, 33500}, {"4,0,11,2", BY_FINISH, 5500},
      {"5,0,11,2", BY_FINISH, 5500}, {"6,0,11,2", BY_FINISH, 5500}, {"7,3,30,1", CAR_TIME_OUT, 33500}}},
    {"Courses8To12",
     {{"8,2,50,1", ANT_TIME_OUT, 33500}, {"8,2,51,2", BY_FINISH, 11500}, {"9,1,11,2", BY_FINISH, 5500},
      {"11,0,50,1", ANT_TIME_OUT, 33500}, {"11,0,51,2", BY_FINISH, 11500}, {"12,0,51,2", BY_FINISH, 11500}}},
    {"Courses13To19",
     {{"13,2,10,1", CAR_TIME_OUT, 33500}, {"13,0,11,2", BY_FINISH, 7000}, {"14,0,51,2", BY_FINISH, 11500},
      {"15,1,10,1", CAR_TIME_OUT, 33500}, {"15,0,11,2", BY_FINISH, 5500}, {"15,2,31,2", BY_FINISH, 3000},
      {"17,0,51,2", BY_FINISH, 11500}, {"19,0,11,2", BY_FINISH, 5500}}},
    {"Courses22To27",
     {{"22,0,10,1", CAR_TIME_OUT, 33500}, {"24,0,11,2", BY_FINISH, 5500}, {"26,0,11,2", BY_FINISH, 5500},
      {"27,2,71,2", BY_FINISH, 3000}, {"27,0,76,1", BY_FINISH, 3000}}},
    {"Courses28To33",
     {{"28,1,71,2", BY_FINISH, 3000}, {"28,0,76,1", BY_FINISH, 3000}, {"29,0,71,2", BY_FINISH, 3000},
      {"29,2,76,1", BY_FINISH, 3000}, {"31,1,36,1", COLLECT_TIME, 8500}, {"33,0,10,1", CAR_TIME_OUT, 33500},
      {"33,2,11,2", BY_FINISH, 5500}}},
};

void PrintTo(const CourseList &list, std::ostream *out) { *out << list.name; }

struct PlaythroughCourses : ChallengeRunRoot, ::testing::WithParamInterface<CourseList> {};

TEST_P(PlaythroughCourses, EachRaceEndsByItsRulesAndTheListRunsTheSameTwice)
{
    const std::vector<ListedRace> &races = GetParam().races;
    std::string list;
    int frames = 2000;   // the first load
    for (const ListedRace &r : races) {
        list += (list.empty() ? "" : ";") + std::string(r.value);
        frames += r.frames;
    }
    ProgramRun first = Run(list.c_str(), frames);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string &log = first.output;
    // the log cut at each race's start: "racing challenge K of N" from the second on
    std::vector<size_t> starts = {0};
    for (size_t k = 2; k <= races.size(); k++) {
        std::string marker = "racing challenge " + std::to_string(k) + " of " + std::to_string(races.size()) +
                             " of the test setting\n";
        size_t at = log.find(marker, starts.back());
        ASSERT_NE(at, std::string::npos) << marker << log;
        starts.push_back(at);
    }
    starts.push_back(log.size());
    int loaded = 6;   // the first load's course
    for (size_t k = 0; k < races.size(); k++) {
        const ListedRace &r = races[k];
        SCOPED_TRACE(r.value);
        std::string part = log.substr(starts[k], starts[k + 1] - starts[k]);
        int course = 0, route = 0, type = 0;
        ASSERT_EQ(sscanf(r.value, "%d,%d,%d", &course, &route, &type), 3);
        // a course is loaded when it changes; the race's end line comes before its end
        std::vector<std::string> lines = {"Initiating a challenge from challenge data\n", "Challenge initialised\n",
                                          "initiating end of race actions\n",
                                          "Scoring challenge 0 of game type " + std::to_string(type) + " for racer 0\n"};
        if (course != loaded)
            lines.insert(lines.begin(), "Loading course number " + std::to_string(course) + "\n");
        loaded = course;
        const char *endLines[] = {"", "Ending Race due to car 0 time out (", "Ending Race due to ant 0 time out (",
                                  "collect em up timing out\n"};
        if (r.end != BY_FINISH)
            lines.insert(lines.end() - 2, endLines[r.end]);
        EXPECT_EQ(FirstOutOfOrder(part, lines), -1) << part;
        EXPECT_EQ(Count(part, "initiating end of race actions\n"), 1u) << part;
        if (r.end == BY_FINISH) {
            EXPECT_EQ(Count(part, "time out") + Count(part, "timing out"), 0u) << part;
        }
    }
    EXPECT_EQ(FirstOutOfOrder(log.substr(starts[races.size() - 1]),
                              {"QUITTING KIVO RACING\n", "Game has finshed. Goodbye.\n"}),
              -1);
    ProgramRun second = Run(list.c_str(), frames);
    EXPECT_EQ(second.output, AsLaterRun(first.output));
}

INSTANTIATE_TEST_SUITE_P(, PlaythroughCourses, ::testing::ValuesIn(courseLists),
                         [](const ::testing::TestParamInfo<CourseList> &info) { return std::string(info.param.name); });

// ---- the grand finale won, and the end game ----

// Racer 0 alone on the finale's first variant, from node 110 of 240: Up
// held runs it along the far straight, and Right tapped for two frames in
// every twenty takes it round the bend to the line at node 200 (about frame
// 1,630), first of one. Return on the results starts the end game sequence
// (frame 1,800); Return at frame endAt, three seconds or more into it, ends
// it, and the menus follow ("save?").
std::string FinaleScript(int endAt = 2100)
{
    std::string script = "600 key Up 1\n";
    for (int frame = 1100; frame < 1640; frame += 20)
        script += std::to_string(frame) + " key Right 1\n" + std::to_string(frame + 2) + " key Right 0\n";
    return script + "1700 key Up 0\n" + KeyPresses({{1800, "Return"}, {endAt, "Return"}});
}

TEST(PlaythroughRun, TheGrandFinaleWonOnFootEndsInTheEndGameAndTheMenus)
{
    std::string root = MakeScratchFolder("finale");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/generated"));
    ProgramRun first = RunScript(root, FinaleScript(), 2600, {"TARNWICK_CHALLENGE=34,0,57,1"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(FirstOutOfOrder(first.output,
                              {"Loading course number 34\n", "Initialised EndGame\n",
                               "Initiating a challenge from challenge data\n", "initiating end of race actions\n",
                               "Scoring challenge 0 of game type 57 for racer 0\n", "the end game sequence starts\n",
                               "the end game sequence is over\n", "Loading 37 chunks from lump file [select.lmp]\n",
                               "QUITTING KIVO RACING\n", "Destroying EndGame\n", "Game has finshed. Goodbye.\n"}),
              -1)
        << first.output;
    EXPECT_EQ(first.output.find("time out"), std::string::npos) << "the player ran to the line";
    ProgramRun second = RunScript(root, FinaleScript(), 2600, {"TARNWICK_CHALLENGE=34,0,57,1"});
    EXPECT_EQ(second.output, ChallengeRunRoot::AsLaterRun(first.output));
    RemoveFolder(root);
}

// ---- two players choose and race ----

// Title, Multiplayer, Two players. Player 1 (the keyboard) moves to Hanrik and
// confirms; player 2 (the mouse) clicks on Hanrik too, which is taken, then
// moves left to Velkor and confirms; the choice is made, the first
// multiplayer challenge is taken on its page and, past the loading page's
// press, raced.
const std::string TwoPlayerScript =
    KeyPresses({{30, "Return"}, {60, "Down"}, {90, "Return"}, {120, "Return"}, {200, "Right"}, {260, "Return"}}) +
    "280 mouse button0 1\n282 mouse button0 0\n300 mouse x -300\n330 mouse button0 1\n332 mouse button0 0\n" +
    KeyPresses({{450, "Return"}, {600, "Return"}});

TEST(PlaythroughRun, TwoPlayersChooseTheirRacersAndRace)
{
    std::string root = MakeScratchFolder("twoplayers");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/generated"));
    ProgramRun run = RunScript(root, TwoPlayerScript, 1200);
    ASSERT_EQ(run.status, 0) << run.output;
    // player 2's first click on the taken racer chose nothing
    EXPECT_EQ(FirstOutOfOrder(run.output,
                              {"starting multiplayer next menu is 15", "/multi.txd\n",
                               "(MENUINITIATECHALLENGE) selectedAnt = 5\n", "(MENUINITIATECHALLENGE) selectedAnt = 4\n",
                               "Initiating a challenge from challenge data\n",
                               "Player 1 has 0 points and start in gridslot 1\n", "Challenge initialised\n",
                               "QUITTING KIVO RACING\n"}),
              -1)
        << run.output;
    EXPECT_EQ(Count(run.output, "selectedAnt = 5\n"), 1u) << run.output;
    RemoveFolder(root);
}

// ---- each kind of screen under a display ----

struct Frame {
    int pump;
    unsigned char *rgba;
    int width, height;
    const unsigned char *At(int x, int y) const { return rgba + 4 * (y * width + x); }
    bool Near(int x, int y, int r, int g, int b, int by) const
    {
        const unsigned char *p = At(x, y);
        return abs(p[0] - r) <= by && abs(p[1] - g) <= by && abs(p[2] - b) <= by;
    }
    // Pixels along the top and bottom edges with some colour: the leaf border.
    int ColouredEdge() const
    {
        int n = 0;
        for (int x = 0; x < width; x += 4)
            for (int y : {4, height - 5}) {
                const unsigned char *p = At(x, y);
                int high = p[0] > p[1] ? (p[0] > p[2] ? p[0] : p[2]) : (p[1] > p[2] ? p[1] : p[2]);
                int low = p[0] < p[1] ? (p[0] < p[2] ? p[0] : p[2]) : (p[1] < p[2] ? p[1] : p[2]);
                n += high - low > 30;
            }
        return n;
    }
    // Pixels along the top edge where green stands out: the leaf border's
    // leaves (a sky is blue there).
    int TopLeaves() const
    {
        int n = 0;
        for (int x = 0; x < width; x += 4) {
            const unsigned char *p = At(x, 4);
            n += p[1] > p[0] + 20 && p[1] > p[2] + 20;
        }
        return n;
    }
    // The share of pixels (every other one both ways) of the most common
    // colour, and of pure white.
    double LargestColourShare() const
    {
        std::unordered_map<uint32_t, int> counts;
        int all = 0, most = 0;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2, all++) {
                const unsigned char *p = At(x, y);
                int n = ++counts[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]];
                most = n > most ? n : most;
            }
        return (double)most / all;
    }
    double WhiteShare() const
    {
        int n = 0, all = 0;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2, all++)
                n += Near(x, y, 255, 255, 255, 0);
        return (double)n / all;
    }
};

struct ScreenRun {
    std::vector<Frame> frames;
    std::string reason, output;
    ~ScreenRun()
    {
        for (Frame &f : frames)
            free(f.rgba);
    }
};

// A run under the display on root, with the frames shown at the pumps kept
// (those a frame was shown at): false with the reason when none can be had.
bool RunWithShots(ScreenRun *run, const std::string &root, const std::string &script, int frames,
                  const std::vector<int> &pumps, const std::vector<std::string> &more = {})
{
    if (!HasDisplay()) {
        run->reason = "no display";
        return false;
    }
    std::string list;
    for (int p : pumps)
        list += (list.empty() ? "" : ",") + std::to_string(p);
    EXPECT_TRUE(WriteTextFile(root + "/shots.txt", script));
    std::vector<std::string> env = {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                                    "TARNWICK_FRAMES=" + std::to_string(frames),
                                    "TARNWICK_REGISTRY=" + root + "/shots.reg", "TARNWICK_INPUT=" + root + "/shots.txt",
                                    "TARNWICK_SCREENSHOT=" + root + "/shot.png", "TARNWICK_SCREENSHOT_AT=" + list};
    env.insert(env.end(), more.begin(), more.end());
    ProgramRun program = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/t", "-C2"}, env);
    EXPECT_EQ(program.status, 0) << program.output;
    run->output = program.output;
    if (program.output.find("SCREEN 640 480") == std::string::npos) {
        run->reason = "not a 640 x 480 screen";
        return false;
    }
    for (int p : pumps) {
        std::string bytes = ReadWholeFile(root + "/shot-" + std::to_string(p) + ".png");
        Frame f = {p, nullptr, 0, 0};
        if (!bytes.empty())
            f.rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &f.width, &f.height);
        if (f.rgba && f.width == 640 && f.height == 480)
            run->frames.push_back(f);
        else
            free(f.rgba);
    }
    if (run->frames.empty()) {
        run->reason = "no frame was shown (no OpenGL here?)";
        return false;
    }
    return true;
}

std::vector<int> Pumps(int from, int to, int step)
{
    std::vector<int> pumps;
    for (int p = from; p <= to; p += step)
        pumps.push_back(p);
    return pumps;
}

// The first pump whose frame fits, or -1.
template <typename Test> int FirstShowing(const ScreenRun &run, Test fits)
{
    for (const Frame &f : run.frames)
        if (fits(f))
            return f.pump;
    return -1;
}

// The sample data and its dictionaries as the game builds them (the start-up
// dictionaries of the headless tests would grey the pictures out), made once
// for the tests of this suite, and the finale's run on it: the race, its
// results, the end game sequence over one whole loop of its camera (8
// seconds, 480 frames: every fourth kept, from a second into it), then the
// page after it.
class PlaythroughScreenXvfb : public ::testing::Test {
protected:
    static std::string root;
    static ScreenRun *finale;
    static bool finaleShown;
    static constexpr int loopFirst = 2160, loopStep = 4, loopFrames = 120, endPress = 2400, afterEnd = 2800;

    static void SetUpTestSuite()
    {
        root = MakeScratchFolder("playshots");
        if (!HasDisplay())
            return;   // the runs say why they cannot be had
        ASSERT_TRUE(WriteSampleData(root));
        ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/t", "-C1"},
                                      {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + root + "/b.reg"});
        ASSERT_EQ(build.status, 0) << build.output;
    }
    static void TearDownTestSuite()
    {
        delete finale;
        finale = nullptr;
        RemoveFolder(root);
    }
    // The finale's run, made at the first call; null (the reason in the
    // run) when no frame can be had.
    static const ScreenRun *Finale()
    {
        if (!finale) {
            finale = new ScreenRun;
            std::vector<int> pumps = Pumps(1500, 2100, 50);
            for (int k = 0; k < loopFrames; k++)
                pumps.push_back(loopFirst + loopStep * k);
            pumps.push_back(afterEnd);
            pumps.push_back(afterEnd + 50);
            finaleShown = RunWithShots(finale, root, FinaleScript(endPress), afterEnd + 50, pumps,
                                       {"TARNWICK_CHALLENGE=34,0,57,1"});
        }
        return finaleShown ? finale : nullptr;
    }
};
std::string PlaythroughScreenXvfb::root;
ScreenRun *PlaythroughScreenXvfb::finale;
bool PlaythroughScreenXvfb::finaleShown;

TEST_F(PlaythroughScreenXvfb, EachKindOfScreenShowsItsOwnPicture)
{
    // the new game of the save run up to the loading scene of its race
    ScreenRun menus;
    if (!RunWithShots(&menus, root, SaveScript, 720, Pumps(300, 720, 25))) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << menus.reason;
    }
    // the title's menus: the leaf border and a bar in its cycle colour (on the dark panel texture)
    EXPECT_NE(FirstShowing(menus, [](const Frame &f) { return f.ColouredEdge() > 100 && f.Near(60, 165, 42, 63, 0, 6); }), -1)
        << "no menu";
    // the character select: the leaf border over the backdrop's grey
    EXPECT_NE(FirstShowing(menus, [](const Frame &f) { return f.ColouredEdge() > 100 && f.Near(630, 5, 128, 128, 128, 3); }),
              -1)
        << "no character select";
    // the loading scene: its sky in the top corners, the dark green ground
    // its models lay in the bottom ones
    EXPECT_NE(FirstShowing(menus,
                           [](const Frame &f) {
                               return f.Near(5, 5, 165, 220, 245, 8) && f.Near(634, 5, 165, 220, 245, 8) &&
                                      f.Near(5, 474, 30, 52, 29, 10) && f.Near(634, 474, 30, 52, 29, 10);
                           }),
              -1)
        << "no loading scene";

    // the finale won: the race, its results and the end game sequence
    const ScreenRun *run = Finale();
    ASSERT_NE(run, nullptr) << finale->reason;
    // the race: the place badge top left and the time panel top right (both
    // let the sky over the course's low hills show through a little)
    EXPECT_NE(FirstShowing(*run,
                           [](const Frame &f) {
                               return f.Near(45, 40, 152, 137, 70, 12) && f.Near(525, 30, 39, 84, 136, 12);
                           }),
              -1)
        << "no race";
    // the results: the won challenge's gold result bug standing in the panel
    // top left (its dark green beside it) and the rank panel top right with
    // Pell's portrait: its background, an eye's white and his skin; the
    // column under the portrait, where the ladder scrolls, the panel's own
    // dark green, not a black block
    EXPECT_NE(FirstShowing(*run,
                           [](const Frame &f) {
                               return f.Near(133, 80, 255, 98, 0, 12) && f.Near(60, 60, 21, 84, 10, 6) &&
                                      f.Near(592, 89, 184, 155, 82, 10) && f.Near(538, 107, 196, 196, 192, 10) &&
                                      f.Near(520, 107, 147, 94, 162, 10) && f.Near(500, 330, 21, 84, 10, 6);
                           }),
              -1)
        << "no results";
    // the end game: its sky over the middle of the top edge, no leaf border about it
    EXPECT_NE(FirstShowing(*run,
                           [](const Frame &f) {
                               const unsigned char *sky = f.At(320, 4);
                               return f.TopLeaves() < 10 && sky[2] > 180 && sky[2] > sky[0] + 25;
                           }),
              -1)
        << "no end game";
    // the page after it: "save?" in the leaf border over its own opaque black fade
    EXPECT_NE(FirstShowing(*run,
                           [](const Frame &f) {
                               return f.pump >= afterEnd && f.ColouredEdge() > 100 && f.Near(400, 300, 0, 0, 0, 2) &&
                                      f.Near(200, 350, 0, 0, 0, 2);
                           }),
              -1)
        << "no save page after the end game";
}

// Every kept frame of one whole loop of the end game's camera shows its
// stage: no colour covers 40 % of a frame (an empty backdrop, a bare world),
// no untextured face shows pure white beyond the overlay's text, no leaf
// border (the sequence has not ended), and the billboard's gold over the
// stage in every frame, wherever the camera stands.
TEST_F(PlaythroughScreenXvfb, TheEndGameShowsItsStageAcrossTheCameraLoop)
{
    const ScreenRun *run = Finale();
    if (!run) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << finale->reason;
    }
    std::string covered, white, bordered, noBoard;   // the pumps of the frames that fail
    int seen = 0;
    for (const Frame &f : run->frames) {
        if (f.pump < loopFirst || f.pump >= loopFirst + loopStep * loopFrames)
            continue;
        seen += 1;
        std::string pump = " " + std::to_string(f.pump);
        if (f.LargestColourShare() > 0.4)
            covered += pump;
        if (f.WhiteShare() > 0.01)
            white += pump;
        if (f.TopLeaves() >= 10)
            bordered += pump;
        int gold = 0;
        for (int y = 0; y < 240; y += 2)
            for (int x = 0; x < 640; x += 2)
                gold += f.Near(x, y, 230, 185, 65, 30);
        if (gold < 50)
            noBoard += pump;
    }
    EXPECT_EQ(seen, loopFrames);
    EXPECT_EQ(covered, "") << "frames with one colour over 40 %";
    EXPECT_EQ(white, "") << "frames with pure white over 1 %";
    EXPECT_EQ(bordered, "") << "frames with the leaf border: the sequence was over";
    EXPECT_EQ(noBoard, "") << "frames without the billboard's gold";
}

}  // namespace
