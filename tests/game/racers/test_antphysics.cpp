// Ants on foot: headings and plane normals, the update's chunks and the pose
// fold, gravity, feet landing and standing, hop and no-collision surfaces,
// contacts (bonks, wall hits), ant-ant collisions, reset triggers, the held
// start, and the movement: thrust and turns, the start push, jumps, scored
// tricks, timers, the bonk, the stop rule, the simple control on a slope and
// placing an ant.
#include "ant_fixture.h"

#include <math.h>

namespace {

TEST(AntHeadings, HeadingsAndPlaneNormals)
{
    const struct { float x, z, h; } cases[] = {{0, 1, 0},  {1, 0, 90},   {0, -1, 180}, {-1, 0, 270},
                                               {0, 0, 0},  {1, 1, 45},   {-1, -1, 225}, {1, -1, 135}};
    for (auto c : cases)
        EXPECT_NEAR(HeadingDegrees(c.x, c.z), c.h, 1e-3f) << c.x << ", " << c.z;
    float a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {1, 0, 0}, n[3] = {7, 7, 7};
    TrianglePlaneNormal(a, b, c, n);   // (a - b) x (a - c)
    EXPECT_FLOAT_EQ(n[1], 1.0f);
    float d[3] = {2, 0, 0}, m[3] = {7, 7, 7};
    TrianglePlaneNormal(a, c, d, m);   // on a line: untouched
    EXPECT_FLOAT_EQ(m[0], 7.0f);
}

TEST_F(AntStage, GravityComesFromTheCourseAndNeverDividesByZero)
{
    Floor();
    Place(0, 0, 0, 0, 90);
    AntPhysicsUpdate(50);
    EXPECT_NEAR(PhysicsGravity, 2.72224f, 1e-4f);
    EXPECT_NEAR(PhysicsGravityInverse, 1102.03f, 0.01f);
    for (float gravity : {0.0f, -5.0f}) {
        CurrentCourse->gravity = gravity;
        Run(10);
        EXPECT_NEAR(PhysicsGravity, 2.72224f, 1e-4f);
        EXPECT_TRUE(isfinite(Ants[0].velocity[1]) && isfinite(AntCurrentPose(&Ants[0])->pos.y));
    }
    // a long frame is simulated as 200 ticks, as the karts' is
    Ants[0].bodyContactSeconds = 1.0f;
    AntPhysicsUpdate(3000);
    EXPECT_NEAR(Ants[0].bodyContactSeconds, 1.0f - 200.0f / 3000.0f, 1e-5f);
}

TEST_F(AntStage, AnAntPlacedOnTheFloorLandsAndStands)
{
    Floor();
    Ant *ant = Place(0, 0, 0, 0, 90);
    RacersFrozen = 1;   // the start hold gives the feet their grip
    AntPhysicsUpdate(50);
    EXPECT_EQ(ant->feetOnGround, 0.0f);   // counted before the first sub-steps planted them
    for (const FootRecord &foot : ant->feet)
        EXPECT_EQ(foot.state, 1);
    AntPhysicsUpdate(50);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    RacersFrozen = 0;
    Run(120);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.y, 0.0f, 0.02f);
    EXPECT_NEAR(AntCurrentPose(ant)->up.y, 1.0f, 1e-4f);
    EXPECT_EQ(ant->currentSlot, 0);
    EXPECT_EQ(ant->resetState, 0);
}

TEST_F(AntStage, OnARampTheBodyTurnsOntoTheGround)
{
    // rising 0.3 a unit along +z (about 16.7 degrees)
    CurrentCourse->world = Keep(QuadWorld({{-10, -3, -10, 10, 3, 10, Grey}}));
    Ant *ant = Place(0, 0, 0, 0, 90);
    RacersFrozen = 1;
    Run(20);
    float n[3] = {0.0f, 1.0f / sqrtf(1.09f), -0.3f / sqrtf(1.09f)};
    const RwMatrix *pose = AntCurrentPose(ant);
    EXPECT_NEAR(pose->up.y, n[1], 2e-3f);
    EXPECT_NEAR(pose->up.z, n[2], 2e-3f);
    EXPECT_NEAR(ant->footPlaneNormal[2], n[2], 2e-3f);
    EXPECT_NEAR(pose->pos.y, 0.3f * pose->pos.z, 0.02f);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    EXPECT_LT(ant->slopeDirection[2], -0.9f);   // downhill: toward -z
}

