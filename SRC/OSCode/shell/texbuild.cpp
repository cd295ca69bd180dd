// texbuild.cpp -- builds the game's texture dictionaries from the texture
// lists and images of the content (run mode 1, or Yes to the ask mode's
// question), inside the progress dialog 372.
#include "texbuild.h"
#include "base/loaders.h"

#include "base/dialogtexts.h"
#include "base/misc.h"
#include "base/gamestate.h"

#include "plat.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

// Turns the rows of TextureListTable into texture dictionary files. The dialog's timer message
// calls BuildAllTextureDictionaries, which reads a row's list into TextureListBuffer, starts the
// engine at the first list found and calls BuildTextureDictionary; that walks the names in the
// buffer, reads the images, puts masked textures in place of their plain ones and writes the file.
// TextureListBuffer and TextureListSize carry the list between the two, so they must be filled
// before a dictionary is built and are cleared after it. progressDialog is set only while a build
// runs under the dialog, and the display helpers do nothing without it.
char *TextureListBuffer;
int32_t TextureListSize;
int32_t TextureDictionariesBuilt;
uint64_t TextureDictionaryMaxBytes = TEXTURE_DICTIONARY_MAX_BYTES;

// ---------------------------------------------------------------- the lists

#define TRACK_ROW(dict, folder)                                                                         \
    {"/kivo_art/tracks/" folder "/textures/bmps/texturesPC.lst", "/" dict "textures.txd",               \
     "/kivo_art/tracks/" folder "/textures/bmps"}
// The dictionary and the folder can differ in name: "rider" with "leafrider" reads the list under
// vehicles/leafrider and writes /ridertextures.txd.
#define VEHICLE_ROW(dict, folder)                                                                       \
    {"/kivo_art/vehicles/" folder "/textures/bmps/texturesPC.lst", "/" dict "textures.txd",             \
     "/kivo_art/vehicles/" folder "/textures/bmps"}
// The list lies under endgame, but its images come from the select folder.
#define ENDGAME_ROW(c)                                                                                  \
    {"/kivo_art/endgame/bmps/" c "_textures.lst", "/" c "_endgame.txd", "/kivo_art/select/bmps"}
#define TRACKPIC_ROW(c) {"/trackpic/" c "_tracks.lst", "/" c "_tracks.txd", "/trackpic/" c}
#define LOGO_ROW(name) {"/logo/" name ".lst", "/" name ".txd", "/logo"}

