// Courses: the description file's keys and line counts, its limits and the
// tables it writes into the live course, the texture dictionary and course
// file names; loading the sample course and tearing it down; the course
// frame's racer order, fog tuning, car defaults and overview camera; and the
// real program loading the sample course (and failing without one).
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"
#include "plat.h"
#include "scene3d.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/racers.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "shell/mainloop.h"
#include "base/misc.h"
#include "base/sound.h"
#include "shell/winmain.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Checks the course code at three depths. Description texts are parsed from memory into the shared
// desc and the live tables of CurrentCourse; a sample data root is loaded, drawn and torn down in
// this process; and the real program is run as a child whose exit status and log are compared.
// desc, CurrentCourse and the fog, detail and car globals outlive a test, so a test reads a new
// description before it looks at the tables, and several put a changed global back. Loading takes
// two steps: the description is read first, then the course is built from it.
CourseDescription desc;

// Reads text as the description file "test.trk" and returns what it logged.
std::string Read(const std::string &text, const char *fileName = "test.trk")
{
    // GoogleTest allows one stderr capture at a time, so a caller must not hold one open around
    // Read. That is why the load tests below call Read first and start their own capture
    // afterwards.
    testing::internal::CaptureStderr();
    // The length is passed explicitly, so a text may contain a NUL or lack its "#" and still reach
    // the reader whole.
    ReadCourseDescriptionFromMemory((const uint8_t *)text.data(), text.size(), fileName, &desc);
    return testing::internal::GetCapturedStderr();
}

TEST(CourseDescription, AClearedDescription)
{
    // Dirties two live tables first. Without this, the -2 and -1 checked below could be left from
    // an earlier read instead of proving that this read reset them.
    CurrentCourse->lapLineTables[3][7] = 5;
    CurrentCourse->ResetInfo[2][4] = 9;
    // The "#" ends the description at its first line, so the world name after it must stay unread
    // and bspName empty.
    Read("# nothing but the end\nBSP Name:\nx.bsp;\n");
    EXPECT_EQ(desc.courseId, -1);
    EXPECT_EQ(desc.gravity, 980.0f);
    EXPECT_EQ(desc.bspName[0], 0);
    EXPECT_EQ(desc.clumpCount + desc.splineCount + desc.routeCount + desc.objectPathCount + desc.soundCount, 0);
    EXPECT_EQ(CurrentCourse->lapLineTables[3][7], -2);
    EXPECT_EQ(CurrentCourse->junctionTables[11][127], -2);
    EXPECT_EQ(CurrentCourse->lapListCounts[0], 0);
    EXPECT_EQ(CurrentCourse->ResetInfo[2][4], -1);
}

// How many lines each key takes: the line after them is read as a key again.
TEST(CourseDescription, EachKeyTakesItsLines)
{
    struct Case {
        const char *what;
        const char *lines;   // the key and its values
        int idAfter;         // courseId when "Course ID number:" follows (-1: it was swallowed)
    };
    // Take the first two rows. With the blank line, the count, three names and the closing line
    // are used up, so the id key is seen as a key and gives 7. Without the blank line, the id key
    // itself is taken as the closing line, the "7" after it matches no key, and courseId stays -1.
    // In the last row the 6 on the key's own line is ignored and the second id key is taken as the
    // value, which also leaves -1.
    const Case cases[] = {
        {"clumps 3: count, 3 names, closing", "Course Clumps:\n3\na;\nb;\nc;\n\n", 7},
        {"a key right after the names is the closing line", "Course Clumps:\n3\na;\nb;\nc;\n", -1},
        {"clumps 0 still take a name", "Course Clumps:\n0\na;\n\n", 7},
        {"splines 2: count, 3 names, closing", "Course Splines:\n2\na;\nb;\nc;\n\n", 7},
        {"splines 0: count, closing", "Course Splines:\n0\n\n", 7},
        {"MTS 1: count, 2 names, closing", "MTS files:\n1\na;\na;\n\n", 7},
        {"lights 1: count, light, 2 closing", "Course Lights:\n1\n128:0,5,0:0,-1,0:1,1,1,1:20:0:1;\n\n\n", 7},
        {"lights 0: count, 2 closing", "Course Lights:\n0\n\n\n", 7},
        {"suns 2: count, 2 lines, closing", "Course Sun Position:\n2\n1,2,3\n4,5,6\n\n", 7},
        {"suns 0: count, closing", "Course Sun Size And Colour:\n0\n\n", 7},
        {"lap lines 1: count, list, no closing", "Course Lap Lines:\n1\n0,39,-1;\n", 7},
        {"lap lines 0: the count alone", "Course Lap Lines:\n0\n", 7},
        {"junctions 0: the count alone", "Course Lap Junctions:\n0\n", 7},
        {"object paths 0 still take a path", "Course Object Paths:\n0\n0,1,0,0.5,0\n\n", 7},
        {"resets 2: count, 2 lines, closing", "Course reset info:\n2\n0,5,0;\n6,9,6;\n\n", 7},
        {"sounds 2: count, bank, 2 sounds, closing", "Course Specific SFXFILES:\n2\nbank;\na,2\nb,3\n\n", 7},
        {"grid before the routes: one line", "Course Grid Positions:\n1,2,3,90\n", 7},
        {"single-line keys", "BSP Name:\nw.bsp;\nCourse Gravity:\n500\nCourse Shadow Colour:\n1,2,3,4\n", 7},
        {"the value is on the next line", "Course ID number: 6\n", -1},
    };
    for (const Case &c : cases) {
        // The leading line matches no key and must be skipped without taking a line after it; the
        // "#" keeps the read from depending on the end of the buffer.
        Read(std::string("comment line\n") + c.lines + "Course ID number:\n7\n#\n");
        EXPECT_EQ(desc.courseId, c.idAfter) << c.what;
    }
}

