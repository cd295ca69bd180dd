// The command line, the keyboard hooks, the data path, the settings store,
// and whole runs of the built game.
#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include "base/registry.h"
#include "base/gamestate.h"
#include "shell/winmain.h"

#include "plat.h"

#include <stdlib.h>
#include <string.h>

namespace {

struct CommandLineCase {
    const char *line;
    int mode;
    const char *dataRoot;
    const char *targetFolder;
};

// A relative folder as the program keeps it: taken from where it started.
std::string FromStart(const std::string &relative)
{
    if (relative.empty())
        return relative;
    // the start may be the root itself (a test before may have changed there first)
    std::string start = PlatStartDirectory();
    return start + (start.back() == '/' ? "" : "/") + relative;
}

TEST(CommandLine, Table)
{
    const CommandLineCase cases[] = {
        {"", -1, "", ""},
        {"-Sroot -Ttarget", -1, nullptr, nullptr},       // no run mode
        {"-C2", 2, "", ""},
        {"-C9", 0, "", ""},
        {"-C", 0, "", ""},                                // C as the last two characters
        {"-S/root -C", 0, "/root", ""},
        {"-c2", -1, nullptr, nullptr},                    // option letters are case-sensitive
        {"-C2 -X", -1, nullptr, nullptr},                 // another letter even after a good C
        {"-C2 -", -1, nullptr, nullptr},                  // a '-' as the last character
        {"-SD:\\Tarn-Test -TD:\\Tarn-Test\\kivotexdic -C2", 2, "D:\\Tarn-Test", "D:\\Tarn-Test\\kivotexdic"},
        {"-SC:\\Games\\Tarnwick -TC:\\Games\\Tarnwick\\kivotexdic -C4", 4, "C:\\Games\\Tarnwick", "C:\\Games\\Tarnwick\\kivotexdic"},
        {"-C5 -S/root -T\\last", 5, "/root", "\\last"},   // T given last runs to the end
        {"-S/a -Qb -C2", 2, "/a -Qb", ""},                // another letter inside a value is the folder's
        {"  -C3  ", 3, "", ""},
    };
    for (const CommandLineCase &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseCommandLine(c.line), c.mode);
        EXPECT_EQ(RunMode, c.mode);
        if (c.dataRoot) {
            EXPECT_STREQ(DataRoot, c.dataRoot);
            EXPECT_STREQ(TargetFolder, c.targetFolder);
            std::string audio = std::string(c.dataRoot) + "\\kivo_audio\\";
            EXPECT_STREQ(AudioFolder, audio.c_str());
        }
    }
    EXPECT_EQ(ParseCommandLine(nullptr), -1);
}

TEST(CommandLine, RelativeFoldersAreTakenFromWhereTheProgramStarted)
{
    ASSERT_EQ(ParseCommandLine("-Sdata -Tdata\\kivotexdic -C2"), 2);
    EXPECT_EQ(std::string(DataRoot), FromStart("data"));
    EXPECT_EQ(std::string(TargetFolder), FromStart("data\\kivotexdic"));
    EXPECT_EQ(std::string(AudioFolder), FromStart("data") + "\\kivo_audio\\");
    ASSERT_EQ(ParseCommandLine("-S../up -C2"), 2);
    EXPECT_EQ(std::string(DataRoot), FromStart("../up"));
}

TEST(CommandLine, OverLongFoldersAreRefused)
{
    // the limits count the folder as kept: absolute
    std::string root115 = "/" + std::string(114, 'r'), root116 = "/" + std::string(115, 'r');
    std::string target127 = "/" + std::string(126, 't'), target128 = "/" + std::string(127, 't');
    EXPECT_EQ(ParseCommandLine(("-S" + root115 + " -C2").c_str()), 2);
    EXPECT_EQ(strlen(AudioFolder), 127u);
    EXPECT_EQ(ParseCommandLine(("-S" + root116 + " -C2").c_str()), -1);
    EXPECT_EQ(ParseCommandLine(("-T" + target127 + " -C2").c_str()), 2);
    EXPECT_EQ(ParseCommandLine(("-T" + target128 + " -C2").c_str()), -1);
    EXPECT_EQ(ParseCommandLine(("-C2 -T" + target128).c_str()), -1);
    // a relative folder that fits only until it is made absolute
    std::string relative(116 - strlen(PlatStartDirectory()), 'r');
    EXPECT_EQ(ParseCommandLine(("-S" + relative + " -C2").c_str()), -1);
}

TEST(DataPath, JoinsAndRefusesWhatDoesNotFit)
{
    ASSERT_EQ(ParseCommandLine("-S/data -C2"), 2);
    EXPECT_STREQ(MakeDataPath("\\tracks\\t1.trk"), "/data\\tracks\\t1.trk");
    EXPECT_STREQ(MakeDataPath("tracks/t1.trk"), "/data/tracks/t1.trk");
    std::string longPath(130, 'x');
    EXPECT_EQ(MakeDataPath(longPath.c_str()), nullptr);
}

