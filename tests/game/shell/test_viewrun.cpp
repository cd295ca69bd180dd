// A headless run of the main loop's update on the sample data: view 0
// follows racer 0's kart (a sample vehicle driven round a circle, standing in
// for the physics) for 600 frames of the fixed clock, first with the near
// chase camera and then, after the camera key, the far one; the camera keeps
// its distance within the rig's bounds, and a second run repeats the first
// exactly.
#include <gtest/gtest.h>

#include "kit.h"

#include "frontend/present.h"
#include "racers/vehicle.h"
#include "shell/mainloop.h"

#include "playable_fixture.h"

#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using ViewRun = PlayableViews;

struct Track {
    std::vector<RwV3d> camera;
    float nearDistance, farDistance;
};

// 600 frames of the demo's first kart going round a circle of radius 20 at
// 8 units a second; the camera key is pressed at frame 300.
Track DriveDemo()
{
    Track track;
    ClearGameStateKeepingCameras();
    RacersClearState();
    ScreenWidth = 640;
    ScreenHeight = 480;
    RacerCount = 1;
    ViewCount = 1;
    GameType = DemoChallengeTable[0].gameType;
    VehicleLoad(0, DemoChallengeTable[0].slotVehicles[0]);
    VehicleSetTypeHandling(&Vehicles[0]);
    RacerAttachToVehicle(0);
    Vehicle &kart = Vehicles[0];
    kart.wheelsOnGround = 4.0f;
    kart.resetScale = 1.0f;
    kart.resetState = 1;   // the test drives the pose: the rigid-body step leaves the kart alone
    track.nearDistance = kart.chaseCamera[0];
    track.farDistance = kart.chaseCamera[1];
    MainState = MAIN_RUNNING;
    static const RwV3d up = {0, 1, 0};
    for (int f = 0; f < 600; f++) {
        NextFrame();
        ControlRecords[0].camera = f == 300 ? 1 : 0;
        float angle = (float)f / 60.0f * 8.0f / 20.0f;   // radians
        RwV3d p = {20.0f * sinf(angle), 0.0f, 20.0f * cosf(angle) - 20.0f};
        RwFrameRotate(kart.rootFrame, &up, angle * 57.29578f + 90.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(kart.rootFrame, &p, rwCOMBINEPOSTCONCAT);
        *VehicleCurrentPose(&kart) = *RwFrameGetMatrix(kart.rootFrame);
        kart.resetFrame = 1;   // held early in the vanishing, so the kart is never moved
        SimulationRunning = 1;
        UpdateGameFrame();
        track.camera.push_back(CameraMatrix(Views[0])->pos);
    }
    return track;
}

TEST_F(ViewRun, ViewZeroFollowsItsRacerWithinTheChaseBounds)
{
    Track first = DriveDemo();
    ASSERT_EQ(first.camera.size(), 600u);
    ASSERT_GT(first.nearDistance, 0.5f);
    for (int f = 0; f < 600; f++) {
        float angle = (float)f / 60.0f * 8.0f / 20.0f;
        // the drawn kart, 0.1 above its pose
        RwV3d kart = {20.0f * sinf(angle), 0.1f, 20.0f * cosf(angle) - 20.0f}, d;
        RwV3dSub(&d, &first.camera[f], &kart);
        float distance = RwV3dLength(&d);
        float rig = f < 300 ? first.nearDistance : first.farDistance;
        // a wall may pull the camera in by at most 60 % toward a point 0.5 above the kart
        EXPECT_GE(distance, 0.4f * rig - 0.5f) << "frame " << f;
        EXPECT_LE(distance, rig + 1e-3f) << "frame " << f;
        // behind the kart, which runs along the circle's tangent
        RwV3d ahead = {cosf(angle), 0.0f, -sinf(angle)};
        EXPECT_LT(RwV3dDotProduct(&d, &ahead), 0.0f) << "frame " << f;
    }
    EXPECT_EQ(Views[0].mode, 1);
    VehicleDestroy(0);
    Track second = DriveDemo();
    ASSERT_EQ(second.camera.size(), first.camera.size());
    EXPECT_EQ(memcmp(first.camera.data(), second.camera.data(), sizeof(RwV3d) * first.camera.size()), 0);
}

}  // namespace
