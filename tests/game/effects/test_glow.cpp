// Glow sprites and coloured markers: the pool (its rotating cursor and the
// dropped 65th), the twelve updates of a sprite, the marker's two layers and
// colours, the batch's bound, and the draw: its states, the cull mode and fog
// restored whatever they were, nothing without the texture or a usable screen;
// and under OpenGL with back culling set, a whole glow quad and a red marker.
#include "effects_fixture.h"
#include "glrender_fixture.h"

#include "effects/glow.h"
#include "effects/sunflare.h"

#include <math.h>

namespace {

// A texture "power" of white opaque texels in the permanent dictionary.
RwTexture *AddPowerTexture(void)
{
    RwRaster *raster = RwRasterCreate(128, 32, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    if (!raster)
        return nullptr;
    memset(raster->cpuPixels, 255, 128 * 32 * 4);
    RwTexture *texture = RwTextureCreate(raster);
    RwTextureSetName(texture, "power");
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(PermTexDictionary, texture);
    return texture;
}

void DropPowerTexture(void)
{
    if (PermTexDictionary)
        RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

struct Glow : EffectsTest {
    void SetUp() override
    {
        EffectsTest::SetUp();
        memset(PowerEffects, 0, sizeof(PowerEffects));
        PowerEffectCursor = 0;
        GlowQuadCount = 0;
        AnimFrameCount = 0;
    }
    void TearDown() override
    {
        DropPowerTexture();
        EffectsTest::TearDown();
    }
    static PowerEffect Moving(float vx)
    {
        PowerEffect t = {};
        t.velocity = RwV3d{vx, 0.0f, 0.0f};
        return t;
    }
};

TEST_F(Glow, TheSpawnSearchesFromTheCursorAndDropsTheSixtyFifth)
{
    PowerEffect t = Moving(0.5f);
    PowerEffectCursor = 70;   // out of range: starts at 0
    RpRandomSeed(3);
    PowerSpawnEffect(0, At(1, 2, 3), 0.5f, &t);
    RpRandomSeed(3);
    float jx = RandomFloatRange(-1, 1), jy = RandomFloatRange(-1, 1), jz = RandomFloatRange(-1, 1);
    const PowerEffect &first = PowerEffects[0];
    EXPECT_EQ(PowerEffectCursor, 0);
    EXPECT_EQ(first.inUse, 1);
    EXPECT_EQ(first.frame, 0);
    EXPECT_EQ(first.velocity.x, 0.5f);
    EXPECT_EQ(first.jitter.x, jx);
    EXPECT_EQ(first.jitter.y, jy);
    EXPECT_EQ(first.jitter.z, jz);
    for (int i = 1; i < POWER_EFFECT_COUNT; i++)
        PowerSpawnEffect(0, At(0, 0, (float)i), 0.5f, &t);
    EXPECT_EQ(PowerEffectCursor, 63);
    PowerSpawnEffect(0, At(9, 9, 9), 0.5f, &t);   // the pool is full
    for (int i = 0; i < POWER_EFFECT_COUNT; i++)
        EXPECT_NE(PowerEffects[i].position.x, 9.0f) << i;
    PowerEffects[5].inUse = 0;
    PowerEffects[40].inUse = 0;
    PowerSpawnEffect(0, At(9, 9, 9), 0.5f, &t);   // from 63, wrapping: slot 5
    EXPECT_EQ(PowerEffectCursor, 5);
    EXPECT_EQ(PowerEffects[5].position.x, 9.0f);
}

TEST_F(Glow, ASpriteRunsTwelveUpdatesThroughTheCells)
{
    PowerEffect t = Moving(1.0f);
    PowerSpawnEffect(0, At(0, 0, 10), 1.0f, &t);
    PowerEffect *e = &PowerEffects[0];
    e->jitter = RwV3d{0, 0, 0};
    struct Cell { float uLeft, vTop; };
    const Cell cells[12] = {{0.5f, 0}, {0.625f, 0}, {0.75f, 0}, {0.875f, 0}, {0, 0.5f}, {0.125f, 0.5f},
                            {0.25f, 0.5f}, {0.375f, 0.5f}, {0.5f, 0.5f}, {0.625f, 0.5f}, {0.75f, 0.5f}, {0.875f, 0.5f}};
    float x = 0.0f, v = 1.0f, size = 1.0f;
    for (int f = 0; f < 12; f++) {
        ASSERT_EQ(e->inUse, 1) << f;
        PowerUpdateEffects();
        x += v;
        v *= 0.99f;
        size *= 0.9f;
        EXPECT_EQ(e->uLeft, cells[f].uLeft) << f;
        EXPECT_EQ(e->uRight, cells[f].uLeft + 0.125f) << f;
        EXPECT_EQ(e->vTop, cells[f].vTop) << f;
        EXPECT_EQ(e->vBottom, cells[f].vTop + 0.5f) << f;
        EXPECT_EQ(e->alpha, 124);
        EXPECT_EQ(e->red, 255);
        EXPECT_FLOAT_EQ(e->position.x, x);
        EXPECT_FLOAT_EQ(e->size, size);
    }
    EXPECT_EQ(e->inUse, 0);   // freed by the twelfth
}

TEST_F(Glow, MarkerLayersTakeTheirCellsAndColours)
{
    struct Case { uint32_t colour; int frame; int quads; uint32_t outer, inner; float outerU; };
    const Case cases[] = {
        {255, 0, 1, 0xFFFFFFFFu, 0, 0.0f},                 // plain white: the outer square only
        {5, 1, 2, 0xFFFFFFFFu, 0xFFFF0000u, 0.125f},
        {13, 2, 2, 0xFFFFFFFFu, 0xFFFF0000u, 0.25f},
        {7, 3, 2, 0xFFFFFFFFu, 0xFF0072FFu, 0.125f},        // cell 3 shows as 1
        {0, 4, 2, 0xFFFFFFFFu, 0xFFFF4040u, 0.0f},
        {16, 0, 2, 0xFFFFFFFFu, 0xFFFFB21Du, 0.0f},
        {17, 0, 2, 0xFFFFFFFFu, 0xFF404040u, 0.0f},
        {0xFFFFFF, 0, 2, 0xFFFFFFFFu, 0xFF404040u, 0.0f},
        {0x80FF0000u, 0, 2, 0xFF0000FFu, 0xFF0000FFu, 0.0f}, // packed: blue, alpha 128 drawn 255, both layers
    };
    for (const Case &c : cases) {
        GlowQuadCount = 0;
        AnimFrameCount = c.frame;
        DrawColouredMarker(camera, 1.0f, At(0, 0, 10), c.colour, 0.0f, 1.0f);
        ASSERT_EQ(GlowQuadCount, c.quads) << c.colour;
        const RwIm2DVertex *outer = &SpriteVertexBuffer[0], *inner = &SpriteVertexBuffer[4];
        EXPECT_EQ(outer->emissiveColor, c.outer) << c.colour;
        EXPECT_FLOAT_EQ(outer->u, c.outerU) << c.colour;
        EXPECT_FLOAT_EQ(outer[1].u, c.outerU + 0.125f) << c.colour;
        if (c.quads == 2) {
            EXPECT_EQ(inner->emissiveColor, c.inner) << c.colour;
            EXPECT_FLOAT_EQ(inner->u, 0.375f);
            EXPECT_FLOAT_EQ(inner[3].u, 0.5f);
            // half the size: its half-diagonal is half the outer one's
            EXPECT_NEAR(inner[3].x - inner[0].x, (outer[3].x - outer[0].x) / 2.0f, 1e-3f);
        }
    }
}

TEST_F(Glow, AMarkerTurnsAboutItsCentreAndOneFarOffTheScreenIsSkipped)
{
    DrawColouredMarker(camera, 1.0f, At(0, 0, 10), 255, 0.0f, 1.0f);
    RwIm2DVertex square[4];
    for (int k = 0; k < 4; k++)
        CopyIm2DVertex(&SpriteVertexBuffer[k], &square[k]);
    float hw = 320.0f * 1.6f / 10.0f, hh = 240.0f * 1.6f / 10.0f, r = sqrtf(hw * hw + hh * hh);
    // unturned: the corners lie on the diagonals at the half-diagonal, as a square
    EXPECT_NEAR(square[0].x, 320.0f - r * cosf(0.7854f), 1e-2f);
    EXPECT_NEAR(square[0].y, 240.0f - r * sinf(0.7854f), 1e-2f);
    EXPECT_NEAR(square[3].x, 320.0f + r * cosf(0.7854f), 1e-2f);
    GlowQuadCount = 0;
    DrawColouredMarker(camera, 1.0f, At(0, 0, 10), 255, 0.7854f, 1.0f);   // an eighth turn: a diamond
    EXPECT_NEAR(SpriteVertexBuffer[0].x, 320.0f, 1e-2f);
    EXPECT_NEAR(SpriteVertexBuffer[0].y, 240.0f - r, 1e-2f);
    EXPECT_NEAR(SpriteVertexBuffer[1].x, 320.0f + r, 1e-2f);
    EXPECT_EQ(SpriteVertexBuffer[0].u, square[0].u);   // the texture is not turned
    GlowQuadCount = 0;
    DrawColouredMarker(camera, 1.0f, At(20, 0, 10), 4, 0.0f, 1.0f);   // its centre far left of the screen
    EXPECT_EQ(GlowQuadCount, 0);
    DrawColouredMarker(camera, 1.0f, At(0, 0, -10), 4, 0.0f, 1.0f);   // behind the camera
    EXPECT_EQ(GlowQuadCount, 0);
}

TEST_F(Glow, TheDrawRestoresCullAndFogAndKeepsTheBatch)
{
    ASSERT_NE(AddPowerTexture(), nullptr);
    const RwInt32 culls[] = {rwCULLMODECULLBACK, rwCULLMODECULLFRONT, rwCULLMODECULLNONE};
    for (RwInt32 cull : culls)
        for (int fog : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "cull " << cull << " fog " << fog);
            memset(&Recorded, 0, sizeof(Recorded));
            RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)cull);
            RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)fog);
            RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)(intptr_t)rwBLENDONE);
            GlowQuadCount = 0;
            DrawColouredMarker(camera, 1.0f, At(0, 0, 10), 5, 0.0f, 1.0f);
            PowerDrawGlows();
            ASSERT_EQ(Recorded.calls, 1);
            EXPECT_EQ(Recorded.vertexCount, 8);
            EXPECT_EQ(Recorded.indexCount, 12);
            EXPECT_EQ(Recorded.primType, rwPRIMTYPETRILIST);
            EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
            EXPECT_EQ(Recorded.states.fogEnable, 0);
            EXPECT_EQ(Recorded.states.zTest, 1);
            EXPECT_EQ(Recorded.states.zWrite, 0);
            EXPECT_EQ(Recorded.states.vertexAlpha, 1);
            EXPECT_EQ(Recorded.states.filter, rwFILTERLINEAR);
            EXPECT_EQ(Recorded.states.srcBlend, rwBLENDONE);   // the blend is the caller's
            EXPECT_NE(Recorded.states.textureRaster, nullptr);
            const KitRenderStates *after = KitRenderStatesCurrent();
            EXPECT_EQ(after->cullMode, cull);
            EXPECT_EQ(after->fogEnable, fog);
            EXPECT_EQ(after->zWrite, 1);
            EXPECT_EQ(GlowQuadCount, 2);   // not emptied
        }
}

