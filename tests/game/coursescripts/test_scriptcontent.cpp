// What the course scripts find in the sample data: a course texture put on
// sky dome 0 by name, the times of day that swap it and the scripts whose
// Init sets their sky, each finding its texture; and the longer routes the
// scripts' stretches of the lap lie on.
#include <gtest/gtest.h>

#include "scriptcourse_fixture.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/timeofday.h"
#include "base/gamestate.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "shell/texbuild.h"

#include "kit.h"
#include "kitsample.h"
#include "plat.h"

#include <string.h>

#include <string>

namespace {

// The names of the textures of every material of the clump, in order ("-" for none).
std::string MaterialTextures(RpClump *clump)
{
    std::string names;
    RpClumpForAllAtomics(
        clump,
        [](RpAtomic *atomic, void *out) {
            const RpMaterialList &list = atomic->geometry->matList;
            for (RwInt32 i = 0; i < list.numMaterials; i++) {
                const RwTexture *t = list.materials[i]->texture;
                *(std::string *)out += std::string(t ? RwTextureGetName(t) : "-") + " ";
            }
            return atomic;
        },
        &names);
    return names;
}

struct SkyCourse {
    Course course = {};
    SkyCourse()
    {
        course.skyDomes[0] = KitSampleSingleAtomicClump(KitSampleCube(1.0f));   // "checker" and an untextured one
        course.textureDictionary = KitSampleTexDictionary();
        RwTexDictionaryAddTexture(course.textureDictionary,
                                  KitSampleChecker("midnight", 8, {0, 0, 40, 255}, {0, 0, 60, 255}));
    }
    ~SkyCourse()
    {
        RpClumpDestroy(course.skyDomes[0]);
        RwTexDictionaryDestroy(course.textureDictionary);
    }
};

TEST(Skies, TextureByNameOnSkyDomeZero)
{
    struct Case {
        const char *what, *name;
        int dome, dictionary;
        int result;
        const char *textures;   // the dome's materials after the call
    } cases[] = {
        {"a texture of the course", "grass", 1, 1, 1, "grass grass "},
        {"the name in another case", "MIDNIGHT", 1, 1, 1, "midnight midnight "},
        {"a name the course lacks", "dusk", 1, 1, 0, "checker - "},
        {"no name", nullptr, 1, 1, 0, "checker - "},
        {"no dictionary", "grass", 1, 0, 0, "checker - "},
        {"no sky dome", "grass", 0, 1, 0, "checker - "},
    };
    for (const Case &k : cases) {
        SkyCourse sky;
        RpClump *dome = sky.course.skyDomes[0];
        RwTexDictionary *dictionary = sky.course.textureDictionary;
        if (!k.dome)
            sky.course.skyDomes[0] = nullptr;
        if (!k.dictionary)
            sky.course.textureDictionary = nullptr;
        EXPECT_EQ(ClumpSetTextureByName(&sky.course, k.name), k.result) << k.what;
        EXPECT_EQ(MaterialTextures(dome), k.textures) << k.what;
        sky.course.skyDomes[0] = dome;
        sky.course.textureDictionary = dictionary;
    }
    EXPECT_EQ(ClumpSetTextureByName(nullptr, "grass"), 0);
}

// A time of day puts its own sky on the dome when the course has it, and
// leaves the one before when it has not.
TEST(Skies, TimeOfDaySwapsTheSkyTheCourseHas)
{
    SkyCourse sky;
    for (ViewData &v : Views)
        v.camera = nullptr;
    SetTimeOfDay(&sky.course, 0);
    EXPECT_EQ(MaterialTextures(sky.course.skyDomes[0]), "midnight midnight ");
    SetTimeOfDay(&sky.course, 3);   // "Midday": not in this course
    EXPECT_EQ(MaterialTextures(sky.course.skyDomes[0]), "midnight midnight ");
    SetTimeOfDay(&sky.course, 11);   // no such time of day
    EXPECT_EQ(MaterialTextures(sky.course.skyDomes[0]), "midnight midnight ");
    for (ViewData &v : Views)
        v.sunShown = 0;
}

struct ScriptContent : ScriptCourseRoot {
    // Builds the course dictionary "/<stem>textures.txd" from its sample list, as start-up does.
    int BuildDictionary(const char *stem)
    {
        std::string name = std::string("/") + stem + "textures.txd";
        for (const TextureListEntry &entry : TextureListTable) {
            if (name != entry.dictionary)
                continue;
            RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite);
            RwImageRegisterImageFormat("png", RtPNGImageRead, RtPNGImageWrite);
            PlatMakeDirectory(TargetFolder);
            TextureListBuffer =
                ReadFileToBuffer((dir + entry.list).c_str(), "rb", TEXTURE_LIST_MAX_BYTES, &TextureListSize);
            int built = BuildTextureDictionary((dir + entry.folder).c_str(), &entry);
            RwFree(TextureListBuffer);
            TextureListBuffer = nullptr;
            return built;
        }
        return 0;
    }
};

