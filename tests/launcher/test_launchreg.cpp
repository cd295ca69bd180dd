// test_launchreg.cpp -- the launcher's settings helpers over the store, and
// starting programs from command lines.
#include "launch_fixture.h"

#include "launchreg.h"
#include "plat.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LaunchSettings : public LaunchTest {};

TEST_F(LaunchSettings, ReadsAsTheGameAndTheDesktopStoreThem)
{
    ASSERT_TRUE(WriteTextFile(registry,
                              "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick]\n"
                              "\"installstatus\"=\"2\"\n\"language\"=\"1\"\n\"empty\"=\"\"\n"
                              "\"number\"=dword:0000002a\n\n"
                              "[HKEY_CURRENT_USER\\Control Panel\\International]\n\"sLanguage\"=\"DEU\"\n"));
    struct Case {
        const char *key;
        const char *name;
        int root;
        const char *expected;
    } cases[] = {
        // the launcher's own reading spelling: lower case, trailing backslash
        {"software\\halvard\\tarnwick\\", "installstatus", ROOT_LOCAL_MACHINE, "2"},
        {GAME_KEY, "installstatus", ROOT_LOCAL_MACHINE, "2"},
        // a one-character string keeps its character
        {GAME_KEY, "language", ROOT_LOCAL_MACHINE, "1"},
        {GAME_KEY, "empty", ROOT_LOCAL_MACHINE, ""},
        {GAME_KEY, "number", ROOT_LOCAL_MACHINE, "42"},
        {GAME_KEY, "missing", ROOT_LOCAL_MACHINE, ""},
        {"SOFTWARE\\Halvard\\Other", "installstatus", ROOT_LOCAL_MACHINE, ""},
        {GAME_KEY, "installstatus", ROOT_CURRENT_USER, ""},
        {INTERNATIONAL_KEY, "sLanguage", ROOT_CURRENT_USER, "DEU"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(QueryKeyValue(c.key, c.name, c.root), c.expected) << c.key << " " << c.name;
}

TEST_F(LaunchSettings, WritesOnlyUnderAnExistingKeyAndOnlyKnownTypes)
{
    // no key: nothing written, the store is not even made
    SetMachineValue(GAME_KEY, "LOD", "0", VALUE_SZ);
    EXPECT_NE(access(registry.c_str(), F_OK), 0);
    ASSERT_TRUE(WriteTextFile(registry, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"));
    std::string before = ReadWholeFile(registry);
    SetMachineValue(GAME_KEY, "LOD", "0", VALUE_SZ);
    EXPECT_EQ(ReadWholeFile(registry), before);

    EXPECT_EQ(CreateKey(GAME_KEY, ROOT_LOCAL_MACHINE), RESULT_OK);
    SetMachineValue(GAME_KEY, "LOD", "0", VALUE_SZ);
    SetMachineValue(GAME_KEY, "count", "7", VALUE_DWORD);
    EXPECT_EQ(GameSetting("LOD"), "0");
    EXPECT_STREQ(QueryKeyValue(GAME_KEY, "count", ROOT_LOCAL_MACHINE), "7");

    LaunchKey key;
    ASSERT_EQ(OpenKey(GAME_KEY, ROOT_LOCAL_MACHINE, &key), RESULT_OK);
    before = ReadWholeFile(registry);
    EXPECT_EQ(WriteValueEx(&key, "binary", 3, "1"), 0);
    EXPECT_EQ(ReadWholeFile(registry), before);
    char value[16];
    EXPECT_EQ(ReadValueEx(&key, "binary", value, sizeof(value)), RESULT_NOT_FOUND);
    EXPECT_STREQ(value, "");
}

class LaunchProcess : public LaunchTest {};

TEST_F(LaunchProcess, AMissingProgramIsNotStarted)
{
    EXPECT_EQ(RunCommandLine("/nowhere/setup.exe"), 0);
    EXPECT_EQ(RunCommandLine(""), 0);
    EXPECT_EQ(RunCommandLine(("notepad.exe" + std::string(4000, 'x')).c_str()), 0);
    // a folder is no program
    EXPECT_EQ(RunCommandLine(folder.c_str()), 0);
}

// The game's command line, unquoted, through a folder with blanks, dashes and
// a capital T, reaches a program that joins its arguments exactly; the start
// does not wait for the program, and the ended program is collected.
TEST_F(LaunchProcess, TheLineArrivesUnchangedAndNothingIsLeftBehind)
{
    std::string games = folder + "/My Games/Tarn-Test T";
    std::string record = folder + "/record.txt";
    std::string go = folder + "/go";
    ASSERT_TRUE(WriteScript(games + "/tarnwick",
                            "i=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                            "printf '%s\\n' \"$*\" > '" + record + "'\n"));
    std::string windows = games;   // the launcher builds its lines with backslashes
    std::string rest = "-S" + windows + " -T" + windows + "\\kivotexdic -C2";
    ASSERT_NE(RunCommandLine((windows + "\\tarnwick.exe " + rest).c_str()), 0);
    EXPECT_NE(access(record.c_str(), F_OK), 0) << "the start waited for the program";
    ASSERT_TRUE(WriteTextFile(go, ""));
    int reaped = 0;
    for (int i = 0; i < 800 && !reaped; i++) {
        reaped = PlatProcessReap();
        if (!reaped)
            usleep(10000);
    }
    EXPECT_EQ(reaped, 1);
    EXPECT_EQ(ReadWholeFile(record), rest + "\n");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LaunchProcess, TheGameIsFoundNextToTheLauncher)
{
    // the built game lies next to the test programs; it refuses this line at once
    ASSERT_NE(RunCommandLine("/nowhere/Tarnwick.exe -X"), 0);
    int status = 0;
    ASSERT_GT(wait(&status), 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 123);
}

TEST_F(LaunchProcess, TheReadmeOpensWithTheViewerByItsRealPath)
{
    std::string record = folder + "/viewer.txt";
    ASSERT_TRUE(WriteRecorder(folder + "/viewer", record));
    ASSERT_TRUE(WriteTextFile(folder + "/Game Dir/readmeF.txt", "lisez-moi\n"));
    setenv("TARNWICK_VIEWER", (folder + "/viewer").c_str(), 1);
    ASSERT_NE(RunCommandLine(("notepad.exe " + folder + "\\GAME DIR\\READMEF.TXT").c_str()), 0);
    WaitForChildren();
    EXPECT_EQ(ReadWholeFile(record), folder + "/Game Dir/readmeF.txt\n");
}

} // namespace
