// The four view cameras on a 640 x 480 main camera, as start-up makes them,
// with a 60 Hz frame under the fixed clock; and small vector checks.
#ifndef VIEWS_FIXTURE_H
#define VIEWS_FIXTURE_H

#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "racers/cameramodes.h"
#include "base/racers.h"
#include "racers/views.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include "plat.h"

#include <string.h>

inline void ExpectNear3(const RwV3d &v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

inline const RwMatrix *CameraMatrix(const ViewData &view) { return RwFrameGetLTM(RwCameraGetFrame(view.camera)); }

// One frame of the fixed clock: 1/60 s, 50 sim ticks, 50,000 clock ticks.
inline void NextFrame()
{
    AnimFrameCount += 1;
    FrameCount += 1;
    LastFrameTick += 50000u;
    FrameTime = 50;
    FrameSeconds = 1.0f / 60.0f;
    memcpy(PreviousControlRecords, ControlRecords, sizeof(ControlRecords));
}

// The game state as at start-up, the view cameras kept.
inline void ClearGameStateKeepingCameras()
{
    RwCamera *cameras[VIEW_COUNT_MAX];
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        cameras[v] = Views[v].camera;
    InitGameTables();
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        Views[v].camera = cameras[v];
}

struct ViewsTest : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        ScreenWidth = 640;
        ScreenHeight = 480;
        MainCamera = CameraCreate(640, 480);
        ASSERT_NE(MainCamera, nullptr);
        static const RwRect starts[VIEW_COUNT_MAX] = {
            {0, 0, 512, 448}, {256, 0, 256, 224}, {0, 224, 256, 224}, {256, 224, 256, 224}};
        for (int v = 0; v < VIEW_COUNT_MAX; v++) {
            Views[v].camera = CameraCreateSubView(&starts[v], MainCamera, &Views[v]);
            ASSERT_NE(Views[v].camera, nullptr);
        }
        ViewCount = 1;
        LastFrameTick = 1000u;
        FrameTime = 50;
        FrameSeconds = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        for (ViewData &view : Views) {
            CameraDestroy(view.camera);
            view.camera = nullptr;
        }
        CameraDestroy(MainCamera);
        MainCamera = nullptr;
        memset(ControlRecords, 0, sizeof(ControlRecords));
        memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
        CurrentCourse->courseId = 0;
        CurrentCourse->route = 0;
        PlatCounterOverride(0, 0, 0);   // a test may have set the clock
    }
};

#endif
