// The real program driven by an input script: F1 pressed by the script
// reaches racer 0's control record and toggles the debug overlay.
#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {

// Runs the game on the sample data with an input script for a number of frames.
ProgramRun RunWithScript(const std::string &folder, const char *script, int frames)
{
    std::string scriptPath = folder + "/input.txt";
    if (!WritePlayableRoot(folder, folder) || !WriteTextFile(scriptPath, script))
        return {-1, ""};
    return RunProgram(TARNWICK_BIN, {"-C2", "-S" + folder, "-T" + folder},
                      {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                       "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_INPUT=" + scriptPath,
                       "TARNWICK_REGISTRY=" + folder + "/registry.reg"});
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
// the game has ended between them, long before the frame limit.
TEST(InputScript, TheKeysWalkFromTheTitleThroughTheMenusToQuit)
{
    std::string folder = MakeScratchFolder("script");
    ProgramRun run = RunWithScript(folder,
                                  "30 key Return 1\n31 key Return 0\n"
                                  "60 key Down 1\n61 key Down 0\n"
                                  "70 key Down 1\n71 key Down 0\n"
                                  "80 key Down 1\n81 key Down 0\n"
                                  "90 key Return 1\n91 key Return 0\n"
                                  "100 key F1 1\n101 key F1 0\n"
                                  "120 key Up 1\n121 key Up 0\n"
                                  "130 key Return 1\n131 key Return 0\n"
                                  "200 key F1 1\n201 key F1 0\n",
                                  3000);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstOutOfOrder(run.output, {"Current level restarted\n", "initiating singlemultioptionsmenu\n",
                                           "\nGame playing...\n\n", "Debug overlay on", "\n\nQUITTING KIVO RACING\n",
                                           "\nGame has finshed. Goodbye.\n"}),
              -1)
        << run.output;
    EXPECT_EQ(run.output.find("Debug overlay off"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Option is greyed out"), std::string::npos) << run.output;
    EXPECT_TRUE(RemoveFolder(folder));
}

}  // namespace
