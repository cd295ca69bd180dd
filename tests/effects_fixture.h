// A camera of 640 x 480 looking down +z from the origin, a renderer that
// records what the 2D calls draw, and a clean effect pool.
#ifndef EFFECTS_FIXTURE_H
#define EFFECTS_FIXTURE_H

#include <gtest/gtest.h>

#include "course/course.h"
#include "effects/effects.h"
#include "effects/spritestore.h"
#include "racers/views.h"
#include "shell/gamemain.h"
#include "shell/misc.h"

#include "shell/rendertools.h"

#include "kit.h"
#include "kitbackend.h"

#include <string.h>

// Gives effect tests a stage on which 2D drawing is captured instead of shown. SetUp selects a
// copy of the null backend whose im2d entry is RecordIm2D, builds the camera and empties the
// effect pool and the sprite batch; a test then runs effects and inspects Recorded. There, calls
// counts every draw since SetUp, while the other members describe the last draw only. The globals
// are inline so that all sources including this header share one object.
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
    // The counts above are stored even when the data is too large to copy. The array then still
    // holds an earlier draw, so a test should check vertexCount before reading vertices.
    if (numVertices <= SPRITE_STORE_VERTICES)
        memcpy(Recorded.vertices, vertices, sizeof(RwIm2DVertex) * numVertices);
    if (indices && numIndices <= QUAD_INDEX_QUADS * 6)
        memcpy(Recorded.indices, indices, sizeof(RwUInt16) * numIndices);
    // A copy is taken because the current states can change again once the draw returns.
    Recorded.states = *KitRenderStatesCurrent();
    return 1;
}

inline KitBackend RecordingBackend;

struct EffectsTest : ::testing::Test {
    RwCamera *camera = nullptr;
    RwFrame *frame = nullptr;

    void SetUp() override
    {
        InitGameTables();
        KitRenderStatesReset();
        // Starting from the null backend fills every entry, so only the name and im2d need
        // replacing.
        RecordingBackend = KitNullBackend;
        RecordingBackend.name = "recording";
        RecordingBackend.im2d = RecordIm2D;
        KitBackendSelect(&RecordingBackend);
        memset(&Recorded, 0, sizeof(Recorded));
        camera = RwCameraCreate();
        frame = RwFrameCreate();
        RwCameraSetFrame(camera, frame);
        RwCameraSetRaster(camera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
        RwCameraSetNearClipPlane(camera, 0.22f);
        RwCameraSetFarClipPlane(camera, 1500.0f);
        MainCamera = camera;
        Views[0].camera = camera;
        Views[0].zoom = 1.0f;
        FrameSeconds = 1.0f / 60.0f;
        // A fixed seed, like the fixed frame time above, makes effects that use random numbers
        // repeatable.
        RpRandomSeed(12345);
        RegisterAllEffects();
        ClearPool();
        ResetSpriteBatch();
    }

    void TearDown() override
    {
        KitBackendSelect(nullptr);
        // The global pointers are dropped before the camera they refer to is destroyed.
        MainCamera = nullptr;
        Views[0].camera = nullptr;
        // The raster is fetched through the camera, so it has to go first.
        RwRasterDestroy(RwCameraGetRaster(camera));
        RwCameraDestroy(camera);
        RwFrameDestroy(frame);
    }

    // Every slot zeroed, as at start-up, and the free stack full.
    static void ClearPool()
    {
        memset(EffectPool, 0, sizeof(EffectPool));
        EffectsReset();
    }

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
