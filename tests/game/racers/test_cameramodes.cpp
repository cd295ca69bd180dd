// Camera modes: the camera keys and the race state, history windows and
// sample rings, the kart chase rigs, the flying pitch, the driver's seat,
// fixed offsets, the look-at rule, the trackside zoom, presets, the free
// camera, the roll, the pull-back and cameras kept sound on degenerate input.
#include <gtest/gtest.h>

#include "kit.h"

#include "course/laps.h"

#include "views_fixture.h"

#include <math.h>

#include <string>

namespace {

// Drives the view cameras from hand-set racer, control and course state and compares the resulting
// camera matrix with worked-out positions and directions. The fixture seats racer 0 in a kart at
// the origin with a known chase group. A test then typically sets inputs, calls UpdateViewCamera,
// reads the matrix and moves on with NextFrame. The cameras keep history per frame, so the frame
// steps between updates are part of each expected value. Vehicles, ants, control records and the
// course are globals shared between tests, which is why changes are undone at the end.
struct CameraModes : ViewsTest {
    RwFrame *kart = nullptr;

    void SetUp() override
    {
        ViewsTest::SetUp();
        // Clearing has to come before the racer fields are filled in, since everything below
        // builds on the cleared state.
        RacersClearState();
        RacerCount = 2;
        GameType = 11;
        kart = RwFrameCreate();
        RwFrameSetIdentity(kart);
        Vehicle &v = Vehicles[0];
        v.rootFrame = kart;
        // Pairs for the near and far rig: distances 1.88 and 3.4, elevations 24.18 and 33.7
        // degrees, downward tilts 3 and 15 degrees.
        const float farGroup[6] = {1.88f, 3.4f, 24.18f, 33.7f, 3.0f, 15.0f};
        memcpy(v.chaseCamera, farGroup, sizeof(farGroup));
        v.vehicleClass = 200.0f;
        v.wheelsOnGround = 4.0f;
        v.resetScale = 1.0f;
        Ants[0].inVehicle = 1;
        NextFrame();
    }
    void TearDown() override
    {
        // The vehicle must let go of the frame before it is destroyed, or the clearing that
        // follows would meet a dangling pointer.
        Vehicles[0].rootFrame = nullptr;
        RwFrameDestroy(kart);
        RacersClearState();
        ViewsTest::TearDown();
    }
    // The kart at position p heading by yaw degrees about y.
    void PlaceKart(RwV3d p, float yaw)
    {
        static const RwV3d up = {0, 1, 0};
        // The rotation replaces the frame's old matrix, so repeated calls do not add up. The
        // translation is concatenated after it, which keeps p in world coordinates instead of
        // turning it by the yaw.
        RwFrameRotate(kart, &up, yaw, rwCOMBINEREPLACE);
        RwFrameTranslate(kart, &p, rwCOMBINEPOSTCONCAT);
        *VehicleCurrentPose(&Vehicles[0]) = *RwFrameGetMatrix(kart);
    }
    // The frame advances before the field is written, so the new value belongs to a fresh frame
    // and differs from the one before. A value of 0 releases the key.
    void Press(int record, uint8_t ControlRecord::*field, uint8_t value = 255)
    {
        NextFrame();
        ControlRecords[record].*field = value;
    }
};

// ---------------------------------------------------------------- mode choice

TEST_F(CameraModes, TheCameraKeyCyclesAndTheRaceStateOverrides)
{
    ViewData &view = Views[0];
    // From mode 0 the key steps through three modes and wraps after 2.
    const int cycle[] = {1, 2, 0, 1};
    for (int want : cycle) {
        Press(0, &ControlRecord::camera);
        EXPECT_EQ(CameraChooseMode(&view, 0), want);
        EXPECT_EQ(view.chosenMode, want);
        NextFrame();
        EXPECT_EQ(CameraChooseMode(&view, 0), want);   // held: no further step
        // No mode is chosen in this released frame, yet the next press must count as a new one.
        Press(0, &ControlRecord::camera, 0);
    }
    // The reversed view is returned without being stored: view.mode keeps the chosen 1, so letting
    // go brings the old camera back. The TV camera further down does get written to view.mode.
    ControlRecords[1].reverseCamera = 1;
    EXPECT_EQ(CameraChooseMode(&view, 1), CAMERA_REAR);
    EXPECT_EQ(view.mode, 1);
    GameType = 28;   // demos keep their camera
    EXPECT_EQ(CameraChooseMode(&view, 1), 1);
    GameType = 255;
    EXPECT_EQ(CameraChooseMode(&view, 0), CAMERA_TV);
    GameType = 11;
    RaceOver = 1;
    EXPECT_EQ(CameraChooseMode(&view, 0), CAMERA_TV);
    EXPECT_EQ(view.mode, CAMERA_TV);
    // racer 0 on foot in the simple control: the reversed direction view
    Ants[0].inVehicle = 0;
    Ants[0].mode = 1;
    EXPECT_EQ(CameraChooseMode(&view, 0), CAMERA_REAR);
    EXPECT_EQ(view.mode, 0);
    RaceOver = 0;
    // the player slot of a view without a racer of its own stays in 0..3
    EXPECT_EQ(CameraChooseMode(&view, -1), 0);
    EXPECT_EQ(CameraChooseMode(&view, 9), 0);
}

TEST_F(CameraModes, AChangeOfModeEmptiesTheHistoryAndTheTracksideTimerRunsDown)
{
    ViewData &view = Views[0];
    view.tracksideTimer = 120.0f;
    for (int f = 0; f < 20; f++) {
        NextFrame();
        UpdateViewCamera(&view, 0);
    }
    // The timer stops at exactly zero, it does not go negative.
    EXPECT_EQ(view.tracksideTimer, 0.0f);
    EXPECT_EQ(CameraHistorySamples(&view, 1800000u, 32), 20);
    // The mode changes with no new frame, so the count falls from 20 to the single sample this
    // update writes.
    view.mode = CAMERA_DRIVER;
    UpdateViewCamera(&view, 0);
    EXPECT_EQ(CameraHistorySamples(&view, 1800000u, 32), 1);   // the driver view starts afresh
    // Too large a timer comes back as 3000, its upper limit.
    view.tracksideTimer = 99999.0f;
    UpdateViewCamera(&view, 0);
    EXPECT_EQ(view.tracksideTimer, 3000.0f);
}

TEST_F(CameraModes, HistoryWindowsCountTheirSamplesAcrossTheClocksWrap)
{
    // The second start lies 65536 below the 32-bit limit, so the tick passes zero early in the
    // run. Sample ages must come from an unsigned difference; comparing the raw ticks would break
    // here.
    for (uint32_t start : {1000u, 0xFFFF0000u}) {
        ViewData view = {};
        LastFrameTick = start;
        // Forty frames overfill the 32 slots, so each slot holds a tick from this run and not the
        // zero it began with.
        for (int f = 0; f < 40; f++) {
            NextFrame();
            view.historyTicks[AnimFrameCount & 31] = (int32_t)LastFrameTick;
        }
        const struct {
            uint32_t window;
            int samples;
        } cases[] = {{1800000u, 32}, {480000u, 11}, {240000u, 6}, {900000u, 19}, {10000u, 2}, {5000u, 2}};
        // The counts fit samples 50000 apart, taken up to and including the first whose age
        // reaches the window. For 480000 that is ages 0 to 500000, 11 samples; for 900000 it is 0
        // to 900000, 19. Even 5000 therefore gives 2, while 1800000 would need 37 and stops at the
        // limit passed in.
        for (const auto &c : cases)
            EXPECT_EQ(CameraHistorySamples(&view, c.window, 32), c.samples) << c.window << " from " << start;
        EXPECT_EQ(CameraHistorySamples(&view, 1800000u, 30), 30);
    }
}

TEST_F(CameraModes, RingsAverageTheNewestEntriesWithinTheirWindow)
{
    // With nothing to average the mean is 1, the value that stands for a clear line of sight.
    EXPECT_EQ(CameraRingMean(RING_TRAIL_SIGHT, 750), 1.0f);   // empty
    for (int f = 1; f <= 20; f++) {
        NextFrame();
        CameraRingPush(RING_TRAIL_SIGHT, (float)f);
    }
    // 60 Hz: fourteen frames of 50 ticks stay below 750 (700)
    EXPECT_FLOAT_EQ(CameraRingMean(RING_TRAIL_SIGHT, 750), (7.0f + 20.0f) / 2.0f);
    // An entry counts with its own frame's 50 ticks and the sum must stay strictly below the
    // window. One entry against 50 already fails, just as a fifteenth would bring the sum to 750
    // above. The result is then the same as for an empty ring.
    EXPECT_EQ(CameraRingMean(RING_TRAIL_SIGHT, 50), 1.0f);   // not even the newest fits
    EXPECT_EQ(CameraRingMean(RING_FIXED_SIGHT, 750), 1.0f);   // rings keep their own times
}

// ---------------------------------------------------------------- kart placements

TEST_F(CameraModes, TheChaseRigsSitBehindAndAboveTheKart)
{
    struct Case {
        const char *what;
        int mode;
        float group[6];
        RwV3d position;
        float tilt;
    } cases[] = {
        {"far group, near rig", 0, {1.88f, 3.4f, 24.18f, 33.7f, 3.0f, 15.0f}, {0, 0.7701f, -1.7151f}, 3.0f},
        {"far group, far rig", 1, {1.88f, 3.4f, 24.18f, 33.7f, 3.0f, 15.0f}, {0, 1.8865f, -2.8286f}, 15.0f},
        {"near group, near rig", 0, {1.5f, 3.4f, 21.8f, 33.7f, 0.0f, 15.0f}, {0, 0.5571f, -1.3927f}, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        memcpy(Vehicles[0].chaseCamera, c.group, sizeof(c.group));
        Views[0].mode = c.mode;
        // The extra pitch changes during updates, so it is zeroed to keep one case from tilting
        // the next.
        Views[0].extraPitch = 0.0f;
        UpdateViewCamera(&Views[0], 0);
        const RwMatrix *m = CameraMatrix(Views[0]);
        ExpectNear3(m->pos, c.position.x, c.position.y, c.position.z);
        ExpectNear3(Views[0].position, c.position.x, c.position.y, c.position.z);
        float tilt = c.tilt / 57.29578f;
        // A positive tilt looks down, hence the negative y.
        ExpectNear3(m->at, 0.0f, -sinf(tilt), cosf(tilt));
        EXPECT_FLOAT_EQ(Views[0].zoom, 1.6f);
        NextFrame();
    }
    // turned and moved, the near rig follows behind the kart
    memcpy(Vehicles[0].chaseCamera, cases[0].group, sizeof(cases[0].group));
    PlaceKart({10, 0, 10}, 90.0f);
    Views[0].mode = 0;
    // Without the reset, poses from before the jump would still be averaged into the camera's
    // place.
    ViewResetForVehicle(&Views[0]);
    UpdateViewCamera(&Views[0], 0);
    // A yaw of 90 degrees turns the heading from +z to +x, so "behind" becomes -x: 10 - 1.7151 =
    // 8.2849.
    ExpectNear3(CameraMatrix(Views[0])->pos, 10.0f - 1.7151f, 0.7701f, 10.0f);
}

TEST_F(CameraModes, AnAirborneKartRaisesTheLookAndLandingLowersIt)
{
    Vehicles[0].wheelsOnGround = 0.0f;
    for (int f = 0; f < 40; f++) {
        UpdateViewCamera(&Views[0], 0);
        NextFrame();
    }
    // The exact comparison shows that 32 is a ceiling which is reached within forty frames and
    // then held.
    EXPECT_EQ(Views[0].extraPitch, 32.0f);
    // Two wheels down are enough to count as landed: 32 - 1 + 0.2 = 31.2.
    Vehicles[0].wheelsOnGround = 2.0f;
    UpdateViewCamera(&Views[0], 0);
    EXPECT_FLOAT_EQ(Views[0].extraPitch, 31.2f);   // -1 on the ground, +0.2 on level ground
}

TEST(FlyingCamera, ClearanceBelowTheInvisibleWorldTakesThePitchAway)
{
    // The factor fades from 1 at clearance 5 to 0 at clearance 3, so 4 gives (4 - 3) / 2 = 0.5,
    // and values outside that span are clamped. Course 31 is exempt in modes 0 and 2 but still
    // fades in mode 1.
    const struct {
        float clearance;
        int course, mode;
        float factor;
    } cases[] = {{6, 2, 0, 1.0f}, {5, 2, 0, 1.0f}, {4, 2, 0, 0.5f}, {3, 2, 0, 0.0f},
                 {0, 2, 1, 0.0f}, {3, 31, 0, 1.0f}, {3, 31, 2, 1.0f}, {3, 31, 1, 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(FlyingPitchFactor(c.clearance, c.course, c.mode), c.factor)
            << c.clearance << " course " << c.course << " mode " << c.mode;
}

TEST_F(CameraModes, TheDriversSeatLooksAheadAndTheRearViewBack)
{
    Ants[0].seat[1] = 0.2f;
    Views[0].mode = CAMERA_DRIVER;
    UpdateViewCamera(&Views[0], 0);
    const RwMatrix *m = CameraMatrix(Views[0]);
    EXPECT_NEAR(m->at.y, -sinf(1.0f / 57.29578f), 1e-4f);
    EXPECT_GT(m->at.z, 0.99f);
    // With the kart at the origin the camera's position is the seat offset itself. Its length,
    // sqrt(0.64 + 0.36) = 1, is not changed by any rotation, so the check holds whatever the tilt;
    // the sign of z then settles the side.
    EXPECT_NEAR(RwV3dLength(&m->pos), sqrtf(0.8f * 0.8f + 0.6f * 0.6f), 1e-4f);
    EXPECT_LT(m->pos.z, 0.0f);
    NextFrame();
    // The mode field stays on the driver's seat; the update itself turns the held key into the
    // rear view, with zoom 1.
    ControlRecords[0].reverseCamera = 1;
    UpdateViewCamera(&Views[0], 0);
    m = CameraMatrix(Views[0]);
    EXPECT_LT(m->at.z, -0.99f);
    EXPECT_FLOAT_EQ(Views[0].zoom, 1.0f);
}

TEST_F(CameraModes, FixedOffsetsForKartsAndAntsOnFoot)
{
    struct Case {
        int mode, onFoot;
        RwV3d position, at;
    } cases[] = {
        {7, 0, {0, 2.5f, 0}, {0, -1, 0}},   {8, 0, {1.5f, 0.5f, 0}, {-1, 0, 0}}, {9, 0, {-1.5f, 0.5f, 0}, {1, 0, 0}},
        {10, 0, {0, 0.5f, 1.5f}, {0, 0, -1}}, {11, 0, {0, 0.5f, -2.0f}, {0, 0, 1}}, {7, 1, {0, 1.0f, 0}, {0, -1, 0}},
        {8, 1, {0.8f, 0.25f, 0}, {-1, 0, 0}}, {10, 1, {0, 0.35f, 0.8f}, {0, 0, -1}}, {11, 1, {0, 0.35f, -0.8f}, {0, 0, 1}},
    };
    // An identity pose makes the offsets in the ant's own axes equal to world coordinates, as the
    // unturned kart does for the kart rows.
    RwMatrixSetIdentity(AntCurrentPose(&Ants[0]));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.onFoot ? " on foot" : " kart"));
        Ants[0].inVehicle = !c.onFoot;
        Views[0].mode = c.mode;
        UpdateViewCamera(&Views[0], 0);
        const RwMatrix *m = CameraMatrix(Views[0]);
        ExpectNear3(m->pos, c.position.x, c.position.y, c.position.z);
        ExpectNear3(m->at, c.at.x, c.at.y, c.at.z);
        NextFrame();
    }
}

// The simple control's camera (game types 70-89) follows the ant's running
// direction: behind it by the row's distance, over its feet by the row's
// lift, looking along the direction tipped down by the row's drop -- so it
// looks down at the ant and ahead past it. Running along +z on flat ground.
TEST_F(CameraModes, TheSimpleControlCameraLooksDownAlongTheRunningDirection)
{
    struct Case {
        int mode;
        float distance, drop, lift;
    } cases[] = {{0, 1.0f, 0.25f, 0.5f}, {1, 2.0f, 0.5f, 1.5f}, {2, 0.35f, 0.2f, 0.45f}, {3, 2.0f, 0.5f, 1.5f}};
    Ant &ant = Ants[0];
    ant.inVehicle = 0;
    ant.mode = 1;
    RwMatrixSetIdentity(AntCurrentPose(&ant));
    AntCurrentPose(&ant)->pos = {3, 1, 5};
    ant.speed = 2000.0f;
    ant.velocity[0] = 0.0f;
    ant.velocity[1] = 0.0f;
    ant.velocity[2] = 2000.0f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Views[0].mode = c.mode;
        for (int f = 0; f < 3; f++) {
            NextFrame();
            UpdateViewCamera(&Views[0], 0);
        }
        // For mode 0 the length is sqrt(1 + 0.0625) = 1.0308, so d is (0, -0.2425, 0.9701). The
        // camera then stands at y = 1 + 0.5 + 0.2425 = 1.7425 and z = 5 - 0.9701 = 4.0299.
        float length = sqrtf(1.0f + c.drop * c.drop);
        RwV3d d = {0, -c.drop / length, 1.0f / length};
        const RwMatrix *m = CameraMatrix(Views[0]);
        ExpectNear3(m->pos, 3.0f, 1.0f + c.lift - d.y * c.distance, 5.0f - d.z * c.distance);
        ExpectNear3(m->at, d.x, d.y, d.z);
    }
}

