// Power-ups in use: the use button by class, each kind's lifetime, the homing
// turn, motion against floors and walls, hits that throw a racer, the shield
// timers (a frame of no ticks at the start among them) and the dispenser's
// drops as it is drawn.
#include <gtest/gtest.h>

#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "course/course.h"
#include "effects/effects.h"
#include "powerups/power.h"
#include "powerups/powerfire.h"
#include "base/loaders.h"
#include "shell/gamemain.h"

#include "ant_fixture.h"
#include "effects_fixture.h"

#include "kitsample.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// Two racers on foot far apart on no world, racer 0 facing +z; a clean effect pool.
struct PowerFire : ::testing::Test {
    // Null in tests that need no floors or walls. UseWorld fills it, and the fixture then owns it
    // until TearDown destroys it.
    RpWorld *world = nullptr;
    // The course's own world, kept here while a test runs so that TearDown can put it back.
    RpWorld *courseWorld = nullptr;
    // Made on the first Ride and shared by whichever racers ride in that test; TearDown destroys
    // it.
    RwFrame *kartFrame = nullptr;

    // Also called by the tests themselves, between the cases of a table. Each such call must
    // follow a TearDown: SetUp saves the course's world and then clears it, so a second SetUp in a
    // row would save null and lose the real one.
    void SetUp() override
    {
        InitGameTables();
        RacersClearState();
        PowerReset();
        RegisterAllEffects();
        EffectsClearPool();
        // Both frames' controls start released, so a test that sets only the current record makes
        // a fresh press.
        memset(ControlRecords, 0, sizeof(ControlRecords));
        memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
        GameType = 28;
        PlayerCount = 1;
        RacerCount = 2;
        RacersFrozen = 0;
        AnimFrameCount = 0;
        FrameSeconds = 50.0f / 3000.0f;
        CurrentCourse->route = 0;
        courseWorld = CurrentCourse->world;
        CurrentCourse->world = nullptr;   // the tests' worlds are the route's invisible one
        CurrentCourse->invisibleWorlds[0] = nullptr;
        // The racers stand 100 apart along x, racer 0 at 100 and racer 1 at 200. A projectile
        // spawned at the origin is therefore far from them all until a test moves one closer.
        for (int r = 0; r < RACER_COUNT_MAX; r++) {
            Ants[r].inVehicle = 0;
            RwMatrixSetIdentity(&Ants[r].poses[0]);
            Ants[r].poses[0].pos = {100.0f * (r + 1), 0.0f, 0.0f};
            Ants[r].forward[2] = 1.0f;
        }
        // Mode 0 keeps a boost from being ended by the camera, and a zero timer marks the view as
        // idle, which a camera kick needs before it can start.
        for (ViewData &view : Views) {
            view.mode = 0;
            view.pullBackTimer = 0.0f;
        }
        // A fixed seed makes whatever the power-ups draw at random the same on each run.
        RpRandomSeed(3);
    }
    void TearDown() override
    {
        // The course must let go of the test's world before it is destroyed below, or it would
        // keep a pointer to freed memory.
        CurrentCourse->invisibleWorlds[0] = nullptr;
        CurrentCourse->world = courseWorld;
        if (world)
            RpWorldDestroy(world);
        // The pointers are cleared because TearDown can run several times in one test, by hand
        // between cases and by the framework at the end; a stale one would be destroyed twice.
        world = nullptr;
        if (kartFrame)
            RwFrameDestroy(kartFrame);
        kartFrame = nullptr;
        PowerReset();
    }
    // Call it at most once between SetUp and TearDown, as there is only one pointer to remember
    // the world by. The world goes in slot 0 because SetUp sets the course's route to 0.
    void UseWorld(const std::vector<WorldQuad> &quads)
    {
        world = QuadWorld(quads);
        ASSERT_NE(world, nullptr);
        CurrentCourse->invisibleWorlds[0] = world;
    }
    // Racer r rides a kart (a frame stands for its model).
    void Ride(int r)
    {
        if (!kartFrame)
            kartFrame = RwFrameCreate();
        Ants[r].inVehicle = 1;
        Vehicles[r].rootFrame = kartFrame;
        Vehicles[r].vehicleClass = 200.0f;
        Vehicles[r].wheelsOnGround = 4.0f;
        RwMatrixSetIdentity(Vehicles[r].poseMatrices[0]);
        Vehicles[r].poseMatrices[0]->pos = Ants[r].poses[0].pos;
    }
    // Spawns a projectile and returns its slot, or -1 if none is found. The slot is looked up
    // afterwards as the first of this kind with age 0, so another one of the same kind that is
    // still new would be taken instead. The wanted age is written only after the search, since the
    // search depends on it being 0.
    static int Spawn(int kind, int owner, RwV3d at, RwV3d velocity, float age = 0.0f)
    {
        RwMatrix pose;
        RwMatrixSetIdentity(&pose);
        pose.pos = at;
        PowerSpawnProjectile(&pose, &velocity, kind, owner, 0.5f, 1);
        for (int i = 0; i < PROJECTILE_COUNT; i++)
            if (Projectiles[i].kind == kind && Projectiles[i].age == 0.0f) {
                Projectiles[i].age = age;
                return i;
            }
        return -1;
    }
    // Counts the active effects with id 22, the burst that a hit leaves behind.
    static int Stars()
    {
        int n = 0;
        for (const EffectInstance &e : EffectPool)
            n += e.active && e.effectId == 22;
        return n;
    }
};

