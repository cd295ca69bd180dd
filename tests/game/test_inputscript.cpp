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

}  // namespace
