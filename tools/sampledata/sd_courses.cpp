// sd_courses.cpp -- a description file for every course number (and its
// low-detail twin), each with the course's own identifier and four routes,
// all naming the shared track (the path its own ground of it, with the mud
// hole); and each course folder's texture list (the
// shared track's textures, the minimap of every route, the course shadow). A row of
// the table says what a course adds to the common description, so a course's
// script can ask for more clumps, splines or sounds here.
#include "sampledata.h"

#include "course/course.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/stat.h>

struct SampleCourse {
    int number;              // the course number, also its identifier
    int clumps;              // course clumps: 2, or more for a script that wants them
    int splines;             // course splines: 1, or more
};

static const SampleCourse sampleCourses[] = {
    {1, 2, 1},
    {2, 2, 1},
    {3, 2, 1},
    {4, 5, 1},
    {5, 5, 1},
    {6, 2, 13},
    {7, 9, 2},
    {8, 2, 4},
    {9, 2, 1},
    {11, 12, 4},
    {12, 7, 4},
    {13, 2, 1},
    {14, 3, 1},
    {15, 2, 3},
    {16, 2, 1},
    {17, 2, 1},
    {18, 2, 1},
    {19, 2, 6},
    {20, 2, 5},
    {21, 2, 1},
    {22, 2, 13},
    {23, 2, 13},
    {24, 2, 13},
    {25, 2, 13},
    {26, 2, 13},
    {27, 10, 1},
    {28, 2, 1},
    {29, 8, 1},
    {31, 4, 1},
    {33, 2, 1},
    {34, 2, 1},
};

// Textures some course lists hold besides the shared ones.
struct SampleFolderTextures {
    const char *folder;
    const char *lines;
};
static const SampleFolderTextures sampleFolderTextures[] = {
    {"skatebrd", "deck\r\nGrassPlx2\r\nGrassPlx2_A\r\nafternoon1\r\n"},
    {"tree", "trunk\r\nleaves\r\nleaves_A\r\nShadowNut\r\n"},
    {"gorge", "lightfx2\r\ngnathalo\r\nArrows\r\nArrowsNight\r\n"},
    {"bowl", "shadownut\r\n"},
    {"dung", "ShadowNut\r\n"},
    {"outcrop", "reftex\r\ngnathalo\r\n"},
    {"spiders", "midnight\r\n"},
    {"treetops", "bark\r\nTwig03\r\nTwig03_A\r\nTreeleaf\r\nTreeleaf_A\r\ndot\r\n"},
    {"anthill", "sky\r\n"},
};

static const char *const trackTextures = "road\r\nverge\r\nwall\r\nskydome\r\nprop\r\ngantry\r\nShadow\r\n";
static const char *const clumpFiles[] = {"gantry", "marker"};
enum { SAMPLE_ROUTES = 4 };