TEST(KeyboardHooks, Tables)
{
    struct { int vk; int swallowed; } plain[] = {
        {VK_MENU, 1}, {VK_TAB, 1}, {VK_F4, 1}, {VK_ESCAPE, 0}, {'A', 0}, {13, 0},
    };
    for (auto &c : plain)
        EXPECT_EQ(KeyboardHookProc(HC_ACTION, c.vk, 0), c.swallowed) << c.vk;
    EXPECT_EQ(KeyboardHookProc(3, VK_TAB, 0), 1);   // whatever the hook code

    struct { int code; KeyHookEvent event; int swallowed; } lowLevel[] = {
        {HC_ACTION, {VK_ESCAPE, 0, 1}, 1},              // Ctrl+Esc
        {HC_ACTION, {VK_ESCAPE, 0, 0}, 0},              // Esc alone
        {HC_ACTION, {VK_TAB, LLKHF_ALTDOWN, 0}, 1},     // Alt+Tab
        {HC_ACTION, {VK_F4, LLKHF_ALTDOWN, 0}, 1},      // Alt+F4
        {HC_ACTION, {VK_TAB, 0, 0}, 0},                 // Tab alone passes on the NT family
        {HC_ACTION, {VK_F4, 0, 0}, 0},
        {1, {VK_TAB, LLKHF_ALTDOWN, 0}, 0},             // only hook code 0 is looked at
    };
    for (auto &c : lowLevel)
        EXPECT_EQ(LowLevelKeyboardHookProc(c.code, WM_KEYDOWN, &c.event), c.swallowed) << c.event.vkCode;
}

