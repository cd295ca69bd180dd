// Swarms and torches on the effects stage: the swarm slot table, the spread
// near and away from a car, the shared sounds of two swarms, the markers in
// and out of view range, and the torch table with its flames and emitters;
// under OpenGL, a swarm and a torch flame side by side on screen, and on the
// first skateboard course of the sample data, its own swarm beside a torch.
#include "effects_fixture.h"
#include "glrender_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include "course/course.h"
#include "course/coursedesc.h"
#include "course/courseframe.h"
#include "coursescripts/coursescripts.h"

#include "coursescripts/swarms.h"
#include "coursescripts/torches.h"
#include "effects/glow.h"
#include "effects/particles.h"
#include "base/racers.h"
#include "base/soundcontrol.h"
#include "base/sound.h"

#include <math.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

struct SwarmsTest : EffectsTest {
    void SetUp() override
    {
        EffectsTest::SetUp();
        SwarmsClearState();
        SoundControlClearState();
        RacersClearState();
        RacerCount = 1;
        LowDetail = 0;
        RaceSoundState = 2;
        ParticlesReset();
        TorchCount = 0;
    }
    void TearDown() override
    {
        SwarmsClearState();
        RacerCount = 0;
        RaceSoundState = 0;
        LowDetail = 0;
        EffectsTest::TearDown();
    }
    static void PutCar(int racer, RwV3d at) { VehicleCurrentPose(&Vehicles[racer])->pos = at; }
    static void PutListener(RwV3d at)
    {
        ListenerPositions[0][0] = at.x;
        ListenerPositions[0][1] = at.y;
        ListenerPositions[0][2] = at.z;
    }
};

// Slots are taken first-free, so freeing in any order never hands out a live one.
TEST_F(SwarmsTest, SlotsFreedOutOfOrderAreReusedWithoutTouchingLiveSwarms)
{
    const RwV3d c = {0, 0, 50};
    Swarm *a = SwarmCreate(15, &c, 3.0f);
    Swarm *b = SwarmCreate(20, &c, 3.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    SwarmInsect *bInsects = b->insects;
    SwarmDestroy(a);
    EXPECT_EQ(SwarmCount, 1);
    EXPECT_EQ(a->insects, nullptr);
    Swarm *d = SwarmCreate(5, &c, 1.0f);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, b);
    EXPECT_EQ(b->insects, bInsects);
    EXPECT_EQ(b->count, 20);
    EXPECT_EQ(SwarmCount, 2);
    SwarmDestroy(b);
    SwarmDestroy(b);   // a second free of the same swarm changes nothing
    SwarmDestroy(nullptr);
    EXPECT_EQ(SwarmCount, 1);

    // up to ten live; the eleventh is refused
    for (int i = 0; i < SWARM_MAX - 1; i++)
        EXPECT_NE(SwarmCreate(1, &c, 1.0f), nullptr) << i;
    EXPECT_EQ(SwarmCount, SWARM_MAX);
    EXPECT_EQ(SwarmCreate(1, &c, 1.0f), nullptr);
}

TEST_F(SwarmsTest, BadCountsAndLowDetailCreateNothing)
{
    const RwV3d c = {0, 0, 0};
    struct Case {
        int count;
        int lowDetail;
    } cases[] = {{0, 0}, {-1, 0}, {-2000000000, 0}, {SWARM_INSECTS_MAX + 1, 0}, {2000000000, 0}, {10, 1}};
    for (const Case &k : cases) {
        LowDetail = k.lowDetail;
        EXPECT_EQ(SwarmCreate(k.count, &c, 2.0f), nullptr) << k.count;
        EXPECT_EQ(SwarmCount, 0) << k.count;
        for (const Swarm &s : Swarms)
            EXPECT_EQ(s.insects, nullptr);
    }
    LowDetail = 0;
    EXPECT_EQ(SwarmCreate(1, nullptr, 2.0f), nullptr);
}

