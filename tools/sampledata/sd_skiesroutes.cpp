// sd_skiesroutes.cpp -- what the course scripts look up beyond the common
// sample course: the sky textures their times of day put on sky dome 0, and
// the longer routes their stretches of the lap are measured on.
#include "sampledata.h"

#include <stdio.h>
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

// ---------------------------------------------------------------- long routes

// Routes round the shared loop cut into more nodes than its 40, for the
// scripts whose stretches lie past node 39 (no branch on these).
static const struct {
    int course, route, nodes;
} longRoutes[] = {
    {17, 0, 91},   // the city's shaking stretch past lap position 88
    {28, 0, 70},   // the grassy creatures' window up to polygon 68
    {28, 1, 43},   // the grassy scroll window up to polygon 42
    {7, 1, 111},   // the gorge creature's hits on polygons 68 to 99, the late boost pads from 64
    {9, 0, 56},    // the outcrop creatures woken on polygon 55
    {13, 2, 86},   // the spiders woken round node 84
    {15, 1, 111},  // the dung drivers' lanes up to polygon 109
    {15, 3, 59},   // the dung drivers aiming at polygon 58
    {4, 0, 58},    // the bird letting its target go past polygon 56
    {29, 0, 114},  // the anthill's far vents from polygon 113
    {31, 0, 250},  // the flying city's shaking stretches and rising floor up to lap position 245
};

int SampleRouteNodes(int course, int route)
{
    for (const auto &r : longRoutes)
        if (r.course == course && r.route == route)
            return r.nodes;
    return SAMPLE_TRACK_AI_NODES;
}

// A route of the shared node count has files of its own; a longer one is
// named by its nodes.
void SampleRouteFilesOf(const char *stem, int route, int nodes, char *world, char *aid, size_t size)
{
    if (nodes == SAMPLE_TRACK_AI_NODES) {
        snprintf(world, size, SAMPLE_TRACK_FOLDER "\\bsps\\%sai%d.bsp", stem, route);
        snprintf(aid, size, SAMPLE_TRACK_FOLDER "\\%s_%d.aid", stem, route);
    } else {
        snprintf(world, size, SAMPLE_TRACK_FOLDER "\\bsps\\%sai_n%d.bsp", stem, nodes);
        snprintf(aid, size, SAMPLE_TRACK_FOLDER "\\%s_n%d.aid", stem, nodes);
    }
}

void SampleRouteFiles(int course, int route, char *world, char *aid, size_t size)
{
    SampleRouteFilesOf("loop", route, SampleRouteNodes(course, route), world, aid, size);
}

int SampleWriteLongRoutes(const char *root)
{
    for (const auto &r : longRoutes) {
        char world[96], aid[96];
        snprintf(world, sizeof(world), SAMPLE_TRACK_FOLDER "\\pcbsps\\loopai_n%d.bsp", r.nodes);
        snprintf(aid, sizeof(aid), SAMPLE_TRACK_FOLDER "\\loop_n%d.aid", r.nodes);
        if (!SampleWriteLoopRoute(root, world, aid, r.nodes))
            return 0;
    }
    return 1;
}