// ---------------------------------------------------------------- use

TEST_F(PowerFire, AFreshPressUsesTheHeldPowerByItsClass)
{
    struct Case {
        int word, charges, fresh, timerBefore;
        int chargesAfter, boost, shield, timerAfter, projectile;
    } cases[] = {
        {POWER_SHOT, 3, 1, 0, 2, 0, 0, 0, POWER_SHOT},
        {POWER_HOMING_SHOT, 1, 1, 0, 0, 0, 0, 0, POWER_HOMING_SHOT},
        {POWER_SHOT, 3, 0, 0, 3, 0, 0, 0, 0},   // held from the last frame
        {POWER_SHOT, 0, 1, 0, 0, 0, 0, 0, 0},   // nothing left
        {POWER_SMOKE_BOMB, 2, 1, 0, 1, 0, 0, 0, POWER_SMOKE_BOMB},
        {POWER_BOOST, 2, 1, 0, 1, BOOST_TICKS - 50, 0, 0, 0},   // and counted down in the same step
        {POWER_SHIELD, 1, 1, 0, 0, 0, 2, 0, 0},
        {POWER_TOSS_TRAPS, 1, 1, 0, 1, 0, 0, 2, 0},    // the dispenser spends no charge on use
        {POWER_DRAG_TRAPS, 1, 1, 500, 1, 0, 0, 500, 0},   // nor starts again while it runs
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " charges " << c.charges << " fresh " << c.fresh);
        // Each case starts from a fresh state. TearDown comes first so that the course's world is
        // back in place when SetUp saves it again.
        TearDown();
        SetUp();
        Vehicle *v = &Vehicles[0];
        v->powerWord = c.word;
        v->powerHeld = c.charges;
        v->powerTimer = c.timerBefore;
        // A press is fresh when the button is down in this frame's record and up in the last one;
        // with 255 in both it is merely held and must use nothing.
        ControlRecords[0].fire = 255;
        PreviousControlRecords[0].fire = c.fresh ? 0 : 255;
        // One call both uses the power and runs a step of 50 ticks, which is why the new boost is
        // already 50 short. The shield and dispenser timers stay at their starting value of 2, as
        // other calls advance them.
        PowerUpdate(50);
        EXPECT_EQ(v->powerHeld, c.chargesAfter);
        EXPECT_EQ(v->boostTicks, c.boost);
        EXPECT_EQ(v->shieldTimer, c.shield);
        EXPECT_EQ(v->powerTimer, c.timerAfter);
        // The table was just reset, so a new projectile lands in slot 0. Kind 0 means the slot is
        // free, which is what the cases that fire nothing expect.
        const Projectile &p = Projectiles[0];
        EXPECT_EQ(p.kind, c.projectile);
        // The number is taken before the charge is spent: with 3 charges the shot carries 3 and
        // the racer is left with 2.
        if (c.projectile == POWER_SHOT) {   // forward at 4000, numbered by the charges it had
            EXPECT_FLOAT_EQ(p.velocity[2], 4000.0f);
            EXPECT_EQ(p.chargeNumber, c.charges);
        }
        // The bomb is already moved by the step that follows its throw, so its speed reads -392
        // and not -400.
        if (c.projectile == POWER_SMOKE_BOMB) {   // thrown backwards, damped once
            EXPECT_FLOAT_EQ(p.velocity[2], -400.0f * 0.98f);
        }
    }
}