TEST(Registry, ReadsWhatTheLauncherWritesAndCreatesOnlyTheBaseKey)
{
    std::string folder = MakeScratchFolder("registry");
    std::string file = folder + "/sub/registry.reg";
    setenv("TARNWICK_REGISTRY", file.c_str(), 1);
    // nothing there: the default; the base key is made, the sub key is not
    EXPECT_STREQ(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"), "c:\\kivo");
    EXPECT_TRUE(PlatRegKeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard"));
    EXPECT_FALSE(PlatRegKeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick"));

    const char *key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick";
    ASSERT_TRUE(PlatRegWriteString(key, "language", "1036"));
    ASSERT_TRUE(PlatRegWriteDword(key, "LOD", 1));
    ASSERT_TRUE(PlatRegWriteString(key, "installpath", "C:\\Program Files\\\"Tarnwick\""));
    EXPECT_STREQ(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"), "1036");
    EXPECT_STREQ(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "installpath"), "C:\\Program Files\\\"Tarnwick\"");
    // a REG_DWORD value read as a string gives the default
    EXPECT_STREQ(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "LOD"), "c:\\kivo");
    RegSetBaseKey(GAME_REGISTRY_BASE, HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(RegOpenSubKey(GAME_REGISTRY_SUB));
    EXPECT_EQ(RegReadDword("LOD", 7), 1u);
    EXPECT_EQ(RegReadDword("language", 7), 7u);
    EXPECT_EQ(RegReadDword("missing", 9), 9u);
    RegCloseKeys();
    // key names compare without case; a rewrite keeps the other values
    ASSERT_TRUE(PlatRegWriteString("hkey_local_machine\\software\\halvard\\tarnwick", "language", "7"));
    EXPECT_STREQ(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"), "7");
    unsigned lod = 0;
    EXPECT_EQ(PlatRegRead(key, "LOD", nullptr, 0, &lod), PLAT_REG_DWORD);
    EXPECT_EQ(lod, 1u);
}

std::vector<std::string> HeadlessEnv(const std::string &root, int frames)
{
    return {"TARNWICK_VIDEO=null", "TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
            "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + root + "/registry.reg"};
}

// The last line of a run's output (standard error, which holds it, ends with it).
std::string LastLine(std::string output)
{
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    size_t start = output.rfind('\n');
    return start == std::string::npos ? output : output.substr(start + 1);
}

// Each refused line ends with 123 and one line saying so, after the log's
// "Command line:": the usage, or why.
TEST(GameRun, RefusedCommandLinesEndWith123)
{
    std::string root = MakeScratchFolder("refused");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"--help"}, {"-X"}, {"-Sx", "-Ty"}, {"-c2"}, {"-C2", "-Q"}, {"-S" + std::string(200, 'a'), "-C2"}}) {
        ProgramRun run = RunProgram(TARNWICK_BIN, args, HeadlessEnv(root, 5));
        EXPECT_EQ(run.status, 123) << run.output;
        int said = 0;
        for (size_t at = 0; (at = run.output.find("tarnwick:", at)) != std::string::npos; at++)
            said += at == 0 || run.output[at - 1] == '\n';
        EXPECT_EQ(said, 1) << run.output;
        EXPECT_EQ(LastLine(run.output).rfind("tarnwick: ", 0), 0u) << run.output;
        EXPECT_EQ(run.output.rfind("Command line: ", 0), 0u) << run.output;
        if (args.size() < 2) {
            EXPECT_NE(run.output.find("tarnwick: usage: tarnwick -S<data root> -T<folder of generated files> -C<"),
                      std::string::npos)
                << run.output;
        }
    }
    ProgramRun longRun = RunProgram(TARNWICK_BIN, {"-S" + std::string(200, 'a'), "-C2"}, HeadlessEnv(root, 5));
    EXPECT_NE(longRun.output.find("longer than"), std::string::npos);
}

// A path to the same place, relative to the folder the tests run in.
std::string RelativeFromHere(const std::string &absolute)
{
    std::string up;
    for (const char *c = PlatStartDirectory(); *c; c++)
        if (*c == '/' && c[1])
            up += "../";
    return up + absolute.substr(1);
}

TEST(GameRun, FailuresEndWithTheirStatusAndOneLine)
{
    std::string root = MakeScratchFolder("failures");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;   // added to the headless ones
        int status;
        std::string line;
    };
    const Case cases[] = {
        {{"-S" + root + "/none", "-T" + root + "/gen", "-C2"}, {}, 3,
         "tarnwick: the data folder \"" + root + "/none\" does not exist\n"},
        {{"-S" + root, "-T" + root + "/gen", "-C2"}, {"SDL_VIDEODRIVER=bogus"}, 2,
         "tarnwick: the game could not start: SDL could not start"},
        {{"-S" + root, "-T" + root + "/gen", "-C2"}, {"SDL_VIDEODRIVER=dummy", "TARNWICK_VIDEO="}, 2,
         "tarnwick: the game could not start: the window could not be made"},
        {{"-S" + root, "-T" + root + "/gen", "-C1"}, {}, 4,
         "tarnwick: no texture dictionary could be written to \"" + root + "/gen\"\n"},
        {{"-S" + root, "-C1"}, {}, 4, "tarnwick: no texture dictionary could be written to \"\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 1] + " " + c.line);
        std::vector<std::string> env = HeadlessEnv(root, 30);
        env.insert(env.end(), c.env.begin(), c.env.end());
        ProgramRun run = RunProgram(TARNWICK_BIN, c.args, env);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_EQ(LastLine(run.output).rfind("tarnwick: ", 0), 0u) << run.output;
        EXPECT_EQ(run.output.find("Goodbye"), std::string::npos) << run.output;
    }
    // none of them wrote anything but the settings store and the folder of generated files
    for (const std::string &name : FilesIn(root))
        EXPECT_TRUE(name == "gen" || name == "registry.reg") << name;
    EXPECT_TRUE(RemoveFolder(root));
}

// A folder of generated files without the texture dictionaries: say so, and
// how they are made.
TEST(GameRun, MissingTextureDictionariesAreNamedWithTheWayToBuildThem)
{
    std::string root = MakeScratchFolder("nodictionaries");
    ASSERT_TRUE(WriteSampleData(root));
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/gen", "-C2"}, HeadlessEnv(root, 30));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(LastLine(run.output), "tarnwick: the texture dictionaries are missing from " + root +
                                        "/gen: build them with -C1 (scripts/play builds them before it plays)")
        << run.output;
    EXPECT_EQ(run.output.find("slalom cross"), std::string::npos) << run.output;
    EXPECT_TRUE(RemoveFolder(root));
}

TEST(GameRun, WithoutATargetFolderNothingIsWritten)
{
    // the controller dialog confirmed: the choice stays in memory
    std::string root = MakeScratchFolder("notarget");
    std::vector<std::string> env = HeadlessEnv(root, 30);
    env.push_back("TARNWICK_ANSWER=yes");
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-C3"}, env);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("dialog 109"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("controller.ini: no folder of generated files (-T)"), std::string::npos) << run.output;
    for (const std::string &name : FilesIn(root))
        EXPECT_EQ(name, "registry.reg");
    EXPECT_TRUE(RemoveFolder(root));
}

TEST(GameRun, RelativeFoldersAreTakenFromWhereTheProgramStarted)
{
    std::string root = MakeScratchFolder("relative");
    ASSERT_TRUE(WriteSampleData(root));
    std::string relative = RelativeFromHere(root);
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + relative, "-T" + relative + "/built", "-C1"}, HeadlessEnv(root, 30));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(PlatFileExists((root + "/built/logo.txd").c_str())) << run.output;
    EXPECT_TRUE(RemoveFolder(root));
}

TEST(GameRun, HeadlessPlayRunsTheLoopAndQuitsCleanly)
{
    std::string root = MakeScratchFolder("play");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/kivotexdic"));
    // a first run writes the default controller.ini
    RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "\\kivotexdic", "-C2"}, HeadlessEnv(root, 3));
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "\\kivotexdic", "-C2"}, HeadlessEnv(root, 30));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char *line : {"Cars Loaded", "Level Loaded", "Restarting current level", "Game playing..."})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // the same run again gives the same log: the fixed clock makes it repeatable
    ProgramRun again = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "\\kivotexdic", "-C2"}, HeadlessEnv(root, 30));
    EXPECT_EQ(again.output, run.output);
    EXPECT_TRUE(RemoveFolder(root));
}

} // namespace