TEST(CourseDescription, ValuesAndTheLiveTables)
{
    // Most blocks carry odd spacing, and the two lap-line blocks follow each other, so one read
    // covers trimming, list ends and the step from one table to the next.
    Read("BSP Name:\n  kivo art\\a b.bsp ;after\n"
         "Course Sky Dome:\n1\n\tdome .dff;\n\n"
         "Course AI Data:\n2\nai0.bsp;\nai1.bsp;\n\n"
         "Course Grid Positions:\n" + std::string(15, 'x') + "\n" +
         [] {
             std::string g;
             for (int i = 0; i < 16; i++)
                 g += std::to_string(i) + ",0.5,-1," + std::to_string(10 * i) + "\n";
             return g;
         }() +
         "Course Lap Lines:\n2\n0,40,256,130,150,256,61,120,-1;\n200,210,-10;\n"
         "Course Lap Lines:\n1\n5,6,-1;\n"
         "Course Lap Junctions:\n1\n4,7,9,11;\n"
         "Course reset info:\n1\n0,9,3,10,20,12;\n\n"
         "Course Lights:\n1\n 129 : 1, 2 ,3: 0,-1,0 :0.5,0.25,1,1: 20 :45: 3;\n\n\n"
         "Course Object Paths:\n1\n2,5,10.0,1.5,4.0\n\n"
         "Course Specific SFXFILES:\n1\n my bank ;\n wind noise ,2\n\n"
         "#\n");
    // Names lose their spaces, inside as well as around, and end at the ";", so "after" is
    // dropped. A tab is not a space here: the dome's name below keeps its leading one.
    EXPECT_STREQ(desc.bspName, "kivoart\\ab.bsp");
    EXPECT_STREQ(desc.skyDomeNames[0], "\tdome.dff");
    EXPECT_EQ(desc.routeCount, 2);
    // the grid line before the routes was the first of the 16 grid lines
    EXPECT_EQ(desc.gridPositions[15][0], 14.0f);
    EXPECT_EQ(desc.gridHeadings[14], 130.0f);
    // Both lists of one block share a table, end to end with their negative end values kept: 9
    // entries, then 3, then the -2 that fills unused entries, 13 in all. The list count is what
    // tells that there are two.
    const int lap[] = {0, 40, 256, 130, 150, 256, 61, 120, -1, 200, 210, -10, -2};
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(CurrentCourse->lapLineTables[0][i], lap[i]) << i;
    EXPECT_EQ(CurrentCourse->lapListCounts[0], 2);
    // The second lap-line key moves on to table 1 instead of adding to table 0. Its list 5,6,-1
    // puts the end value at entry 2 and the -2 fill at entry 3.
    EXPECT_EQ(CurrentCourse->lapLineTables[1][2], -1);
    EXPECT_EQ(CurrentCourse->lapLineTables[1][3], -2);
    EXPECT_EQ(CurrentCourse->lapListCounts[1], 1);
    EXPECT_EQ(CurrentCourse->junctionTables[0][3], 11);
    EXPECT_EQ(CurrentCourse->junctionTables[0][4], -2);
    EXPECT_EQ(CurrentCourse->ResetInfo[0][5], 12);
    EXPECT_EQ(CurrentCourse->ResetInfo[0][6], -1);
    // The light's fields are parted by colons and the numbers within a field by commas; blanks on
    // either side of a number do no harm.
    EXPECT_EQ(desc.lights[0].type, 129);
    EXPECT_EQ(desc.lights[0].position[1], 2.0f);
    EXPECT_EQ(desc.lights[0].colour[1], 0.25f);
    EXPECT_EQ(desc.lights[0].radius, 20.0f);
    EXPECT_EQ(desc.lights[0].coneAngle, 0.0f);   // the sixth field is not read
    EXPECT_EQ(desc.lights[0].flags, 3);
    EXPECT_EQ(desc.objectPaths[0].splineIndex, 2);
    EXPECT_EQ(desc.objectPaths[0].clumpIndex, 5);
    EXPECT_EQ(desc.objectPaths[0].speed, 1.5f);
    // The path line gives 10.0 as the position and 4.0 as its last field, and the stored position
    // may lie anywhere from 10 to 14, so a range is checked where the other fields are compared
    // exactly.
    EXPECT_GE(desc.objectPaths[0].position, 10.0f);
    EXPECT_LE(desc.objectPaths[0].position, 14.0f);
    EXPECT_STREQ(desc.soundBankName, "mybank");
    // The sound rows go to the global CourseSoundRows and not into the description; desc keeps
    // their count and the bank's name.
    EXPECT_STREQ(CourseSoundRows[0].name, "windnoise");
    EXPECT_EQ(CourseSoundRows[0].type, 2);
}

// A count above its limit is reported and cut to the limit, and the reader goes on. A pointer to
// member lets one loop check a different count field per row; it is null where no stored count is
// compared.
TEST(CourseDescription, CountsOverTheirLimits)
{
    struct Case {
        const char *key;
        int count;
        const char *message;
        int32_t CourseDescription::*stored;
        int limit;
    };
    const Case cases[] = {
        {"Course Clumps:", 40, "COURSES ERROR: to many clumps in course\n", &CourseDescription::clumpCount, 32},
        {"Course Extra Objects:", 17, "COURSES ERROR: to many clumps in course\n", &CourseDescription::extraObjectCount, 16},
        {"Course Sky Dome:", 5, "COURSES ERROR: to many clumps in course\n", nullptr, 4},
        {"Course Invisible Collisions:", 5, "COURSES ERROR: to invisible collisions for course\n",
         &CourseDescription::invisibleCollisionCount, 4},
        {"Course Hoppy Collisions:", 5, "COURSES ERROR: to hoppy collisions for course\n",
         &CourseDescription::hoppyCollisionCount, 4},
        {"Course Splines:", 17, "COURSES ERROR: too many splines in course\n", &CourseDescription::splineCount, 16},
        {"Course Object Paths:", 17, "COURSES ERROR: can't have more object paths than splines in course\n",
         &CourseDescription::objectPathCount, 16},
        {"Course AI Data:", 5, "COURSES ERROR: to much ai data in course\n", &CourseDescription::routeCount, 4},
        {"Course AID File Names:", 5, "Too many AID file names\n", nullptr, 4},
        {"Course Creature Anims:", 17, "COURSES ERROR: to many creatures\n", &CourseDescription::creatureAnimCount, 16},
        {"Course Specific SFXFILES:", 15, "COURSES ERROR: to many creatures\n", &CourseDescription::soundCount, 14},
        {"MTS files:", 5, "COURSES ERROR: to many MTS files in course\n", &CourseDescription::mtsFileCount, 4},
    };
    for (const Case &c : cases) {
        // more value lines than any slot table holds: the extra ones go nowhere
        std::string text = std::string(c.key) + "\n" + std::to_string(c.count) + "\n";
        // The lines are shaped to serve each kind of block: a reader of numbers finds 1 and 2 in
        // front, while a reader of names takes the whole text up to the ";".
        for (int i = 0; i < 40; i++)
            text += "1,2,name" + std::to_string(i) + ";\n";
        std::string out = Read(text + "#\n");
        EXPECT_NE(out.find(c.message), std::string::npos) << c.key << "\n" << out;
        if (c.stored) {
            EXPECT_EQ(desc.*c.stored, c.limit) << c.key;
        }
    }
    // This relies on the MTS row being the last case, because desc still holds that read. Slot 3
    // is the last of the four and keeps the fourth name; the later names must not have overwritten
    // it. A row added after it would break this check.
    EXPECT_STREQ(desc.mtsFileNames[3], "1,2,name3");
    // lights are cut to 8 without a word
    std::string out = Read("Course Lights:\n12\n" + std::string(12 * 10, '\n') + "#\n");
    EXPECT_EQ(desc.lightCount, 8);
    EXPECT_EQ(out.find("ERROR"), std::string::npos);
}

