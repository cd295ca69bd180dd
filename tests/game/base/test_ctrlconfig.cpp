// controller.ini: the default image, reading back, unusable files (their
// bytes kept aside as controller.ini.bad), names that cannot be examined,
// a file behind a symbolic link, named entries, device fallbacks, binding
// ranges and validation, and the writer.
#include "input_fixture.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

static mode_t GetUmask(void)
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

static int32_t Int32At(const std::string &bytes, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= (uint32_t)(uint8_t)bytes[offset + i] << (8 * i);
    return (int32_t)v;
}

TEST_F(InputFixture, DefaultFileWrittenWhenMissingAndReadBack)
{
    EXPECT_EQ(LoadControllerConfig(), 1);
    std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 712u);
    EXPECT_EQ(bytes[708], '#');
    EXPECT_EQ(bytes[709] | bytes[710] | bytes[711], 0);
    struct Name { int offset; const char *name; } names[] = {
        {0, "Player1"}, {36, "Player2"}, {72, "Player3"}, {108, "Player4"}, {144, "Keyboard"},
        {232, "Mouse"}, {320, "Joy1"}, {408, "Joy2"}, {496, "Joy3"}, {584, "Joy4"}, {672, "Video"},
    };
    for (const Name &n : names)
        EXPECT_STREQ(bytes.c_str() + n.offset, n.name);
    EXPECT_EQ(Int32At(bytes, 32), 1);
    EXPECT_EQ(Int32At(bytes, 140), 4);
    EXPECT_EQ(Int32At(bytes, 176), 203);
    EXPECT_EQ(Int32At(bytes, 176 + 5 * 4), 44);
    EXPECT_EQ(Int32At(bytes, 264 + 13 * 4), 1009);
    EXPECT_EQ(Int32At(bytes, 616 + 13 * 4), 1005);
    EXPECT_EQ(Int32At(bytes, 704), 1);
    // read back, without pads: players 3 and 4 fall back to the keyboard
    const int kinds[4] = {INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_MOUSE, INPUT_DEVICE_KEYBOARD, INPUT_DEVICE_KEYBOARD};
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(PlayerDeviceTable[p].kind, kinds[p]) << p;
    EXPECT_EQ(InputDeviceCount, 2);
    EXPECT_EQ(VideoModeIndex, 1);
    EXPECT_EQ(ControllerConfigGet("Player3", 0), 3);   // the file keeps the pad
    // mouse buttons 4 and up, and every button of a missing pad, become fallback keys
    const int32_t mouse[14] = {4000, 4001, 4002, 4003, 1000, 1001, 1002, 1003, 23, 25, 22, 45, 0, 0};
    const int32_t joy[14] = {4000, 4001, 4002, 4003, 30, 44, 46, 57, 32, 25, 31, 45, 0, 0};
    for (int k = 0; k < 14; k++) {
        EXPECT_EQ(BindingTables[BINDING_TABLE_MOUSE][k], mouse[k]) << k;
        EXPECT_EQ(BindingTables[BINDING_TABLE_JOY3][k], joy[k]) << k;
    }
    EXPECT_EQ(ControllerConfigGet("Joy3", 4), 1001);
}

