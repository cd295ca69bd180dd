// A crowd drawn by the OpenGL renderer: its members stand upright in their
// own colour where the camera sees them, and nothing is drawn above them.
#include <gtest/gtest.h>

#include "glrender_fixture.h"
#include "scene3d.h"

#include "coursescripts/crowds.h"

#include "kit.h"

namespace {

struct GLRenderCrowds : GLRender {};

TEST_F(GLRenderCrowds, MembersStandInTheirColourBeforeTheCamera)
{
    SetUpCrowdAnims();
    RwTexture *sheet = CrowdTexture;
    CrowdTexture = nullptr;   // untextured: the members' colour alone
    RwV3d points[5];
    for (int i = 0; i < 5; i++)
        points[i] = {-2.0f + (float)i, 0.0f, 0.0f};
    RpSpline *spline = RpSplineCreate(5, rpSPLINETYPEOPENLOOPBSPLINE, points);
    const float size[2] = {0.8f, 1.5f};
    const uint8_t colour[4] = {180, 80, 10, 255};
    Crowd crowd;
    CrowdCreate(&crowd, spline, size, size, colour, colour);
    ASSERT_EQ(crowd.count, 5);
    SetLens(camera, 0.1f, 100.0f);
    PlaceCamera(camera, {0.0f, 0.75f, -5.0f});
    ClearAll(0, 0, 60);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    CrowdRender(&crowd, camera);
    RwCameraEndUpdate(camera);
    Show();
    // the middle member straight ahead, in its colour; the clear colour far above
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, GL_TEST_HEIGHT / 2), 180, 80, 10, 3));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, 10), 0, 0, 60, 3));
    // five quads 0.8 wide, a unit apart, five units away in a view 5 units
    // wide: five runs of about 102 pixels
    int members = 0, runs = 0;
    bool inside = false;
    for (int x = 0; x < GL_TEST_WIDTH; x++) {
        bool member = PixelIs(Pixel(x, GL_TEST_HEIGHT / 2), 180, 80, 10, 3);
        members += member;
        runs += member && !inside;
        inside = member;
    }
    EXPECT_EQ(runs, 5);
    EXPECT_NEAR(members, 512, 12);
    RpSplineDestroy(spline);
    CrowdTexture = sheet;
}

} // namespace
