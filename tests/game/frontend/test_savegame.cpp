// The save file: its layout on disk, a save and load round trip that leaves
// the other saved games byte for byte, a folder that cannot be written, no
// folder at all, names that are no file or cannot be examined (each refusal's
// own page and log line), a save kept behind a symbolic link, and truncated,
// oversized and hostile files.
#include <gtest/gtest.h>

#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/savegame.h"
#include "frontend/scoring.h"
#include "racers/antmodels.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/racers.h"

#include "startdata.h"
#include "testutil.h"

#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <time.h>
#include <linux/fs.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

enum { FILE_BYTES = 19216 };

// An image whose every block holds its own pattern (names, values in range).
SaveFileImage PatternImage(int seed)
{
    SaveFileImage image;
    uint8_t *bytes = (uint8_t *)&image;
    for (size_t i = 0; i < sizeof(image); i++)
        bytes[i] = (uint8_t)(i * 7 + seed * 13 + (i >> 8));
    for (int b = 0; b < SAVE_BLOCKS; b++) {
        snprintf(image.blocks[b].name, SAVE_NAME_LETTERS, "GAME%d", b);
        image.blocks[b].lastHighlighted = (int8_t)(b % 6);
        for (int c = 0; c < SAVE_CHARACTERS; c++)
            image.blocks[b].characters[c].lastChallenge = (int8_t)(c + 1);
    }
    return image;
}

std::string Bytes(const SaveFileImage &image)
{
    std::string out(FILE_BYTES, '\0');
    EXPECT_TRUE(SaveImageToBytes(&image, (uint8_t *)&out[0], FILE_BYTES));
    return out;
}

struct SaveGame : ::testing::Test {
    std::string folder, path;
    void SetUp() override
    {
        InitGameTables();
        folder = MakeScratchFolder("save");
        snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder.c_str());
        path = folder + "/kivo.sav";
        SaveImageClear();
    }
    void TearDown() override { TargetFolder[0] = 0; }
    std::string Block(const std::string &file, int b) const { return file.substr(16 + 2392 * b, 2392); }
};

TEST_F(SaveGame, TheFileIsOneChunkOfTheWholeImage)
{
    EXPECT_EQ(offsetof(SaveFileImage, blocks) + 2 * sizeof(SaveBlock) + offsetof(SaveBlock, characters) +
                  3 * sizeof(SaveCharacterRecord) + offsetof(SaveCharacterRecord, results) +
                  5 * sizeof(SaveChallengeResult) + offsetof(SaveChallengeResult, pointsWon),
              6136u);
    EXPECT_EQ(offsetof(SaveBlock, lastHighlighted), 36u);
    SaveImage = PatternImage(1);
    ASSERT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    std::string file = ReadWholeFile(path);
    ASSERT_EQ(file.size(), (size_t)FILE_BYTES);
    const uint8_t head[12] = {0x08, 0x99, 0x26, 0x13, 0x04, 0x4B, 0x00, 0x00, 0xFF, 0xFF, 0x02, 0x0C};
    EXPECT_EQ(memcmp(file.data(), head, 12), 0);
    EXPECT_EQ(memcmp(file.data() + 12, &SaveImage, sizeof(SaveImage)), 0);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"kivo.sav"}));
}

// Points a record may hold: up to its table's most.
int32_t Won(int c, int k)
{
    int32_t most = CharacterChallengeTables[c][k].maxPoints;
    return most > 0 ? (c * 100 + k) % (most + 1) : 0;
}

