// loaders.cpp -- content loaders: plug-ins and image formats at engine start,
// one loader per file kind, power.lmp and its model sets, the interface
// models in the dynoram pool, and the challenge-menu model (the front end
// places and draws it).
#include "loaders.h"

#include "frames.h"
#include "gamestate.h"
#include "misc.h"
#include "rendertools.h"

#include "language.h"

#include "kit.h"
#include "kitplugins.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// ---- plug-ins and image formats ----

typedef RwBool (*PluginAttachFn)(void);
// the kit's plug-ins, attached in this order when the engine starts
static const PluginAttachFn pluginAttachOrder[] = {
    RpWorldPluginAttach, RpCollisionPluginAttach, RpLODAtomicPluginAttach, RpSkinPluginAttach,
    RpHAnimPluginAttach, RpRandomPluginAttach,    RpPVSPluginAttach,       RpSplinePluginAttach,
    RpMatFXPluginAttach, RpMorphPluginAttach,
};

// Stops at the first plug-in that fails to attach; those before it stay attached. The line logged
// in the loop is the same on each turn, so the number of repeats tells how far it got: a failure
// of RpSkinPluginAttach, the fourth, leaves four of them.
int AttachPlugins(void)
{
    for (PluginAttachFn attach : pluginAttachOrder) {
        DebugPrintf("REACHED %s : %d\n", __FILE__, __LINE__);
        if (!attach())
            return 0;
    }
    DebugPrintf("REACHED %s : %d\n", __FILE__, __LINE__);
    DebugPrintf("REACHED %s : %d\n", __FILE__, __LINE__);
    return 1;
}

int RegisterImageFormats(void)
{
    // textures missing from the current dictionary come from image files
    RwTextureSetReadCallBack(KitTextureReadFromImages);
    return RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite) &&
           RwImageRegisterImageFormat("png", RtPNGImageRead, RtPNGImageWrite) &&
           RwImageRegisterImageFormat("fnt", FntImageRead, FntImageWrite);
}

RwImage *FntImageRead(const char *path)
{
    RwStream *stream = path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path) : nullptr;
    if (!stream)
        return nullptr;
    RwImage *image = nullptr;
    if (RwStreamFindChunk(stream, rwID_IMAGE, nullptr, nullptr))
        image = RwImageStreamRead(stream);
    if (image) {
        DebugPrintf("Read image [%s] ", path);
        DebugPrintf("(%d x %d x %d)\n", image->width, image->height, image->depth);
    }
    RwStreamClose(stream, nullptr);
    return image;
}

RwImage *FntImageWrite(RwImage *image, const char *path)
{
    RwStream *stream = image && path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path) : nullptr;
    if (!stream)
        return nullptr;
    int ok = RwImageStreamWrite(image, stream) != nullptr;
    // RwStreamClose stands first so that it runs even after a failed write; with ok first, &&
    // would skip it and leave the stream open. A failed close counts as a failed write.
    ok = RwStreamClose(stream, nullptr) && ok;
    if (!ok)
        return nullptr;
    DebugPrintf("Wrote image [%s] ", path);
    DebugPrintf("(%d x %d x %d)\n", image->width, image->height, image->depth);
    return image;
}

// ---- file loaders ----

// A formatted line in the load log.
static void LoadLogPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void LoadLogPrintf(const char *format, ...)
{
    char line[LOAD_LOG_LINE_BYTES * 4];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    AddDebugLine(line);
}

// Opens a file for reading; null for a null path or a file that cannot be read.
static RwStream *LoaderOpen(const char *path)
{
    return path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path) : nullptr;
}

// Opens the file and finds its top-level chunk of the type; the stream (just
// after the chunk's header) or null. *opened says whether the file opened.
static RwStream *LoaderFindChunk(const char *path, RwUInt32 type, RwUInt32 *version, int *opened)
{
    RwStream *stream = LoaderOpen(path);
    // Lets LoadBsp tell a file that did not open from one without the wanted chunk, since both
    // return null.
    if (opened)
        *opened = stream != nullptr;
    if (stream && !RwStreamFindChunk(stream, type, nullptr, version)) {
        RwStreamClose(stream, nullptr);
        return nullptr;
    }
    return stream;
}

