// Particle emitters and the racers' surface particles, drawn through the
// recording renderer on the effects stage (640 x 480, looking down +z).
#include "effects_fixture.h"

#include "effects/particles.h"
#include "effects/vehicleparticles.h"
#include "base/misc.h"
#include "base/racers.h"

#include <math.h>

struct ParticlesTest : EffectsTest {
    EffectsSceneHooks savedScene = {};

    void SetUp() override
    {
        EffectsTest::SetUp();
        savedScene = EffectsScene;
        for (int v = 1; v < VIEW_COUNT_MAX; v++) {
            Views[v].camera = camera;
            Views[v].zoom = 1.0f;
        }
        ParticlesReset();
        memset(VehicleParticlePools, 0, sizeof(VehicleParticlePools));   // a new game: no pool sealed yet
    }

    void TearDown() override
    {
        VehicleParticlesFree();
        GameType = 0;
        EffectsScene = savedScene;
        EffectsTest::TearDown();
    }

    // One live particle of the emitter in slot 0 at a place, at rest.
    static Particle *PlaceParticle(ParticleEmitter *e, RwV3d at, float age)
    {
        e->spawnCursor = 0;
        e->position = at;
        ParticlesSpawn(e);
        Particle *p = &e->particles[0];
        p->velocity = RwV3d{0.0f, 0.0f, 0.0f};
        p->age = age;
        return p;
    }
};