// ---------------------------------------------------------------- look-at, TV, presets, free

TEST(CameraLookAt, AnglesTowardADirection)
{
    // Angles are not reduced to 0..360. With z above zero the yaw is atan(x / z) + 360, so (1, 0,
    // 1) gives 405; with z below zero 180 is added instead, so (1, 0, -1) gives 135. Positive
    // pitch looks down: a rising slope gives -45, yet straight up gives 270. A vertical direction
    // has no heading and takes yaw 90.
    const struct {
        RwV3d d;
        float yaw, pitch;
    } cases[] = {{{0, 0, -1}, 180, 0}, {{1, 0, 0}, 90, 0},    {{-1, 0, 0}, 270, 0}, {{1, 0, -1}, 135, 0},
                 {{1, 0, 1}, 405, 0},  {{0, 1, 1}, 360, -45}, {{0, 2, 0}, 90, 270}, {{0, -1, 0}, 90, 90}};
    for (const auto &c : cases) {
        float yaw = -1, pitch = -1;
        ASSERT_TRUE(CameraAnglesTowards(&c.d, &yaw, &pitch));
        EXPECT_NEAR(yaw, c.yaw, 1e-3f) << c.d.x << " " << c.d.y << " " << c.d.z;
        EXPECT_NEAR(pitch, c.pitch, 1e-3f) << c.d.x << " " << c.d.y << " " << c.d.z;
    }
    RwV3d zero = {0, 0, 0};
    // A zero direction is refused and the outputs keep what the caller put there.
    float yaw = 7, pitch = 8;
    EXPECT_FALSE(CameraAnglesTowards(&zero, &yaw, &pitch));
    EXPECT_EQ(yaw, 7);
    EXPECT_EQ(pitch, 8);
}

