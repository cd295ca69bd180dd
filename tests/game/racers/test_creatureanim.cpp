// Creature animation: the wing's beat (angles, pivots, the long-run wrap),
// the insect's bob, drift and the roll cage's rock on frames made here; and
// the ant mixer on the sample lump's models: pose weights, tilt rings, what
// the output pose is blended from on foot and riding, and that it follows
// speed and steering.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include "racers/antmodels.h"
#include "racers/creatureanim.h"
#include "base/racers.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include "startdata.h"
#include "testutil.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

void FillSineTable()
{
    for (int i = 0; i < SINE_TABLE_SIZE; i++)
        SineTable[i] = sinf((float)i * 6.28319f / (float)SINE_TABLE_SIZE);
}

// A kart of the type with a creature and a wing frame (the wing below the
// creature, the creature at its rest position (0, 0.3, -0.1)).
struct KartFrames : ::testing::Test {
    RwFrame *creature = nullptr, *wing = nullptr;
    RpAtomic *creatureAtomic = nullptr, *wingAtomic = nullptr;
    Vehicle *v = &Vehicles[0];

    void SetUp() override
    {
        RacersClearState();
        FillSineTable();
        creature = RwFrameCreate();
        wing = RwFrameCreate();
        RwFrameSetIdentity(creature);
        RwFrameSetIdentity(wing);
        RwFrameAddChild(creature, wing);
        creatureAtomic = RpAtomicCreate();
        wingAtomic = RpAtomicCreate();
        RpAtomicSetFrame(creatureAtomic, creature);
        RpAtomicSetFrame(wingAtomic, wing);
        v->creaturePart.atomic = creatureAtomic;
        v->wingAtomic = wingAtomic;
        v->creaturePart.attached = 1;
        const float offset[3] = {0.0f, 0.3f, -0.1f};
        memcpy(v->creaturePart.offset, offset, sizeof(offset));
        RwMatrixSetIdentity(&v->creaturePart.localMatrix);
        v->creaturePart.localMatrix.pos = {0.0f, 0.3f, -0.1f};
    }
    void TearDown() override
    {
        RpAtomicDestroy(creatureAtomic);
        RpAtomicDestroy(wingAtomic);
        RwFrameDestroy(wing);
        RwFrameDestroy(creature);
        RacersClearState();
    }
};