TEST_F(ParticlesTest, CreatedEmittersTakeTheirShapeAndRefuseBadTables)
{
    const RwV3d at = {0, 0, 0}, up = {0, 3, 4}, g = {0, -1, 0};
    const float size[2] = {1, 1}, shrink[2] = {0, 0};
    static const float cells[1][4] = {{0, 1, 0, 1}};
    struct Case {
        unsigned count;
        int cellCount;
        float lifetime;
        int maxParticles;   // -1: refused
    } cases[] = {{600, 1, 1, 511}, {512, 1, 1, 511}, {50, 1, 1, 50}, {0, 1, 1, -1}, {10, 0, 1, -1},
                 {10, 1, -1, -1}, {10, 1, NAN, -1}};
    for (const Case &c : cases) {
        ParticlesReset();
        ParticleEmitter *e = ParticlesCreateEmitter(c.count, &at, &up, 0, 1, 1, cells, c.cellCount, c.lifetime, size,
                                                    shrink, &g);
        SCOPED_TRACE(c.count);
        if (c.maxParticles < 0) {
            EXPECT_EQ(e, nullptr);
            EXPECT_EQ(EmitterCount, 0);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(e->boundRadius, 10.0f);
        EXPECT_EQ(e->floorMode, 4);
        EXPECT_EQ(e->depthTested, 1);
        EXPECT_FLOAT_EQ(e->direction.y, 0.6f);
        EXPECT_FLOAT_EQ(e->direction.z, 0.8f);
        // no colour ramp yet: nothing starts
        ParticlesSpawn(e);
        EXPECT_EQ(e->particles[0].alive, 0);
    }
    ParticlesReset();
    for (int i = 0; i < PARTICLE_EMITTERS_MAX; i++)
        ASSERT_NE(ParticlesCreateEmitter(5, &at, &up, 0, 1, 1, cells, 1, 1, size, shrink, &g), nullptr);
    EXPECT_EQ(ParticlesCreateEmitter(5, &at, &up, 0, 1, 1, cells, 1, 1, size, shrink, &g), nullptr);
    EXPECT_EQ(EmitterCount, PARTICLE_EMITTERS_MAX);

    ParticleEmitter *e = &ParticleEmitters[0];
    ParticlesSetBounce(e, 1, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(e->bounce, -0.5f);
    static const RwRGBA keys[3] = {};
    EXPECT_EQ(ParticlesSetColourRamp(e, keys, 3), 1);
    EXPECT_EQ(e->lastKey, 2);
    EXPECT_EQ(ParticlesSetColourRamp(e, keys, 0), 0);
    EXPECT_EQ(e->lastKey, 2);
}

TEST_F(ParticlesTest, GlobalAndCarEmittersAsSetUpByTheReset)
{
    const ParticleEmitter *g = ParticlesGlobalEmitter();
    EXPECT_EQ(g->maxParticles, 200);
    EXPECT_NEAR(g->direction.y, 0.2169305f, 1e-6f);
    EXPECT_NEAR(g->direction.z, 0.9761871f, 1e-6f);
    EXPECT_EQ(g->spawnPerCall, 2);
    EXPECT_EQ(g->lastKey, 1);
    EXPECT_FLOAT_EQ(g->cellTable[0][0], 0.25f);
    for (int r = 0; r < PARTICLE_CAR_EMITTERS; r++) {
        const ParticleEmitter *c = &CarEmitters[r];
        EXPECT_EQ(c->maxParticles, 50);
        EXPECT_FLOAT_EQ(c->boundRadius, 3.0f);
        EXPECT_EQ(c->floorMode, 1);
        EXPECT_FLOAT_EQ(c->bounce, 0.0f);
        EXPECT_EQ(c->lastKey, 3);
    }
    // the loading screen's set-up of the global emitter leaves the shared clock alone
    ParticleTime = 12.5f;
    ParticlesInitGlobalEmitter();
    EXPECT_FLOAT_EQ(ParticleTime, 12.5f);
}

TEST_F(ParticlesTest, ACarParticleRisesFromItsRacerAndWalksItsRamp)
{
    Vehicles[0].currentSlot = 0;
    Vehicles[0].poseMatrix0.pos = RwV3d{1, 2, 3};
    ParticlesSetCarEmitterPos(0);
    ParticleEmitter *e = &CarEmitters[0];
    EXPECT_FLOAT_EQ(e->floorHeight, 1.95f);
    Particle *p = &e->particles[0];
    ASSERT_EQ(p->alive, 1);
    EXPECT_EQ(p->velocity.y, 2.5f);
    EXPECT_LE(hypotf(p->velocity.x, p->velocity.z), 1.3f + 1e-5f);
    EXPECT_EQ(e->spawnCursor, 1);

    ParticlesUpdate(e, 0.1f);   // position first, then velocity
    EXPECT_NEAR(p->position->y, 2.25f, 1e-5f);
    EXPECT_NEAR(p->velocity.y, 2.05f, 1e-5f);

    p->age = 0.5f;   // three steps of the four-key ramp: halfway from key 1 to key 2
    ParticlesUpdate(e, 0.0f);
    EXPECT_EQ(p->colour.red, 159);
    EXPECT_EQ(p->colour.green, 187);
    EXPECT_EQ(p->colour.blue, 255);
    EXPECT_EQ(p->colour.alpha, 30);
}

TEST_F(ParticlesTest, ParticlesMeetTheFloorOncePerUpdate)
{
    // a car spark stops dead; a bouncing floor turns y up and keeps x and z going the same way
    struct Case {
        int floorMode;
        float bounce;
        RwV3d velocityAfter;
    } cases[] = {{1, 0.0f, {0, 0, 0}}, {1, 0.5f, {0.5f, 1.0f, -0.5f}}, {0, 0.5f, {0.5f, 1.0f, -0.5f}}};
    for (const Case &c : cases) {
        ParticlesInitCarEmitter(0);
        ParticleEmitter *e = &CarEmitters[0];
        e->gravity = RwV3d{0, 0, 0};
        ParticlesSetBounce(e, c.floorMode, 1.0f, c.bounce);
        Particle *p = PlaceParticle(e, RwV3d{0, 1.01f, 0}, 0.1f);
        p->velocity = RwV3d{1, -2, -1};
        ParticlesUpdate(e, 0.1f);
        SCOPED_TRACE(c.floorMode * 10 + (int)(c.bounce * 10));
        EXPECT_FLOAT_EQ(p->position->y, 1.0f);
        EXPECT_FLOAT_EQ(p->velocity.x, c.velocityAfter.x);
        EXPECT_FLOAT_EQ(p->velocity.y, c.velocityAfter.y);
        EXPECT_FLOAT_EQ(p->velocity.z, c.velocityAfter.z);
        EXPECT_EQ(p->alive, 1);
        if (c.floorMode == 0) {
            EXPECT_LT(p->colour.alpha, 60);   // settling costs alpha
        }
    }
    // stopped dead on the floor, a spark stays there
    ParticleEmitter *e = &CarEmitters[0];
    ParticlesSetBounce(e, 1, 1.0f, 0.0f);
    e->particles[0].velocity = RwV3d{0, 0, 0};
    for (int i = 0; i < 5; i++)
        ParticlesUpdate(e, 0.01f);
    EXPECT_FLOAT_EQ(e->particles[0].position->y, 1.0f);
}

// Split screen updates the car emitters once per view, a paused menu without
// the clock: every particle still dies within its life, keys and cells stay
// in their tables and no batch outgrows the store.
TEST_F(ParticlesTest, CarEmittersStayInTheirTablesUnderSplitScreenAndPause)
{
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        Vehicles[r].currentSlot = 0;
        Vehicles[r].poseMatrix0.pos = RwV3d{(float)r - 4.0f, 0.0f, 8.0f};
    }
    struct Case {
        int views;
        int paused;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {4, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.views * 10 + c.paused);
        ParticlesReset();
        int worst = 0;
        for (int frame = 0; frame < 10000; frame++) {
            if (!c.paused || frame < 100)
                ParticlesAdvanceTime();
            if ((frame & 1) == 0)
                ParticlesSetCarEmitterPos(frame % RACER_COUNT_MAX);
            for (int v = 0; v < c.views; v++)
                for (int r = RACER_COUNT_MAX - 1; r >= 0; r--) {
                    ParticlesUpdateCar(r);
                    Recorded.vertexCount = 0;
                    ParticlesRenderCar(r, v);
                    worst = Recorded.vertexCount > worst ? Recorded.vertexCount : worst;
                }
        }
        for (int r = 0; r < RACER_COUNT_MAX; r++) {
            const ParticleEmitter *e = &CarEmitters[r];
            EXPECT_LT(e->currentKey, e->lastKey);
            for (int i = 0; i < e->maxParticles; i++) {
                const Particle *p = &e->particles[i];
                EXPECT_TRUE(!p->alive || p->age < e->lifetime + 0.1f);
                EXPECT_LE(p->cell, e->lastCell);
            }
        }
        EXPECT_LE(worst, 4 * 50);
        EXPECT_EQ(ParticleBatchCount, 0);
    }
}

TEST_F(ParticlesTest, TheClockStartsAgainAndClearsEverySlot)
{
    ParticlesSetCarEmitterPos(0);
    ASSERT_EQ(CarEmitters[0].particles[0].alive, 1);
    ParticleTime = 65535.99f;
    ParticlesAdvanceTime();
    EXPECT_EQ(ParticleTime, 0.0f);
    EXPECT_EQ(CarEmitters[0].particles[0].alive, 0);
}

TEST_F(ParticlesTest, OneParticleDrawsAsARedSquareAndLeavesCullAndFog)
{
    static const RwRGBA red[1] = {{255, 0, 0, 128}};
    ParticleEmitter *e = &CarEmitters[0];
    ParticlesInitCarEmitter(0);
    ParticlesSetColourRamp(e, red, 1);
    e->startWidth = e->startHeight = 1.0f;
    PlaceParticle(e, RwV3d{0, 0, 10}, 0.0f);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)(intptr_t)1);
    ParticlesRender(e, -1);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertexCount, 4);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.fogEnable, 0);
    EXPECT_EQ(Recorded.states.zWrite, 0);
    EXPECT_EQ(Recorded.states.shadeMode, rwSHADEMODEFLAT);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(KitRenderStatesCurrent()->fogEnable, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->zWrite, 1);
    const RwIm2DVertex *v = Recorded.vertices;
    EXPECT_NEAR((v[0].x + v[1].x) / 2, 320.0f, 0.01f);
    EXPECT_NEAR((v[0].y + v[2].y) / 2, 240.0f, 0.01f);
    EXPECT_NEAR((v[1].x - v[0].x) / 2, 68.27f, 0.01f);
    EXPECT_NEAR((v[2].y - v[0].y) / 2, 38.4f, 0.01f);
    EXPECT_EQ(v[0].emissiveColor, 0xFFFF0000u);
    EXPECT_EQ(ParticleBatchCount, 0);

    // beyond 150 units the emitter is skipped whole
    Recorded.calls = 0;
    PlaceParticle(e, RwV3d{0, 0, 200}, 0.0f);
    ParticlesRender(e, -1);
    EXPECT_EQ(Recorded.calls, 0);
}