// Rows may share a list and differ only in the dictionary written: tree0 to tree3 all read the
// list under tracks/tree and give four files. Lists and image folders are joined to DataRoot,
// dictionaries to TargetFolder.
const TextureListEntry TextureListTable[] = {
    // tracks
    TRACK_ROW("inaflap", "inaflap"),
    {"/kivo_art/tracks/oval/textures/pcbmps/texturesPC.lst", "/ovallowtextures.txd", "/kivo_art/tracks/oval/textures/pcbmps"},
    TRACK_ROW("oval", "oval"),
    TRACK_ROW("treetop", "treetops"),
    TRACK_ROW("tree0", "tree"),
    TRACK_ROW("tree1", "tree"),
    TRACK_ROW("tree2", "tree"),
    TRACK_ROW("tree3", "tree"),
    TRACK_ROW("skatebd0", "skatebrd"),
    TRACK_ROW("skatebd1", "skatebrd"),
    TRACK_ROW("skatebd2", "skatebrd"),
    TRACK_ROW("skatebd3", "skatebrd"),
    TRACK_ROW("skatebd4", "skatebrd"),
    TRACK_ROW("skatebd5", "skatebrd"),
    TRACK_ROW("gorge", "gorge"),
    TRACK_ROW("monolith", "monolith"),
    TRACK_ROW("outcrop", "outcrop"),
    TRACK_ROW("path", "path"),
    TRACK_ROW("bowl", "bowl"),
    TRACK_ROW("pond", "pond"),
    TRACK_ROW("bike0", "bike"),
    TRACK_ROW("spiders", "spiders"),
    TRACK_ROW("dung", "dung"),
    TRACK_ROW("pump", "pump"),
    TRACK_ROW("bin", "bin"),
    TRACK_ROW("city", "city"),
    TRACK_ROW("citysnow", "citysnow"),
    TRACK_ROW("cityfly", "cityfly"),
    TRACK_ROW("grassy", "grassy"),
    TRACK_ROW("anthill", "anthill"),
    TRACK_ROW("testtrack", "testtrack"),
    TRACK_ROW("gfinale", "gfinale"),
    // characters
    {"/kivo_art/chars/textures/bmps/texturesPC.lst", "/chartextures.txd", "/kivo_art/chars/textures/bmps"},
    // vehicles
    VEHICLE_ROW("buzzcart", "buzzcart"),
    VEHICLE_ROW("ladybug", "ladybug"),
    VEHICLE_ROW("clipper", "clipper"),
    VEHICLE_ROW("midget", "midget"),
    VEHICLE_ROW("hopper", "hopper"),
    {"/kivo_art/vehicles/spider/textures/texturesPC.lst", "/spidertextures.txd", "/kivo_art/vehicles/spider/textures"},
    {"/kivo_art/vehicles/spider/textures/texturesPC.lst", "/spiderbtextures.txd", "/kivo_art/vehicles/spider/textures"},
    VEHICLE_ROW("stag", "stag"),
    VEHICLE_ROW("roaster", "roaster"),
    VEHICLE_ROW("fly", "fly"),
    VEHICLE_ROW("jewel", "jewel"),
    VEHICLE_ROW("dragon", "dragon"),
    VEHICLE_ROW("rider", "leafrider"),
    VEHICLE_ROW("rollcage", "rollcage"),
    VEHICLE_ROW("shellshock", "shellshock"),
    VEHICLE_ROW("seedster", "seedster"),
    VEHICLE_ROW("leadsled", "leadsled"),
    VEHICLE_ROW("fuselage", "fuselage"),
    VEHICLE_ROW("nibbler", "nibbler"),
    VEHICLE_ROW("woody", "woody"),
    VEHICLE_ROW("raider", "raider"),
    VEHICLE_ROW("empty", "empty"),
    // effects, portraits and the other permanent textures
    {"/kivo_art/effects/ntscPC.lst", "/effectstextures.txd", "/kivo_art/effects/bmps"},
    // character select
    {"/kivo_art/select/bmps/texturesPC.lst", "/antselect.txd", "/kivo_art/select/bmps"},
    // end game
    {"/kivo_art/endgame/bmps/endgame_textures.lst", "/endgame.txd", "/kivo_art/endgame/bmps"},
    ENDGAME_ROW("p"), ENDGAME_ROW("r"), ENDGAME_ROW("d"), ENDGAME_ROW("g"), ENDGAME_ROW("v"), ENDGAME_ROW("h"),
    // track pictures
    {"/trackpic/multi.lst", "/multi.txd", "/trackpic/multi"},
    TRACKPIC_ROW("p"), TRACKPIC_ROW("r"), TRACKPIC_ROW("d"), TRACKPIC_ROW("g"), TRACKPIC_ROW("v"), TRACKPIC_ROW("h"),
    // logos
    LOGO_ROW("logo"), LOGO_ROW("english"), LOGO_ROW("french"), LOGO_ROW("spanish"), LOGO_ROW("italian"),
};
// The progress bar's range and the closing log line use TEXTURE_LIST_COUNT, so it has to match the
// rows.
static_assert(sizeof(TextureListTable) / sizeof(TextureListTable[0]) == TEXTURE_LIST_COUNT, "one row a dictionary");

// The lists are named under the data root, so that a build keys the same
// textures wherever the data root lies (the content was made under
// "c:\\kivo").
#define TRACK_LIST(folder) "/kivo_art/tracks/" folder "/textures/bmps/texturesPC.lst"

// Masked textures to be keyed on black. LineKeyed is given the whole line of the list, so the
// names carry the _A and must match in case. A list shared by several rows, as skatebrd is by
// skatebd0 to skatebd5, keys its texture in each of those dictionaries.
KeyedTexturePair KeyedTexturePairs[KEYED_PAIR_COUNT] = {
    {TRACK_LIST("skatebrd"), "GrassPlx2_A", 0},
    {TRACK_LIST("treetops"), "Twig03_A", 0},
    {TRACK_LIST("treetops"), "Treeleaf_A", 0},
    {TRACK_LIST("treetops"), "Treeleaf01_A", 0},
    {TRACK_LIST("treetops"), "LeafTile08_A", 0},
    {TRACK_LIST("monolith"), "TwignLeaf_A", 0},
    {TRACK_LIST("inaflap"), "Grassfence2_A", 0},
    {TRACK_LIST("pond"), "GrassPlx3_A", 0},
    {TRACK_LIST("bike"), "GrassPlx4Bit_A", 0},
    {TRACK_LIST("anthill"), "Leef_A", 0},
};