TEST_F(SaveGame, ASaveComesBackAndLeavesTheOtherBlocksByteForByte)
{
    std::string before = Bytes(PatternImage(2));
    ASSERT_TRUE(WriteTextFile(path, before));
    // progress of the game to save
    for (int c = 0; c < CHARACTERS; c++) {
        RankingPoints[c] = 1000 * (c + 1);
        CharacterLocks[c] = c & 1;
        CharacterChallengeIndex[c] = c;
        for (int k = 0; k < SAVE_CHALLENGES; k++) {
            ChallengeRecord *r = &CharacterChallengeTables[c][k];
            r->beaten = (uint8_t)((c + k) & 1);
            r->pointsWon = Won(c, k);
            r->bestTime = 3000000 * (k + 1);
            r->bestPosition = k % 8 + 1;
            r->bestValue = 0.5f * (float)k;
            r->bestCount = c + k;
        }
    }
    Ants[0].model = &AntModels[4];
    // a new game saves without having loaded: the image in memory is empty
    SaveImageClear();
    SaveSlot = 2;
    SetUpBlockForSaving(2);
    SaveBlockSetName(2, "ABCDEFGHIJKL");
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\tGame Data saved\n"), std::string::npos);
    std::string after = ReadWholeFile(path);
    ASSERT_EQ(after.size(), (size_t)FILE_BYTES);
    for (int b = 0; b < SAVE_BLOCKS; b++) {
        if (b != 2) {
            EXPECT_EQ(Block(after, b), Block(before, b)) << b;
        }
    }
    EXPECT_EQ(after.substr(12, 4), before.substr(12, 4));
    EXPECT_EQ(after.substr(16 + 2392 * 8), before.substr(16 + 2392 * 8));

    // back into a reset game
    ResetChallengeProgress();
    memset(CharacterLocks, 0, sizeof(CharacterLocks));
    memset(CharacterChallengeIndex, 0, sizeof(CharacterChallengeIndex));
    SaveImageClear();
    ASSERT_EQ(LoadSaveFile(), SAVE_STATUS_DONE);
    PlayerCount = 3;
    SetUpGameFromBlock(2);
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(SaveBlockLastCharacter(2), 4);
    char name[SAVE_NAME_LETTERS + 1] = {};
    EXPECT_EQ(SaveBlockName(2, name), 12);   // a full name has no terminator
    EXPECT_STREQ(name, "ABCDEFGHIJKL");
    for (int c = 0; c < CHARACTERS; c++) {
        EXPECT_EQ(RankingPoints[c], 1000 * (c + 1));
        EXPECT_EQ(CharacterLocks[c], c & 1);
        EXPECT_EQ(CharacterChallengeIndex[c], c);
        for (int k = 0; k < SAVE_CHALLENGES; k++) {
            const ChallengeRecord *r = &CharacterChallengeTables[c][k];
            EXPECT_EQ(r->beaten, (c + k) & 1);
            EXPECT_EQ(r->pointsWon, Won(c, k));
            EXPECT_EQ(r->bestTime, 3000000 * (k + 1));
            EXPECT_EQ(r->bestPosition, k % 8 + 1);
            EXPECT_EQ(r->bestValue, 0.5f * (float)k);
            EXPECT_EQ(r->bestCount, c + k);
        }
    }
}