// ---------------------------------------------------------------------------
// The racers' surface particles

TEST_F(ParticlesTest, InitSharesThePoolsOutAndClampsTheRacerCount)
{
    struct Case {
        int racers;
        int kept;
        int firstOfLast, lastOfLast;
    } cases[] = {{8, 8, 28, 31}, {6, 6, 25, 29}, {3, 3, 20, 29}, {1, 1, 0, 31}, {0, 1, 0, 31}, {12, 8, 28, 31}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.racers);
        VehicleParticlesInit(c.racers);
        ASSERT_EQ(VehicleParticleRacers, c.kept);
        EXPECT_EQ(VehicleParticleRanges[2 * (c.kept - 1)], c.firstOfLast);
        EXPECT_EQ(VehicleParticleRanges[2 * (c.kept - 1) + 1], c.lastOfLast);
        EXPECT_EQ(VehicleParticleCursors[c.kept - 1], c.firstOfLast);
        EXPECT_EQ(VehicleParticleClock, 0u);
    }
    EXPECT_EQ(VehicleParticleTypes[7].colour[3], 200);
    EXPECT_FLOAT_EQ(VehicleParticleTypes[7].uMin, 0.75f);
    EXPECT_EQ(VehicleParticleTypes[7].duration, 32);
    EXPECT_NEAR(VehicleParticleTypes[1].controlForce[1], -0.000333333f, 1e-9f);
}