// Hostile numbers and sizes fill what fits and stop there (ASan checks the rest).
TEST(CourseDescription, HostileFilesStayInsideTheTables)
{
    std::string text;
    // Two tables of each kind more than fit. Each key moves on by one table, so the 13th and 14th
    // blocks have nowhere to go and must be used up without writing.
    for (int t = 0; t < 14; t++)   // 14 lap-line and junction tables of 12
        text += "Course Lap Lines:\n1\n0,3,-1;\nCourse Lap Junctions:\n1\n1,2,3,4;\n";
    // This list of 401 values also arrives after the last table is taken, so it tests an over-long
    // line and a missing table together.
    text += "Course Lap Lines:\n1\n";
    for (int i = 0; i < 400; i++)
        text += "1,";
    text += "2;\n";
    // Negative counts must act as zero: the clump count is stored as 0, and the lap-line block
    // takes no list lines, so the next key is still recognised.
    text += "Course Clumps:\n-1\na;\n\nCourse Lap Lines:\n-5\n";
    text += "Course Sun Position:\n6\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n\n";
    text += "Course reset info:\n6\n" + std::string(7, '\n');
    text += "Course reset info:\n1\n";
    // Makes 41 values for one reset row. Entries 0 to 26 take the first 27 and entry 27 stays -1,
    // so a walk along the row still finds its end. Unlike lap lines, a second reset block starts
    // again at row 0.
    for (int i = 0; i < 40; i++)
        text += "7,";
    text += "7;\n\n";
    text += "Course ID number:\n9\n#\n";
    Read(text);
    // The id comes last in the text, so a 9 here shows that each hostile block before it used up
    // the right number of lines and left the reader in step.
    EXPECT_EQ(desc.courseId, 9);
    EXPECT_EQ(desc.clumpCount, 0);
    // Table 11 is the last one and still holds its own 0,3,-1, so the surplus blocks did not spill
    // into it.
    EXPECT_EQ(CurrentCourse->lapLineTables[11][2], -1);
    EXPECT_EQ(CurrentCourse->lapListCounts[11], 1);
    EXPECT_EQ(desc.sunOn[3], 1);
    // a reset line keeps its -1 end
    EXPECT_EQ(CurrentCourse->ResetInfo[0][26], 7);
    EXPECT_EQ(CurrentCourse->ResetInfo[0][27], -1);

    // a lap-line table filled to its end has no end mark
    Read("Course Lap Lines:\n2\n" + [] {
        std::string s;
        for (int i = 0; i < 200; i++)
            s += "3,";
        return s + "3;\n" + s + "3;\n#\n";
    }());
    // The two lists bring 402 values, enough to fill the table to its last entry and push out the
    // -2. Code that walks a lap table must therefore stop at COURSE_LAP_TABLE_ENTRIES as well as
    // at the end mark.
    EXPECT_EQ(CurrentCourse->lapLineTables[0][COURSE_LAP_TABLE_ENTRIES - 1], 3);

    // no "#", a full buffer, an over-long line and a NUL: the reader stops at what it has
    std::string big = "Course ID number:\n4\nBSP Name:\n" + std::string(3000, 'w') + ";\n";
    // Repeats a short valid block until the text is longer than the reader's buffer, so the cut
    // falls among gravity blocks and no "#" is ever met.
    while (big.size() < COURSE_DESC_FILE_BYTES + 100)
        big += "Course Gravity:\n12\n";
    Read(big);
    EXPECT_EQ(desc.courseId, 4);
    // The 3000 letters are cut to what fits with the closing NUL. The gravity below shows that the
    // rest of the long line did not put the following keys out of step.
    EXPECT_EQ(strlen(desc.bspName), (size_t)COURSE_NAME_BYTES - 1);
    EXPECT_EQ(desc.gravity, 12.0f);
    // The length 38 has to be given, since building a string from a plain literal would stop at
    // the NUL: 18 characters of key line, the 5, the NUL, 16 of the gravity line and 2 of its
    // value. Reading ends at the NUL, so gravity keeps its default of 980.
    Read(std::string("Course ID number:\n5\0Course Gravity:\n1\n", 38));
    EXPECT_EQ(desc.courseId, 5);
    EXPECT_EQ(desc.gravity, 980.0f);
}

TEST(CourseDescription, TextureDictionaryNames)
{
    snprintf(TargetFolder, sizeof(TargetFolder), "/home/u/.local/gen");
    struct Case {
        const char *file;
        int low;
        const char *dictionary;
    };
    // The name is the file's base name without its extension, put between the target folder and
    // "textures.txd". Low detail drops the last three characters whatever they are: gorgelow gives
    // gorge, testtrackc gives testtra, oval gives o, and ab leaves nothing. A backslash parts
    // folders too, and a dot in a folder name does not count as an extension.
    const Case cases[] = {
        {"/data/kivo_art/tracks/gorge/gorge.trk", 0, "/home/u/.local/gen/gorgetextures.txd"},
        {"/data/kivo_art/tracks/gorge/gorgelow.trk", 1, "/home/u/.local/gen/gorgetextures.txd"},
        {"C:\\kivo\\oval\\ovallow.trk", 1, "/home/u/.local/gen/ovaltextures.txd"},
        {"/d/testtrack/testtrackc.trk", 1, "/home/u/.local/gen/testtratextures.txd"},
        {"/d/oval/oval.trk", 1, "/home/u/.local/gen/otextures.txd"},
        {"/d/my.folder/noext", 0, "/home/u/.local/gen/noexttextures.txd"},
        {"ab.trk", 1, "/home/u/.local/gen/textures.txd"},
    };
    for (const Case &c : cases) {
        char path[COURSE_NAME_BYTES];
        CourseTextureDictionaryPath(c.file, c.low, path, sizeof(path));
        EXPECT_STREQ(path, c.dictionary) << c.file;
    }
    // The reader takes the detail level from this global, and the value line "anything;" has no
    // say: the dictionary is named after the description file passed to Read. The global goes back
    // to 0 at once, because later tests share it.
    LowDetail = 1;
    Read("Course Texture Dictionary:\nanything;\n#\n", "/d/gorge/gorgelow.trk");
    LowDetail = 0;
    EXPECT_STREQ(desc.textureDictionaryPath, "/home/u/.local/gen/gorgetextures.txd");
}

