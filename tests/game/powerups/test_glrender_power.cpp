// Pick-up boxes drawn with the OpenGL renderer and read back: two frames that
// differ only in whether the box has a model show the box, in its word's
// colour, about the point where its position projects into the camera.
#include "effects_fixture.h"
#include "glrender_fixture.h"
#include "scene3d.h"

#include "base/racers.h"
#include "effects/spritestore.h"
#include "powerups/power.h"

#include "kitsample.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// Draws one pick-up box from slot 0 and owns its clump. Slot 0 only borrows the pointer, so the
// clump is destroyed here and the slot is cleared too.
struct GLRenderPower : GLRender {
    RpClump *box = nullptr;

    void SetUp() override
    {
        GLRender::SetUp();
        // The base set-up may skip or fail, and the test framework still runs TearDown afterwards,
        // which is why TearDown checks box and camera before using them.
        if (IsSkipped() || HasFatalFailure())
            return;
        RacersClearState();
        PowerReset();
        RacerCount = 0;
        GameType = 28;
        AnimFrameCount = 0;
        CurrentCourse->lights[1] = nullptr;
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
    }
    void TearDown() override
    {
        if (box)
            RpClumpDestroy(box);
        PowerReset();
        // An assertion that fails in the first pass leaves the destroyed clump's address in the
        // slot, and this table outlives the test.
        Pickups[0].model = nullptr;
        if (camera) {
            RwFrame *frame = RwCameraGetFrame(camera);
            // Detached before it is destroyed, since the camera itself lives on until the base
            // TearDown.
            RwCameraSetFrame(camera, nullptr);
            if (frame)
                RwFrameDestroy(frame);
        }
        GLRender::TearDown();
    }
    // The camera 5 units over the origin looking straight down.
    void LookDown()
    {
        SetLens(camera, 0.5f, 100.0f);
        PlaceCamera(camera, {0, 0, 0});
        RwFrame *frame = RwCameraGetFrame(camera);
        RwV3d x = {1, 0, 0}, lift = {0, 5, 0};
        // Replacing drops the earlier orientation. The quarter turn about x takes the view
        // direction from +z to -y; the lift is then applied in world space, giving (0, 5, 0).
        // Applied before the turn, it would move the camera along z instead.
        RwFrameRotate(frame, &x, 90.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(frame, &lift, rwCOMBINEPOSTCONCAT);
    }
};

TEST_F(GLRenderPower, ABoxShowsInItsColourWhereItsPositionProjects)
{
    RwV3d half = {0.25f, 0.25f, 0.25f}, centre = {0.0f, 0.0f, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, nullptr, 0.8f);
    ASSERT_NE(g, nullptr);
    // With no texture and the flag cleared, no texel can tint the colour measured below.
    for (RwInt32 m = 0; m < g->matList.numMaterials; m++)
        RpMaterialSetTexture(g->matList.materials[m], nullptr);
    RpGeometrySetFlags(g, RpGeometryGetFlags(g) & ~(RwUInt32)rpGEOMETRYTEXTURED);
    box = KitSampleSingleAtomicClump(g);
    RpGeometryDestroy(g);
    ASSERT_NE(box, nullptr);
    LookDown();

    PowerPickup *p = &Pickups[0];
    p->state = PICKUP_READY;
    p->inView = 1;
    p->position[0] = 1.2f;
    p->position[2] = 0.6f;
    p->kinds[0] = POWER_BOOST;   // drawn (192, 64, 255)
    std::vector<RwUInt8> shown[2];
    SpriteSpot spot = {};
    for (int pass = 0; pass < 2; pass++) {
        p->model = pass == 0 ? box : nullptr;
        ClearAll(0, 0, 0);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        PowerRenderPickups();
        if (pass == 0) {
            SpriteView view;
            ASSERT_TRUE(SpriteViewSetUp(&view, camera, 1.0f, 0));
            RwV3d at = {p->position[0], p->position[1], p->position[2]};
            ASSERT_TRUE(SpriteProject(&view, &at, 0.1f, 1, &spot));
        }
        RwCameraEndUpdate(camera);
        Show();
        // The first image must be copied, as the second pass reuses the same buffer.
        shown[pass].assign(frame, frame + sizeof(frame));
    }
    long count = 0, sumX = 0, sumY = 0, red = 0, green = 0, blue = 0;
    for (int y = 0; y < GL_TEST_HEIGHT; y++)
        for (int x = 0; x < GL_TEST_WIDTH; x++) {
            const RwUInt8 *a = &shown[0][(y * GL_TEST_WIDTH + x) * 4], *b = &shown[1][(y * GL_TEST_WIDTH + x) * 4];
            // Small differences are ignored: over black, a full (192, 64, 255) pixel differs by
            // 511, far above 30.
            if (abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) < 30)
                continue;
            count++;
            sumX += x;
            sumY += y;
            red += a[0];
            green += a[1];
            blue += a[2];
        }
    // Also keeps the averages below from dividing by zero.
    ASSERT_GT(count, 200) << "no box drawn";
    // The mean position of the changed pixels is the box's centre on screen.
    EXPECT_NEAR((float)sumX / count, spot.sx, 4.0f);
    EXPECT_NEAR((float)sumY / count, spot.sy, 4.0f);
    EXPECT_GT(fabsf(spot.sx - GL_TEST_WIDTH / 2), 20.0f);   // away from the middle, so a misplaced box shows
    EXPECT_NEAR(red / count, 192, 12);
    EXPECT_NEAR(green / count, 64, 12);
    EXPECT_NEAR(blue / count, 255, 12);
    // the box's own frame stands at its position
    EXPECT_NEAR(RwFrameGetLTM(box->frame)->pos.x, 1.2f, 1e-5f);
}

}  // namespace
