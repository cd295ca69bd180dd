// Content paths: Windows-style names resolved on Linux in any letter case;
// the path joiner, the whole-file writer (through symbolic links, keeping the
// file it replaces), the start folder, and the settings store's file: what it
// keeps, merges, skips and refuses.
#include <gtest/gtest.h>

#include "testutil.h"

#include "plat.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(PathResolver, MatchesEachComponentWithoutCase)
{
    std::string root = MakeScratchFolder("paths");
    ASSERT_TRUE(WriteTextFile(root + "/Data/Worlds/Course1.BSP", "x"));
    char out[1024];
    std::string windowsPath = root + "\\data\\WORLDS\\course1.bsp";
    EXPECT_EQ(PlatResolvePath(windowsPath.c_str(), out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), root + "/Data/Worlds/Course1.BSP");
    std::string missing = root + "\\data\\worlds\\none.bsp";
    EXPECT_EQ(PlatResolvePath(missing.c_str(), out, sizeof(out)), 0);
    EXPECT_EQ(std::string(out), root + "/Data/Worlds/none.bsp");   // the found part in its real case
    char tiny[8];
    EXPECT_EQ(PlatResolvePath(windowsPath.c_str(), tiny, sizeof(tiny)), -1);
    FILE *f = PlatFileOpen(windowsPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // a drive letter names the file system's root
    EXPECT_EQ(PlatResolvePath(("c:" + windowsPath).c_str(), out, sizeof(out)), 1);
}

TEST(PathJoin, Table)
{
    struct Case {
        const char *dir, *name;
        int size;
        const char *joined;   // null: does not fit
    };
    const Case cases[] = {
        {"/data", "logo.txd", 64, "/data/logo.txd"},
        {"/data", "/logo.txd", 64, "/data/logo.txd"},
        {"/data/", "logo.txd", 64, "/data/logo.txd"},
        {"c:\\kivo", "\\tracks\\t1.trk", 64, "c:\\kivo\\tracks\\t1.trk"},   // the separator given is kept
        {"c:\\kivo\\", "x", 64, "c:\\kivo\\x"},
        {"", "/controller.ini", 64, "/controller.ini"},
        {"/data", "", 64, "/data"},
        {nullptr, "name", 64, "name"},
        {"ab", "cd", 6, "ab/cd"},   // exactly fits with its terminator
        {"ab", "cd", 5, nullptr},
        {"ab", "/cd", 5, nullptr},
        {"", "", 1, ""},
        {"a", "", 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dir ? c.dir : "(null)") + " + " + c.name);
        char out[64];
        memset(out, 'z', sizeof(out));
        int ok = PlatPathJoin(out, c.size, c.dir, c.name);
        EXPECT_EQ(ok, c.joined != nullptr);
        EXPECT_STREQ(out, c.joined ? c.joined : "");
    }
    // the folder's own buffer may take the result
    char path[32] = "/data";
    ASSERT_TRUE(PlatPathJoin(path, sizeof(path), path, "logo.txd"));
    EXPECT_STREQ(path, "/data/logo.txd");
    EXPECT_FALSE(PlatPathJoin(nullptr, 8, "a", "b"));
}

struct FileWriter : ::testing::Test {
    std::string folder;
    void SetUp() override { folder = MakeScratchFolder("writer"); }
    void TearDown() override { EXPECT_TRUE(RemoveFolder(folder)); }
    std::string At(const char *name) const { return folder + "/" + name; }
};

TEST_F(FileWriter, WritesWholeFilesAndReplacesOldOnesLeavingNothingBeside)
{
    EXPECT_TRUE(PlatFileWriteWhole(At("a.bin").c_str(), "first", 5));
    EXPECT_EQ(ReadWholeFile(At("a.bin")), "first");
    ASSERT_EQ(chmod(At("a.bin").c_str(), 0640), 0);
    EXPECT_TRUE(PlatFileWriteWhole(At("a.bin").c_str(), "second!", 7));
    EXPECT_EQ(ReadWholeFile(At("a.bin")), "second!");
    struct stat st;
    ASSERT_EQ(stat(At("a.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);   // the old file's permissions stay
    EXPECT_TRUE(PlatFileWriteWhole(At("empty").c_str(), nullptr, 0));
    EXPECT_EQ(ReadWholeFile(At("empty")), "");
    // Windows-style paths resolve like every content path
    EXPECT_TRUE(PlatFileWriteWhole((folder + "\\A.BIN").c_str(), "third", 5));
    EXPECT_EQ(ReadWholeFile(At("a.bin")), "third");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"a.bin", "empty"}));
}

