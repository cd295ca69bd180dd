// Racers drawn with the OpenGL renderer and read back: a projected shadow on
// a flat white world (dark under the object, the ground's colour two units
// away, a larger and fainter disc as the object rises), the place icons of
// the first three racers over a grey clear, and the silhouette camera's
// texture of a kart (black where the kart is, clear around it, not mirrored).
#include "ant_fixture.h"
#include "kart_fixture.h"
#include "glrender_fixture.h"
#include "scene3d.h"
#include "plat_image.h"
#include "startdata.h"
#include "testutil.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "racers/antmodels.h"
#include "racers/shadows.h"
#include "racers/vehiclerender.h"

#include <math.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct GLRenderRacers : GLRender {
    std::vector<RpWorld *> worlds;

    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RacersClearState();
        CourseClearState();
        RacerCount = 1;
        PlayerCount = 1;
        RaceCountdownTicks = 0;
        SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    }
    void TearDown() override
    {
        if (camera) {
            PortraitCameraDestroy();
            for (RpWorld *w : worlds)
                RpWorldDestroy(w);
            CurrentCourse->world = nullptr;
            // the fixture's camera took a frame from PlaceCamera
            RwFrame *frame = RwCameraGetFrame(camera);
            RwCameraSetFrame(camera, nullptr);
            if (frame)
                RwFrameDestroy(frame);
        }
        GLRender::TearDown();
    }
    // The camera 5 units over the origin looking straight down (+z at the top of the picture).
    void LookDown()
    {
        SetLens(camera, 0.5f, 100.0f);
        PlaceCamera(camera, {0, 0, 0});
        RwFrame *frame = RwCameraGetFrame(camera);
        RwV3d x = {1, 0, 0}, lift = {0, 5, 0};
        RwFrameRotate(frame, &x, 90.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(frame, &lift, rwCOMBINEPOSTCONCAT);
    }
    int Grey(int x, int y) const { return Pixel(x, y)[1]; }
};

// 64 x 64: black, opaque inside a disc of 28 texels about the middle, clear outside.
RwTexture *DiscTexture(void)
{
    RwRaster *raster = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    if (!raster)
        return nullptr;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            RwUInt8 *p = raster->cpuPixels + (y * 64 + x) * 4;
            float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 32.0f;
            p[0] = p[1] = p[2] = 0;
            p[3] = dx * dx + dy * dy < 28.0f * 28.0f ? 255 : 0;
        }
    return RwTextureCreate(raster);
}

TEST_F(GLRenderRacers, AShadowDarkensTheGroundUnderAnObjectAndGrowsFainterAsItRises)
{
    RwRGBA white = {255, 255, 255, 255};
    RpWorld *world = QuadWorld({{-20, 0, -20, 20, 0, 20, white}});
    ASSERT_NE(world, nullptr);
    worlds.push_back(world);
    CurrentCourse->world = world;
    LookDown();
    RpWorldAddCamera(world, camera);
    RwTexture *disc = DiscTexture();
    ASSERT_NE(disc, nullptr);
    RwFrame *object = RwFrameCreate();

    struct Row {
        float height;
        int centre;     // white x (1 - alpha / 255)
        int radius;     // pixels
    } rows[2] = {{0.5f, 255 - 223, 0}, {2.0f, 255 - 127, 0}};
    for (Row &row : rows) {
        RwV3d at = {0, row.height, 0};
        RwFrameTranslate(object, &at, rwCOMBINEREPLACE);
        ShadowRecord record = {};
        record.texture = disc;
        ClearAll(0, 0, 0);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
        RpWorldRender(world);
        ShadowGatherTriangles(&record, 0, row.height, 0);
        ShadowRender(&record, object, 0.0f, 0.5f, 0.5f, 0.5f, 0.04f);
        RwCameraEndUpdate(camera);
        Show();
        EXPECT_NEAR(record.groundDistance, row.height, 1e-3f);
        EXPECT_GT(record.count, 0);
        EXPECT_NEAR(Grey(320, 240), row.centre, 4) << "height " << row.height;
        // two units away (128 pixels a unit at this distance) the ground is untouched
        EXPECT_TRUE(PixelIs(Pixel(320 + 256, 240), 255, 255, 255)) << "height " << row.height;
        EXPECT_TRUE(PixelIs(Pixel(320, 240 - 256 + 20), 255, 255, 255)) << "height " << row.height;
        int r = 0;
        while (r < 300 && Grey(320 + r, 240) < 200)
            r++;
        row.radius = r;
        // round: as far up as to the right
        int up = 0;
        while (up < 230 && Grey(320, 240 - up) < 200)
            up++;
        EXPECT_NEAR(up, r, 3) << "height " << row.height;
    }
    // the disc's radius is 28 / 64 of the texture over the scale, 0.5 / (1 + 0.2 x height)
    EXPECT_NEAR(rows[0].radius, 0.4375f / (0.5f / 1.1f) * 128.0f, 4.0f);
    EXPECT_NEAR((float)rows[1].radius / rows[0].radius, 1.4f / 1.1f, 0.04f);

    RwFrameDestroy(object);
    RwTextureDestroy(disc);
    RpWorldRemoveCamera(world, camera);
}

