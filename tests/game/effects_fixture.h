// Effects on a camera of 640 x 480 looking down +z from the origin: the stage
// every effects test sets up (game tables, the 37 types, a clean pool, the
// camera as the main camera and view 0's), and a fixture drawing through a
// renderer that records what the 2D calls draw.
#ifndef EFFECTS_FIXTURE_H
#define EFFECTS_FIXTURE_H

#include <gtest/gtest.h>

#include "course/course.h"
#include "effects/effects.h"
#include "effects/spritestore.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "base/misc.h"

#include "base/rendertools.h"

#include "kit.h"
#include "kitbackend.h"

#include <string.h>

struct RecordedDraw {
    int calls;
    int primType;
    int vertexCount;
    int indexCount;
    RwIm2DVertex vertices[SPRITE_STORE_VERTICES];
    RwUInt16 indices[QUAD_INDEX_QUADS * 6];
    KitRenderStates states;   // the render states at the last draw
};

inline RecordedDraw Recorded;

inline int RecordIm2D(RwInt32 primType, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *indices,
                      RwInt32 numIndices)
{
    Recorded.calls += 1;
    Recorded.primType = primType;
    Recorded.vertexCount = numVertices;
    Recorded.indexCount = numIndices;
    if (numVertices <= SPRITE_STORE_VERTICES)
        memcpy(Recorded.vertices, vertices, sizeof(RwIm2DVertex) * numVertices);
    if (indices && numIndices <= QUAD_INDEX_QUADS * 6)
        memcpy(Recorded.indices, indices, sizeof(RwUInt16) * numIndices);
    Recorded.states = *KitRenderStatesCurrent();
    return 1;
}

inline KitBackend RecordingBackend;

// The render states reset and the recording renderer selected, with nothing recorded.
inline void RecordingBackendSelect(void)
{
    KitRenderStatesReset();
    RecordingBackend = KitNullBackend;
    RecordingBackend.name = "recording";
    RecordingBackend.im2d = RecordIm2D;
    KitBackendSelect(&RecordingBackend);
    memset(&Recorded, 0, sizeof(Recorded));
}

// Every slot zeroed, as at start-up, and the free stack full.
inline void EffectsClearPool(void)
{
    memset(EffectPool, 0, sizeof(EffectPool));
    EffectsReset();
}

// Readies the game for effects drawn with camera: the game tables, the 37
// types, a clean pool and an empty batch, a fixed random seed and a 60 Hz
// frame. The camera gets a new frame at the origin looking down +z and clip
// planes 0.22 and 1500, and becomes the main camera and view 0's. Returns the frame.
inline RwFrame *EffectsStageOpen(RwCamera *camera)
{
    InitGameTables();
    RwFrame *frame = RwFrameCreate();
    RwCameraSetFrame(camera, frame);
    RwCameraSetNearClipPlane(camera, 0.22f);
    RwCameraSetFarClipPlane(camera, 1500.0f);
    MainCamera = camera;
    Views[0].camera = camera;
    Views[0].zoom = 1.0f;
    FrameSeconds = 1.0f / 60.0f;
    RpRandomSeed(12345);
    RegisterAllEffects();
    EffectsClearPool();
    ResetSpriteBatch();
    return frame;
}

// Undoes EffectsStageOpen: the camera loses its frame and its roles.
inline void EffectsStageClose(RwCamera *camera)
{
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        if (Views[v].camera == camera)
            Views[v].camera = nullptr;
    if (MainCamera == camera)
        MainCamera = nullptr;
    RwFrameDestroy(RwCameraGetFrame(camera));
    RwCameraSetFrame(camera, nullptr);
}

struct EffectsTest : ::testing::Test {
    RwCamera *camera = nullptr;
    RwFrame *frame = nullptr;

    void SetUp() override
    {
        RecordingBackendSelect();
        camera = RwCameraCreate();
        RwCameraSetRaster(camera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
        frame = EffectsStageOpen(camera);
    }

    void TearDown() override
    {
        KitBackendSelect(nullptr);
        EffectsStageClose(camera);
        RwRasterDestroy(RwCameraGetRaster(camera));
        RwCameraDestroy(camera);
    }

    static void ClearPool() { EffectsClearPool(); }

    static RwV3d At(float x, float y, float z) { return RwV3d{x, y, z}; }

    static int LiveCount()
    {
        int n = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; i++)
            n += EffectPool[i].active != 0;
        return n;
    }
};

#endif
