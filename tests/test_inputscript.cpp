// The real program driven by an input script: F1 pressed by the script
// reaches racer 0's control record and toggles the debug overlay.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {

// Writes a script into a fresh folder, runs the built program on it through the shell, and
// searches the collected output for the messages expected. RunWithScript does the run; its status
// stays -1 when the script cannot be written or the shell not started. Each test makes its folder
// first and removes it at the end.
struct ScriptRun {
    std::string output;
    int status = -1;
};

static ScriptRun RunWithScript(const char *folder, const char *script, int frames)
{
    std::string scriptPath = std::string(folder) + "/input.txt";
    FILE *f = fopen(scriptPath.c_str(), "w");
    ScriptRun run;
    if (!f)
        return run;
    fputs(script, f);
    fclose(f);
    // The variables are set for the program alone, and 2>&1 sends its error messages down the same
    // pipe.
    std::string command = std::string("cd ") + folder + " && TARNWICK_VIDEO=null SDL_AUDIODRIVER=dummy" +
                          " TARNWICK_CLOCK=fixed TARNWICK_FRAMES=" + std::to_string(frames) +
                          " TARNWICK_INPUT=" + scriptPath + " " + TARNWICK_BIN + " -C2 -S" + folder + " -T" +
                          folder + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    // Reads to the end before pclose, so the program never writes to a closed pipe.
    while (fgets(buffer, sizeof(buffer), pipe))
        run.output += buffer;
    // This is the raw wait status, not the exit code: an exit with 1 gives 256 on Linux. Zero
    // still means a clean exit.
    run.status = pclose(pipe);
    return run;
}

TEST(InputScript, KeyPressReachesRacerZero)
{
    char folder[] = "/tmp/tarnwick_script_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ScriptRun run = RunWithScript(folder,
                                  "# F1 down for two frames, then once more\n"
                                  "5 key F1 1\n"
                                  "7 key F1 0\n"
                                  "9 key F1 1\n"
                                  "10 key F1 0\n",
                                  1200);
    EXPECT_EQ(run.status, 0) << run.output;
    // Four events from five lines, as the comment line does not count.
    EXPECT_NE(run.output.find("input: playing 4 events"), std::string::npos) << run.output;
    size_t on = run.output.find("Debug overlay on");
    size_t off = run.output.find("Debug overlay off");
    ASSERT_NE(on, std::string::npos) << run.output;
    ASSERT_NE(off, std::string::npos) << run.output;
    // The press at 5 turns the overlay on and the one at 9 turns it off; the releases do nothing.
    EXPECT_LT(on, off);
    // the held key toggles once, not once a frame
    EXPECT_EQ(run.output.find("Debug overlay on", on + 1), std::string::npos);
    // the controller file was created with its defaults
    FILE *f = fopen((std::string(folder) + "/controller.ini").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fseek(f, 0, SEEK_END);
    EXPECT_EQ(ftell(f), 712);
    fclose(f);
    std::string clean = std::string("rm -rf ") + folder;
    EXPECT_EQ(system(clean.c_str()), 0);
}

TEST(InputScript, WithoutKeysNothingToggles)
{
    char folder[] = "/tmp/tarnwick_script_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ScriptRun run = RunWithScript(folder, "5 key A 1\n6 bogus line here\n", 1200);
    EXPECT_EQ(run.status, 0) << run.output;
    // The bad second line is reported by number, yet the run still ends with status 0.
    EXPECT_NE(run.output.find("line 2: unknown device or control"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Debug overlay"), std::string::npos) << run.output;
    std::string clean = std::string("rm -rf ") + folder;
    EXPECT_EQ(system(clean.c_str()), 0);
}

}  // namespace
