// Course scripts: the test track's Init on the sample course and its AI data
// file, the bin's own drawing of its clump, the script table and the course
// AI dispatcher.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "kart_fixture.h"
#include "startdata.h"
#include "testutil.h"
#include "../kit/scene3d.h"

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/scripthelpers.h"
#include "base/racers.h"
#include "base/gamestate.h"
#include "shell/winmain.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const int SAMPLE_AI_NODES = 40;   // the sample track's AI polygons a route

// Eight racers on a sample course.
struct SampleScriptCourse : SampleCourseRoot {
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RacersClearState();
        RacerCount = 8;
    }
    void TearDown() override
    {
        SampleCourseRoot::TearDown();
        RacerCount = 0;
    }
    Course *Load(int number, int route) { return LoadCourseNumber(number, route); }
    // A 640 x 480 camera with its depth raster, drawing through the null
    // renderer with draw3d in its place.
    RwCamera *DrawingCamera(int (*draw3d)(const KitDraw3D *), RwV3d at)
    {
        noting = KitNullBackend;
        noting.draw3d = draw3d;
        KitBackendSelect(&noting);
        RwCamera *camera = RwCameraCreate();
        RwCameraSetRaster(camera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
        RwCameraSetZRaster(camera, RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER));
        SetLens(camera, 0.1f, 600.0f);
        PlaceCamera(camera, at);
        return camera;
    }
    static void DropCamera(RwCamera *camera)
    {
        KitBackendSelect(&KitNullBackend);
        RwRaster *raster = camera->frameBuffer, *depth = camera->zBuffer;
        RwFrameDestroy(camera->frame);
        RwCameraDestroy(camera);
        RwRasterDestroy(raster);
        RwRasterDestroy(depth);
    }
    KitBackend noting;
    static std::string Init(Course *course)
    {
        testing::internal::CaptureStderr();
        InitCourse(course);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(SampleScriptCourse, TheTestTrackPreparesTheRoutesAIData)
{
    Course *c = Load(1, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->courseId, 1);
    Ants[0].aiDriver.state = 7;
    Ants[0].aiDriver.lapList = 3;
    Vehicles[5].trackState.laps = 2;
    std::string out = Init(c);
    const std::vector<std::string> lines = {
        "Initialising course number 1\n",
        "\nInitialising TestTrack course\n",
        "setting up course length\n",
        "reseting car lap data \n",
        "creating lap path data\n",
        "Loading AI data file [kivo_art\\tracks\\shared\\loop_2.aid]\n",
        "Number of AI polygons is 40\n",
        "TestTrack course Initialised \n\n",
        "Setting up ai data for course 1\n",
        "Course initialisation complete\n",
    };
    EXPECT_EQ(FirstOutOfOrder(out, lines), -1) << out;
    EXPECT_EQ(out.find(" polygons is outside "), std::string::npos) << out;
    EXPECT_EQ(out.find(" is short: "), std::string::npos) << out;
    EXPECT_EQ(c->aiPolygonCount, SAMPLE_AI_NODES);
    EXPECT_NE(c->aiCorners[3][SAMPLE_AI_NODES - 1][0], 0.0f);
    EXPECT_EQ(Ants[0].aiDriver.lapList, 0);
    EXPECT_EQ(Ants[0].aiDriver.state, 0);
    EXPECT_EQ(Vehicles[5].trackState.laps, -1);   // cleared for a race

    // a missing AI data file keeps the count the AI world gives
    snprintf(c->aiDataFileNames[2], sizeof(c->aiDataFileNames[2]), "kivo_art\\nothing.aid");
    c->aiPolygonCount = 0;
    out = Init(c);
    EXPECT_NE(out.find("Failed loading AI data file [kivo_art\\nothing.aid]\n"), std::string::npos) << out;
    EXPECT_EQ(c->aiPolygonCount, c->aiWorlds[2]->matList.numMaterials - 2);
}

// An AI data file whose count runs past the tables, or that ends early, changes nothing.
TEST_F(SampleScriptCourse, ABadAIDataFileIsRefused)
{
    Course *c = Load(1, 0);
    ASSERT_NE(c, nullptr);
    struct Case {
        int32_t count;
        size_t floats;
    } cases[] = {{100000, 0}, {-1, 0}, {3, 3 * 6}, {2, 2 * 18 - 1}};
    for (const Case &k : cases) {
        std::vector<char> bytes(4 + 4 * k.floats, 1);
        memcpy(bytes.data(), &k.count, 4);
        ASSERT_TRUE(WriteTextFile(dir + "/bad.aid", std::string(bytes.begin(), bytes.end())));
        snprintf(c->aiDataFileNames[1], sizeof(c->aiDataFileNames[1]), "bad.aid");
        c->aiPolygonCount = 17;
        c->aiPoints[0][0] = 5.0f;
        testing::internal::CaptureStderr();
        LoadAIDataFile(c, 1);
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(out.find("AI data file [bad.aid]: ") != std::string::npos ||
                    out.find("AI data file [bad.aid] is short") != std::string::npos)
            << k.count << out;
        EXPECT_EQ(c->aiPolygonCount, 17) << k.count;
        EXPECT_EQ(c->aiPoints[0][0], 5.0f) << k.count;
    }
}

TEST(CourseAIData, FuzzSeedsAndRegressions)
{
    for (const char *folder : {"/fuzz/seeds/aidata", "/fuzz/regressions/aidata"}) {
        std::string dir = std::string(TARNWICK_SOURCE_DIR) + folder;
        for (const std::string &name : FilesIn(dir)) {
            std::string path = dir + "/" + name;
            snprintf(CurrentCourse->aiDataFileNames[0], sizeof(CurrentCourse->aiDataFileNames[0]), "%s", path.c_str());
            CurrentCourse->aiPolygonCount = -5;
            testing::internal::CaptureStderr();
            LoadAIDataFile(CurrentCourse, 0);
            testing::internal::GetCapturedStderr();
            EXPECT_LE(CurrentCourse->aiPolygonCount, (int)COURSE_AI_POLYGONS) << name;
            if (name == "loop.aid") {
                EXPECT_EQ(CurrentCourse->aiPolygonCount, SAMPLE_AI_NODES);
            } else if (name == "short.aid") {
                EXPECT_EQ(CurrentCourse->aiPolygonCount, -5);
            }
        }
    }
    CurrentCourse->aiDataFileNames[0][0] = 0;
    CurrentCourse->aiPolygonCount = 0;
}

// A renderer that notes the cull mode of every 3D draw.
std::vector<RwInt32> drawCullModes;
int NoteDraw(const KitDraw3D *draw)
{
    RwInt32 mode = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &mode);
    drawCullModes.push_back(mode);
    return KitNullBackend.draw3d(draw);
}

