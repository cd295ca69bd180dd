// sd_finale.cpp -- the grand finale's own sample content: a long route round
// the shared loop (the finale's line lies at node 200), the pads', torches'
// and swaying objects' placement files, the crowd rows and the boulder
// paths, and the changes to the finale's description that name them.
#include "sampledata.h"

#include "kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <string>

enum { FINALE_PADS = 194, FINALE_TORCHES = 46, FINALE_SWAYS = 18 };
enum { CROWD_ROWS = 9, BOULDER_PATHS = 6, CROWD_POINTS = 6, BOULDER_POINTS = 8 };

#define FINALE_FOLDER SAMPLE_TRACK_FOLDER "\\finale"

static RwV3d Side(const RwV3d &d) { return {-d.z, 0.0f, d.x}; }

// A point of the loop at a share of its length, offset across the road (infield positive) and lifted.
static RwV3d LoopAt(float share, float across, float lift)
{
    RwV3d p, d;
    SampleLoopPoint(SampleLoopLength() * share, &p, &d);
    RwV3d s = Side(d);
    return {p.x + s.x * across, p.y + lift, p.z + s.z * across};
}

static int WritePlacementFile(const char *root, const char *relative, int count, float across, float lift)
{
    RwStream *stream = SampleOpenForWriting(root, relative);
    int ok = stream != nullptr;
    for (int i = 0; ok && i < count; i++) {
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        m.pos = LoopAt((float)i / (float)count, across, lift);
        ok = RwMatrixStreamWrite(&m, stream) != nullptr;
    }
    return stream && SampleFinish(stream, ok);
}

static int WriteSpline(const char *root, int k, int count, int type, const RwV3d *points)
{
    char name[16], relative[96];
    snprintf(name, sizeof(name), "finale%02d", k);
    snprintf(relative, sizeof(relative), FINALE_FOLDER "\\%s.spl", name);
    return SampleWriteSplineFile(root, relative, name, count, type, points);
}