// A file that is no controller file (cut short, too large or of other bytes)
// is replaced by the defaults, its bytes kept beside it as controller.ini.bad:
// one copy, the next replaced file taking its place. An empty or missing
// file holds nothing to keep.
TEST_F(InputFixture, MissingShortOrForeignFilesAreReplacedByTheDefaultsAndKeptAside)
{
    uint8_t image[712];
    DefaultsWith(image, 32, 2);   // a custom player 1, cut short below
    uint8_t random[712];
    for (int i = 0; i < 712; i++)
        random[i] = (uint8_t)(i * 151 + 7 + (i >> 3));
    uint8_t noPlayers[712];
    DefaultsWith(noPlayers, 32, 2);
    memset(noPlayers, 0, 144);
    const std::string bad = ConfigPath() + ".bad";
    const struct {
        const char *name;
        std::string bytes;
        long sparse;       // a size to stretch the file to, with no disk used
        const char *logged;
    } cases[] = {
        {"empty", "", 0, "controller.ini is empty: writing the defaults"},
        {"one byte", std::string((const char *)image, 1), 0, "is shorter than 712 bytes"},
        {"cut at 400 bytes", std::string((const char *)image, 400), 0, "is shorter than 712 bytes"},
        {"cut at 711 bytes", std::string((const char *)image, 711), 0, "is shorter than 712 bytes"},
        {"random bytes", std::string((const char *)random, 712), 0, "not a controller file, using the defaults"},
        {"no player entries", std::string((const char *)noPlayers, 712), 0, "not a controller file, using the defaults"},
        {"one line of a megabyte", std::string(1 << 20, 'k') + "\n", 0, "not a controller file, using the defaults"},
        {"a sparse gigabyte", "", 1L << 30, "not a controller file, using the defaults"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        unlink(bad.c_str());
        WriteFile(c.bytes.data(), c.bytes.size());
        if (c.sparse) {
            ASSERT_EQ(truncate(ConfigPath().c_str(), c.sparse), 0);
        }
        struct stat was;
        ASSERT_EQ(stat(ConfigPath().c_str(), &was), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadControllerConfig(), 1);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_KEYBOARD);
        EXPECT_EQ(PlayerDeviceTable[1].kind, INPUT_DEVICE_MOUSE);
        EXPECT_EQ(FileSize(), 712);
        EXPECT_EQ(FileBytes()[0], 'P');   // the defaults written in its place
        if (!was.st_size) {
            EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"controller.ini"});
            continue;
        }
        // the replaced file whole beside it, and the log says where
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"controller.ini", "controller.ini.bad"}));
        struct stat kept;
        ASSERT_EQ(stat(bad.c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, was.st_ino);
        EXPECT_EQ(kept.st_size, was.st_size);
        if (!c.sparse) {
            EXPECT_EQ(ReadWholeFile(bad), c.bytes);
        }
        EXPECT_NE(log.find("the replaced file kept as " + bad), std::string::npos) << log;
    }
    // a second replaced file takes the kept copy's place: one copy only
    WriteFile(image, 300);
    LoadControllerConfig();
    WriteFile(random, 500);
    LoadControllerConfig();
    EXPECT_EQ(ReadWholeFile(bad), std::string((const char *)random, 500));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"controller.ini", "controller.ini.bad"}));
    unlink(bad.c_str());

    // a FIFO by the name is never opened so that it could wait, nor replaced
    unlink(ConfigPath().c_str());
    ASSERT_EQ(mkfifo(ConfigPath().c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadControllerConfig(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("controller.ini is not a regular file: using the defaults"), std::string::npos) << log;
    EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_KEYBOARD);
    struct stat st;
    EXPECT_TRUE(lstat(ConfigPath().c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    unlink(ConfigPath().c_str());
}

// The two loads of a start (game start-up's, for the video mode, and input
// start-up's, with the pads counted) read the file once: the second maps the
// image read by the first, so a file replaced by the first is never taken for
// the player's. The next run reads the file again.
static void StartUp(void)
{
    InitGameTables();
    LoadControllerConfigOnce();
    InputInit(0, 0);
    InputShutDown();
}

TEST_F(InputFixture, AStartReadsTheFileOnce)
{
    uint8_t image[712];
    DefaultsWith(image, 32, 2);   // player 1 on the mouse
    WriteFile(image, sizeof(image));
    InitGameTables();
    LoadControllerConfigOnce();
    DefaultsWith(image, 32, 0);   // changed on disk in the middle of the start
    WriteFile(image, sizeof(image));
    InputInit(0, 0);
    EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_MOUSE);
    InputShutDown();
    StartUp();   // a new run reads it
    EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_NONE);
}