TEST_F(AntStage, AnOddNumberOfSubStepsFoldsTheNewestPoseAway)
{
    Ant *ant = Place(0, 0, 100, 0, 90);   // in the air, nothing below
    ant->velocity[0] = 3600.0f;         // 10 units a second
    AntPhysicsUpdate(60);                 // sub-steps of 25, 25 and 10
    EXPECT_EQ(ant->currentSlot, 0);
    EXPECT_EQ(memcmp(&ant->poses[0], &ant->poses[1], sizeof(RwMatrix)), 0);
    // the first two sub-steps stand (the update's chunk of 10 is lost)
    EXPECT_NEAR(AntCurrentPose(ant)->pos.x, 10.0f * 50.0f / 3000.0f, 2e-3f);
    AntPhysicsUpdate(50);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.x, 10.0f * 100.0f / 3000.0f, 5e-3f);
}

TEST_F(AntStage, ForwardBlendRisesByTheWholeUpdatePerChunk)
{
    Ant *ant = Place(0, 0, 100, 0, 90);
    ant->forwardBlend = 0.0f;
    ant->velocity[0] = 100.0f;
    ant->forward[0] = 1.0f;
    AntPhysicsUpdate(150);
    EXPECT_NEAR(ant->forwardBlend, 0.45f, 1e-5f);
}

TEST_F(AntStage, HopSurfacesAndTheNoCollisionColour)
{
    Floor();
    CurrentCourse->hoppyWorlds[0] = Keep(QuadWorld({{-1, 0, -1, 1, 0, 1, AntHopColour}, {5, 0, -1, 7, 0, 1, Grey}}));
    Ant *ant = Place(0, 0, 0, 0, 90);
    RacersFrozen = 1;
    Run(2);
    EXPECT_EQ(ant->aiDriver.onJumpSurface, 1);
    Ant *other = Place(1, 6, 0, 0, 90);
    RacerCount = 2;
    Run(2);
    EXPECT_EQ(other->aiDriver.onJumpSurface, 0);
    // a no-collision floor carries no foot
    TearDown();
    worlds.clear();
    CurrentCourse->world = Keep(QuadWorld({{-50, 0, -50, 50, 0, 50, {99, 99, 99, 255}}}));
    ant = Place(0, 0, 0, 0, 90);
    RacerCount = 1;
    Run(10);
    for (const FootRecord &foot : ant->feet) {
        EXPECT_EQ(foot.state, 0);
        EXPECT_EQ(foot.materialIndex, -1);
    }
}

TEST_F(AntStage, AnInvisibleWorldIsTheOnlyGround)
{
    Floor();
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld({{-50, -1, -50, 50, -1, 50, Grey}}));
    Ant *ant = Place(0, 0, 0, 0, 90);
    RacerCount = 1;
    RacersFrozen = 1;
    Run(60);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.y, -1.0f, 0.03f);
}

TEST_F(AntStage, BodyContactsBonkOrHitAWall)
{
    for (float speed : {1300.0f, 1100.0f}) {
        Ant *ant = Place(0, 0, 0, 0, 90);
        ant->feetOnGround = 4.0f;
        ant->speed = speed;
        ant->contacts[5].materialIndex = 0;
        ant->contacts[5].approachCosine = -0.85f;
        ant->contacts[5].approachSpeed = -0.85f * speed;
        ant->contacts[5].normal[0] = -1.0f;
        ant->touchingContacts = 1;
        ant->velocity[0] = speed;
        AntResolveContacts(ant);
        EXPECT_EQ(ant->bodyHitTicks, 3000);
        EXPECT_EQ(ant->bonkTicks, speed > 1200.0f ? 1.0f : 0.0f) << speed;
        EXPECT_EQ(ant->wallHitTicks, speed > 1200.0f ? 0 : 1500) << speed;
        // pushed back off the wall: (speed + 2 x 0.85 x speed x -1) x 0.9
        EXPECT_NEAR(ant->velocity[0], (speed - 2.0f * 0.85f * speed) * 0.9f, 0.01f);
        EXPECT_EQ(ant->activeThisStep, 1);
    }
}