// Splines 0-8: rows of spectators in a swaying object's own space; 9-14:
// open paths that roll down from the infield onto the running line.
static int WriteFinaleSplines(const char *root)
{
    int ok = 1;
    for (int k = 0; ok && k < CROWD_ROWS; k++) {
        RwV3d points[CROWD_POINTS];
        for (int i = 0; i < CROWD_POINTS; i++)
            points[i] = {-1.25f + 0.5f * (float)i, 0.5f + 0.3f * (float)(k % 3), -1.0f + 0.5f * (float)(k % 3)};
        ok = WriteSpline(root, k, CROWD_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    }
    for (int b = 0; ok && b < BOULDER_PATHS; b++) {
        RwV3d points[BOULDER_POINTS];
        float share = 0.3f + 0.08f * (float)b;
        RwV3d end = LoopAt(share, 0.0f, 0.5f);
        for (int i = 0; i < BOULDER_POINTS; i++) {
            float t = (float)i / (float)(BOULDER_POINTS - 1);
            RwV3d from = LoopAt(share - 0.01f, 9.0f, 6.0f);
            points[i] = {from.x + (end.x - from.x) * t, from.y + (end.y - from.y) * t, from.z + (end.z - from.z) * t};
        }
        ok = WriteSpline(root, CROWD_ROWS + b, BOULDER_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    }
    return ok;
}

// The invisible collision with a pad over each pad placement.
static int WriteFinaleInvisible(const char *root)
{
    RwV3d pads[FINALE_PADS];
    for (int i = 0; i < FINALE_PADS; i++)
        pads[i] = LoopAt((float)i / (float)FINALE_PADS, 0.0f, 0.0f);
    return SampleWriteInvisibleWithPads(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\finaleinvisible.bsp", pads, FINALE_PADS);
}

int SampleWriteFinale(const char *root)
{
    return WriteFinaleInvisible(root) && SampleWriteLoopRoute(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\finaleai.bsp", FINALE_FOLDER "\\finale_0.aid",
                                SAMPLE_FINALE_NODES) &&
           WritePlacementFile(root, FINALE_FOLDER "\\pads.mts", FINALE_PADS, 0.0f, 0.0f) &&
           WritePlacementFile(root, FINALE_FOLDER "\\torches.mts", FINALE_TORCHES, -5.0f, 1.5f) &&
           WritePlacementFile(root, FINALE_FOLDER "\\sways.mts", FINALE_SWAYS, -12.0f, 0.0f) &&
           WriteFinaleSplines(root);
}

// ---------------------------------------------------------------- the description

// Replaces the section from the key line to the blank line that ends it.
static void ReplaceSection(std::string &text, const char *key, const std::string &body)
{
    size_t at = text.find(std::string(key) + "\n");
    size_t end = at == std::string::npos ? at : text.find("\n\n", at);
    if (end != std::string::npos)
        text.replace(at, end + 2 - at, std::string(key) + "\n" + body + "\n");
}

static std::string Names(int count, int extra, const char *format, int (*index)(int))
{
    std::string body = std::to_string(count) + "\n";
    for (int i = 0; i < count + extra; i++) {
        char name[128];
        snprintf(name, sizeof(name), format, index(i));
        body += std::string(name) + ";\n";
    }
    return body;
}

// The spline lists name one line more than they count: it repeats the last.
static int UpToLastPath(int i) { return i < CROWD_ROWS + BOULDER_PATHS ? i : CROWD_ROWS + BOULDER_PATHS - 1; }

// Route 0's grid: the finale's racers start two by two by variant, beside
// node 110 (entries 0-1), node 43 (2-3) or just past the line (4-5).
static std::string FinaleGrid(void)
{
    static const int nodes[8] = {110, 110, 43, 43, 2, 2, 6, 6};
    std::string rows;
    for (int g = 0; g < 8; g++) {
        float share = ((float)nodes[g] + 0.5f) / (float)SAMPLE_FINALE_NODES;
        RwV3d p, d;
        SampleLoopPoint(SampleLoopLength() * share, &p, &d);
        RwV3d at = LoopAt(share, (g & 1) ? 1.5f : -1.5f, 0.3f);
        char row[96];
        snprintf(row, sizeof(row), "%.2f,%.2f,%.2f,%.1f\n", at.x, at.y, at.z, atan2f(d.x, d.z) * 57.29578f);
        rows += row;
    }
    return rows;
}

void SampleFinaleDescription(std::string &text)
{
    const char *grid = "Course Grid Positions:\n";
    size_t at = text.find(grid);
    if (at != std::string::npos) {
        at += strlen(grid);
        size_t end = at;
        for (int g = 0; g < 8 && end != std::string::npos; g++)
            end = text.find('\n', end) + 1;
        text.replace(at, end - at, FinaleGrid());
    }

    // route 0 is the long one; the others keep the shared loop
    ReplaceSection(text, "Course AI Data:",
                   "4\n" SAMPLE_TRACK_FOLDER "\\bsps\\finaleai.bsp;\n" SAMPLE_TRACK_FOLDER "\\bsps\\loopai1.bsp;\n"
                   SAMPLE_TRACK_FOLDER "\\bsps\\loopai2.bsp;\n" SAMPLE_TRACK_FOLDER "\\bsps\\loopai3.bsp;\n");
    ReplaceSection(text, "Course AID File Names:",
                   "4\n" FINALE_FOLDER "\\finale_0.aid;\n" SAMPLE_TRACK_FOLDER "\\loop_1.aid;\n" SAMPLE_TRACK_FOLDER
                   "\\loop_2.aid;\n" SAMPLE_TRACK_FOLDER "\\loop_3.aid;\n");
    ReplaceSection(text, "Course Invisible Collisions:", "1\n" SAMPLE_TRACK_FOLDER "\\bsps\\finaleinvisible.bsp;\n");
    // pads 0-2, the swaying object 3, boulders 4-9
    std::string clumps = "10\n";
    for (int i = 0; i < 10; i++)
        clumps += SAMPLE_TRACK_FOLDER "\\models\\marker.dff;\n";
    ReplaceSection(text, "Course Clumps:", clumps);
    ReplaceSection(text, "MTS files:",
                   "3\n" FINALE_FOLDER "\\pads.mts;\n" FINALE_FOLDER "\\torches.mts;\n" FINALE_FOLDER
                   "\\sways.mts;\n" FINALE_FOLDER "\\sways.mts;\n");
    ReplaceSection(text, "Course Splines:",
                   Names(CROWD_ROWS + BOULDER_PATHS, 1, FINALE_FOLDER "\\finale%02d.spl", UpToLastPath));
    // route 0's lap line runs over every node of the long route
    char from[32], to[32];
    snprintf(from, sizeof(from), "\n0,%d,-1;\n", SAMPLE_TRACK_AI_NODES - 1);
    snprintf(to, sizeof(to), "\n0,%d,-1;\n", SAMPLE_FINALE_NODES - 1);
    at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, strlen(from), to);
    // route 0's reset ranges: eighths of the long route
    const char *reset = "Course reset info:\n4\n";
    at = text.find(reset);
    if (at != std::string::npos) {
        at += strlen(reset);
        size_t end = text.find(";\n", at);
        std::string ranges;
        for (int k = 0; k < 8; k++) {
            int first = k * SAMPLE_FINALE_NODES / 8, last = (k + 1) * SAMPLE_FINALE_NODES / 8 - 1;
            ranges += (k ? "," : "") + std::to_string(first) + "," + std::to_string(last) + "," + std::to_string(first);
        }
        text.replace(at, end - at, ranges);
    }
}
