// The course fog drawn by the OpenGL renderer: with fog on, a view is cleared
// to the fog colour, a box just before the far clip plane takes that colour and
// one nearer than the fog distance keeps its own; with fog off neither changes.
#include <gtest/gtest.h>

#include "glrender_world.h"

#include "base/gamestate.h"
#include "base/viewdata.h"
#include "course/courseframe.h"

#include "kit.h"

namespace {

struct GLRenderFog : GLRenderWorld {};

TEST_F(GLRenderFog, TheViewAndTheFarBoxTakeTheFogColourAndTheNearBoxKeepsItsOwn)
{
    // the water oval's fog: linear from 15 to the far clip at 70, blue-grey
    struct Row {
        int fog;
        int background[3], far[3], beyond[3];
    };
    const float f = (70.0f - 68.0f) / (70.0f - 15.0f);   // the far face's share of its own colour
    const int farFogged[3] = {(int)(255 * f + 149 * (1 - f)), (int)(164 * (1 - f)), (int)(179 * (1 - f))};
    const Row rows[] = {
        {1, {149, 164, 179}, {farFogged[0], farFogged[1], farFogged[2]}, {149, 164, 179}},
        {0, {0, 0, 60}, {255, 0, 0}, {255, 0, 0}},
    };
    RwRGBA red[6];
    for (RwRGBA &c : red)
        c = Rgba(255, 0, 0);
    // box faces towards the camera at depths 10, 68 and 80
    RpAtomic *nearBox = MakeAtomic(MakeBox(1.0f, red, nullptr), {-2.0f, 0, 11});
    RpAtomic *farBox = MakeAtomic(MakeBox(1.0f, red, nullptr), {8.0f, 0, 69});
    RpAtomic *beyondBox = MakeAtomic(MakeBox(1.0f, red, nullptr), {-8.0f, 8.0f, 81});
    RwCamera *savedCamera = Views[0].camera;
    int32_t savedViews = ViewCount;
    Views[0].camera = camera;
    ViewCount = 1;
    for (const Row &row : rows) {
        FogEnabled = row.fog;
        FogType = rwFOGTYPELINEAR;
        FogDensity = 0.2f;
        FogStart = 15.0f;
        FarClipDistance = 70.0f;
        const uint8_t colour[4] = {149, 164, 179, 255};
        memcpy(FogColour, colour, 4);
        RwCameraSetFarClipPlane(camera, 100.0f);
        ClearAll(0, 0, 60);
        ClearViewsToFogColour();
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetCourseFogStates(camera);
        RpAtomicRender(nearBox);
        RpAtomicRender(farBox);
        RpAtomicRender(beyondBox);
        SetState(rwRENDERSTATEFOGENABLE, 0);
        RwCameraEndUpdate(camera);
        Show();
        EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, 20), row.background[0], row.background[1], row.background[2]))
            << "fog " << row.fog;
        EXPECT_TRUE(PixelIs(At({-2.0f, 0, 10}), 255, 0, 0, 3)) << "fog " << row.fog;
        EXPECT_TRUE(PixelIs(At({8.0f, 0, 68}), row.far[0], row.far[1], row.far[2], 4)) << "fog " << row.fog;
        EXPECT_TRUE(PixelIs(At({-8.0f, 8.0f, 80}), row.beyond[0], row.beyond[1], row.beyond[2], 3))
            << "fog " << row.fog;
    }
    FogEnabled = 0;
    Views[0].camera = savedCamera;
    ViewCount = savedViews;
    DestroyAtomic(nearBox);
    DestroyAtomic(farBox);
    DestroyAtomic(beyondBox);
}

} // namespace