TEST_F(ParticlesTest, EmissionsThatAreRefusedLeaveThePoolsAlone)
{
    const float at[3] = {0, 0, 5};
    VehicleParticlesFree();
    VehicleParticleEmit(0, 1, at, nullptr, 0, 1);   // before any init
    VehicleParticlesInit(2);
    struct Case {
        int racer, type;
        float strength;
    } cases[] = {{2, 1, 1},      {-1, 1, 1},   {0, 0, 1},   {0, 18, 1},
                 {0, 1, NAN},    {0, 1, 0.0078f}, {0, 6, 0.09f}};
    for (const Case &c : cases)
        VehicleParticleEmit(c.racer, c.type, at, nullptr, 0, c.strength);
    for (int p = 0; p < VEHICLE_PARTICLE_POOLS; p++)
        EXPECT_EQ(VehicleParticlePools[p].count, 0) << p;
    VehicleParticleEmit(0, 1, at, nullptr, 0, 1.0f / 128.0f);   // 128 x 1/128 lives one frame
    EXPECT_EQ(VehicleParticlePools[0].count, 1);
    VehicleParticleEmit(0, 1, at, nullptr, 0, 1);   // within the spacing of the newest
    EXPECT_EQ(VehicleParticlePools[0].count, 1);
}

TEST_F(ParticlesTest, AFullPoolSealsAndTheNextEmissionEmptiesTheNext)
{
    VehicleParticlesInit(8);
    for (int i = 0; i < VEHICLE_PARTICLE_POOL_SIZE; i++) {
        const float at[3] = {(float)(i % 16) * 0.1f - 0.8f, (float)(i / 16) * 0.1f - 0.4f, 6.0f};
        VehicleParticleEmit(1, 7, at, nullptr, 0, 1);
    }
    EXPECT_EQ(VehicleParticlePools[4].count, 128);
    EXPECT_EQ(VehicleParticlePools[4].sealed, 1);
    VehicleParticlePools[5].count = 3;   // a stale pool the cursor comes back to
    VehicleParticlePools[5].particles[0].alive = 1;
    const float next[3] = {5, 5, 6};
    VehicleParticleEmit(1, 7, next, nullptr, 0, 1);
    EXPECT_EQ(VehicleParticleCursors[1], 5);
    EXPECT_EQ(VehicleParticlePools[5].count, 1);
    EXPECT_FLOAT_EQ(VehicleParticlePools[5].boundRadius, 0.005f);
    // the first pool's box: x -0.8..0.7, y -0.4..0.3
    EXPECT_NEAR(VehicleParticlePools[4].boundRadius, 1.75f, 1e-5f);
    EXPECT_NEAR(VehicleParticlePools[4].boundCentre.x, -0.05f, 1e-5f);
    // far from the pool's centre: the cursor moves on, from the last of the range to the first
    VehicleParticleCursors[1] = 7;
    VehicleParticlePools[7].count = 1;
    VehicleParticlePools[7].boundCentre = RwV3d{0, 0, 0};
    const float far[3] = {200, 0, 0};
    VehicleParticleEmit(1, 7, far, nullptr, 0, 1);
    EXPECT_EQ(VehicleParticleCursors[1], 4);
}

