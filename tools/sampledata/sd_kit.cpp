// sd_kit.cpp -- sample content in the kit's stream format: a texture
// dictionary, a clump and a world, written with the kit's own writers.
#include "sampledata.h"

#include "kitsample.h"

#include "plat_files.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

// Makes the folders named in relative, then opens the file; null if the path does not fit or the
// open fails.
RwStream *SampleOpenForWriting(const char *root, const char *relative)
{
    char path[1024];
    if (!PlatPathJoin(path, sizeof(path), root, relative))
        return nullptr;
    // Starts past the root, which must already exist. For "models\\sample.dff" the path is cut at
    // the backslash, the folder made and a slash put in its place.
    for (char *p = path + strlen(root) + 1; *p; p++) {
        if (*p == '\\') {
            *p = 0;
            // The result is ignored because the folder may already exist; a real failure shows
            // when the file is opened.
            mkdir(path, 0755);
            *p = '/';
        }
    }
    return RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path);
}

int SampleFinish(RwStream *stream, int ok)
{
    // Closing comes first so that the stream is closed even when ok is 0.
    return RwStreamClose(stream, nullptr) && ok;
}

int SampleWriteKit(const char *root)
{
    RwTexDictionary *dict = KitSampleTexDictionary();
    RpClump *clump = KitSampleClump();
    RpWorld *world = KitSampleWorld(2048);
    int ok = dict && clump && world;
    RwStream *stream;
    // Once ok is 0, no later file is opened.
    if (ok && (stream = SampleOpenForWriting(root, "textures\\sample.txd")))
        ok = SampleFinish(stream, RwTexDictionaryStreamWrite(dict, stream) != nullptr);
    else
        ok = 0;
    if (ok && (stream = SampleOpenForWriting(root, "models\\sample.dff")))
        ok = SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    else
        ok = 0;
    if (ok && (stream = SampleOpenForWriting(root, "worlds\\sample.bsp")))
        ok = SampleFinish(stream, RpWorldStreamWrite(world, stream) != nullptr);
    else
        ok = 0;
    RwTexDictionaryDestroy(dict);
    RpClumpDestroy(clump);
    RpWorldDestroy(world);
    return ok;
}
