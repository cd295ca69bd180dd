// lumpread.cpp -- reading and freeing the objects of a scene lump.
#include "lumpread.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "plat.h"

#include "kit.h"

// Reads a list of typed chunks out of one lump file and frees them again from the same list.
// ReadLumpChunks searches the file for each listed type in turn and has ReadChunkObject build the
// object; FreeLumpChunks hands the stored pointer and type to FreeChunkObject. The pointers are
// untyped, so an entry's type must not change between the two calls.
static void *ReadChunkObject(RwStream *stream, uint32_t type)
{
    switch (type) {
    case rwID_WORLD: return RpWorldStreamRead(stream);
    case rwID_SPLINE: return RpSplineStreamRead(stream);
    case rwID_CLUMP: return RpClumpStreamRead(stream);
    case rwID_HANIMANIMATION: return RpHAnimAnimationStreamRead(stream);
    default: return nullptr;
    }
}

static void FreeChunkObject(void *object, uint32_t type)
{
    if (!object)
        return;
    switch (type) {
    case rwID_WORLD: RpWorldDestroy((RpWorld *)object); break;
    case rwID_SPLINE: RpSplineDestroy((RpSpline *)object); break;
    case rwID_CLUMP: RpClumpDestroy((RpClump *)object); break;
    case rwID_HANIMANIMATION: RpHAnimAnimationDestroy((RpHAnimAnimation *)object); break;
    default: break;
    }
}

int32_t ReadLumpChunks(const char *path, RwTexDictionary *dictionary, const LumpChunk *chunks, int count)
{
    // Cleared before anything can fail, so FreeLumpChunks can follow any result.
    for (int i = 0; i < count; i++)
        *chunks[i].into = nullptr;
    RwStream *stream = path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path) : nullptr;
    if (!stream) {
        DebugPrintf("Could not open [%s]\n", path ? path : "(null)");
        return 0;
    }
    // Only logged: the caller's list, not this number, decides how many chunks are looked for.
    int32_t told = 0;
    if (RwStreamRead(stream, &told, 4) != 4) {
        DebugPrintf("Loading 0 chunks from lump file [%s]\n", path);
        RwStreamClose(stream, nullptr);
        return 0;
    }
    DebugPrintf("Loading %d chunks from lump file [%s]\n", (int)told, path);
    // The given dictionary is current only during the reads, so that textures are looked up in it;
    // the earlier one is put back afterwards.
    RwTexDictionary *previous = RwTexDictionaryGetCurrent();
    if (dictionary)
        RwTexDictionarySetCurrent(dictionary);
    int32_t found = 0;
    for (int i = 0; i < count; i++) {
        // The search runs forward from the last chunk read, so the list has to follow the file's
        // order.
        if (!RwStreamFindChunk(stream, chunks[i].type, nullptr, nullptr))
            continue;   // the reading goes on with the next type
        *chunks[i].into = ReadChunkObject(stream, chunks[i].type);
        found += *chunks[i].into != nullptr;
    }
    RwTexDictionarySetCurrent(previous);
    RwStreamClose(stream, nullptr);
    return found;
}

void FreeLumpChunks(const LumpChunk *chunks, int count)
{
    for (int i = 0; i < count; i++) {
        FreeChunkObject(*chunks[i].into, chunks[i].type);
        *chunks[i].into = nullptr;
    }
}

RwTexDictionary *LoadTargetTextureDictionary(const char *name)
{
    char path[FOLDER_BYTES + 64];
    return PlatPathJoin(path, sizeof(path), TargetFolder, name) ? LoadTextureDictionary(path) : nullptr;
}