TEST_F(CameraModes, TheTrackSideCameraZoomsByDistanceWithinItsBounds)
{
    CurrentCourse->courseId = 17;
    CurrentCourse->route = 0;
    GameType = 255;
    Ants[0].inVehicle = 0;
    Ants[0].trackState.pp = 10.7f;
    const RwV3d zone = {-510.5f, 29.8f, -27.8f};
    // Distance 10 falls between the bounds; 3 and 30 run into the upper bound 0.8 and the lower
    // bound 0.2.
    const struct {
        float distance, zoom;
    } cases[] = {{10, 0.45f}, {3, 0.8f}, {30, 0.2f}};
    for (const auto &c : cases) {
        CurrentTvZone = 1;
        // The camera aims half a unit above the ant, so placing the ant that much lower makes the
        // line of sight level and the expected direction exactly +x.
        AntCurrentPose(&Ants[0])->pos = {zone.x + c.distance, zone.y - 0.5f, zone.z};
        UpdateViewCamera(&Views[0], 0);
        EXPECT_EQ(CurrentTvZone, 1);
        EXPECT_NEAR(Views[0].zoom, c.zoom, 1e-5f) << c.distance;
        ExpectNear3(CameraMatrix(Views[0])->pos, zone.x, zone.y, zone.z, 1e-3f);
        ExpectNear3(CameraMatrix(Views[0])->at, 1, 0, 0);
        NextFrame();
    }
    // a zone whose lower bound is above its upper one always takes the upper
    CurrentCourse->courseId = 6;
    for (float distance : {1.0f, 40.0f}) {
        CurrentTvZone = 0;
        Ants[0].trackState.pp = 1.0f;
        AntCurrentPose(&Ants[0])->pos = {18.5f + distance, 7.3f - 0.5f, 7.6f};
        UpdateViewCamera(&Views[0], 0);
        EXPECT_FLOAT_EQ(Views[0].zoom, 0.5f);
        NextFrame();
    }
}