// Makes a folder unwritable, for root too (immutable), until destroyed.
struct ReadOnlyFolder {
    std::string folder;
    bool immutable = false, ok = false;
    explicit ReadOnlyFolder(const std::string &f) : folder(f)
    {
        chmod(folder.c_str(), 0555);
        std::string probe = folder + "/probe";
        int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            ok = true;
            return;
        }
        close(fd);
        unlink(probe.c_str());
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (dir >= 0 && ioctl(dir, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable = ok = ioctl(dir, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (dir >= 0)
            close(dir);
    }
    ~ReadOnlyFolder()
    {
        if (immutable) {
            int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (dir >= 0 && ioctl(dir, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(dir, FS_IOC_SETFLAGS, &flags);
            }
            if (dir >= 0)
                close(dir);
        }
        chmod(folder.c_str(), 0755);
    }
};

// A save into a folder that cannot be written says whether an old file was
// there and kept, on the page and in the log.
TEST_F(SaveGame, AFolderThatCannotBeWrittenSaysWhetherTheOldFileIsKept)
{
    std::string before = Bytes(PatternImage(3));
    for (int old = 1; old >= 0; old--) {
        SCOPED_TRACE(old ? "an old file" : "no old file");
        unlink(path.c_str());
        if (old) {
            ASSERT_TRUE(WriteTextFile(path, before));
            ASSERT_EQ(FindSaveFile(), SAVE_STATUS_DONE);
        }
        SaveSlot = 1;
        SetUpBlockForSaving(1);
        {
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.ok)
                GTEST_SKIP() << "this file system cannot make a folder unwritable";
            testing::internal::CaptureStderr();
            int status = WriteSaveFile();
            std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, old ? SAVE_STATUS_NOT_WRITTEN : SAVE_STATUS_NOTHING_WRITTEN);
            EXPECT_EQ(SaveErrorText(status), old ? 465 : 466);
            EXPECT_NE(log.find("Cannot write " + path + " ("), std::string::npos) << log;
            EXPECT_NE(log.find(old ? "): the old file stays" : "): there was no old file, nothing is saved"),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("Game Data saved"), std::string::npos) << log;
        }
        EXPECT_EQ(FilesIn(folder), old ? std::vector<std::string>{"kivo.sav"} : std::vector<std::string>{});
        if (old) {
            EXPECT_EQ(ReadWholeFile(path), before);
        }
    }
}

// Every refusal of a load and a save says what happened, on the page (its
// own text) and in the log (the name and the reason), and leaves what is
// there as it was: no folder of generated files, a name that is a folder or
// a FIFO, a loop of symbolic links, a file too large to be a save file.
TEST_F(SaveGame, EachRefusalSaysWhatHappenedAndLeavesWhatIsThere)
{
    const std::string loop = folder + "/loop";
    // the save's last line says what is there and that it stays as it is
    const std::string untouched = ": not written, it is left untouched";
    const std::string oldFileStays = path + " cannot be read back whole: not written, the old file stays";
    const struct {
        const char *name;
        int status, text;
        std::string logged, last;
    } cases[] = {
        {"no -T", SAVE_STATUS_NO_FOLDER, 467, "kivo.sav: no folder of generated files (-T)", ""},
        {"a -T folder that is not there", SAVE_STATUS_NO_FOLDER, 467,
         "kivo.sav: the folder of generated files " + folder + "/gone is not there (No such file or directory)", ""},
        {"a folder", SAVE_STATUS_NOT_A_FILE, 468, path + " is not a regular file", path + " is a folder" + untouched},
        {"a FIFO", SAVE_STATUS_NOT_A_FILE, 468, path + " is not a regular file", path + " is a FIFO" + untouched},
        {"a device", SAVE_STATUS_NOT_A_FILE, 468, path + " is not a regular file", path + " is a device" + untouched},
        {"a loop of links", SAVE_STATUS_UNREADABLE, 469,
         path + " cannot be examined (Too many levels of symbolic links): not read, not written over",
         path + " is a loop of symbolic links" + untouched},
        {"too large", SAVE_STATUS_UNREADABLE, 469, path + " cannot be read (File too large)", oldFileStays},
    };
    const SaveFileImage old = PatternImage(9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        unlink(path.c_str());
        rmdir(path.c_str());
        unlink(loop.c_str());
        if (name == "no -T")
            TargetFolder[0] = 0;
        if (name == "a -T folder that is not there")
            snprintf(TargetFolder, sizeof(TargetFolder), "%s/gone", folder.c_str());
        if (name == "a folder") {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        }
        if (name == "a FIFO") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        }
        if (name == "a device") {
            ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
        }
        if (name == "a loop of links") {
            ASSERT_EQ(symlink("loop", path.c_str()), 0);
            ASSERT_EQ(symlink("kivo.sav", loop.c_str()), 0);
        }
        if (name == "too large") {   // sparse: no disk used
            int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ftruncate(fd, 2 << 20), 0);
            close(fd);
        }
        struct stat was = {};
        lstat(path.c_str(), &was);
        SaveImage = old;
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSaveFile(), c.status);
        EXPECT_EQ(memcmp(&SaveImage, &old, sizeof(SaveFileImage)), 0);
        SaveSlot = 0;
        EXPECT_EQ(WriteSaveFile(), c.status);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SaveErrorText(c.status), c.text);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Game Data saved"), std::string::npos) << log;
        EXPECT_NE(log.find(c.last), std::string::npos) << log;
        if (c.last != oldFileStays) {
            EXPECT_EQ(log.find("the old file stays"), std::string::npos) << log;
        }
        // what was there is there as it was, and nothing beside it
        struct stat is = {};
        lstat(path.c_str(), &is);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_ino, was.st_ino);
        EXPECT_EQ(is.st_size, was.st_size);
        for (const std::string &f : FilesIn(folder))
            EXPECT_TRUE(f == "kivo.sav" || f == "loop") << f;
        snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder.c_str());
    }
    unlink(path.c_str());
    unlink(loop.c_str());
    // a status no load or save gives reads as the missing file's page
    EXPECT_EQ(SaveErrorText(SAVE_STATUS_CANNOT_OPEN), 462);
    EXPECT_EQ(SaveErrorText(SAVE_STATUS_DONE), 462);
    EXPECT_EQ(SaveErrorText(100), 462);
}

