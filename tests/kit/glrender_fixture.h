// A 640 x 480 window drawn with the OpenGL renderer, a camera on its back
// buffer with a depth raster, and helpers to draw plain quads and to check the
// pixels of the frame read back after it is shown. Suites named GLRender* run
// under xvfb-run (CTest's GLRenderUnderXvfb); without a display or a GL
// context they skip.
#ifndef GLRENDER_FIXTURE_H
#define GLRENDER_FIXTURE_H

#include <gtest/gtest.h>

#include "kit.h"
#include "kitbackend.h"
#include "plat.h"

#include <stdint.h>
#include <stdlib.h>

enum { GL_TEST_WIDTH = 640, GL_TEST_HEIGHT = 480 };

inline RwUInt32 Argb(int a, int r, int g, int b)
{
    return (RwUInt32)a << 24 | (RwUInt32)r << 16 | (RwUInt32)g << 8 | (RwUInt32)b;
}

// Four vertices top-left, top-right, bottom-left, bottom-right.
inline void Quad(RwIm2DVertex q[4], float x0, float y0, float x1, float y1, float z, RwUInt32 colour)
{
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}};
    for (int k = 0; k < 4; k++) {
        q[k].x = corners[k][0];
        q[k].y = corners[k][1];
        q[k].z = z;
        q[k].rhw = 1.0f;
        q[k].emissiveColor = colour;
        q[k].u = corners[k][2];
        q[k].v = corners[k][3];
    }
}

inline void DrawQuad(float x0, float y0, float x1, float y1, float z, RwUInt32 colour)
{
    RwIm2DVertex q[4];
    Quad(q, x0, y0, x1, y1, z, colour);
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, q, 4));
}

inline void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

struct GLRender : ::testing::Test {
    RwCamera *camera = nullptr;
    RwRaster *raster = nullptr, *zRaster = nullptr;
    RwUInt8 frame[GL_TEST_WIDTH * GL_TEST_HEIGHT * 4];

    void SetUp() override
    {
        if (PlatHeadless())
            GTEST_SKIP() << "no display in the headless runs";
        // a whole test program in one process: a test before may have left
        // the platform started headless (SDL's dummy driver, where no GL
        // window opens); start it afresh on the display
        PlatWindowDestroy();
        PlatShutdown();
        if (!PlatWindowCreate("GL test", GL_TEST_WIDTH, GL_TEST_HEIGHT, nullptr))
            GTEST_SKIP() << "no window can be opened here";
        ASSERT_TRUE(RwEngineInit());
        ASSERT_TRUE(RwEngineOpen(nullptr));
        if (KitBackendCurrent() != KitGLBackend || !RwEngineStart()) {
            RwEngineClose();
            RwEngineTerm();
            PlatWindowDestroy();
            GTEST_SKIP() << "no OpenGL context here";
        }
        PlatWindowShow(1);
        KitBackendSetFrameCapture(1);
        camera = RwCameraCreate();
        raster = RwRasterCreate(GL_TEST_WIDTH, GL_TEST_HEIGHT, 0, rwRASTERTYPECAMERA);
        zRaster = RwRasterCreate(GL_TEST_WIDTH, GL_TEST_HEIGHT, 0, rwRASTERTYPEZBUFFER);
        RwCameraSetRaster(camera, raster);
        RwCameraSetZRaster(camera, zRaster);
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        SetState(rwRENDERSTATEZWRITEENABLE, 0);
        SetState(rwRENDERSTATETEXTURERASTER, 0);
        SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
    }

    void TearDown() override
    {
        if (!camera)
            return;
        RwCameraDestroy(camera);
        RwRasterDestroy(raster);
        RwRasterDestroy(zRaster);
        KitBackendSetFrameCapture(0);
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
        PlatWindowDestroy();
        PlatShutdown();   // the tests after start the platform as a new process would
    }

    void ClearAll(int r, int g, int b)
    {
        RwRGBA colour = {(RwUInt8)r, (RwUInt8)g, (RwUInt8)b, 255};
        RwCameraClear(camera, &colour, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    }

    void Show()
    {
        ASSERT_TRUE(RwCameraShowRaster(camera, nullptr, 0));
        ASSERT_EQ(KitBackendCurrent()->readFrame(frame, GL_TEST_WIDTH, GL_TEST_HEIGHT), 1);
    }

    const RwUInt8 *Pixel(int x, int y) const { return frame + (y * GL_TEST_WIDTH + x) * 4; }
};

// Checks a pixel against an RGB colour, within a tolerance.
inline ::testing::AssertionResult PixelIs(const RwUInt8 *p, int r, int g, int b, int tolerance = 2)
{
    if (abs(p[0] - r) <= tolerance && abs(p[1] - g) <= tolerance && abs(p[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2]
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

#endif