// The image path is global: it stays set after the load, and a null leaves the one set earlier in
// force.
static void LoaderImagePath(const char *imagePath)
{
    if (imagePath)
        RwImageSetPath(imagePath);
}

RpClump *LoadDff(const char *path, const char *imagePath)
{
    // Set before the read, because the clump's textures are looked up while it is streamed in.
    LoaderImagePath(imagePath);
    RwUInt32 version = 0;
    RwStream *stream = LoaderFindChunk(path, rwID_CLUMP, &version, nullptr);
    RpClump *clump = stream ? RpClumpStreamRead(stream) : nullptr;
    RwStreamClose(stream, nullptr);
    if (clump) {
        DebugPrintf("Loaded dff: %s (version = %x)\n", path, (unsigned)version);
        LoadLogPrintf("Loaded dff: %s\n", path);
    } else {
        DebugPrintf("\n ** UNABLE TO LOAD DFF: %s **\n\n", path ? path : "(null)");
        LoadLogPrintf("** UNABLE TO LOAD DFF: %s **\n\n", path ? path : "(null)");
    }
    return clump;
}

// Keeps reading until no Matrix chunk is left, a read fails or the array is full. A file with 122
// matrices and a capacity of 121 logs an error, keeps the first 121 and still returns 1.
int LoadMatrixList(const char *path, RwMatrix *matrices, int capacity, int32_t *read)
{
    if (read)
        *read = 0;
    RwStream *stream = LoaderOpen(path);
    if (!stream)
        return 0;
    int count = 0;
    RwUInt32 size = 0, version = 0;
    while (RwStreamFindChunk(stream, rwID_MATRIX, &size, &version)) {
        if (count >= capacity) {
            DebugPrintf("ERROR: MTS file [%s] holds more than %d matrices\n", path, capacity);
            break;
        }
        if (!RwMatrixStreamRead(stream, &matrices[count]))
            break;
        count++;
    }
    RwStreamClose(stream, nullptr);
    if (count == 0 || size == 0)
        return 0;
    DebugPrintf("Loaded MTS: %s,%d (version = %x)\n", path, count * (int)size, (unsigned)version);
    LoadLogPrintf("Loaded MTS: %s,%d (version = %x)\n", path, count * (int)size, (unsigned)version);
    if (read)
        *read = count;
    return 1;
}

RpWorld *LoadBsp(const char *path, const char *imagePath)
{
    LoaderImagePath(imagePath);
    int opened = 0;
    RwUInt32 version = 0;
    RwStream *stream = LoaderFindChunk(path, rwID_WORLD, &version, &opened);
    RpWorld *world = stream ? RpWorldStreamRead(stream) : nullptr;
    RwStreamClose(stream, nullptr);
    const char *name = path ? path : "(null)";
    if (world) {
        DebugPrintf("Loaded bsp: %s (version = %x)\n", name, (unsigned)version);
        LoadLogPrintf("Loaded bsp: %s\n", name);
        return world;
    }
    if (!opened) {
        DebugPrintf("ERROR: Loading bsp, could not open stream [%s]\n", name);
        LoadLogPrintf("ERROR: Loading bsp, could not open stream [%s]\n", name);
    }
    DebugPrintf("ERROR: Loading bsp [%s], Could not find world chunk\n", name);
    LoadLogPrintf("ERROR: Loading bsp [%s],Colud not find world chunk\n", name);
    return nullptr;
}

// Loads the world from the path with its first "BSPS" folder renamed.
static RpWorld *LoadBspFrom(char *path, const char *folder, const char *imagePath)
{
    // Counts the terminator, so 63 characters fit. "PCBSPS" adds two characters and "LOWPCBSPS"
    // five: a path of 58 characters is the longest that works for both.
    enum { BSP_PATH_BYTES = 64 };
    char rewritten[BSP_PATH_BYTES];
    if (!path)
        return LoadBsp(nullptr, imagePath);
    // Changes the caller's buffer, which must therefore be writable, and lets the search for
    // "BSPS" match a path given in lower case.
    StrUpper(path);
    if (!StrReplace(rewritten, BSP_PATH_BYTES, path, "BSPS", folder, 1, 0)) {
        DebugPrintf("ERROR: Loading bsp [%s], no BSPS folder to make %s of, or the path is too long\n", path, folder);
        LoadLogPrintf("ERROR: Loading bsp [%s], no BSPS folder\n", path);
        return nullptr;
    }
    return LoadBsp(rewritten, imagePath);
}

