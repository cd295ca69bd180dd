// savegame.cpp -- the save file. The game writes only into the folder of
// generated files: without -T there is no save file at all. The file is
// read into memory whole and parsed there, every size checked against the
// bytes that remain (the kit's chunk walk does that); a save rewrites the
// whole file through the one atomic writer from an image whose other blocks
// were read from the file just before, so a save never erases another slot
// and a failed write leaves the old file. A file that is not empty but holds
// no whole image is damaged: nothing is loaded from it and nothing is written
// over it. Every value read from a block (indices, points, times, counts) is
// brought into the range the game itself can produce when it is taken in.
#include "savegame.h"

#include "challengetables.h"
#include "intface.h"
#include "menus.h"
#include "present.h"
#include "scoring.h"

#include "racers/antmodels.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/text.h"

#include "kit.h"
#include "plat.h"
#include "plat_files.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

enum { SAVE_FILE_BYTES = 12 + (int)sizeof(SaveFileImage), SAVE_FILE_MAX = 1 << 20 };

SaveFileImage SaveImage;
int32_t SaveImageWhole = 1;

static const char SAVE_FILE_NAME[] = "kivo.sav";

static int ClampBlock(int block) { return block < 0 ? 0 : (block >= SAVE_BLOCKS ? SAVE_BLOCKS - 1 : block); }
static int ClampCharacterNumber(int c) { return c < 0 ? 0 : (c >= SAVE_CHARACTERS ? SAVE_CHARACTERS - 1 : c); }
static int32_t ClampValue(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// The most a record can hold (0 for a table whose maximum is not positive).
static int32_t RecordMaxPoints(const ChallengeRecord *r) { return r->maxPoints > 0 ? r->maxPoints : 0; }

int32_t SavedPointsInRange(int character, int32_t points)
{
    character = ClampCharacterNumber(character);
    int64_t most = 0;
    for (int k = 0; k < SAVE_CHALLENGES; k++)
        most += RecordMaxPoints(&CharacterChallengeTables[character][k]);
    if (most > INT32_MAX)
        most = INT32_MAX;
    return ClampValue(points, 0, (int32_t)most);
}

int SaveFilePath(char *path, int size)
{
    if (!TargetFolder[0]) {
        DebugPrintf("kivo.sav: no folder of generated files (-T): games cannot be saved or loaded\n");
        return 0;
    }
    return PlatPathJoin(path, size, TargetFolder, SAVE_FILE_NAME);
}

void SaveImageClear(void)
{
    memset(&SaveImage, 0, sizeof(SaveImage));
}

int SaveImageFromBytes(const uint8_t *data, long size, SaveFileImage *image, int *whole)
{
    *whole = 0;
    if (!data || size <= 0)
        return 1;
    static SaveFileImage read;
    RwMemory memory = {(RwUInt8 *)data, (RwUInt32)size};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    if (!stream)
        return 2;
    RwUInt32 length = 0;
    if (RwStreamFindChunk(stream, SAVE_CHUNK_TYPE, &length, nullptr)) {
        // never more than the image holds, however large the chunk says it is
        RwUInt32 wanted = length < (RwUInt32)sizeof(SaveFileImage) ? length : (RwUInt32)sizeof(SaveFileImage);
        RwUInt32 got = RwStreamRead(stream, &read, wanted);
        *whole = got == (RwUInt32)sizeof(SaveFileImage);
        if (*whole)
            memcpy(image, &read, sizeof(read));
        else
            DebugPrintf("kivo.sav: the saved games are %u bytes of %u\n", (unsigned)got, (unsigned)sizeof(SaveFileImage));
    } else {
        DebugPrintf("kivo.sav: no saved games in the file\n");
    }
    RwStreamClose(stream, nullptr);
    return 1;
}

int SaveImageToBytes(const SaveFileImage *image, uint8_t *out, long size)
{
    if (size < SAVE_FILE_BYTES)
        return 0;
    RwMemory memory = {nullptr, 0};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    int ok = stream && RwStreamWriteVersionedChunkHeader(stream, SAVE_CHUNK_TYPE, (RwInt32)sizeof(SaveFileImage),
                                                         SAVE_LIBRARY_VERSION, SAVE_BUILD) &&
             RwStreamWrite(stream, image, (RwUInt32)sizeof(SaveFileImage));
    if (stream)
        ok = RwStreamClose(stream, &memory) && ok;
    ok = ok && memory.length == (RwUInt32)SAVE_FILE_BYTES;
    if (ok)
        memcpy(out, memory.start, SAVE_FILE_BYTES);
    RwFree(memory.start);
    return ok;
}

enum { READ_NO_FILE, READ_EMPTY, READ_WHOLE, READ_DAMAGED, READ_NO_FOLDER, READ_NOT_A_FILE, READ_UNREADABLE };

// The load's status for each reading of the file.
static const int loadStatus[] = {SAVE_STATUS_CANNOT_OPEN, SAVE_STATUS_CANNOT_OPEN, SAVE_STATUS_DONE,
                                 SAVE_STATUS_DAMAGED,     SAVE_STATUS_NO_FOLDER,   SAVE_STATUS_NOT_A_FILE,
                                 SAVE_STATUS_UNREADABLE};

// The file into image, which changes only when a whole image was read:
// READ_NO_FILE and READ_EMPTY hold nothing to keep; READ_DAMAGED bytes hold
// no whole image; READ_NO_FOLDER, READ_NOT_A_FILE and READ_UNREADABLE (a
// name that cannot be examined, too large, a read error) are logged with the
// reason. The open never waits, whatever the name stands for.
static int ReadSaveFile(SaveFileImage *image)
{
    char path[FOLDER_BYTES + 16];
    if (!SaveFilePath(path, sizeof(path)))
        return READ_NO_FOLDER;
    int folder = PlatFileKind(TargetFolder);
    if (folder != PLAT_FILE_FOLDER) {
        DebugPrintf("kivo.sav: the folder of generated files %s is not there (%s): games cannot be saved or loaded\n",
                    TargetFolder, folder == PLAT_FILE_REGULAR || folder == PLAT_FILE_OTHER ? "not a folder" : PlatFileError());
        return READ_NO_FOLDER;
    }
    int kind = PlatFileKind(path);
    if (kind == PLAT_FILE_MISSING)
        return READ_NO_FILE;
    if (kind == PLAT_FILE_UNKNOWN) {
        DebugPrintf("%s cannot be examined (%s): not read, not written over\n", path, PlatFileError());
        return READ_UNREADABLE;
    }
    if (kind != PLAT_FILE_REGULAR) {
        DebugPrintf("%s is not a regular file: it cannot be read\n", path);
        return READ_NOT_A_FILE;
    }
    long size = 0;
    unsigned char *data = PlatFileLoad(path, SAVE_FILE_MAX, &size);
    if (!data) {
        DebugPrintf("%s cannot be read (%s): not read, not written over\n", path, PlatFileError());
        return READ_UNREADABLE;
    }
    int whole = 0;
    int status = READ_EMPTY;
    if (size > 0) {
        SaveImageFromBytes(data, size, image, &whole);
        status = whole ? READ_WHOLE : READ_DAMAGED;
        if (!whole)
            DebugPrintf("%s is damaged: it holds no whole saved games\n", path);
    }
    PlatFileFree(data);
    return status;
}

int FindSaveFile(void)
{
    int status = ReadSaveFile(&SaveImage);
    SaveImageWhole = status == READ_NO_FILE || status == READ_EMPTY || status == READ_WHOLE;   // a save may make it
    return loadStatus[status];
}

int LoadSaveFile(void)
{
    return FindSaveFile();
}

int WriteSaveFile(void)
{
    // the other blocks as the file holds them now
    static SaveFileImage current;
    int status = ReadSaveFile(&current);
    char path[FOLDER_BYTES + 16];
    if (status == READ_NO_FOLDER || !SaveFilePath(path, sizeof(path)))
        return SAVE_STATUS_NO_FOLDER;
    if (status == READ_DAMAGED || status == READ_NOT_A_FILE || status == READ_UNREADABLE) {
        // a file the save cannot read is kept; whatever else is there is not touched either
        if (PlatFileKind(path) == PLAT_FILE_REGULAR)
            DebugPrintf("%s cannot be read back whole: not written, the old file stays\n", path);
        else
            DebugPrintf("%s is %s: not written, it is left untouched\n", path, PlatFileWhat(path));
        return status == READ_DAMAGED ? SAVE_STATUS_KEPT_DAMAGED : loadStatus[status];
    }
    if (status == READ_WHOLE) {
        SaveImage.head = current.head;
        memcpy(SaveImage.spare, current.spare, sizeof(SaveImage.spare));
        for (int b = 0; b < SAVE_BLOCKS; b++)
            if (b != ClampBlock(SaveSlot))
                SaveImage.blocks[b] = current.blocks[b];
    }
    static uint8_t bytes[SAVE_FILE_BYTES];
    if (!SaveImageToBytes(&SaveImage, bytes, sizeof(bytes)) || !PlatFileWriteWhole(path, bytes, sizeof(bytes))) {
        // the file that was to be written: through a link, the one it names
        char reason[128], written[1100];
        snprintf(reason, sizeof(reason), "%s", PlatFileError());
        if (PlatFileWriteName(path, written, sizeof(written)) == 2)
            snprintf(written + strlen(written), sizeof(written) - strlen(written), ", the file %s links to", path);
        else
            snprintf(written, sizeof(written), "%s", path);
        if (status == READ_NO_FILE) {
            DebugPrintf("Cannot write %s (%s): there was no old file, nothing is saved\n", written, reason);
            return SAVE_STATUS_NOTHING_WRITTEN;
        }
        DebugPrintf("Cannot write %s (%s): the old file stays\n", written, reason);
        return SAVE_STATUS_NOT_WRITTEN;
    }
    SaveImageWhole = 1;
    DebugPrintf("\tGame Data saved\n");
    return SAVE_STATUS_DONE;
}

int CheckSaveDevice(int) { return 1; }

// ---------------------------------------------------------------- blocks and the game

void SetUpChallengeDataFromBlock(int block, int character)
{
    block = ClampBlock(block);
    character = ClampCharacterNumber(character);
    DebugPrintf("setting up challenge data from file %d for ant %d\n", block, character);
    const SaveCharacterRecord *saved = &SaveImage.blocks[block].characters[character];
    int last = saved->lastChallenge;
    int count = CharacterChallengeCount[character];
    CharacterChallengeIndex[character] = last < 0 ? 0 : (last >= count ? count - 1 : last);
    RankingPoints[character] = SavedPointsInRange(character, saved->points);
    for (int k = 0; k < SAVE_CHALLENGES; k++) {
        ChallengeRecord *r = &CharacterChallengeTables[character][k];
        const SaveChallengeResult *s = &saved->results[k];
        r->beaten = s->beaten ? 1 : 0;
        r->pointsWon = ClampValue(s->pointsWon, 0, RecordMaxPoints(r));
        r->bestTime = ClampValue(s->bestTime, 0, BEST_TIME_RESET);
        // a place the game keeps is 1 to 8, 8 also standing for none yet
        r->bestPosition = s->bestPosition >= 1 && s->bestPosition <= BEST_POSITION_RESET ? s->bestPosition
                                                                                         : BEST_POSITION_RESET;
        r->bestValue = isfinite(s->bestValue) ? s->bestValue : 0.0f;
        r->bestCount = ClampValue(s->bestCount, 0, SAVE_COUNT_MAX);
    }
}

void SetUpGameFromBlock(int block)
{
    block = ClampBlock(block);
    DebugPrintf("Setting up game from block %d\n", block);
    PlayerCount = 1;
    const SaveBlock *b = &SaveImage.blocks[block];
    for (int c = 0; c < SAVE_CHARACTERS; c++) {
        CharacterLocks[c] = b->locks[c] ? 1 : 0;
        DebugPrintf("ant %d is %s\n", c, CharacterLocks[c] ? "locked" : "unlocked");
        SetUpChallengeDataFromBlock(block, c);
    }
    int last = SaveBlockLastCharacter(block);
    DebugPrintf("last highlighted ant was %d\n", last);
    SavedCharacterHighlight = last;
}

void SetUpBlockForSaving(int block)
{
    block = ClampBlock(block);
    DebugPrintf("setting up block %d for saving\n", block);
    SaveBlock *b = &SaveImage.blocks[block];
    for (int c = 0; c < SAVE_CHARACTERS; c++) {
        b->locks[c] = CharacterLocks[c] ? 1 : 0;
        DebugPrintf("ant %d is %s\n", c, b->locks[c] ? "locked" : "unlocked");
    }
    const AntModel *model = Ants[0].model;
    b->lastHighlighted = (int8_t)(model >= AntModels && model < AntModels + SAVE_CHARACTERS ? model - AntModels : 0);
    for (int c = 0; c < SAVE_CHARACTERS; c++) {
        SaveCharacterRecord *saved = &b->characters[c];
        DebugPrintf("\nsaving ant game %d\n", c);
        saved->points = RankingPoints[c];
        DebugPrintf("points scored = %d\n", saved->points);
        saved->lastChallenge = (int8_t)(CharacterChallengeIndex[c] & 0xFF);
        DebugPrintf("last challenge was %d\n", saved->lastChallenge);
        for (int k = 0; k < SAVE_CHALLENGES; k++) {
            const ChallengeRecord *r = &CharacterChallengeTables[c][k];
            SaveChallengeResult *s = &saved->results[k];
            s->beaten = r->beaten;
            s->pointsWon = r->pointsWon;
            s->bestTime = r->bestTime;
            s->bestPosition = r->bestPosition;
            s->bestValue = r->bestValue;
            s->bestCount = r->bestCount;
        }
    }
}

int SaveBlockName(int block, char *letters)
{
    if (block < 0 || block >= SAVE_BLOCKS || !SaveImage.blocks[block].name[0])
        return 0;
    int n = 0;
    while (n < SAVE_NAME_LETTERS && SaveImage.blocks[block].name[n]) {
        letters[n] = SaveImage.blocks[block].name[n];
        n++;
    }
    return n;
}

void SaveBlockSetName(int block, const char *letters)
{
    char *name = SaveImage.blocks[ClampBlock(block)].name;
    for (int i = 0; i < SAVE_NAME_LETTERS; i++)
        name[i] = letters[i] == '-' ? 0 : letters[i];
}

int SaveBlockLastCharacter(int block)
{
    if (block < 0 || block >= SAVE_BLOCKS)
        return 0;
    return ClampCharacterNumber(SaveImage.blocks[block].lastHighlighted);
}

int SaveBlockBeaten(int block, int character)
{
    character = ClampCharacterNumber(character);
    const SaveCharacterRecord *saved = &SaveImage.blocks[ClampBlock(block)].characters[character];
    int n = 0;
    for (int k = 0; k < CharacterChallengeCount[character] && k < SAVE_CHALLENGES; k++)
        n += saved->results[k].beaten ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- drawing

static const RwRGBA WHITE = {255, 255, 255, 255};
static const RwRGBA GREY = {128, 128, 128, 255};

// The two framing panels of the summary: the name's above, the characters'
// below; each the title panel's black, blue and grey parts.
static void DrawSaveBlockPanels(void)
{
    static const int panels[2][6] = {{220, 110, 64, 160, 0, 0}, {220, 166, 64, 160, 32, 128}};
    static const RwRGBA black = {0, 0, 0, 255}, blue = {64, 64, 255, 255}, grey = {128, 128, 128, 255};
    for (const int *p : panels) {
        int x = (int)((float)p[0] * ScreenScaleX), y = (int)((float)p[1] * ScreenScaleY);
        int xl = (int)((float)p[2] * ScreenScaleX), xs = (int)((float)p[3] * ScreenScaleX);
        int yl = (int)((float)p[4] * ScreenScaleY), ys = (int)((float)p[5] * ScreenScaleY);
        DrawInterfaceModel(TitleModel, black, 0, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(TitleModel, blue, 2, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(TitleModel, grey, 1, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
    }
}

void DrawSaveBlockInfo(int block, int)
{
    DrawSaveBlockPanels();
    if (block < 0 || block >= SAVE_BLOCKS)
        return;   // the highlight of a page with no named block
    const SaveBlock *b = &SaveImage.blocks[block];
    if (!b->name[0]) {
        DrawTextId(541, 252.0f, 150.0f, TEXT_ALIGN_LEFT, WHITE, 1.0f, -1.0f);
        DrawTextId(541, 380.0f, 270.0f, TEXT_ALIGN_CENTRE, WHITE, 1.0f, -1.0f);
        return;
    }
    char name[SAVE_NAME_LETTERS + 1] = {};
    SaveBlockName(block, name);
    DrawTextAligned(1, &WHITE, name, 252.0f / 640.0f, 1.0f - 154.0f / 480.0f, TEXT_ALIGN_LEFT, 1.0f);
    for (int c = 0; c < SAVE_CHARACTERS; c++) {
        float y = 208.0f + 24.0f * (float)c;
        int locked = b->locks[c] != 0;
        DrawTextId(429 + c, 248.0f, y, TEXT_ALIGN_LEFT, locked ? GREY : WHITE, 1.0f, -1.0f);
        if (locked)
            continue;
        PrintNumberAt(RankForPoints(SavedPointsInRange(c, b->characters[c].points)), 380.0f, y, TEXT_ORDINAL_FLAG, WHITE, 1.5f, -1);
        char line[32];
        snprintf(line, sizeof(line), "%d / %d", SaveBlockBeaten(block, c), (int)CharacterChallengeCount[c]);
        DrawTextAligned(0, &WHITE, line, 472.0f / 640.0f, 1.0f - y / 480.0f, TEXT_ALIGN_LEFT, 1.0f);
    }
}

int SaveErrorText(int status)
{
    // by status 2 .. 9; 462 also for any status no save or load gives
    static const int texts[] = {462, 463, 464, 465, 466, 467, 468, 469};
    return status >= SAVE_STATUS_CANNOT_OPEN && status <= SAVE_STATUS_UNREADABLE ? texts[status - SAVE_STATUS_CANNOT_OPEN]
                                                                               : 462;
}

void DrawSaveScreen(int status)
{
    DrawTextId(SaveErrorText(status), 320.0f, 264.0f, TEXT_ALIGN_CENTRE, WHITE, 2.0f, -1024.0f);
}

void DrawSaveScreenPanels(float seconds)
{
    float top = 544.0f - 30.0f * seconds;
    DrawTextId(224, 320.0f, top, TEXT_ALIGN_CENTRE, WHITE, 3.0f, -1.0f);
    static const int finales[SAVE_CHARACTERS] = {7, 8, 8, 9, 9, 9};
    int allFinales = 1;
    for (int c = 0; c < SAVE_CHARACTERS; c++)
        allFinales &= CharacterChallengeTables[c][finales[c]].beaten != 0;
    const AntModel *model = Ants[0].model;
    int character = model >= AntModels && model < AntModels + SAVE_CHARACTERS ? (int)(model - AntModels) : 0;
    static const int byCharacter[SAVE_CHARACTERS] = {33, 33, 542, 543, 542, 545};
    int lines[84] = {546, allFinales ? 547 : 33, 33, byCharacter[character], 33};
    for (int k = 0; k < 79; k++)
        lines[5 + k] = 32 + k;
    for (int k = 0; k < 84; k++)
        DrawTextId(lines[k], 320.0f, top + 48.0f + 24.0f * (float)k, TEXT_ALIGN_CENTRE, WHITE, 1.0f, -1.0f);
}