TEST_F(GLRenderRacers, PlaceIconsSitOverTheFirstThreeInRedGreenAndBlue)
{
    // "1to4": the first three cells white, the fourth black
    RwRaster *raster = RwRasterCreate(128, 32, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(raster, nullptr);
    for (int i = 0; i < 128 * 32; i++) {
        RwUInt8 *p = raster->cpuPixels + i * 4;
        p[0] = p[1] = p[2] = (i % 128) < 96 ? 255 : 0;
        p[3] = 255;
    }
    RwTexture *icons = RwTextureCreate(raster);
    RwTextureSetName(icons, "1to4");
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(PermTexDictionary, icons);

    SetLens(camera);
    PlaceCamera(camera, {0, 0, 0});
    RacerCount = 4;
    AntModel models[4] = {};
    const float lapShare[4] = {30, 20, 10, 5};
    for (int i = 0; i < 4; i++) {
        Ants[i].model = &models[i];
        Ants[i].trackState.currentPolygon = 1;
        Ants[i].trackState.laps = 0;
        Ants[i].trackState.lapPercent = lapShare[i];
        models[i].rootFrame = RwFrameCreate();
        RwV3d p = {1.5f - i, -0.75f, 8.0f};
        RwFrameTranslate(models[i].rootFrame, &p, rwCOMBINEREPLACE);
    }
    ClearAll(128, 128, 128);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    for (int i = 0; i < 4; i++)
        DrawPositionIcon(&Ants[i], camera);
    RwCameraEndUpdate(camera);
    Show();

    // alpha 96 of pure red, green and blue over grey 128
    const int on = (255 * 96 + 128 * 159) / 255, off = 128 * 159 / 255;
    const int expected[3][3] = {{on, off, off}, {off, on, off}, {off, off, on}};
    for (int i = 0; i < 4; i++) {
        float x, y;
        ScreenOf(camera, {1.5f - i, 0.0f, 8.0f}, &x, &y);   // the icon stands on the point 0.75 over the model
        int cx = (int)x, bottom = (int)y;
        if (i == 3) {   // fourth place has no icon
            EXPECT_TRUE(PixelIs(Pixel(cx, bottom - 15), 128, 128, 128));
            continue;
        }
        const int *c = expected[i];
        EXPECT_TRUE(PixelIs(Pixel(cx, bottom - 15), c[0], c[1], c[2], 3)) << "place " << i;
        EXPECT_TRUE(PixelIs(Pixel(cx - 17, bottom - 27), c[0], c[1], c[2], 3)) << "place " << i;
        EXPECT_TRUE(PixelIs(Pixel(cx + 17, bottom - 3), c[0], c[1], c[2], 3)) << "place " << i;
        // 40 x 30, its bottom edge on the point
        EXPECT_TRUE(PixelIs(Pixel(cx, bottom + 3), 128, 128, 128)) << "place " << i;
        EXPECT_TRUE(PixelIs(Pixel(cx, bottom - 33), 128, 128, 128)) << "place " << i;
        EXPECT_TRUE(PixelIs(Pixel(cx - 23, bottom - 15), 128, 128, 128)) << "place " << i;
        EXPECT_TRUE(PixelIs(Pixel(cx + 23, bottom - 15), 128, 128, 128)) << "place " << i;
    }
    for (AntModel &m : models)
        RwFrameDestroy(m.rootFrame);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
}

TEST_F(GLRenderRacers, TheSilhouetteOfAKartIsBlackOnClearAndTheRightWayRound)
{
    ASSERT_TRUE(PortraitCameraCreate());
    ASSERT_TRUE(PortraitCameraCreate());   // made once
    // a cube for the chassis at the kart's centre, one wheel out at +x +z
    RwRGBA colours[6];
    for (RwRGBA &c : colours)
        c = Rgba(200, 180, 60);
    RpAtomic *chassis = MakeAtomic(MakeBox(0.3f, colours, nullptr), {0, 0, 0});
    RpAtomic *wheel = MakeAtomic(MakeBox(0.3f, colours, nullptr), {0.9f, 0, 0.6f});
    Vehicle *kart = SeatTestKart(0, chassis);
    kart->wheelParts[0].atomic = wheel;

    PortraitCameraPosition(0);
    PortraitCameraRenderVehicle(0, 0);
    EXPECT_EQ(kart->ghostFlag, 0);
    RwInt32 test = 0;
    RwRenderStateGet(rwRENDERSTATEZTESTENABLE, &test);
    EXPECT_EQ(test, 1);

    RwRaster *target = RwTextureGetRaster(PortraitTexture);
    ASSERT_EQ(target->width, 256);
    RwUInt8 *pixels = RwRasterLock(target, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pixels, nullptr);
    auto texel = [&](int x, int y) { return pixels + (y * 256 + x) * 4; };
    auto opaqueBlack = [&](int x, int y) {
        const RwUInt8 *p = texel(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
    };
    auto clear = [&](int x, int y) { return texel(x, y)[3] == 0; };
    for (int dy = -4; dy <= 4; dy += 4)
        for (int dx = -4; dx <= 4; dx += 4)
            EXPECT_TRUE(opaqueBlack(128 + dx, 128 + dy));
    for (int corner : {2, 253}) {
        EXPECT_TRUE(clear(corner, 2));
        EXPECT_TRUE(clear(corner, 253));
    }
    // seen from above with +z at the top, +x lies to the left (the shadow's
    // mapping turned half round takes it so): the wheel at the upper left
    // only, neither mirrored nor flipped
    EXPECT_TRUE(opaqueBlack(74, 77));
    EXPECT_TRUE(clear(182, 77));
    EXPECT_TRUE(clear(74, 179));
    EXPECT_TRUE(clear(182, 179));
    RwRasterUnlock(target);

    UnseatTestKart(0);
    DestroyAtomic(chassis);
    DestroyAtomic(wheel);
}

// A pale kart seen from above on a grey floor, drawn by the course's own
// drawing of a view: its top takes the course's directional light, so it is
// dark under a black light and bright under a white one (the floor, prelit,
// stays the same).
TEST_F(GLRenderRacers, AKartBrightensWithTheCoursesLight)
{
    RpWorld *floor = QuadWorld({{-20, 0, -20, 20, 0, 20, {128, 128, 128, 255}}});
    ASSERT_NE(floor, nullptr);
    worlds.push_back(floor);
    RwBBox box = {{20, 5, 20}, {-20, -1, -20}};
    RpWorld *lightWorld = RpWorldCreate(&box);
    ASSERT_NE(lightWorld, nullptr);
    worlds.push_back(lightWorld);
    CurrentCourse->world = floor;
    CurrentCourse->lightWorld = lightWorld;
    const LightRecord sun = {rpLIGHTDIRECTIONAL, {1, 1, 1, 1}, {0, 0, 0}, {0, -1, 0}, 0, 0, 1};
    ASSERT_TRUE(CreateLight(0, &sun, lightWorld));
    RwRGBA pale[6];
    for (RwRGBA &c : pale)
        c = Rgba(200, 200, 200);
    RpAtomic *chassis = MakeAtomic(MakeBox(0.5f, pale, nullptr, rpGEOMETRYLIGHT), {0, 0.5f, 0});
    SeatTestKart(0, chassis);
    RacerShade[0] = 1.0f;
    LookDown();
    Views[0].camera = camera;
    Views[0].zoom = 1.0f;

    int top[2], ground[2];
    for (int lit = 0; lit < 2; lit++) {
        RwRGBAReal colour = {(float)lit, (float)lit, (float)lit, 1.0f};
        RpLightSetColor(CurrentCourse->lights[0], &colour);
        ClearAll(0, 0, 255);
        RenderCourse(CurrentCourse, camera, 0);
        Show();
        top[lit] = Grey(320, 240);
        ground[lit] = Grey(40, 40);
    }
    EXPECT_LT(top[0], 40);
    EXPECT_GT(top[1], top[0] + 100);
    EXPECT_NEAR(ground[1], ground[0], 2);
    EXPECT_EQ(camera->world, nullptr);

    Views[0].camera = nullptr;
    RpWorldForAllLights(lightWorld, DestroyLightCallback, nullptr);
    CurrentCourse->lightWorld = nullptr;
    UnseatTestKart(0);
    DestroyAtomic(chassis);
}

TEST_F(GLRenderRacers, AnAntOnFootIsDrawnOverItsShadow)
{
    // the sample characters' lump, their skins a plain orange
    std::string root = MakeScratchFolder("antdraw");
    ASSERT_TRUE(WriteSampleData(root));
    char folder[1024];
    ASSERT_NE(getcwd(folder, sizeof(folder)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    for (const char *name : {"black", "pellskin", "rillaskin", "dovraskin", "gosselskin", "velkorskin", "hanrikskin"})
        RwTexDictionaryAddTexture(PermTexDictionary, Solid(name, {230, 120, 40, 255}));
    ASSERT_EQ(LoadAntLumpFile("kivo.lmp") & 0xffff, 42);
    AntModel *model = &AntModels[0];
    AntModelSetUp(model, 0);
    ASSERT_TRUE(AntModelComplete(model));
    // the skeleton in its first channel's pose, as the animation mixer leaves it
    RpHAnimHierarchySetCurrentAnimTime(model->fullChannels[0], 0.0f);
    RpHAnimHierarchyCopy(model->outputHierarchy, model->fullChannels[0]);
    RpHAnimHierarchyUpdateMatrices(model->outputHierarchy);

    RpWorld *world = QuadWorld({{-20, 0, -20, 20, 0, 20, {128, 128, 128, 255}}});
    ASSERT_NE(world, nullptr);
    worlds.push_back(world);
    CurrentCourse->world = world;
    SetLens(camera, 0.2f, 100.0f);
    PlaceCamera(camera, {0, 0.6f, -2.5f});
    RpWorldAddCamera(world, camera);
    Views[0].camera = camera;
    Views[0].zoom = 1.0f;
    Ant *ant = &Ants[0];
    ant->model = model;
    ant->viewVisibility[0] = 1;
    ant->viewDistance[0] = 2.5f;
    RwTexture *disc = DiscTexture();
    ant->shadow.texture = disc;

    RwUInt8 *without = new RwUInt8[GL_TEST_WIDTH * GL_TEST_HEIGHT * 4];
    for (int pass = 0; pass < 2; pass++) {
        ClearAll(0, 0, 255);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
        RpWorldRender(world);
        if (pass == 1)
            VehicleRender(&Vehicles[0], 0, 0);
        RwCameraEndUpdate(camera);
        Show();
        if (pass == 0)
            memcpy(without, frame, sizeof(frame));
    }
    EXPECT_EQ(model->ready, 1);
    EXPECT_EQ(model->animate, 1);   // near: full detail, animated
    EXPECT_GT(ant->shadow.count, 0);
    // the ant stands up to 0.9 over the floor 2.5 ahead: rows 150 to 394, about 50 pixels each side
    int antPixels = 0;
    for (int y = 140; y < 400; y++)
        for (int x = 250; x < 390; x++) {
            const RwUInt8 *a = frame + (y * GL_TEST_WIDTH + x) * 4, *b = without + (y * GL_TEST_WIDTH + x) * 4;
            antPixels += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 30;
        }
    EXPECT_GT(antPixels, 500);
    // its shadow darkens the floor beside its feet (x 0.5 lies 128 pixels left of the middle), not far off
    const RwUInt8 *floor = without + (394 * GL_TEST_WIDTH + 192) * 4;
    EXPECT_TRUE(PixelIs(floor, 128, 128, 128, 3));
    EXPECT_LT(Pixel(192, 394)[1], 80);
    EXPECT_TRUE(PixelIs(Pixel(20, 394), 128, 128, 128, 3));
    delete[] without;

    Views[0].camera = nullptr;
    RpWorldRemoveCamera(world, camera);
    ant->model = nullptr;
    AntModelDestroy(model);
    AntLumpRelease();
    RwTextureDestroy(disc);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
    EXPECT_EQ(chdir(folder), 0);
    RemoveFolder(root);
}

// ---------------------------------------------------------------- the game's own screenshot

// Every image under folder whose name (before its extension) pick accepts
// becomes 32 x 32 of one colour, in its own file format.
void Repaint(const std::string &folder, bool (*pick)(const std::string &stem), RwRGBA colour)
{
    for (const std::string &name : FilesIn(folder)) {
        std::string path = folder + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            Repaint(path, pick, colour);
            continue;
        }
        size_t dot = name.rfind('.');
        std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
        if ((extension != "bmp" && extension != "png") || !pick(name.substr(0, dot)))
            continue;
        RwImage *image = RwImageCreate(32, 32, 32);
        ASSERT_TRUE(image && RwImageAllocatePixels(image));
        for (int i = 0; i < 32 * 32; i++)
            memcpy(image->cpPixels + (i / 32) * image->stride + (i % 32) * 4, &colour, 4);
        EXPECT_NE(extension == "bmp" ? RtBMPImageWrite(image, path.c_str()) : RtPNGImageWrite(image, path.c_str()), nullptr)
            << path;
        RwImageDestroy(image);
    }
}

bool IsShadow(const std::string &stem) { return stem.rfind("shadow", 0) == 0 || stem.rfind("c_shad", 0) == 0; }
bool IsAntSkin(const std::string &stem) { return stem.size() > 4 && stem.compare(stem.size() - 4, 4, "skin") == 0; }
bool IsKartPaint(const std::string &stem) { return !IsShadow(stem); }

struct Screenshot {
    std::vector<RwUInt8> rgba;
    int width = 0, height = 0;
    const RwUInt8 *At(int x, int y) const { return &rgba[4 * (y * width + x)]; }
};

// The demo race after its first load: its dictionaries built from the images
// into target, then 450 frames on the fixed clock and the last one read back
// (the race has just begun: the computer drivers have not yet taken racer 0
// round to where the trackside camera sees only its back). With more
// settings and frames, the same for another run.
Screenshot DemoRaceShot(const std::string &root, const std::string &target, int frames = 450,
                        const std::vector<std::string> &more = {})
{
    Screenshot shot;
    ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C1"},
                                  {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + target + "/b.reg"});
    EXPECT_EQ(build.status, 0) << build.output;
    std::string file = target + "/shot.png";
    std::vector<std::string> settings = {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                                         "TARNWICK_FRAMES=" + std::to_string(frames),
                                         "TARNWICK_REGISTRY=" + target + "/r.reg", "TARNWICK_SCREENSHOT=" + file};
    settings.insert(settings.end(), more.begin(), more.end());
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"}, settings);
    EXPECT_EQ(run.status, 0) << run.output;
    std::string bytes = ReadWholeFile(file);
    if (bytes.empty())
        return shot;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &shot.width, &shot.height);
    if (rgba)
        shot.rgba.assign(rgba, rgba + 4 * shot.width * shot.height);
    free(rgba);
    return shot;
}

// The attract demo's trackside camera looks at racer 0, so the racer stands
// in the middle of the picture. Three runs of the same frames, which the
// textures do not change: the sample data; its karts' shadows clear and the
// ants' skins black; its karts painted white. Where the first differs from
// the second the shadows darken the ground (and the ants show lighter than
// black); where it differs from the third the karts are.
TEST(RaceScreenXvfb, TheDemoRaceShowsKartsTheirShadowsAndTheirAnts)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    std::string root = MakeScratchFolder("raceshot");
    ASSERT_TRUE(WriteSampleData(root));
    Screenshot plain = DemoRaceShot(root, root + "/plain");
    if (plain.rgba.empty())
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)";
    Repaint(root + "/kivo_art/vehicles", IsShadow, {0, 0, 0, 255});
    Repaint(root + "/kivo_art/effects", IsAntSkin, {0, 0, 0, 255});
    Screenshot unshadowed = DemoRaceShot(root, root + "/unshadowed");
    ASSERT_TRUE(WriteSampleData(root));   // the images back
    Repaint(root + "/kivo_art/vehicles", IsKartPaint, {255, 255, 255, 255});
    Screenshot white = DemoRaceShot(root, root + "/white");
    ASSERT_EQ(unshadowed.width, plain.width);
    ASSERT_EQ(white.width, plain.width);

    // a window about the middle: a quarter of the picture each way
    int shadow = 0, ant = 0, kart = 0;
    long kartX = 0, kartY = 0;
    int w = plain.width, h = plain.height;
    for (int y = h / 4; y < 3 * h / 4; y++)
        for (int x = w / 4; x < 3 * w / 4; x++) {
            const RwUInt8 *a = plain.At(x, y), *b = unshadowed.At(x, y), *c = white.At(x, y);
            int darker = 1, lighter = 1, differs = 0;
            for (int k = 0; k < 3; k++) {
                darker &= a[k] + 8 < b[k];
                lighter &= a[k] > b[k] + 8;
                differs += abs(a[k] - c[k]);
            }
            shadow += darker;
            ant += lighter;
            if (differs > 60) {
                kart++;
                kartX += x;
                kartY += y;
            }
        }
    EXPECT_GT(kart, 100) << "no kart in the middle of the picture";
    if (kart) {
        EXPECT_NEAR(kartX / kart, w / 2, w / 8);
        EXPECT_NEAR(kartY / kart, h / 2, h / 8);
    }
    EXPECT_GT(shadow, 40) << "no shadow darkens the ground";
    EXPECT_GT(ant, 5) << "no ant shows";
    RemoveFolder(root);
}