// ---------------------------------------------------------------- files

char *ReadFileToBuffer(const char *path, const char *mode, int32_t maxSize, int32_t *size)
{
    // Set before anything can fail, so that a null return leaves a size of 0.
    if (size)
        *size = 0;
    if (!path || !mode || maxSize <= 0)
        return nullptr;
    FILE *file = PlatFileOpen(path, mode);
    if (!file)
        return nullptr;
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    // An empty file counts as a failure, as does a length still at -1 because the seek failed; a
    // file of exactly maxSize bytes is accepted.
    if (length <= 0 || length > maxSize || fseek(file, 0, SEEK_SET) != 0) {
        if (length > maxSize)
            DebugPrintf("%s is too large (%ld bytes, at most %d)\n", path, length, (int)maxSize);
        fclose(file);
        return nullptr;
    }
    // One byte more than the file, for the closing zero that lets the text be used as a string;
    // the caller releases the buffer with RwFree.
    char *buffer = (char *)RwMalloc((size_t)length + 1);
    if (!buffer) {
        fclose(file);
        return nullptr;
    }
    size_t got = fread(buffer, 1, (size_t)length, file);
    fclose(file);
    if (got != (size_t)length) {
        DebugPrintf("%s read short\n", path);
        RwFree(buffer);
        return nullptr;
    }
    buffer[length] = 0;
    if (size)
        *size = (int32_t)length;
    return buffer;
}

// to = first joined to second; 0 (logged) when it does not fit.
static int JoinPath(char *to, int size, const char *first, const char *second)
{
    if (!PlatPathJoin(to, size, first, second)) {
        DebugPrintf("Path too long: %s%s\n", first, second);
        return 0;
    }
    return 1;
}

// Writes the dictionary whole, through the platform's file writer, so that a
// failed write keeps the old dictionary.
static int WriteDictionaryFile(const RwTexDictionary *dict, const char *path)
{
    // The dictionary is streamed into memory first, so an error while streaming does not touch the
    // file on disk.
    RwMemory memory = {nullptr, 0};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    int ok = stream && RwTexDictionaryStreamWrite(dict, stream) != nullptr;
    // Closing a memory stream hands its buffer back through memory, so it must come before the
    // file is written; it stands first in the && so that it runs even when streaming failed.
    if (stream)
        ok = RwStreamClose(stream, &memory) && ok;
    if (ok && !PlatFileWriteWhole(path, memory.start, (long)memory.length)) {
        DebugPrintf("Cannot write %s\n", path);
        ok = 0;
    }
    if (!ok)
        DebugPrintf("Writing %s failed: the old dictionary stays\n", path);
    RwFree(memory.start);
    return ok;
}

// ---------------------------------------------------------------- textures

void KeyBlackTexture(RwTexture *texture)
{
    RwRaster *raster = texture ? RwTextureGetRaster(texture) : nullptr;
    // Only 32-bit pixels without a palette are handled, since the loop steps four bytes and treats
    // the fourth as alpha.
    if (!raster || RwRasterGetDepth(raster) != 32 || (RwRasterGetFormat(raster) & (rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4)))
        return;
    RwUInt8 *pixels = RwRasterLock(raster, 0, rwRASTERLOCKREAD | rwRASTERLOCKWRITE);
    if (!pixels)
        return;
    int transparent = 0;
    for (RwInt32 y = 0; y < raster->height; y++) {
        RwUInt8 *p = pixels + (size_t)y * raster->stride;
        for (RwInt32 x = 0; x < raster->width; x++, p += 4) {
            // Alpha ends as 0 or 255: black (0,0,0,255) becomes 0, (12,0,0,128) becomes 255, and a
            // coloured pixel already at 0 stays clear.
            if (p[0] + p[1] + p[2] == 0)
                p[3] = 0;
            else if (p[3] != 0)
                p[3] = 255;
            transparent |= p[3] != 255;
        }
    }
    RwRasterUnlock(raster);
    // an opaque format would lose the key when written
    if (transparent && (raster->format & rwRASTERFORMATPIXELFORMATMASK) == rwRASTERFORMAT888) {
        raster->format = (raster->format & ~rwRASTERFORMATPIXELFORMATMASK) | rwRASTERFORMAT8888;
        raster->hasAlpha = 1;
    }
    KitRasterDropNative(raster);
}