void ExpectV3(const RwV3d &v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(WingFlap, AnglesFollowTheFrameCountAndStayExactAfterHours)
{
    FillSineTable();
    struct Case {
        float rate;
        int32_t frames;
        float degrees;
    } cases[] = {{0.0f, 1, 22.3306f}, {0.0f, 2, 20.0802f}, {0.0f, 100, -11.7850f}, {0.0f, 0, 0.0f},
                 {0.7f, 1, 22.3306f},   // the beat is whole: 1204.7 -> 1204
                 {100.0f, 1, 25.0f * sinf(280 * 6.28319f / 1024)}};
    for (const Case &c : cases)
        EXPECT_NEAR(WingFlapAngle(c.rate, c.frames), c.degrees, 2e-4f) << c.rate << " " << c.frames;
    // past 2^31 / 1204 frames (8.3 hours) the product no longer fits an int:
    // the index is still the product modulo 1024
    for (int32_t frames : {1783624, 1783625, 1783700, 99999999, INT32_MAX}) {
        for (float rate : {0.0f, 55.0f, 3000.0f}) {
            int64_t k = (int64_t)floorf(1204.0f + rate);
            int index = (int)((k * (int64_t)frames) % 1024);
            EXPECT_EQ(WingFlapAngle(rate, frames), 25.0f * SineTable[index]) << frames << " " << rate;
        }
    }
    // a negative or undefined rate gives an angle, not a fault
    EXPECT_TRUE(isfinite(WingFlapAngle(-5000.0f, 77)));
    EXPECT_TRUE(isfinite(WingFlapAngle(NAN, 77)));
}

TEST(WingFlap, PivotsByType)
{
    struct Case {
        int type;
        int has;
        float y, z;
    } cases[] = {{1, 1, 0.483f, -0.343f}, {2, 1, 0.466f, -0.341f}, {3, 1, 0.458f, -0.236f}, {22, 1, 0.458f, -0.236f},
                 {4, 1, 0.263f, -0.133f}, {20, 1, 0.263f, -0.133f}, {10, 1, 0.25f, 0.0f},    {11, 1, 0.25f, 0.1f},
                 {12, 1, 0.203f, -0.006f}, {24, 1, 0.5f, -0.5f},  {9, 0, 0, 0},             {13, 0, 0, 0},
                 {26, 0, 0, 0},           {0, 0, 0, 0}};
    for (const Case &c : cases) {
        float pivot[3] = {9, 9, 9};
        EXPECT_EQ(WingPivot(c.type, pivot), c.has) << c.type;
        EXPECT_EQ(pivot[0], 0.0f);
        EXPECT_EQ(pivot[1], c.y) << c.type;
        EXPECT_EQ(pivot[2], c.z) << c.type;
    }
}

TEST_F(KartFrames, TheWingTurnsAboutItsRightAxisAtItsPivot)
{
    AnimFrameCount = 1;
    v->vehicleType = 1;
    VehicleAnimateCreatureFrame(v, 0.0f);
    const RwMatrix *m = RwFrameGetMatrix(wing);
    float a = 22.3306f / 57.29578f;
    ExpectV3(m->right, 1, 0, 0);
    ExpectV3(m->up, 0, cosf(a), sinf(a), 1e-4f);   // counter-clockwise about +x
    ExpectV3(m->pos, 0, 0.483f, -0.343f);
    // the next frame replaces the turn rather than adding to it
    AnimFrameCount = 2;
    VehicleAnimateCreatureFrame(v, 0.0f);
    a = 20.0802f / 57.29578f;
    ExpectV3(m->up, 0, cosf(a), sinf(a), 1e-4f);
    ExpectV3(m->pos, 0, 0.483f, -0.343f);
    // a type without a pivot turns in place; the winged karts and the roll cage do not flap
    v->vehicleType = 9;
    VehicleAnimateCreatureFrame(v, 0.0f);
    ExpectV3(m->pos, 0, 0, 0);
    for (int type : {5, 8, 21}) {
        RwFrameSetIdentity(wing);
        v->vehicleType = (uint8_t)type;
        VehicleAnimateCreatureFrame(v, 0.0f);
        ExpectV3(m->up, 0, 1, 0);
        ExpectV3(m->pos, 0, 0, 0);
    }
}

TEST_F(KartFrames, TheInsectBobsAboveItsRestPointAndDriftsOnceDetached)
{
    v->vehicleType = 1;
    const RwMatrix *m = RwFrameGetMatrix(creature);
    VehicleAnimateCreatureFrame(v, 0.0f);
    EXPECT_NEAR(m->pos.y, 0.3f, 1e-6f);
    EXPECT_NEAR(v->creaturePart.bobPhase, 0.05f, 1e-6f);
    VehicleAnimateCreatureFrame(v, 0.0f);
    EXPECT_NEAR(m->pos.y, 0.3f + 0.02f * sinf(0.05f), 1e-6f);
    ExpectV3(m->at, 0, 0, 1);
    // the phase drops by 360 once above it (not a whole turn: the bob skips there)
    v->creaturePart.bobPhase = 359.98f;
    VehicleAnimateCreatureFrame(v, 0.0f);
    EXPECT_NEAR(v->creaturePart.bobPhase, 0.03f, 1e-4f);

    // detached: 2 + 2 sin(phase) above the rest point, 0.01 along its forward a call
    v->creaturePart.attached = 0;
    v->creaturePart.bobPhase = 0.0f;
    float lowest = 9, highest = -9;
    for (int call = 1; call <= 200; call++) {
        VehicleAnimateCreatureFrame(v, 0.0f);
        lowest = fminf(lowest, m->pos.y - 0.3f);
        highest = fmaxf(highest, m->pos.y - 0.3f);
        if (call == 1) {
            EXPECT_NEAR(m->pos.y, 2.3f, 1e-6f);
        }
    }
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_LE(highest, 4.0f + 1e-5f);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 3.99f);
    EXPECT_NEAR(m->pos.z, -0.1f + 200 * 0.01f, 1e-3f);
    EXPECT_NEAR(m->pos.x, 0.0f, 1e-6f);

    // no bob for the winged karts and the types 10-14
    for (int type : {5, 8, 10, 12, 14}) {
        v->vehicleType = (uint8_t)type;
        v->creaturePart.bobPhase = 1.0f;
        VehicleAnimateCreatureFrame(v, 0.0f);
        EXPECT_EQ(v->creaturePart.bobPhase, 1.0f) << type;
    }
}