// Run as an ordinary user: the player's own file (two bindings changed) that
// the game cannot read (mode 000) is kept whole as controller.ini.bad at the
// first start, and the defaults written in its place can be read, so the
// second start reads them and keeps the player's bytes as they are.
TEST_F(InputFixture, AnUnreadableFileOfThePlayersIsKeptWholeOverTwoStarts)
{
    uint8_t image[712];
    DefaultsWith(image, 176 + 4 * 4, 16);   // keyboard: accelerate on Q,
    PutAt(image, 176 + 7 * 4, 28);          // fire on Return
    const std::string players((const char *)image, sizeof(image)), bad = ConfigPath() + ".bad";
    WriteFile(image, sizeof(image));
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(ConfigPath().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(ConfigPath().c_str(), 0), 0);
    ProgramRun run = RunAsNobody([] {
        StartUp();
        if (BindingTables[BINDING_TABLE_KEYBOARD][4] != 30)
            return 10;   // the defaults in memory
        StartUp();
        return BindingTables[BINDING_TABLE_KEYBOARD][4] == 30 ? 0 : 11;
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(bad), players);
    struct stat st;
    ASSERT_EQ(stat(bad.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);   // as the player left it
    ASSERT_EQ(stat(ConfigPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~GetUmask());
    EXPECT_EQ(FileValue(176 + 4 * 4), 30);
    // the first start replaced it once, the second read the defaults
    const std::string unreadable = ConfigPath() + " cannot be read (Permission denied)";
    size_t at = run.output.find(unreadable);
    EXPECT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(unreadable, at + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the replaced file kept as " + bad), std::string::npos) << run.output;
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"controller.ini", "controller.ini.bad"}));
}

// Files beside controller.ini whose names look like a killed write's
// temporary, an hour old, survive a start that writes the file, unless they
// carry the writer's own mark.
TEST_F(InputFixture, APlayersDotFilesBesideTheFileSurviveAStart)
{
    const std::string own = ".controller.ini.tarnwick-part-Ab3xY9";
    const std::vector<std::string> players = {".controller.ini.backup", ".controller.ini.Ab3xY9"};
    struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string &name : {own, players[0], players[1]}) {
        ASSERT_TRUE(WriteTextFile(folder + "/" + name, "the player's"));
        ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/" + name).c_str(), old, 0), 0);
    }
    StartUp();   // no file yet: the defaults are written
    EXPECT_EQ(FileSize(), 712);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{".controller.ini.Ab3xY9", ".controller.ini.backup",
                                                          "controller.ini"}));
    for (const std::string &name : players)
        EXPECT_EQ(ReadWholeFile(folder + "/" + name), "the player's");
}

// A loop of symbolic links by the name is not a missing file: it is logged
// with its name and the reason, neither read nor written over, and the
// defaults serve in memory; the dialogs' writes leave it too.
TEST_F(InputFixture, ANameThatCannotBeExaminedIsLoggedAndLeftAlone)
{
    ASSERT_EQ(symlink("loop", ConfigPath().c_str()), 0);
    ASSERT_EQ(symlink("controller.ini", (folder + "/loop").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadControllerConfig(), 1);
    EXPECT_FALSE(WriteControllerConfig());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(ConfigPath() + " cannot be examined (Too many levels of symbolic links): using the defaults, "
                                      "the file is left as it is"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(PlayerDeviceTable[1].kind, INPUT_DEVICE_MOUSE);
    char link[64] = {};
    ASSERT_GT(readlink(ConfigPath().c_str(), link, sizeof(link) - 1), 0);
    EXPECT_STREQ(link, "loop");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"controller.ini", "loop"}));
}