// A save file kept elsewhere (a synced folder) through a symbolic link: the
// load reads it, a save replaces the linked file, atomically beside it, and
// the link stays; a link to a file not made yet makes it.
TEST_F(SaveGame, ASaveBehindASymbolicLinkIsWrittenThroughIt)
{
    ASSERT_EQ(mkdir((folder + "/synced").c_str(), 0755), 0);
    const std::string target = folder + "/synced/game.sav", before = Bytes(PatternImage(3));
    ASSERT_TRUE(WriteTextFile(target, before));
    ASSERT_EQ(symlink("synced/game.sav", path.c_str()), 0);
    ASSERT_EQ(LoadSaveFile(), SAVE_STATUS_DONE);
    SaveSlot = 1;
    SetUpBlockForSaving(1);
    SaveBlockSetName(1, "LINKED------");
    ASSERT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::string after = ReadWholeFile(target);
    ASSERT_EQ(after.size(), (size_t)FILE_BYTES);
    EXPECT_EQ(Block(after, 0), Block(before, 0));
    EXPECT_EQ(Block(after, 1).substr(0, 6), "LINKED");
    EXPECT_EQ(FilesIn(folder + "/synced"), std::vector<std::string>{"game.sav"});
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"kivo.sav", "synced"}));

    // the linked file's folder refuses the save (run as an ordinary user):
    // the line names the file that was to be written, and the link
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod((folder + "/synced").c_str(), 0755), 0);
    ProgramRun run = RunAsNobody([] { return WriteSaveFile() == SAVE_STATUS_NOT_WRITTEN ? 0 : 10; });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Cannot write " + target + ", the file " + path + " links to (Permission denied): the "
                              "old file stays"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadWholeFile(target), after);
    EXPECT_EQ(FilesIn(folder + "/synced"), std::vector<std::string>{"game.sav"});

    // a link to a file that is not there yet: the save makes it there
    unlink(path.c_str());
    ASSERT_EQ(symlink("synced/new.sav", path.c_str()), 0);
    SaveImageClear();
    ASSERT_EQ(LoadSaveFile(), SAVE_STATUS_CANNOT_OPEN);   // no saved games yet
    ASSERT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadWholeFile(folder + "/synced/new.sav").size(), (size_t)FILE_BYTES);
    unlink(path.c_str());
    unlink(target.c_str());
    unlink((folder + "/synced/new.sav").c_str());
    rmdir((folder + "/synced").c_str());
}

// Values no game produces never reach the slot summary or the challenge
// page: beaten flags past the character's own challenges count for none,
// and a best place outside 1 to 8 reads as no place.
TEST_F(SaveGame, HostileSummaryValuesShowOnlyWhatTheGameCanProduce)
{
    SaveFileImage image = PatternImage(7);
    SaveBlock *b = &image.blocks[4];
    for (int c = 0; c < SAVE_CHARACTERS; c++)
        for (int k = 0; k < SAVE_CHALLENGES; k++)
            b->characters[c].results[k].beaten = 1;
    const struct {
        int32_t stored, taken;
    } places[] = {{0, 8}, {9, 8}, {200, 8}, {-1, 8}, {INT32_MIN, 8}, {1, 1}, {7, 7}, {8, 8}};
    for (size_t i = 0; i < sizeof(places) / sizeof(places[0]); i++)
        b->characters[1].results[i].bestPosition = places[i].stored;
    SaveImage = image;
    const int own[SAVE_CHARACTERS] = {8, 9, 9, 10, 10, 10};
    for (int c = 0; c < SAVE_CHARACTERS; c++)
        EXPECT_EQ(SaveBlockBeaten(4, c), own[c]) << c;
    SetUpGameFromBlock(4);
    for (size_t i = 0; i < sizeof(places) / sizeof(places[0]); i++)
        EXPECT_EQ(CharacterChallengeTables[1][i].bestPosition, places[i].taken) << places[i].stored;
}