TEST_F(AntStage, AntsWhoseBodiesMeetArePushedApart)
{
    Floor();
    Ant *a = Place(0, 0, 0, 0, 90), *b = Place(1, 0.15f, 0, 0, 90);
    for (Ant *ant : {a, b})
        for (int j = 0; j < RACER_CONTACT_POINTS; j++) {
            RwV3d p = {ant->localContactPoints[j][0], ant->localContactPoints[j][1], ant->localContactPoints[j][2]}, w;
            RwV3dTransformPoint(&w, &p, AntCurrentPose(ant));
            ant->worldContactPoints[j][0] = w.x, ant->worldContactPoints[j][1] = w.y, ant->worldContactPoints[j][2] = w.z;
        }
    ASSERT_EQ(AntCollideAnts(a, b, 1, 0), 1);
    // at rest: the least impulse (5000 over both masses) along x, and 100 away from the contact's centre
    auto pushOff = [](const Ant *ant, float impulse) {
        float d[3] = {ant->velocity[0] - impulse, ant->velocity[1], ant->velocity[2]};
        return sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    };
    EXPECT_NEAR(pushOff(a, 25.0f), 100.0f, 0.01f);
    EXPECT_NEAR(pushOff(b, -25.0f), 100.0f, 0.01f);
    EXPECT_LT(a->velocity[0], 0.0f);
    EXPECT_GT(b->velocity[0], 0.0f);
    for (Ant *ant : {a, b}) {
        EXPECT_EQ(ant->controlLockTicks, 480);
        EXPECT_EQ(ant->bumpSound, 2);
        EXPECT_EQ(ant->bumpStrength, 5000.0f);
        EXPECT_EQ(ant->wobble, 0.0f);   // (0 + 1000) / 1000 x 5000 is no heavy hit
    }
    EXPECT_EQ(AntCollideAnts(a, b, 1, 1), 0);   // a second meeting asks no further try
    // 0.42 apart the boxes do not meet
    Ant *c = Place(2, 5, 0, 0, 90), *d = Place(3, 5.42f, 0, 0, 90);
    RacerCount = 4;
    RacersFrozen = 1;
    Run(3);
    EXPECT_EQ(c->controlLockTicks, 0);
    EXPECT_EQ(d->controlLockTicks, 0);
    EXPECT_NE(d->bumpSound, 2);
}

TEST_F(AntStage, LongFallsAndBodyContactsAskForAReset)
{
    Ant *ant = Place(0, 0, 1000, 0, 90);   // nothing below
    RacerCount = 1;
    FrameTime = 3000;
    AntPhysicsUpdate(50);
    AntPhysicsUpdate(50);
    AntPhysicsUpdate(50);
    AntPhysicsUpdate(50);
    EXPECT_EQ(ant->resetState, 0);
    AntPhysicsUpdate(50);
    AntPhysicsUpdate(50);   // 18000 ticks without a foot
    EXPECT_EQ(ant->resetState, 1);
    Ant *other = Place(1, 0, 1000, 0, 90);
    RacerCount = 2;
    other->bodyContactSeconds = 15.5f;
    AntPhysicsUpdate(1);
    EXPECT_EQ(other->resetState, 1);
}

TEST_F(AntStage, HeldRacersKeepOnlyTheirFall)
{
    RacersFrozen = 1;
    for (int mode : {0, 1}) {
        for (int racer : {0, 1}) {
            Ant *ant = Place(racer, 0, 10, 0, 90, mode);
            float v[3] = {100, -200, 300};
            memcpy(ant->velocity, v, sizeof(v));
            ant->angularVelocity[1] = 2.0f;
            AntIntegrateMotion(ant, &ant->poses[0], &ant->poses[1], 25);
            EXPECT_EQ(ant->velocity[0], 0.0f);
            EXPECT_EQ(ant->velocity[2], 0.0f);
            EXPECT_EQ(ant->angularVelocity[1], 0.0f);
            EXPECT_EQ(ant->velocity[1], mode == 1 && racer != 0 ? 0.0f : -200.0f) << mode << racer;
        }
    }
}

// ---- movement ----

struct AntMoves : AntStage {
    Ant *ant = nullptr;
    void SetUp() override
    {
        AntStage::SetUp();
        ant = Place(0, 0, 0, 0, 90);   // facing +x, as AntPlace's forward
    }
    // Plants the given feet on flat ground without running the physics step.
    void Plant(int feet = 4)
    {
        for (int k = 0; k < ANT_FEET; k++) {
            ant->feet[k].state = k < feet ? 1 : 0;
            ant->feet[k].normal[0] = ant->feet[k].normal[2] = 0.0f;
            ant->feet[k].normal[1] = 1.0f;
        }
        ant->feetOnGround = (float)feet;
        ant->footPlaneNormal[0] = ant->footPlaneNormal[2] = 0.0f;
        ant->footPlaneNormal[1] = 1.0f;
    }
    void Drive(int chunks = 1, float ticks = 50)
    {
        for (int c = 0; c < chunks; c++)
            AntDrive(0, ticks);
    }
};