TEST_F(KartFrames, TheRollCageRocksBetweenItsLimits)
{
    v->vehicleType = 21;
    AnimFrameCount = 1;
    const RwMatrix *m = RwFrameGetMatrix(creature);
    struct Step {
        float angle;
        int direction;
    } steps[] = {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 1}, {8, 1}};
    for (const Step &s : steps) {
        VehicleAnimateCreatureFrame(v, 10.0f);   // 2 degrees a call
        EXPECT_NEAR(v->creaturePart.rockAngle, s.angle, 1e-5f);
        EXPECT_EQ(v->creaturePart.rockDirection, s.direction);
    }
    // turned about its forward axis and lifted by 0.2; the wing is left alone
    float a = 8.0f / 57.29578f;
    ExpectV3(m->right, cosf(a), sinf(a), 0, 1e-5f);
    ExpectV3(m->at, 0, 0, 1);
    ExpectV3(m->pos, -0.3f * sinf(a), 0.3f * cosf(a) + 0.2f, -0.1f, 1e-5f);
    ExpectV3(RwFrameGetMatrix(wing)->up, 0, 1, 0);
    for (int i = 0; i < 9; i++)   // 8 down to the far limit
        VehicleAnimateCreatureFrame(v, 10.0f);
    EXPECT_NEAR(v->creaturePart.rockAngle, -10.0f, 1e-5f);
    EXPECT_EQ(v->creaturePart.rockDirection, 0);
}

TEST_F(KartFrames, WingedKartsBeatFasterWithSpeed)
{
    // a two-shape wing looping in a second
    RwV3d half = {0.3f, 0.02f, 0.1f}, centre = {0, 0, 0};
    RpGeometry *g = KitSampleBox(&half, &centre, "wing", 0.2f);
    ASSERT_NE(g, nullptr);
    RpAtomicSetGeometry(wingAtomic, g);
    RpGeometryDestroy(g);
    RpMorphAtomicSetCurrentInterpolator(wingAtomic, 0);
    FrameSeconds = 0.1f;
    struct Case {
        int type;
        float speed, seconds;
    } cases[] = {{5, 1000, 0.05f}, {5, 20000, 0.4f}, {6, 1000, 0.1f}, {8, 2000, 0.2f}, {7, 9000, 0.4f},
                 {5, 0, 0.0f},     {21, 8000, 0.0f}};
    for (const Case &c : cases) {
        v->vehicleType = (uint8_t)c.type;
        v->speed = c.speed;
        RpMorphAtomicSetCurrentInterpolator(wingAtomic, 0);
        VehicleAnimateRacer(v, 0);
        EXPECT_NEAR(RpMorphAtomicGetTime(wingAtomic), c.seconds, 1e-5f) << c.type << " " << c.speed;
    }
}

// ---------------------------------------------------------------- the mixer

std::string sampleRoot;

