// A view's effect pass drawn by the OpenGL renderer, A against B: the dust a
// kart raises and the wake a flyer leaves show where the view projects them in
// full detail, and the same pools leave the frame untouched in low detail.
#include "effects_fixture.h"
#include "glrender_fixture.h"

#include "effects/vehicleparticles.h"
#include "shell/mainloop.h"

#include <string.h>

namespace {

const int clearColour[3] = {40, 40, 60};

struct GLRenderParticles : GLRender {
    RwTexture *texture = nullptr;

    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EffectsStageOpen(camera);
        // every cell white and opaque: a particle shows in its own colour and alpha
        RwRaster *white = RwRasterCreate(8, 8, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
        ASSERT_NE(white, nullptr);
        memset(white->cpuPixels, 255, 8 * 8 * 4);
        texture = RwTextureCreate(white);
        EffectsTexture = texture;
        EffectsClear();
        ViewCount = 1;
        RacerCount = 0;
        LowDetail = 0;
        Views[0].sunShown = 0;
        ScreenPulseMode = 0;
    }

    void TearDown() override
    {
        if (camera) {
            VehicleParticlesFree();
            EffectsTexture = nullptr;
            SpriteBatchRaster = nullptr;
            RwTextureDestroy(texture);
            EffectsStageClose(camera);
        }
        LowDetail = 0;
        GLRender::TearDown();
    }
};

TEST_F(GLRenderParticles, DustAndWakesShowInFullDetailAndNotInLowDetail)
{
    // type 1 is a kart's dust (brown), type 10 a flyer's wake (white)
    struct Row {
        const char *what;
        int type;
        float strength;
        bool reddish;
    };
    const Row rows[] = {{"dust", 1, 1.0f, true}, {"wake", 10, 0.2f, false}};
    for (const Row &row : rows) {
        for (int lowDetail = 0; lowDetail <= 1; lowDetail++) {
            VehicleParticlesInit(2);
            // a trail of particles five to nine units ahead, a little below the eye
            for (int k = 0; k < 9; k++) {
                const float at[3] = {0.0f, -0.3f, 5.0f + 0.5f * (float)k};
                VehicleParticleEmit(0, row.type, at, nullptr, 0.0f, row.strength);
            }
            LowDetail = lowDetail;
            ClearAll(clearColour[0], clearColour[1], clearColour[2]);
            RenderViewEffects(0);
            Show();
            int changed = 0, redder = 0;
            for (int y = 0; y < GL_TEST_HEIGHT; y++)
                for (int x = 0; x < GL_TEST_WIDTH; x++) {
                    const RwUInt8 *p = Pixel(x, y);
                    if (PixelIs(p, clearColour[0], clearColour[1], clearColour[2], 0))
                        continue;
                    changed += 1;
                    redder += p[0] - clearColour[0] > p[2] - clearColour[2] + 2;
                }
            if (lowDetail) {
                EXPECT_EQ(changed, 0) << row.what << " in low detail";
                continue;
            }
            // the trail lies about the middle of the frame, below the horizon
            EXPECT_GT(changed, 200) << row.what;
            EXPECT_FALSE(PixelIs(Pixel(GL_TEST_WIDTH / 2, GL_TEST_HEIGHT / 2 + 30), clearColour[0], clearColour[1],
                                 clearColour[2], 0))
                << row.what;
            EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, 10), clearColour[0], clearColour[1], clearColour[2], 0))
                << row.what;
            // dust tints towards its brown; the white wake lifts blue as much as red
            EXPECT_EQ(redder * 2 > changed, row.reddish) << row.what << ": " << redder << " of " << changed;
        }
    }
}

} // namespace
