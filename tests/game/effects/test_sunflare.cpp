// The sun flare's fades, its line of sight through a world, the glare and the
// screen pulse: through the recording renderer on the effects stage, and the
// glare's wash read back from the OpenGL renderer.
#include "effects_fixture.h"
#include "glrender_fixture.h"

#include "effects/sunflare.h"

#include <vector>

namespace {

RpWorld *occluder;
RpWorld *Occluder(void) { return occluder; }

int pulseMode, pulseLevel;
int Pulse(int *level)
{
    *level = pulseLevel;
    return pulseMode;
}

// One square of two triangles across the line of sight at z, in either winding.
RpWorld *SquareWorld(float z, int reversed)
{
    RpWorld *world = KitWorldCreate(0, 1, 4, 2, rpGEOMETRYPOSITIONS);
    RpMaterial *m = RpMaterialCreate();
    KitMaterialListAppend(&world->matList, m);
    RpMaterialDestroy(m);
    RpWorldSector *s = KitWorldTakeSector(world, 4, 2);
    s->vertices[0] = {-10, -10, z};
    s->vertices[1] = {10, -10, z};
    s->vertices[2] = {-10, 10, z};
    s->vertices[3] = {10, 10, z};
    if (reversed) {
        s->triangles[0] = {{0, 2, 1}, 0};
        s->triangles[1] = {{1, 2, 3}, 0};
    } else {
        s->triangles[0] = {{0, 1, 2}, 0};
        s->triangles[1] = {{1, 3, 2}, 0};
    }
    world->rootSector = (RpSector *)s;
    KitWorldFinish(world);
    return world;
}

const float aheadOffset[3] = {0, 0, 200};
const uint8_t sunColour[4] = {255, 64, 255, 255};

// Sets view 0's flare up for a sun at an offset, shown.
void ShowSun(const float offset[3])
{
    memset(SunFlares, 0, sizeof(SunFlares));
    Views[0].sunShown = 1;
    InitSunFlare(0, Views[0].camera, offset, 12.0f, sunColour);
}

// Frames of view 0, each the flare's update then the glare: the ghosts' and the glare's alphas.
void Frames(size_t count, std::vector<int> *ghosts, std::vector<int> *glares)
{
    ghosts->clear();
    glares->clear();
    for (size_t i = 0; i < count; i++) {
        UpdateSunFlare(0, 0);
        ghosts->push_back(SunFlares[0][0].elements[5].instance.alpha);
        glares->push_back(SunGlareAlpha(&SunFlares[0][0]));
    }
}

} // namespace

struct SunFlareTest : EffectsTest {
    EffectsSceneHooks savedScene = {};

    void SetUp() override
    {
        EffectsTest::SetUp();
        savedScene = EffectsScene;
        ScreenWidth = 640;
        ScreenHeight = 480;
        EffectsScene.occluderWorld = Occluder;
        EffectsScene.screenPulse = Pulse;
        occluder = nullptr;
        LowDetail = 0;
    }

    void TearDown() override
    {
        EffectsScene = savedScene;
        if (occluder)
            RpWorldDestroy(occluder);
        occluder = nullptr;
        Views[0].sunShown = 0;
        pulseMode = 0;
        EffectsTest::TearDown();
    }
};

TEST_F(SunFlareTest, SetUpGivesTheElementsTheirLooks)
{
    ShowSun(aheadOffset);
    const SunFlare *f = &SunFlares[0][0];
    EXPECT_EQ(f->elements[0].lineOffset, -20.0f);
    EXPECT_EQ(f->elements[19].instance.alpha, 48);
    EXPECT_EQ(f->elements[19].instance.depthTested, 0);
    EXPECT_EQ(f->elements[20].instance.alpha, 64);
    EXPECT_EQ(f->elements[20].instance.size, 144.0f);
    EXPECT_EQ(f->elements[21].instance.alpha, 96);
    EXPECT_EQ(f->elements[21].instance.depthTested, 1);
    EXPECT_EQ(f->elements[22].instance.blue, 200);
    EXPECT_EQ(f->elements[22].instance.size, 12.0f);
    EXPECT_EQ(LiveCount(), 0);
}