RpWorld *LoadBspPc(char *path, const char *imagePath) { return LoadBspFrom(path, "PCBSPS", imagePath); }

RpWorld *LoadBspLowDetail(char *path, const char *imagePath) { return LoadBspFrom(path, "LOWPCBSPS", imagePath); }

static RwTexDictionary *ReadTextureDictionary(const char *path)
{
    RwStream *stream = LoaderFindChunk(path, rwID_TEXDICTIONARY, nullptr, nullptr);
    RwTexDictionary *dict = stream ? RwTexDictionaryStreamRead(stream) : nullptr;
    RwStreamClose(stream, nullptr);
    return dict;
}

RwTexDictionary *LoadTextureDictionary(const char *path)
{
    RwTexDictionary *dict = ReadTextureDictionary(path);
    if (dict)
        DebugPrintf("Loaded texture dictionary: %s\n", path);
    else
        DebugPrintf("Unable to load texture dictionary: %s\n", path ? path : "(null)");
    return dict;
}

RwTexDictionary *LoadTextureDictionaryQuiet(const char *path) { return ReadTextureDictionary(path); }

RpSpline *LoadSpline(const char *path)
{
    RwStream *stream = LoaderFindChunk(path, rwID_SPLINE, nullptr, nullptr);
    RpSpline *spline = stream ? RpSplineStreamRead(stream) : nullptr;
    RwStreamClose(stream, nullptr);
    if (spline)
        DebugPrintf("Loaded spline: %s\n", path);
    else
        DebugPrintf("Unable to load spline: %s\n", path ? path : "(null)");
    return spline;
}

RpHAnimAnimation *LoadAnimation(const char *path)
{
    RwStream *stream = LoaderOpen(path);
    RpHAnimAnimation *animation = nullptr;
    if (stream) {
        DebugPrintf("anim stream opened\n");
        if (RwStreamFindChunk(stream, rwID_HANIMANIMATION, nullptr, nullptr))
            animation = RpHAnimAnimationStreamRead(stream);
        RwStreamClose(stream, nullptr);
    } else {
        DebugPrintf("LOAD ANM ERROR: could not open stream\n");
    }
    if (animation)
        DebugPrintf("Loaded animation: %s\n", path);
    else
        DebugPrintf("Unable to load animation: %s\n", path ? path : "(null)");
    return animation;
}

// ---- power.lmp ----

RpClump *PowerPickupModels[POWER_PICKUPS];
// Slot 0 is cloned from model 5 and slots 1 to 3 from models 2 to 4. MakePowerSets then treats
// them differently: 1 to 3 get a morph loop, 0 goes through ApplyRefMap.
RpClump *StartSignalModels[START_SIGNAL_MODELS];
RpClump *PowerBugModels[8];
RpClump *PowerModelsA[8], *PowerModelsB[64], *PowerModelsC[64], *PowerModelsD[64], *PowerModelsE[8];
RpClump *PowerModelsF[8], *PowerModelsG[8], *PowerModelsH[64], *PowerModelsI[64], *PowerModelsJ[8];
RpClump *ChallengeMenuModel;
RpClump *LeafBorderLeaves[LEAF_BORDER_LEAVES];
RpClump *LoadingScreenModels[LOADING_SCREEN_MODELS];
RwMatrix LeafBorderMatrices[LEAF_BORDER_LEAVES];
int32_t LeafBorderCount;

// Says where ClumpSetupMorphLoop is applied: nowhere, on the source model before it is cloned, or
// on each clone after it is made.
enum { POWER_LOOP_NONE = 0, POWER_LOOP_MODEL = 1, POWER_LOOP_CLONES = 2 };
static const float powerLoopSeconds = 0.25f;

