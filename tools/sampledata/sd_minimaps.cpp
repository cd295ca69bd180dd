// sd_minimaps.cpp -- the minimap images "map<course>_<route>": the centre line
// of the route's road (the shared loop, or the downhill run) drawn as a light
// band on a black ground (which the game clears). The minimap spans its texture over 1.6 times the
// larger side of the box of the route's nodes, centred on the box, so the band
// lies where the game puts the racers' markers.
#include "sampledata.h"

#include "kit.h"

#include <math.h>
#include <stdio.h>

enum { MAP_SIZE = 128 };
static const float MAP_SPAN = 0.8f;        // half the texture over the box's larger side
static const float BAND_HALF = 2.5f;       // the band's half width in texels
static const RwUInt8 GROUND[3] = {0, 0, 0};   // black: the game keys it out
static const RwUInt8 ROAD[3] = {236, 232, 214};

static const SampleCentreLine loopLine = {SampleLoopLength, SampleLoopPoint};

// The centre line, branch and nodes of a course's route, as its description names them.
static const SampleCentreLine *RouteOf(int course, int route, int *branch, int *nodes)
{
    *nodes = course == SAMPLE_FINALE_COURSE && route == 0 ? (int)SAMPLE_FINALE_NODES : SampleRouteNodes(course, route);
    if (SampleDownhillCourse(course)) {
        *branch = 0;
        return SampleDownhillLine();
    }
    *branch = route == SAMPLE_BRANCH_ROUTE && *nodes == SAMPLE_TRACK_AI_NODES;
    return &loopLine;
}

RwImage *SampleMapImage(const char *name)
{
    int course, route;
    char rest;
    if (sscanf(name, "map%d_%d%c", &course, &route, &rest) != 2 || route < 0)
        return nullptr;
    int branch, nodes;
    const SampleCentreLine *line = RouteOf(course, route, &branch, &nodes);
    float minX, minZ, maxX, maxZ;
    SampleRouteMapBox(line, branch, nodes, &minX, &minZ, &maxX, &maxZ);
    float larger = maxX - minX > maxZ - minZ ? maxX - minX : maxZ - minZ;
    if (larger <= 0.0f)
        return nullptr;
    float midX = (minX + maxX) * 0.5f, midZ = (minZ + maxZ) * 0.5f, perUnit = MAP_SPAN * MAP_SIZE / larger;
    // how much of each texel the band covers, stamped a quarter texel at a time along the line
    static float cover[MAP_SIZE][MAP_SIZE];
    for (auto &row : cover)
        for (float &c : row)
            c = 0.0f;
    float length = line->length(), step = 0.25f / perUnit;
    int reach = (int)BAND_HALF + 2;
    for (float s = 0.0f; s <= length; s += step) {
        RwV3d p, d;
        line->point(s, &p, &d);
        float tx = MAP_SIZE * 0.5f + (p.x - midX) * perUnit, ty = MAP_SIZE * 0.5f + (p.z - midZ) * perUnit;
        for (int y = (int)ty - reach; y <= (int)ty + reach; y++)
            for (int x = (int)tx - reach; x <= (int)tx + reach; x++) {
                if (x < 0 || y < 0 || x >= MAP_SIZE || y >= MAP_SIZE)
                    continue;
                float dx = x + 0.5f - tx, dy = y + 0.5f - ty;
                float c = BAND_HALF + 0.5f - sqrtf(dx * dx + dy * dy);
                c = c > 1.0f ? 1.0f : c;
                if (c > cover[y][x])
                    cover[y][x] = c;
            }
    }
    RwImage *image = SampleNewImage(MAP_SIZE, MAP_SIZE, 32);
    if (!image)
        return nullptr;
    for (int y = 0; y < MAP_SIZE; y++) {
        RwUInt8 *row = image->cpPixels + (size_t)y * image->stride;
        for (int x = 0; x < MAP_SIZE; x++) {
            float c = cover[y][x];
            for (int k = 0; k < 3; k++)
                row[x * 4 + k] = (RwUInt8)(GROUND[k] + (ROAD[k] - GROUND[k]) * c + 0.5f);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}
