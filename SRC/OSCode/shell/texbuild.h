// texbuild.h -- the texture-dictionary build: reads the 76 texture lists of
// the content, the images they name (with their alpha masks) and writes one
// texture dictionary per list into the folder of generated files, inside a
// small progress dialog (372). Also the whole-file reader the controller
// settings share.
#ifndef TEXBUILD_H
#define TEXBUILD_H

#include <stdint.h>

#include "kit.h"

struct PlatDialog;
struct PlatDialogTemplate;

enum {
    TEXTURE_LIST_COUNT = 76,
    KEYED_PAIR_COUNT = 10,
    TEXTURE_LIST_MAX_BYTES = 65535,   // a list counts its size in 16 bits
    TEXBUILD_PATH_BYTES = 256,
};
// A dictionary whose file would pass TEXTURE_DICTIONARY_MAX_BYTES is not
// built (the dictionaries of the game's content stay far below it); the build
// stops at the image that passes it, with a line, and keeps the old file.
static const uint64_t TEXTURE_DICTIONARY_MAX_BYTES = 256ull << 20;
extern uint64_t TextureDictionaryMaxBytes;   // that size; tests lower it

// Dialog 372 and its controls.
enum {
    TEXBUILD_DIALOG = 372,
    TEXBUILD_IMAGE_TEXT = 1056,   // the image being read
    TEXBUILD_FILE_TEXT = 1057,    // stays empty
    TEXBUILD_BAR = 1058,          // progress bar, 0 to TEXTURE_LIST_COUNT
    TEXBUILD_TIMER = 1,
};

// One dictionary: the list file and the image folder under DataRoot, the
// dictionary file under TargetFolder.
struct TextureListEntry {
    const char *list;
    const char *dictionary;
    const char *folder;
};

// A mask line whose texture is colour-keyed and point-filtered when built
// from its list (the list named under DataRoot). keyed: set for the list
// being built.
struct KeyedTexturePair {
    const char *list;
    const char *name;
    int32_t keyed;
};

extern const TextureListEntry TextureListTable[TEXTURE_LIST_COUNT];
extern KeyedTexturePair KeyedTexturePairs[KEYED_PAIR_COUNT];
extern const PlatDialogTemplate TextureBuildDialogTemplate;

// The list being built (RwMalloc'd, followed by a 0 byte) and its size.
extern char *TextureListBuffer;
extern int32_t TextureListSize;

// Runs dialog 372 modally: the build starts on its first timer message and
// the dialog ends with 0 when it is done.
int RunTextureBuildDialog(void);
int TextureBuildDialogProc(PlatDialog *dialog, int message, int id, int value);

// Builds all dictionaries, stepping the dialog's bar once per list (also for
// lists that cannot be read). Returns the number of dictionaries written, also
// kept in TextureDictionariesBuilt. Without a folder of generated files (-T)
// nothing is built.
int BuildAllTextureDictionaries(void);
extern int32_t TextureDictionariesBuilt;
// Builds the dictionary of entry from the list in TextureListBuffer with the
// images of imageFolder and writes it. 1 when it was written.
int BuildTextureDictionary(const char *imageFolder, const TextureListEntry *entry);

// The next name of a texture list from *offset: 1 with the name, -1 for a
// line whose name does not fit in nameBytes (skipped), 0 at the end of the
// list (a line starting with '#' or the end of the buffer). Lines end in a
// line feed, a carriage return before it is not part of the name.
int TextureListNextName(const char *list, int32_t size, int32_t *offset, char *name, int nameBytes);

// Reads a whole file into a new buffer (free with RwFree) with a 0 byte after
// it. Null when it cannot be opened, is empty, is larger than maxSize or
// reads short; *size gets the size.
char *ReadFileToBuffer(const char *path, const char *mode, int32_t maxSize, int32_t *size);

// Colour key of 32-bit rasters: pure black pixels become transparent, every
// other pixel with some alpha opaque.
void KeyBlackTexture(RwTexture *texture);

#endif