// controller.ini kept elsewhere through a symbolic link: read through it,
// and written through it to the file it names (the link stays), a replaced
// file kept beside that file.
TEST_F(InputFixture, AFileBehindASymbolicLinkIsReadAndWrittenThroughIt)
{
    ASSERT_EQ(mkdir((folder + "/synced").c_str(), 0755), 0);
    const std::string target = folder + "/synced/controls";
    uint8_t image[712];
    DefaultsWith(image, 32, 2);
    ASSERT_TRUE(WriteTextFile(target, std::string((const char *)image, sizeof(image))));
    ASSERT_EQ(symlink("synced/controls", ConfigPath().c_str()), 0);
    EXPECT_EQ(LoadControllerConfig(), 1);
    EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_MOUSE);
    ControllerConfigSet("Video", 0, 3);
    EXPECT_TRUE(WriteControllerConfig());
    struct stat st;
    ASSERT_EQ(lstat(ConfigPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadWholeFile(target).size(), 712u);
    EXPECT_EQ(FileValue(704), 3);
    // a cut file behind the link: the defaults replace it there, kept beside it
    ASSERT_TRUE(WriteTextFile(target, std::string((const char *)image, 400)));
    EXPECT_EQ(LoadControllerConfig(), 1);
    ASSERT_EQ(lstat(ConfigPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FileValue(32), 1);
    EXPECT_EQ(FilesIn(folder + "/synced"), (std::vector<std::string>{"controls", "controls.bad"}));
    EXPECT_EQ(ReadWholeFile(target + ".bad"), std::string((const char *)image, 400));
}

TEST_F(InputFixture, PlayersFilesAreKeptWhole)
{
    // player 1 on the mouse and video 2, in an 800-byte file and in one whose
    // terminator cell differs: both are read, and neither is rewritten
    uint8_t image[712];
    DefaultsWith(image, 32, 2);
    for (int longer : {1, 0}) {
        SCOPED_TRACE(longer);
        std::string bytes((const char *)image, sizeof(image));
        bytes[704] = 2;
        if (longer)
            bytes.append(88, 'x');
        else
            bytes[708] = '!';
        WriteFile(bytes.data(), bytes.size());
        EXPECT_EQ(LoadControllerConfig(), 2);
        EXPECT_EQ(PlayerDeviceTable[0].kind, INPUT_DEVICE_MOUSE);
        EXPECT_EQ(VideoModeIndex, 2);
        EXPECT_EQ(FileBytes(), bytes);
    }
}

TEST_F(InputFixture, PlayerDeviceFallbacks)
{
    struct Case { int32_t value; int joysticks; int kind, slot; } cases[] = {
        {0, 0, INPUT_DEVICE_NONE, 0},
        {1, 0, INPUT_DEVICE_KEYBOARD, 0},
        {2, 0, INPUT_DEVICE_MOUSE, 0},
        {3, 0, INPUT_DEVICE_KEYBOARD, 0},
        {3, 1, INPUT_DEVICE_JOYSTICK, 0},
        {4, 1, INPUT_DEVICE_KEYBOARD, 0},
        {6, 4, INPUT_DEVICE_JOYSTICK, 3},
        {7, 4, INPUT_DEVICE_KEYBOARD, 0},
        {-1, 4, INPUT_DEVICE_KEYBOARD, 0},
        {INT_MIN, 4, INPUT_DEVICE_KEYBOARD, 0},
        {INT_MAX, 4, INPUT_DEVICE_KEYBOARD, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.joysticks);
        uint8_t image[712];
        DefaultsWith(image, 68, c.value);   // player 2
        WriteFile(image, sizeof(image));
        JoystickCount = c.joysticks;
        LoadControllerConfig();
        EXPECT_EQ(PlayerDeviceTable[1].kind, c.kind);
        EXPECT_EQ(PlayerDeviceTable[1].slot, c.slot);
        EXPECT_EQ(InputDeviceCount, c.joysticks + 2);
    }
    JoystickCount = 0;
}

TEST_F(InputFixture, BindingValuesOutOfRangeReadAsFallbacks)
{
    // unusable values read as the slot's fallback key: keyboard slot 8 is
    // 32, mouse slot 6 is 24, joystick slot 1 (a direction) its default 4001;
    // on the mouse's action slots the stick values count as buttons beyond its four
    struct Case { int32_t value; int32_t keyboard, mouse, joystick; } cases[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {255, 255, 255, 255}, {256, 32, 24, 4001}, {999, 32, 24, 4001},
        {-1, 32, 24, 4001}, {INT_MIN, 32, 24, 4001}, {1000, 1000, 1000, 1000}, {1128, 32, 24, 4001},
        {3999, 32, 24, 4001}, {4000, 4000, 24, 4000}, {4003, 4003, 24, 4003}, {4004, 32, 24, 4001},
        {INT_MAX, 32, 24, 4001},
    };
    JoystickCount = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t image[712];
        DefaultsWith(image, 176 + 8 * 4, c.value);   // keyboard slot 8
        PutAt(image, 264 + 6 * 4, c.value);          // mouse slot 6
        PutAt(image, 352 + 1 * 4, c.value);          // joystick 1 slot 1
        WriteFile(image, sizeof(image));
        LoadControllerConfig();
        EXPECT_EQ(BindingTables[BINDING_TABLE_KEYBOARD][8], c.keyboard);
        EXPECT_EQ(BindingTables[BINDING_TABLE_MOUSE][6], c.mouse);
        EXPECT_EQ(BindingTables[BINDING_TABLE_JOY1][1], c.joystick);
    }
    // a keyboard table's button binding is never held
    BindingTables[BINDING_TABLE_KEYBOARD][4] = 1000;
    PlayerDeviceTable[0] = {INPUT_DEVICE_KEYBOARD, 0};
    MapPlayerControls(0);
    EXPECT_EQ(ControlRecords[0].accelerate, 0);
}

