// sd_iscripts.cpp -- what the course scripts look up beyond the common
// sample course: the sky textures their times of day put on sky dome 0.
#include "sampledata.h"

#include <string.h>

// The sky of every time of day a folder's scripts set (the spiders' night
// sky, the anthill's "sky" and the skateboards' "afternoon1" are in the
// common folder lines).
static const struct {
    const char *folder;
    const char *lines;
} skyTextures[] = {
    {"oval", "afternoon\r\n"},
    {"gorge", "midnight\r\nMidday\r\ndawn\r\n"},
    {"inaflap", "evening\r\nMidday\r\n"},
    {"grassy", "AfternoonGrass_04\r\n"},
};

const char *SampleSkyTextures(const char *folder)
{
    for (const auto &sky : skyTextures)
        if (strcmp(folder, sky.folder) == 0)
            return sky.lines;
    return "";
}
