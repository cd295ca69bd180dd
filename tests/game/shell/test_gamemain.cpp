// Game start-up and shutdown: the shared tables, the registry values, the title
// logo screen, the unlock rule, the view cameras, the screen quads, and runs of
// the real program (the start-up and shutdown lines, the language's logo, and
// under Xvfb the logo on the screen).
#include <gtest/gtest.h>

#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"
#include "plat.h"

#include "course/course.h"
#include "effects/spritestore.h"
#include "effects/sunflare.h"
#include "frontend/logoscreen.h"
#include "frontend/present.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "shell/mainloop.h"
#include "shell/winmain.h"
#include "base/misc.h"

#include "startdata.h"
#include "testutil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- a recording renderer

struct Call {
    RwInt32 primType;
    RwInt32 numVertices;
    RwIm2DVertex vertices[4];
    // A copy, not a pointer: the drawing code changes the live states again after the call, so
    // each record has to keep the states as they stood at the moment of drawing.
    KitRenderStates states;
};
// Filled from index 0 by RecIm2D. A test that looks at one particular draw sets callCount back to
// 0 first and then reads calls[0].
Call calls[16];
int callCount;
// clears and shows are running counts, while clearModes and showFlags keep just the value of the
// latest call.
int clears, clearModes, shows, showFlags;

int RecOpen(void) { return 1; }
void RecClose(void) {}
void RecClear(RwCamera *, const RwRGBA *, RwInt32 mode)
{
    clears++;
    clearModes = mode;
}
int RecBegin(RwCamera *) { return 1; }
void RecEnd(RwCamera *) {}
void RecShow(RwCamera *, RwUInt32 flags)
{
    shows++;
    showFlags = (int)flags;
}
// Takes one 2D draw into calls. A seventeenth draw, or one with more than four vertices, is turned
// down with 0 before anything is written, so neither fixed array can overrun. The index arguments
// are ignored.
int RecIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *, RwInt32)
{
    if (callCount >= 16 || numVertices > 4)
        return 0;
    Call &call = calls[callCount++];
    call.primType = primType;
    call.numVertices = numVertices;
    memcpy(call.vertices, vertices, sizeof(RwIm2DVertex) * numVertices);
    call.states = *KitRenderStatesCurrent();
    return 1;
}
void RecRelease(RwRaster *) {}
int RecRead(RwUInt8 *, RwInt32, RwInt32) { return 0; }
RwInt32 RecMax(void) { return 2048; }
// The initialisers go by position, so their order must match the fields of KitBackend. The 3D,
// immediate 3D, cache release and raster read entries are borrowed from the null backend, which
// leaves the 2D draws, clears and shows as what gets recorded.
const KitBackend recorder = {"recording", RecOpen, RecClose, RecClear, RecBegin, RecEnd, RecShow, RecIm2D, RecRelease, RecRead, RecMax, KitNullBackend.draw3d, KitNullBackend.im3d,
    KitNullBackend.cacheRelease, KitNullBackend.rasterRead};

// Gives each drawing test fresh game tables, a running engine and an empty recording. The recorder
// and its counters are plain globals, so tests built on this fixture must not run side by side in
// one process.
struct StartUpDrawing : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        RwEngineInit();
        KitBackendSelect(&recorder);
        // The counters outlive a test, so what the previous one left is wiped here. The contents
        // of calls may stay, as callCount says how much of it is valid.
        callCount = clears = clearModes = shows = showFlags = 0;
    }
    void TearDown() override
    {
        // The null backend comes back before the engine ends, so nothing the shutdown or a later
        // test draws lands in the recording.
        KitBackendSelect(&KitNullBackend);
        RwEngineTerm();
    }
};

// ---------------------------------------------------------------- tables and values

