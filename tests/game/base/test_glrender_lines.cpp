// The screen line and frame of the render helpers drawn with OpenGL: one-pixel
// white bands exactly where they are asked for, over whatever states came before.
#include "glrender_fixture.h"

#include "base/gamestate.h"
#include "base/rendertools.h"

namespace {

TEST_F(GLRender, ScreenLinesAndFrameAreOnePixelWhiteBands)
{
    ClearAll(0, 0, 64);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    Draw2DLine(10, 20, 50, 80);    // horizontal: x2 differs
    Draw2DLine(100, 30, 100, 60);  // vertical
    int16_t w = ScreenWidth, h = ScreenHeight;
    ScreenWidth = GL_TEST_WIDTH, ScreenHeight = GL_TEST_HEIGHT;
    DrawScreenFrame();
    ScreenWidth = w, ScreenHeight = h;
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(Pixel(30, 20), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(30, 21), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(30, 19), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(100, 45), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(101, 45), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(99, 45), 0, 0, 64));
    // the frame's edges and centre cross
    EXPECT_TRUE(PixelIs(Pixel(300, 1), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(1, 200), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH - 1, 200), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(300, GL_TEST_HEIGHT - 1), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2 + 20, GL_TEST_HEIGHT / 2), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, GL_TEST_HEIGHT / 2 - 30), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2 + 40, GL_TEST_HEIGHT / 2), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(200, 200), 0, 0, 64));
}

} // namespace