TEST(CourseDescription, CourseNumbersNameTheirFiles)
{
    struct Case {
        int number, low;
        const char *file;
    };
    // A number without a course of its own, be it 0, negative or past the end, falls back to the
    // full-detail oval. The fallback ignores the low flag: 10 and 35 with low set still give
    // oval.trk, while course 2 with low set gives ovallow.trk.
    const Case cases[] = {
        {6, 0, "/kivo_art/tracks/skatebrd/skatebd0.trk"},  {2, 1, "/kivo_art/tracks/oval/ovallow.trk"},
        {10, 1, "/kivo_art/tracks/oval/oval.trk"},         {30, 0, "/kivo_art/tracks/oval/oval.trk"},
        {32, 0, "/kivo_art/tracks/oval/oval.trk"},         {0, 0, "/kivo_art/tracks/oval/oval.trk"},
        {-4, 0, "/kivo_art/tracks/oval/oval.trk"},         {35, 1, "/kivo_art/tracks/oval/oval.trk"},
        {1, 1, "/kivo_art/tracks/testtrack/testtrackc.trk"}, {5, 0, "/kivo_art/tracks/treetops/treetop.trk"},
        {14, 1, "/kivo_art/tracks/bike/bike0low.trk"},     {26, 0, "/kivo_art/tracks/skatebrd/skatebd5.trk"},
        {34, 1, "/kivo_art/tracks/gfinale/gfinalelow.trk"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(CourseDescriptionFile(c.number, c.low), c.file) << c.number;
}

TEST(CourseDescription, AMissingFileLeavesTheDescriptionCleared)
{
    testing::internal::CaptureStderr();
    // Failure is reported by a null return, yet the description is still cleared. A
    // zero-initialised desc would hold 0 as its id, so the -1 checked below can only come from
    // clearing.
    EXPECT_EQ(ReadCourseDescription("/nonexistent/x.trk", &desc), nullptr);
    EXPECT_EQ(ReadCourseDescription(nullptr, &desc), nullptr);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Loading course description file [/nonexistent/x.trk]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("error opening course description file\n"), std::string::npos) << out;
    EXPECT_EQ(desc.courseId, -1);
}

// ---------------------------------------------------------------- loading

// Whether a ray from the dome's middle (where the camera stands) in
// direction d meets one of its triangles.
bool DomeSeenToward(RpClump *dome, RwV3d d)
{
    // The callback is a lambda without captures, as the library wants a plain function pointer, so
    // the direction goes in and the answer comes out through this struct and the void pointer.
    struct Ray {
        RwV3d d;
        bool hit;
    } ray = {d, false};
    RpClumpForAllAtomics(
        dome,
        [](RpAtomic *atomic, void *data) {
            Ray *r = (Ray *)data;
            const RpGeometry *g = atomic->geometry;
            // Vertices are used as stored, without the atomic's frame, so the answer holds only
            // for a dome modelled around its own origin.
            const RwV3d *v = g->morphTarget[0].verts;
            for (int t = 0; t < g->numTriangles && !r->hit; t++) {
                RwV3d a = v[g->triangles[t].vertIndex[0]], b = v[g->triangles[t].vertIndex[1]], c = v[g->triangles[t].vertIndex[2]];
                RwV3d e1 = {b.x - a.x, b.y - a.y, b.z - a.z}, e2 = {c.x - a.x, c.y - a.y, c.z - a.z}, p, q;
                // Solves along * d = a + u * e1 + w * e2 by Cramer's rule. For a = (-1,-1,2), b =
                // (3,-1,2), c = (-1,3,2) and d = (0,0,1): p = (-4,0,0), det = -16, s = (1,1,-2),
                // so u = 0.25; q = (0,-8,-4), so w = 0.25 and along = 2, a hit.
                RwV3dCrossProduct(&p, &r->d, &e2);
                float det = RwV3dDotProduct(&e1, &p);
                // A determinant near zero means the ray runs parallel to the triangle or the
                // triangle has no area; dividing by it would give meaningless values. The sign is
                // not tested, so a triangle counts from either side.
                if (fabsf(det) < 1e-9f)
                    continue;
                RwV3d s = {-a.x, -a.y, -a.z};   // from a to the origin
                float u = RwV3dDotProduct(&s, &p) / det;
                RwV3dCrossProduct(&q, &s, &e1);
                float w = RwV3dDotProduct(&r->d, &q) / det;
                float along = RwV3dDotProduct(&e2, &q) / det;
                // Edges and corners count as hits, so a ray through an edge shared by two
                // triangles is not lost between them. The last condition rejects triangles that
                // lie behind the origin.
                r->hit = u >= 0.0f && w >= 0.0f && u + w <= 1.0f && along > 0.0f;
            }
            // Returning the atomic keeps the walk going. After a hit, the loop condition makes the
            // remaining atomics cost nothing.
            return atomic;
        },
        &ray);
    return ray.hit;
}

// Whether a line from p straight down 20 units meets the world.
bool GroundBelow(RpWorld *world, RwV3d p)
{
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = p;
    line.t.line.end = {p.x, p.y - 20.0f, p.z};
    bool hit = false;
    RpCollisionWorldForAllIntersections(
        world, &line,
        [](RpIntersection *, RpWorldSector *, RpCollisionTriangle *, RwReal, void *data) -> RpCollisionTriangle * {
            *(bool *)data = true;
            // Null ends the search: one triangle is enough for a yes.
            return nullptr;
        },
        &hit);
    return hit;
}

// The sample data root, worked from (the description names are relative to it).
struct SampleCourseLoad : SampleCourseRoot {
    // Fills the global CurrentCourseDescription, not this file's desc. The caller must still pass
    // it to LoadCourseFromDescription, as reading alone builds no world.
    CourseDescription *ReadSample(const char *relative)
    {
        return ReadCourseDescription((dir + relative).c_str(), &CurrentCourseDescription);
    }
};

TEST_F(SampleCourseLoad, TheSkateboardCourseLoadsWhole)
{
    ASSERT_NE(ReadSample("/kivo_art/tracks/skatebrd/skatebd0.trk"), nullptr);
    const CourseDescription &d = CurrentCourseDescription;
    EXPECT_EQ(d.courseId, 6);
    EXPECT_EQ(d.routeCount, 4);
    EXPECT_EQ(d.splineCount, 13);
    EXPECT_EQ(d.soundCount, 14);   // the sample course bank's rows, the scripts' two one-shots among them
    EXPECT_STREQ(d.soundBankName, "skatebrd");
    for (int r = 0; r < 4; r++) {
        EXPECT_EQ(CurrentCourse->lapListCounts[r], r == 1 ? 2 : 1) << r;   // route 1 has a branch
        EXPECT_EQ(CurrentCourse->lapLineTables[r][1], 39) << r;
        EXPECT_EQ(d.sunOn[r], r < 3 ? 1 : 0) << r;   // the last route has no sun
    }
    ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1);
    Course *c = CurrentCourse;
    EXPECT_EQ(c->courseId, 6);
    ASSERT_NE(c->world, nullptr);
    EXPECT_EQ(c->world->numAtomicSectors, 5);
    EXPECT_EQ(c->usePVS, 1);
    EXPECT_EQ(c->routeCount, 4);
    for (int r = 0; r < 4; r++) {
        EXPECT_NE(c->aiWorlds[r], nullptr);
        // The four extra materials of route 1 go with its second lap list, the branch counted
        // above.
        EXPECT_EQ(c->aiWorlds[r]->matList.numMaterials, (r == 1 ? 44 : 40) + 2);
        // one invisible world serves every route
        EXPECT_EQ(c->invisibleWorlds[r], c->invisibleWorlds[0]);
    }
    EXPECT_NE(c->invisibleWorlds[0], nullptr);
    EXPECT_NE(c->hoppyWorlds[0], nullptr);
    EXPECT_EQ(c->hoppyWorlds[1], nullptr);
    // The course also has an extra world, which is drawn but must not be taken for the ground.
    EXPECT_NE(CourseGroundWorld(c), c->extraWorlds[0]);
    EXPECT_EQ(c->extraWorldVisible[0], 1);
    EXPECT_EQ(c->clumpCount, 2);
    EXPECT_EQ(c->clumpVisible[1], 1);
    EXPECT_EQ(c->clumpCulled[1] + c->clumpLate[1], 0);
    ASSERT_NE(c->skyDomes[0], nullptr);
    // the sky's texture meets itself to the side of the start straight (-z),
    // not ahead of the grid (+x)
    int seamVertices = 0;
    RpClumpForAllAtomics(
        c->skyDomes[0],
        [](RpAtomic *atomic, void *data) {
            const RpGeometry *g = atomic->geometry;
            for (int i = 0; i < g->numVertices; i++) {
                float u = g->texCoords[0][i].u;
                const RwV3d &p = g->morphTarget[0].verts[i];
                float side = sqrtf(p.x * p.x + p.z * p.z);
                if ((u == 0.0f || u == 1.0f) && side > 1.0f) {   // the point overhead has no side
                    EXPECT_LT(p.z, 0.0f) << u << " at " << p.x << "," << p.y << "," << p.z;
                    EXPECT_LT(fabsf(p.x), 0.01f * side) << u << " at " << p.x << "," << p.y << "," << p.z;
                    ++*(int *)data;
                }
            }
            return atomic;
        },
        &seamVertices);
    // The checks inside the callback run only for seam vertices. Without this count, a dome with
    // no vertex at u 0 or 1 would pass unexamined.
    EXPECT_GT(seamVertices, 0);
    // the sky closes below the horizon too, and land lies beyond the walls:
    // no camera looking over a wall or down at a slant finds the clear colour
    for (const RwV3d &d : {RwV3d{0, -1, 0}, RwV3d{1, -0.6f, 0}, RwV3d{-1, -0.6f, 0.3f}, RwV3d{0, -0.2f, 1},
                           RwV3d{0.2f, -0.3f, -1}, RwV3d{1, 0, 0}, RwV3d{0, 1, 0}})
        EXPECT_TRUE(DomeSeenToward(c->skyDomes[0], d)) << d.x << "," << d.y << "," << d.z;
    // Each point starts at height 5, so GroundBelow looks for land down to -15.
    for (const RwV3d &p : {RwV3d{0, 5, -36}, RwV3d{0, 5, -110}, RwV3d{90, 5, 0}, RwV3d{-120, 5, 30}, RwV3d{60, 5, 50}})
        EXPECT_TRUE(GroundBelow(c->world, p)) << p.x << "," << p.z;
    EXPECT_EQ(c->splineCount, 13);
    EXPECT_EQ(c->objectPathCount, 1);
    // The path holds pointers to the course's own spline and clump frame, not copies, so the
    // teardown has to clear them when it frees those.
    EXPECT_EQ(c->objectPaths[0].spline, c->splines[0]);
    EXPECT_EQ(c->objectPaths[0].frame, c->clumps[1]->frame);
    EXPECT_NE(c->creatureAnims[0].animation, nullptr);
    EXPECT_EQ(c->placementMatrices[0][7].pos.y, 0.0f);
    EXPECT_NE(c->placementMatrices[0][7].pos.x, 0.0f);
    EXPECT_EQ(c->gravity, 980.0f);
    EXPECT_EQ(c->gridHeadings[31], 90.0f);
    EXPECT_STREQ(c->aiDataFileNames[3], "kivo_art\\tracks\\shared\\loop_3.aid");

    testing::internal::CaptureStderr();
    EXPECT_EQ(DestroyCourse(c), 1);
    std::string out = testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = {
        "Destroying course number 6\n", "Destroyed Course specific items, destroying general items...\n",
        "clumps destroyed\n", "lights destroyed\n", "world destroyed\n", "lightworld destroyed\n", "objects destroyed\n",
        "invisible destroyed\n", "Skydomes destroyed\n", "Creature anims destroyed\n", "texture dictionary destroyed\n",
        "splines destroyed\n"};
    EXPECT_EQ(FirstOutOfOrder(out, lines), -1) << out;
    // nothing points into what was freed
    EXPECT_EQ(c->world, nullptr);
    EXPECT_EQ(c->invisibleWorlds[2], nullptr);
    EXPECT_EQ(c->clumps[0], nullptr);
    EXPECT_EQ(c->skyDomes[0], nullptr);
    EXPECT_EQ(c->splines[12], nullptr);
    EXPECT_EQ(c->objectPaths[0].frame, nullptr);
    // a second teardown finds nothing left
    DestroyCourse(c);
}

