// The racers' per-step visual update: the tilt history turning the chassis,
// the wheels' spin and steer, the squash, which colours start a reset, the
// grass rumble, the ground shade, the ant's smoothed model frame, and the
// reset to the track of an ant and a kart from a reset strip (on a stage made
// in code and on the sample track).
#include "ant_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include "course/aidata.h"
#include "course/coursedesc.h"
#include "course/laps.h"
#include "effects/effects.h"
#include "racers/antmodels.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/vehicleupdate.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

const float DEG = 3.14159265f / 180.0f;

// A kart record with a root frame and a chassis atomic on its own frame, at
// rest at the origin; no model file, no wheels' atomics.
struct KartRecord {
    RwFrame *root = nullptr, *chassis = nullptr;
    RpAtomic *atomic = nullptr;
    Vehicle *Make(int racer)
    {
        Vehicle *v = &Vehicles[racer];
        root = RwFrameCreate();
        chassis = RwFrameCreate();
        atomic = RpAtomicCreate();
        RpAtomicSetFrame(atomic, chassis);
        v->rootFrame = root;
        v->chassisAtomic = atomic;
        RwMatrixSetIdentity(&v->poseMatrix0);
        RwMatrixSetIdentity(&v->poseMatrix1);
        for (float *tilt : v->tiltHistory)
            tilt[0] = tilt[2] = 0.0f, tilt[1] = -1.0f;
        Ants[racer].inVehicle = 1;
        return v;
    }
    ~KartRecord()
    {
        if (atomic)
            RpAtomicDestroy(atomic);
        if (chassis)
            RwFrameDestroy(chassis);
        if (root)
            RwFrameDestroy(root);
    }
};

// A race under way for one player with no views, the clock at 0, the
// shade rings empty and the effect types ready for the reset's puffs.
void RaceUnderWay(void)
{
    memset(RacerShadeHistory, 0, sizeof(RacerShadeHistory));
    memset(RacerShade, 0, sizeof(RacerShade));
    GameType = 0;
    PlayerCount = 1;
    AnimFrameCount = 0;
    FullScreenMenuShown = 0;
    MainState = MAIN_RUNNING;
    ViewCount = 0;
    ClockSeconds = 0.0f;
    FrameTime = 50;
    FrameSeconds = 50.0f / 3000.0f;
    RegisterAllEffects();
    EffectsReset();
}

struct VehicleUpdate : AntStage {
    void SetUp() override
    {
        CurrentCourse = &CourseRecord;   // a test before may have pointed it at its own
        AntStage::SetUp();
        RaceUnderWay();
        RacersFrozen = 0;
    }
    void TearDown() override
    {
        RacersClearState();
        AntStage::TearDown();
    }
};

TEST_F(VehicleUpdate, TheTiltIsTheMeanOfItsHistoryAndTurnsTheChassis)
{
    KartRecord record;
    Vehicle *v = record.Make(0);
    for (int h = 0; h < TILT_HISTORY; h++) {
        float k = (h & 1) ? 2.0f : 0.0f;   // alternate (0, -1, 0) and (0.02, -1, 0.04)
        v->tiltHistory[h][0] = 0.01f * k;
        v->tiltHistory[h][2] = 0.02f * k;
    }
    VehicleUpdateVisuals(v, 50, 0);
    EXPECT_NEAR(v->tiltAverage[0], 0.01f, 1e-6f);
    EXPECT_NEAR(v->tiltAverage[1], -1.0f, 1e-6f);
    EXPECT_NEAR(v->tiltAverage[2], 0.02f, 1e-6f);
    // -4 degrees about the chassis's right axis lifts its nose; -1 degree about
    // its at axis drops its right side
    const RwMatrix *m = RwFrameGetMatrix(record.chassis);
    EXPECT_NEAR(m->at.y, sinf(4.0f * DEG), 1e-4f);
    EXPECT_NEAR(m->right.y, -sinf(1.0f * DEG), 2e-4f);
    EXPECT_NEAR(m->pos.x * m->pos.x + m->pos.y * m->pos.y + m->pos.z * m->pos.z, 0.0f, 1e-9f);
    // the drawn kart sits 0.1 above its pose
    EXPECT_NEAR(RwFrameGetMatrix(record.root)->pos.y, 0.1f, 1e-6f);

    // held at the start, the history is level and so is the chassis at the next step
    RacerCount = 1;
    RacersFrozen = 1;
    VehiclePostPhysics(50);
    for (const float *tilt : v->tiltHistory)
        EXPECT_EQ(tilt[0] + tilt[2], 0.0f);
    EXPECT_EQ(v->tiltAverage[1], -1.0f);
    VehiclePostPhysics(50);
    EXPECT_NEAR(m->at.y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->right.y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->at.z, 1.0f, 1e-6f);
}