// One cloned set: the model, where its clones go, how it loops and the
// group it is destroyed with at shutdown.
struct PowerSet {
    int model;
    RpClump **clones;
    int count;
    int loop;
    int group;
};

// In the order the sets are made (the leaves come between models 9 and 13).
static const PowerSet powerSetsBeforeLeaves[] = {
    {0, PowerPickupModels, POWER_PICKUPS, POWER_LOOP_CLONES, POWER_GROUP_ITEMS},
    {2, &StartSignalModels[1], 1, POWER_LOOP_NONE, POWER_GROUP_START_BUGS},
    {3, &StartSignalModels[2], 1, POWER_LOOP_NONE, POWER_GROUP_START_BUGS},
    {4, &StartSignalModels[3], 1, POWER_LOOP_NONE, POWER_GROUP_START_BUGS},
    {5, &StartSignalModels[0], 1, POWER_LOOP_NONE, POWER_GROUP_START_BUGS},
    {6, PowerBugModels, 8, POWER_LOOP_MODEL, POWER_GROUP_BUGS},
    {7, PowerModelsA, 8, POWER_LOOP_NONE, POWER_GROUP_BUGS},
    {8, PowerModelsB, 64, POWER_LOOP_NONE, POWER_GROUP_ITEMS},
    {9, &ChallengeMenuModel, 1, POWER_LOOP_NONE, POWER_GROUP_ITEMS},
};
// Each entry here and in the table before is used twice, by MakePowerSets to fill the slots and by
// DestroyPowerupGroup to empty them, so a set added to a table is also destroyed with its group.
static const PowerSet powerSetsAfterLeaves[] = {
    {13, PowerModelsC, 64, POWER_LOOP_NONE, POWER_GROUP_ITEMS}, {14, PowerModelsD, 64, POWER_LOOP_NONE, POWER_GROUP_ITEMS},
    {15, PowerModelsE, 8, POWER_LOOP_NONE, POWER_GROUP_BUGS},   {16, PowerModelsF, 8, POWER_LOOP_NONE, POWER_GROUP_BUGS},
    {17, PowerModelsG, 8, POWER_LOOP_NONE, POWER_GROUP_BUGS},   {18, PowerModelsH, 64, POWER_LOOP_NONE, POWER_GROUP_ITEMS},
    {19, PowerModelsI, 64, POWER_LOOP_NONE, POWER_GROUP_ITEMS}, {20, PowerModelsJ, 8, POWER_LOOP_NONE, POWER_GROUP_BUGS},
};
// Leaf r is a clone of model 10, 11, 12, 11 for r mod 4 = 0, 1, 2, 3.
static const int leafModels[4] = {10, 11, 12, 11};

// Nulls each slot after the destroy, so that a second call for the same group, or a reload, does
// not reach a clump that is already gone.
static void DestroyClumps(RpClump **clumps, int count)
{
    for (int i = 0; i < count; i++) {
        RpClumpDestroy(clumps[i]);
        clumps[i] = nullptr;
    }
}

// The leaves and the loading-screen models are in neither table, which is why they have their own
// branches. A number that matches no group destroys nothing.
void DestroyPowerupGroup(int group)
{
    for (const PowerSet &set : powerSetsBeforeLeaves)
        if (set.group == group)
            DestroyClumps(set.clones, set.count);
    for (const PowerSet &set : powerSetsAfterLeaves)
        if (set.group == group)
            DestroyClumps(set.clones, set.count);
    if (group == POWER_GROUP_LEAVES)
        DestroyClumps(LeafBorderLeaves, LEAF_BORDER_LEAVES);
    if (group == POWER_GROUP_LOADING_SCREEN)
        DestroyClumps(LoadingScreenModels, LOADING_SCREEN_MODELS);
}

void DestroyPowerupModels(void)
{
    for (int group = 0; group < POWER_GROUPS; group++)
        DestroyPowerupGroup(group);
}

// The model of a slot, or null with an error line.
static RpClump *PowerModel(RpClump **models, int model, const char *path)
{
    if (!models[model])
        DebugPrintf("ERROR: power model %d missing from [%s]\n", model, path);
    return models[model];
}