// A file that holds no whole image loads nothing and is never written over;
// an empty one holds nothing to keep.
TEST_F(SaveGame, DamagedFilesLoadNothingAndAreNeverWrittenOver)
{
    const std::string good = Bytes(PatternImage(4));
    std::string bigger = good;   // a chunk that says it is larger, with the bytes to match
    bigger[4] = (char)0x00, bigger[5] = (char)0x80;
    bigger.resize(12 + 0x8000, 'x');
    std::string shortChunk = good.substr(0, 12 + 100);
    shortChunk[4] = 100, shortChunk[5] = 0;
    std::string other = good;    // another chunk type only
    other[0] = 0x01;
    const struct {
        const char *name;
        std::string file;
        int load;       // LoadSaveFile's status: the image is the file's only on 1
        int save;       // WriteSaveFile's status: on 1 the file was written over
    } cases[] = {
        {"whole", good, SAVE_STATUS_DONE, SAVE_STATUS_DONE},
        {"a larger chunk", bigger, SAVE_STATUS_DONE, SAVE_STATUS_DONE},
        {"empty", "", SAVE_STATUS_CANNOT_OPEN, SAVE_STATUS_DONE},
        {"truncated", good.substr(0, 5000), SAVE_STATUS_DAMAGED, SAVE_STATUS_KEPT_DAMAGED},
        {"header only", good.substr(0, 12), SAVE_STATUS_DAMAGED, SAVE_STATUS_KEPT_DAMAGED},
        {"a short chunk", shortChunk, SAVE_STATUS_DAMAGED, SAVE_STATUS_KEPT_DAMAGED},
        {"no save chunk", other, SAVE_STATUS_DAMAGED, SAVE_STATUS_KEPT_DAMAGED},
        {"random bytes", std::string(700, '\x5a'), SAVE_STATUS_DAMAGED, SAVE_STATUS_KEPT_DAMAGED},
    };
    const SaveFileImage old = PatternImage(9), fromFile = PatternImage(4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextFile(path, c.file));
        SaveImage = old;
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSaveFile(), c.load);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(memcmp(&SaveImage, c.load == SAVE_STATUS_DONE ? &fromFile : &old, sizeof(SaveFileImage)), 0);
        if (c.load == SAVE_STATUS_DAMAGED) {
            EXPECT_NE(log.find(path + " is damaged"), std::string::npos) << log;
        }
        SaveSlot = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(WriteSaveFile(), c.save);
        log = testing::internal::GetCapturedStderr();
        if (c.save != SAVE_STATUS_DONE) {
            EXPECT_EQ(ReadWholeFile(path), c.file);
            EXPECT_NE(log.find(path + " cannot be read back whole: not written, the old file stays"), std::string::npos)
                << log;
        } else {
            EXPECT_EQ(ReadWholeFile(path).size(), (size_t)FILE_BYTES);
        }
    }
    // the page that follows says which
    EXPECT_EQ(SaveErrorText(SAVE_STATUS_CANNOT_OPEN), 462);
    EXPECT_EQ(SaveErrorText(SAVE_STATUS_DAMAGED), 463);
    EXPECT_EQ(SaveErrorText(SAVE_STATUS_KEPT_DAMAGED), 464);
}