// Every pool full in front of the camera: the batch stops at the store.
TEST_F(ParticlesTest, AViewOfFullPoolsStopsAtTheStore)
{
    VehicleParticlesInit(1);
    for (int i = 0; i < VEHICLE_PARTICLE_POOLS * VEHICLE_PARTICLE_POOL_SIZE; i++) {
        const float at[3] = {(float)(i % 64) * 0.02f - 0.64f, (float)(i / 64) * 0.02f - 0.64f, 6.0f};
        VehicleParticleEmit(0, 14, at, nullptr, 0, 1);
    }
    for (int p = 0; p < VEHICLE_PARTICLE_POOLS; p++)
        ASSERT_EQ(VehicleParticlePools[p].sealed, 1) << p;
    VehicleParticlesUpdateAndRender(0.5f, 1);
    EXPECT_EQ(VehicleParticleQuadCount, SPRITE_STORE_QUADS);
    VehicleParticlesRenderBatch();
    EXPECT_EQ(Recorded.vertexCount, 4 * SPRITE_STORE_QUADS);
    EXPECT_EQ(VehicleParticleClock, 0u);   // only view 0 runs the clock
}

TEST_F(ParticlesTest, ParticlesMoveInViewZeroAndFadeWithoutWrapping)
{
    VehicleParticlesInit(1);
    const float at[3] = {0, 0, 5};
    VehicleParticleEmit(0, 9, at, nullptr, 0, 1);
    VehicleParticle *p = &VehicleParticlePools[0].particles[0];
    RwV3d start = *p->position;
    VehicleParticlesUpdateAndRender(0.5f, 1);   // view 1: drawn, not moved
    ASSERT_EQ(VehicleParticleQuadCount, 1);
    EXPECT_EQ(p->position->y, start.y);
    const RwIm2DVertex *v = SpriteVertexBuffer;
    EXPECT_NEAR((v[1].x - v[0].x) / 2, 20.5f, 0.4f);
    EXPECT_NEAR((v[2].y - v[0].y) / 2, 7.7f, 0.2f);
    EXPECT_EQ(v[0].emissiveColor >> 24, 128u);   // alpha not doubled
    VehicleParticlesUpdateAndRender(0.5f, 0);
    EXPECT_GT(p->position->y, start.y);
    EXPECT_EQ(VehicleParticleClock, 1u);

    // a full-alpha type after a burst (768 frames) with the largest jitter
    // comes to 257.66 in its first frame: it stays 255, not a byte's 1
    VehicleParticlesInit(1);
    for (int i = 0; i < 40; i++) {
        const float spot[3] = {(float)i * 0.5f - 10.0f, 0, 8};
        VehicleParticleEmit(0, 8, spot, nullptr, 11, 1);
    }
    ASSERT_EQ(VehicleParticlePools[0].particles[0].lifetime, 768);
    for (float &r : SignedRandomTable)
        r = 1.0f;
    VehicleParticlesUpdateAndRender(0.5f, 0);
    for (int i = 0; i < 40; i++)
        if (VehicleParticlePools[0].particles[i].alive) {
            EXPECT_GE(VehicleParticlePools[0].particles[i].colour[3], 240) << i;
        }
}