TEST_F(VehicleUpdate, WheelsSpinByTheirRateAndSteerAboutTheUpAxis)
{
    RwFrame *frame = RwFrameCreate();
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetFrame(atomic, frame);
    VehicleWheelPart part = {};
    part.attached = 1;
    part.atomic = atomic;
    RwMatrixSetIdentity(&part.localMatrix);
    part.localMatrix.pos = {0.25f, 0.1f, 0.3f};
    WheelRecord wheel = {};

    // 720 degrees a second over 31 steps of 50 ticks: 372, less one turn
    wheel.spinRate = 720;
    for (int i = 0; i < 31; i++)
        UpdateWheelFrame(&part, &wheel, 50);
    EXPECT_NEAR(part.spinAngle, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(part.localMatrix.pos.x, 0.25f);
    EXPECT_FLOAT_EQ(part.localMatrix.pos.z, 0.3f);

    // a quarter turn forward brings the wheel's up axis to the front
    part.spinAngle = 0.0f;
    wheel.spinRate = 1800;
    UpdateWheelFrame(&part, &wheel, 150);
    EXPECT_NEAR(part.spinAngle, 90.0f, 1e-4f);
    EXPECT_NEAR(part.localMatrix.up.z, 1.0f, 1e-5f);
    EXPECT_NEAR(part.localMatrix.up.y, 0.0f, 1e-5f);

    // steered 30 degrees without rolling: turned about the up axis, in place
    part.spinAngle = 0.0f;
    wheel.spinRate = 0;
    wheel.steerAngle = 30.0f;
    UpdateWheelFrame(&part, &wheel, 50);
    EXPECT_NEAR(part.localMatrix.right.x, cosf(30.0f * DEG), 1e-5f);
    EXPECT_NEAR(part.localMatrix.right.z, -sinf(30.0f * DEG), 1e-5f);
    EXPECT_NEAR(part.localMatrix.at.x, sinf(30.0f * DEG), 1e-5f);
    EXPECT_FLOAT_EQ(part.localMatrix.pos.y, 0.1f);
    EXPECT_EQ(memcmp(&RwFrameGetMatrix(frame)->right, &part.localMatrix.right, sizeof(RwV3d) * 4), 0);

    // rolling backwards stays within a turn too
    wheel.spinRate = -720;
    for (int i = 0; i < 100; i++) {
        UpdateWheelFrame(&part, &wheel, 50);
        ASSERT_GE(part.spinAngle, 0.0f);
        ASSERT_LE(part.spinAngle, 360.0f);
    }

    // a wheel that has left the kart keeps its matrix, made orthonormal
    part.attached = 0;
    float angle = part.spinAngle;
    part.localMatrix.right = {2.0f, 0.0f, 0.0f};
    UpdateWheelFrame(&part, &wheel, 50);
    EXPECT_EQ(part.spinAngle, angle);
    EXPECT_NEAR(RwV3dLength(&part.localMatrix.right), 1.0f, 1e-5f);
    RpAtomicDestroy(atomic);
    RwFrameDestroy(frame);
}

TEST_F(VehicleUpdate, ASquashFlattensSpringsBackAndEndsAfter120Steps)
{
    KartRecord record;
    Vehicle *v = record.Make(0);
    Ant *ant = Place(1, 0, 0, 0, 0);
    for (int who = 0; who < 2; who++) {
        int32_t *state = who ? &ant->resetState : &v->resetState;
        int32_t *frame = who ? &ant->resetFrame : &v->resetFrame;
        float *scale = who ? &ant->resetScale : &v->resetScale;
        float *velocity = who ? ant->velocity : v->velocity;
        velocity[0] = 16.0f;
        if (who)
            AntSetAnimState(ant, RESET_SQUASH);
        else
            VehicleSetAnimState(v, RESET_SQUASH, 0);
        float scales[120];
        for (int f = 0; f < 120; f++) {
            ASSERT_EQ(*state, RESET_SQUASH) << f;
            UpdateResetSequence(v, who);
            scales[f] = *scale;
        }
        EXPECT_EQ(*state, RESET_IDLE);
        EXPECT_EQ(*frame, 0);
        EXPECT_FLOAT_EQ(velocity[0], 1.0f);   // quartered at the first two steps
        const struct {
            int frame;
            float scale;
        } expected[] = {{0, 1.0f}, {9, 0.1f}, {40, 0.1f}, {69, 0.1f}, {70, 0.22f}, {79, 1.3f},
                        {80, 1.24f}, {89, 0.7f}, {99, 1.2f}, {100, 1.16f}, {109, 0.8f}, {119, 1.0f}};
        for (const auto &e : expected)
            EXPECT_NEAR(scales[e.frame], e.scale, 1e-5f) << who << " frame " << e.frame;
        UpdateResetSequence(v, who);
        EXPECT_EQ(*scale, 1.0f);
    }
    // a reset asked for during a squash past frame 31 reappears without being moved
    VehicleSetAnimState(v, RESET_SQUASH, 0);
    for (int f = 0; f < 50; f++)
        UpdateResetSequence(v, 0);
    VehicleSetAnimState(v, RESET_VANISH, 0);
    v->poseMatrix0.pos = {3.0f, 0.0f, 0.0f};
    UpdateResetSequence(v, 0);
    EXPECT_EQ(v->resetState, RESET_REAPPEAR);
    EXPECT_EQ(v->resetFrame, 0);
    EXPECT_EQ(v->poseMatrix0.pos.x, 3.0f);
}

TEST_F(VehicleUpdate, TheResetSoundPlaysAtTheKartOutsideTheFirstGameTypeOfEachKind)
{
    KartRecord record;
    Vehicle *v = record.Make(0);
    v->poseMatrix0.pos = {1.0f, 2.0f, 3.0f};
    for (int type : {10, 11, 30, 31, 50, 70, 89}) {
        memset(GlobalSpotEffects, 0, sizeof(GlobalSpotEffects));
        GameType = type;
        v->resetState = 0;
        v->resetFrame = 7;
        VehicleSetAnimStateWithSound(v, RESET_VANISH);
        EXPECT_EQ(v->resetState, RESET_VANISH);
        EXPECT_EQ(v->resetFrame, 7);   // the running frame is kept
        int quiet = type == 10 || type == 30 || type == 50 || type == 70;
        EXPECT_EQ(GlobalSpotEffects[10].position[2], quiet ? 0.0f : 3.0f) << type;
    }
}

TEST_F(VehicleUpdate, ResetColoursUnderWheelsFeetAndContacts)
{
    const RwRGBA red = {255, 0, 0, 255}, redBlue = {255, 0, 64, 255}, clearRedBlue = {255, 0, 64, 0};
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld(
        {{0, 0, 0, 1, 0, 1, Grey}, {1, 0, 0, 2, 0, 1, red}, {2, 0, 0, 3, 0, 1, redBlue}, {3, 0, 0, 4, 0, 1, clearRedBlue}}));
    KartRecord record;
    Vehicle *v = record.Make(0);
    Ant *ant = &Ants[0];
    enum { WHEEL, CONTACT, FOOT };
    const struct {
        int where;
        int32_t material;
        uint32_t colour;   // under a wheel or a foot
        int vehicleReset, antReset;
    } cases[] = {
        {WHEEL, 1, RESET_COLOUR, 1, 0},
        {WHEEL, 2, RESET_COLOUR_B, 1, 0},
        {WHEEL, 3, CONTACT_COLOUR(255, 0, 64, 0), 0, 0},   // a wheel compares all four bytes
        {WHEEL, -1, RESET_COLOUR, 0, 0},                    // no material under it
        {WHEEL, 0, GRASS_COLOUR, 0, 0},
        {CONTACT, 3, 0, 1, 0},                              // a contact point compares the colour only
        {CONTACT, 1, 0, 1, 0},
        {CONTACT, 0, 0, 0, 0},
        {CONTACT, 4, 0, 0, 0},                              // beyond the world's materials
        {CONTACT, 40000, 0, 0, 0},
        {FOOT, 2, RESET_COLOUR_B, 0, 1},                    // the ant and its kart reset apart
        {FOOT, 1, RESET_COLOUR, 0, 1},
        {FOOT, -1, RESET_COLOUR, 0, 0},
    };
    for (const auto &c : cases) {
        for (WheelRecord &w : v->wheels)
            w.surfaceMaterial = -1, w.surfaceColour = 0;
        for (ContactPoint &p : v->contacts)
            p.materialIndex = -1;
        for (FootRecord &f : ant->feet)
            f.materialIndex = -1, f.materialColour = 0;
        v->resetState = ant->resetState = 0;
        ant->inVehicle = c.where != FOOT;
        if (c.where == WHEEL)
            v->wheels[2].surfaceMaterial = c.material, v->wheels[2].surfaceColour = c.colour;
        else if (c.where == CONTACT)
            v->contacts[7].materialIndex = c.material;
        else
            ant->feet[3].materialIndex = c.material, ant->feet[3].materialColour = c.colour;
        CheckResetSurfaces(v, 50, 0);
        EXPECT_EQ(v->resetState, c.vehicleReset) << c.where << " " << c.material;
        EXPECT_EQ(ant->resetState, c.antReset) << c.where << " " << c.material;
    }
    // a route without an invisible world resets nothing
    CurrentCourse->invisibleWorlds[0] = nullptr;
    v->resetState = 0;
    v->wheels[0].surfaceMaterial = 1, v->wheels[0].surfaceColour = RESET_COLOUR;
    CheckResetSurfaces(v, 50, 0);
    EXPECT_EQ(v->resetState, 0);
}

