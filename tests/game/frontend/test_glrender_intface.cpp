// Interface models drawn with the OpenGL renderer: a model whose triangles
// face both ways is drawn whole while the standing cull mode is back-face,
// and the cull mode is back afterwards.
#include "effects_fixture.h"
#include "glrender_fixture.h"
#include "intface_fixture.h"

#include "frontend/intface.h"

namespace {

struct GLRenderIntface : GLRender {
    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ScreenWidth = GL_TEST_WIDTH;
        ScreenHeight = GL_TEST_HEIGHT;
    }
};

TEST_F(GLRenderIntface, AMixedWindingModelIsDrawnWhole)
{
    // two squares side by side, each of a triangle wound one way and one the other
    RwRGBA white = {255, 255, 255, 255};
    std::vector<uint32_t> record = MakeInterfaceRecord(
        {{0, 0, white}, {100, 0, white}, {0, 100, white}, {100, 100, white}, {150, 0, white}, {250, 0, white},
         {150, 100, white}, {250, 100, white}},
        {{0, 1, 3, 0, 2, 3, 4, 5, 7, 4, 7, 6}});
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    DrawInterfaceModel(record.data(), RwRGBA{255, 255, 255, 255}, 0, 100, 100, 0, 0, 0, 0, INTERFACE_TEXTURE_NONE);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    RwCameraEndUpdate(camera);
    Show();
    // inside each of the four triangles (white x 255 / 256), and outside the model
    const int inside[][2] = {{175, 115}, {115, 175}, {325, 115}, {265, 175}};
    for (const auto &p : inside)
        EXPECT_TRUE(PixelIs(Pixel(p[0], p[1]), 254, 254, 254)) << p[0] << ", " << p[1];
    EXPECT_TRUE(PixelIs(Pixel(220, 150), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(90, 90), 0, 0, 0));
}

}   // namespace