// A pool's spent particles at its start are passed over; whatever refills or
// rewinds the pool is drawn whole again.
TEST_F(ParticlesTest, SpentParticlesAreSkippedAndARefilledPoolIsDrawnWhole)
{
    VehicleParticlesInit(1);
    auto emitRow = [](int n) {
        for (int i = 0; i < n; i++) {
            const float at[3] = {(float)i * 0.6f - 6.0f, 0, 12};
            VehicleParticleEmit(0, 8, at, nullptr, 0, 1);
        }
    };
    emitRow(20);
    VehicleParticlePool *pool = &VehicleParticlePools[0];
    ASSERT_EQ(pool->count, 20);
    for (int i = 0; i < 8; i++)
        pool->particles[i].deathFrame = 0;   // the oldest eight are spent
    VehicleParticlesUpdateAndRender(0.5f, 0);
    EXPECT_EQ(VehicleParticleQuadCount, 12);
    VehicleParticlesUpdateAndRender(0.5f, 1);
    EXPECT_EQ(VehicleParticleQuadCount, 12);
    EXPECT_EQ(pool->firstLive, 8);
    VehicleParticlePoolClear(pool);
    emitRow(5);
    VehicleParticlesUpdateAndRender(0.5f, 1);
    EXPECT_EQ(VehicleParticleQuadCount, 5);
    // a pool rewound behind the spent run without a clear is looked at from its start
    pool->firstLive = 12;
    pool->count = 4;
    for (int i = 0; i < 4; i++)
        pool->particles[i].alive = 1;
    VehicleParticlesUpdateAndRender(0.5f, 1);
    EXPECT_EQ(VehicleParticleQuadCount, 4);
}