TEST_F(AntMoves, TheStickRunsAndTurnsTheAntRelativeToTheCamera)
{
    // feet counted down at the start of the chunk but none planted: the thrust without friction
    Plant(0);
    ant->feetOnGround = 4.0f;
    ControlRecords[0].up = 255;
    Drive();
    EXPECT_NEAR(ant->velocity[0], 7000.0f * 50.0f / 4500.0f, 0.01f);
    EXPECT_NEAR(ant->velocity[2], 0.0f, 1e-3f);
    EXPECT_EQ(ant->angularVelocity[1], 0.0f);
    // 30 degrees off: the turn softened to 20, the thrust the full 30
    memset(ant->velocity, 0, sizeof(ant->velocity));
    ant->feetOnGround = 4.0f;
    float x = sinf(30.0f / 57.29578f), z = cosf(30.0f / 57.29578f);
    ControlRecords[0].left = (uint8_t)(x * 255.0f + 0.5f);
    ControlRecords[0].up = (uint8_t)(z * 255.0f + 0.5f);
    Drive();
    float turned = HeadingDegrees(ControlRecords[0].left / 255.0f, ControlRecords[0].up / 255.0f);
    EXPECT_NEAR(turned, 30.0f, 0.3f);
    EXPECT_NEAR(ant->angularVelocity[1], 20.0f * 50.0f / 3000.0f * 4.0f, 0.02f);
    EXPECT_NEAR(atan2f(fabsf(ant->velocity[2]), ant->velocity[0]) * 57.29578f, 30.0f, 0.3f);
}

TEST_F(AntMoves, TheStartChargeAndItsPush)
{
    Plant(3);
    RacersFrozen = 1;
    ControlRecords[0].up = (uint8_t)(0.3f * 255);
    Drive(10);
    EXPECT_EQ(ant->startCounter, 0);
    ControlRecords[0].up = (uint8_t)(0.6f * 255 + 1);
    Drive(30);   // half a second
    EXPECT_EQ(ant->startCounter, 1500);
    // rated as a push of 3000 ticks
    RacersFrozen = 0;
    ControlRecords[0].up = 0;
    ant->startResult = 1;
    ant->startCounter = 3000;
    Drive(59);
    EXPECT_EQ(ant->startResult, 1);
    Drive();
    EXPECT_EQ(ant->startResult, 0);
    EXPECT_EQ(ant->startCounter, 0);
    // the simple control is always held at 100 and pushes along the slope
    ant->mode = 1;
    RacersFrozen = 1;
    Drive();
    EXPECT_EQ(ant->startCounter, 100);
}

TEST_F(AntMoves, JumpsByControlAndCharge)
{
    // normal: one press jumps 3300 once the race has run
    Plant(3);
    ant->trackState.raceTime = 501;
    ControlRecords[0].secondAction = 255;
    Drive();
    EXPECT_NEAR(ant->velocity[1], 3300.0f, 0.01f);
    EXPECT_EQ(ant->landingBlend, 0.75f);
    EXPECT_EQ(ant->jumpTicks, 50.0f);
    // simple: half a second of charge gives 1.75 (5775), two seconds are cut to 2.0 (6600)
    const struct { int chunks; float charge, push; } charges[] = {{30, 1.75f, 5775.0f}, {120, 2.0f, 6600.0f}};
    for (auto c : charges) {
        ant = Place(0, 0, 0, 0, 90, 1);
        Plant(3);
        ControlRecords[0].secondAction = 255;
        Drive(c.chunks);
        EXPECT_EQ(ant->velocity[1], 0.0f) << "no jump while charging";
        EXPECT_NEAR(ant->jumpCharge, c.chunks == 30 ? 1.75f : 4.0f, 1e-4f);
        ControlRecords[0].secondAction = 0;
        Drive();
        EXPECT_NEAR(ant->velocity[1], c.push, 0.05f);
        EXPECT_EQ(ant->jumpCharge, 0.0f);
    }
}

TEST_F(AntMoves, LandingsScoreTricksInTheSimpleControl)
{
    const struct { float spin, value; int boost; } cases[] = {
        {350, 360, 3600}, {100, 0, 0}, {164, 180, 900}, {700, 720, 7200}, {500, 540, 5400}};
    for (auto c : cases) {
        ant = Place(0, 0, 0, 0, 90, 1);
        Vehicles[0].boostTicks = 0;
        ant->trickValue = 0.0f;
        Plant(3);
        ant->jumpTicks = 400.0f;
        ant->trickSpin = c.spin;
        Drive();
        EXPECT_EQ(ant->jumpTicks, 0.0f);
        EXPECT_EQ(ant->landingBlend, 1.0f - 50.0f / 1000.0f);
        EXPECT_EQ(ant->trickValue, c.value) << c.spin;
        EXPECT_EQ(Vehicles[0].boostTicks, c.boost) << c.spin;
        EXPECT_EQ(ant->trickDisplayTicks, c.value ? 6000.0f : 0.0f);
    }
}