// Every script that sets a sky finds it in its course's textures.
TEST_F(ScriptContent, EachScriptFindsItsSky)
{
    struct Case {
        int number, route;
        const char *dictionary, *sky;
    } cases[] = {
        {13, 0, "spiders", "midnight"},   // the night
        {29, 0, "anthill", "sky"},
        {28, 0, "grassy", "AfternoonGrass_04"},
        {2, 0, "oval", "afternoon"},
        {7, 0, "gorge", "midnight"},      {7, 1, "gorge", "Midday"},  {7, 2, "gorge", "dawn"},
        {4, 0, "inaflap", "evening"},     {4, 1, "inaflap", "Midday"},
        {6, 0, "skatebd0", "afternoon1"},
    };
    for (const Case &k : cases) {
        ASSERT_EQ(BuildDictionary(k.dictionary), 1) << k.dictionary;
        Course *c = LoadRequestedCourse(k.number, k.route);
        ASSERT_NE(c, nullptr) << k.number;
        ASSERT_NE(c->skyDomes[0], nullptr) << k.number;
        std::string out = InitCourseLog(c);
        std::string textures = MaterialTextures(c->skyDomes[0]);
        EXPECT_EQ(textures.substr(0, strlen(k.sky) + 1), std::string(k.sky) + " ")
            << k.number << " route " << k.route << ": " << textures;
        RequestedCourseNumber = 0;
        DestroyCourse(c);
    }
}

// The scripts whose stretches lie past the shared loop's 40 nodes race on
// longer routes; the lap line runs over every node and the reset ranges
// reach the last. Other routes keep the loop (route 1 with its branch).
TEST_F(ScriptContent, LongStretchesHaveTheirRoutes)
{
    struct Case {
        int number, route;
        int polygons;   // AI polygons after Init
        int lapNodes;   // the main lap line's nodes (0 for the branch route's two lines)
        int end;        // its end: -1 round to the start, -10 open (the downhill runs)
    } cases[] = {
        {17, 0, 91, 91, -1},  {28, 0, 70, 70, -10},   {28, 1, 43, 43, -10},   {7, 1, 111, 111, -1},
        {9, 0, 56, 56, -1},   {13, 2, 86, 86, -1},    {15, 1, 111, 111, -1},  {15, 3, 59, 59, -1},
        {4, 0, 58, 58, -1},   {29, 0, 114, 114, -10}, {31, 0, 250, 250, -1},  {13, 0, 40, 40, -1},
        {28, 2, 40, 40, -10}, {17, 1, 44, 0, -1},
    };
    for (const Case &k : cases) {
        Course *c = LoadRequestedCourse(k.number, k.route);
        ASSERT_NE(c, nullptr) << k.number;
        std::string out = InitCourseLog(c);
        EXPECT_EQ(c->aiPolygonCount, k.polygons) << k.number << " route " << k.route << out;
        EXPECT_NE(c->aiCorners[0][k.polygons - 1][0] + c->aiCorners[0][k.polygons - 1][2], 0.0f) << k.number;
        if (k.lapNodes) {
            EXPECT_EQ(c->lapLists[0], 0) << k.number;
            EXPECT_EQ(c->lapLists[1], k.lapNodes - 1) << k.number << " route " << k.route;
            EXPECT_EQ(c->lapLists[2], k.end) << k.number;
        }
        int lastReset = -1;
        for (int e = 0; e + 2 < COURSE_RESET_ENTRIES && c->ResetInfo[k.route][e] != -1; e += 3)
            lastReset = c->ResetInfo[k.route][e + 1];
        EXPECT_EQ(lastReset, k.polygons - (k.lapNodes ? 1 : 5)) << k.number << " route " << k.route;
        RequestedCourseNumber = 0;
        DestroyCourse(c);
    }
}

}   // namespace
