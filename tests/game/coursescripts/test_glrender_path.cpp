// A mud ripple of the path drawn by the OpenGL renderer: it shows its cell of
// the effects texture through its own fading colour.
#include <gtest/gtest.h>

#include "glrender_fixture.h"
#include "scene3d.h"

#include "coursescripts/path.h"
#include "base/gamestate.h"
#include "base/viewdata.h"

#include "kit.h"

#include <string.h>

namespace {

struct GLRenderPath : GLRender {};

TEST_F(GLRenderPath, ARippleShowsItsCellOfTheEffectsTexture)
{
    // "effects0" green but for the ripple's cell (u 0..0.25, v 0.125..0.25), red
    RwRaster *texels = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(texels, nullptr);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            RwUInt8 *t = texels->cpuPixels + y * texels->stride + 4 * x;
            int cell = x < 16 && y >= 8 && y < 16;
            t[0] = cell ? 255 : 0;
            t[1] = cell ? 0 : 255;
            t[2] = 0;
            t[3] = 255;
        }
    RwTexture *effects = RwTextureCreate(texels);
    RwTextureSetName(effects, "effects0");
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(PermTexDictionary, effects);
    RwCamera *savedCamera = Views[0].camera;
    Views[0].camera = camera;

    SetLens(camera, 0.1f, 100.0f);
    PlaceCamera(camera, {0.0f, 0.5f, -2.0f});
    memset(PathRipple, 0, sizeof(PathRipple));
    PathRipple[0] = {{0.0f, 0.0f, 0.0f}, 0.0f, 1};
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    PathRenderEffects(0.25f);   // a quarter of a second old: alpha 48
    RwCameraEndUpdate(camera);
    Show();
    // the ripple lies flat below the view's middle: red at 48 of 255 over black
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, 384), 48, 0, 0, 4));
    EXPECT_TRUE(PixelIs(Pixel(GL_TEST_WIDTH / 2, 300), 0, 0, 0, 0));

    PathRipple[0].active = 0;
    Views[0].camera = savedCamera;
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
}

} // namespace