TEST_F(FileWriter, FailuresKeepTheOldFileAndLeaveNoTemporaryFile)
{
    ASSERT_TRUE(WriteTextFile(At("keep.txt"), "old"));
    ASSERT_EQ(mkdir(At("folder").c_str(), 0755), 0);
    EXPECT_FALSE(PlatFileWriteWhole(At("folder").c_str(), "x", 1));            // a folder in its place
    EXPECT_FALSE(PlatFileWriteWhole(At("missing/x.txt").c_str(), "x", 1));     // no such folder
    EXPECT_FALSE(PlatFileWriteWhole((folder + "/").c_str(), "x", 1));          // names no file
    EXPECT_FALSE(PlatFileWriteWhole(At("keep.txt").c_str(), nullptr, 4));
    EXPECT_FALSE(PlatFileWriteWhole(At("keep.txt").c_str(), "x", -1));
    // the disk refuses the bytes half way (a file size limit): the old file stays whole
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(100000, 'n');
        _exit(PlatFileWriteWhole(At("keep.txt").c_str(), big.data(), (long)big.size()) ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadWholeFile(At("keep.txt")), "old");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"folder", "keep.txt"}));
}

// A name that is a symbolic link (or a chain of them, relative or absolute)
// is written through to the file it ends at, beside that file, and stays a
// link; a link to nothing makes its file; a loop is refused and left, and
// what a name is that cannot be examined is told apart from a missing file.
TEST_F(FileWriter, LinksAreWrittenThroughAndLoopsRefused)
{
    ASSERT_EQ(mkdir(At("far").c_str(), 0755), 0);
    ASSERT_TRUE(WriteTextFile(At("far/real"), "old"));
    ASSERT_EQ(symlink("far/real", At("near").c_str()), 0);
    ASSERT_EQ(symlink(At("near").c_str(), At("first").c_str()), 0);   // absolute, to a link
    ASSERT_EQ(symlink("far/none", At("dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop2", At("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", At("loop2").c_str()), 0);
    EXPECT_TRUE(PlatFileWriteWhole(At("first").c_str(), "new", 3));
    EXPECT_EQ(ReadWholeFile(At("far/real")), "new");
    EXPECT_TRUE(PlatFileWriteWhole(At("dangling").c_str(), "made", 4));
    EXPECT_EQ(ReadWholeFile(At("far/none")), "made");
    EXPECT_FALSE(PlatFileWriteWhole(At("loop1").c_str(), "x", 1));
    EXPECT_STREQ(PlatFileError(), strerror(ELOOP));
    for (const char *link : {"near", "first", "dangling", "loop1", "loop2"}) {
        struct stat st;
        EXPECT_TRUE(lstat(At(link).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(FilesIn(At("far")), (std::vector<std::string>{"none", "real"}));
    const struct {
        const char *name;
        int kind;
    } kinds[] = {{"first", PLAT_FILE_REGULAR}, {"far", PLAT_FILE_FOLDER}, {"nothing", PLAT_FILE_MISSING},
                 {"nothing/below", PLAT_FILE_MISSING}, {"far/real/below", PLAT_FILE_MISSING},
                 {"loop1", PLAT_FILE_UNKNOWN}};
    for (const auto &k : kinds)
        EXPECT_EQ(PlatFileKind(At(k.name).c_str()), k.kind) << k.name;
    EXPECT_EQ(PlatFileKind(At("loop2").c_str()), PLAT_FILE_UNKNOWN);
    EXPECT_STREQ(PlatFileError(), strerror(ELOOP));
}

// A write may keep the file it replaces under the name and a suffix: every
// byte, the same file (no copy), one kept file that the next one replaces;
// with nothing to replace nothing is kept, a file the program wrote itself
// (and no one changed since) is not kept over a kept one, and a kept name
// that cannot be taken stops the write.
TEST_F(FileWriter, TheReplacedFileCanBeKeptAside)
{
    char kept[1100];
    EXPECT_TRUE(PlatFileWriteWholeKeeping(At("f").c_str(), "one", 3, ".bad", kept, sizeof(kept)));
    EXPECT_STREQ(kept, "");
    ASSERT_EQ(unlink(At("f").c_str()), 0);
    ASSERT_TRUE(WriteTextFile(At("f"), "mine"));   // a player's file in its place
    struct stat was, now;
    ASSERT_EQ(stat(At("f").c_str(), &was), 0);
    EXPECT_TRUE(PlatFileWriteWholeKeeping(At("f").c_str(), "two", 3, ".bad", kept, sizeof(kept)));
    EXPECT_EQ(std::string(kept), At("f.bad"));
    ASSERT_EQ(stat(At("f.bad").c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(ReadWholeFile(At("f.bad")), "mine");
    // the program's own file of a moment ago holds nothing of the player's
    EXPECT_TRUE(PlatFileWriteWholeKeeping(At("f").c_str(), "three", 5, ".bad", kept, sizeof(kept)));
    EXPECT_STREQ(kept, "");
    EXPECT_EQ(ReadWholeFile(At("f.bad")), "mine");
    EXPECT_EQ(ReadWholeFile(At("f")), "three");
    // one the player changed since is theirs, and takes the kept copy's place
    ASSERT_TRUE(WriteTextFile(At("f"), "theirs"));
    EXPECT_TRUE(PlatFileWriteWholeKeeping(At("f").c_str(), "four", 4, ".bad", nullptr, 0));
    EXPECT_EQ(ReadWholeFile(At("f.bad")), "theirs");
    EXPECT_EQ(ReadWholeFile(At("f")), "four");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"f", "f.bad"}));
    // a folder where the kept file would go: nothing is replaced
    ASSERT_EQ(mkdir(At("g.bad").c_str(), 0755), 0);
    ASSERT_TRUE(WriteTextFile(At("g"), "keep me"));
    EXPECT_FALSE(PlatFileWriteWholeKeeping(At("g").c_str(), "lost", 4, ".bad", kept, sizeof(kept)));
    EXPECT_EQ(ReadWholeFile(At("g")), "keep me");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"f", "f.bad", "g", "g.bad"}));
}

// Run as an ordinary user: a file of the player's that the program cannot
// read (mode 000) is replaced by one of the usual permissions (0666 under
// the umask), so what was written can be read back, while a readable one
// keeps its own; the unreadable file is kept whole.
TEST_F(FileWriter, AFileThatCannotBeReadIsReplacedByOneThatCan)
{
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ProgramRun run = RunAsNobody([this] {
        mode_t mask = umask(027);
        int code = 0;
        if (!WriteTextFile(At("locked"), "player's bytes") || chmod(At("locked").c_str(), 0) != 0 ||
            !WriteTextFile(At("open"), "x") || chmod(At("open").c_str(), 0604) != 0)
            return 10;
        struct stat st;
        if (!PlatFileWriteWholeKeeping(At("locked").c_str(), "new", 3, ".bad", nullptr, 0))
            code = 11;
        else if (stat(At("locked").c_str(), &st) != 0 || (st.st_mode & 07777) != 0640)
            code = 12;
        else if (ReadWholeFile(At("locked")) != "new")
            code = 13;
        else if (!PlatFileWriteWhole(At("open").c_str(), "y", 1) || stat(At("open").c_str(), &st) != 0 ||
                 (st.st_mode & 07777) != 0604)
            code = 14;
        umask(mask);
        return code;
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(At("locked.bad")), "player's bytes");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"locked", "locked.bad", "open"}));
}