// A clump and a light that a course script put into the main world (and a
// light it put into the light world) go with the course: the clump's
// geometry is released (only the test's own reference is left) and each
// light's frame leaves the frame the test holds it under.
TEST_F(SampleCourseLoad, TheTeardownTakesWhatAScriptLeftInTheWorlds)
{
    ASSERT_NE(ReadSample("/kivo_art/tracks/skatebrd/skatebd0.trk"), nullptr);
    ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1);
    Course *c = CurrentCourse;
    // Follow the reference count: 1 from creation, 2 once the atomic holds the geometry, and back
    // to 1 when the teardown destroys the clump with its atomic. The test's own reference keeps
    // the geometry valid so that the count can still be read afterwards.
    RpGeometry *geometry = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS);
    ASSERT_NE(geometry, nullptr);
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetGeometry(atomic, geometry);   // the atomic's reference; the test keeps its own
    RpClump *clump = RpClumpCreate();
    RwFrame *root = RwFrameCreate();
    RpClumpSetFrame(clump, root);
    RpAtomicSetFrame(atomic, root);
    RpClumpAddAtomic(clump, atomic);
    RpWorldAddClump(c->world, clump);
    EXPECT_EQ(geometry->refCount, 2);
    RwFrame *holder = RwFrameCreate();
    for (RpWorld *world : {c->world, c->lightWorld}) {
        RpLight *light = RpLightCreate(rpLIGHTPOINT);
        RwFrame *frame = RwFrameCreate();
        // Destroying a frame unlinks it from its parent. With both light frames hung under holder,
        // a null holder->child after the teardown shows that both are gone, without touching freed
        // memory.
        RwFrameAddChild(holder, frame);
        RpLightSetFrame(light, frame);
        RpWorldAddLight(world, light);
    }
    testing::internal::CaptureStderr();
    DestroyCourse(c);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(geometry->refCount, 1);
    EXPECT_EQ(holder->child, nullptr);
    RpGeometryDestroy(geometry);
    RwFrameDestroy(holder);
}