TEST_F(VehicleUpdate, AKartOnGrassRumblesItsPlayersController)
{
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld({{0, 0, 0, 1, 0, 1, Grey}}));
    KartRecord record;
    Vehicle *v = record.Make(0);
    v->viewVisibility[0] = 1;
    v->wheels[1].surfaceMaterial = 0;
    v->wheels[1].surfaceColour = GRASS_COLOUR;
    GameType = 10;
    const struct {
        int players, frame;
        float speed;
        int kind, extra;
    } cases[] = {
        {1, 0, 3600.0f, 2, 100}, {1, 0, 255 * 36 + 500.0f, 2, 255}, {2, 0, 3600.0f, 2, 100},
        {1, 1, 3600.0f, 0, 0},   // every other frame only
    };
    for (const auto &c : cases) {
        memset(ControlRecords, 0, sizeof(ControlRecords));
        ControlRecords[0].rumbleAllowed = 1;
        PlayerCount = c.players;
        AnimFrameCount = c.frame;
        v->speed = c.speed;
        CheckResetSurfaces(v, 50, 0);
        EXPECT_EQ(ControlRecords[0].rumbleKind, c.kind) << c.players << " " << c.frame;
        EXPECT_EQ(ControlRecords[0].rumbleExtra, c.extra) << c.players << " " << c.frame;
    }
    // off grass, or on a route without an invisible world: none
    memset(ControlRecords, 0, sizeof(ControlRecords));
    ControlRecords[0].rumbleAllowed = 1;
    PlayerCount = 1;
    AnimFrameCount = 0;
    v->wheels[1].surfaceColour = CONTACT_COLOUR(200, 200, 200, 255);
    CheckResetSurfaces(v, 50, 0);
    EXPECT_EQ(ControlRecords[0].rumbleKind, 0);
}