TEST_F(FileWriter, TwoProgramsWritingOneFileNeverMeet)
{
    const std::string mine(200000, 'p'), theirs(150000, 'c');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    int failed = 0;
    const std::string &text = child == 0 ? theirs : mine;
    for (int i = 0; i < 40; i++)
        failed += !PlatFileWriteWhole(At("shared.bin").c_str(), text.data(), (long)text.size());
    if (child == 0)
        _exit(failed);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string last = ReadWholeFile(At("shared.bin"));
    EXPECT_TRUE(last == mine || last == theirs) << last.size();
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"shared.bin"});
}

TEST_F(FileWriter, TheStartFolderOutlivesAChangeOfFolderAndHoldsTheScreenshot)
{
    ASSERT_EQ(mkdir(At("start").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(At("data").c_str(), 0755), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(At("start").c_str()) != 0 || !PlatSetCurrentDirectory(At("data").c_str()))
            _exit(3);
        if (std::string(PlatStartDirectory()) != At("start"))
            _exit(4);
        setenv("TARNWICK_SCREENSHOT", "shot.png", 1);
        unsigned char *frame = PlatFrameStore(2, 2);
        if (!frame)
            _exit(5);
        memset(frame, 200, 16);
        PlatExit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FilesIn(At("start")), std::vector<std::string>{"shot.png"});
    EXPECT_TRUE(FilesIn(At("data")).empty());
}