TEST(GameTables, SineCosineAndQuadIndices)
{
    // Both tables are filled with junk first. An entry that InitGameTables missed would then show
    // up, instead of passing on a value left by an earlier test.
    memset(SineTable, 0x7f, sizeof(SineTable));
    memset(QuadIndices, 0xff, sizeof(QuadIndices));
    EXPECT_EQ(InitGameTables(), 1);
    EXPECT_EQ(SineTable[0], 0.0f);
    EXPECT_EQ(CosineTable[0], 1.0f);
    // The table has 1024 steps to a turn, so index 256 is a quarter turn and 768 three quarters.
    // The second tolerance is wider because the excess in the angle constant grows with the index:
    // three quarters of about 4.7e-6 is 3.5e-6, which 1e-6 would reject.
    EXPECT_NEAR(SineTable[256], 1.0f, 1e-6);
    EXPECT_NEAR(CosineTable[768], 0.0f, 1e-5);
    // the angle constant 6.28319 runs a little past 2 pi: half way round the
    // sine is already below zero, by about 2.3e-6
    EXPECT_LT(SineTable[512], -1.5e-6f);
    EXPECT_GT(SineTable[512], -3.5e-6f);
    EXPECT_LT(SineTable[1023], 0.0f);
    // A step of 97 shares no factor with 1024, so the samples fall between the round fractions of
    // a turn that are checked above.
    for (int i = 0; i < SINE_TABLE_SIZE; i += 97) {
        float angle = (float)i * 6.28319f / 1024.0f;
        EXPECT_FLOAT_EQ(SineTable[i], sinf(angle)) << i;
        EXPECT_FLOAT_EQ(CosineTable[i], cosf(angle)) << i;
    }
    // The first two quads show the stride of four vertices and six indices; the last one shows
    // that the table is filled to its end.
    const int quads[3] = {0, 1, QUAD_INDEX_QUADS - 1};
    for (int q : quads) {
        // Two triangles share the diagonal from corner 0 to corner 3, with the corners numbered in
        // strip order. Quad 1, for instance, gives 4, 5, 7 and 4, 6, 7.
        const int want[6] = {4 * q, 4 * q + 1, 4 * q + 3, 4 * q, 4 * q + 2, 4 * q + 3};
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(QuadIndices[6 * q + k], want[k]) << q << " " << k;
    }
}

TEST(GameTables, ClearTheGameStateArea)
{
    UnlockFlags[3] = 1;
    Views[2].zoom = 7.0f;
    // Any non-null address will do here, as the test just compares the pointer with null
    // afterwards and does not follow it.
    Views[2].camera = (RwCamera *)&Views[1];
    CurrentLanguage = 4;
    QuitRequested = 1;
    InitGameTables();
    EXPECT_EQ(UnlockFlags[3], 0);
    EXPECT_EQ(Views[2].camera, nullptr);
    // The zoom is reset to 1 and not to 0, because it multiplies the view window: a zoom of 0
    // would shrink the view to nothing.
    EXPECT_EQ(Views[2].zoom, 1.0f);
    EXPECT_EQ(CurrentLanguage, 0);
    EXPECT_EQ(QuitRequested, 0);
}

TEST(GameRegistry, LanguageAndDetailValues)
{
    struct Case {
        const char *value;
        int language;
        const char *dictionary, *texture;
    };
    // The value has to match as a whole string: "1036" is language 1, but "1036 " with a trailing
    // space falls back to 0, as do a path, an empty string and a missing value. Languages 2 and 5
    // are told apart from 0 yet share its English logo.
    const Case cases[] = {
        {"9", 0, "/english.txd", "english"},    {"1036", 1, "/french.txd", "french"},
        {"7", 2, "/english.txd", "english"},    {"10", 3, "/spanish.txd", "spanish"},
        {"16", 4, "/italian.txd", "italian"},   {"9999", 5, "/english.txd", "english"},
        {"c:\\kivo", 0, "/english.txd", "english"}, {"", 0, "/english.txd", "english"},
        {"1036 ", 0, "/english.txd", "english"}, {nullptr, 0, "/english.txd", "english"},
    };
    for (const Case &c : cases) {
        int language = LanguageFromRegistry(c.value);
        EXPECT_EQ(language, c.language) << (c.value ? c.value : "(none)");
        const char *dictionary, *texture;
        LogoNamesOfLanguage(language, &dictionary, &texture);
        EXPECT_STREQ(dictionary, c.dictionary);
        EXPECT_STREQ(texture, c.texture);
    }
    const char *dictionary, *texture;
    // A language number outside the table also ends at the English logo, so the two output
    // pointers are set for it too.
    LogoNamesOfLanguage(42, &dictionary, &texture);
    EXPECT_STREQ(texture, "english");
    // Exactly "0" switches low detail on. "00" does not, though it has the same numeric value, and
    // a missing entry leaves full detail.
    EXPECT_EQ(LowDetailFromRegistry("0"), 1);
    EXPECT_EQ(LowDetailFromRegistry("1"), 0);
    EXPECT_EQ(LowDetailFromRegistry("00"), 0);
    EXPECT_EQ(LowDetailFromRegistry("c:\\kivo"), 0);
    EXPECT_EQ(LowDetailFromRegistry(nullptr), 0);
}