TEST_F(PowerFire, AShotLeavesAtTheHeightItCircledAtAndAFullTableStillSpendsTheCharge)
{
    Vehicles[0].powerWord = POWER_SHOT;
    Vehicles[0].powerHeld = 1;
    EXPECT_FLOAT_EQ(PowerShotHover(0, 0), 0.75f);   // racer 0, one charge, frame 0
    RwMatrix pose;
    RwMatrixSetIdentity(&pose);
    RwV3d still = {0.0f, 0.0f, 0.0f};
    // Fill the whole table with resting traps of racer 1, so that the shot finds no free slot. The
    // charge must go all the same, and no trap may be overwritten to make room.
    for (int i = 0; i < PROJECTILE_COUNT; i++)
        PowerSpawnProjectile(&pose, &still, POWER_DRAG_TRAPS, 1, 0.1f, 0);
    ControlRecords[0].fire = 255;
    PowerUpdate(50);
    EXPECT_EQ(Vehicles[0].powerHeld, 0);
    for (const Projectile &p : Projectiles)
        EXPECT_EQ(p.kind, POWER_DRAG_TRAPS);
}

TEST_F(PowerFire, ABoostPushesForNinetyStepsAndEndsTheTricksSlowSteering)
{
    Vehicles[0].boostTicks = BOOST_TICKS;
    int pushes = 0;
    // The limit of 1000 ends the loop if the boost never runs out, so a fault shows as a failed
    // count and not as a hang.
    while (Vehicles[0].boostTicks > 0 && pushes < 1000) {
        float before = Ants[0].velocity[2];
        PowerUpdate(50);
        // A push is recognised by the forward speed rising during the step. Ninety steps of 50
        // ticks cover 4500 ticks, or a second and a half at 3000 ticks a second.
        pushes += Ants[0].velocity[2] > before;
    }
    EXPECT_EQ(pushes, 90);
    EXPECT_FLOAT_EQ(Ants[0].velocity[2], 90 * 250.0f);   // on foot at half the push
    // a view of racer 0 in a camera mode of 100 or more ends it at once
    Vehicles[0].boostTicks = BOOST_TICKS;
    Views[0].mode = 100;
    PowerUpdate(50);
    EXPECT_EQ(Vehicles[0].boostTicks, 0);
}

// ---------------------------------------------------------------- lifetimes and homing

TEST_F(PowerFire, EachKindIsFreedInItsStep)
{
    // The step is the one in which the slot becomes free. A shot lasts through 100 steps of 50
    // ticks, 5000 ticks in all, and goes in the next; the homing shot gets 6000 ticks and the
    // other three kinds 20000.
    const struct {
        int kind, step;
    } cases[] = {{POWER_SHOT, 101}, {POWER_HOMING_SHOT, 121}, {POWER_SMOKE_BOMB, 401}, {POWER_TOSS_TRAPS, 401},
                 {POWER_DRAG_TRAPS, 401}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        PowerReset();
        int i = Spawn(c.kind, 0, RwV3d{0.0f, 0.0f, 0.0f}, RwV3d{0.0f, 0.0f, 1000.0f});
        ASSERT_GE(i, 0);
        int step = 0;
        while (Projectiles[i].kind != 0 && step < 1000) {
            step++;
            PowerProjectileStep(i, 50);
        }
        EXPECT_EQ(step, c.step);
    }
}

