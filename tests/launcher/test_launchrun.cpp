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

// Runs the launcher for twelve frames under the settings-store values
// REGISTRY and the pointer SCRIPT and reads its last frame; false (with the
// reason in *why) when there is no display or a clean run showed no frame,
// so the caller skips. A failed run returns true for the caller to report.
struct LaunchShot {
    ProgramRun run;
    unsigned char *rgba = nullptr;
    int width = 0, height = 0;
};

static bool RunLaunchForShot(const std::string &folder, const std::string &registry, const std::string &script,
                             LaunchShot *shot, std::string *why)
{
    if (!HasDisplay()) {
        *why = "no display";
        return false;
    }
    std::string png = folder + "/shot.png", reg = folder + "/registry.reg", moves = folder + "/moves.txt";
    EXPECT_TRUE(WriteTextFile(reg, "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick]\n" +
                                       registry));
    EXPECT_TRUE(WriteTextFile(moves, script));
    shot->run = RunProgram(LAUNCH_BIN, {},
                           {"TARNWICK_FRAMES=12", "TARNWICK_REGISTRY=" + reg, "XDG_RUNTIME_DIR=" + folder,
                            "TARNWICK_DRIVES=/nowhere|none", "TARNWICK_INPUT=" + moves, "TARNWICK_SCREENSHOT=" + png});
    std::string bytes = ReadWholeFile(png);
    if (shot->run.status != 0 || bytes.empty()) {
        *why = "no frame was shown (no OpenGL here?)\n" + shot->run.output;
        return shot->run.status != 0;   // a failed run is the caller's to report
    }
    shot->rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &shot->width, &shot->height);
    return true;
}

// Under Xvfb: after Configure the pointer passes from one configuration
// label to another; only the second is lit, so every pure green pixel of the
// window lies in its box, and the other labels are white.
TEST(LaunchWindowXvfb, ExactlyOneConfigurationLabelIsLit)
{
    std::string folder = MakeScratchFolder("launchshot"), why;
    LaunchShot shot;
    if (!RunLaunchForShot(folder, "\"installstatus\"=\"2\"\n\"language\"=\"7\"\n",
                          PointerScript({configure, {320, 157, 0}, {320, 237, 0}}), &shot, &why))
        GTEST_SKIP() << why;
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_NE(shot.rgba, nullptr);
    int width = shot.width, height = shot.height;
    ASSERT_EQ(width, FORM_WIDTH);
    ASSERT_EQ(height, FORM_HEIGHT);
    // "Grafikmodus wählen": left 139, top 218, 361 x 39
    int inside = 0, outside = 0, white = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = shot.rgba + 4 * (y * width + x);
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
    free(shot.rgba);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 100);
}

// Under Xvfb: Play with the install folder gone leaves the window open with
// a line under the menus in the title's amber, where nothing else is amber.
TEST(LaunchWindowXvfb, AMissingInstallFolderIsWrittenUnderTheMenus)
{
    std::string folder = MakeScratchFolder("launchgone"), why;
    LaunchShot shot;
    if (!RunLaunchForShot(folder, "\"installstatus\"=\"2\"\n\"installpath\"=\"" + folder + "/gone\"\n",
                          PointerScript({play, {320, 20, 0}}), &shot, &why))
        GTEST_SKIP() << why;
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    EXPECT_NE(shot.run.output.find("launch: the install folder \"" + folder + "/gone\" is missing"), std::string::npos)
        << shot.run.output;
    ASSERT_NE(shot.rgba, nullptr);
    int amber = 0;
    for (int y = 392; y < 448 && y < shot.height; y++)
        for (int x = 0; x < shot.width; x++) {
            const unsigned char *p = shot.rgba + 4 * (y * shot.width + x);
            amber += p[0] == 250 && p[1] == 196 && p[2] == 96;
        }
    free(shot.rgba);
    EXPECT_GT(amber, 200);
    EXPECT_TRUE(RemoveFolder(folder));
}

} // namespace
