// savegame.h -- the save file "kivo.sav" in the folder of generated files
// (-T): one chunk holding the save image of eight blocks, each a saved game
// (the characters' locks, ranking points, last challenge and the results of
// their sixteen challenges). Reading it, copying a block into the game and
// back, writing it whole, and the save pages' drawing.
#ifndef SAVEGAME_H
#define SAVEGAME_H

#include <stdint.h>

enum {
    SAVE_BLOCKS = 8,
    SAVE_NAME_LETTERS = 12,
    SAVE_CHALLENGES = 16,
    SAVE_CHARACTERS = 6,
    SAVE_CHUNK_TYPE = 0x13269908,
    SAVE_LIBRARY_VERSION = 0x33002,
    SAVE_BUILD = 0xFFFF,
    SAVE_STATUS_DONE = 1,
    SAVE_STATUS_CANNOT_OPEN = 2,      // a load: no file, or an empty one (no saved games)
    SAVE_STATUS_DAMAGED = 3,          // a load: the file holds no whole saved games, nothing loaded
    SAVE_STATUS_KEPT_DAMAGED = 4,     // a save: the damaged file was kept, nothing written
    SAVE_STATUS_NOT_WRITTEN = 5,      // a save: the write failed, the old file kept
    SAVE_STATUS_NOTHING_WRITTEN = 6,  // a save: the write failed and there was no old file
    SAVE_STATUS_NO_FOLDER = 7,        // no folder of generated files (no -T, or it is not there)
    SAVE_STATUS_NOT_A_FILE = 8,       // kivo.sav is a folder, a FIFO, a device: left as it is
    SAVE_STATUS_UNREADABLE = 9,       // kivo.sav cannot be examined or read: left as it is
    SAVE_COUNT_MAX = 65535,           // the most a kept count can be
};

// The progress of one challenge.
struct SaveChallengeResult {
    uint8_t beaten;
    uint8_t pad[3];
    int32_t pointsWon;
    int32_t bestTime;
    int32_t bestPosition;
    float bestValue;
    int32_t bestCount;
};

struct SaveCharacterRecord {
    int32_t points;
    int8_t lastChallenge;
    uint8_t pad[3];
    SaveChallengeResult results[SAVE_CHALLENGES];
};

struct SaveBlock {
    char name[SAVE_NAME_LETTERS];      // no terminator when all 12 are used; empty when name[0] is 0
    int32_t locks[SAVE_CHARACTERS];    // 1 locked
    int8_t lastHighlighted;            // a character
    uint8_t pad[3];
    SaveCharacterRecord characters[SAVE_CHARACTERS];
};

// The file's payload, byte for byte (little-endian).
struct SaveFileImage {
    int32_t head;
    SaveBlock blocks[SAVE_BLOCKS];
    uint8_t spare[64];
};
static_assert(sizeof(SaveChallengeResult) == 24, "save result layout");
static_assert(sizeof(SaveCharacterRecord) == 392, "save character layout");
static_assert(sizeof(SaveBlock) == 2392, "save block layout");
static_assert(sizeof(SaveFileImage) == 19204, "save image layout");

extern SaveFileImage SaveImage;
extern int32_t SaveImageWhole;   // 1 when the image came whole from the file (or no file exists)

// The path of kivo.sav in TargetFolder; 0 (logged) without -T.
int SaveFilePath(char *path, int size);
// The image from a file's bytes: finds the chunk and copies at most a whole
// image of it. 1 with *whole set when a full image was read; 1 with the image
// as it was when there is no such chunk; a short chunk fills only its bytes.
int SaveImageFromBytes(const uint8_t *data, long size, SaveFileImage *image, int *whole);
// The file's bytes of an image (19,216 bytes into out, which holds as many).
int SaveImageToBytes(const SaveFileImage *image, uint8_t *out, long size);
// Reads kivo.sav into SaveImage: 1 read whole; 2 when there is no file or it
// is empty; 3 when it holds no whole saved games (damaged); 7 without a
// folder of generated files; 8 when the name is not a file; 9 when it cannot
// be examined or read. The image changes only on 1; each refusal is logged
// with the file's name and the reason.
int FindSaveFile(void);
int LoadSaveFile(void);
// Writes SaveImage whole into kivo.sav, the other blocks first taken again
// from the file as it is now, so a save never erases another. 1 written; 4
// when the file is damaged (not empty, no whole saved games); 5 when the
// write fails over an old file, 6 when it fails with none there; 7, 8, 9 as
// a read refuses. Whatever was there then stays as it was. An empty file
// holds nothing to keep and is written over. A kivo.sav that is a symbolic
// link is written through to the file it names.
int WriteSaveFile(void);
int CheckSaveDevice(int slot);
void SaveImageClear(void);
// Copies block n into the game: locks, points, challenge indices and the
// progress of every character's table, each value brought into its range.
void SetUpGameFromBlock(int block);
void SetUpChallengeDataFromBlock(int block, int character);
// Copies the game into block n (its name untouched).
void SetUpBlockForSaving(int block);
// The name of a block: at most 12 letters copied into letters (no
// terminator), their count returned; 0 for an empty or unknown block.
int SaveBlockName(int block, char *letters);
// Sets a block's name from the entry's letters ('-' stands for none).
void SaveBlockSetName(int block, const char *letters);
// The last highlighted character of a block, 0..5.
int SaveBlockLastCharacter(int block);
// Challenges beaten by a character in a block: the beaten flags of the
// challenges its table holds (the stored results past them count for none).
int SaveBlockBeaten(int block, int character);

// A character's saved ranking points brought into what its table can give.
int32_t SavedPointsInRange(int character, int32_t points);
// The text of the save-error page for a status: what happened, and whether
// an old file is there and kept.
int SaveErrorText(int status);

void DrawSaveBlockInfo(int block, int page);
void DrawSaveScreen(int status);
void DrawSaveScreenPanels(float seconds);

#endif