int LiveEffects(int id)
{
    int n = 0;
    for (const EffectInstance &e : EffectPool)
        n += e.active && e.effectId == id;
    return n;
}

TEST_F(VehicleUpdate, AnAntRunningOnFootRaisesDustOrGrass)
{
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld({{0, 0, 0, 1, 0, 1, Grey}}));
    Ant *ant = Place(0, 0, 0, 0, 0);
    ant->viewVisibility[0] = 1;
    const struct {
        int mode, frame;
        float speed;
        uint32_t ground;
        int id, count;
    } cases[] = {
        {0, 0, 1500.0f, GRASS_COLOUR, 34, 1},    // the normal control: one puff at the body
        {1, 0, 1500.0f, GRASS_COLOUR, 37, 2},    // the simple control: one each side, by the ground
        {1, 0, 1500.0f, CONTACT_COLOUR(200, 200, 200, 255), 18, 2},
        {1, 0, 900.0f, GRASS_COLOUR, 37, 0},     // too slow
        {1, 1, 1500.0f, GRASS_COLOUR, 37, 0},    // every other frame
    };
    for (const auto &c : cases) {
        EffectsReset();
        ant->mode = c.mode;
        ant->speed = c.speed;
        ant->feetOnGround = 4.0f;
        ant->feet[0].materialIndex = 0;
        ant->feet[0].materialColour = c.ground;
        AnimFrameCount = c.frame;
        CheckResetSurfaces(&Vehicles[0], 50, 0);
        EXPECT_EQ(LiveEffects(c.id), c.count) << c.mode << " " << c.speed;
        EXPECT_EQ(ant->resetState, 0);
    }
}

