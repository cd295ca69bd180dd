// sd_kit.cpp -- sample content in the kit's stream format: a texture
// dictionary, a clump and a world, written with the kit's own writers.
#include "sampledata.h"

#include "kitsample.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

// Opens ROOT/relative (made of backslash-separated folders) for writing,
// making the folders on the way.
static RwStream *OpenForWriting(const char *root, const char *relative)
{
    char path[1024];
    snprintf(path, sizeof(path), "%s/%s", root, relative);
    for (char *p = path + strlen(root) + 1; *p; p++) {
        if (*p == '\\') {
            *p = 0;
            mkdir(path, 0755);
            *p = '/';
        }
    }
    return RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path);
}

static int Finish(RwStream *stream, int ok)
{
    return RwStreamClose(stream, nullptr) && ok;
}

int SampleWriteKit(const char *root)
{
    RwTexDictionary *dict = KitSampleTexDictionary();
    RpClump *clump = KitSampleClump();
    RpWorld *world = KitSampleWorld(2048);
    int ok = dict && clump && world;
    RwStream *stream;
    if (ok && (stream = OpenForWriting(root, "textures\\sample.txd")))
        ok = Finish(stream, RwTexDictionaryStreamWrite(dict, stream) != nullptr);
    else
        ok = 0;
    if (ok && (stream = OpenForWriting(root, "models\\sample.dff")))
        ok = Finish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    else
        ok = 0;
    if (ok && (stream = OpenForWriting(root, "worlds\\sample.bsp")))
        ok = Finish(stream, RpWorldStreamWrite(world, stream) != nullptr);
    else
        ok = 0;
    RwTexDictionaryDestroy(dict);
    RpClumpDestroy(clump);
    RpWorldDestroy(world);
    return ok;
}