TEST_F(CameraModes, PresetsStandWhereTheCourseScriptsWantThem)
{
    const struct {
        int mode;
        RwV3d p;
        float pitch, yaw;
    } cases[] = {{100, {51.1f, 1.9f, -124.2f}, 3.8f, 35.2f},
                 {101, {26.3f, 4.2f, -89.4f}, 7.3f, 237.1f},
                 {102, {18.5f, 0.9f, -37.5f}, 0.0f, 209.9f}};
    for (const auto &c : cases) {
        Views[0].mode = c.mode;
        // A leftover roll is planted here so that the zero below proves the preset clears it.
        Views[0].roll = 5.0f;
        UpdateViewCamera(&Views[0], 0);
        ExpectNear3(CameraMatrix(Views[0])->pos, c.p.x, c.p.y, c.p.z);
        EXPECT_EQ(Views[0].pitch, c.pitch);
        EXPECT_EQ(Views[0].yaw, c.yaw);
        EXPECT_EQ(Views[0].roll, 0.0f);
    }
}

TEST_F(CameraModes, TheFreeCameraFliesOnTheSecondPlayersControls)
{
    ViewData &view = Views[0];
    view.mode = CAMERA_FREE;
    UpdateViewCamera(&view, 0);
    // Entering the mode sets its own starting place, heading and zoom.
    EXPECT_EQ(view.yaw, 90.0f);
    EXPECT_FLOAT_EQ(view.zoom, 1.6f);
    ExpectNear3(CameraMatrix(view)->pos, 0, 60, 0);
    ExpectNear3(CameraMatrix(view)->at, 1, 0, 0);
    ControlRecords[1].accelerate = 128;
    ControlRecords[1].fire = 1;
    NextFrame();
    UpdateViewCamera(&view, 0);   // takes the previous frame's place, then moves on
    NextFrame();
    UpdateViewCamera(&view, 0);
    // Two updates have run with the controls held, but one step of movement and one of zoom show,
    // because the view displays the place reached in the update before.
    ExpectNear3(view.position, 0.5f, 60, 0);
    EXPECT_FLOAT_EQ(view.zoom, 1.6f * 1.01f);
    ControlRecords[1] = {};
    ControlRecords[1].left = 64 + 128;
    NextFrame();
    UpdateViewCamera(&view, 0);
    // Turning, unlike movement, shows in the same update.
    EXPECT_FLOAT_EQ(view.yaw, 91.0f);
}