TEST_F(VehicleUpdate, TheGroundShadeIsTheBrightnessBelowAndHoldsOverAGap)
{
    CurrentCourse->world = Keep(QuadWorld({{-5, 0, -5, 5, 0, 5, {128, 64, 0, 255}}}));
    Ant *ant = Place(0, 0, 1, 0, 0);
    const float above[3] = {0.0f, 9.0f, 0.0f}, far[3] = {0.0f, 11.0f, 0.0f}, beside[3] = {8.0f, 1.0f, 0.0f};
    EXPECT_NEAR(GroundShadeBelow(above), 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(GroundShadeBelow(far), 0.0f);
    EXPECT_EQ(GroundShadeBelow(beside), 0.0f);
    for (int i = 0; i < 8; i++)
        VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    EXPECT_NEAR(RacerShade[0], 128.0f / 255.0f, 1e-3f);
    ant->poses[0].pos.x = 20.0f;   // over nothing: the last sample holds
    for (int i = 0; i < 8; i++)
        VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    EXPECT_NEAR(RacerShade[0], 128.0f / 255.0f, 1e-3f);
    CurrentCourse->courseId = 27;   // the bright course
    VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    EXPECT_NEAR(RacerShade[0], 128.0f / 255.0f + 0.4f, 1e-3f);
}

TEST_F(VehicleUpdate, TheAntModelFollowsItsPosesOfTheLastQuarterSecond)
{
    AntModel model = {};
    model.rootFrame = RwFrameCreate();
    Ant *ant = Place(0, 0, 0, 0, 0);
    ant->model = &model;
    static const RwV3d up = {0.0f, 1.0f, 0.0f};
    // three steps facing +z a tenth of a second apart, then one facing +x: the
    // window takes the newest three and the first older one
    for (int i = 0; i < 4; i++) {
        ClockSeconds += 0.1f;
        RwMatrixRotate(&ant->poses[0], &up, i == 3 ? 90.0f : 0.0f, rwCOMBINEREPLACE);
        VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    }
    const RwMatrix *m = RwFrameGetMatrix(model.rootFrame);
    EXPECT_NEAR(atan2f(m->at.x, m->at.z) / DEG, atan2f(1.0f, 3.0f) / DEG, 0.5f);
    EXPECT_NEAR(m->pos.y, 0.04f, 1e-5f);   // on foot in the normal control, lifted a little
    EXPECT_EQ(model.drawn, 1);
    EXPECT_EQ(ant->lean, 0.0f);
    // at 120 steps a second the window is the sixteen newest: one turned step of 16
    for (int i = 0; i < 20; i++) {
        ClockSeconds += 1.0f / 120.0f;
        RwMatrixRotate(&ant->poses[0], &up, i == 19 ? 90.0f : 0.0f, rwCOMBINEREPLACE);
        VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    }
    EXPECT_NEAR(atan2f(m->at.x, m->at.z) / DEG, atan2f(1.0f, 15.0f) / DEG, 0.5f);

    // simple control: holding left leans the ant into the turn
    ant->mode = 1;
    ant->speed = 3000.0f;
    ant->feetOnGround = 4.0f;
    ant->leftHoldTicks = 6000;
    VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    EXPECT_NEAR(ant->lean, 3000.0f * 3000.0f / 15000.0f / 3000.0f, 1e-6f);
    ant->rightHoldTicks = 1500;   // right wins
    VehicleUpdateVisuals(&Vehicles[0], 50, 0);
    EXPECT_NEAR(ant->lean, -1500.0f * 3000.0f / 15000.0f / 3000.0f, 1e-6f);
    EXPECT_NEAR(RwFrameGetMatrix(model.rootFrame)->pos.y, 0.08f, 2e-3f);   // leaning a little
    RwFrameDestroy(model.rootFrame);
    ant->model = nullptr;
}

// ---------------------------------------------------------------- reset to the track

// Runs racer steps as the main loop does; returns the step at which test() first held, or -1.
template <typename Test> int Steps(int count, Test test)
{
    for (int f = 0; f < count; f++) {
        ClockSeconds += 1.0f / 60.0f;
        AnimFrameCount++;
        VehiclePhysicsUpdate(50);
        AntPhysicsUpdate(50);
        VehiclePostPhysics(50);
        if (test())
            return f;
    }
    return -1;
}

TEST_F(VehicleUpdate, AnAntOnAResetStripIsPutBackOnItsResetTarget)
{
    Floor();
    const RwRGBA redBlue = {255, 0, 64, 255};
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld(
        {{-50, 0, -50, 50, 0, 3, Grey}, {-50, 0, 3, 50, 0, 5, redBlue}, {-50, 0, 5, 50, 0, 50, Grey}}));
    const int32_t table[] = {0, 9, 6, -1};
    memcpy(CurrentCourse->ResetInfo[0], table, sizeof(table));
    CurrentCourse->aiPoints[6][0] = 10.0f, CurrentCourse->aiPoints[6][1] = 1.0f, CurrentCourse->aiPoints[6][2] = -20.0f;
    CurrentCourse->aiNormals[6][2] = -1.0f;   // facing -z: heading 180
    RacerCount = 1;
    RacersFrozen = 1;
    Ant *ant = Place(0, 0, 0, 4, 0);
    ant->trackState.currentPolygon = 2;
    ant->aiDriver.accelerate = 255;
    EXPECT_EQ(Steps(1, [&] { return ant->resetState == RESET_VANISH; }), 0);
    // not stepped while it vanishes; moved at the 31st step of the sequence
    EXPECT_EQ(Steps(40, [&] { return ant->resetFrame == 31; }), 29);
    const RwMatrix *pose = AntCurrentPose(ant);
    EXPECT_NEAR(pose->pos.x, 10.0f, 1e-4f);
    EXPECT_NEAR(pose->pos.y, 0.0f, 1e-4f);   // dropped onto the ground below the node
    EXPECT_NEAR(pose->pos.z, -20.0f, 1e-4f);
    EXPECT_NEAR(pose->at.z, -1.0f, 1e-5f);
    EXPECT_EQ(ant->resetGraceSeconds, 3.0f);
    EXPECT_EQ(ant->aiDriver.accelerate, 0);
    EXPECT_EQ(ant->feetOnGround, 4.0f);
    // reappearing for 32 steps, then idle on the ground there
    EXPECT_EQ(Steps(1, [&] { return ant->resetState == RESET_REAPPEAR && ant->resetFrame == 0; }), 0);
    EXPECT_EQ(Steps(40, [&] { return ant->resetState == RESET_IDLE; }), 31);
    EXPECT_EQ(ant->resetFrame, 0);
    EXPECT_EQ(Steps(60, [&] { return ant->resetState != RESET_IDLE; }), -1);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.x, 10.0f, 0.05f);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.z, -20.0f, 0.05f);
}

