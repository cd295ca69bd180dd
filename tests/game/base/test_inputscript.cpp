// The real program driven by an input script: F1 pressed by the script
// reaches racer 0's control record and toggles the debug overlay; the menu
// keys walk the menus with their cues.
#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the game on a written data root with an input script for a number of
// frames, keeping the sound in a capture file when one is named.
ProgramRun RunScript(const std::string &folder, const char *script, int frames, const std::string &capture = "")
{
    std::string scriptPath = folder + "/input.txt";
    if (!WriteTextFile(scriptPath, script))
        return {-1, ""};
    std::vector<std::string> env = {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                    "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_INPUT=" + scriptPath,
                                    "TARNWICK_REGISTRY=" + folder + "/registry.reg"};
    if (!capture.empty())
        env.push_back("TARNWICK_SOUND_CAPTURE=" + capture);
    return RunProgram(TARNWICK_BIN, {"-C2", "-S" + folder, "-T" + folder}, env);
}

// Runs the game on the sample data with an input script for a number of frames.
ProgramRun RunWithScript(const std::string &folder, const char *script, int frames)
{
    if (!WritePlayableRoot(folder, folder))
        return {-1, ""};
    return RunScript(folder, script, frames);
}

// The pumps (from 1) at which two sound captures start to differ after
// sounding the same, and the pumps of the first.
std::vector<int> DifferingRuns(const std::string &a, const std::string &b, int *pumpsOfA)
{
    enum { HEADER = 44, PUMP_BYTES = 735 * 4 };
    *pumpsOfA = a.size() > HEADER ? (int)((a.size() - HEADER) / PUMP_BYTES) : 0;
    int pumps = (int)((std::min(a.size(), b.size()) - HEADER) / PUMP_BYTES);
    std::vector<int> starts;
    bool before = false;
    for (int k = 0; k < pumps; k++) {
        bool differs = a.compare(HEADER + (size_t)k * PUMP_BYTES, PUMP_BYTES, b, HEADER + (size_t)k * PUMP_BYTES,
                                 PUMP_BYTES) != 0;
        if (differs && !before)
            starts.push_back(k + 1);
        before = differs;
    }
    return starts;
}

TEST(InputScript, KeyPressReachesRacerZero)
{
    std::string folder = MakeScratchFolder("script");
    ProgramRun run = RunWithScript(folder,
                                  "# F1 down for two frames, then once more\n"
                                  "5 key F1 1\n"
                                  "7 key F1 0\n"
                                  "9 key F1 1\n"
                                  "10 key F1 0\n",
                                  1200);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("input: playing 4 events"), std::string::npos) << run.output;
    size_t on = run.output.find("Debug overlay on");
    size_t off = run.output.find("Debug overlay off");
    ASSERT_NE(on, std::string::npos) << run.output;
    ASSERT_NE(off, std::string::npos) << run.output;
    EXPECT_LT(on, off);
    // the held key toggles once, not once a frame
    EXPECT_EQ(run.output.find("Debug overlay on", on + 1), std::string::npos);
    // the controller file was created with its defaults
    EXPECT_EQ(ReadWholeFile(folder + "/controller.ini").size(), 712u);
    EXPECT_TRUE(RemoveFolder(folder));
}

TEST(InputScript, WithoutKeysNothingToggles)
{
    std::string folder = MakeScratchFolder("script");
    ProgramRun run = RunWithScript(folder, "5 key A 1\n6 bogus line here\n", 1200);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("line 2: unknown device or control"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Debug overlay"), std::string::npos) << run.output;
    EXPECT_TRUE(RemoveFolder(folder));
}

// The title page opens over the demo after the first load; the keys walk
// from it to the main menu, down to its quit entry, into the question (which
// opens on "no"), up to "yes" and out. F1 marks main-loop polls 100 and 200:
// the game has ended between them, long before the frame limit. Against a
// run with the markers alone, the sound differs first at each key's cue: at
// polls 30, 60, 70, 80, 90 and 120 (the quit at 130 ends the capture).
TEST(InputScript, TheKeysWalkFromTheTitleThroughTheMenusToQuitWithTheirCues)
{
    std::string folder = MakeScratchFolder("script");
    ASSERT_TRUE(WritePlayableRoot(folder, folder));
    const char *markers = "100 key F1 1\n101 key F1 0\n200 key F1 1\n201 key F1 0\n";
    ProgramRun run = RunScript(folder,
                               "30 key Return 1\n31 key Return 0\n"
                               "60 key Down 1\n61 key Down 0\n"
                               "70 key Down 1\n71 key Down 0\n"
                               "80 key Down 1\n81 key Down 0\n"
                               "90 key Return 1\n91 key Return 0\n"
                               "100 key F1 1\n101 key F1 0\n"
                               "120 key Up 1\n121 key Up 0\n"
                               "130 key Return 1\n131 key Return 0\n"
                               "200 key F1 1\n201 key F1 0\n",
                               3000, folder + "/keys.wav");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstOutOfOrder(run.output, {"Current level restarted\n", "initiating singlemultioptionsmenu\n",
                                           "\nGame playing...\n\n", "Debug overlay on", "\n\nQUITTING KIVO RACING\n",
                                           "\nGame has finshed. Goodbye.\n"}),
              -1)
        << run.output;
    EXPECT_EQ(run.output.find("Debug overlay off"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Option is greyed out"), std::string::npos) << run.output;
    ProgramRun quiet = RunScript(folder, markers, 600, folder + "/markers.wav");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    int pumps = 0;
    std::vector<int> starts = DifferingRuns(ReadWholeFile(folder + "/keys.wav"), ReadWholeFile(folder + "/markers.wav"),
                                            &pumps);
    ASSERT_EQ(starts.size(), 6u) << ::testing::PrintToString(starts);
    EXPECT_GT(starts[0], 300);   // after the first load
    std::vector<int> polls;
    for (int start : starts)
        polls.push_back(start - starts[0] + 30);
    EXPECT_EQ(polls, (std::vector<int>{30, 60, 70, 80, 90, 120}));
    EXPECT_NEAR(pumps - starts[0] + 30, 130, 2);   // the capture ends with the quit
    EXPECT_TRUE(RemoveFolder(folder));
}

}  // namespace
