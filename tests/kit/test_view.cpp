// What a camera sees, worked out on the CPU: spheres and sector boxes against
// its view; vectors through matrices; and which dictionary a texture comes from.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include <functional>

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

// The planes are kept for the last few views; each value they are made from
// must show, a view left and come back to must find its own planes again,
// and more views than are kept must still each be answered as their own.
TEST_F(FrustumCamera, KeptViewsFollowEveryValueTheyAreMadeFrom)
{
    struct Change {
        const char *what;
        std::function<void(bool)> apply;   // true: changed, false: as set up
        RwV3d centre;
        RwReal radius;
        RwFrustumTestResult before, after;
    };
    const Change changes[] = {
        {"far plane", [&](bool on) { RwCameraSetFarClipPlane(camera, on ? 50.0f : 100.0f); }, {0, 0, 80}, 1,
         rwSPHEREINSIDE, rwSPHEREOUTSIDE},
        {"near plane", [&](bool on) { RwCameraSetNearClipPlane(camera, on ? 5.0f : 1.0f); }, {0, 0, 3}, 0.5f,
         rwSPHEREINSIDE, rwSPHEREOUTSIDE},
        {"view window",
         [&](bool on) {
             RwV2d window = {on ? 0.25f : 1.0f, 0.5f};
             RwCameraSetViewWindow(camera, &window);
         },
         {5, 0, 10}, 0.5f, rwSPHEREINSIDE, rwSPHEREOUTSIDE},
        {"frame moved",
         [&](bool on) {
             RwV3d at = {0, 0, on ? 50.0f : 0.0f};
             RwFrameTranslate(frame, &at, rwCOMBINEREPLACE);
         },
         {0, 0, 10}, 1, rwSPHEREINSIDE, rwSPHEREOUTSIDE},
        {"projection", [&](bool on) { RwCameraSetProjection(camera, on ? rwPARALLEL : rwPERSPECTIVE); }, {3, 0, 50},
         0.25f, rwSPHEREINSIDE, rwSPHEREOUTSIDE},
    };
    for (const Change &c : changes) {
        EXPECT_EQ(Test(c.centre, c.radius), c.before) << c.what;
        c.apply(true);
        EXPECT_EQ(Test(c.centre, c.radius), c.after) << c.what << " changed";
        c.apply(false);
        EXPECT_EQ(Test(c.centre, c.radius), c.before) << c.what << " back";
    }
    // six far planes in turn, twice over: more views than are kept
    for (int round = 0; round < 2; round++)
        for (int k = 1; k <= 6; k++) {
            RwCameraSetFarClipPlane(camera, 10.0f * (float)k + 5.0f);
            for (int j = 1; j <= 6; j++)
                EXPECT_EQ(Test({0, 0, 10.0f * (float)j + 4.0f}, 0.5f), j <= k ? rwSPHEREINSIDE : rwSPHEREOUTSIDE)
                    << "far plane " << k << ", sphere " << j << ", round " << round;
        }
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
