// sampledata.cpp -- writes a small but valid data root for the game.
// Usage: sampledata [--installed] OUTPUT_FOLDER
// (--installed also marks the folder installed in the settings store, as a
// finished install would, keeping any of those settings already there;
// --help or -h prints the usage; "--" ends the options)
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

static const char usage[] =
    "usage: sampledata [--installed] OUTPUT_FOLDER\n"
    "  writes the sample data root into OUTPUT_FOLDER (made when missing)\n"
    "  --installed  also mark it installed in the settings store\n"
    "  -h, --help   show this and end\n";

// The command line: the folder and the --installed flag. 1 to go on; 0 to end
// with *status (0 after the usage was asked for, 2 for a refused line, said
// on standard error).
static int ReadArguments(int argc, char **argv, const char **folder, int *installed, int *status)
{
    *folder = nullptr;
    *installed = 0;
    int options = 1;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (options && (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)) {
            fputs(usage, stdout);
            *status = 0;
            return 0;
        }
        if (options && strcmp(arg, "--") == 0) {
            options = 0;
        } else if (options && strcmp(arg, "--installed") == 0) {
            *installed = 1;
        } else if (options && arg[0] == '-' && arg[1]) {
            fprintf(stderr, "sampledata: unknown option %s (sampledata --help shows the usage)\n", arg);
            *status = 2;
            return 0;
        } else if (*folder || !arg[0]) {
            fprintf(stderr, "sampledata: %s (sampledata --help shows the usage)\n",
                    arg[0] ? "more than one output folder" : "an empty output folder");
            *status = 2;
            return 0;
        } else {
            *folder = arg;
        }
    }
    if (!*folder) {
        fprintf(stderr, "sampledata: no output folder given (sampledata --help shows the usage)\n");
        *status = 2;
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    const char *folder;
    int installed, status;
    if (!ReadArguments(argc, argv, &folder, &installed, &status))
        return status;
    for (const SampleWriter &writer : sampleWriters) {
        if (!writer.write(folder)) {
            fprintf(stderr, "sampledata: writing %s failed\n", writer.name);
            return 1;
        }
    }
    if (installed && !SampleMarkInstalled(folder)) {
        fprintf(stderr, "sampledata: the settings store %s could not be written\n", PlatRegistryPath());
        return 1;
    }
    printf("sample data written to %s\n", folder);
    return 0;
}
