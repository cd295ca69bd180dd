// The effect registry and the sprite batch: pool order, presets, unregistered
// ids, projection, clipping, the full-screen drop, depth, colour and the draw.
#include "effects_fixture.h"

#include "effects/effecttypes.h"

namespace {

// A live instance placed directly in the pool, with cell A and a colour.
EffectInstance *PlaceSprite(int index, RwV3d position, float size, uint8_t alpha = 64, int depthTested = 1)
{
    // The slot is written directly, without a pop from the free stack, and no update has to run
    // before the draw. A sprite drawn straight after this call therefore keeps exactly the place,
    // size and alpha given here.
    EffectInstance *e = &EffectPool[index];
    memset(e, 0, sizeof(*e));
    e->position = position;
    e->size = size;
    e->active = 1;
    e->effectId = 5;
    e->uLeft = 0.0f;
    e->uRight = 0.25f;
    e->vTop = 0.0f;
    e->vBottom = 0.125f;
    // Packed as red, green and blue this is 0x0A141E, the low three bytes of the colours that the
    // alpha test expects.
    e->red = 10;
    e->green = 20;
    e->blue = 30;
    e->alpha = alpha;
    e->depthTested = depthTested;
    return e;
}

// Slots are handed out from index 511 downwards, and a freed slot goes back on top of the stack.
// The preset takes 511 and id 5 takes 510. Once the preset has ended, id 3 gets 511 again, ahead
// of the untouched 509.
TEST_F(EffectsTest, PoolHandsOutFromTheTopAndReusesFreedSlotsFirst)
{
    EffectsTriggerEffect(-1, At(0, 0, 10), 1.0f, nullptr);
    EXPECT_TRUE(EffectPool[511].active);
    EXPECT_EQ(EffectPool[511].effectId, -1);
    EffectsTriggerEffect(5, At(0, 0, 10), 1.0f, nullptr);
    EXPECT_TRUE(EffectPool[510].active);
    EXPECT_EQ(EffectPool[510].effectId, 5);
    // the preset lives one frame; its slot is handed out next
    EffectsSetUp();
    // The first update still leaves the preset active for its one drawn frame; this second one
    // ends it and frees its slot.
    EffectsSetUp();
    EXPECT_FALSE(EffectPool[511].active);
    EXPECT_TRUE(EffectPool[510].active);
    EffectsTriggerEffect(3, At(0, 0, 10), 1.0f, nullptr);
    EXPECT_EQ(EffectPool[511].effectId, 3);
    EXPECT_TRUE(EffectPool[511].active);
    EXPECT_EQ(PopFreeEffect(), 509);
}

TEST_F(EffectsTest, FullPoolDropsTheNextStartSilently)
{
    // The depth records the order of the starts: start 0 goes to slot 511 and start 511 to slot 0,
    // which is why slot 0 is expected at z = 511.
    for (int i = 0; i < EFFECT_POOL_SIZE; i++)
        EffectsTriggerEffect(5, At(0, 0, (float)i), 1.0f, nullptr);
    EXPECT_EQ(LiveCount(), EFFECT_POOL_SIZE);
    // The top is the number of free slots, so 0 means that none is left.
    EXPECT_EQ(EffectFreeStack.top, 0);
    EXPECT_FLOAT_EQ(EffectPool[0].position.z, 511.0f);
    // Id 16 differs from the id in the filled slots, so a start that overwrote a live effect would
    // show up in the loop below.
    EffectsTriggerEffect(16, At(0, 0, -1), 2.0f, nullptr);
    EXPECT_EQ(LiveCount(), EFFECT_POOL_SIZE);
    for (int i = 0; i < EFFECT_POOL_SIZE; i++)
        EXPECT_EQ(EffectPool[i].effectId, 5);
    // An empty stack answers -1, which callers must test before using the result as an index.
    EXPECT_EQ(PopFreeEffect(), -1);
}

// A push onto a full stack is refused with 0 and leaves the top as it was. A negative top cannot
// come from balanced pushes and pops, so it is treated as corruption and ends the program with a
// message.
TEST_F(EffectsTest, FreeStackRefusesAFullPushAndEndsOnANegativeTop)
{
    EXPECT_EQ(EffectFreeStack.top, EFFECT_POOL_SIZE);
    EXPECT_EQ(PushFreeEffect(7), 0);
    EXPECT_EQ(EffectFreeStack.top, EFFECT_POOL_SIZE);
    EffectFreeStack.top = -1;
    // EXPECT_EXIT runs the statement in a child process, so the exit does not stop the test run.
    // The pattern is a regular expression, hence the escaped brackets.
    EXPECT_EXIT(PushFreeEffect(7), ::testing::ExitedWithCode(214), "PushFreeEffect\\(\\), free stack top -1");
}

// The preset starts green with alpha 64. One update takes off 8, leaving 56, and drawing doubles
// that to 112, which is 0x70 in the top byte of 0x7000FF00.
TEST_F(EffectsTest, PresetMinusOneIsDrawnOnceWithItsFadedColour)
{
    EffectsTriggerEffect(-1, At(0, 0, 10), 1.0f, nullptr);
    EffectsSetUp();
    BatchEffectSprites(-1, 1.0f);
    ASSERT_EQ(Recorded.calls, 1);
    ASSERT_EQ(Recorded.vertexCount, 4);
    for (int v = 0; v < 4; v++) {
        EXPECT_EQ(Recorded.vertices[v].emissiveColor, 0x7000FF00u);
        EXPECT_FLOAT_EQ(Recorded.vertices[v].z, RwIm2DGetNearScreenZ());   // not depth tested
    }
    // Vertex 0 is the top left corner and vertex 3 the bottom right, so these two hold the whole
    // texture rectangle.
    EXPECT_FLOAT_EQ(Recorded.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(Recorded.vertices[3].u, 0.25f);
    EXPECT_FLOAT_EQ(Recorded.vertices[0].v, 0.0f);
    EXPECT_FLOAT_EQ(Recorded.vertices[3].v, 0.125f);
    EffectsSetUp();
    // Drawing leaves the quads in the batch. Without this reset the old quad would be drawn again
    // and the call count would not stay at 1.
    ResetSpriteBatch();
    BatchEffectSprites(-1, 1.0f);
    EXPECT_EQ(Recorded.calls, 1);
    EXPECT_EQ(LiveCount(), 0);
}

TEST_F(EffectsTest, PresetsTable)
{
    struct Row {
        int id;
        uint8_t red, green, blue, alpha;
        float uLeft, uRight, vTop, vBottom;
        int depthTested;
    };
    // Of these presets only id 0 is depth tested. It has the look of a preset although it lies
    // outside the registered types, which start at 1.
    static const Row rows[] = {
        {-6, 255, 255, 255, 255, 0.25f, 0.5f, 0.125f, 0.25f, 0}, {-5, 255, 128, 0, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},
        {-4, 0, 255, 255, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},    {-3, 255, 255, 0, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},
        {-2, 0, 0, 255, 255, 0.0f, 0.25f, 0.0f, 0.125f, 0},      {-1, 0, 255, 0, 64, 0.0f, 0.25f, 0.0f, 0.125f, 0},
        {0, 255, 255, 255, 255, 0.0f, 1.0f, 0.0f, 0.5f, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        // Clearing the pool makes slot 511 the next one handed out, so each row can look for its
        // instance there.
        ClearPool();
        EffectsTriggerEffect(r.id, At(1, 2, 3), 0.5f, nullptr);
        const EffectInstance *e = &EffectPool[511];
        EXPECT_EQ(e->red, r.red);
        EXPECT_EQ(e->green, r.green);
        EXPECT_EQ(e->blue, r.blue);
        EXPECT_EQ(e->alpha, r.alpha);
        EXPECT_FLOAT_EQ(e->uLeft, r.uLeft);
        EXPECT_FLOAT_EQ(e->uRight, r.uRight);
        EXPECT_FLOAT_EQ(e->vTop, r.vTop);
        EXPECT_FLOAT_EQ(e->vBottom, r.vBottom);
        EXPECT_EQ(e->depthTested, r.depthTested);
        // every preset, id 0 included, lives exactly one frame
        EffectsSetUp();
        EXPECT_TRUE(e->active);
        EXPECT_EQ(e->alpha, (uint8_t)(r.alpha - 8));
        EffectsSetUp();
        EXPECT_FALSE(e->active);
    }
}

// Shows which template fields reach the new instance. Motion, alpha step, variant, colour and
// texture rectangle are copied; position, size, age, random values and the depth test come from
// the call or the generic set-up. The template holds conflicting values for several of those
// fields, so a plain copy of the whole structure would fail.
TEST_F(EffectsTest, GenericSetUpAndTemplateCopy)
{
    EffectInstance tmpl;
    memset(&tmpl, 0, sizeof(tmpl));
    tmpl.position = At(9, 9, 9);
    tmpl.size = 7.0f;
    tmpl.age = 40;
    tmpl.velocity = At(1, 2, 3);
    tmpl.drift = At(4, 5, 6);
    tmpl.alphaStep = -3;
    tmpl.variant = 2;
    tmpl.red = 11;
    tmpl.green = 22;
    tmpl.blue = 33;
    tmpl.alpha = 44;
    tmpl.uLeft = 0.1f;
    tmpl.uRight = 0.2f;
    tmpl.vTop = 0.3f;
    tmpl.vBottom = 0.4f;
    tmpl.random0 = 5.0f;
    tmpl.depthTested = 0;
    // Cleared beforehand so that the 1 expected later must have been written by the set-up and
    // cannot be left over in the slot.
    EffectPool[511].depthTested = 0;
    RpRandomSeed(77);
    // Draws the three values in advance; seeding again with the same number makes the trigger draw
    // them too. The order matters: random0, then random1, then growth.
    float r0 = RandomFloatRange(-1, 1), r1 = RandomFloatRange(-1, 1), g = RandomFloatRange(-1, 1);
    RpRandomSeed(77);
    // an id below -6 has no preset: the generic set-up and the template's look
    EffectsTriggerEffect(-9, At(1, 2, 3), 0.5f, &tmpl);
    const EffectInstance *e = &EffectPool[511];
    EXPECT_FLOAT_EQ(e->position.x, 1.0f);
    EXPECT_FLOAT_EQ(e->size, 0.5f);
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->depthTested, 1);
    EXPECT_FLOAT_EQ(e->random0, r0);
    EXPECT_FLOAT_EQ(e->random1, r1);
    EXPECT_FLOAT_EQ(e->growth, g);
    EXPECT_FLOAT_EQ(e->velocity.y, 2.0f);
    EXPECT_FLOAT_EQ(e->drift.z, 6.0f);
    EXPECT_EQ(e->alphaStep, -3);
    EXPECT_EQ(e->variant, 2);
    EXPECT_EQ(e->red, 11);
    EXPECT_EQ(e->alpha, 44);
    EXPECT_FLOAT_EQ(e->uLeft, 0.1f);
    EXPECT_FLOAT_EQ(e->vBottom, 0.4f);
    EffectsSetUp();
    // The generic update fades by 8 like the presets, 44 to 36, and does not apply the copied
    // alphaStep of -3.
    EXPECT_EQ(e->alpha, 36);
    EffectsSetUp();
    EXPECT_FALSE(e->active);
}

// Both calls deactivate the instances and refill the free stack. EffectsClear leaves the old ids
// in the slots and takes the raster of EffectsTexture for the batch, while EffectsReset also sets
// the ids to 0.
TEST_F(EffectsTest, ResetClearsIdsAndClearKeepsThemAndTakesTheEffectsTexture)
{
    EffectsTriggerEffect(14, At(0, 0, 0), 1.0f, nullptr);
    EffectsTriggerEffect(5, At(0, 0, 0), 1.0f, nullptr);
    RwRaster *raster = RwRasterCreate(64, 64, 0, rwRASTERTYPETEXTURE);
    EffectsTexture = RwTextureCreate(raster);
    EffectsClear();
    EXPECT_EQ(SpriteBatchRaster, raster);
    EXPECT_FALSE(EffectPool[511].active);
    EXPECT_EQ(EffectPool[511].effectId, 14);
    EXPECT_EQ(EffectFreeStack.top, EFFECT_POOL_SIZE);
    EffectsTriggerEffect(5, At(0, 0, 0), 1.0f, nullptr);
    EffectsReset();
    EXPECT_FALSE(EffectPool[511].active);
    EXPECT_EQ(EffectPool[511].effectId, 0);
    EXPECT_EQ(EffectPool[510].effectId, 0);
    EXPECT_EQ(EffectFreeStack.top, EFFECT_POOL_SIZE);
    // A full count alone would not show the order. Popping 511 proves that the stack was rebuilt
    // with the highest slot on top.
    EXPECT_EQ(PopFreeEffect(), 511);
    RwTextureDestroy(EffectsTexture);
    // The pointer is global, so it must not outlive the texture it named.
    EffectsTexture = nullptr;
}

TEST_F(EffectsTest, UnregisteredIdsEndTheProgram)
{
    // ids above the table are checked before the table is read
    EXPECT_EXIT(EffectsTriggerEffect(38, At(0, 0, 0), 1.0f, nullptr), ::testing::ExitedWithCode(102),
                "ERROR : EffectsTriggerEffect\\(\\), Effect 38 not registered");
    // The process status keeps only the low eight bits of the exit value: -666 + 3 x 256 = 102,
    // the code expected here.
    EXPECT_EXIT(EffectsTriggerEffect(100000, At(0, 0, 0), 1.0f, nullptr), ::testing::ExitedWithCode(102),
                "Effect 100000 not registered.*exiting kivo racing with exit\\(-666\\)");
    // Id 12 lies inside the table, but a null trigger counts as unregistered, so range and entry
    // are both checked.
    RegisterEffect(12, nullptr, nullptr);
    EXPECT_EXIT(EffectsTriggerEffect(12, At(0, 0, 0), 1.0f, nullptr), ::testing::ExitedWithCode(102),
                "EffectsTriggerEffect\\(\\), Effect 12 not registered");
    // Registration accepts neither id 0 nor an id past the end of the table, and reports the
    // refusal with 0.
    EXPECT_EQ(RegisterEffect(38, nullptr, nullptr), 0);
    EXPECT_EQ(RegisterEffect(0, nullptr, nullptr), 0);
}

TEST_F(EffectsTest, UnregisteredIdsInThePoolEndTheFrameUpdate)
{
    EffectsTriggerEffect(5, At(0, 0, 0), 1.0f, nullptr);
    // Changing the id of a live slot gets past the check made at the start, so the update has to
    // check the id itself.
    EffectPool[511].effectId = 40;
    EXPECT_EXIT(EffectsSetUp(), ::testing::ExitedWithCode(102), "ERROR : EffectsSetUp\\(\\) Effect 40 not registered");
    EffectPool[511].effectId = 5;
    // The list starts at id 1, so entry 4 belongs to id 5. Its trigger is kept and only the update
    // is removed, which is enough to make the update loop fail.
    RegisterEffect(5, EffectTypeList[4].trigger, nullptr);
    EXPECT_EXIT(EffectsSetUp(), ::testing::ExitedWithCode(102), "EffectsSetUp\\(\\) Effect 5 not registered");
}

TEST_F(EffectsTest, ProjectionOfAPointAheadOfTheCamera)
{
    struct Row {
        const char *what;
        float cameraZ, pointZ, zoom;
        float halfWidth, halfHeight;
    };
    // Moving the camera back by ten gives the same distance and the same quad. Doubling the zoom
    // halves both extents: 68.2667 to 34.1333 and 38.4 to 19.2.
    static const Row rows[] = {
        {"ten units ahead", 0.0f, 10.0f, 1.0f, 68.2667f, 38.4f},
        {"camera moved back", -10.0f, 0.0f, 1.0f, 68.2667f, 38.4f},
        {"zoomed in twice", 0.0f, 10.0f, 2.0f, 34.1333f, 19.2f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        RwFrameGetMatrix(frame)->pos.z = r.cameraZ;
        ResetSpriteBatch();
        PlaceSprite(300, At(0, 0, r.pointZ), 1.0f);
        BatchEffectSprites(-1, r.zoom);
        ASSERT_EQ(SpriteBatchCount, 1);
        // The corners are stored as top left, top right, bottom left, bottom right.
        const RwIm2DVertex *v = SpriteVertexBuffer;
        EXPECT_NEAR(v[0].x, 320.0f - r.halfWidth, 1e-3);
        EXPECT_NEAR(v[0].y, 240.0f - r.halfHeight, 1e-3);
        EXPECT_NEAR(v[1].x, 320.0f + r.halfWidth, 1e-3);
        EXPECT_NEAR(v[1].y, 240.0f - r.halfHeight, 1e-3);
        EXPECT_NEAR(v[2].x, 320.0f - r.halfWidth, 1e-3);
        EXPECT_NEAR(v[2].y, 240.0f + r.halfHeight, 1e-3);
        EXPECT_NEAR(v[3].x, 320.0f + r.halfWidth, 1e-3);
        EXPECT_NEAR(v[3].y, 240.0f + r.halfHeight, 1e-3);
        // depth: near + (far - near) / (1500 - 0.22) x (10 - 0.22) x (1500 / 10)
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(v[i].z, 9.78 * 150.0 / 1499.78, 1e-5);
            // The reciprocal of the camera distance, 1 / 10, not of the scaled screen depth.
            EXPECT_NEAR(v[i].rhw, 0.1f, 1e-6);
        }
        EXPECT_FLOAT_EQ(v[1].u, 0.25f);
        EXPECT_FLOAT_EQ(v[2].v, 0.125f);
        EffectPool[300].active = 0;
    }
}

TEST_F(EffectsTest, ScreenDirectionsOfTheCamera)
{
    // up is up the screen; the camera's right axis points to the screen's left
    PlaceSprite(511, At(0, 1, 10), 0.1f);
    PlaceSprite(510, At(1, 0, 10), 0.1f);
    BatchEffectSprites(-1, 1.0f);
    ASSERT_EQ(SpriteBatchCount, 2);
    // The middle of two opposite corners is the centre of the quad, whatever its size.
    float upY = (SpriteVertexBuffer[0].y + SpriteVertexBuffer[3].y) / 2;
    float sideX = (SpriteVertexBuffer[4].x + SpriteVertexBuffer[7].x) / 2;
    // At distance ten one unit is 240 / 10 = 24 pixels upwards and 320 / 10 = 32 pixels sideways.
    // A point at +x lands left of the centre, at 288.
    EXPECT_NEAR(upY, 240.0f - 24.0f, 1e-3);
    EXPECT_NEAR(sideX, 320.0f - 32.0f, 1e-3);
}

TEST_F(EffectsTest, TurnedAndRaisedCameraSeesAlongItsAtAxis)
{
    // the camera at (5, 3, 0) looking along +x; its right axis is then -z
    RwMatrix *m = RwFrameGetMatrix(frame);
    // The axes keep the handedness of the default camera: right is up x at, here (0, 1, 0) x (1,
    // 0, 0) = (0, 0, -1).
    m->right = At(0, 0, -1);
    m->up = At(0, 1, 0);
    m->at = At(1, 0, 0);
    m->pos = At(5, 3, 0);
    PlaceSprite(511, At(15, 3, 0), 1.0f);
    PlaceSprite(510, At(5, 3, 10), 1.0f);   // beside the camera: not drawn
    BatchEffectSprites(-1, 1.0f);
    ASSERT_EQ(SpriteBatchCount, 1);
    EXPECT_NEAR((SpriteVertexBuffer[0].x + SpriteVertexBuffer[1].x) / 2, 320.0f, 1e-3);
    EXPECT_NEAR((SpriteVertexBuffer[0].y + SpriteVertexBuffer[2].y) / 2, 240.0f, 1e-3);
    // The distance is measured along the at axis: (15 - 5) x 1 = 10, which gives 0.1.
    EXPECT_NEAR(SpriteVertexBuffer[0].rhw, 0.1f, 1e-6);
}

TEST_F(EffectsTest, EdgesCutTheTextureInProportion)
{
    struct Row {
        const char *what;
        float x, y;
        float left, right, top, bottom;
        float uLeft, uRight, vTop, vBottom;
    };
    // half width 68.27, half height 38.4 at ten units; x = 10 puts the centre on the left edge
    static const Row rows[] = {
        {"left", 10, 0, 0, 68.2667f, 201.6f, 278.4f, 0.125f, 0.25f, 0.0f, 0.125f},
        {"right", -10, 0, 571.7333f, 640, 201.6f, 278.4f, 0.0f, 0.125f, 0.0f, 0.125f},
        {"top", 0, 10, 251.7333f, 388.2667f, 0, 38.4f, 0.0f, 0.25f, 0.0625f, 0.125f},
        {"bottom", 0, -10, 251.7333f, 388.2667f, 441.6f, 480, 0.0f, 0.25f, 0.0f, 0.0625f},
        {"top left corner", 10, 10, 0, 68.2667f, 0, 38.4f, 0.125f, 0.25f, 0.0625f, 0.125f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ResetSpriteBatch();
        PlaceSprite(511, At(r.x, r.y, 10), 1.0f);
        BatchEffectSprites(-1, 1.0f);
        ASSERT_EQ(SpriteBatchCount, 1);
        const RwIm2DVertex *v = SpriteVertexBuffer;
        EXPECT_NEAR(v[0].x, r.left, 1e-3);
        EXPECT_NEAR(v[3].x, r.right, 1e-3);
        EXPECT_NEAR(v[0].y, r.top, 1e-3);
        EXPECT_NEAR(v[3].y, r.bottom, 1e-3);
        EXPECT_NEAR(v[0].u, r.uLeft, 1e-5);
        EXPECT_NEAR(v[1].u, r.uRight, 1e-5);
        EXPECT_NEAR(v[0].v, r.vTop, 1e-5);
        EXPECT_NEAR(v[2].v, r.vBottom, 1e-5);
    }
}

TEST_F(EffectsTest, QuadsCoveringNearlyTheWholeScreenAreDropped)
{
    struct Row {
        const char *what;
        float x, size;
        int drawn;
    };
    // The top edge decides the close cases. Size 5.0 gives a half height of 192 and a top at 48,
    // exactly 10 per cent of 480, and is drawn; 5.1 puts it at 44.16 and is dropped. At x = 20 the
    // right edge is -320 + 682.67 = 362.67, so much of the screen stays free and the quad is kept.
    static const Row rows[] = {
        {"far larger than the screen", 0, 10.0f, 0},
        {"top edge just above 10 per cent", 0, 5.1f, 0},
        {"top edge at 10 per cent", 0, 5.0f, 1},
        {"large but off to one side", 20, 10.0f, 1},
        {"centre off screen, still covering it", 10, 10.0f, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ResetSpriteBatch();
        PlaceSprite(511, At(r.x, 0, 10), r.size);
        BatchEffectSprites(-1, 1.0f);
        EXPECT_EQ(SpriteBatchCount, r.drawn);
    }
}

TEST_F(EffectsTest, OnlyPointsBetweenTheClipPlanesAreDrawn)
{
    struct Row {
        float z;
        int drawn;
    };
    // Both planes are excluded: a point at exactly 0.22 or 1500 is not drawn.
    static const Row rows[] = {{-5.0f, 0}, {0.22f, 0}, {0.3f, 1}, {1499.0f, 1}, {1500.0f, 0}, {2000.0f, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.z);
        ResetSpriteBatch();
        // The tiny size keeps the full-screen rule out of this test. At z = 0.3 the half width is
        // about 2.3 pixels, while size 1 would give about 2276 and the quad would be dropped.
        PlaceSprite(511, At(0, 0, r.z), 0.001f);
        BatchEffectSprites(-1, 1.0f);
        EXPECT_EQ(SpriteBatchCount, r.drawn);
    }
}

TEST_F(EffectsTest, AlphaIsDrawnDoubledAndCapped)
{
    struct Row {
        uint8_t alpha;
        RwUInt32 colour;
    };
    // 127 doubles to 254 (0xFE). 128 would give 256, which no longer fits in a byte and would wrap
    // to transparent, so it is capped at 255.
    static const Row rows[] = {{0, 0x000A141Eu}, {100, 0xC80A141Eu}, {127, 0xFE0A141Eu}, {128, 0xFF0A141Eu},
                               {255, 0xFF0A141Eu}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.alpha);
        ResetSpriteBatch();
        PlaceSprite(511, At(0, 0, 10), 1.0f, r.alpha);
        BatchEffectSprites(-1, 1.0f);
        ASSERT_EQ(SpriteBatchCount, 1);
        EXPECT_EQ(SpriteVertexBuffer[2].emissiveColor, r.colour);
    }
}

TEST_F(EffectsTest, BatchDrawsEveryQuadInOneCallAfterEarlierQuads)
{
    Views[2].camera = camera;
    // Not depth tested, so this quad gets the near depth, and the check of vertex 12 can tell it
    // from the other one.
    PlaceSprite(511, At(0, 0, 10), 1.0f, 64, 0);
    PlaceSprite(100, At(0, 2, 10), 1.0f);
    SpriteBatchCount = 3;   // quads another batch put in first
    BatchEffectSprites(2, 1.0f);
    EXPECT_EQ(SpriteBatchCount, 5);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.primType, rwPRIMTYPETRILIST);
    // Five quads of four vertices and six indices: the draw covers the whole batch, not just the
    // two quads added by this call.
    EXPECT_EQ(Recorded.vertexCount, 20);
    EXPECT_EQ(Recorded.indexCount, 30);
    // slot 511 first, after the three quads already there, then slot 100 (higher on screen)
    EXPECT_FLOAT_EQ(Recorded.vertices[12].z, 0.0f);
    EXPECT_LT(Recorded.vertices[16].y, Recorded.vertices[12].y);
    // The first vertex of the fifth quad is 4 x 4 = 16, and its indices start at 4 x 6 = 24.
    const RwUInt16 quad4[6] = {16, 17, 19, 16, 18, 19};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Recorded.indices[24 + i], quad4[i]);
    // The view table is global, so the fixture's camera is taken out again.
    Views[2].camera = nullptr;
}

TEST_F(EffectsTest, BatchStopsAtTheStoreCapacity)
{
    PlaceSprite(511, At(0, 0, 10), 1.0f);
    PlaceSprite(510, At(0, 1, 10), 1.0f);
    // Leaves room for one quad: slot 511 fills it and the sprite in slot 510 is left out without
    // an error.
    SpriteBatchCount = SPRITE_STORE_QUADS - 1;
    BatchEffectSprites(-1, 1.0f);
    EXPECT_EQ(SpriteBatchCount, SPRITE_STORE_QUADS);
    EXPECT_EQ(Recorded.vertexCount, 4 * SPRITE_STORE_QUADS);
    EXPECT_EQ(Recorded.indexCount, 6 * SPRITE_STORE_QUADS);
}

TEST_F(EffectsTest, FlushSetsItsStatesAndRestoresCullAndFog)
{
    RwRaster *raster = RwRasterCreate(8, 8, 0, rwRASTERTYPETEXTURE);
    SpriteBatchRaster = raster;
    // Cull mode, fog, filter and depth test are set to values that differ from what the flush
    // needs, so that each change can be seen. The source blend is set to show that it is not
    // touched.
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLFRONT);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)(intptr_t)rwFILTERNEAREST);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)0);
    RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)(intptr_t)rwBLENDONE);
    // A copy is needed because the function returns a pointer to the live states.
    KitRenderStates before = *KitRenderStatesCurrent();

    FlushSpriteBatch();   // nothing in the batch: nothing drawn, no state touched
    EXPECT_EQ(Recorded.calls, 0);
    EXPECT_EQ(memcmp(&before, KitRenderStatesCurrent(), sizeof(before)), 0);

    PlaceSprite(511, At(0, 0, 10), 1.0f);
    BatchEffectSprites(-1, 1.0f);
    ASSERT_EQ(Recorded.calls, 1);
    // These are the states recorded at the draw itself. Cull mode and fog are put back before the
    // call returns, so reading them afterwards would miss the change.
    EXPECT_EQ(Recorded.states.textureRaster, raster);
    EXPECT_EQ(Recorded.states.filter, rwFILTERLINEAR);
    EXPECT_EQ(Recorded.states.vertexAlpha, 1);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.fogEnable, 0);
    EXPECT_EQ(Recorded.states.zTest, 1);
    EXPECT_EQ(Recorded.states.zWrite, 0);
    EXPECT_EQ(Recorded.states.srcBlend, rwBLENDONE);   // blending is left alone
    const KitRenderStates *after = KitRenderStatesCurrent();
    EXPECT_EQ(after->cullMode, rwCULLMODECULLFRONT);
    EXPECT_EQ(after->fogEnable, 1);
    EXPECT_EQ(after->zWrite, 1);
    EXPECT_EQ(SpriteBatchCount, 1);   // flushing does not empty the batch
    // The batch must let go of the raster before it is destroyed.
    SpriteBatchRaster = nullptr;
    RwRasterDestroy(raster);
}