TEST_F(InputFixture, VideoValueIsTakenAsRead)
{
    for (int32_t value : {1, 3, 255, 0, -4, 256, INT_MAX}) {
        uint8_t image[712];
        DefaultsWith(image, 704, value);
        WriteFile(image, sizeof(image));
        EXPECT_EQ(LoadControllerConfig(), value) << value;
        EXPECT_EQ(VideoModeIndex, value);
    }
}

TEST_F(InputFixture, NamedEntriesAreBounded)
{
    ControllerConfigDefaults(ControllerConfig);
    EXPECT_EQ(ControllerConfigGet("Joy4", 13), 1005);
    EXPECT_EQ(ControllerConfigGet("Video", 0), 1);
    struct Case { const char *name; int k; } absent[] = {
        {"Joy5", 0}, {"Keyboar", 0}, {"", 0}, {"Video", 1}, {"Joy4", 14}, {"Player1", -1}, {nullptr, 0},
    };
    for (const Case &c : absent) {
        uint8_t before[712];
        memcpy(before, ControllerConfig, sizeof(before));
        EXPECT_EQ(ControllerConfigGet(c.name, c.k), 0) << (c.name ? c.name : "null") << " " << c.k;
        ControllerConfigSet(c.name, c.k, 77);
        EXPECT_EQ(memcmp(before, ControllerConfig, sizeof(before)), 0) << (c.name ? c.name : "null");
    }
    ControllerConfigSet("Mouse", 5, 1003);
    EXPECT_EQ(ControllerConfigGet("Mouse", 5), 1003);
    EXPECT_EQ(ControllerConfig[708], '#');
    // a name placed where its values would run into the terminator finds nothing
    memset(ControllerConfig, 'A', 708);
    memcpy(ControllerConfig + 680, "Late", 5);
    EXPECT_EQ(ControllerConfigGet("Late", 0), 0);
    char longName[800];
    memset(longName, 'A', sizeof(longName) - 1);
    longName[sizeof(longName) - 1] = 0;
    EXPECT_EQ(ControllerConfigGet(longName, 0), 0);
}

TEST_F(InputFixture, ButtonBindingsBeyondThePad)
{
    PlatInputInject("pad0", "connect", 10);
    uint8_t image[712];
    DefaultsWith(image, 352 + 4 * 4, 1012);   // joystick 1, slot 4
    WriteFile(image, sizeof(image));
    ASSERT_EQ(InputInit(0, 0), 0);
    EXPECT_EQ(JoystickButtonCount[0], 10);
    EXPECT_EQ(BindingTables[BINDING_TABLE_JOY1][4], 30);     // the slot's fallback key
    EXPECT_EQ(BindingTables[BINDING_TABLE_JOY1][5], 1000);   // a button it has stays
    EXPECT_EQ(BindingTables[BINDING_TABLE_JOY2][5], 44);     // unplugged pad: fallback keys
    EXPECT_EQ(ControllerConfigGet("Joy1", 4), 1012);          // the file keeps its values
    EXPECT_EQ(Int32At(FileBytes(), 352 + 16), 1012);
}

TEST_F(InputFixture, WriterGoesThroughATemporaryFile)
{
    const char data[5] = {'a', 'b', 'c', 'd', 'e'};
    std::string path = ConfigPath();
    EXPECT_EQ(WriteBufferToFile(path.c_str(), "wb", data, 5), 1);
    EXPECT_EQ(FileBytes(), std::string("abcde"));
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
    EXPECT_EQ(WriteBufferToFile(path.c_str(), "ab", data, 2), 1);
    EXPECT_EQ(FileBytes(), std::string("abcdeab"));
    EXPECT_EQ(WriteBufferToFile((std::string(folder) + "/missing/x.ini").c_str(), "wb", data, 5), 0);
    EXPECT_EQ(WriteBufferToFile(path.c_str(), "wb", data, -1), 0);
    EXPECT_EQ(WriteBufferToFile(path.c_str(), "wb", nullptr, 5), 0);
    EXPECT_EQ(FileBytes(), std::string("abcdeab"));   // failed writes leave the file alone
    // a folder that cannot be written: the image stays in memory, nothing breaks
    snprintf(TargetFolder, sizeof(TargetFolder), "%s/missing", folder.c_str());
    EXPECT_EQ(LoadControllerConfig(), 1);
    EXPECT_EQ(PlayerDeviceTable[1].kind, INPUT_DEVICE_MOUSE);
}

}  // namespace
