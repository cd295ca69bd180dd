// sampledata.cpp -- writes a small but valid data root for the game.
// Usage: sampledata OUTPUT_FOLDER [--installed]
// (--installed also marks the folder installed in the settings store, as a
// finished install would, keeping any of those settings already there)
// Each kind of content has its writer in a file of its own here; the table
// below runs them in order.
#include "sampledata.h"

#include "plat_files.h"
#include "plat_registry.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static const SampleWriter sampleWriters[] = {
    {"folders", SampleWriteFolders},
    {"kit", SampleWriteKit},
    {"loaders", SampleWriteLoaders},
    {"texture lists", SampleWriteTextureLists},
    {"vehicles", SampleWriteVehicles},
    {"ants", SampleWriteAnts},
    {"scenes", SampleWriteScenes},
    {"track", SampleWriteTrack},
    {"courses", SampleWriteCourses},
    {"sounds", SampleWriteSounds},
    {"movies", SampleWriteMovies},
    {"readmes", SampleWriteReadmes},
    {"fonts", SampleWriteFonts},
    {"language texts", SampleWriteLanguageTexts},
};

int SampleWriteFolders(const char *root)
{
    char path[1024];
    static const char *folders[] = {"", "/kivotexdic", "/kivo_audio"};
    for (const char *folder : folders) {
        if (!PlatPathJoin(path, sizeof(path), root, folder))
            return 0;
        if (mkdir(path, 0755) != 0 && !SampleIsDirectory(path))
            return 0;
    }
    return 1;
}

void SampleMakeFolders(char *path)
{
    for (char *p = path + 1; *p; p++) {
        if (*p == '/') {
            *p = 0;
            mkdir(path, 0755);
            *p = '/';
        }
    }
}

int SampleIsDirectory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && strcmp(argv[2], "--installed") != 0)) {
        fprintf(stderr, "usage: sampledata OUTPUT_FOLDER [--installed]\n");
        return 2;
    }
    for (const SampleWriter &writer : sampleWriters) {
        if (!writer.write(argv[1])) {
            fprintf(stderr, "sampledata: writing %s failed\n", writer.name);
            return 1;
        }
    }
    if (argc == 3 && !SampleMarkInstalled(argv[1])) {
        fprintf(stderr, "sampledata: the settings store %s could not be written\n", PlatRegistryPath());
        return 1;
    }
    printf("sample data written to %s\n", argv[1]);
    return 0;
}