// Takes one line and moves offset past it, also when the name is too long, so that the caller can
// go on after -1. With "Leef\r\nLeef_A\r\n#" the offset goes 0, 6, 14 and the names are Leef and
// Leef_A; the # at the start of a line then ends the list. A blank line gives an empty name and 1.
int TextureListNextName(const char *list, int32_t size, int32_t *offset, char *name, int nameBytes)
{
    int32_t start = *offset;
    if (!list || start < 0 || start >= size || list[start] == '#')
        return 0;
    const char *end = (const char *)memchr(list + start, '\n', (size_t)(size - start));
    int32_t length;
    if (end) {
        length = (int32_t)(end - (list + start));
        *offset = (int32_t)(end - list) + 1;
    } else {
        // a last line without a line feed is a name too
        length = size - start;
        *offset = size;
    }
    // CRLF and plain LF lists alike: a carriage return ends the name
    if (length > 0 && list[start + length - 1] == '\r')
        length--;
    // The name needs room for its closing zero, so at most nameBytes - 1 characters fit.
    if (length >= nameBytes) {
        DebugPrintf("Texture name too long: %.*s\n", (int)length, list + start);
        return -1;
    }
    memcpy(name, list + start, (size_t)length);
    name[length] = 0;
    return 1;
}

// The keyed flags for the list being built.
static void MarkKeyedPairs(const TextureListEntry *entry)
{
    // Each pair is set or cleared anew, so no flag of the previous list remains.
    for (KeyedTexturePair &pair : KeyedTexturePairs)
        pair.keyed = strcmp(pair.list, entry->list) == 0;
}

static int LineKeyed(const char *name)
{
    for (const KeyedTexturePair &pair : KeyedTexturePairs)
        if (pair.keyed && strcmp(pair.name, name) == 0)
            return 1;
    return 0;
}

// ---------------------------------------------------------------- the dialog

static PlatDialog textureBuildDialog;
static PlatDialog *progressDialog;   // the dialog showing the build, null without one

static const PlatControlTemplate textureBuildControls[] = {
    {PLAT_CONTROL_STATIC, TEXBUILD_IMAGE_TEXT, "", 7, 4, 184, 10, 0},
    {PLAT_CONTROL_STATIC, TEXBUILD_FILE_TEXT, "", 7, 17, 184, 10, 0},
    {PLAT_CONTROL_STATIC, -1, "Current dictionary:", 7, 4, 70, 10, PLAT_CONTROL_HIDDEN},
    {PLAT_CONTROL_STATIC, -1, "Current file:", 7, 17, 70, 10, PLAT_CONTROL_HIDDEN},
    // the bar: made when the dialog starts, 274 x 20 pixels at (10, 30)
    {PLAT_CONTROL_PROGRESS, TEXBUILD_BAR, "", 5, 15, 137, 10, PLAT_CONTROL_HIDDEN},
};

// The last two zeros are the ids of the buttons for yes and no: the dialog has no buttons and ends
// itself when the build is over.
const PlatDialogTemplate TextureBuildDialogTemplate = {
    TEXBUILD_DIALOG, "Processing Textures", 198, 36,
    textureBuildControls, (int)(sizeof(textureBuildControls) / sizeof(textureBuildControls[0])),
    0, 0,
};

// The build runs inside one timer message: the dialog is drawn anew with
// each text and step.
static void ShowImageName(const char *name)
{
    if (!progressDialog)
        return;
    PlatDialogSetText(progressDialog, TEXBUILD_IMAGE_TEXT, name);
    PlatDialogRedraw(progressDialog);
}

static void StepProgressBar(void)
{
    if (!progressDialog)
        return;
    PlatDialogSetValue(progressDialog, TEXBUILD_BAR, PlatDialogGetValue(progressDialog, TEXBUILD_BAR) + 1);
    PlatDialogRedraw(progressDialog);
}