TEST_F(SwarmsTest, CreationSetsTheRaisedCentreInsectsAndMutesTheFourSounds)
{
    const RwV3d c = {-30, 0.2f, -18};
    Swarm *s = SwarmCreate(10, &c, 2.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->centre.y, 2.2f);
    EXPECT_EQ(s->factor, 1.0f);
    EXPECT_EQ(s->boundRadius, 2.0f);
    for (int j = 0; j < 10; j++) {
        const SwarmInsect &q = s->insects[j];
        EXPECT_EQ(q.colourType, 3);
        EXPECT_FLOAT_EQ(q.position.x, -29.0f);
        EXPECT_TRUE(q.speed >= 1 && q.speed <= 10);
        EXPECT_TRUE(q.size >= 0.1f && q.size <= 0.4f);
        EXPECT_TRUE(fabsf(q.offset.x) <= 2 && fabsf(q.offset.y) <= 2 && fabsf(q.offset.z) <= 2);
    }
    for (int k = 0; k < 4; k++) {
        const SpotEffectSlot &slot = GlobalSpotEffects[SWARM_SOUND_FIRST + k];
        EXPECT_EQ(slot.mode, SPOT_SILENT_LOOP);
        EXPECT_EQ(slot.pitchCode, 42);
        EXPECT_EQ(slot.position[0], 1000.0f);
        EXPECT_EQ(SwarmSoundSlots[k].distance, 32);
    }
}

// The spread eases a twentieth of the way to 2.5 while a car is near, back to 1 after.
TEST_F(SwarmsTest, TheSpreadClimbsWhileACarIsNearAndFallsAfter)
{
    const RwV3d c = {0, 0, 0};
    Swarm *s = SwarmCreate(3, &c, 2.0f);
    ASSERT_NE(s, nullptr);
    PutListener({500, 500, 500});
    // radius^2 + 4 = 8 from the raised centre (0, 2, 0)
    PutCar(0, {0, 2 + sqrtf(8.0f) - 0.01f, 0});
    const float near[] = {1.075f, 1.14625f, 1.2139375f};
    for (float f : near) {
        SwarmUpdate(s);
        EXPECT_NEAR(s->factor, f, 1e-5f);
    }
    PutCar(0, {0, 2 + sqrtf(8.0f) + 0.01f, 0});
    s->factor = 2.5f;
    const float away[] = {2.425f, 2.35375f};
    for (float f : away) {
        SwarmUpdate(s);
        EXPECT_NEAR(s->factor, f, 1e-5f);
    }
    for (int i = 0; i < 400; i++)
        SwarmUpdate(s);
    EXPECT_GE(s->factor, 1.0f);
    EXPECT_LT(s->factor, 1.001f);

    // a racer without a kart does not count as near
    Vehicles[0].vehicleType = VEHICLE_NONE;
    PutCar(0, {0, 2, 0});
    s->factor = 1.0f;
    SwarmUpdate(s);
    EXPECT_EQ(s->factor, 1.0f);
}

// Each insect rides its own ellipse; the angles wrap at 1024 without overflow.
TEST_F(SwarmsTest, InsectsFollowTheirWobbleAtAnyTick)
{
    const RwV3d c = {10, 0, 20};
    Swarm *s = SwarmCreate(2, &c, 1.0f);
    ASSERT_NE(s, nullptr);
    PutListener({500, 500, 500});
    PutCar(0, {900, 900, 900});
    s->insects[1].speed = 2.5f;
    s->insects[1].offset = {0.5f, -0.25f, 1.0f};
    struct Case {
        int32_t tickBefore;
        int a, b, rot;
    } cases[] = {
        {0, 2, 10, 20},                     // t = 1
        {409, 1025 & 1023, 4100 & 1023, (410 + 1) * 10 & 1023},
        {0x3ffffffe, (int)((int64_t)(0x3fffffff * 2.5) & 1023), (int)((0x3fffffffLL * 10) & 1023),
         (int)(((0x3fffffffLL & 1023) + 1) * 10 & 1023)},
    };
    for (const Case &k : cases) {
        s->tick = k.tickBefore;
        SwarmUpdate(s);
        const SwarmInsect &q = s->insects[1];
        EXPECT_FLOAT_EQ(q.position.x, 0.5f * SineTable[k.a] + 0.3f * CosineTable[k.b] + 10.0f) << k.tickBefore;
        EXPECT_FLOAT_EQ(q.position.y, -0.25f * CosineTable[k.a] - 0.25f + 1.0f) << k.tickBefore;
        EXPECT_FLOAT_EQ(q.position.z, 1.0f * CosineTable[k.a] + 0.3f * SineTable[k.b] + 20.0f) << k.tickBefore;
        EXPECT_FLOAT_EQ(q.rotation, 0.3f * SineTable[k.rot]) << k.tickBefore;
    }
    EXPECT_GE(s->tick, 0);
}