// The null renderer makes the drawing decisions and counts them.
TEST_F(SampleCourseLoad, DrawnThroughTheVisibilityData)
{
    ASSERT_NE(ReadSample("/kivo_art/tracks/skatebrd/skatebd0.trk"), nullptr);
    ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1);
    Course *c = CurrentCourse;
    KitBackendSelect(&KitNullBackend);
    RwCamera *camera = MakeCamera(640, 480);
    SetLens(camera, 0.1f, 600.0f);
    PlaceCamera(camera, {0, 0, 0});
    // inside a sector of the loop, looking down over the buried sector
    RwV3d axis = {1, 0, 0}, at = {2.0f, 1.0f, 0.0f};
    // The rotation replaces the matrix and the translation is added after it, so the camera ends
    // at exactly (2, 1, 0). The other way round, the replace would wipe out the position.
    RwFrameRotate(camera->frame, &axis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(camera->frame, &at, rwCOMBINEPOSTCONCAT);
    // Clears the counters before each draw and returns a copy, so the results of earlier draws
    // stay comparable after later ones.
    auto draw = [&] {
        KitRenderStatsReset();
        RenderCourse(c, camera, 0);
        return *KitRenderStatsGet();
    };
    KitRenderStats pvs = draw();
    EXPECT_EQ(pvs.hiddenSectors, 1);
    EXPECT_GE(pvs.sectors, 1);
    c->usePVS = 0;
    KitRenderStats all = draw();
    EXPECT_EQ(all.hiddenSectors, 0);
    // The same view without the visibility data must draw exactly the one sector that was hidden
    // before; any other difference would mean the flag changes more than hiding.
    EXPECT_EQ(all.sectors, pvs.sectors + 1);
    // after a load the view starts from the overview, above the middle of the world
    CourseFirstPlacement = 1;
    // Visibility data is back on, so the zero hidden sectors below come from the camera standing
    // outside every sector and not from the flag.
    c->usePVS = 1;
    KitRenderStats overview = draw();
    // The overview is placed once: drawing uses up the flag, and later draws leave the camera
    // where it is.
    EXPECT_EQ(CourseFirstPlacement, 0);
    const RwMatrix *m = RwFrameGetLTM(camera->frame);
    EXPECT_NEAR(m->pos.x, 0.0f, 1e-3f);
    EXPECT_GT(m->pos.y, 50.0f);
    EXPECT_NEAR(m->at.y, -1.0f, 1e-5f);
    // outside every sector: the whole world (and the extra world), nothing hidden
    EXPECT_EQ(overview.hiddenSectors, 0);
    EXPECT_EQ(overview.sectors, 5 + 1);
    // the sky dome and both clumps; a clump whose late flag is neither 0 nor 1 is drawn in no pass
    EXPECT_EQ(overview.atomics, 3);
    c->clumpLate[0] = 1;
    c->clumpLate[1] = 2;
    // Clump 0 has moved to the late pass and still counts, while clump 1 with its 2 fits neither
    // pass, so 3 atomics become 2.
    EXPECT_EQ(draw().atomics, 2);
    DestroyCamera(camera);
}

TEST_F(SampleCourseLoad, BadIndicesAndMissingFilesStopCleanly)
{
    // object paths naming a spline and a clump that do not exist
    std::string text = "BSP Name:\nkivo_art\\tracks\\shared\\bsps\\loop.bsp;\n\n"
                       "Course Clumps:\n1\nkivo_art\\tracks\\shared\\models\\marker.dff;\n\n"
                       "Course Splines:\n2\nkivo_art\\tracks\\shared\\splines\\path00.spl;\n"
                       "kivo_art\\tracks\\shared\\splines\\path01.spl;\nx;\n\n"
                       "Course Object Paths:\n3\n16,0,0,1,0\n1,32,0,1,0\n-1,-1,0,1,0\n\n#\n";
    // The third spline line, "x;", is there because a spline block takes one name more than its
    // count. The indices 16 and 32 are the first past the 16 splines and 32 clumps a course can
    // hold, and -1 lies below both.
    Read(text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCourseFromDescription(CurrentCourse, &desc), 1);
    std::string out = testing::internal::GetCapturedStderr();
    const ObjectPath *p = CurrentCourse->objectPaths;
    // A bad index leaves only its own pointer null. The other half of the same path is still set,
    // and the load as a whole succeeds.
    EXPECT_EQ(p[0].spline, nullptr);
    EXPECT_EQ(p[0].frame, CurrentCourse->clumps[0]->frame);
    EXPECT_EQ(p[1].spline, CurrentCourse->splines[1]);
    EXPECT_EQ(p[1].frame, nullptr);
    EXPECT_EQ(p[2].spline, nullptr);
    EXPECT_EQ(p[2].frame, nullptr);
    EXPECT_NE(out.find("object path 1 names clump 32"), std::string::npos) << out;
    DestroyCourse(CurrentCourse);

    // a spline that does not load: the ones before it are kept for the teardown (ASan: no leak)
    Read("BSP Name:\nkivo_art\\tracks\\shared\\bsps\\loop.bsp;\n\n"
         "Course Splines:\n3\nkivo_art\\tracks\\shared\\splines\\path00.spl;\n"
         "kivo_art\\tracks\\shared\\splines\\path01.spl;\nnone.spl;\nx;\n\n#\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCourseFromDescription(CurrentCourse, &desc), 0);
    out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("COURSES ERROR: Cannot load spline none.spl\n"), std::string::npos) << out;
    // The count covers only the splines that did load, so the teardown frees two and never reaches
    // the slot that failed.
    EXPECT_EQ(CurrentCourse->splineCount, 2);
    DestroyCourse(CurrentCourse);

    // a clump that does not load ends the load there
    Read("BSP Name:\nkivo_art\\tracks\\shared\\bsps\\loop.bsp;\n\nCourse Clumps:\n2\nnone.dff;\nx;\n\n#\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCourseFromDescription(CurrentCourse, &desc), 0);
    out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("COURSES ERROR: Cannot load dff model none.dff\n"), std::string::npos) << out;
}

TEST_F(SampleCourseLoad, ShadowTexturesAreTheFirstFourAndTintedOnce)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    // The match takes the start of the name and ignores case: shadow1, Shadow2, shadowy and
    // shadow4 fill the four slots, shadow5 comes too late, and road and shad do not match.
    const char *names[] = {"road", "shadow1", "Shadow2", "shadowy", "shadow4", "shadow5", "shad"};
    for (const char *name : names)
        RwTexDictionaryAddTexture(dict, KitSampleChecker(name, 4, {200, 150, 100, 255}, {10, 20, 30, 255}));
    Course *c = CurrentCourse;
    c->textureDictionary = dict;
    c->shadowColour[0] = 40, c->shadowColour[1] = 50, c->shadowColour[2] = 60, c->shadowColour[3] = 128;
    SetUpCourseShadowTextures(c);
    EXPECT_STREQ(c->shadowTextures[0]->name, "shadow1");
    EXPECT_STREQ(c->shadowTextures[3]->name, "shadow4");
    RwRaster *raster = c->shadowTextures[0]->raster;
    // Tinting writes into the raster in place, so the pixels are copied after the first call; a
    // second tint would show up as a difference from this copy.
    std::vector<RwUInt8> once(raster->cpuPixels, raster->cpuPixels + raster->stride * raster->height);
    SetUpCourseShadowTextures(c);   // as a course of identifier 1001 does at every race
    EXPECT_EQ(std::vector<RwUInt8>(raster->cpuPixels, raster->cpuPixels + raster->stride * raster->height), once);
    // a new load tints afresh
    ClearCourse(c);
    EXPECT_EQ(c->shadowTexturesTinted, 0);
    // Clearing resets the course's fields, so the dictionary is handed back to the course for
    // DestroyCourse to release.
    c->textureDictionary = dict;
    DestroyCourse(c);
    EXPECT_EQ(c->shadowTextures[0], nullptr);
}