// A save killed between its temporary file and the rename left the temporary
// beside the file: the next save takes it away, and only what is its own (its
// writer's mark in the name); the player's own dot-files stay.
TEST_F(SaveGame, ASaveRemovesTheTemporariesAKilledSaveLeft)
{
    const std::string stale = folder + "/.kivo.sav.tarnwick-part-Ab3xY9";
    const std::string fresh = folder + "/.kivo.sav.tarnwick-part-Zz9Qq1";
    const std::string others[] = {folder + "/.kivo.sav.backup", folder + "/.kivo.sav.Ab3xY9", folder + "/.kivo.sav.bak",
                                  folder + "/.other.sav.tarnwick-part-Ab3xY9"};
    for (const std::string &f : {stale, fresh, others[0], others[1], others[2], others[3]})
        ASSERT_TRUE(WriteTextFile(f, "half a save"));
    struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string &f : {stale, others[0], others[1], others[2], others[3]})
        ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), old, 0), 0);
    SaveSlot = 0;
    ASSERT_EQ(WriteSaveFile(), SAVE_STATUS_DONE);
    // a temporary of a moment ago may be another program's save in progress
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{".kivo.sav.Ab3xY9", ".kivo.sav.backup", ".kivo.sav.bak",
                                                          ".kivo.sav.tarnwick-part-Zz9Qq1",
                                                          ".other.sav.tarnwick-part-Ab3xY9", "kivo.sav"}));
    for (const std::string &f : others)
        EXPECT_EQ(ReadWholeFile(f), "half a save") << f;
}

TEST_F(SaveGame, ValuesFromTheFileAreBroughtIntoRange)
{
    SaveFileImage image = PatternImage(5);
    SaveBlock *b = &image.blocks[3];
    b->lastHighlighted = -100;
    const int8_t lasts[6] = {-128, 127, 8, -1, 9, 10};
    for (int c = 0; c < 6; c++) {
        b->locks[c] = c == 0 ? -7 : 2 * c;
        b->characters[c].lastChallenge = lasts[c];
        b->characters[c].results[0].beaten = 200;
    }
    ASSERT_TRUE(WriteTextFile(path, Bytes(image)));
    ASSERT_EQ(LoadSaveFile(), SAVE_STATUS_DONE);
    SetUpGameFromBlock(3);
    const int32_t wanted[6] = {0, 8, 8, 0, 9, 9};   // 0 .. records in use - 1
    for (int c = 0; c < 6; c++) {
        EXPECT_EQ(CharacterLocks[c], 1) << c;
        EXPECT_EQ(CharacterChallengeIndex[c], wanted[c]) << c;
        EXPECT_EQ(CharacterChallengeTables[c][0].beaten, 1) << c;
    }
    EXPECT_EQ(SaveBlockLastCharacter(3), 0);

    // values past anything the game writes, then a won finale on top of them
    SaveCharacterRecord *hostile = &image.blocks[3].characters[2];
    hostile->points = INT32_MIN;
    const int finale = 8;   // character 2's last challenge
    const struct {
        int32_t pointsWon, bestTime, bestPosition, bestCount;
        float bestValue;
    } values[] = {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, NAN}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INFINITY}};
    for (const auto &v : values) {
        SaveChallengeResult *r = &hostile->results[finale];
        *r = SaveChallengeResult{0, {}, v.pointsWon, v.bestTime, v.bestPosition, v.bestValue, v.bestCount};
        SaveImage = image;
        SetUpGameFromBlock(3);
        const ChallengeRecord *got = &CharacterChallengeTables[2][finale];
        const bool low = v.pointsWon < 0;
        EXPECT_EQ(got->pointsWon, low ? 0 : got->maxPoints);
        EXPECT_EQ(got->bestTime, low ? 0 : BEST_TIME_RESET);
        EXPECT_EQ(got->bestPosition, BEST_POSITION_RESET);   // no place: none the game keeps
        EXPECT_EQ(got->bestCount, low ? 0 : SAVE_COUNT_MAX);
        EXPECT_EQ(got->bestValue, 0.0f);
        EXPECT_EQ(RankingPoints[2], 0);
        Ants[0].model = &AntModels[2];
        Ants[0].inVehicle = 0;
        Ants[0].trackState.finished = 1;
        Ants[0].trackState.finishTime = 600000;
        CurrentChallengeTable = CharacterChallengeTables[2];
        CurrentChallengeIndex = finale;
        GameType = 57;
        ScoreChallenge(0);
        EXPECT_EQ(RankingPoints[2], low ? got->maxPoints : 0);
    }
    image.blocks[3].lastHighlighted = 100;
    SaveImage = image;
    EXPECT_EQ(SaveBlockLastCharacter(3), 5);
    // blocks past the eighth are refused, not read
    char letters[SAVE_NAME_LETTERS];
    EXPECT_EQ(SaveBlockName(8, letters), 0);
    EXPECT_EQ(SaveBlockName(-1, letters), 0);
    SetUpGameFromBlock(1000);   // the last block, nothing past it
}