// The first particle a kart's wheels throw on each surface, dry and wet.
TEST_F(ParticlesTest, WheelsThrowTheParticleOfTheirSurface)
{
    static int wet;
    EffectsScene.wetGround = [] { return wet; };
    const Vehicle saved = Vehicles[0];
    struct Case {
        uint32_t surface;
        int wet;
        int firstType;   // 0: nothing
        int count;
    } cases[] = {
        {0xFF00FFFFu, 0, 1, 1},   // dust once at the kart, then the loop ends
        {0xFF40FFFFu, 0, 4, 1},
        {0xFFFF0000u, 0, 7, 4},   // a splash at every wheel
        {0xFF80FFFFu, 0, 3, 2},   // sand at wheels 0 and 1, then the loop ends
        {0xFF40C0FFu, 0, 9, 4},
        {0xFF004000u, 0, 0, 0},   // grass: nothing
        {0xFF00FFFFu, 1, 6, 5},   // wet: spray at every wheel, and the rain spray of wheel 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.surface);
        memset(VehicleParticlePools, 0, sizeof(VehicleParticlePools));
        VehicleParticlesInit(1);
        wet = c.wet;
        Vehicle *v = &Vehicles[0];
        v->currentSlot = 0;
        v->poseMatrix0.pos = RwV3d{0, 0, 6};
        v->resetState = 0;
        v->slipSpeed = 0;
        for (int w = 0; w < 4; w++) {
            v->wheels[w].status = 1;
            v->wheels[w].surfaceColour = c.surface;
            v->wheels[w].spinRate = 7000;
            float offset[3] = {w & 1 ? 3.6f : -3.6f, 0.0f, w & 2 ? -3.6f : 3.6f};
            memcpy(v->wheels[w].worldOffset, offset, sizeof(offset));
        }
        EmitVehicleWheelParticles(0);
        const VehicleParticlePool *pool = &VehicleParticlePools[0];
        EXPECT_EQ(pool->count, c.count);
        if (c.count) {
            EXPECT_EQ(pool->particles[0].type, c.firstType);
        }
    }
    // a skid on dust: two puffs of the dust's colour, darkened
    memset(VehicleParticlePools, 0, sizeof(VehicleParticlePools));
    VehicleParticlesInit(1);
    wet = 0;
    Vehicles[0].slipSpeed = 900;
    Vehicles[0].wheelsOnGround = 4;
    Vehicles[0].wheels[0].surfaceColour = 0xFF00FFFFu;
    for (int w = 1; w < 4; w++)
        Vehicles[0].wheels[w].status = 0;
    EmitVehicleWheelParticles(0);
    EXPECT_EQ(VehicleParticlePools[0].count, 3);
    EXPECT_EQ(VehicleParticlePools[0].particles[0].type, 17);
    EXPECT_EQ(VehicleParticlePools[0].particles[0].colour[0], 96);
    EXPECT_EQ(VehicleParticlePools[0].particles[0].colour[3], 130);
    // the night look keeps the two skid puffs and nothing more, dry or wet
    NightLookOption = 1;
    for (int w : {0, 1}) {
        wet = w;
        memset(VehicleParticlePools, 0, sizeof(VehicleParticlePools));
        VehicleParticlesInit(1);
        EmitVehicleWheelParticles(0);
        EXPECT_EQ(VehicleParticlePools[0].count, 2) << w;
        EXPECT_EQ(VehicleParticlePools[0].particles[1].type, 17) << w;
    }
    NightLookOption = 0;
    Vehicles[0] = saved;
}

// The particle an ant's foot throws on each surface, in the simple and the normal control.
TEST_F(ParticlesTest, FeetThrowTheParticleOfTheirSurface)
{
    static int wet;
    EffectsScene.wetGround = [] { return wet; };
    EffectsScene.antFootPoint = [](int, RwV3d *at) {
        *at = RwV3d{0, 0, 6};
        return 1;
    };
    const Ant saved = Ants[0];
    struct Case {
        uint32_t surface;
        int wet;
        int simpleType, normalType;   // 0: nothing
    } cases[] = {
        {0xFF00FFFFu, 0, 12, 2}, {0xFF004000u, 0, 13, 0}, {0xFF00C000u, 0, 12, 0}, {0xFF40FFFFu, 0, 4, 4},
        {0xFFFF0000u, 0, 6, 6},  {0xFF80FFFFu, 0, 3, 3},  {0xFF40C0FFu, 0, 9, 9},  {0xFF40C0FFu, 1, 6, 6},
        {0x12345678u, 0, 0, 0},
    };
    for (const Case &c : cases)
        for (int simple : {1, 0}) {
            SCOPED_TRACE(c.surface + simple);
            memset(VehicleParticlePools, 0, sizeof(VehicleParticlePools));
            VehicleParticlesInit(1);
            wet = c.wet;
            Ants[0].resetState = 0;
            Ants[0].speed = 10000.0f;
            Ants[0].feet[0].materialColour = c.surface;
            if (simple)
                EmitSimpleAntFootParticles(0);
            else
                EmitAntFootParticles(0);
            int type = simple ? c.simpleType : c.normalType;
            ASSERT_EQ(VehicleParticlePools[0].count, type ? 1 : 0);
            if (type) {
                EXPECT_EQ(VehicleParticlePools[0].particles[0].type, type);
            }
        }
    Ants[0] = saved;
}