struct AntMixer : ::testing::Test {
    static void SetUpTestSuite()
    {
        sampleRoot = MakeScratchFolder("creatureanim");
        ASSERT_TRUE(WriteSampleData(sampleRoot));
    }
    static void TearDownTestSuite() { RemoveFolder(sampleRoot); }
    void SetUp() override
    {
        ASSERT_EQ(chdir(sampleRoot.c_str()), 0);
        PermTexDictionary = RwTexDictionaryCreate();
        for (const char *name : {"black", "pellskin", "rillaskin", "dovraskin", "gosselskin", "velkorskin", "hanrikskin"})
            RwTexDictionaryAddTexture(PermTexDictionary, Solid(name, {90, 60, 30, 255}));
        ASSERT_EQ(LoadAntLumpFile("kivo.lmp"), 98 * 65536 + 42);
        RacersClearState();
        CreatureAnimClearState();
        FrameSeconds = 1.0f / 60.0f;
        GameType = 0;
        for (int n = 0; n < 2; n++) {
            AntModelSetUp(&AntModels[n], 0);
            ASSERT_EQ(AntModels[n].ready, 1);
            AntModels[n].animate = 1;
            Ants[n].model = &AntModels[n];
            Vehicles[n].vehicleType = 1;
        }
    }
    void TearDown() override
    {
        for (AntModel &model : AntModels)
            AntModelDestroy(&model);
        AntLumpRelease();
        RwTexDictionaryDestroy(PermTexDictionary);
        PermTexDictionary = nullptr;
        RacersClearState();
        EXPECT_EQ(chdir("/"), 0);
    }
};

// A node's pose in a hierarchy, by node id.
const RpHAnimStdKeyFrame &Pose(const RpHAnimHierarchy *h, int nodeId)
{
    int index = RpHAnimIDGetIndex(h, nodeId);
    EXPECT_GE(index, 0) << nodeId;
    return h->pose[index < 0 ? 0 : index];
}

RpHAnimStdKeyFrame Blend(const RpHAnimStdKeyFrame &a, const RpHAnimStdKeyFrame &b, float w)
{
    RpHAnimStdKeyFrame out;
    RpHAnimStdKeyFrameBlend(&out, &a, &b, w);
    return out;
}

void ExpectPose(const RpHAnimStdKeyFrame &got, const RpHAnimStdKeyFrame &want, const char *what)
{
    EXPECT_NEAR(got.q.real, want.q.real, 1e-5f) << what;
    EXPECT_NEAR(got.q.imag.x, want.q.imag.x, 1e-5f) << what;
    EXPECT_NEAR(got.q.imag.y, want.q.imag.y, 1e-5f) << what;
    EXPECT_NEAR(got.q.imag.z, want.q.imag.z, 1e-5f) << what;
    EXPECT_NEAR(got.t.x, want.t.x, 1e-5f) << what;
    EXPECT_NEAR(got.t.y, want.t.y, 1e-5f) << what;
    EXPECT_NEAR(got.t.z, want.t.z, 1e-5f) << what;
}

bool SamePose(const RpHAnimStdKeyFrame &a, const RpHAnimStdKeyFrame &b)
{
    return fabsf(a.q.real - b.q.real) < 1e-6f && fabsf(a.q.imag.x - b.q.imag.x) < 1e-6f &&
           fabsf(a.t.y - b.t.y) < 1e-6f;
}