TEST_F(CameraModes, TheRollFollowsTheSteeringAndSettlesBack)
{
    CameraRollOption = 1;
    ControlRecords[0].right = 255;
    for (int f = 0; f < 60; f++) {
        UpdateViewCamera(&Views[0], 0);
        NextFrame();
    }
    EXPECT_NEAR(CameraRoll, -40.0f, 1e-3f);
    ControlRecords[0].right = 0;
    for (int f = 0; f < 60; f++) {
        UpdateViewCamera(&Views[0], 0);
        NextFrame();
    }
    EXPECT_NEAR(CameraRoll, 0.0f, 1e-3f);
    // An infinite roll could never be eased back step by step, so it has to be set to zero
    // outright.
    CameraRoll = INFINITY;
    UpdateViewCamera(&Views[0], 0);
    EXPECT_EQ(CameraRoll, 0.0f);
    // The option is global and would tilt the cameras of later tests.
    CameraRollOption = 0;
}

TEST_F(CameraModes, APullBackRisesHoldsAndEnds)
{
    ViewData &view = Views[1];
    RwCamera *camera = view.camera;
    view.camera = nullptr;   // the timer runs without a camera too
    // Zero means no pull-back is running, so the start must be slightly above it.
    view.pullBackTimer = 0.01f;
    int firstFull = 0, ended = 0;
    for (int f = 1; f <= 200 && !ended; f++) {
        UpdateViewCamera(&view, 1);
        if (!firstFull && PullBackWeight(view.pullBackTimer) == 1.0f)
            firstFull = f;
        if (view.pullBackTimer == 0.0f)
            ended = f;
        NextFrame();
    }
    view.camera = camera;
    // The numbers fit a timer gaining 1/15 a frame: 0.01 + 15/15 passes 1 at frame 15, and 0.01 +
    // 180/15 passes 12 at frame 180. The weight falls over the last unit, so 11.5 gives 12 - 11.5
    // = 0.5.
    EXPECT_EQ(firstFull, 15);
    EXPECT_EQ(ended, 180);
    EXPECT_FLOAT_EQ(PullBackWeight(11.5f), 0.5f);
}