// A time trial on the course of a new game's first race (6) in that race's
// midget (type 4), whose chase camera stands nearest and lowest behind the
// kart, before the start: with the ants' skins magenta and the karts grey,
// the driver's head shows below the middle of the picture and the road's
// grey goes on over it up to its far end, so the driver hides none of the
// road straight ahead.
TEST(RaceScreenXvfb, TheKartDriverLeavesTheRoadAheadInSight)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    std::string root = MakeScratchFolder("drivershot");
    ASSERT_TRUE(WriteSampleData(root));
    Repaint(root + "/kivo_art/effects", IsAntSkin, {255, 0, 255, 255});
    Repaint(root + "/kivo_art/vehicles", IsKartPaint, {128, 128, 128, 255});
    Screenshot shot = DemoRaceShot(root, root + "/drive", 600, {"TARNWICK_CHALLENGE=6,0,10,1,4"});
    if (shot.rgba.empty()) {
        RemoveFolder(root);
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)";
    }
    // the driver's topmost pixel in the middle fifth of the picture
    int w = shot.width, h = shot.height, top = h, topX = w / 2;
    for (int y = 0; y < h && top == h; y++)
        for (int x = 2 * w / 5; x < 3 * w / 5; x++) {
            const RwUInt8 *p = shot.At(x, y);
            if (p[1] + 60 < p[0] && p[1] + 60 < p[2] && abs(p[0] - p[2]) < 40) {
                top = y;
                topX = x;
                break;
            }
        }
    ASSERT_LT(top, h) << "no driver in the middle of the picture";
    EXPECT_GT(top, h / 2) << "the driver stands above the middle of the picture";
    // the twelve rows over the head in its column: the road's greys
    int road = 0;
    for (int y = top - 14; y < top - 2; y++) {
        const RwUInt8 *p = shot.At(topX, y < 0 ? 0 : y);
        int high = p[0] > p[1] ? (p[0] > p[2] ? p[0] : p[2]) : (p[1] > p[2] ? p[1] : p[2]);
        int low = p[0] < p[1] ? (p[0] < p[2] ? p[0] : p[2]) : (p[1] < p[2] ? p[1] : p[2]);
        road += high - low < 25 && high > 40;
    }
    EXPECT_EQ(road, 12) << "the driver's head (top at y " << top << ") hides the road's far end";
    RemoveFolder(root);
}

}  // namespace