TEST(GameUnlocks, AMillionPointsUnlockAndFlagsStay)
{
    InitGameTables();
    // One point below the limit for every character at once: no flag may be set, so the limit is
    // for each character alone and the points are not added up.
    for (int c = 0; c < 6; c++)
        RankingPoints[c] = 999999;
    UpdateUnlocks();
    for (int f = 0; f < UNLOCK_FLAG_COUNT; f++)
        EXPECT_EQ(UnlockFlags[f], 0) << f;
    struct Case {
        int character;
        int flags[3];
    };
    // Each row is a character and the flags it unlocks, padded with -1. Character 4 sets three
    // flags (4, 0 and 1), while characters 0 and 1 set none.
    const Case cases[] = {{2, {3, -1, -1}}, {3, {5, -1, -1}}, {5, {2, -1, -1}}, {4, {4, 0, 1}}, {0, {-1, -1, -1}}, {1, {-1, -1, -1}}};
    for (const Case &c : cases) {
        // Flags stay set once earned, so without this reset the flags of one case would leak into
        // the next.
        InitGameTables();
        RankingPoints[c.character] = 1000000;
        UpdateUnlocks();
        int want[UNLOCK_FLAG_COUNT] = {};
        for (int f : c.flags)
            if (f >= 0)
                want[f] = 1;
        for (int f = 0; f < UNLOCK_FLAG_COUNT; f++)
            EXPECT_EQ(UnlockFlags[f], want[f]) << "character " << c.character << " flag " << f;
        // points falling again take nothing back
        RankingPoints[c.character] = 0;
        UpdateUnlocks();
        for (int f = 0; f < UNLOCK_FLAG_COUNT; f++)
            EXPECT_EQ(UnlockFlags[f], want[f]) << "character " << c.character << " flag " << f;
    }
}

// ---------------------------------------------------------------- the title logo

TEST(LogoScreen, RectangleAndAlpha)
{
    struct Size {
        int w, h, rect[4];
    };
    // The rectangle is x, y, width, height: a quarter of the width in, a tenth of the height down,
    // and half the screen each way. Fractions are cut off: 768 / 10 is 76.8 and gives 76.
    const Size sizes[] = {{640, 480, {160, 48, 320, 240}}, {1024, 768, {256, 76, 512, 384}}, {800, 600, {200, 60, 400, 300}}};
    for (const Size &s : sizes) {
        int rect[4];
        LogoRectangle(s.w, s.h, rect);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(rect[k], s.rect[k]) << s.w << " " << k;
    }
    struct Alpha {
        float seconds;
        int alpha;
    };
    // The alpha does not ramp down from 255. It holds until 1.5 s, then drops at once to a low
    // range that runs out at 2 s; an even ramp from 255 would still give 204 at 1.6 s. From 2 s on
    // the result is -1, which means no logo at all and is distinct from an alpha of 0.
    const Alpha alphas[] = {{0.0f, 255}, {1.0f, 255}, {1.5f, 255}, {1.6f, 50}, {1.9f, 12}, {1.999f, 0}, {2.0f, -1}, {7.0f, -1}};
    for (const Alpha &a : alphas)
        EXPECT_EQ(LogoAlpha(a.seconds), a.alpha) << a.seconds;
}

TEST_F(StartUpDrawing, LogoScreenDrawsTheLogoAndItsClockIsCapped)
{
    // Both checker colours are the same, so the logo is plain red.
    RwTexture *logo = KitSampleChecker("english", 8, {255, 0, 0, 255}, {255, 0, 0, 255});
    ASSERT_NE(logo, nullptr);
    MainCamera = CameraCreate(640, 480);
    ASSERT_NE(MainCamera, nullptr);
    LogoTexture = logo;
    ScreenWidth = 640;
    ScreenHeight = 480;
    FrameSeconds = 0.5f;   // a long frame advances the logo clock by 0.05 s only
    FrameTime = 60;
    DrawLogoScreen();
    EXPECT_FLOAT_EQ(LogoScreenSeconds, 0.05f);
    ASSERT_EQ(callCount, 1);
    EXPECT_EQ(clearModes, rwCAMERACLEARIMAGE);   // colour only
    EXPECT_EQ(shows, 1);
    const Call &c = calls[0];
    EXPECT_EQ(c.primType, rwPRIMTYPETRISTRIP);
    EXPECT_EQ(c.states.textureRaster, logo->raster);
    // Strip order: top left, top right, bottom left, bottom right. The far corner is 160 + 320 =
    // 480 and 48 + 240 = 288.
    const float want[4][2] = {{160, 48}, {480, 48}, {160, 288}, {480, 288}};
    for (int k = 0; k < 4; k++) {
        EXPECT_FLOAT_EQ(c.vertices[k].x, want[k][0]) << k;
        EXPECT_FLOAT_EQ(c.vertices[k].y, want[k][1]) << k;
        // The alpha sits in the top byte; opaque white leaves the colours of the texture as they
        // are.
        EXPECT_EQ(c.vertices[k].emissiveColor, 0xffffffffu) << k;
    }
    // fading after 1.5 s, then gone for good
    LogoScreenSeconds = 1.6f;
    callCount = 0;
    DrawLogoScreen();
    ASSERT_EQ(callCount, 1);
    // 50 is the alpha for 1.6 s itself, so the frame is drawn from the clock as it stood before
    // this frame's 0.05 s was added.
    EXPECT_EQ(calls[0].vertices[0].emissiveColor >> 24, 50u);
    LogoScreenSeconds = 2.0f;
    callCount = 0;
    DrawLogoScreen();
    EXPECT_EQ(callCount, 0);
    // shows is not reset between the three draws. The third frame, without a logo, is still shown.
    EXPECT_EQ(shows, 3);
    CameraDestroy(MainCamera);
    // The globals are cleared along with what they point at, so no later test finds a dangling
    // camera or texture.
    MainCamera = nullptr;
    LogoTexture = nullptr;
    RwTextureDestroy(logo);
}