TEST_F(Glow, TheBatchStopsAtTheStoreAndNeedsTheTextureAndAScreen)
{
    ASSERT_NE(AddPowerTexture(), nullptr);
    PowerEffect t = Moving(0.0f);
    for (int i = 0; i < POWER_EFFECT_COUNT; i++)
        PowerSpawnEffect(0, At(0, 0, 10), 0.5f, &t);
    PowerUpdateEffects();
    PowerBatchEffects(camera, 1.0f);
    EXPECT_EQ(GlowQuadCount, POWER_EFFECT_COUNT);
    for (int i = 0; i < 3000; i++)
        DrawColouredMarker(camera, 1.0f, At(0, 0, 10), 5, 0.0f, 1.0f);
    EXPECT_EQ(GlowQuadCount, SPRITE_STORE_QUADS);
    PowerDrawGlows();
    EXPECT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertexCount, 4 * SPRITE_STORE_QUADS);

    // a glow quad's half width follows the whole-number aspect
    struct Screen { int w, h; float hwFactor; };
    const Screen screens[] = {{640, 480, 1.0f}, {640, 240, 2.0f}, {320, 240, 1.0f}, {240, 320, 0.0f}};
    for (const Screen &s : screens) {
        RwRaster *old = RwCameraGetRaster(camera);
        RwRaster *r = RwRasterCreate(s.w, s.h, 0, rwRASTERTYPECAMERA);
        RwCameraSetRaster(camera, r);
        GlowQuadCount = 0;
        PowerBatchEffectQuad(&PowerEffects[0], camera, 1.0f);
        if (s.hwFactor == 0.0f) {
            EXPECT_EQ(GlowQuadCount, 0) << "taller than wide";
        } else {
            ASSERT_EQ(GlowQuadCount, 1) << s.w << "x" << s.h;
            float hw = (SpriteVertexBuffer[1].x - SpriteVertexBuffer[0].x) / 2.0f;
            float expected = PowerEffects[0].size * (s.w / 2.0f) * 1.6f * s.hwFactor / PowerEffects[0].position.z;
            EXPECT_NEAR(hw, expected, 1e-3f) << s.w << "x" << s.h;
        }
        RwCameraSetRaster(camera, old);
        RwRasterDestroy(r);
    }

    // no texture "power": nothing drawn
    memset(&Recorded, 0, sizeof(Recorded));
    DropPowerTexture();
    GlowQuadCount = 1;
    PowerDrawGlows();
    EXPECT_EQ(Recorded.calls, 0);
    GlowQuadCount = 0;
    ASSERT_NE(AddPowerTexture(), nullptr);
    PowerDrawGlows();   // an empty batch
    EXPECT_EQ(Recorded.calls, 0);
}