RpAtomic *CountAtomic(RpAtomic *atomic, void *data)
{
    ++*(int *)data;
    return atomic;
}

TEST_F(SampleScriptCourse, TheBinDrawsItsClumpOncePerViewCulled)
{
    Course *c = Load(18, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->courseId, 18);
    Init(c);
    EXPECT_EQ(c->clumpVisible[0], 0);
    EXPECT_EQ(c->clumpVisible[1], 1);
    int binAtomics = 0;
    RpClumpForAllAtomics(c->clumps[0], CountAtomic, &binAtomics);
    ASSERT_GT(binAtomics, 0);

    RwCamera *camera = DrawingCamera(NoteDraw, {0, 0, 0});
    // the states as the engine starts them, with culling off as every frame
    // of the race after the first leaves it
    KitRenderStatesReset();
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
    for (int view = 0; view < 2; view++) {
        CourseFirstPlacement = 1;   // the overview sees the whole course
        drawCullModes.clear();
        RenderCourse(c, camera, view);
        int culled = 0;
        for (RwInt32 mode : drawCullModes)
            culled += mode == rwCULLMODECULLBACK;
        EXPECT_EQ(culled, binAtomics) << view;
        RwInt32 after = -1;
        RwRenderStateGet(rwRENDERSTATECULLMODE, &after);
        EXPECT_EQ(after, rwCULLMODECULLNONE);
    }
    // without its clump the bin draws nothing
    RpClump *bin = c->clumps[0];
    c->clumps[0] = nullptr;
    drawCullModes.clear();
    CourseScriptOf(18)->render(c, camera);
    EXPECT_TRUE(drawCullModes.empty());
    c->clumps[0] = bin;
    c->clumpCount = 0;
    CourseScriptOf(18)->render(c, camera);
    EXPECT_TRUE(drawCullModes.empty());
    c->clumpCount = 2;
    DropCamera(camera);
}

// A renderer that notes, for every 3D draw, the world the camera is in and
// the lights the draw was given.
struct LitDraw {
    const RpWorld *world;
    RwInt32 lit, numLights;
    float light;   // the first light's red
    bool atomic;   // an atomic (it has a transform), not a world sector
};
std::vector<LitDraw> litDraws;
int NoteLights(const KitDraw3D *draw)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    litDraws.push_back({camera ? camera->world : nullptr, draw->lit, draw->numLights,
                        draw->numLights ? draw->lights[0].colour.red : -1.0f, draw->transform != nullptr});
    return KitNullBackend.draw3d(draw);
}