// Clones a set's model into its slots; 1 when every clone was made.
static int MakePowerSet(RpClump **models, const PowerSet &set, const char *path)
{
    // With no model the slots are not touched; they are null already, because LoadPowerupModels
    // destroys all sets before it gets here.
    RpClump *model = PowerModel(models, set.model, path);
    if (!model)
        return 0;
    if (set.loop == POWER_LOOP_MODEL)
        ClumpSetupMorphLoop(model, powerLoopSeconds);
    // One failed clone does not end the loop: its slot stays null, the others are still tried, and
    // the result is 0.
    int ok = 1;
    for (int i = 0; i < set.count; i++) {
        set.clones[i] = RpClumpClone(model);
        if (!set.clones[i])
            ok = 0;
        else if (set.loop == POWER_LOOP_CLONES)
            ClumpSetupMorphLoop(set.clones[i], powerLoopSeconds);
    }
    return ok;
}

// Makes every set from the models read (destroying those that are cloned).
static int MakePowerSets(RpClump **models, const char *path)
{
    // The results are gathered with &=, which evaluates its right side every time, so an early
    // failure neither stops the later sets nor hides their error lines.
    int ok = 1;
    for (const PowerSet &set : powerSetsBeforeLeaves) {
        ok &= MakePowerSet(models, set, path);
        if (set.model == 0) {   // model 1 is not used
            RpClumpDestroy(models[1]);
            models[1] = nullptr;
        }
    }
    // Reports a missing leaf model once; the loop below then passes over it silently, although
    // model 11 alone serves 60 of the 121 leaves.
    for (int m = 10; m <= 12; m++)
        ok &= PowerModel(models, m, path) != nullptr;
    for (int r = 0; r < LEAF_BORDER_LEAVES; r++) {
        // Leaf 5 has 5 % 4 = 1 and takes model 11; leaf 120 has 120 % 4 = 0 and takes model 10.
        RpClump *model = models[leafModels[r % 4]];
        LeafBorderLeaves[r] = model ? RpClumpClone(model) : nullptr;
        ok &= !model || LeafBorderLeaves[r] != nullptr;
    }
    for (const PowerSet &set : powerSetsAfterLeaves)
        ok &= MakePowerSet(models, set, path);
    for (int i = 1; i <= 3; i++)
        if (StartSignalModels[i])
            ClumpSetupMorphLoop(StartSignalModels[i], powerLoopSeconds);
    if (StartSignalModels[0])
        ApplyRefMap(StartSignalModels[0], 0.3f);
    if (ChallengeMenuModel) {
        // The texture is looked up at this point, so PermTexDictionary has to be loaded before the
        // power-up models.
        SetClumpColourPreset(ChallengeMenuModel, RwTexDictionaryFindNamedTexture(PermTexDictionary, "effects0"),
                             COLOURPRESET_DARK);
        ApplyRefMap(ChallengeMenuModel, 0.3f);
    }
    for (int i = 0; i < LOADING_SCREEN_MODELS; i++) {
        // Takes the clump over instead of cloning it. The source slot is then cleared, or
        // DestroyClumps at the end would destroy the model that LoadingScreenModels still points
        // at.
        LoadingScreenModels[i] = PowerModel(models, 21 + i, path);
        ok &= LoadingScreenModels[i] != nullptr;
        models[21 + i] = nullptr;   // kept as loaded
    }
    // the cloned models (and any beyond those used) are no longer needed
    DestroyClumps(models, POWER_MODEL_SLOTS);
    return ok;
}