// The sample data's track: a racer beyond the outer wall stands on the reset
// strip and goes back to the first node of its eighth of the loop.
std::string sampleRoot;

struct SampleTrackReset : ::testing::Test {
    static void SetUpTestSuite()
    {
        sampleRoot = MakeScratchFolder("trackreset");
        ASSERT_TRUE(WritePlayableRoot(sampleRoot, sampleRoot + "/kivotexdic"));
    }
    static void TearDownTestSuite() { RemoveFolder(sampleRoot); }
    void SetUp() override
    {
        ASSERT_EQ(chdir(sampleRoot.c_str()), 0);
        snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", sampleRoot.c_str());
        PermTexDictionary = RwTexDictionaryCreate();
        RwTexDictionaryAddTexture(PermTexDictionary, Solid("refmap", {128, 128, 128, 255}));
        CourseClearState();
        RacersClearState();
        ASSERT_NE(ReadCourseDescription("kivo_art/tracks/skatebrd/skatebd0.trk", &CurrentCourseDescription), nullptr);
        ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1);
        Course *c = CurrentCourse;
        c->route = 0;
        c->gravity = 980.0f;
        SetUpLapData(c);
        ASSERT_NE(c->aiWorlds[0], nullptr);
        ASSERT_NE(c->invisibleWorlds[0], nullptr);
        SetAIPolygonCountFromWorld(c->aiWorlds[0], c);
        LoadAIDataFile(c, 0);
        ASSERT_EQ(c->aiPolygonCount, 40);   // the sample loop's nodes
        RaceUnderWay();
        RacerCount = 1;
        RacersFrozen = 1;
        memset(ControlRecords, 0, sizeof(ControlRecords));
        InitCarDefaults();
    }
    void TearDown() override
    {
        VehicleDestroy(0);
        RacersClearState();
        DestroyCourse(CurrentCourse);
        RwTexDictionaryDestroy(PermTexDictionary);
        PermTexDictionary = nullptr;
        EXPECT_EQ(chdir("/"), 0);
    }
};