// Two swarms share the four sounds: the far one updated after the near one
// must not mute it; without a running race, or with nothing near, all are muted.
TEST_F(SwarmsTest, ANearSwarmKeepsItsSoundWhenAFarOneUpdatesAfterIt)
{
    const RwV3d nearAt = {0, 0, 0}, farAt = {200, 0, 0};
    Swarm *nearSwarm = SwarmCreate(15, &nearAt, 3.0f);
    Swarm *farSwarm = SwarmCreate(20, &farAt, 3.0f);
    ASSERT_NE(farSwarm, nullptr);
    PutCar(0, {900, 900, 900});
    PutListener({0, 3, 0});
    struct Case {
        int raceSound;
        int frame;
        int playing;   // slots expected looping after both updates
    } cases[] = {{2, 7, 4}, {2, 8, 4}, {1, 9, 0}};
    for (const Case &k : cases) {
        RaceSoundState = k.raceSound;
        FrameCount = k.frame;
        SwarmUpdate(nearSwarm);
        SwarmUpdate(farSwarm);
        int playing = 0;
        for (int i = 0; i < 4; i++) {
            const SpotEffectSlot &slot = GlobalSpotEffects[SWARM_SOUND_FIRST + i];
            if (slot.mode == SPOT_LOOP) {
                playing += 1;
                EXPECT_EQ(slot.pitchCode, 52 + i);
                EXPECT_LT(fabsf(slot.position[0]), 10.0f);
            } else {
                EXPECT_EQ(slot.mode, SPOT_SILENT_LOOP);
                EXPECT_EQ(slot.pitchCode, 42 + i);
            }
        }
        EXPECT_EQ(playing, k.playing) << k.frame;
    }
    // the next frame with the listener far from both: every slot muted
    RaceSoundState = 2;
    FrameCount = 10;
    PutListener({0, 400, 0});
    for (SwarmSoundSlot &slot : SwarmSoundSlots)
        slot.distance = 1000;
    SwarmUpdate(nearSwarm);
    SwarmUpdate(farSwarm);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(GlobalSpotEffects[SWARM_SOUND_FIRST + i].mode, SPOT_SILENT_LOOP);
}

TEST_F(SwarmsTest, InsectsDrawAsMarkersOnlyInViewRange)
{
    struct Case {
        RwV3d at;
        int quads;
    } cases[] = {{{0, 0, 20}, 2 * 6}, {{0, 0, 160}, 0}, {{0, 0, -20}, 0}};
    for (const Case &k : cases) {
        SwarmsClearState();
        Swarm *s = SwarmCreate(6, &k.at, 1.0f);
        ASSERT_NE(s, nullptr);
        SwarmUpdate(s);
        GlowQuadCount = 0;
        SwarmRender(camera, s);
        EXPECT_EQ(GlowQuadCount, k.quads) << k.at.z;
    }
    GlowQuadCount = 0;
}

// ---------------------------------------------------------------- torches

static std::vector<RwV3d> TorchPoints(int n)
{
    std::vector<RwV3d> points((size_t)(n > 0 ? n : 1));
    for (int i = 0; i < n; i++)
        points[(size_t)i] = RwV3d{(float)i, 1.0f, 30.0f};
    return points;
}

TEST_F(SwarmsTest, ATorchTableAboveItsLimitIsRefusedWhole)
{
    std::vector<RwV3d> five = TorchPoints(5);
    ASSERT_EQ(TorchesCreate(five.data(), 5, 1.0f), 1);
    struct Case {
        int count;
        int result;
        int torchCount;
        int flames;
        int emitters;
    } cases[] = {{73, 0, 5, 10, 5}, {1000, 0, 5, 10, 5}, {72, 1, 72, 144, 72}, {0, 1, 0, 0, 0}};
    for (const Case &k : cases) {
        ClearPool();
        ParticlesReset();
        if (k.result == 0) {   // refused: the earlier table stands as it was
            ASSERT_EQ(TorchesCreate(five.data(), 5, 1.0f), 1);
        }
        std::vector<RwV3d> points = TorchPoints(k.count);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TorchesCreate(points.data(), k.count, 1.0f), k.result) << k.count;
        std::string out = testing::internal::GetCapturedStderr();
        if (k.result == 0) {
            EXPECT_EQ(out, "ERROR : Too many torches (Max is 72)\n");
        }
        EXPECT_EQ(TorchCount, k.torchCount) << k.count;
        EXPECT_EQ(LiveCount(), k.flames) << k.count;
        EXPECT_EQ(EmitterCount, k.emitters) << k.count;
    }
}