TEST_F(EffectsTest, AnEffectLivesItsLifetimeInDrawnFrames)
{
    // id 24 lives 5 frames: drawn after the updates at ages 0..4
    EffectsTriggerEffect(24, At(0, 0, 10), 1.0f, nullptr);
    int drawn = 0;
    for (int frame = 0; frame < 10; frame++) {
        EffectsSetUp();
        ResetSpriteBatch();
        Recorded.calls = 0;
        BatchEffectSprites(-1, 1.0f);
        // An empty batch makes no draw call, so a frame adds 1 while the effect lives and 0 after
        // that.
        drawn += Recorded.calls;
    }
    EXPECT_EQ(drawn, 5);
    EXPECT_EQ(EffectFreeStack.top, EFFECT_POOL_SIZE);
}

TEST_F(EffectsTest, QuadIndicesDrawEachQuadAsTwoTriangles)
{
    const RwImVertexIndex first[6] = {0, 1, 3, 0, 2, 3};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(QuadIndices[i], first[i]);
    // The last quad starts at 16380 = 4 x 4095, so the table covers 4096 quads and its highest
    // index, 16383, fits in 16 bits.
    const RwImVertexIndex last[6] = {16380, 16381, 16383, 16380, 16382, 16383};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(QuadIndices[6 * (QUAD_INDEX_QUADS - 1) + i], last[i]);
}

} // namespace