// Node ids of the sample skeleton: 1 the root and 3 below it lie outside the
// upper body (2, with the head 4 and the arms 6-7 and 8-9); 5 is the lower leg.
TEST_F(AntMixer, PoseWeightsAndTheMorphAttachments)
{
    Ant *ant = &Ants[0];
    ant->lineUpPose = -0.5f;
    ant->sideValue = 0.25f;
    ant->wobble = -0.125f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_EQ(AntPoseWeights.leanLeft, 0.5f);
    EXPECT_EQ(AntPoseWeights.leanRight, 0.0f);
    EXPECT_EQ(AntPoseWeights.side, 0.25f);
    EXPECT_EQ(AntPoseWeights.wobble, -0.125f);
    for (RpAtomic *part : AntModels[0].morphAttachments)
        EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(part), 0.5f);
    // a second wobble wins over the lean; without either the attachments take
    // the pose blend on foot, 1 in the simple control, 0 riding
    ant->wobbleB = 0.75f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_EQ(AntPoseWeights.leanLeft, 0.0f);
    EXPECT_EQ(AntPoseWeights.leanRight, 0.75f);
    EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(AntModels[0].morphAttachments[1]), 0.75f);
    ant->wobbleB = ant->lineUpPose = 0.0f;
    ant->tumbleBlend = 0.3f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(AntModels[0].morphAttachments[0]), 0.3f);
    ant->mode = 1;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_EQ(ant->tumbleBlend, 0.0f);   // the simple control has no pose blend
    EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(AntModels[0].morphAttachments[0]), 1.0f);
    ant->inVehicle = 1;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(AntModels[0].morphAttachments[0]), 0.0f);

    // without the renderer's switch, or with a model not set up, nothing moves
    RpHAnimHierarchy *out = AntModels[0].outputHierarchy;
    RpHAnimStdKeyFrame before = Pose(out, 3);
    float channelTime = AntModels[0].fullChannels[0]->currentTime;
    ant->inVehicle = 0;
    ant->mode = 0;
    ant->groundSpeed = 2400.0f;
    AntModels[0].animate = 0;
    VehicleAnimateRacer(&Vehicles[0], 0);
    AntModels[0].animate = 1;
    Ants[2].model = &AntModels[6];   // never set up
    AntModels[6].animate = 1;
    AntAnimateOnFoot(&Ants[2]);
    VehicleAnimateRacer(&Vehicles[2], 2);
    AntAnimateRiding(&Vehicles[2], 2);
    AntAnimateRiding(&Vehicles[0], 9);
    EXPECT_TRUE(SamePose(Pose(out, 3), before));
    EXPECT_EQ(AntModels[0].fullChannels[0]->currentTime, channelTime);
}

TEST_F(AntMixer, OnFootTheRunFollowsTheSpeed)
{
    AntModel *m = &AntModels[0];
    Ant *ant = &Ants[0];
    ant->groundSpeed = 600.0f;   // s = 0.5
    for (int frame = 0; frame < 3; frame++)
        VehicleAnimateRacer(&Vehicles[0], 0);
    RpHAnimHierarchy *out = m->outputHierarchy;
    // the channels ran at (s + 1) x the frame time
    EXPECT_NEAR(m->fullChannels[0]->currentTime, 3 * 1.5f / 60.0f, 1e-5f);
    EXPECT_NEAR(m->upperChannels[1]->currentTime, 3 * 1.5f / 60.0f, 1e-5f);
    EXPECT_NEAR(m->region5Channel->currentTime, 3 * 0.51f / 60.0f, 1e-5f);
    // the whole body between the two runs, the upper body between its two, the
    // lower leg from its own channel
    for (int node : {1, 3})
        ExpectPose(Pose(out, node), Blend(Pose(m->fullChannels[0], node), Pose(m->fullChannels[1], node), 0.5f), "run");
    for (int node : {2, 4, 6, 9})
        ExpectPose(Pose(out, node), Blend(Pose(m->upperChannels[0], node), Pose(m->upperChannels[1], node), 0.5f),
                   "upper");
    ExpectPose(Pose(out, 5), Pose(m->region5Channel, 5), "lower");
    // the skeleton frames carry the output pose
    RwFrame *frame = out->nodeInfo[RpHAnimIDGetIndex(out, 3)].frame;
    ASSERT_NE(frame, nullptr);
    RwMatrix want;
    RpHAnimStdKeyFrameToMatrix(&want, &Pose(out, 3));
    ExpectV3(RwFrameGetMatrix(frame)->up, want.up.x, want.up.y, want.up.z);

    // a second ant of the same character, standing: another pose
    for (int frame = 0; frame < 3; frame++)
        VehicleAnimateRacer(&Vehicles[1], 1);
    EXPECT_FALSE(SamePose(Pose(AntModels[1].outputHierarchy, 3), Pose(out, 3)));
    ExpectPose(Pose(AntModels[1].outputHierarchy, 3), Pose(AntModels[1].fullChannels[0], 3), "standing");
}