int LoadPowerupModels(const char *path)
{
    RwStream *stream = LoaderOpen(path);
    if (!stream) {
        DebugPrintf("Could not open [%s]\n", path ? path : "(null)");
        return 0;
    }
    // Comes after the open, so a path that cannot be opened leaves the sets of an earlier load in
    // place; from here on they are gone, whatever the file holds.
    DestroyPowerupModels();
    int32_t count = 0;
    if (RwStreamRead(stream, &count, 4) != 4) {
        DebugPrintf("ERROR: no model count in lump file [%s]\n", path);
        count = 0;
    }
    DebugPrintf("Loading %d powerup models from lump file [%s]\n", (int)count, path);
    // The count is clamped to the array: -1 becomes 0 and 40 becomes 32. With 0, each needed model
    // is reported as missing and the function returns 0.
    if (count < 0 || count > POWER_MODEL_SLOTS) {
        DebugPrintf("ERROR: lump file [%s] gives %d models, not 0 to %d\n", path, (int)count, POWER_MODEL_SLOTS);
        count = count < 0 ? 0 : POWER_MODEL_SLOTS;
    }
    // Starts all null, so slots the file does not reach count as missing models. A count of 20
    // fills 0 to 19, which leaves PowerModelsJ and both loading-screen models empty.
    RpClump *models[POWER_MODEL_SLOTS] = {};
    for (int i = 0; i < count; i++) {
        if (!RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr))
            break;   // no chunk further on either
        models[i] = RpClumpStreamRead(stream);
    }
    RwStreamClose(stream, nullptr);
    return MakePowerSets(models, path);
}

// ---- interface models ----

uint32_t Dynoram[DYNORAM_WORDS];
// Index of the first free word in Dynoram, counted in 32-bit words, not bytes.
int32_t DynoramFill;
// Once loaded, these point into Dynoram or at the shared empty record, so they are not to be
// freed, and they go stale when the pool is reset and filled anew.
uint32_t *WBorderModel, *EButtonModel, *TitleModel, *NavBarModel, *ButtonModel, *PositionModel;
uint32_t *SelectModel, *PosnLapModel, *LapTimeModel, *SliderModel, *CrossModel, *TickModel;

// What a model that cannot be converted points at: no vertices, no triangles.
static uint32_t emptyInterfaceModel[INTERFACE_MODEL_HEADER_WORDS];

// LoadInterfaceModels does not call this itself: loading again without a reset appends a second
// set of records behind the first.
void ResetInterfaceModelPool(void) { DynoramFill = 0; }

// Writes the record of a geometry at the pool's fill position; the words
// taken, or 0 (nothing written) when the geometry cannot be drawn so or the
// pool has no room.
static int WriteInterfaceModel(const RpGeometry *geometry, const char *path)
{
    const RpMorphTarget *target = geometry->numMorphTargets > 0 ? &geometry->morphTarget[0] : nullptr;
    if (!target || !target->verts || !geometry->preLitLum) {
        DebugPrintf("ERROR: interface model [%s] has no %s\n", path, target && target->verts ? "prelit colours" : "vertices");
        return 0;
    }
    int32_t v = geometry->numVertices;
    int32_t groups[INTERFACE_MODEL_GROUPS] = {};
    for (RwInt32 i = 0; i < geometry->numTriangles; i++) {
        RwInt16 m = geometry->triangles[i].matIndex;
        // Triangles of other materials are left out of the counts here and of the index list
        // below, which only looks for groups 0 to 4; the two must agree or the indices would
        // overrun the record.
        if (m >= 0 && m < INTERFACE_MODEL_GROUPS)
            groups[m]++;
    }
    int64_t kept = 0;
    for (int32_t g : groups)
        kept += g;
    // Each vertex takes 12 bytes (two floats and a colour word), each kept triangle 6. The sum is
    // 64-bit so that large counts do not wrap before the room check.
    int64_t bytes = 4 * INTERFACE_MODEL_HEADER_WORDS + 12 * (int64_t)v + 6 * kept;
    // The size is even, so this rounds a half word up and otherwise adds a spare word: 4 vertices
    // and 2 triangles give 24 + 48 + 12 = 84 bytes and (84 + 4) / 4 = 22 words, one more than the
    // data fills.
    int64_t words = (bytes + 4) / 4;
    if (words > DYNORAM_WORDS - DynoramFill) {
        DebugPrintf("ERROR: interface model [%s] needs 0x%x words, dynoram has 0x%x left\n", path, (unsigned)words,
                    (unsigned)(DYNORAM_WORDS - DynoramFill));
        return 0;
    }
    uint32_t *record = &Dynoram[DynoramFill];
    memset(record, 0, (size_t)words * 4);
    record[0] = (uint32_t)v;
    for (int g = 0; g < INTERFACE_MODEL_GROUPS; g++)
        record[1 + g] = (uint32_t)groups[g];
    float *xy = (float *)&record[INTERFACE_MODEL_HEADER_WORDS];
    // Maps a plane 4 units wide and 3 high to the screen, with y turned to point down. At 640 by
    // 480 the scales are 160 and -160, so (1.5, -0.5) becomes (240, 80). The screen size is baked
    // into the record, so a new size needs a new conversion.
    float xScale = (float)ScreenWidth / 4.0f, yScale = -((float)ScreenHeight / 3.0f);
    for (int32_t i = 0; i < v; i++) {
        xy[2 * i] = truncf(xScale * target->verts[i].x);
        xy[2 * i + 1] = truncf(yScale * target->verts[i].y);
    }
    // Colours follow the 2V position words and the indices follow the V colour words: for V = 4
    // they start at words 14 and 18 of the record.
    memcpy(&record[INTERFACE_MODEL_HEADER_WORDS + 2 * v], geometry->preLitLum, 4 * (size_t)v);
    uint16_t *indices = (uint16_t *)&record[INTERFACE_MODEL_HEADER_WORDS + 3 * v];
    // One pass over the triangles for each group puts the indices in group order, so the counts in
    // words 1 to 5 are enough to find where a group starts.
    for (int g = 0; g < INTERFACE_MODEL_GROUPS; g++)
        for (RwInt32 i = 0; i < geometry->numTriangles; i++)
            if (geometry->triangles[i].matIndex == g)
                for (int k = 0; k < 3; k++)
                    *indices++ = geometry->triangles[i].vertIndex[k];
    return (int)words;
}

