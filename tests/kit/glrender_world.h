// A 3D scene on the OpenGL test window: the camera with the usual lens at the
// origin looking down +z, in an empty world of its own, depth test and writes
// on; At reads the pixel where the camera's projection puts a world point.
#ifndef GLRENDER_WORLD_H
#define GLRENDER_WORLD_H

#include "glrender_fixture.h"
#include "scene3d.h"

struct GLRenderWorld : GLRender {
    RpWorld *world = nullptr;

    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetLens(camera);
        PlaceCamera(camera, {0, 0, 0});
        world = KitWorldCreate(0, 1, 0, 0, 0);
        RpWorldAddCamera(world, camera);
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
        KitRenderStatsReset();
    }

    void TearDown() override
    {
        if (world)
            RpWorldDestroy(world);
        if (camera && camera->frame)
            RwFrameDestroy(camera->frame);
        GLRender::TearDown();
    }

    const RwUInt8 *At(RwV3d p)
    {
        float x, y;
        ScreenOf(camera, p, &x, &y);
        return Pixel((int)x, (int)y);
    }
};

#endif