// ---------------------------------------------------------------- settings store

struct SettingsStore : ::testing::Test {
    std::string folder, file;
    void SetUp() override
    {
        folder = MakeScratchFolder("store");
        file = folder + "/registry.reg";
        setenv("TARNWICK_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override { EXPECT_TRUE(RemoveFolder(folder)); }
    std::string Read(const char *key, const char *name)
    {
        char text[PLAT_REG_LINE_MAX + 1] = "";
        unsigned dword = 0;
        int type = PlatRegRead(key, name, text, sizeof(text), &dword);
        return type == PLAT_REG_SZ ? text : type == PLAT_REG_DWORD ? "dword " + std::to_string(dword) : "<none>";
    }
};

const char *const kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick";

TEST_F(SettingsStore, FilesReadAsTheyShould)
{
    // the tail past the longest line would read as a line of its own
    const std::string longLine = "\"filler\"=\"" + std::string(PLAT_REG_LINE_MAX - 11, 'x') + "\"" + "\"language\"=\"1036\"";
    struct Case {
        std::string text;
        const char *name;
        const char *value;
    };
    const Case cases[] = {
        {"[K]\n\"language\"=\"9\"\n", "language", "9"},
        {"[K]\r\n\"language\"=\"9\"\r\n", "language", "9"},                          // CRLF
        {"[K]\n\"language\"=\"9\"", "language", "9"},                                 // no last line end
        {"[K]\n\"language\"=\"9\"\n[K]\n\"language\"=\"7\"\n", "language", "7"},      // the later one wins
        {"[K]\n\"language\"=\"9\"\n[k]\n\"LOD\"=\"0\"\n", "language", "9"},          // sections merge
        {"[K]\n\"language\"=\"9\"\n" + longLine + "\n", "language", "9"},               // over long: skipped whole
        {"[K]\n\"language\"=\"9\n", "language", "<none>"},                              // unterminated quote
        {"[K]\n\"language=\"9\"\n", "language", "<none>"},
        {"[K]\n\"language\"=\"9\"x\n", "language", "<none>"},                           // trailing bytes
        {"[K]\n\"language\"=\"a\\\"b\\\\\"\n", "language", "a\"b\\"},                   // escapes
        {"[K]\n\"LOD\"=dword:0000002a\n", "LOD", "dword 42"},
        {"[K]\n\"LOD\"=dword:\n", "LOD", "<none>"},
        {"[K]\n\"LOD\"=dword:123456789\n", "LOD", "<none>"},
        {"[K]\n\"LOD\"=dword:12g\n", "LOD", "<none>"},
        {"[K\n\"language\"=\"9\"\n", "language", "<none>"},                             // a broken section's values go with it
        {"[L]\n[K\n\"language\"=\"9\"\n", "language", "<none>"},
        {"\"language\"=\"9\"\n[K]\n", "language", "<none>"},                            // a value before any section
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        ASSERT_TRUE(WriteTextFile(file, c.text));
        EXPECT_EQ(Read("K", c.name), c.value);
    }
    // a line of exactly the longest length is read
    std::string longest = "\"n\"=\"" + std::string(PLAT_REG_LINE_MAX - 6, 'v') + "\"";
    ASSERT_EQ(longest.size(), (size_t)PLAT_REG_LINE_MAX);
    ASSERT_TRUE(WriteTextFile(file, "[K]\r\n" + longest + "\r\n"));
    EXPECT_EQ(Read("K", "n"), std::string(PLAT_REG_LINE_MAX - 6, 'v'));
}

TEST_F(SettingsStore, EachKeyAndValueIsWrittenOnceAndSavesDoNotGrow)
{
    ASSERT_TRUE(WriteTextFile(file, "Windows Registry Editor Version 5.00\n\n[K]\n\"a\"=\"1\"\n\n[L]\n\"b\"=\"2\"\n\n"
                                    "[k]\n\"A\"=\"3\"\n\"c\"=dword:00000004\n"));
    ASSERT_TRUE(PlatRegWriteString("K", "d", "5"));
    const std::string once = ReadWholeFile(file);
    EXPECT_EQ(once, "Windows Registry Editor Version 5.00\n\n[K]\n\"a\"=\"3\"\n\"c\"=dword:00000004\n\"d\"=\"5\"\n\n"
                    "[L]\n\"b\"=\"2\"\n");
    ASSERT_TRUE(PlatRegWriteString("K", "d", "5"));
    ASSERT_TRUE(PlatRegWriteDword("L", "e", 6));
    ASSERT_TRUE(PlatRegWriteString("k", "E", "7"));
    const std::string again = ReadWholeFile(file);
    EXPECT_EQ(again.size(), once.size() + std::string("\"e\"=dword:00000006\n\"E\"=\"7\"\n").size());
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsStore, EveryEntryIsKeptHoweverMany)
{
    std::string text = "Windows Registry Editor Version 5.00\n";
    for (int k = 0; k < 40; k++) {
        text += "\n[Key" + std::to_string(k) + "]\n";
        for (int v = 0; v < 30; v++)
            text += "\"v" + std::to_string(v) + "\"=\"" + std::to_string(k * 100 + v) + "\"\n";
    }
    ASSERT_TRUE(WriteTextFile(file, text));
    ASSERT_TRUE(PlatRegWriteString("Key39", "v29", "later"));
    EXPECT_EQ(Read("Key0", "v0"), "0");
    EXPECT_EQ(Read("Key20", "v17"), "2017");
    EXPECT_EQ(Read("Key39", "v28"), "3928");
    EXPECT_EQ(Read("Key39", "v29"), "later");
    EXPECT_EQ(ReadWholeFile(file).size(), text.size() + 1);   // "later" is one byte longer than "3929"
}

TEST_F(SettingsStore, ValuesTheFileCannotHoldAreRefused)
{
    ASSERT_TRUE(PlatRegWriteString(kKey, "language", "9"));
    EXPECT_FALSE(PlatRegWriteString(kKey, "language", "9\n\"language\"=\"1036\""));   // a line break
    EXPECT_FALSE(PlatRegWriteString(kKey, "bad\rname", "x"));
    EXPECT_FALSE(PlatRegWriteString(kKey, "", "x"));
    EXPECT_FALSE(PlatRegWriteString("", "name", "x"));
    EXPECT_FALSE(PlatRegWriteString(kKey, std::string(300, 'n').c_str(), "x"));
    // the longest value that reads back, and one byte more
    const std::string fits(PLAT_REG_LINE_MAX - 9, 'v');   // "name"="..."
    EXPECT_TRUE(PlatRegWriteString(kKey, "name", fits.c_str()));
    EXPECT_EQ(Read(kKey, "name"), fits);
    EXPECT_FALSE(PlatRegWriteString(kKey, "name", (fits + "v").c_str()));
    EXPECT_FALSE(PlatRegWriteString(kKey, "name", std::string(PLAT_REG_LINE_MAX / 2, '"').c_str()));   // escaped: too long
    EXPECT_EQ(Read(kKey, "language"), "9");
    EXPECT_EQ(Read(kKey, "name"), fits);
}

// What the store does not understand stays as it stood when it is rewritten:
// an over long value, a malformed line, comments and a megabyte of text, a
// broken section with its values, a value before any key, a CRLF line.
TEST_F(SettingsStore, LinesItDoesNotUnderstandSurviveARewrite)
{
    const std::string longValue = "\"long\"=\"" + std::string(3000, 'v') + "\"";
    std::string megabyte;
    for (int i = 0; megabyte.size() < (1 << 20); i++)
        megabyte += "; notes " + std::to_string(i) + " " + std::string(60, 'n') + "\n";
    const std::string odd[] = {
        "REGEDIT4", "\"before\"=\"any key\"", longValue, "\"language\"=\"9", "\"LOD\"=dword:12g",
        "[Broken", "\"hidden\"=\"1\"", "; a comment\r", std::string("nul\0byte", 8),
    };
    std::string text = "Windows Registry Editor Version 5.00\n" + odd[0] + "\n" + odd[1] + "\n\n[K]\n\"a\"=\"1\"\n";
    for (int i = 2; i < 9; i++)
        text += odd[i] + "\n";
    text += megabyte + "\n[L]\n\"b\"=dword:00000002\n";
    ASSERT_TRUE(WriteTextFile(file, text));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(PlatRegCreateKey(kKey));
    ASSERT_TRUE(PlatRegWriteString("K", "c", "3"));
    testing::internal::GetCapturedStderr();
    const std::string once = ReadWholeFile(file);
    for (const std::string &line : odd) {
        EXPECT_NE(once.find("\n" + line + "\n"), std::string::npos) << line.substr(0, 40);
    }
    EXPECT_NE(once.find(megabyte), std::string::npos);
    EXPECT_LT(once.find(odd[1]), once.find("[K]"));   // still before any key
    EXPECT_EQ(Read("K", "a"), "1");
    EXPECT_EQ(Read("K", "c"), "3");
    EXPECT_EQ(Read("L", "b"), "dword 2");
    for (const char *name : {"long", "language", "LOD", "hidden", "before"}) {
        EXPECT_EQ(Read("K", name), "<none>") << name;
    }
    EXPECT_EQ(Read("Broken", "hidden"), "<none>");
    // and a rewrite of that leaves it as it is
    testing::internal::CaptureStderr();
    ASSERT_TRUE(PlatRegWriteString("K", "c", "3"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadWholeFile(file), once);
}

// The store is read once however often it is asked, its lookups compare a
// few entries each however large it is, and a change on disk is read again.
TEST_F(SettingsStore, AStoreOfManyValuesIsReadOnceInWorkAsLargeAsTheFile)
{
    for (int values : {200, 20000}) {
        SCOPED_TRACE(values);
        std::string text = "Windows Registry Editor Version 5.00\n\n[K]\n";
        for (int v = 0; v < values; v++)
            text += "\"v" + std::to_string(v) + "\"=\"" + std::to_string(v) + "\"\n";
        ASSERT_TRUE(WriteTextFile(file, text));
        struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
        const int reads = PlatRegistryReads();
        const long probes = PlatRegistryProbes();
        for (int k = 0; k < 9; k++) {
            EXPECT_EQ(Read("K", ("v" + std::to_string(values - 1 - k)).c_str()), std::to_string(values - 1 - k));
        }
        EXPECT_TRUE(PlatRegKeyExists("k"));
        EXPECT_EQ(PlatRegistryReads(), reads + 1);
        EXPECT_LT(PlatRegistryProbes() - probes, 3L * values);
    }
    // another program changes it: read again
    ASSERT_TRUE(WriteTextFile(file, "[K]\n\"v0\"=\"changed\"\n"));
    EXPECT_EQ(Read("K", "v0"), "changed");
}

TEST_F(SettingsStore, ANameThatIsNotARegularFileIsNeitherWaitedOnNorWritten)
{
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read("K", "language"), "<none>");
    EXPECT_FALSE(PlatRegWriteString("K", "language", "9"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
    struct stat st;
    EXPECT_TRUE(lstat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    unlink(file.c_str());
}

// A store that is a loop of symbolic links is not a missing store: it is
// told with its name and reason, not read and not written over.
TEST_F(SettingsStore, ALoopOfLinksIsToldAndLeftAlone)
{
    ASSERT_EQ(symlink("loop", file.c_str()), 0);
    ASSERT_EQ(symlink("registry.reg", (folder + "/loop").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read("K", "language"), "<none>");
    EXPECT_FALSE(PlatRegWriteString("K", "language", "9"));
    EXPECT_FALSE(PlatRegCreateKey("K2"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("settings store " + file + " cannot be examined (Too many levels of symbolic links): not read, "
                                                  "not written"),
              std::string::npos)
        << log;
    char link[64] = {};
    ASSERT_GT(readlink(file.c_str(), link, sizeof(link) - 1), 0);
    EXPECT_STREQ(link, "loop");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"loop", "registry.reg"}));
    unlink(file.c_str());
    unlink((folder + "/loop").c_str());
}

// A store kept elsewhere through a symbolic link is read through it and
// written to the file it names; the link stays.
TEST_F(SettingsStore, AStoreBehindALinkIsWrittenThroughIt)
{
    ASSERT_EQ(mkdir((folder + "/synced").c_str(), 0755), 0);
    const std::string target = folder + "/synced/settings.reg";
    ASSERT_TRUE(WriteTextFile(target, "[K]\n\"language\"=\"9\"\n"));
    ASSERT_EQ(symlink("synced/settings.reg", file.c_str()), 0);
    EXPECT_EQ(Read("K", "language"), "9");
    EXPECT_TRUE(PlatRegWriteString("K", "LOD", "0"));
    struct stat st;
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(ReadWholeFile(target).find("\"LOD\"=\"0\""), std::string::npos);
    EXPECT_EQ(FilesIn(folder + "/synced"), std::vector<std::string>{"settings.reg"});
    unlink(file.c_str());
    unlink(target.c_str());
    rmdir((folder + "/synced").c_str());
}

// A store in a folder that cannot be written (run as an ordinary user): the
// write fails and says so in one line naming the store and the reason, also
// when it is tried again; what the store holds reads as before.
TEST_F(SettingsStore, AWriteThatFailsSaysWhichStoreAndWhy)
{
    ASSERT_TRUE(WriteTextFile(file, "[K]\n\"language\"=\"9\"\n"));
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);   // nobody may look in, not write
    ProgramRun run = RunAsNobody([this] {
        if (PlatRegWriteString("K", "LOD", "1") || PlatRegCreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard"))
            return 10;
        return Read("K", "language") == "9" && Read("K", "LOD") == "<none>" ? 0 : 11;
    });
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string line = "platform: settings store " + file + " cannot be written (Permission denied): the change "
                             "is not kept\n";
    size_t at = run.output.find(line);
    EXPECT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << run.output;   // said once
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"registry.reg"});
}

// A file larger than any store (a sparse one, no disk used) is not read; the
// first write keeps it whole beside the new store as registry.reg.bad.
TEST_F(SettingsStore, AFileTooLargeForAStoreIsKeptAsideByTheNextWrite)
{
    ASSERT_TRUE(WriteTextFile(file, "[K]\n\"language\"=\"9\"\n"));
    ASSERT_EQ(truncate(file.c_str(), 1L << 30), 0);
    struct stat was;
    ASSERT_EQ(stat(file.c_str(), &was), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read("K", "language"), "<none>");
    EXPECT_TRUE(PlatRegWriteString("K", "LOD", "1"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("settings store " + file + " is larger than"), std::string::npos) << log;
    EXPECT_NE(log.find("the old file kept as " + file + ".bad"), std::string::npos) << log;
    struct stat kept;
    ASSERT_EQ(stat((file + ".bad").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, was.st_ino);
    EXPECT_EQ(kept.st_size, was.st_size);
    EXPECT_EQ(Read("K", "LOD"), "1");
    EXPECT_LT(ReadWholeFile(file).size(), 200u);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"registry.reg", "registry.reg.bad"}));
}

}  // namespace
