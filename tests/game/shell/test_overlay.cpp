// The main loop's overlay pass: the main camera stands in the course's world
// while the overlay is drawn and leaves it afterwards; with view 0 in the free
// camera, racer 1's fire writes the camera's stand to the log as a line of
// the attract camera presets.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitbackend.h"

#include "shell/mainloop.h"

#include "views_fixture.h"

#include <string>

namespace {

RpWorld *worldAtBegin;
int mainBegins;

// The null renderer, noting the main camera's world whenever a pass on it begins.
int NoteTheWorld(RwCamera *camera)
{
    if (camera == MainCamera) {
        worldAtBegin = RwCameraGetWorld(camera);
        mainBegins++;
    }
    return KitNullBackend.beginUpdate(camera);
}

struct OverlayPass : ViewsTest {
    KitBackend noting = KitNullBackend;
    const KitBackend *saved = nullptr;
    RpWorld *savedWorld = nullptr;
    float savedOrigin[3] = {};

    void SetUp() override
    {
        ViewsTest::SetUp();
        saved = KitBackendCurrent();
        noting.beginUpdate = NoteTheWorld;
        KitBackendSelect(&noting);
        savedWorld = CurrentCourse->world;
        memcpy(savedOrigin, CurrentCourse->worldOrigin, sizeof(savedOrigin));
        worldAtBegin = nullptr;
        mainBegins = 0;
    }
    void TearDown() override
    {
        CurrentCourse->world = savedWorld;
        memcpy(CurrentCourse->worldOrigin, savedOrigin, sizeof(savedOrigin));
        KitBackendSelect(saved);
        ViewsTest::TearDown();
    }
};

TEST_F(OverlayPass, TheMainCameraStandsInTheCoursesWorldOnlyWhileTheOverlayIsDrawn)
{
    RwBBox box = {{100, 100, 100}, {-100, -100, -100}};
    RpWorld *world = RpWorldCreate(&box);
    ASSERT_NE(world, nullptr);
    for (RpWorld *course : {world, (RpWorld *)nullptr}) {
        CurrentCourse->world = course;
        mainBegins = 0;
        worldAtBegin = nullptr;
        RenderOverlayAndMenus(MainCamera);
        EXPECT_EQ(mainBegins, 1);
        EXPECT_EQ(worldAtBegin, course);
        EXPECT_EQ(RwCameraGetWorld(MainCamera), nullptr);
    }
    RpWorldDestroy(world);
}

TEST_F(OverlayPass, RacerOnesFireLogsTheFreeCamerasStandAsAPreset)
{
    CurrentCourse->worldOrigin[0] = 10.0f;
    CurrentCourse->worldOrigin[1] = -1.0f;
    CurrentCourse->worldOrigin[2] = -4.0f;
    RwV3d at = {12.5f, 2.0f, -4.25f};
    RwFrameTranslate(RwCameraGetFrame(Views[0].camera), &at, rwCOMBINEREPLACE);
    Views[0].pitch = 350.0f;
    Views[0].yaw = 20.5f;
    Views[0].roll = 0.0f;
    const std::string line = "{{2.500f, 3.000f, -0.250f},{350.000f, 20.500f, 0.000f},1.600f},\n";
    const struct {
        int mode, racer, before;
        bool logged;
    } cases[] = {
        {CAMERA_FREE, 1, 0, true},
        {CAMERA_FREE, 1, 1, false},   // held from the frame before
        {CAMERA_FREE, 0, 0, false},   // racer 0's fire is the game's
        {1, 1, 0, false},             // the chase camera
    };
    for (const auto &c : cases) {
        memset(ControlRecords, 0, sizeof(ControlRecords));
        memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
        Views[0].mode = c.mode;
        ControlRecords[c.racer].fire = 1;
        PreviousControlRecords[c.racer].fire = (uint8_t)c.before;
        testing::internal::CaptureStderr();
        RenderOverlayAndMenus(MainCamera);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find(line) != std::string::npos, c.logged)
            << c.mode << " " << c.racer << " " << c.before << ": " << log;
    }
}

}  // namespace