// Under OpenGL, with back culling standing: a marker's quads are drawn whole
// (their bottom-left halves too) and the cull and fog states are as before.
struct GLRenderGlow : GLRender {
    RwTexture *texture = nullptr;
    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EffectsStageOpen(camera);
        texture = AddPowerTexture();
        ASSERT_NE(texture, nullptr);
        GlowQuadCount = 0;
        AnimFrameCount = 0;
    }
    void TearDown() override
    {
        if (camera) {
            DropPowerTexture();
            EffectsStageClose(camera);
        }
        GLRender::TearDown();
    }
};

TEST_F(GLRenderGlow, AMarkerIsDrawnWholeUnderBackCulling)
{
    ClearAll(40, 40, 60);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    SetState(rwRENDERSTATEFOGENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    DrawColouredMarker(camera, 1.0f, RwV3d{0, 0, 10}, 5, 0.0f, 1.0f);
    PowerDrawGlows();
    RwInt32 cull = 0, fog = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    RwRenderStateGet(rwRENDERSTATEFOGENABLE, &fog);
    SetState(rwRENDERSTATEFOGENABLE, 0);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_EQ(cull, rwCULLMODECULLBACK);
    EXPECT_EQ(fog, 1);
    // outer half sizes 51.2 x 38.4 make a square of half-diagonal 64 (45.25 a side)
    EXPECT_TRUE(PixelIs(Pixel(320, 240), 255, 0, 0));       // the red inner square
    EXPECT_TRUE(PixelIs(Pixel(280, 280), 255, 255, 255));   // the white one's bottom-left half
    EXPECT_TRUE(PixelIs(Pixel(360, 200), 255, 255, 255));   // and its top-right half
    EXPECT_TRUE(PixelIs(Pixel(300, 258), 255, 0, 0));       // the inner one's bottom-left half
    EXPECT_TRUE(PixelIs(Pixel(320, 300), 40, 40, 60));      // outside
}

}  // namespace
