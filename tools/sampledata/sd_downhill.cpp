// sd_downhill.cpp -- the downhill run of the courses made for the simple
// control (the snow city, grassy and anthill races): the shared track's road
// laid straight down a slope of one in five, the grid near the top facing
// down it, the lap nodes from the start line to the foot of the slope (an
// open main line: a run ends in its last node), a flat stretch beyond the
// foot and walls across both ends. The simple control keeps its speed only
// where the ground falls away, so these courses are all slope.
#include "sampledata.h"

#include "kit.h"

#include <stdio.h>
#include <string.h>

#include <string>

static const float RUN_LENGTH = 200.0f;   // from the start line to the foot of the slope
static const float RUN_FALL = 0.2f;       // height lost a unit along
static const float RUN_X = -100.0f;       // where the start line crosses the road
static const float RUN_Z = -25.0f;        // the run goes along x here
enum {
    RUN_SEGMENTS = 160,                        // the road's segments from start line to foot
    RUN_BEHIND = 24,                           // road segments above the start line (30 units)
    RUN_BEYOND = 16,                           // flat segments past the foot (20 units)
};

static const int downhillCourses[] = {27, 28, 29};

int SampleDownhillCourse(int course)
{
    for (int c : downhillCourses)
        if (c == course)
            return 1;
    return 0;
}

static float RunLength(void) { return RUN_LENGTH; }

static float RunHeight(float s) { return s < RUN_LENGTH ? RUN_FALL * (RUN_LENGTH - s) : 0.0f; }

// s from the start line; above it (s < 0) the slope goes on up.
static void RunPoint(float s, RwV3d *point, RwV3d *direction)
{
    *point = {RUN_X + s, RunHeight(s), RUN_Z};
    *direction = {1.0f, 0.0f, 0.0f};
}

static const SampleCentreLine runLine = {RunLength, RunPoint};

const SampleCentreLine *SampleDownhillLine(void) { return &runLine; }

void SampleDownhillWorlds(char *world, char *invisible, char *hop, size_t size)
{
    snprintf(world, size, SAMPLE_TRACK_FOLDER "\\bsps\\downhill.bsp");
    snprintf(invisible, size, SAMPLE_TRACK_FOLDER "\\bsps\\downhillinvisible.bsp");
    snprintf(hop, size, SAMPLE_TRACK_FOLDER "\\bsps\\downhillhop.bsp");
}

// Eight slots above the start line, two abreast, facing down the slope.
void SampleDownhillGrid(std::string &text)
{
    for (int g = 0; g < 8; g++) {
        float s = -4.0f - 3.0f * (float)g;
        char line[96];
        snprintf(line, sizeof(line), "%.1f,%.2f,%.1f,90.0\n", RUN_X + s, RunHeight(s) + 0.3f,
                 RUN_Z + ((g & 1) ? 2.0f : -2.0f));
        text += line;
    }
}

int SampleWriteDownhill(const char *root)
{
    if (!SampleWriteOpenRoad(root, &runLine, -RUN_BEHIND, RUN_SEGMENTS + RUN_BEYOND, "downhill"))
        return 0;
    // each route file the courses' routes name, once
    std::string written;
    for (int course : downhillCourses)
        for (int route = 0; route < 4; route++) {
            int nodes = SampleRouteNodes(course, route);
            char world[96], aid[96];
            SampleRouteFilesOf("downhill", route, nodes, world, aid, sizeof(world));
            if (written.find(std::string(aid) + ";") != std::string::npos)
                continue;
            written += std::string(aid) + ";";
            const char *name = strrchr(world, '\\') + 1;
            char pcWorld[128];
            snprintf(pcWorld, sizeof(pcWorld), SAMPLE_TRACK_FOLDER "\\pcbsps\\%s", name);
            if (!SampleWriteRouteAlong(root, &runLine, pcWorld, aid, nodes))
                return 0;
        }
    return 1;
}