TEST_F(PowerFire, AHomingShotTurnsTowardTheBestRivalAheadAtNinetyDegreesASecond)
{
    // Ninety degrees a second over one step of 50 ticks, a sixtieth of a second, is 1.5 degrees. A
    // shot flying along +z thus gets the sine, about 0.026, sideways and the cosine, 0.99966,
    // forward.
    const float turn = sinf(1.5f * 3.14159265f / 180.0f);
    // Only the first two cases bend the path. The others leave it straight because the rival is
    // dead ahead, behind, about 15.6 away, or because the shot's age of 500 is still too low,
    // while 550 is enough.
    const struct {
        const char *what;
        float age;
        RwV3d target;
        float vx, vz;   // the new unit velocity
    } cases[] = {
        {"rival ahead and right", 550, {1, 0, 1}, turn, 0.99966f},
        {"rival ahead and left", 550, {-1, 0, 1}, -turn, 0.99966f},
        {"rival straight ahead", 550, {0, 0, 5}, 0, 1},
        {"rival behind", 550, {1, 0, -1}, 0, 1},
        {"rival out of range", 550, {11, 0, 11}, 0, 1},
        {"too young to steer", 500, {1, 0, 1}, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PowerReset();
        Ants[1].poses[0].pos = c.target;
        int i = Spawn(POWER_HOMING_SHOT, 0, RwV3d{0.0f, 0.0f, 0.0f}, RwV3d{0.0f, 0.0f, 4000.0f}, c.age);
        PowerProjectileHoming(i, 50);
        const float *v = Projectiles[i].velocity;
        EXPECT_NEAR(v[0] / 4000.0f, c.vx, 1e-4f);
        EXPECT_NEAR(v[1], 0.0f, 1e-3f);
        EXPECT_NEAR(v[2] / 4000.0f, c.vz, 1e-4f);
        // The velocity is rotated, not added to, so its length must stay at 4000 whether or not
        // the shot turned.
        EXPECT_NEAR(sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 4000.0f, 0.05f);   // speed kept
    }
    // its owner is never its target
    PowerReset();
    Ants[1].poses[0].pos = {200.0f, 0.0f, 0.0f};
    // The owner stands where the rival of the first case stood, a spot that would turn the shot,
    // while the only rival is 200 away. Any sideways speed would mean that the shot chases its
    // owner.
    Ants[0].poses[0].pos = {1.0f, 0.0f, 1.0f};
    int i = Spawn(POWER_HOMING_SHOT, 0, RwV3d{0.0f, 0.0f, 0.0f}, RwV3d{0.0f, 0.0f, 4000.0f}, 550);
    PowerProjectileHoming(i, 50);
    EXPECT_EQ(Projectiles[i].velocity[0], 0.0f);
}

// ---------------------------------------------------------------- floors and walls

TEST_F(PowerFire, FloorsHoldProjectilesWallsMirrorThemAndNothingBelowLetsThemFall)
{
    // Swapping a quad's x values reverses its winding and so the side it faces. A floor holds a
    // projectile only when it faces up, while a wall turns one back from either side. Without a
    // floor the vertical speed becomes -1000; over a floor with racer 0 on a flyer it becomes
    // +1000 and the height is left alone.
    const struct {
        const char *what;
        WorldQuad quad;
        float y;          // the projectile's height over the quad
        int flying;       // racer 0 rides a flyer
        int hit;          // the test's result
        float vx, vy, vz; // velocity after
        float yAfter;
    } cases[] = {
        {"floor", {-5, 0, -5, 5, 0, 5, Grey}, 0.1f, 0, 0, 0, 0, 0, 0.0f},
        {"floor in a flying race", {-5, 0, -5, 5, 0, 5, Grey}, 0.1f, 1, 0, 0, 1000, 0, 0.1f},
        {"floor facing down", {5, 0, -5, -5, 0, 5, Grey}, 0.1f, 0, 0, 0, -1000, 0, 0.1f},
        {"no floor near", {-5, 0, -5, 5, 0, 5, Grey}, 2.0f, 0, 0, 0, -1000, 0, 2.0f},
        {"wall ahead", {-5, -1, 0.1f, 5, 3, 0.1f, Grey}, 0.0f, 0, 1, 1000, 0, -1000, 0.0f},
        {"wall ahead, other winding", {5, -1, 0.1f, -5, 3, 0.1f, Grey}, 0.0f, 0, 1, 1000, 0, -1000, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        UseWorld({c.quad});
        if (c.flying) {
            Ride(0);
            Vehicles[0].vehicleClass = 100.0f;
        }
        int i = Spawn(POWER_SHOT, 0, RwV3d{0.0f, c.y, 0.0f}, RwV3d{1000.0f, 0.0f, 1000.0f});
        Projectile *p = &Projectiles[i];
        // Where no wall is expected the projectile has no sideways speed, so that only the floor's
        // effect on its vertical speed and height shows.
        if (c.hit == 0)
            p->velocity[0] = p->velocity[2] = 0.0f;
        // Pose 1 is the one whose height is checked below, so it is made the projectile's previous
        // pose before the call.
        p->previousPose = 1;
        // The result reports walls only: resting on a floor still gives 0. The wall lies across z,
        // so just that part of the velocity changes sign and (1000, 0, 1000) becomes (1000, 0,
        // -1000).
        EXPECT_EQ(PowerProjectileWorldTest(p), c.hit);
        EXPECT_NEAR(p->velocity[0], c.vx, 1e-2f);
        EXPECT_NEAR(p->velocity[1], c.vy, 1e-2f);
        EXPECT_NEAR(p->velocity[2], c.vz, 1e-2f);
        // On a floor the projectile is set down onto it, from 0.1 to 0; in the other cases its
        // height stays as it was.
        EXPECT_NEAR(p->poses[1].pos.y, c.yAfter, 1e-5f);
    }
}

// ---------------------------------------------------------------- hits

TEST_F(PowerFire, HitsThrowBurstAndKickByKindShieldAndGround)
{
    enum { ON_FOOT, KART, FLYER };
    // A running shield (timer 2) or wheels off the ground only spare the racer the throw; the
    // projectile still bursts, kicks the camera and is used up. A shot passes its owner by, but a
    // trap that has armed, somewhere between ages 400 and 600, catches even the racer who laid it.
    const struct {
        const char *what;
        int kind, owner;
        float age;
        int ride, shield, airborne;
        int thrown, stars, kicked, freed;
        float vy;   // racer 1's vertical speed after (from 0)
    } cases[] = {
        {"shot on a kart", POWER_SHOT, 0, 0, KART, 0, 0, 1, 16, 1, 1, 2500},
        {"shot on its owner", POWER_SHOT, 1, 0, KART, 0, 0, 0, 0, 0, 0, 0},
        {"homing shot on foot", POWER_HOMING_SHOT, 0, 0, ON_FOOT, 0, 0, 1, 16, 1, 1, 2500},
        {"shielded kart", POWER_SHOT, 0, 0, KART, 2, 0, 0, 16, 1, 1, 0},
        {"a held shield does not protect", POWER_SHOT, 0, 0, KART, 1, 0, 1, 16, 1, 1, 2500},
        {"kart in the air", POWER_SHOT, 0, 0, KART, 0, 1, 0, 16, 1, 1, 0},
        {"fresh trap", POWER_TOSS_TRAPS, 0, 400, KART, 0, 0, 0, 0, 0, 0, 0},
        {"armed trap on its layer", POWER_TOSS_TRAPS, 1, 600, KART, 0, 0, 1, 16, 1, 1, 2500},
        {"smoke bomb", POWER_SMOKE_BOMB, 0, 600, KART, 0, 0, 0, 0, 0, 0, 0},
        {"drag trap", POWER_DRAG_TRAPS, 0, 600, KART, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        RpRandomSeed(5);
        // The position must be set before Ride, which copies it into the vehicle's pose; otherwise
        // the kart would stay at 200 and nothing would touch it.
        Ants[1].poses[0].pos = {0.0f, 0.0f, 0.0f};
        if (c.ride != ON_FOOT)
            Ride(1);
        Vehicles[1].shieldTimer = c.shield;
        if (c.airborne)
            Vehicles[1].wheelsOnGround = 0.0f;
        Views[1].followedRacer = 1;
        // This points at the live velocity, so the same pointer sets the speed before the hit and
        // reads the result after it.
        float *velocity = PowerHolderVelocity(1);
        velocity[2] = 400.0f;
        // The projectile rests about 0.17 from the racer, so the contact comes from its place
        // alone and not from any movement.
        int i = Spawn(c.kind, c.owner, RwV3d{0.1f, 0.1f, 0.1f}, RwV3d{0.0f, 0.0f, 0.0f}, c.age);
        PowerProjectilesCollide(25.0f);
        // The flag for being thrown is kept on the ant when on foot and on the vehicle when
        // riding.
        int launched = c.ride == ON_FOOT ? Ants[1].launched : Vehicles[1].launched;
        EXPECT_EQ(launched, c.thrown);
        EXPECT_FLOAT_EQ(velocity[1], c.vy);
        EXPECT_EQ(Stars(), c.stars);
        EXPECT_EQ(Views[1].pullBackTimer != 0.0f, c.kicked);
        EXPECT_EQ(Projectiles[i].kind == 0, c.freed);
        // PlayerCount is 1, so racer 1 belongs to the computer: its 400 forward drops to 100 as it
        // is thrown upwards.
        if (c.thrown) {   // a computer racer keeps a quarter of its speed
            EXPECT_FLOAT_EQ(velocity[2], 100.0f);
        }
        if (c.kind == POWER_DRAG_TRAPS) {   // slowed each sub-step, never used up
            EXPECT_FLOAT_EQ(velocity[2], 400.0f * 0.95f);
        }
    }
}

TEST_F(PowerFire, TheKickStartsOnlyForAFollowedRacersIdleView)
{
    // The kick sets an idle timer to 0.01. It leaves the timer alone if the view follows someone
    // else, and a kick already running at 5 is not started over.
    const struct {
        int racer, followed;
        float before, after;
    } cases[] = {{0, 0, 0.0f, 0.01f}, {0, 1, 0.0f, 0.0f}, {2, 2, 5.0f, 5.0f}, {5, 5, 0.0f, 0.0f}};
    for (const auto &c : cases) {
        // A racer number past the last view has no view of its own, so view 0 is watched instead
        // to see that it stays untouched.
        int v = c.racer < VIEW_COUNT_MAX ? c.racer : 0;
        Views[v].followedRacer = c.followed;
        Views[v].pullBackTimer = c.before;
        PowerKickCamera(c.racer);
        EXPECT_FLOAT_EQ(Views[v].pullBackTimer, c.after) << c.racer;
    }
}

// ---------------------------------------------------------------- shields

TEST_F(PowerFire, ShieldTimersEndAtTheStartEvenOnAFrameOfNoTicks)
{
    // A running shield gains 75 for a step of 50 ticks, so 2 becomes 77, and 29990 would reach
    // 30065, past the end, and is cleared to 0. The value 1 is a shield held ready: it does not
    // count up in the race, but the frozen start takes it away like a running one.
    const struct {
        const char *what;
        int frozen, ticks, before, after;
    } cases[] = {
        {"line-up frame of no ticks", 1, 0, 500, 0},
        {"race frame of no ticks", 0, 0, 500, 500},
        {"countdown runs it out", 1, 50, 500, 0},
        {"one step", 0, 50, 2, 77},
        {"the last step", 0, 50, 29990, 0},
        {"held and ready at the start", 1, 50, 1, 0},
        {"held and ready in the race", 0, 50, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // This has to follow SetUp, which sets it to 0.
        RacersFrozen = c.frozen;
        Vehicles[0].shieldTimer = c.before;
        Vehicles[0].boostTicks = 3000;
        PowerUpdateBugTimers(c.ticks);
        EXPECT_EQ(Vehicles[0].shieldTimer, c.after);
        // The frozen start wipes the boost too, even when no ticks pass. In the race this call
        // leaves the boost alone.
        EXPECT_EQ(Vehicles[0].boostTicks, c.frozen ? 0 : 3000);
        if (c.after == 0) {
            EXPECT_EQ(Vehicles[0].shieldMorphTime, 0.0f);
        }
    }
    // TearDown does not reset this flag, so it is put back here for whatever runs next.
    RacersFrozen = 0;
}

TEST_F(PowerFire, AShieldRunsFourHundredStepsGrowingFirstAndShrinkingLast)
{
    // From 2, at 75 a step, 399 steps reach 29927 and the 400th reaches 30002, which ends the
    // shield.
    Vehicles[0].shieldTimer = 2;
    int steps = 0;
    float most = 0.0f;
    while (Vehicles[0].shieldTimer > 1 && steps < 1000) {
        PowerUpdateBugTimers(50);
        steps++;
        // The peak has to be gathered on the way, because the last step sets the morph time back
        // to 0.
        most = fmaxf(most, Vehicles[0].shieldMorphTime);
        if (steps == 200) {
            EXPECT_NEAR(Vehicles[0].shieldMorphTime, 0.45f, 1e-5f);
        }
    }
    EXPECT_EQ(steps, 400);
    EXPECT_NEAR(most, 0.65f, 1e-5f);   // 0.45, then four more steps of 0.05 before the end
    EXPECT_EQ(Vehicles[0].shieldMorphTime, 0.0f);
}

// ---------------------------------------------------------------- the dispenser

TEST_F(PowerFire, TheDispenserLaysFourTrapsAtItsTimesAndIsSpentAfter)
{
    // a dispenser model, to see that the shrinking one is never drawn mirrored
    RpGeometry *cube = KitSampleCube(0.1f);
    RpClump *model = KitSampleSingleAtomicClump(cube);
    // This gives up only the test's own reference; the clump holds one of its own and keeps the
    // geometry alive.
    RpGeometryDestroy(cube);
    ASSERT_NE(model, nullptr);
    PowerModelsG[0] = model;
    const struct {
        int views;
        int spentFrame;
    } cases[] = {{1, 153}, {2, 77}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.views);
        TearDown();
        SetUp();
        Vehicle *v = &Vehicles[0];
        v->powerWord = POWER_TOSS_TRAPS;
        v->powerHeld = 1;
        // A timer of 2 is the state a press leaves the dispenser in, so the test starts right
        // after the use.
        v->powerTimer = 2;
        std::vector<int> dropTimes, dropFrames;
        int spent = 0;
        for (int frame = 1; frame <= 400 && !spent; frame++) {
            for (int view = 0; view < c.views; view++) {
                // Drawing is what advances the dispenser, by 50 a call, so its drops are found by
                // comparing the count around each draw. The first comes at 2 + 20 * 50 = 1002 and
                // the others follow 41 draws apart.
                int drops = v->dispenserDrops;
                PowerRenderPickups();
                const RwMatrix *m = RwFrameGetMatrix(model->frame);
                RwV3d across;
                // The product of right with up cross at is positive for a proper rotation at any
                // positive scale (1 for the identity), negative once the model is mirrored, and
                // zero if it has shrunk flat.
                RwV3dCrossProduct(&across, &m->up, &m->at);
                EXPECT_GT(RwV3dDotProduct(&m->right, &across), 0.0f) << "at " << v->powerTimer;
                if (v->dispenserDrops != drops) {
                    dropTimes.push_back(v->powerTimer);
                    dropFrames.push_back(frame);
                }
            }
            if (v->powerHeld == 0)
                spent = frame;
        }
        EXPECT_EQ(dropTimes, (std::vector<int>{1002, 3052, 5102, 7152}));
        if (c.views == 1) {
            EXPECT_EQ(dropFrames, (std::vector<int>{20, 61, 102, 143}));
        }
        // The charge goes at draw 153, as 2 + 153 * 50 = 7652. With two views a frame that is the
        // first draw of frame 77, and the second one must leave the timer where it is.
        EXPECT_EQ(spent, c.spentFrame);
        EXPECT_EQ(v->powerTimer, 7652);
        for (int i = 0; i < 4; i++) {
            const Projectile &p = Projectiles[i];
            EXPECT_EQ(p.kind, POWER_TOSS_TRAPS);
            EXPECT_EQ(p.owner, 0);
            EXPECT_EQ(p.chargeNumber, i);
            EXPECT_FLOAT_EQ(p.hoverHeight, 0.1f);
            EXPECT_EQ(p.velocity[0] * p.velocity[0] + p.velocity[1] * p.velocity[1] + p.velocity[2] * p.velocity[2],
                      0.0f);
        }
        // The fifth slot must still be free, which shows that no more than four traps were laid.
        EXPECT_EQ(Projectiles[4].kind, 0);
    }
    // The table lets go of the model before it is destroyed, so that no later draw reaches a freed
    // clump.
    PowerModelsG[0] = nullptr;
    RpClumpDestroy(model);
}

// ---------------------------------------------------------------- boxes

TEST_F(PowerFire, BoxesTakeTheirWordsColourAndTheAmbientLightIsPutBack)
{
    // The test puts its own light in the course's slot, so it knows the exact colour that has to
    // be there again after the draw.
    RpLight *ambient = RpLightCreate(rpLIGHTAMBIENT);
    ASSERT_NE(ambient, nullptr);
    const RwRGBAReal course = {0.3f, 0.4f, 0.5f, 1.0f};
    RpLightSetColor(ambient, &course);
    RpLight *saved = CurrentCourse->lights[1];
    CurrentCourse->lights[1] = ambient;
    const struct {
        int kinds[2];
        RwRGBA colour;
    } cases[] = {
        {{POWER_HOMING_SHOT, 0}, {255, 0, 0, 255}},      {{POWER_SHOT, 0}, {255, 192, 192, 255}},
        {{POWER_TOSS_TRAPS, 0}, {0, 255, 0, 255}},       {{POWER_DRAG_TRAPS, 0}, {192, 255, 128, 255}},
        {{POWER_BOOST, 0}, {192, 64, 255, 255}},         {{POWER_SHIELD, 0}, {128, 128, 128, 255}},
        {{POWER_SHOT, POWER_BOOST}, {64, 64, 64, 255}},  // two items cycle: frame 0 gives the floor
    };
    RpGeometry *cube = KitSampleCube(0.25f);
    RpClump *model = KitSampleSingleAtomicClump(cube);
    RpGeometryDestroy(cube);
    ASSERT_NE(model, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kinds[0]);
        // One box is filled by hand: it must be ready and in view to be drawn, and a second kind
        // of 0 means that it holds a single item.
        PowerPickup *box = &Pickups[3];
        *box = PowerPickup{};
        box->model = model;
        box->state = PICKUP_READY;
        box->inView = 1;
        box->kinds[0] = c.kinds[0];
        box->kinds[1] = c.kinds[1];
        PowerRenderPickups();
        // The colour stays on the model's material after the draw, so it can be read back from
        // there.
        RwRGBA got = ClumpGetFirstMaterial(model)->color;
        EXPECT_EQ(got.red, c.colour.red);
        EXPECT_EQ(got.green, c.colour.green);
        EXPECT_EQ(got.blue, c.colour.blue);
        // The comparison is byte for byte, since the light must get its old colour back and not
        // one worked out again with rounding.
        const RwRGBAReal *after = RpLightGetColor(ambient);
        EXPECT_EQ(memcmp(after, &course, sizeof(course)), 0);
    }
    // The box and the course drop their pointers first; only then are the light and the model
    // destroyed.
    Pickups[3] = PowerPickup{};
    CurrentCourse->lights[1] = saved;
    RpLightDestroy(ambient);
    RpClumpDestroy(model);
}

}  // namespace