// ---------------------------------------------------------------- line of sight

// A world of one wall across z = wallZ (x -5..5, y -5..5).
RpWorld *WallWorld(float wallZ)
{
    RpWorld *world = KitWorldCreate(0, 1, 4, 2, rpGEOMETRYPOSITIONS);
    RpMaterial *m = RpMaterialCreate();
    KitMaterialListAppend(&world->matList, m);
    RpMaterialDestroy(m);
    RpWorldSector *s = KitWorldTakeSector(world, 4, 2);
    s->vertices[0] = {-5, -5, wallZ};
    s->vertices[1] = {5, -5, wallZ};
    s->vertices[2] = {-5, 5, wallZ};
    s->vertices[3] = {5, 5, wallZ};
    // The two triangles share the edge between vertices 1 and 2 and together fill the square.
    s->triangles[0] = {{0, 1, 2}, 0};
    s->triangles[1] = {{1, 3, 2}, 0};
    // The upper corner comes first. The 0.01 on either side gives the box some depth, as the wall
    // itself has none in z.
    s->boundingBox = {{5, 5, wallZ + 0.01f}, {-5, -5, wallZ - 0.01f}};
    world->rootSector = (RpSector *)s;
    return KitWorldFinish(world);
}

TEST_F(CameraModes, AWallBehindTheKartPullsTheChaseCameraInButNeverPastIt)
{
    const RwV3d target = {0.0f, 0.5f, 0.0f}, desired = {0.0f, 0.7701f, -1.7151f};
    // The sight fraction is stretched by 1.1 and the camera is pulled in by the rest, held between
    // 0 and 0.6. At -1 the fraction is 0.583, stretched 0.641, pull 0.359. At -0.2 the rest would
    // be 0.87 and is cut to 0.6.
    struct Case {
        float wallZ;
        float pull;   // of the way from the wanted place toward the target
    } cases[] = {
        {-1.0f, 1.0f - 1.1f * (1.0f / 1.7151f)},   // the wall 58 % of the way out
        {-0.2f, 0.6f},                             // close behind: at most 60 %
        {-1.68f, 0.0f},                            // near the far end: 1.08 counts, no push beyond
        {-9.0f, 0.0f},                             // beyond the camera: clear
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wallZ);
        RpWorld *world = WallWorld(c.wallZ);
        ASSERT_NE(world, nullptr);
        CurrentCourse->world = world;
        CameraLineOfSight(&target, &desired, &Views[0]);
        // A hit fraction of 0 stands for "nothing hit", not for a wall right at the target.
        if (c.wallZ > -1.7151f)
            EXPECT_NEAR(Views[0].hitFraction, -c.wallZ / 1.7151f, 1e-3f);
        else
            EXPECT_EQ(Views[0].hitFraction, 0.0f);
        for (int f = 0; f < 20; f++) {   // the sight ring fills with this wall
            NextFrame();
            // Even level ground adds a little pitch each frame, which would shift the camera over
            // the twenty frames.
            Views[0].extraPitch = 0.0f;
            UpdateViewCamera(&Views[0], 0);
        }
        RwV3d want = {desired.x + (target.x - desired.x) * c.pull, desired.y + (target.y - desired.y) * c.pull,
                      desired.z + (target.z - desired.z) * c.pull};
        ExpectNear3(CameraMatrix(Views[0])->pos, want.x, want.y, want.z, 1e-3f);
        // The course must drop the world before it is destroyed, or it would keep a pointer to
        // freed memory.
        CurrentCourse->world = nullptr;
        RpWorldDestroy(world);
    }
}