int TextureBuildDialogProc(PlatDialog *dialog, int message, int id, int)
{
    // INIT only sets up the bar and a timer, so that it returns before the long build begins.
    if (message == PLAT_DLG_INIT) {
        snprintf(dialog->caption, sizeof(dialog->caption), "%s", DialogTexts[DIALOG_TEXT_BUILD_TITLE]);
        PlatDialogSetRange(dialog, TEXBUILD_BAR, TEXTURE_LIST_COUNT);
        PlatDialogSetValue(dialog, TEXBUILD_BAR, 0);
        PlatDialogShow(dialog, TEXBUILD_BAR, 1);
        PlatDialogSetTimer(dialog, TEXBUILD_TIMER, 1000);
        return 1;
    }
    if (message == PLAT_DLG_TIMER && id == TEXBUILD_TIMER) {
        // Stopped before the build, so that no further tick can start a second one.
        PlatDialogKillTimer(dialog, TEXBUILD_TIMER);
        // Lets ShowImageName and StepProgressBar reach the dialog; it is cleared again before the
        // dialog ends, so they do not draw into an ended one.
        progressDialog = dialog;
        BuildAllTextureDictionaries();
        progressDialog = nullptr;
        PlatDialogEnd(dialog, 0);
        return 1;
    }
    return 0;
}

int RunTextureBuildDialog(void)
{
    if (!PlatDialogCreate(&textureBuildDialog, &TextureBuildDialogTemplate, TextureBuildDialogProc))
        return 0;
    return PlatDialogRun(&textureBuildDialog);
}

// ---------------------------------------------------------------- the build

// At most what a texture adds to its dictionary's file: its pixels at four
// bytes each (or its stored levels), a palette and the chunk headers and names.
static uint64_t TextureFileBytes(const RwTexture *texture)
{
    // A 64 by 64 raster counts 64 * 64 * 4 = 16384 bytes, plus 1280 for palette, headers and
    // names, 17664 in all. Only one level of pixels is reckoned, which relies on mipmapping being
    // off in BuildTextureDictionary.
    const RwRaster *raster = RwTextureGetRaster(texture);
    uint64_t pixels = raster ? (uint64_t)raster->width * (uint64_t)raster->height * 4 : 0;
    if (raster && raster->nativeLevels && raster->nativeLevelsSize > pixels)
        pixels = raster->nativeLevelsSize;
    return pixels + 1024 + 256;
}

// Builds one dictionary from the list in TextureListBuffer and returns 1 when its file was
// written. A texture that cannot be read is logged and left out, while passing the size limit or
// failing to write gives 0. The engine must be running and the image formats registered by then.
int BuildTextureDictionary(const char *imageFolder, const TextureListEntry *entry)
{
    if (!imageFolder || !entry || !TextureListBuffer)
        return 0;
    char folder[rwIMAGEPATHBYTES];
    int length = snprintf(folder, sizeof(folder), "%s", imageFolder);
    if (length < 0 || length + 2 > (int)sizeof(folder)) {
        DebugPrintf("Image folder too long: %s\n", imageFolder);
        return 0;
    }
    for (char *c = folder; *c; c++)
        if (*c == '\\')
            *c = '/';
    // Image names are put straight after the path, so it has to end in a slash; the length check
    // above kept room for it.
    if (length == 0 || folder[length - 1] != '/') {
        folder[length++] = '/';
        folder[length] = 0;
    }
    char output[TEXBUILD_PATH_BYTES];
    if (!JoinPath(output, sizeof(output), TargetFolder, entry->dictionary))
        return 0;
    RwImageSetPath(folder);
    RwTextureSetMipmapping(0);
    RwTextureSetAutoMipmapping(0);
    RwTexDictionary *dict = RwTexDictionaryCreate();
    if (!dict)
        return 0;
    MarkKeyedPairs(entry);
    if (progressDialog)
        snprintf(progressDialog->caption, sizeof(progressDialog->caption), "%s", DialogTexts[DIALOG_TEXT_BUILD_TITLE]);

    RwTexture *last = nullptr;   // the texture added last
    uint64_t bytes = 0;          // what the dictionary's file will hold at most
    int32_t offset = 0;
    char name[rwTEXTUREBASENAMELENGTH];
    char base[rwTEXTUREBASENAMELENGTH];
    int found;
    while ((found = TextureListNextName(TextureListBuffer, TextureListSize, &offset, name, sizeof(name))) != 0) {
        // TextureListNextName has already moved past the line, so skipping it cannot loop.
        if (found < 0 || !name[0])
            continue;
        ShowImageName(name);
        size_t nameLength = strlen(name);
        // More than two characters are asked for, so that a line of just _A is not taken as a mask
        // with an empty base.
        int isMask = nameLength > 2 && strcmp(name + nameLength - 2, "_A") == 0;
        RwTexture *texture;
        if (isMask) {
            memcpy(base, name, nameLength - 2);
            base[nameLength - 2] = 0;
            texture = KitTextureReadFromImages(base, name);
        } else {
            texture = KitTextureReadFromImages(name, nullptr);
        }
        if (!texture) {
            DebugPrintf("Texture %s not read from %s\n", isMask ? base : name, folder);
            continue;
        }
        if (isMask) {
            // the mask replaces the texture added last, when it is its texture
            if (last && strcasecmp(RwTextureGetName(last), base) == 0) {
                // The plain texture goes only now that the masked one has been read: had that
                // failed, the loop would have gone on and kept the plain one. It leaves the
                // dictionary before it is destroyed, and last is set to its replacement below.
                RwTexDictionaryRemoveTexture(last);
                RwTextureDestroy(last);
            } else {
                DebugPrintf("Mask %s does not follow its texture: added as a texture of its own\n", name);
            }
        }
        int keyed = LineKeyed(name);
        if (keyed)
            KeyBlackTexture(texture);
        RwInt32 filter = keyed ? rwFILTERNEAREST : rwFILTERLINEAR;
        // Narrow textures are filtered linearly even when keyed: a keyed one 8 wide gets linear,
        // one 64 wide nearest.
        if (RwRasterGetWidth(RwTextureGetRaster(texture)) < 16)
            filter = rwFILTERLINEAR;
        RwTextureSetFilterMode(texture, filter);
        RwTexDictionaryAddTexture(dict, texture);
        last = texture;
        // A plain texture replaced by its masked form stays counted, so a 64 by 64 pair adds 17664
        // twice; the sum is a ceiling, not the exact size.
        bytes += TextureFileBytes(texture);
        if (bytes > TextureDictionaryMaxBytes) {
            DebugPrintf("Texture dictionary %s would pass %llu bytes at %s: not written, the old one stays\n", output,
                        (unsigned long long)TextureDictionaryMaxBytes, name);
            // Destroying the dictionary also frees the textures in it; no file has been touched,
            // as writing starts only after the last name.
            RwTexDictionaryDestroy(dict);
            return 0;
        }
    }
    int written = WriteDictionaryFile(dict, output);
    RwTexDictionaryDestroy(dict);
    return written;
}