// The fuzz target's seeds: each is read as far as it goes and taken in range.
TEST_F(SaveGame, TheFuzzSeedsLoadInRange)
{
    const struct {
        const char *seed;
        int whole;
    } seeds[] = {{"whole", 1}, {"truncated", 0}, {"short-chunk", 0}, {"after-another-chunk", 1}};
    for (const auto &s : seeds) {
        SCOPED_TRACE(s.seed);
        std::string file = ReadWholeFile(std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/savegame/" + s.seed + ".sav");
        ASSERT_FALSE(file.empty());
        int whole = -1;
        SaveImageClear();
        EXPECT_EQ(SaveImageFromBytes((const uint8_t *)file.data(), (long)file.size(), &SaveImage, &whole), 1);
        EXPECT_EQ(whole, s.whole);
        for (int b = 0; b < SAVE_BLOCKS; b++) {
            SetUpGameFromBlock(b);
            for (int c = 0; c < CHARACTERS; c++) {
                EXPECT_TRUE(CharacterLocks[c] == 0 || CharacterLocks[c] == 1);
                EXPECT_GE(CharacterChallengeIndex[c], 0);
                EXPECT_LT(CharacterChallengeIndex[c], CharacterChallengeCount[c]);
            }
        }
    }
    SaveImageClear();
    int whole = 0;
    std::string file = ReadWholeFile(std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/savegame/whole.sav");
    SaveImageFromBytes((const uint8_t *)file.data(), (long)file.size(), &SaveImage, &whole);
    SetUpGameFromBlock(5);
    EXPECT_EQ(CharacterLocks[1], 1);          // -1 in the file
    EXPECT_EQ(SaveBlockLastCharacter(5), 0);  // -7 in the file
    int32_t most = 0;                         // 2147483647 in the file: all the table can give
    for (int k = 0; k < CHALLENGE_TABLE_SIZE; k++)
        most += CharacterChallengeTables[1][k].maxPoints;
    EXPECT_EQ(RankingPoints[1], most);
}

// A real run from the title to the load pages: Return on the title, on the
// main menu's first item and, after Down, on "load" and on the load page's
// first item; then Return on the page that follows.
TEST(SaveGameRun, TheLoadPagesReadTheFileOrSayItIsNotThere)
{
    std::string root = MakeScratchFolder("saverun"), target = root + "/generated";
    ASSERT_TRUE(WritePlayableRoot(root, target));
    ASSERT_TRUE(WriteTextFile(root + "/keys.txt", "30 key Return 1\n31 key Return 0\n60 key Return 1\n61 key Return 0\n"
                                                   "90 key Down 1\n91 key Down 0\n120 key Return 1\n121 key Return 0\n"
                                                   "150 key Return 1\n151 key Return 0\n180 key Return 1\n181 key Return 0\n"));
    auto run = [&] {
        return RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"},
                          {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed", "TARNWICK_FRAMES=900",
                           "TARNWICK_REGISTRY=" + root + "/registry.reg", "TARNWICK_INPUT=" + root + "/keys.txt"});
    };
    ProgramRun none = run();
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(FirstOutOfOrder(none.output, {"loaded\n", "memcard error proceed. errorval is 2\n"}), -1) << none.output;
    EXPECT_EQ(none.output.find("game load successful"), std::string::npos) << none.output;

    SaveFileImage image = PatternImage(6);
    for (int b = 0; b < SAVE_BLOCKS; b++)
        image.blocks[b].name[0] = b == 2 ? 'Q' : 0;
    image.blocks[2].lastHighlighted = 4;
    ASSERT_TRUE(WriteTextFile(target + "/kivo.sav", Bytes(image)));
    ProgramRun two = run();
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(FirstOutOfOrder(two.output, {"loaded\n", "game load successful\n", "Setting up game from block 2\n",
                                           "setting up challenge data from file 2 for ant 5\n",
                                           "last highlighted ant was 4\n"}),
              -1)
        << two.output;
    EXPECT_EQ(ReadWholeFile(target + "/kivo.sav"), Bytes(image));   // loading never writes
    RemoveFolder(root);
}

}  // namespace