TEST_F(SampleTrackReset, AnAntBeyondTheOuterWallIsPutBackOnTheRoad)
{
    // the start straight runs along +x at z -25, its outer side toward -z;
    // its nodes are about 9 units long from x 0: x 4 and 40 lie in the first
    // eighth (nodes 0-4, target node 0), x -20 in node 37 of the last (target 35)
    const struct {
        float x;
        int target;
    } cases[] = {{4.0f, 0}, {40.0f, 0}, {-20.0f, 35}};
    for (const auto &c : cases) {
        float x = c.x;
        Ant *ant = &Ants[0];
        ant->inVehicle = 0;
        ant->mode = 0;
        AntPlace(ant, x, 0.0f, -38.0f, 90.0f);
        EXPECT_EQ(Steps(1, [&] { return ant->resetState == RESET_VANISH; }), 0) << x;
        EXPECT_EQ(Steps(70, [&] { return ant->resetState == RESET_IDLE; }), 62) << x;
        const RwMatrix *pose = AntCurrentPose(ant);
        EXPECT_NEAR(pose->pos.x, CurrentCourse->aiPoints[c.target][0], 0.05f) << x;
        EXPECT_NEAR(pose->pos.z, -25.0f, 0.05f);
        EXPECT_NEAR(pose->pos.y, 0.0f, 0.05f);
        EXPECT_NEAR(pose->at.x, 1.0f, 1e-3f);   // along the direction of travel
        EXPECT_EQ(Steps(30, [&] { return ant->resetState != RESET_IDLE; }), -1);
    }
}

TEST_F(SampleTrackReset, AKartBeyondTheOuterWallIsPutBackOnTheRoadWithGrace)
{
    ASSERT_EQ(VehicleLoad(0, 1), 1);
    Vehicle *v = &Vehicles[0];
    VehicleSetTypeHandling(v);
    RacerAttachToVehicle(0);
    ASSERT_EQ(Ants[0].inVehicle, 1);
    const float place[3] = {20.0f, 0.5f, -38.0f};   // node 2, beyond the wall
    VehicleInitGroundContacts(v, place, 90.0f);
    EXPECT_EQ(Steps(5, [&] { return v->resetState == RESET_VANISH; }), 0);
    RwV3d before = VehicleCurrentPose(v)->pos;
    EXPECT_EQ(Steps(40, [&] { return v->resetFrame == 31; }), 29);
    EXPECT_NE(VehicleCurrentPose(v)->pos.z, before.z);
    const RwMatrix *pose = VehicleCurrentPose(v);
    EXPECT_NEAR(pose->pos.x, CurrentCourse->aiPoints[0][0], 1e-3f);
    EXPECT_NEAR(pose->pos.z, -25.0f, 1e-3f);
    EXPECT_NEAR(pose->pos.y, 0.0f, 1e-3f);   // dropped from the node onto the road
    EXPECT_NEAR(pose->at.x, 1.0f, 1e-4f);
    EXPECT_EQ(v->resetGraceSeconds, 3.0f);
    EXPECT_EQ(Steps(40, [&] { return v->resetState == RESET_IDLE; }), 32);
    // back in play: stepped again, on its wheels, and left alone
    float grace = v->resetGraceSeconds;
    EXPECT_EQ(Steps(60, [&] { return v->resetState != RESET_IDLE; }), -1);
    EXPECT_LT(v->resetGraceSeconds, grace);
    EXPECT_EQ(v->wheelsOnGround, 4.0f);
    EXPECT_NEAR(VehicleCurrentPose(v)->pos.z, -25.0f, 0.1f);
}

}  // namespace