TEST_F(SwarmsTest, EachTorchHasTwoFlamesAndARisingEmitter)
{
    std::vector<RwV3d> points = TorchPoints(3);
    ASSERT_EQ(TorchesCreate(points.data(), 3, 0.5f), 1);
    int large = 0, inner = 0;
    for (const EffectInstance &e : EffectPool) {
        if (!e.active)
            continue;
        EXPECT_EQ(e.effectId, TORCH_FLAME_EFFECT);
        EXPECT_EQ(e.size, 0.5f);
        if (e.alphaStep == 0 && e.red == 210 && e.velocity.y == 3.25f && e.velocity.z == 30.0f)
            large++;
        if (e.alphaStep == 1 && e.green == 128 && e.velocity.y == 1.75f && e.velocity.z == 40.0f)
            inner++;
    }
    EXPECT_EQ(large, 3);
    EXPECT_EQ(inner, 3);
    const ParticleEmitter *e = Torches[2].emitter;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->maxParticles, 32);
    EXPECT_EQ(e->position.x, 2.0f);
    EXPECT_EQ(e->direction.y, 1.0f);
    EXPECT_FLOAT_EQ(e->spread, 0.35f);
    EXPECT_FLOAT_EQ(e->speed, 2.2f);
    EXPECT_EQ(e->spawnPerCall, 1);
    EXPECT_EQ(e->lastCell, 7);
    EXPECT_EQ(e->cellTable[3][0], 3.0f / 8);
    EXPECT_EQ(e->cellTable[3][3], 0.6f);
    EXPECT_EQ(e->lifetime, 0.5f);
    EXPECT_EQ(e->floorMode, 4);
    EXPECT_EQ(e->colourKeys, TorchFlameRamp);
    EXPECT_EQ(e->lastKey, 2);
    TorchesUpdate();
    int alive = 0;
    for (int i = 0; i < e->maxParticles; i++)
        alive += e->particles[i].alive != 0;
    EXPECT_EQ(alive, 1);
}

static std::vector<int> Visited;
static void Visit(int i) { Visited.push_back(i); }

// The walk stays within the live set and the table, and a particle reset
// since the set was made leaves nothing to walk.
TEST_F(SwarmsTest, TheTorchWalkStaysInsideTheLiveTable)
{
    std::vector<RwV3d> points = TorchPoints(72);
    ASSERT_EQ(TorchesCreate(points.data(), 72, 1.0f), 1);
    struct Case {
        int first, count, from, to;
    } cases[] = {{0, 72, 0, 72}, {-5, 3, 0, 3}, {70, 100, 70, 72}, {72, 80, 0, 0}, {5, 2, 0, 0}};
    for (const Case &k : cases) {
        Visited.clear();
        TorchesForEach(Visit, k.first, k.count);
        ASSERT_EQ((int)Visited.size(), k.to - k.from) << k.first << " " << k.count;
        if (!Visited.empty()) {
            EXPECT_EQ(Visited.front(), k.from);
        }
    }
    ParticlesReset();
    Visited.clear();
    TorchesForEach(Visit, 0, 72);
    EXPECT_TRUE(Visited.empty());
    EXPECT_EQ(TorchCount, 0);
    TorchesUpdate();
    TorchesRender();
    for (int i = 0; i < PARTICLE_EMITTERS_MAX; i++)
        EXPECT_EQ(ParticleEmitters[i].maxParticles, 0);
}

// ---------------------------------------------------------------- on screen

// White opaque textures: "power" in the permanent dictionary (the markers)
// and the effects texture (the flames' particles).
struct GLRenderSwarmTorch : GLRender {
    RwTexture *effects = nullptr;
    RwTexDictionary *savedPerm = nullptr;
    RwTexture *savedEffects = nullptr;
    static RwTexture *WhiteTexture(const char *name)
    {
        RwRaster *raster = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
        if (!raster)
            return nullptr;
        memset(raster->cpuPixels, 255, 64 * 64 * 4);
        RwTexture *texture = RwTextureCreate(raster);
        RwTextureSetName(texture, name);
        return texture;
    }
    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EffectsStageOpen(camera);
        savedPerm = PermTexDictionary;
        savedEffects = EffectsTexture;
        PermTexDictionary = RwTexDictionaryCreate();
        RwTexture *power = WhiteTexture("power");
        ASSERT_NE(power, nullptr);
        RwTexDictionaryAddTexture(PermTexDictionary, power);
        effects = WhiteTexture("effects0");
        ASSERT_NE(effects, nullptr);
        EffectsTexture = effects;
        SwarmsClearState();
        RacersClearState();
        LowDetail = 0;
        GlowQuadCount = 0;
        CurrentViewIndex = 0;
        ParticlesReset();
    }
    void TearDown() override
    {
        if (camera) {
            SwarmsClearState();
            ParticlesReset();
            TorchCount = 0;
            RwTexDictionaryDestroy(PermTexDictionary);
            PermTexDictionary = savedPerm;
            EffectsTexture = savedEffects;
            RwTextureDestroy(effects);
            EffectsStageClose(camera);
        }
        GLRender::TearDown();
    }
    // Pixels of the window's half (0 left, 1 right) that differ from the clear colour.
    int Lit(int half) const
    {
        int n = 0;
        for (int y = 0; y < GL_TEST_HEIGHT; y++)
            for (int x = half * GL_TEST_WIDTH / 2; x < (half + 1) * GL_TEST_WIDTH / 2; x++)
                n += !PixelIs(Pixel(x, y), 0, 0, 0, 8);
        return n;
    }
};