// The first load's wait, as pumps of the message queue: 300 of them on the
// fixed clock; a close request ends it at the next frame.
TEST_F(StartUpDrawing, FirstLoadWaitRunsFiveSecondsOrUntilAClose)
{
    // The clock is chosen before PlatInit. The setting stays in the environment of the process,
    // which is why the real clock test below removes it.
    setenv("TARNWICK_CLOCK", "fixed", 1);
    ASSERT_TRUE(PlatInit());
    ASSERT_TRUE(CreateMainWindow());   // its procedure takes the close
    for (int close = 0; close < 2; close++) {
        SCOPED_TRACE(close);
        QuitRequested = 0;
        if (close)
            PlatPostClose();
        // PlatPumpBegin returns a running count and adds one itself, hence the extra - 1 below. If
        // it returns 10 here and the wait pumps 300 times, the next call returns 311, and 311 - 10
        // - 1 = 300.
        int before = PlatPumpBegin();
        // The wait is measured from this tick, so it is stamped anew for each pass; otherwise the
        // second pass would start with its time already used up.
        LogoLoadTick = TimerRead();
        // The result is 1 when the time ran out and 0 when a close ended the wait. One pump is
        // enough to deliver the close.
        EXPECT_EQ(WaitForFirstLoadScreen(), !close);
        EXPECT_EQ(PlatPumpBegin() - before - 1, close ? 1 : 300);
        EXPECT_EQ(QuitRequested, close);
    }
    QuitRequested = 0;
    PlatWindowDestroy();
    PlatShutdown();
}

// On the real clock it draws a frame each sixtieth of a second, not as fast as
// it can: a quarter of a second left is about 15 frames.
TEST_F(StartUpDrawing, FirstLoadWaitIsPacedOnTheRealClock)
{
    unsetenv("TARNWICK_CLOCK");
    ASSERT_TRUE(PlatInit());
    QuitRequested = 0;
    // The start is moved into the past so that a quarter of a second of the wait is left, which
    // keeps the test short.
    LogoLoadTick = TimerRead() - (FIRST_LOAD_WAIT_TICKS - CLOCK_TICKS_PER_SECOND / 4);
    int before = PlatPumpBegin();
    EXPECT_EQ(WaitForFirstLoadScreen(), 1);
    // Twice the expected 15 leaves room for timing jitter, while an unpaced loop would go far
    // beyond it. There is no lower bound, as a busy machine may draw fewer frames.
    EXPECT_LE(PlatPumpBegin() - before - 1, 30);
    PlatShutdown();
}

