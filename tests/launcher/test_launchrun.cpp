// test_launchrun.cpp -- the built launcher run whole: it starts the built
// game with its command line, leaves no lock behind in the game, and its
// window under Xvfb lights exactly one label.
#include "launch_fixture.h"

#include "launchform.h"
#include "plat.h"

#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class LaunchRun : public LaunchTest {
protected:
    std::vector<std::string> ClickEnv(int frames, const std::vector<PointerStep> &steps)
    {
        std::string script = folder + "/clicks-" + std::to_string(scripts++) + ".txt";
        EXPECT_TRUE(WriteTextFile(script, PointerScript(steps)));
        std::vector<std::string> env = RunEnv(frames);
        env.push_back("TARNWICK_INPUT=" + script);
        return env;
    }
    int scripts = 0;
};

// Centres of the main menu's and the configuration menu's labels.
const PointerStep play = {320, 135, 1}, configure = {320, 218, 1};
const PointerStep selectControllers = {320, 157, 1};

// 1 once nobody holds the lock file at path (tried for up to 30 s).
int WaitForLockFree(const std::string &path)
{
    for (int i = 0; i < 3000; i++) {
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            int got = flock(fd, LOCK_EX | LOCK_NB) == 0;
            close(fd);   // closing lets go of a lock taken here
            if (got)
                return 1;
        }
        usleep(10000);
    }
    return 0;
}

TEST_F(LaunchRun, PlayStartsTheBuiltGameWithItsCommandLine)
{
    // the game lies next to the launcher; the install folder holds blanks and dashes
    std::string games = folder + "/Tarn-Test Games";
    ASSERT_TRUE(WriteTextFile(games + "/readme.txt", "x"));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", games}});
    ProgramRun run = RunLaunch(ClickEnv(40, {play}));
    EXPECT_EQ(run.status, 0);
    std::string line = "Command line: -S" + games + " -T" + games + "\\kivotexdic -C2\n";
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

TEST_F(LaunchRun, ASetUpModeOfTheGameRunsWhileTheLauncherStays)
{
    std::string games = folder + "/games";
    ASSERT_TRUE(WriteTextFile(games + "/readme.txt", "x"));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", games}});
    ProgramRun run = RunLaunch(ClickEnv(40, {configure, selectControllers}));
    EXPECT_EQ(run.status, 0);
    std::string line = "Command line: -S" + games + " -T" + games + "\\kivotexdic -C3\n";
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

// The game started by one launcher does not hold the launcher's lock: a
// launcher opened while it runs works.
TEST_F(LaunchRun, TheGameDoesNotKeepTheLock)
{
    std::string games = folder + "/games";
    std::string record = folder + "/game.txt", go = folder + "/go";
    ASSERT_TRUE(WriteScript(games + "/tarnwick",
                            "printf '%s\\n' \"$*\" >> '" + record + "'\n"
                            "i=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"));
    WriteGameSettings({{"installstatus", "2"}, {"installpath", games}});
    // the first launcher plays and ends; its game waits
    pid_t first = fork();
    if (first == 0) {
        ProgramRun run = RunLaunch(ClickEnv(40, {play}));
        _exit(run.status);
    }
    for (int i = 0; i < 800 && ReadWholeFile(record).empty(); i++)
        usleep(10000);
    ASSERT_EQ(ReadWholeFile(record), "-S" + games + " -T" + games + "\\kivotexdic -C2\n");
    // the first launcher may still be on its way out (slow under sanitizers):
    // wait until its lock is free, with the game still running
    ASSERT_TRUE(WaitForLockFree(runtime + "/tarnwick-launch.lock"));
    // a second launcher opens and starts a set-up mode
    pid_t second = fork();
    if (second == 0) {
        ProgramRun run = RunLaunch(ClickEnv(40, {configure, selectControllers}));
        _exit(run.status);
    }
    for (int i = 0; i < 3000 && ReadWholeFile(record).find("-C3") == std::string::npos; i++)
        usleep(10000);
    ASSERT_TRUE(WriteTextFile(go, ""));
    WaitForChildren();
    EXPECT_EQ(ReadWholeFile(record), "-S" + games + " -T" + games + "\\kivotexdic -C2\n" + "-S" + games + " -T" +
                                         games + "\\kivotexdic -C3\n");
}

// Under Xvfb: after Configure the pointer passes from one configuration
// label to another; only the second is lit, so every pure green pixel of the
// window lies in its box, and the other labels are white.
TEST(LaunchWindowXvfb, ExactlyOneConfigurationLabelIsLit)
{
    const char *display = getenv("DISPLAY");
    const char *video = getenv("TARNWICK_VIDEO");
    if (!display || !display[0] || (video && strcmp(video, "null") == 0))
        GTEST_SKIP() << "no display";
    std::string folder = MakeScratchFolder("launchshot");
    std::string registry = folder + "/registry.reg", shot = folder + "/shot.png", script = folder + "/moves.txt";
    ASSERT_TRUE(WriteTextFile(registry, "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick]\n"
                                        "\"installstatus\"=\"2\"\n\"language\"=\"7\"\n"));
    ASSERT_TRUE(WriteTextFile(script, PointerScript({configure, {320, 157, 0}, {320, 237, 0}})));
    ProgramRun run = RunProgram(LAUNCH_BIN, {},
                                {"TARNWICK_FRAMES=12", "TARNWICK_REGISTRY=" + registry, "XDG_RUNTIME_DIR=" + folder,
                                 "TARNWICK_DRIVES=/nowhere|none", "TARNWICK_INPUT=" + script,
                                 "TARNWICK_SCREENSHOT=" + shot});
    ASSERT_EQ(run.status, 0) << run.output;
    std::string bytes = ReadWholeFile(shot);
    if (bytes.empty())
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)\n" << run.output;
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(width, FORM_WIDTH);
    ASSERT_EQ(height, FORM_HEIGHT);
    // "Grafikmodus wählen": left 139, top 218, 361 x 39
    int inside = 0, outside = 0, white = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = rgba + 4 * (y * width + x);
            if (p[0] == 0 && p[1] == 255 && p[2] == 0) {
                if (x >= 139 && x < 139 + 361 && y >= 218 && y < 218 + 39)
                    inside++;
                else
                    outside++;
            }
            // white text of "Controller wählen" above it
            if (p[0] == 255 && p[1] == 255 && p[2] == 255 && y >= 138 && y < 177 && x >= 139 && x < 500)
                white++;
        }
    free(rgba);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 100);
}