namespace {

// A whole game from the title to a saved file, then a second run that loads
// it. First run: title, single player, new game, the first character, its
// first challenge (a kart position race on course 6 that the three computer
// karts end at about frame 4,200 while racer 0 stands), the race's start
// page; after the results, "no" on the retry page, "save" on the page after
// the race, "yes", the first slot and, on the name keyboard, Left (from the
// first key round to "done") and Return: the slot's own name.
TEST(SaveGameRunRace, ARaceSavedFromTheMenusLoadsInTheNextRun)
{
    std::string root = MakeScratchFolder("saverace"), target = root + "/generated";
    ASSERT_TRUE(WritePlayableRoot(root, target));
    auto run = [&](const std::string &script, int frames) {
        EXPECT_TRUE(WriteTextFile(root + "/keys.txt", script));
        return RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"},
                          {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                           "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + root + "/registry.reg",
                           "TARNWICK_INPUT=" + root + "/keys.txt"});
    };
    ProgramRun save = run(KeyPresses({{30, "Return"}, {60, "Return"}, {90, "Return"}, {120, "Return"},
                                      {150, "Return"}, {180, "Return"}, {300, "Return"}, {400, "Return"},
                                      {6000, "Return"}, {6040, "Down"}, {6080, "Return"}, {6120, "Down"},
                                      {6160, "Return"}, {6200, "Return"}, {6240, "Return"}, {6280, "Left"},
                                      {6320, "Return"}}),
                          7000);
    EXPECT_EQ(save.status, 0);
    EXPECT_EQ(FirstOutOfOrder(save.output, {"(MENUINITIATECHALLENGE) selectedAnt = 0\n",
                                            "initiating end of race actions\n",
                                            "Scoring challenge 0 of game type 11 for racer 0\n",
                                            "setting save name letter 0 as S\n", "setting up block 0 for saving\n",
                                            "\tGame Data saved\n"}),
              -1)
        << save.output;

    std::string file = ReadWholeFile(target + "/kivo.sav");
    SaveFileImage image;
    ASSERT_TRUE(ReadWrittenSaveFile(file, &image));
    EXPECT_EQ(std::string(image.blocks[0].name, 8), std::string("SLOT 1\0\0", 8));
    // the race's place is kept; the other blocks were never used
    EXPECT_LT(image.blocks[0].characters[0].results[0].bestPosition, BEST_POSITION_RESET);
    for (int b = 1; b < SAVE_BLOCKS; b++)
        EXPECT_EQ(image.blocks[b].name[0], 0) << b;

    // title, single player, Down to "load", load, the first slot
    ProgramRun load = run(KeyPresses({{30, "Return"}, {60, "Return"}, {90, "Down"}, {120, "Return"},
                                      {150, "Return"}, {180, "Return"}}),
                          900);
    EXPECT_EQ(load.status, 0);
    EXPECT_EQ(FirstOutOfOrder(load.output, {"loaded\n", "game load successful\n", "Setting up game from block 0\n",
                                            "setting up challenge data from file 0 for ant 0\n"}),
              -1)
        << load.output;
    EXPECT_EQ(ReadWholeFile(target + "/kivo.sav"), file);
    RemoveFolder(root);
}

}  // namespace