// ---------------------------------------------------------------- trackside blend

TEST(LapLists, TheNextNodeFollowsSegmentsJumpsAndTheListsEnd)
{
    Course &course = *CurrentCourse;
    // Pairs are first and last node of a segment, 256 joins on another segment, -1 and -10 end a
    // list. After 40 comes 130, after 150 comes 61. Reaching -1 leads back to the list's first
    // node, so 120 and the unlisted 45 both give 0. Reaching -10 returns the node itself, so 203
    // stays 203. A list position outside the table also leaves the node as it is.
    const int32_t table[] = {0, 40, 256, 130, 150, 256, 61, 120, -1, 200, 203, -10, -2};
    memcpy(course.lapLists, table, sizeof(table));
    const struct {
        int node, pos, next;
    } cases[] = {{5, 0, 6},     {40, 0, 130}, {150, 0, 61}, {120, 0, 0},  {45, 0, 0},
                 {201, 9, 202}, {203, 9, 203}, {5, 9, 5},  {5, -1, 5},   {5, 384, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(NextLapNode(c.node, c.pos), c.next) << c.node << " in the list at " << c.pos;
    memset(course.lapLists, 0, sizeof(course.lapLists));
}

TEST_F(CameraModes, TheTracksideCameraStandsBetweenTheEdgesAndLooksAtTheAnt)
{
    Course &course = *CurrentCourse;
    const int32_t lap[] = {0, 1, -1, -2};
    memcpy(course.lapLists, lap, sizeof(lap));
    course.aiPolygonCount = 2;
    // two nodes along +z; corners 0 at x = 4, corners 2 at x = -4
    for (int i = 0; i < 2; i++) {
        course.aiCorners[0][i][0] = 4.0f;
        course.aiCorners[2][i][0] = -4.0f;
        course.aiCorners[0][i][2] = course.aiCorners[2][i][2] = 10.0f * (float)i;
    }
    Ants[0].inVehicle = 0;
    RwMatrixSetIdentity(AntCurrentPose(&Ants[0]));
    AntCurrentPose(&Ants[0])->pos = {0.0f, 1.0f, 0.0f};
    // The weight of corner 0 is w = a / (a + b), so 3 and 1 give 0.75 and x = 3 - 1 = 2. When both
    // distances are zero the quotient has no value and the middle is used. Along the track, pp 0.5
    // is the middle of node 0 and 1.5 that of node 1, so 1.0 lies at z = 5 and 0.2 is held at z =
    // 0.
    const struct {
        float pp, a, b;
        RwV3d q;   // before the pull to 0.3 from the ant
    } cases[] = {
        {1.0f, 3.0f, 1.0f, {4.0f * 0.75f - 4.0f * 0.25f, 1.5f, 5.0f}},   // w = 0.75, half way to node 1
        {1.0f, 0.0f, 0.0f, {0.0f, 1.5f, 5.0f}},                           // on both edges: the middle
        {1.0f, -1.0f, 2.0f, {4.0f * 0.2f - 4.0f * 0.8f, 1.5f, 5.0f}},    // beyond edge 2: w 0, raised to 0.2
        {0.2f, 1.0f, 1.0f, {0.0f, 1.5f, 0.0f}},                           // before the middle of node 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pp) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        Ants[0].trackState.pp = c.pp;
        Ants[0].trackState.sideDistance2 = c.a;
        Ants[0].trackState.sideDistance0 = c.b;
        Views[0].tracksideTimer = 3000.0f;   // all trackside
        Views[0].mode = 7;
        CameraAverageAntFrame(&Views[0], 5000u);
        const RwMatrix *m = CameraMatrix(Views[0]);
        // The direction runs from the ant at height 1 to q. In the first row it is (2, 0.5, 5)
        // with length 5.408, which puts the camera at about (0.111, 1.028, 0.277).
        RwV3d d = {c.q.x, c.q.y - 1.0f, c.q.z};
        RwV3dNormalize(&d, &d);
        ExpectNear3(m->pos, 0.3f * d.x, 1.0f + 0.3f * d.y, 0.3f * d.z);
        RwV3d look = {-m->pos.x, 1.5f - m->pos.y, -m->pos.z};
        RwV3dNormalize(&look, &look);
        ExpectNear3(m->at, look.x, look.y, look.z, 1e-3f);
        NextFrame();
    }
    // no track nodes: the averaged frame stands
    course.aiPolygonCount = 0;
    CameraAverageAntFrame(&Views[0], 5000u);
    ExpectNear3(CameraMatrix(Views[0])->pos, 0.0f, 1.0f, 0.0f);
    // The course outlives the test, so its tables are emptied for the next one.
    memset(course.lapLists, 0, sizeof(course.lapLists));
    memset(course.aiCorners, 0, sizeof(course.aiCorners));
}

// ---------------------------------------------------------------- degenerate input

bool Finite(const RwMatrix *m)
{
    // Each pointer covers the three floats of one matrix row; the word RenderWare keeps between
    // rows is not a float and is left out.
    const float *f[4] = {&m->right.x, &m->up.x, &m->at.x, &m->pos.x};
    for (const float *v : f)
        for (int k = 0; k < 3; k++)
            if (!isfinite(v[k]))
                return false;
    return true;
}

TEST_F(CameraModes, SpinsStillDirectionsAndMissingModelsKeepTheCameraSound)
{
    // a kart spinning round inside the averaging window
    for (int f = 0; f < 36; f++) {
        // Opposite headings in turn cancel out in an average, and normalising the zero vector that
        // remains would give NaN. Thirty-six frames are more than the 32 history slots.
        PlaceKart({0, 0, 0}, f % 2 ? 180.0f : 0.0f);
        UpdateViewCamera(&Views[0], 0);
        ASSERT_TRUE(Finite(CameraMatrix(Views[0]))) << f;
        NextFrame();
    }
    // an ant with no direction at all, in the simple control
    Ants[0].inVehicle = 0;
    Ants[0].mode = 1;
    Views[0].mode = 0;
    UpdateViewCamera(&Views[0], 0);
    EXPECT_TRUE(Finite(CameraMatrix(Views[0])));
    // the on-foot trail and chase with nothing moving
    Ants[0].mode = 0;
    for (int mode : {0, 1, 2, 4, 7}) {
        Views[0].mode = mode;
        // Below the 3000 that means all trackside, so the blend is exercised part of the way.
        Views[0].tracksideTimer = 2000.0f;
        UpdateViewCamera(&Views[0], 0);
        EXPECT_TRUE(Finite(CameraMatrix(Views[0]))) << mode;
        NextFrame();
    }
    // a racer whose kart is not loaded leaves the camera where it is
    Ants[1].inVehicle = 1;
    Views[1].followedRacer = 1;
    // The camera is first turned to +x, a heading it would not have by default, so finding +x
    // afterwards shows that no update touched it.
    Views[1].yaw = 90.0f;
    CameraUpdateFrame(&Views[1]);
    for (int mode : {0, 1, 2, 4, 7}) {
        Views[1].mode = mode;
        UpdateViewCamera(&Views[1], 1);
        ExpectNear3(CameraMatrix(Views[1])->at, 1, 0, 0);
    }
    // no racers at all
    RacerCount = 0;
    // There is nothing to compare here: the update just has to return with racer index -1 and an
    // empty field.
    UpdateViewCamera(&Views[2], -1);
}

}  // namespace