// A course that starts effects and then sets its time of day keeps them: the
// set-up takes the effects texture again for the batch and nothing more.
TEST_F(SunFlareTest, SetUpKeepsRunningEffectsAndTakesTheEffectsTexture)
{
    EffectsTriggerEffect(14, At(0, 0, 5), 1.0f, nullptr);   // a torch flame: it never ends
    EffectsTriggerEffect(5, At(1, 0, 5), 1.0f, nullptr);
    RwTexture *saved = EffectsTexture;
    RwRaster *raster = RwRasterCreate(64, 64, 0, rwRASTERTYPETEXTURE);
    EffectsTexture = RwTextureCreate(raster);
    SpriteBatchRaster = nullptr;
    ShowSun(aheadOffset);
    EXPECT_EQ(SpriteBatchRaster, raster);
    EXPECT_EQ(LiveCount(), 2);
    EXPECT_EQ(EffectPool[511].effectId, 14);
    // the two keep their slots: the next start takes a third, and the flame burns on
    EXPECT_EQ(PopFreeEffect(), 509);
    EffectsSetUp();
    EXPECT_TRUE(EffectPool[511].active);
    RwTextureDestroy(EffectsTexture);
    EffectsTexture = saved;
}

// Straight at the sun: a clear sky fades the flare in; a square between sun
// and camera, whichever way it faces, fades it out.
TEST_F(SunFlareTest, TheFlareFadesInThenOutBehindASquareOfEitherWinding)
{
    const std::vector<int> ghostIn = {0, 2, 6, 10, 14, 18, 22, 24}, glareIn = {43, 48, 52, 57, 62, 67, 72, 72};
    const std::vector<int> ghostOut = {24, 22, 18, 14, 10, 6, 2, 0}, glareOut = {28, 24, 19, 14, 9, 4, 0, 0};
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        ShowSun(aheadOffset);
        std::vector<int> ghosts, glares;
        Frames(ghostIn.size(), &ghosts, &glares);
        EXPECT_EQ(ghosts, ghostIn);
        EXPECT_EQ(glares, glareIn);
        EXPECT_EQ(SunFlares[0][0].elements[20].instance.alpha, 48);   // the big halo twice the ghosts

        occluder = SquareWorld(50.0f, reversed);
        Frames(ghostOut.size(), &ghosts, &glares);
        EXPECT_EQ(ghosts, ghostOut);
        EXPECT_EQ(glares, glareOut);
        RpWorldDestroy(occluder);
        occluder = nullptr;
    }
}

// The sun swinging behind the camera ends the fade in six frames, as a wall
// does: the glare counts it down with the update though it draws nothing.
TEST_F(SunFlareTest, ASunBehindTheCameraFadesOutInSixFramesWithNoGlare)
{
    ShowSun(aheadOffset);
    SunFlare *f = &SunFlares[0][0];
    for (int frame = 0; frame < 14; frame++) {
        UpdateSunFlare(0, 0);
        RenderSunGlare(0);
    }
    ASSERT_EQ(f->visible, 1);
    ASSERT_EQ(f->fadeCount, 0);
    f->sunOffset.z = -200.0f;
    Recorded.calls = 0;
    std::vector<int> counts;
    for (int frame = 0; frame < 8; frame++) {
        UpdateSunFlare(0, 0);
        RenderSunGlare(0);
        counts.push_back(f->fadeCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{11, 9, 7, 5, 3, 1, 0, 0}));
    EXPECT_EQ(Recorded.calls, 0);
}

TEST_F(SunFlareTest, WhatIsDrawnFollowsWhereTheSunIs)
{
    struct Case {
        float offset[3];
        int shown;
        int quads;   // after the fade-in
    } cases[] = {
        {{0, 0, 200}, 1, 23},    // ahead: disc, halos, 20 ghosts (the nearest ghost is culled)
        {{0, 0, -200}, 1, 0},    // behind: nothing
        {{0, 0, 0}, 1, 0},       // no offset: no direction, nothing
        {{0, 0, 200}, 0, 0},     // switched off
    };
    for (const Case &c : cases) {
        ShowSun(c.offset);
        Views[0].sunShown = (uint8_t)c.shown;
        for (int frame = 0; frame < 10; frame++)
            UpdateSunFlare(0, 0);
        ResetSpriteBatch();
        for (int f = 0; f < SUN_FLARES_PER_VIEW; f++)
            RenderSunFlare(0, f);
        SCOPED_TRACE(c.offset[2] + c.shown);
        EXPECT_LE(SpriteBatchCount, c.quads);
        EXPECT_GE(SpriteBatchCount, c.quads > 0 ? c.quads - 1 : 0);
        Recorded.calls = 0;
        RenderSunGlare(0);
        EXPECT_EQ(Recorded.calls, c.quads > 0 ? 1 : 0);
    }
    // low detail: neither flare nor glare
    ShowSun(aheadOffset);
    LowDetail = 1;
    UpdateSunFlare(0, 0);
    ResetSpriteBatch();
    RenderSunFlare(0, 0);
    EXPECT_EQ(SpriteBatchCount, 0);
    LowDetail = 0;
}