TEST_F(AntMixer, ActionsFallsBonksAndAnOverchargedJump)
{
    AntModel *m = &AntModels[0];
    Ant *ant = &Ants[0];
    RpHAnimHierarchy *out = m->outputHierarchy;
    ant->fallTicks = 1600.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    for (int node : {1, 2, 5, 9})
        ExpectPose(Pose(out, node), Pose(m->fullChannels[4], node), "fall");
    ant->fallTicks = 0.0f;
    // a bonk starts from the top only on its first tick
    RpHAnimHierarchySetCurrentAnimTime(m->fullChannels[5], 0.5f);
    ant->bonkTicks = 2.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_NEAR(m->fullChannels[5]->currentTime, 0.5f + 1.0f / 60.0f, 1e-5f);
    ant->bonkTicks = 1.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_NEAR(m->fullChannels[5]->currentTime, 1.0f / 60.0f, 1e-6f);
    ExpectPose(Pose(out, 3), Pose(m->fullChannels[5], 3), "bonk");
    ant->bonkTicks = 0.0f;

    // a jump charge held past 1 weighs no more than 1: the crouch alone
    for (float charge : {1.0f, 1.8f}) {
        SCOPED_TRACE(charge);
        ant->jumpCharge = charge;
        VehicleAnimateRacer(&Vehicles[0], 0);
        ExpectPose(Pose(out, 3), Blend(Pose(m->fullChannels[2], 3), Pose(m->fullChannels[3], 3), 0.0f), "crouch");
        const RpHAnimStdKeyFrame &q = Pose(out, 2);
        float norm = q.q.real * q.q.real + q.q.imag.x * q.q.imag.x + q.q.imag.y * q.q.imag.y + q.q.imag.z * q.q.imag.z;
        EXPECT_NEAR(norm, 1.0f, 1e-4f);
    }
}

TEST_F(AntMixer, TheSimpleControlKeepsTiltRingsPerRacer)
{
    AntModel *m = &AntModels[0];
    Ant *ant = &Ants[0];
    ant->mode = 1;
    ant->pitch = 30.0f;       // a = 0.5 + 0.5 = 1, b = 0.5 - 0.67 -> 0
    ant->feetOnGround = 4.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_EQ(AntTiltRings[0][0][0], 1.0f);
    EXPECT_EQ(AntTiltRings[0][0][1], 0.0f);
    EXPECT_EQ(AntTiltRings[0][1][0], 0.0f);
    RpHAnimHierarchy *out = m->outputHierarchy;
    ExpectPose(Pose(out, 3), Blend(Pose(m->fullChannels[8], 3), Pose(m->fullChannels[9], 3), 1.0f / 8), "pitch");
    // in the air the tuck counts 0.3: a = -0.5 + 0.5 + 0.3
    ant->pitch = -30.0f;
    ant->feetOnGround = 0.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_NEAR(AntTiltRings[0][0][0], 0.3f, 1e-6f);
    EXPECT_EQ(AntTiltRings[0][0][1], 1.0f);
    EXPECT_NEAR(AntTiltRings[0][1][0], 1.0f, 1e-6f);   // 0.5 + 0.67, clamped
    for (int i = 0; i < 8; i++)
        VehicleAnimateRacer(&Vehicles[0], 0);
    for (int i = 0; i < ANT_TILT_RING; i++)
        EXPECT_NEAR(AntTiltRings[0][0][i], 0.3f, 1e-6f);
    ExpectPose(Pose(out, 3), Blend(Pose(m->fullChannels[8], 3), Pose(m->fullChannels[9], 3), 0.3f), "ring mean");
    // the arms follow their own two channels by the slope ring
    ExpectPose(Pose(out, 7), Blend(Pose(m->region6Channels[0], 7), Pose(m->region6Channels[1], 7), 1.0f), "arm");
    // a racer number outside the table animates without touching the rings
    float rings[8][2][ANT_TILT_RING];
    memcpy(rings, AntTiltRings, sizeof(rings));
    Ants[1].mode = 1;
    Ants[1].racerIndex = 12;
    AntAnimateOnFoot(&Ants[1]);
    EXPECT_EQ(memcmp(rings, AntTiltRings, sizeof(rings)), 0);
}