// Every pass of a view draws with the camera in its world: the sky, the world
// and the bin's own clump in the course's world, the racers (on foot or in
// karts) in the light world, where the default light -- dimmed by the racer's
// shade -- reaches the kart; and the camera is in no world between passes.
TEST_F(SampleScriptCourse, EveryPassDrawsInItsWorldAndTheKartTakesTheLightWorldsLight)
{
    Course *c = Load(18, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    ASSERT_NE(c->lightWorld, nullptr);
    ASSERT_NE(c->lights[0], nullptr);
    RwRGBA grey[6];
    for (RwRGBA &k : grey)
        k = Rgba(48, 32, 48);
    RpAtomic *chassis = MakeAtomic(MakeBox(0.5f, grey, nullptr, rpGEOMETRYLIGHT), {0, 0, 0});
    RacerCount = 1;
    SeatTestKart(0, chassis);
    RacerShade[0] = 0.5f;
    RwCamera *camera = DrawingCamera(NoteLights, {0, 0, -3});
    for (int type : {0, 55}) {   // a kart race, an on-foot race (the kart drawn one racer a bracket)
        GameType = type;
        litDraws.clear();
        RenderCourse(c, camera, 0);
        EXPECT_EQ(camera->world, nullptr) << type;
        int kartDraws = 0, courseDraws = 0;
        for (const LitDraw &d : litDraws) {
            EXPECT_NE(d.world, nullptr) << type;
            if (d.world == c->lightWorld && d.atomic && d.lit) {
                kartDraws++;
                EXPECT_EQ(d.numLights, 1) << type;
                EXPECT_FLOAT_EQ(d.light, 0.5f) << type;
            }
            courseDraws += d.world == c->world;
        }
        EXPECT_EQ(kartDraws, 1) << type;
        EXPECT_GT(courseDraws, 0) << type;
    }
    // the light's own colour is back after the kart
    EXPECT_FLOAT_EQ(RpLightGetColor(c->lights[0])->red, 1.0f);
    // the bin's hook draws in the course's world and leaves the camera out
    CourseFirstPlacement = 1;   // the overview sees the bin
    RenderCourse(c, camera, 0);
    litDraws.clear();
    CourseScriptOf(18)->render(c, camera);
    ASSERT_FALSE(litDraws.empty());
    for (const LitDraw &d : litDraws)
        EXPECT_EQ(d.world, c->world);
    EXPECT_EQ(camera->world, nullptr);
    // an extra world is drawn with the camera in it
    litDraws.clear();
    RenderExtraWorld(c->world, camera);
    ASSERT_FALSE(litDraws.empty());
    for (const LitDraw &d : litDraws)
        EXPECT_EQ(d.world, c->world);
    EXPECT_EQ(camera->world, nullptr);

    GameType = 0;
    UnseatTestKart(0);
    DestroyAtomic(chassis);
    DropCamera(camera);
}

TEST(CourseScripts, TheTableFollowsTheIdentifiers)
{
    for (int id : {1, 2, 9, 11, 16, 18, 29, 31, 33, 34})
        EXPECT_NE(CourseScriptOf(id), nullptr) << id;
    for (int id : {0, 10, 30, 32, 35, 1001, -1})
        EXPECT_EQ(CourseScriptOf(id), nullptr) << id;
    EXPECT_NE(CourseScripts[7].ai, nullptr);
    EXPECT_NE(CourseScripts[15].ai, nullptr);
    EXPECT_EQ(CourseScripts[8].ai, nullptr);
}

TEST(CourseScripts, RunCourseAILogsForCoursesWithoutAScript)
{
    struct Case {
        int id;
        bool logs;
    } cases[] = {{10, true}, {32, true}, {0, true}, {35, true}, {1001, true}, {-3, true},
                 {8, false}, {30, false}, {1, false}, {7, false}, {15, false}, {34, false}};
    Course course = {};
    AIDriverState ai = {};
    TrackState track = {};
    RwMatrix pose;
    RwMatrixSetIdentity(&pose);
    for (const Case &k : cases) {
        course.courseId = k.id;
        testing::internal::CaptureStderr();
        RunCourseAI(&course, &ai, &pose, &track);
        RunCourseAI(&course, &ai, &pose, &track);
        std::string out = testing::internal::GetCapturedStderr();
        char line[96];
        snprintf(line, sizeof(line), "NO COURSE SPECIFIC AI ROUTINES FOR COURSE NUMBER %d\n", k.id);
        EXPECT_EQ(out, k.logs ? std::string(line) + line : std::string()) << k.id;
    }
}

} // namespace
