// Split screen through OpenGL: the game's four view cameras, laid out and
// cleared each to its own colour, land in their quarters of the window; two
// views leave the parts outside their three-quarter strips alone.
#include <gtest/gtest.h>

#include "glrender_fixture.h"

#include "racers/views.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"

namespace {

// Checks split-screen placement by reading pixels back from the rendered frame. Each test calls
// MakeViews, then ClearViews with a view count, samples pixels, and ends with DropViews. The
// cameras live in the game's globals MainCamera and Views, so the helpers pass nothing between
// them.
struct GLRenderViews : GLRender {
    void MakeViews()
    {
        InitGameTables();
        ScreenWidth = GL_TEST_WIDTH;
        ScreenHeight = GL_TEST_HEIGHT;
        MainCamera = CameraCreate(GL_TEST_WIDTH, GL_TEST_HEIGHT);
        ASSERT_NE(MainCamera, nullptr);
        // Every view starts with this same rectangle, so the separate places the tests expect come
        // from SetUpSplitScreen.
        RwRect start = {0, 0, 512, 448};
        for (ViewData &view : Views) {
            view.camera = CameraCreateSubView(&start, MainCamera, &view);
            ASSERT_NE(view.camera, nullptr);
        }
    }
    void DropViews()
    {
        // The sub-views go before the main camera they were created from.
        for (ViewData &view : Views) {
            CameraDestroy(view.camera);
            view.camera = nullptr;
        }
        CameraDestroy(MainCamera);
        MainCamera = nullptr;
    }
    void ClearViews(int count, const RwRGBA *colours)
    {
        // The whole window turns black first; a later clear would wipe the views, and the two-view
        // test expects black outside the strips.
        RwRGBA black = {0, 0, 0, 255};
        RwCameraClear(MainCamera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        // SetUpSplitScreen takes no argument, so the count must be set before the call.
        ViewCount = count;
        SetUpSplitScreen();
        for (int v = 0; v < count; v++) {
            // RwCameraClear takes a non-const colour pointer, hence the copy.
            RwRGBA c = colours[v];
            RwCameraClear(Views[v].camera, &c, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        }
        ASSERT_TRUE(RwCameraShowRaster(MainCamera, nullptr, 0));
        ASSERT_EQ(KitBackendCurrent()->readFrame(frame, GL_TEST_WIDTH, GL_TEST_HEIGHT), 1);
    }
};

const RwRGBA colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

TEST_F(GLRenderViews, FourViewsClearedToFourColoursLandInTheirQuarters)
{
    MakeViews();
    ClearViews(4, colours);
    const int corners[4][2] = {{0, 0}, {320, 0}, {0, 240}, {320, 240}};
    for (int v = 0; v < 4; v++) {
        int x = corners[v][0], y = corners[v][1];
        const RwRGBA &c = colours[v];
        // First, last and middle pixel of a 320 by 240 quarter: for view 3, (320, 240), (639, 479)
        // and (480, 360).
        const int points[3][2] = {{x, y}, {x + 319, y + 239}, {x + 160, y + 120}};
        for (const auto &p : points)
            EXPECT_TRUE(PixelIs(Pixel(p[0], p[1]), c.red, c.green, c.blue)) << "view " << v << " at " << p[0] << ", " << p[1];
    }
    DropViews();
}

TEST_F(GLRenderViews, TwoViewsAreThreeQuarterStripsAgainstOppositeEdges)
{
    MakeViews();
    ClearViews(2, colours);
    EXPECT_TRUE(PixelIs(Pixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(479, 239), 255, 0, 0));
    // One pixel past the first strip, which spans x 0 to 479; the second spans 160 to 639, so 159
    // is black too.
    EXPECT_TRUE(PixelIs(Pixel(480, 100), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(159, 300), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(160, 240), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(639, 479), 0, 255, 0));
    DropViews();
}

}  // namespace
