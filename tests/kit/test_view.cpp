// What a camera sees, worked out on the CPU: spheres and sector boxes against
// its view; vectors through matrices; and which dictionary a texture comes from.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

struct FrustumCamera : ::testing::Test {
    RwCamera *camera = nullptr;
    RwFrame *frame = nullptr;
    void SetUp() override
    {
        camera = RwCameraCreate();
        frame = RwFrameCreate();
        RwFrameSetIdentity(frame);   // at the origin, looking along +z
        RwCameraSetFrame(camera, frame);
        RwV2d window = {1.0f, 0.5f};
        RwCameraSetViewWindow(camera, &window);
        RwCameraSetNearClipPlane(camera, 1.0f);
        RwCameraSetFarClipPlane(camera, 100.0f);
    }
    void TearDown() override
    {
        RwCameraDestroy(camera);
        RwFrameDestroy(frame);
    }
    RwFrustumTestResult Test(RwV3d c, RwReal r)
    {
        RwSphere s = {c, r};
        return RwCameraFrustumTestSphere(camera, &s);
    }
};

TEST_F(FrustumCamera, SpheresInsideOnTheBoundaryAndOutside)
{
    struct Case {
        const char *what;
        RwV3d centre;
        RwReal radius;
        RwFrustumTestResult expected;
    } cases[] = {
        {"ahead", {0, 0, 10}, 1, rwSPHEREINSIDE},
        {"before the near plane", {0, 0, 0.5f}, 0.2f, rwSPHEREOUTSIDE},
        {"across the near plane", {0, 0, 1}, 0.5f, rwSPHEREBOUNDARY},
        {"across the far plane", {0, 0, 100}, 2, rwSPHEREBOUNDARY},
        {"past the far plane", {0, 0, 103}, 2, rwSPHEREOUTSIDE},
        {"on a side edge (x = z)", {10, 0, 10}, 0.5f, rwSPHEREBOUNDARY},
        {"beside the view", {20, 0, 10}, 1, rwSPHEREOUTSIDE},
        {"within the wide window, beyond the low one", {0, 8, 10}, 1, rwSPHEREOUTSIDE},
        {"behind", {0, 0, -10}, 1, rwSPHEREOUTSIDE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Test(c.centre, c.radius), c.expected) << c.what;
    // a frame turned to look along -x from (5, 0, 0), and a view offset
    RwV3d up = {0, 1, 0}, pos = {5, 0, 0};
    RwFrameRotate(frame, &up, -90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(frame, &pos, rwCOMBINEPOSTCONCAT);
    ASSERT_NEAR(RwFrameGetLTM(frame)->at.x, -1.0f, 1e-6);
    EXPECT_EQ(Test({-5, 0, 0}, 1), rwSPHEREINSIDE);
    EXPECT_EQ(Test({15, 0, 0}, 1), rwSPHEREOUTSIDE);
    RwV2d offset = {0, 1.0f};   // the window now spans up 0.5 .. 1.5 at distance 1
    RwCameraSetViewOffset(camera, &offset);
    EXPECT_EQ(Test({-5, 0, 0}, 0.5f), rwSPHEREOUTSIDE);
    EXPECT_EQ(Test({-5, 10, 0}, 0.5f), rwSPHEREINSIDE);
}

TEST_F(FrustumCamera, ParallelCamerasAndBoxes)
{
    RwCameraSetProjection(camera, rwPARALLEL);
    EXPECT_EQ(Test({0.5f, 0, 50}, 0.25f), rwSPHEREINSIDE);
    EXPECT_EQ(Test({3, 0, 50}, 0.25f), rwSPHEREOUTSIDE);   // a perspective view would hold it
    RwCameraSetProjection(camera, rwPERSPECTIVE);
    RwBBox inside = {{1, 1, 20}, {-1, -1, 10}}, across = {{1, 1, 200}, {-1, -1, 10}}, beside = {{60, 1, 20}, {40, -1, 10}};
    EXPECT_EQ(KitCameraFrustumTestBox(camera, &inside), rwSPHEREINSIDE);
    EXPECT_EQ(KitCameraFrustumTestBox(camera, &across), rwSPHEREBOUNDARY);
    EXPECT_EQ(KitCameraFrustumTestBox(camera, &beside), rwSPHEREOUTSIDE);
}

TEST(Vectors, DirectionsIgnoreTheTranslation)
{
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    RwV3d z = {0, 0, 1}, move = {7, 8, 9};
    RwMatrixRotate(&m, &z, 90.0f, rwCOMBINEREPLACE);
    RwMatrixTranslate(&m, &move, rwCOMBINEPOSTCONCAT);
    RwV3d v[2] = {{1, 0, 0}, {0, 2, 0}};
    EXPECT_EQ(RwV3dTransformVectors(v, v, 2, &m), v);
    EXPECT_NEAR(v[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(v[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(v[1].x, -2.0f, 1e-6);
    EXPECT_NEAR(v[1].z, 0.0f, 1e-6);
}

// With no current dictionary a texture comes from the newest live dictionary
// that holds it; with one current, only from that one (else the read callback).
TEST(TextureSearch, NoCurrentDictionarySearchesTheLiveOnesNewestFirst)
{
    RwTexDictionary *older = RwTexDictionaryCreate(), *newer = RwTexDictionaryCreate();
    RwTexture *a = KitSampleChecker("shared", 2, {0, 0, 0, 255}, {255, 255, 255, 255});
    RwTexture *b = KitSampleChecker("shared", 2, {0, 0, 0, 255}, {255, 255, 255, 255});
    RwTexture *only = KitSampleChecker("onlyold", 2, {0, 0, 0, 255}, {255, 255, 255, 255});
    RwTexDictionaryAddTexture(older, a);
    RwTexDictionaryAddTexture(older, only);
    RwTexDictionaryAddTexture(newer, b);
    RwTexDictionarySetCurrent(nullptr);
    RwTextureSetReadCallBack(nullptr);
    RwTexture *t = RwTextureRead("shared", "");
    EXPECT_EQ(t, b);
    RwTextureDestroy(t);
    t = RwTextureRead("onlyold", "");
    EXPECT_EQ(t, only);
    RwTextureDestroy(t);
    EXPECT_EQ(RwTextureRead("missing", ""), nullptr);
    // a current dictionary is the only one searched
    RwTexDictionarySetCurrent(newer);
    EXPECT_EQ(RwTextureRead("onlyold", ""), nullptr);
    // destroying the current dictionary leaves none current
    RwTexDictionaryDestroy(newer);
    EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
    t = RwTextureRead("shared", "");
    EXPECT_EQ(t, a);
    RwTextureDestroy(t);
    RwTexDictionaryDestroy(older);
    EXPECT_EQ(RwTextureRead("shared", ""), nullptr);
}