TEST_F(StartUpDrawing, ShowCameraRasterWaitsForVSyncOnlyInFullScreen)
{
    RwCamera *camera = CameraCreate(64, 48);
    ASSERT_NE(camera, nullptr);
    struct Case {
        int vsync, windowed, flags;
    };
    const Case cases[] = {{1, 0, rwRASTERFLIPWAITVSYNC}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
    for (const Case &c : cases) {
        VSyncEnabled = c.vsync;
        Windowed = (int16_t)c.windowed;
        // -1 is none of the expected values, so a show that did not reach the backend would fail
        // the check instead of passing on the flags of the previous case.
        showFlags = -1;
        EXPECT_EQ(ShowCameraRaster(camera), camera);
        EXPECT_EQ(showFlags, c.flags) << c.vsync << " " << c.windowed;
    }
    CameraDestroy(camera);
}

// ---------------------------------------------------------------- cameras

TEST_F(StartUpDrawing, CamerasAndSubViewsShareTheMainBuffers)
{
    // A new camera's frame starts at the world origin of the course, so a non-zero origin is
    // needed to see it. The last line of the test puts it back.
    CourseRecord.worldOrigin[0] = 5.0f;
    RwCamera *main = CameraCreate(640, 480);
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(RwFrameGetMatrix(RwCameraGetFrame(main))->pos.x, 5.0f);
    EXPECT_FLOAT_EQ(main->nearPlane, 0.22f);
    EXPECT_FLOAT_EQ(main->farPlane, 1500.0f);
    EXPECT_EQ(RwRasterGetWidth(RwCameraGetRaster(main)), 640);
    EXPECT_EQ(RwCameraGetZRaster(main)->type, rwRASTERTYPEZBUFFER);

    MainView.camera = main;
    // A null rectangle means the whole raster. The window height is 0.5 * 480 / 640 = 0.375.
    CameraResize(&MainView, nullptr, 0.5f, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(MainView.baseWindow.x, 0.5f);
    EXPECT_FLOAT_EQ(MainView.baseWindow.y, 0.375f);
    EXPECT_EQ(RwCameraGetRaster(main)->cpuPixels != nullptr, true);   // a whole raster keeps its pixels

    RwRect rect = {256, 224, 256, 224};
    ViewData view = {};
    RwCamera *sub = CameraCreateSubView(&rect, main, &view);
    ASSERT_NE(sub, nullptr);
    RwRaster *r = RwCameraGetRaster(sub);
    // The sub-view's rasters are children of the main camera's, so it draws into the same pixels
    // and the same depth buffer, placed by the offsets.
    EXPECT_EQ(r->parent, RwCameraGetRaster(main));
    EXPECT_EQ(RwCameraGetZRaster(sub)->parent, RwCameraGetZRaster(main));
    EXPECT_EQ(r->nOffsetX, 256);
    EXPECT_EQ(r->nOffsetY, 224);
    EXPECT_EQ(r->width, 256);
    EXPECT_FLOAT_EQ(view.baseWindow.x, 0.5f);
    // A new sub-view gets the 4:3 window whatever its rectangle: the proportions of 256 x 224
    // would give 0.5 * 224 / 256 = 0.4375.
    EXPECT_FLOAT_EQ(view.baseWindow.y, 0.375f);
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
    EXPECT_FLOAT_EQ(sub->viewWindow.y, 0.375f);

    // re-crop a sub-view: a wide rectangle keeps its proportions
    view.camera = sub;
    RwRect wide = {0, 0, 480, 240};
    CameraResize(&view, &wide, 0.5f, 4.0f / 3.0f);
    // r was fetched before the resize and is still read here: the crop changes the existing raster
    // in place and does not make a new one.
    EXPECT_EQ(r->nOffsetX, 0);
    EXPECT_EQ(r->width, 480);
    // 0.5 * 240 / 480 = 0.25, from the rectangle; the 4:3 that was passed in would have given
    // 0.375.
    EXPECT_FLOAT_EQ(view.baseWindow.y, 0.25f);
    // With a width of 0 there is no height to width ratio, so the call is dropped whole: the 0.9
    // it passes does not reach the base window either.
    RwRect empty = {0, 0, 0, 240};
    CameraResize(&view, &empty, 0.9f, 1.0f);   // nothing changes
    EXPECT_EQ(r->width, 480);
    EXPECT_FLOAT_EQ(view.baseWindow.x, 0.5f);

    view.zoom = 2.0f;
    view.aspect = 1.0f;
    CameraSetViewWindow(&view);
    // The base window of 0.5 by 0.25 times the zoom of 2, with an aspect of 1.
    EXPECT_FLOAT_EQ(sub->viewWindow.x, 1.0f);
    EXPECT_FLOAT_EQ(sub->viewWindow.y, 0.5f);

    EXPECT_EQ(CameraCreateSubView(&rect, nullptr, &view), nullptr);
    ViewData none = {};
    CameraResize(&none, nullptr, 0.5f, 1.0f);   // logged, nothing else
    // the sub-view goes first and leaves the main camera's buffers alone
    CameraDestroy(sub);
    EXPECT_NE(RwCameraGetRaster(main)->cpuPixels, nullptr);
    CameraDestroy(main);
    CameraDestroy(nullptr);
    EXPECT_EQ(CameraCreate(0, 480), nullptr);
    MainView.camera = nullptr;
    CourseRecord.worldOrigin[0] = 0.0f;
}

// ---------------------------------------------------------------- screen quads

TEST_F(StartUpDrawing, ScreenQuadsTakeTheirDepthRasterAndColour)
{
    RwTexture *texture = KitSampleChecker("quad", 4, {1, 2, 3, 255}, {4, 5, 6, 255});
    ASSERT_NE(texture, nullptr);
    RwRGBA colour = {10, 20, 30, 40};
    DrawRasterQuad(texture, 10, 20, 100, 50, colour);
    // Without a texture this one still draws, as a plain coloured quad. Its last corner is at x =
    // 1 + 3 = 4, the value found in ScreenQuadVertices at the end, so the quads drawn after it do
    // not go through that store.
    DrawRasterQuad(nullptr, 1, 2, 3, 4, colour);
    DrawTexturedQuad(texture, 5, 6, 7, 8, colour);
    DrawTexturedQuad(nullptr, 5, 6, 7, 8, colour);   // nothing
    DrawPlainQuad(0, 0, 16, 16, colour);
    // Five calls but four draws: DrawTexturedQuad skips a null texture. It is also the one that
    // draws at the far depth, the others at the near one.
    ASSERT_EQ(callCount, 4);
    const struct {
        RwRaster *raster;
        float z;
    } want[4] = {{texture->raster, RwIm2DGetNearScreenZ()}, {nullptr, RwIm2DGetNearScreenZ()},
                 {texture->raster, RwIm2DGetFarScreenZ()}, {nullptr, RwIm2DGetNearScreenZ()}};
    for (int i = 0; i < 4; i++) {
        const Call &c = calls[i];
        EXPECT_EQ(c.primType, rwPRIMTYPETRISTRIP) << i;
        EXPECT_EQ(c.numVertices, 4) << i;
        EXPECT_EQ(c.states.textureRaster, want[i].raster) << i;
        EXPECT_EQ(c.states.filter, rwFILTERLINEAR) << i;
        EXPECT_EQ(c.states.zTest, 0) << i;
        EXPECT_EQ(c.states.zWrite, 0) << i;
        EXPECT_EQ(c.states.cullMode, rwCULLMODECULLNONE) << i;
        for (int k = 0; k < 4; k++) {
            EXPECT_FLOAT_EQ(c.vertices[k].z, want[i].z) << i;
            EXPECT_FLOAT_EQ(c.vertices[k].rhw, 1.0f);
            // Packed as alpha, red, green, blue: 40 is 0x28, 10 is 0x0a, 20 is 0x14 and 30 is
            // 0x1e.
            EXPECT_EQ(c.vertices[k].emissiveColor, 0x280a141eu) << i;
        }
    }
    // Each row is x, y, u, v. The right edge is 10 + 100 = 110, the bottom edge 20 + 50 = 70, and
    // the texture spans the quad once.
    const float corners[4][4] = {{10, 20, 0, 0}, {110, 20, 1, 0}, {10, 70, 0, 1}, {110, 70, 1, 1}};
    for (int k = 0; k < 4; k++) {
        EXPECT_FLOAT_EQ(calls[0].vertices[k].x, corners[k][0]) << k;
        EXPECT_FLOAT_EQ(calls[0].vertices[k].y, corners[k][1]) << k;
        EXPECT_FLOAT_EQ(calls[0].vertices[k].u, corners[k][2]) << k;
        EXPECT_FLOAT_EQ(calls[0].vertices[k].v, corners[k][3]) << k;
    }
    // the raster quad leaves its corners in the shared store; depth test and write are back on
    EXPECT_FLOAT_EQ(ScreenQuadVertices[3].x, 4.0f);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->zWrite, 1);
    RwTextureDestroy(texture);
}

// ---------------------------------------------------------------- runs of the program

std::vector<std::string> RunEnv(const std::string &root, int frames)
{
    // The dummy audio driver lets SDL run without a sound device, and the registry file lies in
    // the test's own folder, so runs do not share settings. The video choice is left to the
    // caller: null for the log tests, the real display for the screenshots.
    return {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy", "TARNWICK_ANSWER=no,yes",
            "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + root + "/registry.reg"};
}

TEST(GameRunLog, StartUpAndShutdownLinesInOrder)
{
    std::string root = MakeScratchFolder("shutdown");
    std::vector<std::string> env = RunEnv(root, 5);
    env.push_back("TARNWICK_VIDEO=null");
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-C0", "-S" + root, "-T" + root + "/generated"}, env);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> startUp = {
        "Creating Loading world\n", "Creating BmpFont\n", "Loading perm txd\n", "PermDic loaded\n",
        "Setting up crowd globals\n", "setting up lens flare textures\n", "LOADING PERM DATA\n",
        "Dynoram allocated.\n", "Creating camera\n", "OS LANGUAGE IS 0\n", "Logo loaded\n",
    };
    EXPECT_EQ(FirstOutOfOrder(run.output, startUp), -1) << run.output;
    // These lines are matched as the program prints them, spelling and line breaks included, so a
    // change to a message in the program has to be made here too.
    const std::vector<std::string> shutdown = {
        "\n\nQUITTING KIVO RACING\n",
        "Destroying Reflection frame\n",
        "Destroying Startbug\n",
        "Destroying powerup bugs (8 each)\n",
        "Destroying powerup items (64 each)\n",
        "Destroying 121 leaves from the leaf border\n",
        "Destroying Vehicles\n",
        "Destroying Ants\n",
        "Destroying course\n",
        "Destroying Cameras\n",
        "Destroying Ant Models\n",
        "Destroying Ant Select\n",
        "Destroying Charset\n",
        "Destroying Kivo Logo\n",
        "Destroying permdic\n",
        "Destroying Track Picturedictionary\n",
        "Destroying loading camera\n",
        "Destroying loading light\n",
        "Destroying loading world\n",
        "Destroying loading screen\n",
        "Terminating the render kit\n",
        "\nGame has finshed. Goodbye.\n",
    };
    EXPECT_EQ(FirstOutOfOrder(run.output, shutdown), -1) << run.output;
    // a close during the title logo ends the game before its first load
    EXPECT_EQ(run.output.find("Game playing"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("INITPERMDATA ERROR"), std::string::npos) << run.output;
    // the missing dictionaries are logged; the game goes on without them
    EXPECT_NE(run.output.find("Unable to load texture dictionary: "), std::string::npos) << run.output;
}

TEST(GameRunLog, TheRegistryLanguageChoosesTheLogoAndTheGamePlays)
{
    std::string root = MakeScratchFolder("language");
    ASSERT_TRUE(WritePlayableRoot(root, root + "/generated"));
    std::string registry = root + "/registry.reg";
    // Set in the test's own process so that PlatRegWriteString writes to the very file that RunEnv
    // names for the program.
    setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
    ASSERT_TRUE(PlatRegWriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick", "language", "1036"));
    std::vector<std::string> env = RunEnv(root, 30);
    env.push_back("TARNWICK_VIDEO=null");
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-C0", "-S" + root, "-T" + root + "/generated"}, env);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("OS LANGUAGE IS 1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Loaded texture dictionary: " + root + "/generated/logo.txd\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Loaded texture dictionary: " + root + "/generated/french.txd\n"), std::string::npos)
        << run.output;
    // The chosen dictionary is loaded instead of the English one, not on top of it.
    EXPECT_EQ(run.output.find("english.txd"), std::string::npos) << run.output;
    // the permanent dictionary is quiet, and has what the first load looks up
    EXPECT_EQ(run.output.find("effectstextures.txd"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Game playing..."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Game has finshed. Goodbye."), std::string::npos) << run.output;
}

// The last frame of a short run under the display (640 x 480 RGBA), or an
// empty one with why set when this machine cannot show one.
std::vector<unsigned char> LogoShot(const std::string &root, ProgramRun *run, std::string *why)
{
    // Serves as the result in both cases: it stays empty on each early return and is filled at the
    // end when the picture has the expected size.
    std::vector<unsigned char> none;
    if (!HasDisplay()) {
        *why = "no display";
        return none;
    }
    std::string shot = root + "/shot.png";
    std::vector<std::string> env = RunEnv(root, 5);
    env.push_back("TARNWICK_SCREENSHOT=" + shot);
    *run = RunProgram(TARNWICK_BIN, {"-C0", "-S" + root, "-T" + root + "/generated"}, env);
    // why is set just for runs that ended with status 0. A run that failed leaves it empty, so the
    // caller reports a failure and does not skip the test.
    if (run->status == 0 && run->output.find("SCREEN 640 480") == std::string::npos) {
        *why = "the window did not open at 640 x 480\n" + run->output;
        return none;
    }
    std::string bytes = ReadWholeFile(shot);
    if (run->status == 0 && bytes.empty()) {
        *why = "no frame was shown (no OpenGL here?)\n" + run->output;
        return none;
    }
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    // The readers index with a fixed row length of 640, so a picture of any other size is left out
    // and shows up as an empty result.
    if (rgba && width == 640 && height == 480)
        none.assign(rgba, rgba + 640 * 480 * 4);
    // The pixels have been copied by now, and free accepts the null pointer of a failed read.
    free(rgba);
    return none;
}

// Runs under xvfb-run (CTest's LogoScreenUnderXvfb): the real program draws
// the title logo with OpenGL and writes the last shown frame, read here.
struct LogoScreenXvfb : ::testing::Test {
    std::string root;
    ProgramRun run;
    std::vector<unsigned char> rgba;
    void SetUp() override
    {
        root = MakeScratchFolder("logoshot");
        ASSERT_TRUE(WritePlayableRoot(root, root + "/generated"));
        std::string why;
        rgba = LogoShot(root, &run, &why);
        // This has to come before the two checks below: without a display the run did not take
        // place and the picture is empty, which would otherwise count as a failure.
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_FALSE(rgba.empty());
    }
};

TEST_F(LogoScreenXvfb, TheLogoIsWhereTheScreenPutsIt)
{
    auto pixel = [&](int x, int y) { return rgba.data() + 4 * (y * 640 + x); };
    // the English logo (red) fills x 160..480, y 48..288; black around it
    const int inside[][2] = {{162, 50}, {477, 50}, {162, 285}, {477, 285}, {320, 168}};
    for (const auto &p : inside) {
        const unsigned char *c = pixel(p[0], p[1]);
        EXPECT_GT(c[0], 200) << p[0] << "," << p[1];
        EXPECT_LT(c[1], 40) << p[0] << "," << p[1];
        EXPECT_LT(c[2], 40) << p[0] << "," << p[1];
    }
    const int outside[][2] = {{157, 168}, {483, 168}, {320, 45}, {320, 291}, {10, 10}, {630, 470}};
    for (const auto &p : outside) {
        const unsigned char *c = pixel(p[0], p[1]);
        EXPECT_LT(c[0] + c[1] + c[2], 30) << p[0] << "," << p[1];
    }
}

// The ink (light pixels) of rows top..bottom: its columns, or {640, -1} when none.
std::pair<int, int> InkColumns(const std::vector<unsigned char> &rgba, int top, int bottom)
{
    std::pair<int, int> columns = {640, -1};
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x < 640; x++) {
            const unsigned char *c = rgba.data() + 4 * (y * 640 + x);
            // The sum has to exceed 384. The pure red of the logo reaches 255 at most and so does
            // not count as ink, while white letters do.
            if (c[0] + c[1] + c[2] > 3 * 128) {
                columns.first = std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
    return columns;
}

// The six lines of texts 26..31 stand on y 320 + 22i, centred on x 320: the
// band just above each line's baseline has ink centred there, and nothing is
// drawn below the last line. The settings store's language picks the texts
// (French: a longer second line). Without the language file the rows stay black.
TEST_F(LogoScreenXvfb, TheSixTextLinesStandInTheirRows)
{
    for (int i = 0; i < 6; i++) {
        int baseline = 320 + 22 * i;
        // x-height letters fill rows just above the baseline; the line above has ended there
        std::pair<int, int> ink = InkColumns(rgba, baseline - 12, baseline - 3);
        ASSERT_LE(ink.first, ink.second) << "no ink on line " << i;
        EXPECT_NEAR((ink.first + ink.second) / 2.0, 320.0, 10.0) << "line " << i;
        EXPECT_GT(ink.second - ink.first, 40) << "line " << i;
    }
    // The search starts 15 rows under the last baseline, 430, which leaves room for letters that
    // reach below it.
    std::pair<int, int> below = InkColumns(rgba, 445, 479);
    EXPECT_GT(below.first, below.second) << "ink below the last line";

    // in French the second line is longer ("Une course \xE0 l'\xE9chelle des insectes")
    std::pair<int, int> english = InkColumns(rgba, 342 - 12, 342 - 3);
    std::string registry = root + "/registry.reg";
    setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
    ASSERT_TRUE(PlatRegWriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick", "language", "1036"));
    std::string why;
    rgba = LogoShot(root, &run, &why);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(rgba.empty());
    std::pair<int, int> french = InkColumns(rgba, 342 - 12, 342 - 3);
    EXPECT_GT(french.second - french.first, english.second - english.first + 40);
    // Without the registry file the next run is back to the default, English, whose text file is
    // removed next. With the French setting still there, that removal would not be what the run
    // tests.
    ASSERT_EQ(unlink(registry.c_str()), 0);

    ASSERT_EQ(unlink((root + "/font/english.dat").c_str()), 0);
    rgba = LogoShot(root, &run, &why);
    ASSERT_EQ(run.status, 0) << run.output;
    // The missing text file is logged and the program still ends with status 0.
    EXPECT_NE(run.output.find("ERROR\n"), std::string::npos) << run.output;
    ASSERT_FALSE(rgba.empty());
    // The rows start just under the logo, which ends at 288, and go down to the bottom of the
    // screen.
    std::pair<int, int> rows = InkColumns(rgba, 292, 479);
    EXPECT_GT(rows.first, rows.second) << "ink in the text rows without a language file";
}

} // namespace