TEST_F(AntMoves, TimersBonksAndTheStopRule)
{
    Plant(3);
    ant->bodyHitTicks = 7000;
    ant->wallHitTicks = 1500;
    Drive();
    EXPECT_EQ(ant->bodyHitTicks, 0);
    EXPECT_EQ(ant->wallHitTicks, 1450);
    // a bonk lasts 90 chunks and damps the motion by 1 - 2 x 50 / 3000 each
    ant->bonkTicks = 1.0f;
    ant->velocity[1] = 3000.0f;
    ant->feetOnGround = 0.0f;
    for (FootRecord &foot : ant->feet)
        foot.state = 0;
    Drive(89);
    EXPECT_GT(ant->bonkTicks, 0.0f);
    Drive();
    EXPECT_EQ(ant->bonkTicks, 0.0f);
    // slow on the ground: stopped
    Plant(4);
    float v[3] = {10, 0, 5};
    memcpy(ant->velocity, v, sizeof(v));
    ant->speed = 11.0f;
    Drive();
    EXPECT_EQ(ant->velocity[0], 0.0f);
    EXPECT_EQ(ant->speed, 0.0f);
}

TEST_F(AntMoves, FlatGroundGivesTheSimpleControlNoTurnsOrHops)
{
    ant = Place(0, 0, 0, 0, 90, 1);
    Plant(4);
    ant->trackState.raceTime = 4000000;
    ant->brakeTicks = 500.0f;
    Drive(5);
    EXPECT_EQ(ant->angularVelocity[1], 0.0f);
    EXPECT_EQ(ant->velocity[1], 0.0f);
    EXPECT_EQ(ant->autoHopTicks, 0.0f);
}

TEST_F(AntMoves, AnIdleAntOnASlopeHops)
{
    ant = Place(0, 0, 0, 0, 90, 1);
    Plant(4);
    // a slope of about 20 degrees, falling toward -z
    float n[3] = {0.0f, cosf(0.35f), sinf(0.35f)};
    for (FootRecord &foot : ant->feet)
        memcpy(foot.normal, n, sizeof(n));
    memcpy(ant->footPlaneNormal, n, sizeof(n));
    ant->slopeDirection[0] = 0.0f, ant->slopeDirection[1] = n[1] - 1.0f, ant->slopeDirection[2] = n[2];
    float length = sqrtf(ant->slopeDirection[1] * ant->slopeDirection[1] + n[2] * n[2]);
    ant->slopeDirection[1] /= length, ant->slopeDirection[2] /= length;
    ant->trackState.raceTime = 4000000;
    Drive();
    EXPECT_EQ(ant->autoHopTicks, 50.0f);
    EXPECT_EQ(ant->jumpTicks, 50.0f);
    EXPECT_EQ(ant->activeThisStep, 1);   // the slope's pull is strong enough to move it
    EXPECT_GT(ant->velocity[2], 1400.0f * n[2]);
}

TEST_F(AntMoves, PlacingTwiceGivesOneState)
{
    ant->bonkTicks = 5.0f, ant->jumpTicks = 3.0f, ant->controlLockTicks = 9, ant->startResult = 2;
    ant->velocity[0] = 40.0f;
    Views[0].history[3].pos.x = 5.0f;
    AntPlace(ant, 3, 1, 2, 45);
    RwMatrix first = ant->poses[0];
    AntPlace(ant, 3, 1, 2, 45);
    EXPECT_EQ(memcmp(&first, &ant->poses[0], sizeof(first)), 0);
    EXPECT_EQ(memcmp(&ant->poses[0], &ant->poses[1], sizeof(first)), 0);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    EXPECT_EQ(ant->bonkTicks + ant->jumpTicks + ant->velocity[0], 0.0f);
    EXPECT_EQ(ant->controlLockTicks + ant->startResult + ant->currentSlot, 0);
    EXPECT_EQ(ant->otherSlot, 1);
    EXPECT_EQ(ant->forward[0], 1.0f);
    EXPECT_EQ(ant->sideAxis[2], 1.0f);
    EXPECT_EQ(ant->slopeDirection[0], 1.0f);
    EXPECT_EQ(Views[0].history[3].pos.x, 0.0f);
    EXPECT_NEAR(ant->poses[0].pos.x, 3.0f, 1e-6f);
    EXPECT_NEAR(ant->poses[0].at.x, sinf(45.0f / 57.29578f), 1e-5f);
}

}   // namespace