int BuildAllTextureDictionaries(void)
{
    TextureDictionariesBuilt = 0;
    if (!TargetFolder[0]) {
        DebugPrintf("No folder of generated files (-T): no texture dictionaries built\n");
        return 0;
    }
    int subSystems = RwEngineGetNumSubSystems();
    PlatMakeDirectory(TargetFolder);
    int engineTried = 0, engineRunning = 0, built = 0, missing = 0;
    for (const TextureListEntry &entry : TextureListTable) {
        char listPath[TEXBUILD_PATH_BYTES], imageFolder[TEXBUILD_PATH_BYTES];
        if (JoinPath(listPath, sizeof(listPath), DataRoot, entry.list) &&
            JoinPath(imageFolder, sizeof(imageFolder), DataRoot, entry.folder))
            TextureListBuffer = ReadFileToBuffer(listPath, "rb", TEXTURE_LIST_MAX_BYTES, &TextureListSize);
        // Null here means that a path did not fit or the file was missing, empty, too large or
        // unreadable; the test relies on the buffer being cleared at the end of the previous row.
        if (!TextureListBuffer) {
            missing++;
        } else {
            // the engine starts with the first list read; the display is
            // chosen before it starts
            if (!engineTried) {
                // Set before the attempt, so that a failed start is not tried again for each list;
                // the remaining rows are then read and passed over.
                engineTried = 1;
                int accepted = 0;
                for (int s = 0; s < subSystems && !accepted; s++)
                    accepted = RwEngineSetSubSystem(s);
                if (accepted) {
                    engineRunning = RwEngineStart();
                    DebugPrintf("**RWENGINESTART**\n");
                    if (engineRunning)
                        RegisterImageFormats();
                }
            }
            if (engineRunning)
                built += BuildTextureDictionary(imageFolder, &entry);
            RwFree(TextureListBuffer);
            TextureListBuffer = nullptr;
            TextureListSize = 0;
        }
        // Stepped for missing and failed rows too, so that the bar reaches the end of its range.
        StepProgressBar();
    }
    RwEngineStop();
    DebugPrintf("**RWENGINESTOP**\n");
    DebugPrintf("Texture dictionaries built: %d of %d (%d lists not found)\n", built, TEXTURE_LIST_COUNT, missing);
    // TextureBuildDialogProc drops the returned count, so this keeps it for after the dialog.
    TextureDictionariesBuilt = built;
    return built;
}