// Reads DynoramFill but does not advance it: the caller has to add the returned words, as
// LoadInterfaceModels does, or the next record overwrites this one.
int ConvertInterfaceModel(uint32_t **model, const char *path)
{
    *model = emptyInterfaceModel;
    RwStream *stream = LoaderFindChunk(path, rwID_CLUMP, nullptr, nullptr);
    RpClump *clump = stream ? RpClumpStreamRead(stream) : nullptr;
    RwStreamClose(stream, nullptr);
    // Only the clump's first atomic is converted; others are ignored.
    const RpGeometry *geometry = clump && clump->atomics ? clump->atomics->geometry : nullptr;
    int words = 0;
    if (geometry) {
        int32_t at = DynoramFill;
        words = WriteInterfaceModel(geometry, path);
        if (words)
            *model = &Dynoram[at];
    } else {
        DebugPrintf("ERROR: cannot read interface model [%s]\n", path ? path : "(null)");
    }
    RpClumpDestroy(clump);
    return words;
}

struct InterfaceModelFile {
    uint32_t **model;
    const char *path;
};
static const InterfaceModelFile interfaceModelFiles[] = {
    {&WBorderModel, "intface/wborder.dff"},   {&EButtonModel, "intface/ebutton.dff"},
    {&TitleModel, "intface/title.dff"},       {&NavBarModel, "intface/navbar.dff"},
    {&ButtonModel, "intface/button.dff"},     {&PositionModel, "intface/position.dff"},
    {&SelectModel, "intface/select.dff"},     {&PosnLapModel, "intface/posnlap.dff"},
    {&LapTimeModel, "intface/laptime.dff"},   {&SliderModel, "intface/slider.dff"},
    {&CrossModel, "intface/cross.dff"},       {&TickModel, "intface/tick.dff"},
};

// ScreenWidth, ScreenHeight and CurrentLanguage have to be set before this runs: the first two
// scale the vertices, the last picks the file for the English texts. A model that fails adds 0
// words and the rest still load.
void LoadInterfaceModels(void)
{
    for (const InterfaceModelFile &file : interfaceModelFiles)
        DynoramFill += ConvertInterfaceModel(file.model, file.path);
    DebugPrintf("dynoram allocated size is 0x%x\n", (unsigned)DynoramFill);
    DebugPrintf("Loading movement data\n");
    DebugPrintf("Loading font\n");
    LoadLanguageTexts();
}