TEST_F(AntMixer, RidingFollowsSteeringAndTilt)
{
    for (int n = 0; n < 2; n++) {
        Ants[n].inVehicle = 1;
        Vehicles[n].wheels[0].maxLock = 34.0f;
        Vehicles[n].speed = 9000.0f;
    }
    Vehicles[0].wheels[0].steerAngle = -17.0f;   // steer 0.5: the right-hand pair
    Vehicles[1].wheels[0].steerAngle = 17.0f;    // steer -0.5: the left-hand pair
    Vehicles[1].tiltAverage[0] = -0.01f;         // w = 0.5 + 0.25
    VehicleAnimateRacer(&Vehicles[0], 0);
    VehicleAnimateRacer(&Vehicles[1], 1);
    AntModel *a = &AntModels[0], *b = &AntModels[1];
    EXPECT_FLOAT_EQ(a->upperChannels[6]->currentTime, 0.5f);
    EXPECT_FLOAT_EQ(a->upperChannels[7]->currentTime, 0.5f);
    EXPECT_FLOAT_EQ(b->upperChannels[4]->currentTime, 0.5f);
    EXPECT_FLOAT_EQ(b->upperChannels[5]->currentTime, 0.5f);
    // the seat pose below, the steering pose above, the lower leg's cycle by speed
    ExpectPose(Pose(a->outputHierarchy, 3), Pose(a->fullChannels[6], 3), "seat");
    ExpectPose(Pose(a->outputHierarchy, 2), Blend(Pose(a->upperChannels[6], 2), Pose(a->upperChannels[7], 2), 0.5f),
               "steer right");
    ExpectPose(Pose(b->outputHierarchy, 2), Blend(Pose(b->upperChannels[4], 2), Pose(b->upperChannels[5], 2), 0.75f),
               "steer left");
    EXPECT_FALSE(SamePose(Pose(a->outputHierarchy, 2), Pose(b->outputHierarchy, 2)));
    float v = 9000.0f * 0.0027778f / 30.0f;
    EXPECT_NEAR(a->region5Channel->currentTime, (2 * v + 0.01f) / 60.0f, 1e-6f);

    // a kart without a steering lock (types keeping the file's values) steers the pose by nothing
    Vehicles[0].wheels[0].maxLock = 0.0f;
    VehicleAnimateRacer(&Vehicles[0], 0);
    EXPECT_FLOAT_EQ(a->upperChannels[6]->currentTime, 0.0f);
    EXPECT_TRUE(isfinite(Pose(a->outputHierarchy, 2).q.real));

    // ridden creatures sit in their own pose
    Vehicles[0].vehicleType = 12;
    VehicleAnimateRacer(&Vehicles[0], 0);
    ExpectPose(Pose(a->outputHierarchy, 3), Pose(a->fullChannels[7], 3), "creature seat");
    RpHAnimStdKeyFrame s0 = Blend(Pose(a->upperChannels[9], 2), Pose(a->upperChannels[8], 2), 0.5f);
    RpHAnimStdKeyFrame s1 = Blend(Pose(a->upperChannels[10], 2), Pose(a->upperChannels[11], 2), 0.5f);
    ExpectPose(Pose(a->outputHierarchy, 2), Blend(s0, s1, 0.5f), "creature upper");
}

}   // namespace