static void Line(std::string &text, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void Line(std::string &text, const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
    text += "\n";
}

// A counted list of names (count + extra name lines: the long lists take one more) and its closing line.
static void NameList(std::string &text, const char *key, int count, int extra, const char *format, int (*index)(int))
{
    Line(text, "%s", key);
    Line(text, "%d", count);
    for (int i = 0; i < count + extra; i++) {
        char name[256];
        snprintf(name, sizeof(name), format, index(i));
        Line(text, "%s;", name);
    }
    Line(text, "%s", "");
}

static int Same(int i) { return i; }
static int Zero(int) { return 0; }

static std::string Description(const SampleCourse &course, const char *file)
{
    const char *track = SAMPLE_TRACK_FOLDER;
    std::string t;
    // the courses made for the simple control race down a slope instead
    int downhill = SampleDownhillCourse(course.number);
    char downWorld[96], downInvisible[96], downHop[96];
    SampleDownhillWorlds(downWorld, downInvisible, downHop, sizeof(downWorld));
    Line(t, "Sample course %d (%s): %s", course.number, file, downhill ? "the downhill run" : "the shared loop");
    Line(t, "BSP Name:");
    const char *mud = SampleMudWorldStem(course.number);
    if (downhill)
        Line(t, "%s;", downWorld);
    else
        Line(t, "%s\\bsps\\%s.bsp;", track, mud ? mud : "loop");
    Line(t, "%s", "");
    Line(t, "Course ID number:");
    Line(t, "%d", course.number);
    Line(t, "Course Gravity:");
    Line(t, "980.0");
    Line(t, "Course Texture Dictionary:");
    std::string full = strrchr(CourseDescriptionFile(course.number, 0), '/') + 1;
    Line(t, "%stextures.txd;", full.substr(0, full.rfind('.')).c_str());   // the reader makes its own
    // the routes come before the grid, which is read per route
    char worlds[SAMPLE_ROUTES][96], aids[SAMPLE_ROUTES][96];
    for (int r = 0; r < SAMPLE_ROUTES; r++) {
        if (downhill)
            SampleRouteFilesOf("downhill", r, SampleRouteNodes(course.number, r), worlds[r], aids[r], sizeof(worlds[r]));
        else
            SampleRouteFiles(course.number, r, worlds[r], aids[r], sizeof(worlds[r]));
    }
    for (int list = 0; list < 2; list++) {
        Line(t, "%s", list ? "Course AID File Names:" : "Course AI Data:");
        Line(t, "%d", SAMPLE_ROUTES);
        for (int r = 0; r < SAMPLE_ROUTES; r++)
            Line(t, "%s;", list ? aids[r] : worlds[r]);
        Line(t, "%s", "");
    }
    Line(t, "Course Grid Positions:");
    for (int r = 0; r < SAMPLE_ROUTES; r++) {
        if (downhill)
            SampleDownhillGrid(t);
        else
            for (int g = 0; g < 8; g++)
                Line(t, "%.1f,0.3,%.1f,90.0", -4.0f - 3.0f * (float)g, -25.0f + ((g & 1) ? 2.0f : -2.0f));
    }
    char invisible[96];
    snprintf(invisible, sizeof(invisible), SAMPLE_TRACK_FOLDER "\\bsps\\%sinvisible.bsp", mud ? mud : "loop");
    NameList(t, "Course Invisible Collisions:", 1, 0, downhill ? downInvisible : invisible, Same);
    if (downhill)
        NameList(t, "Course Hoppy Collisions:", 1, 0, downHop, Same);
    else if (course.number == 13)   // the spiders' tagged road on every route
        NameList(t, "Course Hoppy Collisions:", SAMPLE_ROUTES, 0, SAMPLE_TRACK_FOLDER "\\bsps\\looptags.bsp", Same);
    else
        NameList(t, "Course Hoppy Collisions:", 1, 0, SAMPLE_TRACK_FOLDER "\\bsps\\loophop.bsp", Same);
    const SampleScriptContent *script = SampleScriptContentOf(course.number);
    if (!script)
        script = SampleHazardContentOf(course.number);
    if (!script)
        script = SampleSkateSnowContentOf(course.number);
    if (script) {
        Line(t, "Course Extra Objects:");
        Line(t, "%d", script->extraCount);
        for (int i = 0; i < script->extraCount; i++)
            Line(t, "%s\\bsps\\%s.bsp;", track, script->extras[i]);
        Line(t, "%s", "");
    } else {
        NameList(t, "Course Extra Objects:", 1, 0, SAMPLE_TRACK_FOLDER "\\bsps\\loopprop.bsp", Same);
    }
    Line(t, "Course Clumps:");
    int clumpCount = script ? script->clumpCount : course.clumps;
    Line(t, "%d", clumpCount);
    for (int i = 0; i < clumpCount; i++) {
        const char *model = script ? script->clumps[i] : SampleCourseClumpModel(course.number, i);
        if (!model && !script)
            model = SampleScriptClumpFile(course.number, i);
        Line(t, "%s\\models\\%s.dff;", track, model ? model : clumpFiles[i % 2]);
    }
    Line(t, "%s", "");
    NameList(t, "Course Sky Dome:", SampleCourseSkyDomes(course.number), 0, SAMPLE_TRACK_FOLDER "\\models\\skydome.dff", Same);
    const char *placements[4];
    if (int n = SampleScriptMtsFiles(course.number, placements, 4)) {
        Line(t, "MTS files:");
        Line(t, "%d", n);
        for (int i = 0; i <= n; i++)   // the long lists take one more line
            Line(t, "%s;", placements[i < n ? i : n - 1]);
        Line(t, "%s", "");
    } else {
        NameList(t, "MTS files:", 1, 1, SAMPLE_TRACK_FOLDER "\\props.mts", Zero);
    }
    char splines[96];
    const char *stem = SampleTongueSplineStem(course.number);
    snprintf(splines, sizeof(splines), SAMPLE_TRACK_FOLDER "\\splines\\%s%%02d.spl",
             stem ? stem : SampleHazardSplineStem(course.number));
    NameList(t, "Course Splines:", course.splines, 1, splines, Same);
    // the hazard, skateboard creature and snow city scripts move their clumps themselves
    int paths = SampleHazardContentOf(course.number) == nullptr && SampleSkateSnowContentOf(course.number) == nullptr;
    Line(t, "Course Object Paths:");
    Line(t, "%d", paths);
    if (paths)
        Line(t, "0,1,0.0,0.05,0.0");   // the marker (clump 1) once round spline 0 in 20 s
    else
        Line(t, "%s", "");             // the reader takes one entry line even for none
    Line(t, "%s", "");
    // the creature courses' and the hazard courses' own counts (1 elsewhere)
    int anims = SampleCourseCreatureAnims(course.number);
    if (SampleHazardCreatureAnims(course.number) > anims)
        anims = SampleHazardCreatureAnims(course.number);
    NameList(t, "Course Creature Anims:", anims, 1, SAMPLE_TRACK_FOLDER "\\anims\\creature.anm", Zero);
    Line(t, "Course Lights:");
    Line(t, "1");
    Line(t, "128:0,5,0:0,-1,0:1,0.9,0.8,1:20:0:1;");
    Line(t, "%s", "");
    Line(t, "%s", "");
    Line(t, "Course Shadow Colour:");
    Line(t, "40,40,40,128");
    // a low sun ahead of the grid on every route but the last, which has none
    Line(t, "Course Sun Position:");
    Line(t, "%d", SAMPLE_ROUTES - 1);
    for (int r = 0; r < SAMPLE_ROUTES - 1; r++)
        Line(t, "200.0,30.0,0.0");
    Line(t, "%s", "");
    Line(t, "Course Sun Size And Colour:");
    Line(t, "%d", SAMPLE_ROUTES - 1);
    for (int r = 0; r < SAMPLE_ROUTES - 1; r++)
        Line(t, "12.0,255,236,180,255");
    Line(t, "%s", "");
    // one closed main line of every node per route; the branch route (when
    // it is the shared loop's) also has a whole lap by the branch, and the
    // junction where it leaves
    for (int r = 0; r < SAMPLE_ROUTES; r++) {
        int nodes = SampleRouteNodes(course.number, r);
        int branch = r == SAMPLE_BRANCH_ROUTE && nodes == SAMPLE_TRACK_AI_NODES && !downhill;
        Line(t, "Course Lap Lines:");
        Line(t, "%d", branch ? 2 : 1);
        Line(t, downhill ? "0,%d,-10;" : "0,%d,-1;", nodes - 1);   // a run ends in its last node
        if (branch)
            Line(t, "0,%d,256,%d,%d,256,%d,%d,-1;", SAMPLE_BRANCH_FROM, SAMPLE_TRACK_AI_NODES,
                 SAMPLE_TRACK_AI_NODES + SAMPLE_BRANCH_NODES - 1, SAMPLE_BRANCH_TO, SAMPLE_TRACK_AI_NODES - 1);
        Line(t, "Course Lap Junctions:");
        Line(t, "%d", branch);
        if (branch)
            Line(t, "%d,0,0,0;", SAMPLE_BRANCH_FROM);
    }
    // a racer put back on the track goes to the first node of its eighth of
    // the route (at most four nodes back on the shared loop's 40)
    Line(t, "Course reset info:");
    Line(t, "%d", SAMPLE_ROUTES);
    for (int r = 0; r < SAMPLE_ROUTES; r++) {
        char ranges[256] = "";
        size_t used = 0;
        int nodes = SampleRouteNodes(course.number, r);
        for (int k = 0; k < 8; k++) {
            int first = k * nodes / 8, last = (k + 1) * nodes / 8 - 1;
            used += (size_t)snprintf(ranges + used, sizeof(ranges) - used, "%s%d,%d,%d", k ? "," : "", first, last,
                                     first);
        }
        Line(t, "%s;", ranges);
    }
    Line(t, "%s", "");
    // every course plays the sample course bank (its rows include ones that
    // fail on purpose)
    Line(t, "Course Specific SFXFILES:");
    Line(t, "%d", SampleCourseSoundCount);
    Line(t, "%s;", SampleCourseSoundBank);
    for (int i = 0; i < SampleCourseSoundCount; i++)
        Line(t, "%s,%d", SampleCourseSounds[i].name, SampleCourseSounds[i].kind);
    Line(t, "%s", "");
    Line(t, "#");
    if (course.number == SAMPLE_FINALE_COURSE)
        SampleFinaleDescription(t);
    return t;
}

static int WriteText(const char *root, const char *relative, const std::string &text)
{
    char path[1024];
    snprintf(path, sizeof(path), "%s%s", root, relative);
    // make the folders (relative starts with "/")
    for (char *p = path + strlen(root) + 1; *p; p++) {
        if (*p == '/') {
            *p = 0;
            mkdir(path, 0755);
            *p = '/';
        }
    }
    FILE *file = fopen(path, "wb");
    if (!file)
        return 0;
    int ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

// The folder of a course file ("/kivo_art/tracks/<folder>/<file>").
static std::string FolderOf(const char *relative)
{
    std::string path = relative;
    size_t end = path.rfind('/'), start = path.rfind('/', end - 1);
    return path.substr(start + 1, end - start - 1);
}

static int WriteTextureLists(const char *root)
{
    std::string folders[64];
    std::string lists[64];
    int count = 0;
    for (const SampleCourse &course : sampleCourses) {
        std::string folder = FolderOf(CourseDescriptionFile(course.number, 0));
        int i = 0;
        while (i < count && folders[i] != folder)
            i++;
        if (i == count) {
            folders[count] = folder;
            lists[count] = trackTextures;
            for (const SampleFolderTextures &extra : sampleFolderTextures)
                if (folder == extra.folder)
                    lists[count] += extra.lines;
            lists[count] += SampleScriptTextures(folder.c_str());
            lists[count] += SampleSkyTextures(folder.c_str());
            count++;
        }
        for (int r = 0; r < SAMPLE_ROUTES; r++)
            lists[i] += "map" + std::to_string(course.number) + "_" + std::to_string(r) + "\r\n";
    }
    for (int i = 0; i < count; i++) {
        std::string bmps = "/kivo_art/tracks/" + folders[i] + "/textures/bmps";
        std::string list = lists[i] + (folders[i] == "treetops" ? "#end of list\r\nnotread\r\n" : "");
        if (!SampleWriteTextureList(root, (bmps + "/texturesPC.lst").c_str(), bmps.c_str(), list.c_str()))
            return 0;
    }
    // the oval's low-detail list
    return SampleWriteTextureList(root, "/kivo_art/tracks/oval/textures/pcbmps/texturesPC.lst",
                                  "/kivo_art/tracks/oval/textures/pcbmps", (std::string(trackTextures) +
                                  "map2_0\r\nmap2_1\r\nmap2_2\r\nmap2_3\r\n" +
                                  SampleScriptTextures("oval") + SampleSkyTextures("oval")).c_str());
}

int SampleWriteCourses(const char *root)
{
    for (const SampleCourse &course : sampleCourses) {
        for (int low = 0; low < 2; low++) {
            std::string relative = CourseDescriptionFile(course.number, low);   // a static buffer
            std::string file = relative.substr(relative.rfind('/') + 1);
            if (!WriteText(root, relative.c_str(), Description(course, file.c_str()))) {
                fprintf(stderr, "sampledata: cannot write %s\n", relative.c_str());
                return 0;
            }
        }
    }
    return SampleWriteCreatureModels(root) && WriteTextureLists(root) && SampleWriteScriptContent(root) &&
           SampleWriteSlalomCollectContent(root) && SampleWriteHazards(root) && SampleWriteFinale(root) &&
           SampleWriteSkateSnowContent(root) && SampleWriteLongRoutes(root) && SampleWriteDownhill(root);
}