// ---------------------------------------------------------------- the course frame

TEST(CourseFrame, RacersAreDrawnBackToFront)
{
    int order[8];
    float equal[8] = {};
    RacerDrawOrder(equal, 3, order);
    // Equal distances have a fixed order too: racers 0 and 1 come last and so are drawn over the
    // others.
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
    RacerDrawOrder(equal, 8, order);
    EXPECT_EQ(std::vector<int>(order, order + 8), (std::vector<int>{2, 3, 4, 5, 6, 7, 0, 1}));
    // A fixed seed makes the 2000 rounds the same in each run, so a failing round number can be
    // reproduced. Distances are whole numbers plus a tenth of the index, at most 0.7, so no two
    // are equal and the strict comparison below is fair.
    RpRandomSeed(7);
    for (int round = 0; round < 2000; round++) {
        float d[8];
        int n = 1 + (int)(RpRandom() % 8);
        for (int i = 0; i < n; i++)
            d[i] = (float)(RpRandom() % 100000) + (float)i * 0.1f;   // distinct
        RacerDrawOrder(d, n, order);
        for (int i = 1; i < n; i++)
            ASSERT_GT(d[order[i - 1]], d[order[i]]) << round;
    }
}

TEST(CourseFrame, FogTuning)
{
    // Sets the first controller's buttons for this frame and the one before, because the tuning
    // tells a fresh press from a held button by comparing the two.
    auto hold = [](int up, int down, int upBefore, int downBefore) {
        ControlRecords[0].up = (uint8_t)up, ControlRecords[0].down = (uint8_t)down;
        PreviousControlRecords[0].up = (uint8_t)upBefore, PreviousControlRecords[0].down = (uint8_t)downBefore;
    };
    FogTuneTypeHeld = 1;
    FogType = 3;
    hold(0, 1, 0, 0);
    FogTuning();
    EXPECT_EQ(FogType, 3);
    hold(1, 0, 0, 0);
    FogTuning();
    EXPECT_EQ(FogType, 2);
    hold(1, 0, 1, 0);   // held, not pressed
    FogTuning();
    EXPECT_EQ(FogType, 2);
    FogTuneTypeHeld = 0;
    // These three values move for as long as the button is held, so up is given as already down
    // the frame before. One step takes the fog start from 20 to 15, while the density 0.003 and
    // the far distance 3 stop at 0.
    FogTuneDensityHeld = FogTuneStartHeld = FogTuneFarClipHeld = 1;
    FogDensity = 0.003f, FogStart = 20.0f, FarClipDistance = 3.0f;
    hold(1, 0, 1, 0);
    FogTuning();
    EXPECT_EQ(FogDensity, 0.0f);
    EXPECT_EQ(FogStart, 15.0f);
    EXPECT_EQ(FarClipDistance, 0.0f);
    hold(1, 1, 1, 1);   // both: down first, then up (and never below 0)
    FogTuning();
    EXPECT_EQ(FogStart, 15.0f);
    // The lowering step comes first: the far distance is held at 0 and then raised by 5, while the
    // fog start goes 15, 10, 15. In the opposite order the far distance would rise to 5 and fall
    // back to 0.
    EXPECT_EQ(FarClipDistance, 5.0f);
}

TEST(CourseFrame, FogKeepsTheFarPlaneBeyondTheNearOne)
{
    RwCamera *camera = RwCameraCreate();
    RwCameraSetNearClipPlane(camera, 0.1f);
    RwCameraSetFarClipPlane(camera, 600.0f);
    FogEnabled = 1;
    FarClipDistance = 0.0f;   // no script set one
    FogStart = 40.0f;
    SetCourseFogStates(camera);
    // A distance of 0 stands for none set and must not reach the camera, where it would put the
    // far plane in front of the near one at 0.1. The lens keeps its 600 until a real distance
    // replaces it.
    EXPECT_EQ(camera->farPlane, 600.0f);
    EXPECT_EQ(camera->fogPlane, 40.0f);
    FarClipDistance = 300.0f;
    SetCourseFogStates(camera);
    EXPECT_EQ(camera->farPlane, 300.0f);
    FogEnabled = 0;
    RwCameraDestroy(camera);
}

TEST(CourseFrame, CarDefaults)
{
    // The mode must be set before InitCarDefaults, which picks lever lengths by it: contact 2 gets
    // about 0.407 in mode 0 and 0.709 in mode 1. It goes back to 0 at the end for the tests that
    // follow.
    Ants[1].mode = 1;
    InitCarDefaults();
    EXPECT_EQ(Ants[0].mass, 100.0f);
    EXPECT_FLOAT_EQ(Ants[0].inverseMass, 0.01f);
    EXPECT_NEAR(Ants[0].contacts[2].leverLength, 0.407294f, 1e-5f);
    EXPECT_NEAR(Ants[1].contacts[2].leverLength, 0.709118f, 1e-5f);
    EXPECT_NEAR(Ants[0].contacts[5].leverLength, 0.54f, 1e-5f);
    EXPECT_NEAR(Ants[0].contacts[9].leverLength, 3.608989f, 1e-5f);
    EXPECT_EQ(Ants[1].feet[3].leverLength, Ants[1].contacts[3].leverLength);
    // Only the sum of base and extra is fixed here, so the split between the two fields may change
    // without failing this check.
    EXPECT_EQ(Ants[7].runForce + Ants[7].baseRunForce, 14000.0f);
    EXPECT_EQ(Ants[7].runLimit + Ants[7].baseRunLimit, 8000.0f);
    Ants[1].mode = 0;
}

TEST(CourseFrame, TheOverviewLooksStraightDownOnTheWholeWorld)
{
    RpWorld *world = KitSampleWorld(64);
    ASSERT_NE(world, nullptr);
    world->boundingBox.inf = {-10.0f, 0.0f, -6.0f};
    world->boundingBox.sup = {10.0f, 2.0f, 6.0f};
    RwFrame *frame = RwFrameCreate();
    PlaceNewCourseCamera(frame, world);
    const RwMatrix *m = RwFrameGetLTM(frame);
    // The camera stands half the box's diagonal above its middle. For a box of 20 x 2 x 12 the
    // diagonal is the root of 548, about 23.41, so the height is 1 + 11.70, about 12.70.
    float half = 0.5f * sqrtf(20.0f * 20.0f + 2.0f * 2.0f + 12.0f * 12.0f);
    EXPECT_NEAR(m->pos.x, 0.0f, 1e-4f);
    EXPECT_NEAR(m->pos.y, 1.0f + half, 1e-4f);
    EXPECT_NEAR(m->pos.z, 0.0f, 1e-4f);
    EXPECT_NEAR(m->at.y, -1.0f, 1e-5f);
    RwFrameDestroy(frame);
    RpWorldDestroy(world);
    // no world, nothing drawn and no fault
    Course empty = {};
    // The camera is null too, so RenderCourse has to return on the missing world before it uses
    // the camera.
    RenderCourse(&empty, nullptr, 0);
}

// ---------------------------------------------------------------- the program