TEST_F(SunFlareTest, TheGlareWashesTheScreenAndLeavesCullAndFog)
{
    ShowSun(aheadOffset);
    for (int frame = 0; frame < 14; frame++)   // the fade over: the full glare
        UpdateSunFlare(0, 0);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)1);
    RenderSunGlare(0);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertexCount, 4);
    const RwUInt16 corners[6] = {0, 1, 3, 0, 2, 3};
    EXPECT_EQ(memcmp(Recorded.indices, corners, sizeof(corners)), 0);
    EXPECT_EQ(Recorded.vertices[0].emissiveColor, 0x48FF40FFu);
    EXPECT_EQ(Recorded.vertices[3].x, 640.0f);
    EXPECT_EQ(Recorded.vertices[3].y, 480.0f);
    EXPECT_EQ(Recorded.vertices[0].rhw, 1.0f);
    EXPECT_EQ(Recorded.states.fogEnable, 0);
    EXPECT_EQ(Recorded.states.zTest, 0);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(KitRenderStatesCurrent()->fogEnable, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
}

TEST_F(SunFlareTest, ThePulseCornersFollowTheFrameAndLevel)
{
    struct Case {
        int frame, level;
        RwUInt32 corners[4];
    } cases[] = {
        {64, 256, {0x80102040u, 0x40202020u, 0x40000040u, 0x40000040u}},
        {128, 256, {0x00200000u, 0x80000040u, 0x40000040u, 0x40000040u}},
        {64, 128, {0x40102040u, 0x20202020u, 0x20000040u, 0x20000040u}},
    };
    for (const Case &c : cases) {
        RwUInt32 got[4];
        ScreenPulseColours(c.frame, c.level, got);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(got[k], c.corners[k]) << c.frame << " " << c.level << " corner " << k;
    }
    pulseMode = 0;
    DrawScreenPulse(camera);
    EXPECT_EQ(Recorded.calls, 0);
    pulseMode = 1;
    pulseLevel = 256;
    AnimFrameCount = 64;
    DrawScreenPulse(camera);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertices[0].emissiveColor, 0x80102040u);
    EXPECT_EQ(Recorded.vertices[0].rhw, 1.0f);
    EXPECT_EQ(Recorded.states.fogEnable, 0);
    AnimFrameCount = 0;
}

// ---------------------------------------------------------------------------
// The glare on the screen

struct GLRenderSunGlare : GLRender {
    EffectsSceneHooks savedScene = EffectsScene;

    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EffectsScene.occluderWorld = nullptr;   // an open sky
        EffectsStageOpen(camera);
        ScreenWidth = GL_TEST_WIDTH;
        ScreenHeight = GL_TEST_HEIGHT;
        LowDetail = 0;
    }

    void TearDown() override
    {
        if (camera) {
            Views[0].sunShown = 0;
            EffectsStageClose(camera);
        }
        EffectsScene = savedScene;
        GLRender::TearDown();
    }
};

TEST_F(GLRenderSunGlare, TheWashFadesInOverTheClearColour)
{
    ShowSun(aheadOffset);
    const int expected[7] = {43, 48, 52, 57, 62, 67, 72};
    for (int alpha : expected) {
        ClearAll(0, 0, 0);
        UpdateSunFlare(0, 0);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
        SetState(rwRENDERSTATEFOGENABLE, 1);
        SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
        RenderSunGlare(0);
        SetState(rwRENDERSTATEFOGENABLE, 0);
        RwCameraEndUpdate(camera);
        Show();
        // (255, 64, 255) at alpha / 255 over black
        EXPECT_TRUE(PixelIs(Pixel(2, 2), 255 * alpha / 255, 64 * alpha / 255, 255 * alpha / 255, 2)) << alpha;
    }
}