TEST_F(GLRenderSwarmTorch, ASwarmAndATorchFlameShowSideBySide)
{
    // the view spans x / z from 0.5 to -0.5: +x is on the left of the window
    const RwV3d swarmAt = {2.0f, -1.0f, 12.0f}, torchAt = {-2.0f, -1.0f, 12.0f};
    Swarm *s = SwarmCreate(10, &swarmAt, 1.0f);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(TorchesCreate(&torchAt, 1, 1.0f), 1);
    ASSERT_NE(Torches[0].emitter, nullptr);
    for (int i = 0; i < 20; i++) {
        SwarmUpdate(s);
        TorchesUpdate();
        ParticlesAdvanceTime();
    }
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SwarmRender(camera, s);
    PowerDrawGlows();
    TorchesRender();
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_GT(Lit(0), 50);   // the insects
    EXPECT_GT(Lit(1), 50);   // the flame's particles
    // nothing outside the two: the bottom rows stay clear
    for (int x = 0; x < GL_TEST_WIDTH; x += 16)
        EXPECT_TRUE(PixelIs(Pixel(x, GL_TEST_HEIGHT - 2), 0, 0, 0, 8)) << x;
}

// The first skateboard course from the sample data, its Init making its
// swarm over the infield and a torch stood 3 units to its side: drawn over
// the course and its crowds, the insects show on the right of the view and
// the flame on the left, each where the picture without them differs.
TEST_F(GLRenderSwarmTorch, TheSkateboardSwarmAndATorchShowOnTheCourse)
{
    std::string root = MakeScratchFolder("skateswarm");
    ASSERT_TRUE(WriteSampleData(root));
    char folder[1024];
    ASSERT_NE(getcwd(folder, sizeof(folder)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    CourseClearState();
    testing::internal::CaptureStderr();
    int loaded = ReadCourseDescription((root + CourseDescriptionFile(6, 0)).c_str(), &CurrentCourseDescription) &&
                 LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription);
    Course *c = CurrentCourse;
    if (loaded)
        InitCourse(c);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded);
    // the swarm stands at (-30, 2.2, -18); the torch 3 units along +x, on the view's left
    const RwV3d torchAt = {-27.0f, 1.2f, -18.0f};
    ASSERT_EQ(TorchesCreate(&torchAt, 1, 1.0f), 1);
    for (int i = 0; i < 20; i++) {
        CourseScriptOf(6)->update(c, 50);
        TorchesUpdate();
        ParticlesAdvanceTime();
    }
    const RwV3d eye = {-28.5f, 2.2f, -26.0f};
    RwFrameTranslate(RwCameraGetFrame(camera), &eye, rwCOMBINEREPLACE);
    static RwUInt8 without[GL_TEST_WIDTH * GL_TEST_HEIGHT * 4];
    for (int pass = 0; pass < 2; pass++) {
        ClearAll(0, 0, 0);
        RenderExtraWorld(c->world, camera);
        CourseScriptOf(6)->render(c, camera);   // the crowds, and the insects' markers queued
        if (pass == 0)
            GlowQuadCount = 0;
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        if (pass == 1) {
            PowerDrawGlows();
            TorchesRender();
        }
        RwCameraEndUpdate(camera);
        Show();
        if (pass == 0)
            memcpy(without, frame, sizeof(frame));
    }
    int changed[2] = {0, 0};
    for (int y = 0; y < GL_TEST_HEIGHT; y++)
        for (int x = 0; x < GL_TEST_WIDTH; x++) {
            const RwUInt8 *a = frame + (y * GL_TEST_WIDTH + x) * 4, *b = without + (y * GL_TEST_WIDTH + x) * 4;
            changed[x >= GL_TEST_WIDTH / 2] += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 30;
        }
    EXPECT_GT(changed[0], 500);   // the flame's particles
    EXPECT_GT(changed[1], 200);   // the insects
    CourseScriptOf(6)->destroy(c);
    DestroyCourse(c);
    CourseClearState();
    EXPECT_EQ(chdir(folder), 0);
    RemoveFolder(root);
}