std::vector<std::string> PlayEnv(const std::string &root, int frames)
{
    // No window, no sound device and a fixed clock let the child run anywhere with repeatable
    // timing. The registry file lies inside the scratch root, so the run leaves the user's
    // settings alone and the file goes when the folder is removed.
    return {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
            "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + root + "/registry.reg"};
}

TEST(CourseRun, TheFirstLoadBuildsTheSkateboardCourseAndShutdownDestroysIt)
{
    std::string root = MakeScratchFolder("courserun");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/kivotexdic"));
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/kivotexdic", "-C2"}, PlayEnv(root, 40));
    // EXPECT is used for the run's checks so that a failure still reaches the removal of the
    // scratch folder at the end.
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> load = {
        "\n**************************************************\n",
        "Loading course number 6\n",
        "**************************************************\n",
        "Loading course description file [" + root + "/kivo_art/tracks/skatebrd/skatebd0.trk]\n",
        "Reading Course Description file " + root + "/kivo_art/tracks/skatebrd/skatebd0.trk\n",
        "Finished reading course decription file.\n\n",
        "Loaded texture dictionary: " + root + "/kivotexdic/skatebd0textures.txd\n",
        "Loaded course texture dictionary\n",
        "Set current texture dictionary to NULL\n",
        "Loading world [kivo_art\\tracks\\shared\\bsps\\loop.bsp]\n",
        "Loaded bsp: KIVO_ART\\TRACKS\\SHARED\\PCBSPS\\LOOP.BSP (version = 33002)\n",
        "Loaded bsp: KIVO_ART\\TRACKS\\SHARED\\PCBSPS\\LOOPAI3.BSP (version = 33002)\n",
        "Loaded dff: kivo_art\\tracks\\shared\\models\\gantry.dff",
        "Loaded dff: kivo_art\\tracks\\shared\\models\\skydome.dff",
        "PVS is available\n",
        "Using PVS\n",
        "setting sun info, sunon is 1\n",
        "1 object path(s) to setup\n",
        "Course Anim [0] loaded.\n",
        "\nLevel Loaded\n",
        "NUMBER OF LAPNUMPATHS IS 1\n",
        "Initialising course number 6\n",
        "Setting up ai data for course 6\n",
        "Course initialisation complete\n",
        "Setting up 4 map textures\n",
        "map texture 0 is available\n",
        "map texture 3 is available\n",
        "Game playing...",
        "Destroying course\n",
        "Destroying course number 6\n",
        "Destroyed Course specific items, destroying general items...\n",
        "clumps destroyed\n",
        "splines destroyed\n",
        "Destroying Cameras\n",
    };
    EXPECT_EQ(FirstOutOfOrder(run.output, load), -1) << run.output;
    // The ordered list only asks that its lines appear in turn and would let an error between them
    // pass, so errors are looked for separately.
    EXPECT_EQ(run.output.find("COURSES ERROR"), std::string::npos) << run.output;
    EXPECT_TRUE(RemoveFolder(root));
}

TEST(CourseRun, WithoutADescriptionFileTheGameEndsWith255)
{
    std::string root = MakeScratchFolder("nocourse");
    ASSERT_TRUE(WriteSampleData(root));
    ASSERT_TRUE(WriteStartUpDictionaries(root + "/kivotexdic"));
    // Only this one file is taken away from an otherwise complete root, and its removal is
    // asserted, so the exit can be put down to the missing description.
    ASSERT_EQ(unlink((root + "/kivo_art/tracks/skatebrd/skatebd0.trk").c_str()), 0);
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/kivotexdic", "-C2"}, PlayEnv(root, 40));
    // exit(-1) reaches the parent as 255, since a process hands over only the low eight bits of
    // its status.
    EXPECT_EQ(run.status, 255) << run.output;
    // The missing file does not end the game by itself. The cleared description leaves an empty
    // world name, and the load of that world is the step that fails.
    const std::vector<std::string> lines = {
        "Loading course number 6\n", "error opening course description file\n", "Loading world []\n",
        "\nCOURSES ERROR: loading world\n", "exiting kivo racing with exit(-1)"};
    EXPECT_EQ(FirstOutOfOrder(run.output, lines), -1) << run.output;
    EXPECT_TRUE(RemoveFolder(root));
}

}  // namespace

namespace {

// The fuzz target's seeds (and any input it ever crashed on) read cleanly.
TEST(CourseDescription, FuzzSeedsAndRegressions)
{
    for (const char *folder : {"/fuzz/seeds/trk", "/fuzz/regressions/trk"}) {
        std::string dir = std::string(TARNWICK_SOURCE_DIR) + folder;
        for (const char *name : {"skatebd0.trk", "ovallow.trk", "tables.trk"}) {
            std::string bytes = ReadWholeFile(dir + "/" + name);
            // A name that yields no bytes is passed over, so neither folder has to hold all three.
            // For the others the check is mainly that reading them ends normally.
            if (bytes.empty())
                continue;
            Read(bytes, name);
            if (strcmp(name, "skatebd0.trk") == 0) {
                EXPECT_EQ(desc.courseId, 6);
            }
        }
    }
}

}  // namespace

namespace {

// Runs under xvfb-run (CTest's CourseScreenUnderXvfb): the real program's
// first frames after the first load look down on the sample course.
TEST(CourseScreenXvfb, TheFirstLoadShowsTheCourse)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    std::string root = MakeScratchFolder("courseshot");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/kivotexdic"));
    std::string shot = root + "/shot.png";
    // Unlike PlayEnv, this leaves out the null video setting, so the program opens a real window
    // and has a frame to save.
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + root + "/kivotexdic", "-C2"},
                                {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy", "TARNWICK_FRAMES=360",
                                 "TARNWICK_REGISTRY=" + root + "/registry.reg", "TARNWICK_SCREENSHOT=" + shot});
    ASSERT_EQ(run.status, 0) << run.output;
    std::string bytes = ReadWholeFile(shot);
    // An empty shot after a successful exit is taken as a machine that could not draw, and skips
    // the test instead of failing it.
    if (bytes.empty())
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)\n" << run.output;
    ASSERT_NE(run.output.find("Game playing..."), std::string::npos) << run.output;
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    ASSERT_NE(rgba, nullptr);
    // Four bytes per pixel, rows from the top; the alpha byte is left out of the sum. A grey of
    // 20,20,20 adds up to 60 and still counts as dark, 21,20,20 counts as lit.
    auto lit = [&](int x, int y) {
        const unsigned char *c = rgba + 4 * (y * width + x);
        return c[0] + c[1] + c[2] > 60;
    };
    // the middle of the picture is the course, not the black clear colour; most of it is drawn
    EXPECT_TRUE(lit(width / 2, height / 2));
    int drawn = 0;
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8)
            drawn += lit(x, y);
    // Every eighth pixel in both directions is sampled. A 640 x 480 picture gives 80 x 60 = 4800
    // samples, of which more than 2400 must be lit.
    EXPECT_GT(drawn, (width / 8) * (height / 8) / 2);
    free(rgba);
}

}  // namespace