// Under Xvfb: Play with the install folder gone leaves the window open with
// a line under the menus in the title's amber, where nothing else is amber.
TEST(LaunchWindowXvfb, AMissingInstallFolderIsWrittenUnderTheMenus)
{
    const char *display = getenv("DISPLAY");
    const char *video = getenv("TARNWICK_VIDEO");
    if (!display || !display[0] || (video && strcmp(video, "null") == 0))
        GTEST_SKIP() << "no display";
    std::string folder = MakeScratchFolder("launchgone");
    std::string registry = folder + "/registry.reg", shot = folder + "/shot.png", script = folder + "/moves.txt";
    ASSERT_TRUE(WriteTextFile(registry, "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick]\n"
                                        "\"installstatus\"=\"2\"\n\"installpath\"=\"" + folder + "/gone\"\n"));
    ASSERT_TRUE(WriteTextFile(script, PointerScript({play, {320, 20, 0}})));
    ProgramRun run = RunProgram(LAUNCH_BIN, {},
                                {"TARNWICK_FRAMES=12", "TARNWICK_REGISTRY=" + registry, "XDG_RUNTIME_DIR=" + folder,
                                 "TARNWICK_DRIVES=/nowhere|none", "TARNWICK_INPUT=" + script,
                                 "TARNWICK_SCREENSHOT=" + shot});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("launch: the install folder \"" + folder + "/gone\" is missing"), std::string::npos)
        << run.output;
    std::string bytes = ReadWholeFile(shot);
    if (bytes.empty())
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)\n" << run.output;
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    ASSERT_NE(rgba, nullptr);
    int amber = 0;
    for (int y = 392; y < 448 && y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = rgba + 4 * (y * width + x);
            amber += p[0] == 250 && p[1] == 196 && p[2] == 96;
        }
    free(rgba);
    EXPECT_GT(amber, 200);
    EXPECT_TRUE(RemoveFolder(folder));
}

} // namespace
